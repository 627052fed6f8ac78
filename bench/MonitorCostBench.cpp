// What monitoring a healthy relay costs each program itself: the program runs as a fresh
// process on Qt's offscreen platform (its own main window, serial line, runner, event
// loop and repaints, built by this executable started again as the program's process,
// since nothing outside a program can connect it and start monitoring), with a realistic
// program open (Selvan: the full 200-line program; Dorvik: the realistic diagram, written
// to the relay first), in each of its views (Selvan: the ladder view and the panel view;
// Dorvik: the diagram view and the panel view), linked to the virtual relay on a
// pseudo-terminal whose line hands each reply over as a UART without a FIFO does (byte
// by byte at 19200 baud, as the bytes cross the line), as a UART with a receive FIFO does
// (8 bytes at a time, its trigger level, and the rest of a reply four byte times after
// its last byte, its time-out) or as a USB serial adapter does (in two parts 16 ms apart,
// its latency timer). Once monitoring has settled, counts of 10 s each:
//   1. the processor time of the whole process (user and system, every thread, from
//      /proc/<pid>/stat), its wake-ups (the context switches of every thread) and the
//      frames the relay received, of the count with the least processor time of three
//      (on a shared machine one count now and then takes twice the others' time, in
//      every tree alike: the earlier rounds' figures are of one count each);
//   2. the system calls of the whole process by kind, counted by strace attached to it
//      (a count of its own, since tracing slows every call), and the frames meanwhile.
// Each figure is printed beside its goal, beside the figures of three and two rounds ago
// (the ladder and diagram views on the UART's line, the one set-up measured then), of the
// round before (the tree before the line let the terminal's minimum count wake it for a
// reply's bytes) and of today (the tree before the line handed a reply over once its end
// was in: it waited with the terminal's minimum count, learnt how its device hands bytes
// over and held its watch off until bytes could be in), each measured with this benchmark,
// built alike; the exit status is non-zero when a goal is missed.
//
// Goal: at most 1.5 % of a core in every view on every line. (The goal of no more poll,
// read and write calls than three rounds ago gave way to that of two wake-ups a reply,
// and four context switches of the waiting thread, which ReplyHandOverBench measures: the
// calls are counted here for what they show.) The terminal now hands input over a reply
// at a time (canonical input ending at ETX): the kernel wakes the line once a reply is
// whole on every line, and the one ioctl call a frame is the input dropped before it.
#include "bench/FullLadderProgram.h"
#include "bench/ScratchFolder.h"
#include "diagram/link/tests/TransferSamples.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/link/DeviceOperations.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double GoalCpuPercent = 1.5;
constexpr auto SettleTime = 3s;
constexpr auto CountTime = 10s;
constexpr int CpuCounts = 3;   // counts of processor time, the least taken
constexpr std::string_view ChildFlag = "--monitor-child=";

enum class Program { Selvan, Dorvik };
const char* nameOf(Program p) { return p == Program::Selvan ? "Selvan" : "Dorvik"; }
// The program's view while it monitors: its own (Selvan's ladder view, Dorvik's diagram
// view) or the emulated panel.
enum class View { Program, Panel };
const char* nameOf(Program p, View v)
{
    if (v == View::Panel) return "panel view";
    return p == Program::Selvan ? "ladder view" : "diagram view";
}
// How the line hands the relay's replies over.
enum class Line { Uart, Adapter, FifoUart };
const char* nameOf(Line l)
{
    switch (l) {
    case Line::Uart: return "UART";
    case Line::Adapter: return "adapter";
    case Line::FifoUart: return "FIFO UART";
    }
    return "";
}
relaytest::LinePacing pacingOf(Line l)
{
    switch (l) {
    case Line::Uart: return relaytest::LinePacing{};
    case Line::Adapter: return relaytest::LinePacing{19200, 3ms, relaytest::HandOver{2, 16ms}};
    case Line::FifoUart: return relaytest::LinePacing{19200, 3ms, relaytest::HandOver{.fifo = 8}};
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The program's process: the program built as its main() builds it, driven through its
// own commands as the window tests drive it; it says on its standard output where it is.

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Messages go to the parent (any message while monitoring spoils the count); questions
// are answered from a queue, then as the message sink of the tests answers them.
class ChildMessages : public platform::RecordingMessageSink {
public:
    platform::MessageAnswer show(const platform::Message& m) override
    {
        say("message " + std::to_string(m.textId));
        return RecordingMessageSink::show(m);
    }
};

// Runs `done` once `ready` holds, looking every 20 ms; gives up after `limit`.
void whenReady(std::function<bool()> ready, std::function<void()> done, std::chrono::milliseconds limit)
{
    auto* look = new QTimer(qApp);
    const auto until = Clock::now() + limit;
    QObject::connect(look, &QTimer::timeout, look, [look, ready, done, until] {
        if (!ready() && Clock::now() < until) return;
        look->stop();
        look->deleteLater();
        done();
    });
    look->start(20);
}

void showMaximized(QWidget& frame)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
}

int runSelvan(int argc, char** argv, const std::string& file, View view)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvan"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    ChildMessages messages;
    selvan::SelvanApplication app;
    app.setMessageSink(&messages);
    app.setStartProgram(file);
    selvan::MainWindow& frame = app.InitMainWindow();
    showMaximized(frame);
    QTimer::singleShot(0, [&] {
        selvan::ClientArea& client = *frame.client();
        app.tables().setting(selvan::Setting::PortNumber) = 1;
        client.device().Connect();
        if (!app.tables().Mode.Linked) {
            say("failed: not linked");
            return;
        }
        app.tables().Mode.LadderView = true;
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client.runCommand(selvan::cmd::Monitor);
        if (view == View::Panel) client.runCommand(selvan::cmd::PanelView);
        if (view == View::Panel && app.tables().Mode.LadderView) {
            say("failed: not in the panel view");
            return;
        }
        say(app.tables().Mode.MonitorMode ? "monitoring" : "failed: not monitoring");
    });
    return QApplication::exec();
}

int runDorvik(int argc, char** argv, const std::string& file, View view)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvik"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    ChildMessages messages;
    dorvik::DorvikApplication app;
    app.setMessageSink(&messages);
    app.setModelChooser([](const dorvik::ModelChoice&) { return std::optional<int>(dorvik::transfertest::SampleModel); });
    if (!app.InitInstance({file})) {
        say("failed: no start");
        return 1;
    }
    showMaximized(*app.frame());
    const auto trigger = [&](int command) { app.frame()->action(command)->trigger(); };
    const auto window = [&]() -> dorvik::DiagramWindow* {
        const auto children = app.frame()->Children();
        return children.empty() ? nullptr : children.front();
    };
    QTimer::singleShot(0, [&] {
        if (!window()) {
            say("failed: no diagram");
            return;
        }
        // Relay > Connect, OK in the port dialog (COM1).
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<dorvik::CComPortDlg*>(QApplication::activeModalWidget())) dialog->OnOK();
        });
        trigger(dorvik::cmd::DeviceConnect);
        if (!window()->Modes().connected) {
            say("failed: not connected");
            return;
        }
        // The relay holds the diagram: Relay > Write.
        trigger(dorvik::cmd::DeviceWrite);
        whenReady([&] { return !window()->Modes().uploading && !window()->Modes().downloading; }, [&] {
            // The relay's password is given meanwhile (the parent unlocks it).
            say("written");
            std::string go;
            std::getline(std::cin, go);
            messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
            trigger(dorvik::cmd::DeviceMonitor);
            if (view == View::Panel) trigger(dorvik::cmd::PanelView);
            say(window()->Modes().monitoring ? "monitoring" : "failed: not monitoring");
        }, 120s);
    });
    return QApplication::exec();
}

// ---------------------------------------------------------------------------------------
// The benchmark's side.

// The program's file: the full ladder program, or the realistic diagram.
std::filesystem::path writeFile(Program p, const std::filesystem::path& dir)
{
    if (p == Program::Dorvik) {
        const std::filesystem::path file = dir / "realistic.vfx";
        return dorvik::transfertest::RealisticDocument()->WriteFile(file) ? file : std::filesystem::path();
    }
    auto tables = std::make_unique<selvan::ProgramTables>();
    selvan::InitStartValues(*tables);
    selvan::ResetForNewProgram(*tables, dir.string());
    tables->setting(selvan::Setting::ModelCode) = 52;   // the largest model: every block kind
    selvan::LoadDefaultParams(*tables);
    benchsupport::fillProgram(*tables);
    const std::filesystem::path file = dir / "full.lqd";
    return selvan::SaveProgramFile(file, *tables) ? file : std::filesystem::path();
}

// COM1 of both programs is the relay's terminal.
bool writeSettings(const std::filesystem::path& dir, const std::string& devicePath)
{
    std::filesystem::create_directories(dir / "config/logicrelay");
    std::filesystem::create_directories(dir / "data");
    std::ofstream ini(dir / "config/logicrelay/logicrelay.ini");
    ini << "[SerialPorts]\nCOM1=" << devicePath << "\n";
    return static_cast<bool>(ini);
}

// The program's process, talked to through its standard input and output; killed when
// this goes.
class ChildProcess {
public:
    ChildProcess(Program p, View view, const std::filesystem::path& dir, const std::filesystem::path& file)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> vars;
        for (char** v = environ; *v; ++v) {
            const std::string_view s(*v);
            if (s.starts_with("QT_QPA_PLATFORM=") || s.starts_with("XDG_CONFIG_HOME=") || s.starts_with("XDG_DATA_HOME="))
                continue;
            vars.emplace_back(s);
        }
        vars.push_back("QT_QPA_PLATFORM=offscreen");
        vars.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        vars.push_back("XDG_DATA_HOME=" + (dir / "data").string());
        std::vector<char*> envp;
        for (auto& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string flag = std::string(ChildFlag) + (p == Program::Selvan ? "selvan" : "dorvik")
            + (view == View::Panel ? ":panel" : "");
        std::string fileArg = file.string();
        char* argv[] = {exe.data(), flag.data(), fileArg.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~ChildProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void send(const std::string& line)
    {
        const std::string l = line + "\n";
        if (::write(toChild_, l.data(), l.size()) < 0) return;
    }
    // The next line the program says, within `limit`; nullopt when none came.
    std::optional<std::string> next(std::chrono::milliseconds limit)
    {
        const auto until = Clock::now() + limit;
        for (;;) {
            if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
                std::string line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || fromChild_ < 0) return std::nullopt;
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buffer[512];
            const ssize_t n = ::read(fromChild_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Waits for `wanted`; the messages said meanwhile are noted. False on a failure.
    bool waitFor(const std::string& wanted, std::chrono::milliseconds limit, std::string& why)
    {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            const auto line = next(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
            if (!line) break;
            if (*line == wanted) return true;
            if (line->starts_with("message ")) messages.push_back(line->substr(8));
            if (line->starts_with("failed")) {
                why = *line;
                for (const std::string& m : messages) why += " (message " + m + ")";
                return false;
            }
        }
        why = "the program did not say \"" + wanted + "\"";
        for (const std::string& m : messages) why += " (message " + m + ")";
        return false;
    }
    // Messages the program showed, by text number.
    std::vector<std::string> messages;

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;
};

// What the process has used so far.
struct Usage {
    double cpuSeconds = 0;     // user and system, every thread
    std::map<std::string, long long> switches;   // context switches, by thread
};
// The context switches between two readings of the threads alive at the second (a thread
// that ended between them, as an idle pool thread does, would take its own from the sum).
long long switchesBetween(const Usage& from, const Usage& to)
{
    long long n = 0;
    for (const auto& [thread, count] : to.switches) {
        const auto before = from.switches.find(thread);
        n += count - (before == from.switches.end() ? 0 : before->second);
    }
    return n;
}
Usage usageOf(pid_t pid)
{
    Usage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name (which may hold blanks): state is field 3,
    // utime field 14, stime field 15.
    if (const auto close = text.rfind(')'); close != std::string::npos) {
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (f.size() > 12) {
            const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
            u.cpuSeconds = (std::atof(f[11].c_str()) + std::atof(f[12].c_str())) / tick;
        }
    }
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            for (const std::string_view key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
                if (line.starts_with(key))
                    u.switches[task.path().filename().string()] += std::atoll(line.c_str() + key.size());
    }
    return u;
}

// The system calls of `pid` by kind over `time`, counted by strace; empty when strace
// could not count them.
std::map<std::string, long long> systemCalls(pid_t pid, std::chrono::seconds time, const std::filesystem::path& dir)
{
    std::map<std::string, long long> calls;
    const std::filesystem::path out = dir / "strace.txt";
    std::string exe = "strace", f = "-f", c = "-c", q = "-q", o = "-o", outArg = out.string(), p = "-p",
                pidArg = std::to_string(pid);
    char* argv[] = {exe.data(), f.data(), c.data(), q.data(), o.data(), outArg.data(), p.data(), pidArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t tracer = -1;
    const bool spawned = posix_spawnp(&tracer, exe.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned) return calls;
    std::this_thread::sleep_for(time);
    ::kill(tracer, SIGINT);
    int status = 0;
    ::waitpid(tracer, &status, 0);
    // "% time  seconds  usecs/call  calls  [errors]  syscall" rows between dashed lines.
    std::ifstream table(out);
    for (std::string line; std::getline(table, line);) {
        std::istringstream row(line);
        std::vector<std::string> t;
        for (std::string s; row >> s;) t.push_back(s);
        if (t.size() < 5 || t.size() > 6 || t.back() == "total" || t.back() == "syscall") continue;
        if (t[0].find_first_not_of("0123456789.") != std::string::npos) continue;
        calls[t.back()] += std::atoll(t[3].c_str());
    }
    return calls;
}

// The figures of three and two rounds ago, and of the round before, measured with this
// benchmark on those trees (built alike); NaN where there is none.
struct Earlier {
    double threeRoundsAgo = std::numeric_limits<double>::quiet_NaN();
    double twoRoundsAgo = std::numeric_limits<double>::quiet_NaN();
    double roundBefore = std::numeric_limits<double>::quiet_NaN();
};
constexpr double None = std::numeric_limits<double>::quiet_NaN();

struct Figure {
    std::string what;
    double value;
    std::optional<double> goal;   // at most
    Earlier earlier{};
    double today = None;
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

struct Reference {
    Earlier cpuPercent, wakeups, framesPerSecond, polls, reads, writes, writesPerFrame;
};
// Measured with this benchmark on the trees of three and two rounds ago (each built
// alike, on the same machine, under the load of other builds), in the ladder and diagram
// views on the UART's line, and on the tree of the round before in every set-up.
Reference referenceOf(Program p, View v, Line l)
{
    // [program: Selvan, Dorvik][view: its own, the panel][line: UART, adapter, FIFO UART]
    static const double roundBefore[2][2][3][7] = {
        {{{0.8, 70.8, 27.5, 348, 599, 275, 1}, {0.6, 52.4, 13.4, 444, 561, 141, 1}, {1.1, 121.48, 27.49, 858, 1109, 275, 1.00}},
         {{0.8, 35.7, 13.4, 206, 314, 157, 1.19}, {1.1, 52.5, 13.4, 442, 550, 157, 1.19}, {1.2, 55.39, 13.40, 399, 507, 157, 1.19}}},   // Selvan
        {{{0.9, 69.3, 28.6, 430, 707, 301, 0.99}, {1.2, 92.29, 24.3, 743, 959, 239, 1}, {1.2, 117.99, 29.10, 805, 1075, 298, 1.00}},
         {{1.3, 66.7, 28.9, 439, 690, 327, 1.08}, {1.5, 94.79, 24.1, 780, 981, 263, 1.11}, {2.2, 114.47, 29.09, 807, 1069, 321, 1.08}}},   // Dorvik
    };
    const double* b = roundBefore[static_cast<int>(p)][static_cast<int>(v)][static_cast<int>(l)];
    Reference r{{None, None, b[0]}, {None, None, b[1]}, {None, None, b[2]}, {None, None, b[3]},
                {None, None, b[4]}, {None, None, b[5]}, {None, None, b[6]}};
    if (v != View::Program || l != Line::Uart) return r;
    const auto earlier = [](Earlier& e, double three, double two) {
        e.threeRoundsAgo = three;
        e.twoRoundsAgo = two;
    };
    const bool selvan = p == Program::Selvan;
    earlier(r.cpuPercent, selvan ? 5.0 : 6.3, selvan ? 3.7 : 4.4);
    earlier(r.wakeups, selvan ? 541 : 346, selvan ? 393 : 197);
    earlier(r.framesPerSecond, selvan ? 26.4 : 28.7, selvan ? 26.3 : 27.8);
    earlier(r.polls, selvan ? 6741 : 8206, selvan ? 4277 : 4783);
    earlier(r.reads, selvan ? 2888 : 3685, selvan ? 2410 : 2755);
    earlier(r.writes, selvan ? 736 : 2768, selvan ? 1762 : 2444);
    earlier(r.writesPerFrame, selvan ? 3.03 : 10.29, selvan ? 6.53 : 8.37);
    return r;
}

// Today's figures, measured with this benchmark on the tree before (16b653f; built alike,
// on the same machine, under the load of other builds): processor time (% of a core),
// wake-ups a second, frames a second, poll, read and write calls in 10 s, write calls a
// frame, ioctl calls a frame (the terminal's count set, the input dropped before a
// frame), wake-ups a frame.
struct Today {
    double cpuPercent, wakeups, framesPerSecond, polls, reads, writes, writesPerFrame, ioctlsPerFrame, wakeupsPerFrame;
};
Today todayOf(Program p, View v, Line l)
{
    // [program: Selvan, Dorvik][view: its own, the panel][line: UART, adapter, FIFO UART]
    static const Today today[2][2][3] = {
        {{{0.8, 80.3, 27.6, 1670, 825, 275, 1.00, 3.00, 2.9}, {0.8, 72.0, 27.5, 573, 823, 274, 1.00, 2.99, 2.6}, {0.8, 91.7, 27.5, 1124, 825, 275, 1.00, 3.00, 3.3}},
         {{0.7, 41.8, 13.4, 849, 427, 159, 1.19, 3.00, 3.1}, {0.6, 36.2, 13.2, 317, 427, 159, 1.19, 3.00, 2.7}, {0.8, 62.3, 13.2, 576, 424, 159, 1.19, 2.94, 4.7}}},   // Selvan
        {{{0.9, 94.0, 28.9, 1875, 917, 299, 1.00, 3.06, 3.2}, {0.8, 69.0, 26.9, 563, 810, 270, 1.00, 2.99, 2.6}, {0.9, 99.0, 29.0, 1279, 917, 299, 1.00, 3.06, 3.4}},
         {{1.2, 98.1, 29.1, 1926, 949, 327, 1.08, 3.06, 3.4}, {0.9, 68.7, 27.3, 633, 863, 304, 1.09, 3.00, 2.5}, {1.1, 95.5, 29.4, 1317, 949, 327, 1.08, 3.05, 3.2}}},   // Dorvik
    };
    return today[static_cast<int>(p)][static_cast<int>(v)][static_cast<int>(l)];
}

void measure(benchmark::State& state, Program program, View view, Line lineKind)
{
    const benchsupport::ScratchFolder folder("monitor");
    relaytest::VirtualRelay relay;
    relay.with([program, view](relaytest::RelayDevice& d) {
        if (program == Program::Dorvik) {
            relaytest::makeDiagramRelay(d.state, 1, dorvik::transfertest::SampleModelCode);
        } else {
            d.state.station = 0;
            // The panel view shows a program that passes its check: the relay is of the
            // program's model (52), which has every kind of block.
            d.state.modelCode = view == View::Panel ? "34" : "00";
            d.state.settings = "01100";
        }
    });
    relay.setPacing(pacingOf(lineKind));
    const std::filesystem::path file = folder.path().empty() ? std::filesystem::path() : writeFile(program, folder.path());
    if (file.empty() || !writeSettings(folder.path(), relay.devicePath()))
        return state.SkipWithError("the program's files could not be written");
    for (auto _ : state) {
        ChildProcess child(program, view, folder.path(), file);
        std::string why;
        if (program == Program::Dorvik) {
            if (!child.waitFor("written", 120s, why)) return state.SkipWithError(why.c_str());
            relay.with([](relaytest::RelayDevice& d) { d.state.unlocked = true; });
            child.send("go");
        }
        if (!child.waitFor("monitoring", 60s, why)) return state.SkipWithError(why.c_str());
        child.messages.clear();
        std::this_thread::sleep_for(SettleTime);

        // 1. Processor time and wake-ups: the count of the least processor time of a few
        // (what else the machine does only adds to a count, never takes from it).
        Usage before, after;
        double seconds = 0, frames = 0;
        for (int count = 0; count < CpuCounts; ++count) {
            relay.clearRecording();
            const Usage from = usageOf(child.pid());
            const auto start = Clock::now();
            std::this_thread::sleep_for(CountTime);
            const Usage to = usageOf(child.pid());
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            if (count > 0 && (to.cpuSeconds - from.cpuSeconds) / s >= (after.cpuSeconds - before.cpuSeconds) / seconds)
                continue;
            before = from;
            after = to;
            seconds = s;
            frames = static_cast<double>(relay.receivedFrames().size());
        }
        // 2. System calls.
        relay.clearRecording();
        const auto calls = systemCalls(child.pid(), CountTime, folder.path());
        const double tracedFrames = static_cast<double>(relay.receivedFrames().size());
        if (!child.running()) return state.SkipWithError("the program ended while it was counted");
        while (const auto line = child.next(0ms))
            if (line->starts_with("message ")) child.messages.push_back(line->substr(8));
        if (!child.messages.empty()) {
            std::string shown = "the program showed messages while it monitored:";
            for (const std::string& m : child.messages) shown += " " + m;
            return state.SkipWithError(shown.c_str());
        }

        const Reference ref = referenceOf(program, view, lineKind);
        const Today today = todayOf(program, view, lineKind);
        const std::string name = std::string(nameOf(program)) + ", " + nameOf(program, view) + ", " + nameOf(lineKind);
        const double cpu = (after.cpuSeconds - before.cpuSeconds) / seconds * 100.0;
        const double wakeups = static_cast<double>(switchesBetween(before, after)) / seconds;
        state.counters["cpu_percent"] = cpu;
        state.counters["wakeups_per_s"] = wakeups;
        state.counters["frames_per_s"] = frames / seconds;
        figures().push_back({name + ": processor time, % of a core", cpu, GoalCpuPercent, ref.cpuPercent, today.cpuPercent});
        figures().push_back({name + ": wake-ups a second, all threads", wakeups, std::nullopt, ref.wakeups, today.wakeups});
        figures().push_back({name + ": frames sent a second", frames / seconds, std::nullopt, ref.framesPerSecond,
                             today.framesPerSecond});
        figures().push_back({name + ": wake-ups a frame sent, all threads", frames > 0 ? wakeups * seconds / frames : 0,
                             std::nullopt, {}, today.wakeupsPerFrame});
        if (calls.empty()) {
            std::printf("%s: no system calls counted (is strace installed?)\n", name.c_str());
            figures().push_back({name + ": system calls counted", 0, std::nullopt});
            continue;
        }
        const auto count = [&](std::initializer_list<const char*> kinds) {
            long long n = 0;
            for (const char* k : kinds)
                if (const auto it = calls.find(k); it != calls.end()) n += it->second;
            return static_cast<double>(n);
        };
        const double writes = count({"write", "writev"});
        figures().push_back({name + ": poll and ppoll calls in 10 s", count({"poll", "ppoll"}), std::nullopt, ref.polls,
                             today.polls});
        figures().push_back({name + ": read calls in 10 s", count({"read", "readv"}), std::nullopt, ref.reads, today.reads});
        figures().push_back({name + ": write calls in 10 s", writes, std::nullopt, ref.writes, today.writes});
        figures().push_back({name + ": write calls a frame sent", tracedFrames > 0 ? writes / tracedFrames : 0,
                             std::nullopt, ref.writesPerFrame, today.writesPerFrame});
        figures().push_back({name + ": ioctl calls a frame sent", tracedFrames > 0 ? count({"ioctl"}) / tracedFrames : 0,
                             std::nullopt, {}, today.ioctlsPerFrame});
        std::printf("\n%s, system calls in %lld s (%g frames sent meanwhile):\n", name.c_str(),
                    static_cast<long long>(CountTime.count()), tracedFrames);
        for (const auto& [kind, n] : calls) std::printf("  %-24s %8lld\n", kind.c_str(), n);
    }
}

void registerSetUps()
{
    for (const Program p : {Program::Selvan, Program::Dorvik})
        for (const View v : {View::Program, View::Panel})
            for (const Line l : {Line::Uart, Line::FifoUart, Line::Adapter}) {
                const std::string name = std::string("BM_MonitoringCost/") + nameOf(p) + "/"
                    + (v == View::Panel ? "panel" : "program") + "/" + nameOf(l);
                benchmark::RegisterBenchmark(name.c_str(), [p, v, l](benchmark::State& s) { measure(s, p, v, l); })
                    ->Unit(benchmark::kSecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string_view(argv[1]).starts_with(ChildFlag)) {
        const std::string_view which = std::string_view(argv[1]).substr(ChildFlag.size());
        const std::string file = argv[2];
        const View view = which.ends_with(":panel") ? View::Panel : View::Program;
        int qtArgc = 1;
        return which.starts_with("selvan") ? runSelvan(qtArgc, argv, file, view) : runDorvik(qtArgc, argv, file, view);
    }
    benchmark::Initialize(&argc, argv);
    registerSetUps();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures().empty()) return 1;
    std::printf("\n%-66s %10s %14s %17s %15s %13s %9s\n", "monitoring a healthy relay", "figure", "goal",
                "three rounds ago", "two rounds ago", "round before", "today");
    bool within = true;
    const auto cell = [](double v) {
        char s[32];
        if (std::isnan(v)) std::snprintf(s, sizeof s, "%s", "-");
        else std::snprintf(s, sizeof s, "%.2f", v);
        return std::string(s);
    };
    for (const Figure& f : figures()) {
        const bool ok = !f.goal || f.value <= *f.goal;
        within = within && ok;
        char goal[32] = "";
        if (f.goal) std::snprintf(goal, sizeof goal, "at most %.1f", *f.goal);
        std::printf("%-66s %10.2f %14s %17s %15s %13s %9s %s\n", f.what.c_str(), f.value, goal,
                    cell(f.earlier.threeRoundsAgo).c_str(), cell(f.earlier.twoRoundsAgo).c_str(),
                    cell(f.earlier.roundBefore).c_str(), cell(f.today).c_str(), f.goal ? (ok ? "ok" : "MISSED") : "");
    }
    return within ? 0 : 1;
}
