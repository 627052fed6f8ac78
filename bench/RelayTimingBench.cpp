// What a relay that does not answer costs (both programs' exchange rules on the virtual
// relay on a pseudo-terminal): requests to a silent relay one after another, a cable
// pulled while the polls run, a station search to the relay at 05 (a first request under
// the program's own number, then one station after another); and the wake-ups and processor time of
// the window's thread while it polls a healthy relay on a paced line, byte by byte as a
// real line delivers them, on the program's runner. Each figure is printed beside its
// goal, and the monitoring figures beside today's (the tree before the line learnt how its
// device hands bytes over, measured with this benchmark, built alike); the exit status is
// non-zero when one misses its goal.
//
// The monitoring goals are the programs' own: at most 1.5 % of a core, and at most four
// wake-ups of the waiting thread a reply.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtLineRunner.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

using relaylink::DeviceCommand;

namespace {
const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);
} // namespace

namespace {

struct Figure {
    std::string what;
    double value;
    double goal;   // at most
    std::string unit;
    double today = std::numeric_limits<double>::quiet_NaN();
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

enum class Rule { Dorvik, Selvan };
const char* nameOf(Rule r) { return r == Rule::Dorvik ? "Dorvik" : "Selvan"; }

relaylink::DeviceFrame modelRead(int station)
{
    return relaylink::DeviceFrame(*relaylink::IdNumber::fromInt(station), DeviceCommand::CmdModelRead, "");
}

// One request by the rule, blocking; true when answered. `probe`: a station search's.
bool request(Rule rule, relaylink::SerialLine& line, const relaylink::DeviceFrame& f, bool probe = false)
{
    if (rule == Rule::Dorvik)
        return relaylink::DorvikExchange(line).exchange(f, relaylink::ExchangeOp::ModelRead, false,
                                                        relaylink::DorvikMaxTries, probe)
                   .result == relaylink::ExchangeResult::Answered;
    relaylink::SelvanExchange x(line);
    return (probe ? x.sendFrame(f, true) : x.exchange(f)).accepted();
}

// A poll of a monitored relay by the rule's tasks (Selvan: the model and three kinds of states).
std::vector<std::shared_ptr<relaylink::LineTask>> pollTasks(Rule rule, relaylink::SerialLine& line)
{
    std::vector<std::shared_ptr<relaylink::LineTask>> tasks;
    if (rule == Rule::Dorvik) {
        // Four reads of 16-byte replies: what the runner does with them is what counts.
        for (int i = 0; i < 4; ++i)
            tasks.push_back(std::make_shared<relaylink::DorvikExchangeTask>(
                line, modelRead(1), relaylink::ExchangeOp::ModelRead, true, relaylink::DorvikMaxTries));
    } else {
        tasks.push_back(std::make_shared<relaylink::SelvanExchangeTask>(line, modelRead(1), relaylink::SelvanMaxSends));
        for (char kind : {'I', 'Q', 'M'})
            tasks.push_back(std::make_shared<relaylink::SelvanExchangeTask>(
                line, relaylink::DeviceFrame(Station, DeviceCommand::CmdStateRead, std::string{kind, 'F', 'F'}),
                relaylink::SelvanMaxSends));
    }
    return tasks;
}

// Runs one poll on the runner from the event loop; the ms it took.
qint64 runPoll(relaylink::QtLineRunner& runner, const std::vector<std::shared_ptr<relaylink::LineTask>>& tasks)
{
    QElapsedTimer clock;
    clock.start();
    for (const auto& t : tasks) {
        // The event loop sleeps until the runner wakes the task (no busy waiting here).
        QEventLoop loop;
        bool over = false;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        runner.start(t, [&] { over = true; loop.quit(); }, [&] { over = true; loop.quit(); });
        if (!over) loop.exec();
    }
    return clock.elapsed();
}

// Context switches of this thread so far (each a wake-up of it).
long long threadSwitches()
{
    std::ifstream status("/proc/thread-self/status");
    long long n = 0;
    std::string line;
    while (std::getline(status, line))
        for (const std::string key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"})
            if (line.rfind(key, 0) == 0) n += std::atoll(line.c_str() + key.size());
    return n;
}

double threadCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

// Requests to a relay that does not answer, one after another as a program that goes on
// asking makes them: each the rule's three tries at its own pace. Each is printed beside
// its goal, the rule's three tries (Selvan 3 x 800 ms = 2.4 s, Dorvik 3 x 600 ms = 1.8 s)
// and 100 ms for the line: a request after the first takes no longer than the first.
static void BM_RequestsToASilentRelayInTurn(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    constexpr int InTurn = 4;
    relaytest::VirtualRelay relay;
    relay.injectFault("", relaytest::RelayFault::silence(-1));
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < InTurn; ++i) {
            QElapsedTimer clock;
            clock.start();
            if (request(rule, line, modelRead(1))) state.SkipWithError("answered");
            ms.push_back(static_cast<double>(clock.elapsed()));
        }
        line.lateReplies().clear();
    }
    const relaylink::Millis tries = rule == Rule::Dorvik ? relaylink::DorvikMaxTries * relaylink::DorvikReadTotal
                                                         : relaylink::SelvanMaxSends * relaylink::SelvanReplyWait;
    const double goal = static_cast<double>((tries + relaylink::Millis{100}).count());
    for (std::size_t i = 0; i < ms.size(); ++i)
        figures().push_back({std::string(nameOf(rule)) + ": request " + std::to_string(i + 1) + " of " + std::to_string(InTurn)
                                 + " in turn to a silent relay",
                             ms[i], goal, "ms"});
}
BENCHMARK(BM_RequestsToASilentRelayInTurn)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cable pulled while the polls run on the runner: from then until a poll's request
// has failed (goal 5 s), and the frames sent meanwhile (goal: the request's three tries).
static void BM_PulledCableWhileMonitoring(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    double ms = 0;
    double frames = 0;
    for (auto _ : state) {
        runPoll(runner, pollTasks(rule, line));
        relay.clearRecording();
        relay.injectFault("", relaytest::RelayFault::silence(-1));
        QElapsedTimer clock;
        clock.start();
        // Polls every 400 ms until one of its requests fails.
        bool failed = false;
        while (!failed && clock.elapsed() < 30000) {
            for (const auto& t : pollTasks(rule, line)) {
                runPoll(runner, {t});
                if (rule == Rule::Dorvik)
                    failed = static_cast<relaylink::DorvikExchangeTask&>(*t).outcome().result == relaylink::ExchangeResult::Failed;
                else
                    failed = static_cast<relaylink::SelvanExchangeTask&>(*t).outcome().noReply();
                if (failed) break;
            }
        }
        ms = static_cast<double>(clock.elapsed());
        frames = static_cast<double>(relay.receivedFrames().size());
    }
    figures().push_back({std::string(nameOf(rule)) + ": pulled cable noticed by the polls", ms, 5000, "ms"});
    const int tries = rule == Rule::Dorvik ? relaylink::DorvikMaxTries : relaylink::SelvanMaxSends;
    figures().push_back({std::string(nameOf(rule)) + ": pulled cable, frames sent until noticed", frames,
                         static_cast<double>(tries), ""});
}
BENCHMARK(BM_PulledCableWhileMonitoring)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Connect with the search, the relay at 05: a request under the program's own number
// (01), then a search's request to each station from 00 until one answers.
static void BM_SearchToTheRelayAt05(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relay.with([](relaytest::RelayDevice& d) { d.state.station = 5; });
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    double ms = 0;
    double slowest = 0;   // the longest one station's request took
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bool found = request(rule, line, modelRead(1));
        for (int station = 0; station <= 99 && !found; ++station) {
            QElapsedTimer one;
            one.start();
            found = request(rule, line, modelRead(station), true);
            slowest = std::max(slowest, static_cast<double>(one.elapsed()));
        }
        if (!found) state.SkipWithError("not found");
        ms = static_cast<double>(clock.elapsed());
    }
    // The search's pace: a station's request no longer than the rule's tries of it (Dorvik
    // three reads of 600 ms, Selvan one send of 800 ms) and 100 ms for the line.
    const relaylink::Millis probe = rule == Rule::Dorvik ? relaylink::DorvikMaxTries * relaylink::DorvikReadTotal
                                                         : relaylink::SelvanReplyWait;
    figures().push_back({std::string(nameOf(rule)) + ": search, the longest one station's request took", slowest,
                         static_cast<double>((probe + relaylink::Millis{100}).count()), "ms"});
    // The round before's figures, through the window: Dorvik 11.5 s, Selvan 6.4 s; and 10 %.
    figures().push_back({std::string(nameOf(rule)) + ": search to the relay at 05", ms,
                         rule == Rule::Dorvik ? 12650.0 : 7040.0, "ms"});
}
BENCHMARK(BM_SearchToTheRelayAt05)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Monitoring a healthy relay on a paced line at 19200 baud, handing the bytes over one by
// one as a UART without a FIFO does, or 8 at a time as one with a FIFO does: a poll every
// 400 ms on the runner, for 5 s; the wake-ups (context switches) of this thread a reply
// and its processor time. (The kernel wakes a thread that waits on the terminal each time
// bytes come, to check the terminal's minimum count: without a FIFO, at each byte.)
static void BM_MonitoringWakeups(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const bool fifo = state.range(1) != 0;
    relaytest::VirtualRelay relay;
    relay.setPacing(relaytest::LinePacing{19200, relaylink::Millis{3}, relaytest::HandOver{.fifo = fifo ? 8u : 0u}});
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    double perSecond = 0, perReply = 0, cpuPercent = 0;
    for (auto _ : state) {
        const long long switches = threadSwitches();
        const double cpu = threadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        qint64 next = 0;
        std::size_t replies = 0;
        while (clock.elapsed() < 5000) {
            const auto tasks = pollTasks(rule, line);
            runPoll(runner, tasks);
            replies += tasks.size();
            next += 400;
            if (const qint64 left = next - clock.elapsed(); left > 0) {
                QEventLoop idle;
                QTimer::singleShot(static_cast<int>(left), &idle, &QEventLoop::quit);
                idle.exec();
            }
        }
        const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
        const long long woken = threadSwitches() - switches;
        perSecond = static_cast<double>(woken) / seconds;
        perReply = replies > 0 ? static_cast<double>(woken) / static_cast<double>(replies) : 0;
        cpuPercent = (threadCpuSeconds() - cpu) / seconds * 100.0;
    }
    state.counters["wakeups_per_s"] = perSecond;
    state.counters["wakeups_per_reply"] = perReply;
    state.counters["cpu_percent"] = cpuPercent;
    // Today's (8b2be57, on a quiet machine): [rule: Dorvik, Selvan][line: without a FIFO,
    // with one]: wake-ups a second, wake-ups a reply, % of a core.
    static const double today[2][2][3] = {{{172.5, 17.2, 0.4}, {37.9, 3.8, 0.3}}, {{216.3, 21.6, 0.5}, {47.1, 4.7, 0.4}}};
    const double* t = today[static_cast<int>(rule)][fifo ? 1 : 0];
    const std::string lineKind = fifo ? " (a UART with a FIFO)" : " (a UART without)";
    const std::string name = nameOf(rule);
    figures().push_back({name + ": wake-ups a reply monitoring" + lineKind, perReply, 4.0, "", t[1]});
    figures().push_back({name + ": wake-ups a second monitoring" + lineKind, perSecond, HUGE_VAL, "/s", t[0]});
    figures().push_back({name + ": processor time monitoring" + lineKind, cpuPercent, 1.5, "% core", t[2]});
}
BENCHMARK(BM_MonitoringWakeups)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // QSerialPort wants an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures().empty()) return 0;
    std::printf("\n%-74s %9s %-6s %-16s %9s\n", "relay link", "figure", "", "goal", "today");
    bool within = true;
    for (const Figure& f : figures()) {
        const bool ok = f.value <= f.goal;
        within = within && ok;
        char goal[32] = "";
        if (std::isfinite(f.goal)) std::snprintf(goal, sizeof goal, "at most %.1f", f.goal);
        char today[32] = "";
        if (!std::isnan(f.today)) std::snprintf(today, sizeof today, "%.1f", f.today);
        std::printf("%-74s %9.1f %-6s %-16s %9s %s\n", f.what.c_str(), f.value, f.unit.c_str(), goal, today,
                    !std::isfinite(f.goal) ? "" : ok ? "ok" : "MISSED");
    }
    return within ? 0 : 1;
}
