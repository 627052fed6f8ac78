// How often an idle Selvan wakes: the program starts as a fresh process on Qt's offscreen
// platform with a full 200-line program named on its command line, is left alone until
// it has settled, and then every thread's context switches (voluntary and involuntary,
// from /proc/<pid>/task/*/status) are counted over a few seconds. Each switch is a
// wake-up of a thread of the program; the figure is their number a second, all threads
// together. Goal: at most 10 a second (the editor's 400 ms tick and what it repaints).
//
// The figures and their goal are printed at the end; the exit status is non-zero when a
// figure misses it.
#include "bench/FullLadderProgram.h"
#include "bench/ScratchFolder.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double GoalPerSecond = 10.0;
constexpr auto SettleTime = std::chrono::seconds(3);
constexpr auto CountTime = std::chrono::seconds(5);

// The full program, written by the program's own writer.
std::filesystem::path writeProgram(const std::filesystem::path& dir)
{
    auto tables = std::make_unique<selvan::ProgramTables>();
    selvan::InitStartValues(*tables);
    selvan::ResetForNewProgram(*tables, dir.string());
    tables->setting(selvan::Setting::ModelCode) = 52;   // the largest model: every block kind
    selvan::LoadDefaultParams(*tables);
    benchsupport::fillProgram(*tables);
    const std::filesystem::path file = dir / "full.lqd";
    return selvan::SaveProgramFile(file, *tables) ? file : std::filesystem::path();
}

// Selvan as a fresh process on the offscreen platform, its settings in `dir`, stopped
// when this goes.
class Program {
public:
    Program(const std::filesystem::path& dir, const std::filesystem::path& file)
    {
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
        std::string exe = LRT_SELVAN_EXE, fileArg = file.string();
        char* argv[] = {exe.data(), fileArg.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

private:
    pid_t pid_ = -1;
};

// The context switches of every thread of the process so far, and how many threads.
struct Switches {
    long long count = 0;
    int threads = 0;
};
Switches switchesOf(pid_t pid)
{
    Switches s;
    std::error_code ec;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        bool counted = false;
        while (std::getline(status, line)) {
            for (const std::string_view key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
                if (!line.starts_with(key)) continue;
                s.count += std::atoll(line.c_str() + key.size());
                counted = true;
            }
        }
        if (counted) ++s.threads;
    }
    return s;
}

struct Figure {
    std::string what;
    double value;
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

} // namespace

static void BM_IdleWakeupsWithAProgramOpen_Selvan(benchmark::State& state)
{
    const benchsupport::ScratchFolder folder("idle");
    const std::filesystem::path file = folder.path().empty() ? std::filesystem::path() : writeProgram(folder.path());
    if (file.empty()) {
        state.SkipWithError("the sample program could not be written");
        return;
    }
    for (auto _ : state) {
        Program program(folder.path(), file);
        std::this_thread::sleep_for(SettleTime);
        if (!program.running()) {
            state.SkipWithError("the program did not start");
            return;
        }
        const Switches before = switchesOf(program.pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(CountTime);
        const Switches after = switchesOf(program.pid());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!program.running()) {
            state.SkipWithError("the program ended while it was counted");
            return;
        }
        // A thread that ended in between takes its switches with it: the count is at
        // least what the threads still there did.
        const double perSecond = static_cast<double>(std::max(after.count - before.count, 0LL)) / seconds;
        state.counters["wakeups_per_s"] = perSecond;
        state.counters["threads"] = after.threads;
        figures().push_back({"idle wake-ups a second, all threads", perSecond});
    }
}
BENCHMARK(BM_IdleWakeupsWithAProgramOpen_Selvan)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-40s %12s %16s\n", "idle Selvan", "figure", "goal");
    bool within = !figures().empty();
    for (const Figure& f : figures()) {
        const bool ok = f.value <= GoalPerSecond;
        within = within && ok;
        std::printf("%-40s %12.1f %10s %.0f %s\n", f.what.c_str(), f.value, "at most", GoalPerSecond, ok ? "ok" : "MISSED");
    }
    return within ? 0 : 1;
}
