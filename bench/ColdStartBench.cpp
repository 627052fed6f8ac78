// What a user waits for when starting a program: each run starts the program as a fresh
// process, with a realistic file named on its command line (Selvan: a full 200-line
// program; Dorvik: the largest diagram a model holds), and times from just before the
// spawn to the first paint of one of its windows on the X server. The programs run on
// an Xvfb server of the benchmark's own; the first paint is the first DAMAGE report on
// a window the program created on the root window, so the figure holds everything up
// to pixels on the screen: loading the libraries, Qt's start, reading the file, laying
// out and painting the windows, and handing the picture to the server.
//
// "best_ms" is the fastest run, "median_ms" the middle one, and "map_ms" when the fastest
// run mapped its first window. One run before the measured ones warms the disk and font
// caches (a start after a reboot is slower, and is not what this measures).
//
// The "BareWindow" cases are the floor: a Qt Widgets program that only shows an empty
// main window of the programs' size, built and linked like them
// (bench_cold_start_bare_window). Each program case also starts the bare window once
// after each of its own runs, on the same server and bus, and reports its figures beside
// its own: "bare_best_ms" and "bare_median_ms", and what the program adds above the
// floor, "above_bare_ms" (best against best) and "above_bare_median_ms" (median against
// median).
//
// Two environments: the "_SessionBus" cases give the programs a D-Bus session bus of the
// benchmark's own, as every desktop session has (the accessibility bridge and the menu
// bar ask it whether a screen reader or a global menu is there); the others start them
// without one, where Qt first tries to launch a bus and waits for that attempt.
#include "bench/FullLadderProgram.h"
#include "diagram/link/tests/TransferSamples.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/uio.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The DAMAGE extension, spoken through libxcb's generic request interface (its own
// client library is not needed for two requests and one event).
xcb_extension_t DamageExtension = {"DAMAGE", 0};
constexpr std::uint8_t DamageQueryVersion = 0, DamageCreate = 1;
constexpr std::uint8_t DamageReportNonEmpty = 3;

struct DamageQueryVersionRequest {
    std::uint8_t major;
    std::uint8_t minor;
    std::uint16_t length;
    std::uint32_t clientMajor;
    std::uint32_t clientMinor;
};

struct DamageCreateRequest {
    std::uint8_t major;
    std::uint8_t minor;
    std::uint16_t length;
    std::uint32_t damage;
    std::uint32_t drawable;
    std::uint8_t level;
    std::uint8_t pad[3];
};

struct DamageNotifyEvent {
    std::uint8_t responseType;
    std::uint8_t level;
    std::uint16_t sequence;
    std::uint32_t drawable;
    std::uint32_t damage;
    std::uint32_t timestamp;
    std::int16_t x, y;
    std::uint16_t width, height;
};

template <class Request>
unsigned sendRequest(xcb_connection_t* c, std::uint8_t opcode, bool isVoid, Request& request)
{
    const xcb_protocol_request_t protocol = {2, &DamageExtension, opcode, isVoid ? std::uint8_t{1} : std::uint8_t{0}};
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = -sizeof request & 3;
    return xcb_send_request(c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &protocol);
}

// A server the benchmark starts for its programs, which writes one line to the pipe it
// is given once it accepts connections (Xvfb its display number, dbus-daemon its
// address); stopped when the benchmark ends. In `args`, "{fd}" stands for that pipe.
class SpawnedServer {
public:
    SpawnedServer(std::vector<std::string> args, bool quietOutput)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        for (auto& a : args)
            if (const auto at = a.find("{fd}"); at != std::string::npos) a.replace(at, 4, std::to_string(pipeFds[1]));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (quietOutput) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (failed != 0) {
            pid_ = -1;
            ::close(pipeFds[0]);
            return;
        }
        char ch = 0;
        pollfd p{pipeFds[0], POLLIN, 0};
        while (::poll(&p, 1, 10000) > 0 && ::read(pipeFds[0], &ch, 1) == 1 && ch != '\n') line_ += ch;
        ::close(pipeFds[0]);
    }
    ~SpawnedServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SpawnedServer(const SpawnedServer&) = delete;
    SpawnedServer& operator=(const SpawnedServer&) = delete;
    // Empty when the server could not be started or said nothing.
    const std::string& line() const { return line_; }

private:
    pid_t pid_ = -1;
    std::string line_;
};

// An Xvfb server for the benchmark's programs, on a display number it chooses itself.
class XServer {
public:
    XServer() : server_({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, false)
    {
        if (!server_.line().empty()) display_ = ":" + server_.line();
    }
    const std::string& display() const { return display_; }

private:
    SpawnedServer server_;
    std::string display_;
};

// A D-Bus session bus for the benchmark's programs (dbus-daemon, from the dbus package).
class SessionBus {
public:
    SessionBus() : server_({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"}, true) {}
    const std::string& address() const { return server_.line(); }

private:
    SpawnedServer server_;
};

// Watches the windows that programs create on the root window.
class FirstPaintWatch {
public:
    explicit FirstPaintWatch(const std::string& display)
    {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c_, &DamageExtension);
        if (!ext || !ext->present) return;
        damageEvent_ = ext->first_event;
        DamageQueryVersionRequest version{0, 0, 0, 1, 1};
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(c_, sendRequest(c_, DamageQueryVersion, false, version), &error);
        std::free(error);
        if (!reply) return;
        std::free(reply);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
        root_ = root;
        xcb_flush(c_);
        ready_ = true;
    }
    ~FirstPaintWatch() { xcb_disconnect(c_); }
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;
    bool ready() const { return ready_; }

    struct Times {
        double mapMs = 0.0;
        double paintMs = 0.0;
    };

    // Forgets the windows of earlier runs (their events may still come).
    void reset()
    {
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);
        windows_.clear();
    }

    // Waits for the first paint of a window created after reset(); nothing after `limit`.
    std::optional<Times> waitFirstPaint(Clock::time_point start, std::chrono::seconds limit)
    {
        Times times;
        bool mapped = false;
        const auto deadline = Clock::now() + limit;
        const int fd = xcb_get_file_descriptor(c_);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const std::uint8_t type = e->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
                    if (created->parent == root_) watch(created->window);
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (!mapped && windows_.contains(map->window)) {
                        mapped = true;
                        times.mapMs = msSince(start);
                    }
                } else if (type == damageEvent_) {
                    const auto* damage = reinterpret_cast<DamageNotifyEvent*>(e);
                    if (windows_.contains(damage->drawable)) {
                        times.paintMs = msSince(start);
                        std::free(e);
                        return times;
                    }
                }
                std::free(e);
            }
            if (xcb_connection_has_error(c_)) return std::nullopt;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left));
        }
    }

private:
    static double msSince(Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void watch(xcb_window_t window)
    {
        windows_.insert(window);
        DamageCreateRequest create{0, 0, 0, xcb_generate_id(c_), window, DamageReportNonEmpty, {0, 0, 0}};
        sendRequest(c_, DamageCreate, true, create);
        xcb_flush(c_);
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    bool ready_ = false;
    std::set<xcb_window_t> windows_;
};

struct Environment {
    std::filesystem::path dir;
    std::filesystem::path program;   // the full ladder program
    std::filesystem::path diagram;   // the largest diagram

    Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    // The folder goes with the benchmark's run.
    ~Environment()
    {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// The files and the per-user folders of the runs, in a folder of their own.
const Environment& environment()
{
    static Environment env;
    static const bool made = [] {
        char pattern[] = "/tmp/lrt-coldstart-XXXXXX";
        if (!::mkdtemp(pattern)) return false;
        env.dir = pattern;
        auto tables = std::make_unique<selvan::ProgramTables>();
        selvan::InitStartValues(*tables);
        selvan::ResetForNewProgram(*tables, env.dir.string());
        tables->setting(selvan::Setting::ModelCode) = 52;   // the largest model: every block kind
        selvan::LoadDefaultParams(*tables);
        benchsupport::fillProgram(*tables);
        env.program = env.dir / "full.lqd";
        if (!selvan::SaveProgramFile(env.program, *tables)) env.program.clear();
        auto doc = dorvik::transfertest::FullDocument();
        env.diagram = env.dir / "full.vfx";
        if (!doc->WriteFile(env.diagram)) env.diagram.clear();
        return true;
    }();
    static_cast<void>(made);
    return env;
}

// Starts `exe` on `display`, with `file` as its argument (none when empty), its settings
// in the benchmark's folder, on the session bus `bus` (none when empty).
pid_t spawnProgram(const std::string& exe, const std::filesystem::path& file, const std::string& display,
                   const std::string& bus)
{
    const Environment& env = environment();
    std::vector<std::string> vars;
    for (char** v = environ; *v; ++v) {
        const std::string_view s(*v);
        if (s.starts_with("DISPLAY=") || s.starts_with("QT_QPA_PLATFORM=") || s.starts_with("XDG_CONFIG_HOME=")
            || s.starts_with("XDG_DATA_HOME=") || s.starts_with("DBUS_SESSION_BUS_ADDRESS="))
            continue;
        vars.emplace_back(s);
    }
    vars.push_back("DISPLAY=" + display);
    vars.push_back("QT_QPA_PLATFORM=xcb");
    vars.push_back("XDG_CONFIG_HOME=" + (env.dir / "config").string());
    vars.push_back("XDG_DATA_HOME=" + (env.dir / "data").string());
    if (!bus.empty()) vars.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exeArg = exe, fileArg = file.string();
    char* argv[] = {exeArg.data(), file.empty() ? nullptr : fileArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The timed runs of one program.
class Runs {
public:
    void add(const FirstPaintWatch::Times& times)
    {
        if (paints_.empty() || times.paintMs < best_.paintMs) best_ = times;
        paints_.push_back(times.paintMs);
    }
    bool empty() const { return paints_.empty(); }
    const FirstPaintWatch::Times& best() const { return best_; }
    double median() const
    {
        std::vector<double> sorted = paints_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }

private:
    std::vector<double> paints_;
    FirstPaintWatch::Times best_;
};

enum class StartFile { None, Program, Diagram };

// Times `exe` from spawn to first paint; a program (not the bare window itself) is
// followed in each iteration by one run of the bare window on the same server and bus,
// so that both see the same moment of the machine.
void coldStart(benchmark::State& state, const std::string& exe, StartFile startFile, bool sessionBus)
{
    const Environment& env = environment();
    const std::filesystem::path file = startFile == StartFile::Program   ? env.program
                                       : startFile == StartFile::Diagram ? env.diagram
                                                                         : std::filesystem::path();
    if (startFile != StartFile::None && file.empty()) {
        state.SkipWithError("the sample file could not be written");
        return;
    }
    XServer server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start (install the xvfb package)");
        return;
    }
    std::optional<SessionBus> bus;
    if (sessionBus) {
        bus.emplace();
        if (bus->address().empty()) {
            state.SkipWithError("dbus-daemon did not start (install the dbus package)");
            return;
        }
    }
    FirstPaintWatch watch(server.display());
    if (!watch.ready()) {
        state.SkipWithError("no X connection with the DAMAGE extension");
        return;
    }
    auto once = [&](const std::string& program, const std::filesystem::path& argument)
        -> std::optional<FirstPaintWatch::Times> {
        watch.reset();
        const auto start = Clock::now();
        const pid_t pid = spawnProgram(program, argument, server.display(), bus ? bus->address() : std::string());
        if (pid < 0) return std::nullopt;
        auto times = watch.waitFirstPaint(start, std::chrono::seconds(20));
        stop(pid);
        return times;
    };
    const std::string bareExe = LRT_BARE_WINDOW_EXE;
    const bool withBare = exe != bareExe;
    // One run of each warms the caches.
    if (!once(exe, file) || (withBare && !once(bareExe, {}))) {
        state.SkipWithError("the program painted no window");
        return;
    }
    Runs runs, bareRuns;
    for (auto _ : state) {
        const auto times = once(exe, file);
        const auto bareTimes = withBare ? once(bareExe, {}) : times;
        if (!times || !bareTimes) {
            state.SkipWithError("the program painted no window");
            return;
        }
        state.SetIterationTime(times->paintMs / 1000.0);
        runs.add(*times);
        if (withBare) bareRuns.add(*bareTimes);
    }
    if (runs.empty()) return;
    state.counters["best_ms"] = runs.best().paintMs;
    state.counters["map_ms"] = runs.best().mapMs;
    state.counters["median_ms"] = runs.median();
    if (withBare) {
        state.counters["bare_best_ms"] = bareRuns.best().paintMs;
        state.counters["bare_median_ms"] = bareRuns.median();
        state.counters["above_bare_ms"] = runs.best().paintMs - bareRuns.best().paintMs;
        state.counters["above_bare_median_ms"] = runs.median() - bareRuns.median();
    }
}

} // namespace

static void BM_ColdStartToFirstPaint_BareWindow(benchmark::State& state)
{
    coldStart(state, LRT_BARE_WINDOW_EXE, StartFile::None, false);
}
BENCHMARK(BM_ColdStartToFirstPaint_BareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_ColdStartToFirstPaint_Selvan(benchmark::State& state)
{
    coldStart(state, LRT_SELVAN_EXE, StartFile::Program, false);
}
BENCHMARK(BM_ColdStartToFirstPaint_Selvan)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_ColdStartToFirstPaint_Dorvik(benchmark::State& state)
{
    coldStart(state, LRT_DORVIK_EXE, StartFile::Diagram, false);
}
BENCHMARK(BM_ColdStartToFirstPaint_Dorvik)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_ColdStartToFirstPaint_BareWindow_SessionBus(benchmark::State& state)
{
    coldStart(state, LRT_BARE_WINDOW_EXE, StartFile::None, true);
}
BENCHMARK(BM_ColdStartToFirstPaint_BareWindow_SessionBus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_ColdStartToFirstPaint_Selvan_SessionBus(benchmark::State& state)
{
    coldStart(state, LRT_SELVAN_EXE, StartFile::Program, true);
}
BENCHMARK(BM_ColdStartToFirstPaint_Selvan_SessionBus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_ColdStartToFirstPaint_Dorvik_SessionBus(benchmark::State& state)
{
    coldStart(state, LRT_DORVIK_EXE, StartFile::Diagram, true);
}
BENCHMARK(BM_ColdStartToFirstPaint_Dorvik_SessionBus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
