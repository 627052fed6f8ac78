// What the everyday faults of the relay line cost each program's exchanges on the virtual
// relay on a pseudo-terminal, the polls on the program's runner from the event loop:
// - one state reply lost while monitoring: the longest gap between state reads;
// - one reply of each kind of read lost while monitoring (a state read, the run state,
//   a value read, the clock), and every try of a state read lost: the longest gap
//   between that kind's reads, and between the other kinds' while it fails;
// - the user's read of the run state after a poll's lost one and the user's Stop: the
//   time to its frame;
// - a relay that answered late once (1.5 s), then is silent: the time until a request
//   (Selvan) or two (Dorvik's Connect) are said to have failed;
// - the user's clock read right after an idle clock read whose reply was lost, the user's
//   model read or clock read while an idle clock read's reply 1.5 s late is owed, and a
//   Connect right after one to a relay that did not answer: the time to the first frame;
// - a relay whose every reply is D late (0.7-3.5 s): what a read costs once the relay has
//   shown it;
// - a relay busy 2.7 s over one frame, which answers the frames written meanwhile right
//   behind it: the next read of the same reply length, whose answer it must not take
//   from the pile;
// - the user's Run refused after a poll's lost reply, and behind noise that looks like an
//   answer's head: its sends and the time from the refusal to its outcome;
// and on a relay that takes one frame at a time (a frame that comes while it works on
// another or its reply crosses the line is lost, on a half-duplex line heard damaged and
// refused), on a real line's timing (19200 baud, 3 ms):
// - a poll of same-shape reads with one reply damaged at each position: the frames the
//   relay lost, the fences, the time beyond a healthy poll;
// - 20 state writes on a half-duplex line, one acknowledgement garbled: the writes
//   refused, the frames lost, the frames beyond the writes;
// - a relay silent for 3, 4, 5 frames, then answering every frame at once: the next read's
//   frames and time, and a silent read after it (no lateness learnt);
// - the user's Stop that meets a poll's reply on the wire: the frames added;
// - a poll's read lost (and the fence's first answer), then the user's Stop refused: the
//   Stop's outcome, its sends, its time.
// Each figure is printed beside its goal and the figure before its mend (the round
// before's, through the windows, or measured here on the code before the mend: "n/a"
// where that code could not run the case); the exit status is non-zero when one misses
// its goal.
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

#include <cstdio>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using relaylink::DeviceCommand;
using relaylink::DeviceFrame;

namespace {

const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);

// The "before" column of a figure not measured, and of one the code before could not run.
constexpr double NotMeasured = -1;
constexpr double NotRunnable = -2;
struct Figure {
    std::string what;
    double value;
    double goal;     // at most
    double before;   // before the mend (NotMeasured, NotRunnable)
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

enum class Rule { Dorvik, Selvan };
const char* nameOf(Rule r) { return r == Rule::Dorvik ? "Dorvik" : "Selvan"; }

struct Read {
    const char* parameters;
    int op;
};
// The state reads of a poll (Dorvik's block outputs and I/O; Selvan's kinds of a ladder).
const Read DorvikStates[] = {{"BFF", relaylink::ExchangeOp::StateReadB},
                             {"IFF", relaylink::ExchangeOp::StateRead12},
                             {"QFF", relaylink::ExchangeOp::StateRead8},
                             {"MFF", relaylink::ExchangeOp::StateRead15}};
const Read SelvanStates[] = {{"IFF", 0}, {"QFF", 0}, {"MFF", 0}, {"TFF", 0}, {"CFF", 0}};

std::shared_ptr<relaylink::LineTask> task(Rule rule, relaylink::SerialLine& line, const DeviceFrame& f, int op,
                                          bool user = false, int selvanSends = relaylink::SelvanMaxSends)
{
    if (rule == Rule::Dorvik)
        return std::make_shared<relaylink::DorvikExchangeTask>(line, f, op, !user, relaylink::DorvikMaxTries, false, 0, user);
    return std::make_shared<relaylink::SelvanExchangeTask>(line, f, selvanSends, false, 0, user);
}

bool answered(Rule rule, const relaylink::LineTask& t)
{
    if (rule == Rule::Dorvik)
        return static_cast<const relaylink::DorvikExchangeTask&>(t).outcome().result == relaylink::ExchangeResult::Answered;
    return static_cast<const relaylink::SelvanExchangeTask&>(t).outcome().accepted();
}

// Runs `t` on the runner from the event loop until it is over.
void runOn(relaylink::QtLineRunner& runner, const std::shared_ptr<relaylink::LineTask>& t)
{
    QEventLoop loop;
    bool over = false;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    runner.start(t, [&] { over = true; loop.quit(); }, [&] { over = true; loop.quit(); });
    if (!over) loop.exec();
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One state reply lost while the polls run every 400 ms: the longest time between two
// state reads answered.
static void BM_OneLostStateReply(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    double longest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, next = 0;
        bool lost = false;
        while (clock.elapsed() < 8000) {
            if (!lost && clock.elapsed() > 2000) {
                relay.injectFault("CRI", relaytest::RelayFault::silence(1));
                lost = true;
            }
            const auto reads = rule == Rule::Dorvik ? std::vector<Read>(std::begin(DorvikStates), std::end(DorvikStates))
                                                    : std::vector<Read>(std::begin(SelvanStates), std::end(SelvanStates));
            for (const Read& r : reads) {
                const auto t = task(rule, line, DeviceFrame(Station, DeviceCommand::CmdStateRead, r.parameters), r.op);
                runOn(runner, t);
                if (answered(rule, *t)) {
                    longest = std::max(longest, static_cast<double>(clock.elapsed() - last));
                    last = clock.elapsed();
                }
            }
            next += 400;
            if (const qint64 left = next - clock.elapsed(); left > 0) idle(static_cast<int>(left));
        }
    }
    // The round before, through the windows: Dorvik 4.15 s, Selvan 4.4-5.6 s.
    figures().push_back({std::string(nameOf(rule)) + ": one lost state reply, longest gap (ms)", longest,
                         rule == Rule::Dorvik ? 1800.0 : 1600.0, rule == Rule::Dorvik ? 4150.0 : 5600.0});
}
BENCHMARK(BM_OneLostStateReply)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A monitoring poll every 400 ms: the rule's state reads, a timer's value read, the clock
// read and the run state ("MR", which Selvan sends once), each on the runner. After 2 s
// the reply of one kind's read is lost once, or all its tries are: the longest gap between
// that kind's answered reads beside the longest before the loss (its healthy spacing),
// and, where all its tries are lost, the longest gap between its frames and between the
// other kinds' answered reads.
struct PollRead {
    const char* letters;
    DeviceCommand command;
    const char* parameters;
    int op;
    int selvanSends;
};
const PollRead DorvikPoll[] = {{"CRB", DeviceCommand::CmdStateRead, "BFF", relaylink::ExchangeOp::StateReadB, 3},
                               {"CRI", DeviceCommand::CmdStateRead, "IFF", relaylink::ExchangeOp::StateRead12, 3},
                               {"CRQ", DeviceCommand::CmdStateRead, "QFF", relaylink::ExchangeOp::StateRead8, 3},
                               {"BRT01", DeviceCommand::CmdValueRead, "T01", relaylink::ExchangeOp::TimerValueRead, 3},
                               {"BRR01", DeviceCommand::CmdValueRead, "R01", relaylink::ExchangeOp::ClockRead, 3},
                               {"MR", DeviceCommand::CmdModelRead, "", relaylink::ExchangeOp::ModelRead, 1}};
const PollRead SelvanPoll[] = {{"CRI", DeviceCommand::CmdStateRead, "IFF", 0, 3},
                               {"CRQ", DeviceCommand::CmdStateRead, "QFF", 0, 3},
                               {"CRM", DeviceCommand::CmdStateRead, "MFF", 0, 3},
                               {"BRT01", DeviceCommand::CmdValueRead, "T01", 0, 3},
                               {"BRR01", DeviceCommand::CmdValueRead, "R01", 0, 3},
                               {"MR", DeviceCommand::CmdModelRead, "", 0, 1}};

static void BM_OneLostReadOfEachKind(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const std::size_t kind = static_cast<std::size_t>(state.range(1));
    const bool everyTry = state.range(2) != 0;
    const PollRead* poll = rule == Rule::Dorvik ? DorvikPoll : SelvanPoll;
    const PollRead& lost = poll[kind];
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    double healthy = 0, longest = 0, framesApart = 0, others = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::vector<qint64> last(std::size(DorvikPoll), -1);
        qint64 next = 0, lostAt = -1;
        const auto start = std::chrono::steady_clock::now();
        while (clock.elapsed() < 9000) {
            if (lostAt < 0 && clock.elapsed() > 2000) {
                relay.injectFault(lost.letters, relaytest::RelayFault::silence(everyTry ? 3 : 1));
                lostAt = clock.elapsed();
            }
            for (std::size_t k = 0; k < std::size(DorvikPoll); ++k) {
                const PollRead& r = poll[k];
                const auto t = task(rule, line, DeviceFrame(Station, r.command, r.parameters), r.op, false, r.selvanSends);
                runOn(runner, t);
                const qint64 now = clock.elapsed();
                if (!answered(rule, *t)) continue;
                if (last[k] >= 0) {
                    const double gap = static_cast<double>(now - last[k]);
                    double& longestSoFar = k != kind ? others : lostAt < 0 ? healthy : longest;
                    if (k == kind || lostAt >= 0) longestSoFar = std::max(longestSoFar, gap);
                }
                last[k] = now;
            }
            next += 400;
            if (const qint64 left = next - clock.elapsed(); left > 0) idle(static_cast<int>(left));
        }
        // The lost kind's frames as the relay heard them, from the loss on.
        const DeviceFrame lostFrame(Station, lost.command, lost.parameters);
        const auto frames = relay.receivedFrames();
        const auto times = relay.receivedTimes();
        std::optional<std::chrono::steady_clock::time_point> previous;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!std::equal(frames[i].begin(), frames[i].end(), lostFrame.bytes().begin(), lostFrame.bytes().end())) continue;
            if (previous && *previous - start >= std::chrono::milliseconds(lostAt))
                framesApart = std::max(framesApart, std::chrono::duration<double, std::milli>(times[i] - *previous).count());
            previous = times[i];
        }
    }
    const double tryWait = rule == Rule::Dorvik ? 600.0 : 800.0;
    const std::string who = std::string(nameOf(rule)) + ": " + lost.letters;
    if (!everyTry) {
        // Before the mend (through the windows: a lost "MR" 4.4-4.8 s in Selvan, a lost value
        // or clock read 5.5-5.7 s in Dorvik; here on the code before the mend, where the
        // other kinds met the goal already).
        const double before = (rule == Rule::Dorvik && (kind == 3 || kind == 4)) || (rule == Rule::Selvan && kind == 5)
            ? 4542.0 : NotMeasured;
        figures().push_back({who + " lost once, longest gap (ms)", longest, healthy + tryWait + 400.0, before});
        return;
    }
    // Before the mend, here: 4140 ms and 3539 ms (Dorvik), 4142 ms and 3338 ms (Selvan).
    figures().push_back({who + " every try lost, its frames apart (ms)", framesApart, 2000.0,
                         rule == Rule::Dorvik ? 4140.0 : 4142.0});
    figures().push_back({who + " every try lost, the other kinds' gap (ms)", others, healthy + 3 * tryWait + 400.0,
                         rule == Rule::Dorvik ? 3539.0 : 3338.0});
}
BENCHMARK(BM_OneLostReadOfEachKind)
    ->ArgsProduct({{0, 1}, {1, 3, 4, 5}, {0}})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A poll's "MR" left while its reply, lost, is awaited; the user's Stop; then the user's
// "MR": the time from the user's request to its frame.
static void BM_UsersReadAfterALostPollReadAndAStop(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    double ms = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead));   // the relay heard
        relay.injectFault("MR", relaytest::RelayFault::silence(1));
        runner.start(task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, false, 1), [] {}, [] {});
        idle(200);
        runner.abandon();
        relaylink::runBlocking(line, *task(rule, line, stop, relaylink::ExchangeOp::Stop, true));
        relay.clearRecording();
        const auto asked = std::chrono::steady_clock::now();
        relaylink::runBlocking(line, *task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true));
        const auto times = relay.receivedTimes();
        if (times.empty()) return state.SkipWithError("the user's read was not sent");
        ms = std::chrono::duration<double, std::milli>(times[0] - asked).count();
    }
    // Before the mend: up to 4.16 s through Dorvik's window; here 3945 ms (Dorvik), 3943 ms
    // (Selvan).
    figures().push_back({std::string(nameOf(rule)) + ": the user's MR after a lost poll MR and a Stop starts (ms)", ms,
                         300.0, rule == Rule::Dorvik ? 3945.0 : 3943.0});
}
BENCHMARK(BM_UsersReadAfterALostPollReadAndAStop)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A relay heard at once, then late once (1.5 s), then silent: the time the Connect's
// requests take to fail (Selvan's "MR"; Dorvik's "MR" and the check that follows).
static void BM_LateOnceThenSilent(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    const DeviceFrame systemRead(Station, DeviceCommand::CmdSystemRead, "");
    double ms = 0;
    for (auto _ : state) {
        relaylink::runBlocking(line, *task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true));
        relay.injectFault("", relaytest::RelayFault::late(relaylink::Millis{1500}, 1));
        relay.injectFault("", relaytest::RelayFault::silence(-1));
        relaylink::runBlocking(line, *task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true));
        QElapsedTimer clock;
        clock.start();
        relaylink::runBlocking(line, *task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true));
        if (rule == Rule::Dorvik)
            relaylink::runBlocking(line, *task(rule, line, systemRead, relaylink::ExchangeOp::SystemRead, true));
        ms = static_cast<double>(clock.elapsed());
    }
    // The round before, through the windows: Selvan 8.7 s, Dorvik 15.5 s.
    figures().push_back({std::string(nameOf(rule)) + ": a relay late once, then silent: said after (ms)", ms,
                         rule == Rule::Dorvik ? 14000.0 : 7000.0, rule == Rule::Dorvik ? 15500.0 : 8700.0});
}
BENCHMARK(BM_LateOnceThenSilent)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An idle clock read on the runner whose reply is lost; 100 ms after its frame the user
// reads the clock (blocking): the time from the user's request to its frame.
static void BM_UsersClockReadAfterALostOne(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame clockRead(Station, DeviceCommand::CmdValueRead, "R01");
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    double ms = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead));   // the relay heard
        relay.injectFault("BRR01", relaytest::RelayFault::silence(1));
        relay.clearRecording();
        runner.start(task(rule, line, clockRead, relaylink::ExchangeOp::ClockRead), [] {}, [] {});
        idle(100);
        runner.abandon();
        const auto asked = std::chrono::steady_clock::now();
        const auto user = task(rule, line, clockRead, relaylink::ExchangeOp::ClockRead, true);
        relaylink::runBlocking(line, *user);
        const auto times = relay.receivedTimes();
        if (times.size() < 2) return state.SkipWithError("the user's read was not sent");
        ms = std::chrono::duration<double, std::milli>(times[1] - asked).count();
    }
    figures().push_back({std::string(nameOf(rule)) + ": the user's clock read after a lost one starts (ms)", ms, 300.0,
                         rule == Rule::Selvan ? 3900.0 : NotMeasured});
}
BENCHMARK(BM_UsersClockReadAfterALostOne)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An idle clock read on the runner whose reply comes 1.5 s late; 150 ms after its frame
// the user chooses a command (blocking): the time from the user's request to its first
// frame, a model read (Run, Stop, Monitor, the transfers begin with one) and a clock read
// (the Clock dialog's), each beside the goal the window tests once held, 300 ms.
static void BM_UsersCommandWhileALateClockReadWaits(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const bool clock = state.range(1) != 0;
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame clockRead(Station, DeviceCommand::CmdValueRead, "R01");
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    double ms = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead));   // the relay heard
        relay.injectFault("BRR01", relaytest::RelayFault::late(relaylink::Millis{1500}, 1));
        relay.clearRecording();
        runner.start(task(rule, line, clockRead, relaylink::ExchangeOp::ClockRead), [] {}, [] {});
        idle(150);
        runner.abandon();
        const auto asked = std::chrono::steady_clock::now();
        const auto user = clock ? task(rule, line, clockRead, relaylink::ExchangeOp::ClockRead, true)
                                : task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true);
        relaylink::runBlocking(line, *user);
        const auto times = relay.receivedTimes();
        if (times.size() < 2) return state.SkipWithError("the user's command was not sent");
        ms = std::chrono::duration<double, std::milli>(times[1] - asked).count();
        idle(1600);   // the late reply is over
        line.lateReplies().clear();
    }
    figures().push_back({std::string(nameOf(rule)) + ": the user's " + (clock ? "clock read" : "model read")
                             + " while a late idle clock read waits, its first frame (ms)",
                         ms, 300.0, NotMeasured});
}
BENCHMARK(BM_UsersCommandWhileALateClockReadWaits)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A Connect's model read to a relay that does not answer, then, the relay back, a second
// Connect at once: the time from its request to its frame.
static void BM_ConnectAgainAfterASilentRelay(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    const DeviceFrame modelRead(Station, DeviceCommand::CmdModelRead, "");
    double ms = 0;
    for (auto _ : state) {
        relay.injectFault("MR", relaytest::RelayFault::silence(relaylink::SelvanMaxSends));
        relaylink::runBlocking(line, *task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true));
        relay.clearRecording();
        const auto asked = std::chrono::steady_clock::now();
        const auto again = task(rule, line, modelRead, relaylink::ExchangeOp::ModelRead, true);
        relaylink::runBlocking(line, *again);
        const auto times = relay.receivedTimes();
        if (times.empty() || !answered(rule, *again)) return state.SkipWithError("the second Connect was not answered");
        ms = std::chrono::duration<double, std::milli>(times[0] - asked).count();
    }
    figures().push_back({std::string(nameOf(rule)) + ": a second Connect's first frame (ms)", ms, 300.0,
                         rule == Rule::Selvan ? 4100.0 : NotMeasured});
}
BENCHMARK(BM_ConnectAgainAfterASilentRelay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A relay whose every reply is D late: eight state reads on the runner one after the
// other; the longest of the last four (the relay has shown how late it is by then).
static void BM_EveryReplyLate(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const int delay = static_cast<int>(state.range(1));
    relaytest::VirtualRelay relay;
    relay.injectFault("", relaytest::RelayFault::late(relaylink::Millis{delay}, -1));
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const Read& r = rule == Rule::Dorvik ? DorvikStates[1] : SelvanStates[0];
    double longest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            QElapsedTimer clock;
            clock.start();
            const auto t = task(rule, line, DeviceFrame(Station, DeviceCommand::CmdStateRead, r.parameters), r.op);
            runOn(runner, t);
            if (i >= 4) longest = std::max(longest, static_cast<double>(clock.elapsed()));
        }
    }
    figures().push_back({std::string(nameOf(rule)) + ": every reply " + std::to_string(delay) + " ms late, a read (ms)",
                         longest, delay + 300.0, NotMeasured});
}
BENCHMARK(BM_EveryReplyLate)
    ->ArgsProduct({{0, 1}, {700, 1500, 2500, 3500}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A relay that answers the polls at once, then is busy 2.7 s over the first frame of a
// state read ("CR M") and answers the frames written meanwhile right behind it; the state
// read that follows ("CR T", of the same reply length) at once: over four rounds, the
// reads of "CR T" that took another frame's reply, and the longest time from "CR M"'s
// first frame to "CR T"'s answer (the pile comes first, whatever the line does).
static void BM_PileUpBehindABusyRelay(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    relay.with([](relaytest::RelayDevice& d) {
        d.state.states['M'] = "111111111111111";
        d.state.states['T'] = "010000000000000";
    });
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const auto read = [&](const char* parameters) -> std::optional<std::string> {
        const int op = rule == Rule::Dorvik ? relaylink::ExchangeOp::StateRead15 : 0;
        const auto t = task(rule, line, DeviceFrame(Station, DeviceCommand::CmdStateRead, parameters), op);
        runOn(runner, t);
        if (!answered(rule, *t)) return std::nullopt;
        const relaylink::DeviceReply& r = rule == Rule::Dorvik
            ? static_cast<const relaylink::DorvikExchangeTask&>(*t).outcome().reply
            : static_cast<const relaylink::SelvanExchangeTask&>(*t).outcome().reply;
        return std::string(r.data());
    };
    double wrong = 0, longest = 0;
    for (auto _ : state) {
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 5; ++i) read("IFF");
            relay.injectFault("CRMFF", relaytest::RelayFault::late(relaylink::Millis{2700}));
            QElapsedTimer clock;
            clock.start();
            read("MFF");
            const std::optional<std::string> timers = read("TFF");
            longest = std::max(longest, static_cast<double>(clock.elapsed()));
            if (!timers || *timers != "010000000000000") ++wrong;
        }
    }
    // Before, here: Selvan's "CR T" took "CR M"'s reply of the pile 4 rounds of 4, 2.7 s
    // after "CR M"'s first frame; Dorvik's, its own.
    figures().push_back({std::string(nameOf(rule)) + ": a pile behind a busy relay, wrong takes of 4", wrong, 0.0,
                         rule == Rule::Selvan ? 4.0 : 0.0});
    figures().push_back({std::string(nameOf(rule)) + ": a pile behind a busy relay, the next read's answer (ms)", longest,
                         2700.0 + 400.0, 2700.0});
}
BENCHMARK(BM_PileUpBehindABusyRelay)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Refusals, whose owner the relay's order alone tells: the user's Run, which the relay
// refuses, after a poll's read left with its reply lost, and after noise that looks like
// an answer's head (STX '#') 10 ms before the refusal. The Run's sends (Selvan never sends
// a refused frame again; Dorvik tries three times) and the time from the relay's first
// refusal to the Run's outcome (Dorvik's three come 50 ms apart, each behind its try).
static void BM_Refusals(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const bool noise = state.range(1) != 0;
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame stateRead(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame run(Station, DeviceCommand::CmdRun, "");
    double sends = 0, after = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, DeviceFrame(Station, DeviceCommand::CmdModelRead, ""),
                           relaylink::ExchangeOp::ModelRead));   // the relay heard
        if (!noise) {
            relay.injectFault("CRM", relaytest::RelayFault::silence(1));
            runner.start(task(rule, line, stateRead, relaylink::ExchangeOp::StateRead15), [] {}, [] {});
            idle(300);
            runner.abandon();
        }
        relay.clearRecording();
        relay.injectFault("RU", relaytest::RelayFault::refuseLate('2', relaylink::Millis{50}, -1));
        std::thread head;
        if (noise)
            head = std::thread([&] {
                for (std::size_t n = 1; n <= 3; ++n) {
                    if (!relay.waitForFrames(n, relaylink::Millis{3000})) return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(40));
                    relay.send({relaylink::STX, '#', '0', '1'});
                }
            });
        const auto user = task(rule, line, run, relaylink::ExchangeOp::Run, true);
        relaylink::runBlocking(line, *user);
        const auto over = std::chrono::steady_clock::now();
        if (head.joinable()) head.join();
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        const std::vector<std::string> heard = relay.receivedCommands();
        sends = static_cast<double>(std::count(heard.begin(), heard.end(), "RU"));
        // From the relay's first refusal of the Run on.
        const auto ends = relay.replyEnds();
        const auto replies = relay.sentReplies();
        const auto first = std::find_if(replies.begin(), replies.end(),
                                        [](const relaylink::Bytes& r) { return r.size() > 1 && r[1] == relaylink::RefusedMark; });
        if (first == replies.end() || ends.size() != replies.size()) return state.SkipWithError("no refusal");
        after = std::chrono::duration<double, std::milli>(over - ends[static_cast<std::size_t>(first - replies.begin())]).count();
    }
    const std::string who = std::string(nameOf(rule)) + (noise ? ": a refusal behind a false head" : ": a refusal after a lost reply");
    // Before the fence went back to back with the request: after a lost reply Dorvik 3
    // sends and 651 ms, Selvan 2 sends and 801 ms (the first refusal taken for the poll's);
    // behind a false head 3 sends and 101 ms each (Selvan sent its refused Run three
    // times). Today (the fence written right behind the Run's frame): after a lost reply
    // Dorvik 3 sends and 100 ms, Selvan 1 send and 0 ms. With the line in step, the Run
    // goes at once after the lost poll reply, and a refusal that may be the poll's is
    // waited behind for the Run's own answer while it may come (a reply's time), then a
    // fence puts the line in step and the Run is sent once more: one send more, and a
    // reply's time and two exchanges.
    const double own = rule == Rule::Dorvik ? relaylink::DorvikMaxTries : 1;
    const double extra = noise ? 0.0 : 1.0;
    figures().push_back({who + ", the Run's sends", sends, own + extra, noise ? 3.0 : (rule == Rule::Dorvik ? 3.0 : 1.0)});
    figures().push_back({who + ", said after the first refusal (ms)", after,
                         noise ? (rule == Rule::Dorvik ? 300.0 : 200.0)
                               : static_cast<double>(relaylink::ReplyTimeMargin.count()) + (rule == Rule::Dorvik ? 300.0 : 200.0),
                         noise ? 101.0 : (rule == Rule::Dorvik ? 100.0 : 0.0)});
}
BENCHMARK(BM_Refusals)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cases of a relay that takes one frame at a time (relaytest::Takes), on a real line's
// timing (19200 baud, 3 ms to think): a frame that comes while it works on another or its
// reply crosses the line is lost, on a half-duplex line heard damaged and refused. Its
// marker and high-speed states differ, so that a read that took the other's answer shows.
void takesOneFrame(relaytest::VirtualRelay& relay, relaytest::Takes takes)
{
    relay.with([](relaytest::RelayDevice& d) {
        d.state.settings = "10000";
        d.state.states['M'] = "101010101010101";
        d.state.states['H'] = "011001100110011";
    });
    relay.setPacing(relaytest::LinePacing{});
    relay.setTakes(takes);
}

// Every frame the relay heard or lost since its recording was cleared, by command letters.
std::vector<std::string> framesOn(relaytest::VirtualRelay& relay)
{
    std::vector<std::string> out = relay.receivedCommands();
    for (const relaylink::Bytes& f : relay.lostFrames())
        if (f.size() >= 7) out.emplace_back(f.begin() + 5, f.begin() + 7);
    return out;
}
// The fences among them: reads that none of these cases asks itself.
double fencesIn(const std::vector<std::string>& frames)
{
    return static_cast<double>(std::count_if(frames.begin(), frames.end(),
                                             [](const std::string& f) { return f == "XR" || f == "SR"; }));
}
double tryWaitOf(Rule rule) { return rule == Rule::Dorvik ? 600.0 : 800.0; }

// The data of an answered exchange; nullopt when it failed.
std::optional<std::string> dataOf(Rule rule, const relaylink::LineTask& t)
{
    if (!answered(rule, t)) return std::nullopt;
    const relaylink::DeviceReply& r = rule == Rule::Dorvik
        ? static_cast<const relaylink::DorvikExchangeTask&>(t).outcome().reply
        : static_cast<const relaylink::SelvanExchangeTask&>(t).outcome().reply;
    return std::string(r.data());
}

// The figures of the code before the mend (16b653f), measured with the same cases on a
// build of that code with today's test relay (which takes one frame at a time on request),
// the worse of two runs; NotRunnable where it could not run one.
const std::map<std::string, double>& todaysFigures()
{
    static const std::map<std::string, double> all = {
        {"Dorvik: a damaged poll reply, one frame at a time, frames lost", 3},
        {"Dorvik: a damaged poll reply, one frame at a time, fences", 3},
        {"Dorvik: a damaged poll reply, one frame at a time, reads failed or wrong", 0},
        {"Dorvik: a damaged poll reply, one frame at a time, time beyond healthy (ms)", 1891},
        {"Selvan: a damaged poll reply, one frame at a time, frames lost", 3},
        {"Selvan: a damaged poll reply, one frame at a time, fences", 3},
        {"Selvan: a damaged poll reply, one frame at a time, reads failed or wrong", 0},
        {"Selvan: a damaged poll reply, one frame at a time, time beyond healthy (ms)", 4792},
        {"Dorvik: a garbled write acknowledgement, half duplex, writes refused of 20", 0},
        {"Dorvik: a garbled write acknowledgement, half duplex, frames lost", 20},
        {"Dorvik: a garbled write acknowledgement, half duplex, extra frames", 41},
        {"Selvan: a garbled write acknowledgement, half duplex, writes refused of 20", 0},
        {"Selvan: a garbled write acknowledgement, half duplex, frames lost", 20},
        {"Selvan: a garbled write acknowledgement, half duplex, extra frames", 41},
        {"Dorvik: silent for 3 frames, the next read's frames", 3},
        {"Dorvik: silent for 3 frames, the next read failed or wrong", 0},
        {"Dorvik: silent for 3 frames, the next read (ms)", 626},
        {"Dorvik: silent for 3 frames, a silent read after (ms)", 1802},
        {"Selvan: silent for 3 frames, the next read's frames", 3},
        {"Selvan: silent for 3 frames, the next read failed or wrong", 0},
        {"Selvan: silent for 3 frames, the next read (ms)", 828},
        {"Selvan: silent for 3 frames, a silent read after (ms)", 2868},
        {"Dorvik: silent for 4 frames, the next read's frames", 4},
        {"Dorvik: silent for 4 frames, the next read failed or wrong", 1},
        {"Dorvik: silent for 4 frames, the next read (ms)", 4622},
        {"Dorvik: silent for 4 frames, a silent read after (ms)", 4045},
        {"Selvan: silent for 4 frames, the next read's frames", 4},
        {"Selvan: silent for 4 frames, the next read failed or wrong", 0},
        {"Selvan: silent for 4 frames, the next read (ms)", 3403},
        {"Selvan: silent for 4 frames, a silent read after (ms)", 5183},
        {"Dorvik: silent for 5 frames, the next read's frames", 4},
        {"Dorvik: silent for 5 frames, the next read failed or wrong", 1},
        {"Dorvik: silent for 5 frames, the next read (ms)", 3786},
        {"Dorvik: silent for 5 frames, a silent read after (ms)", 5183},
        {"Selvan: silent for 5 frames, the next read's frames", 4},
        {"Selvan: silent for 5 frames, the next read failed or wrong", 1},
        {"Selvan: silent for 5 frames, the next read (ms)", 4984},
        {"Selvan: silent for 5 frames, a silent read after (ms)", 6880},
        {"Dorvik: the user's Stop meets a poll's reply, frames added", 2},
        {"Dorvik: the user's Stop meets a poll's reply, Stops failed of 5", 0},
        {"Selvan: the user's Stop meets a poll's reply, frames added", 2},
        {"Selvan: the user's Stop meets a poll's reply, Stops failed of 5", 0},
        {"Dorvik: a Stop refused after a lost poll read, not refused", 0},
        {"Dorvik: a Stop refused after a lost poll read, its sends", 3},
        {"Dorvik: a Stop refused after a lost poll read, its time (ms)", 629},
        {"Selvan: a Stop refused after a lost poll read, not refused", 0},
        {"Selvan: a Stop refused after a lost poll read, its sends", 2},
        {"Selvan: a Stop refused after a lost poll read, its time (ms)", 815},
        {"Dorvik: a Stop refused after a lost poll read and fence answer, not refused", 1},
        {"Dorvik: a Stop refused after a lost poll read and fence answer, its sends", 3},
        {"Dorvik: a Stop refused after a lost poll read and fence answer, its time (ms)", 1809},
        {"Selvan: a Stop refused after a lost poll read and fence answer, not refused", 1},
        {"Selvan: a Stop refused after a lost poll read and fence answer, its sends", 3},
        {"Selvan: a Stop refused after a lost poll read and fence answer, its time (ms)", 2405}};
    return all;
}
// Adds a figure of these cases with the code before's beside it.
void figure(const std::string& what, double value, double goal)
{
    const auto it = todaysFigures().find(what);
    figures().push_back({what, value, goal, it == todaysFigures().end() ? NotMeasured : it->second});
}

// A poll of reads whose answers have one shape ("CR M", "CR H", "CR M", "CR H", then "MR")
// on the runner, twice, on a relay that takes one frame at a time; one reply damaged (a bad
// checksum) at each position of the reads in turn. The worst over the positions: the
// frames the relay lost, the fences, the reads that failed or took another's states, and
// the time the two polls took beyond two healthy ones (the least of three), whose goal is
// one try's wait (the damaged read's send again) and one exchange (the fence).
static void BM_OneFrameRelayDamagedPollReply(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    takesOneFrame(relay, relaytest::Takes::OneFrame);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const relaytest::RelayState states = relay.state();
    const PollRead poll[] = {{"CRM", DeviceCommand::CmdStateRead, "MFF", relaylink::ExchangeOp::StateRead15, 3},
                             {"CRH", DeviceCommand::CmdStateRead, "HFF", relaylink::ExchangeOp::StateRead15, 3},
                             {"CRM", DeviceCommand::CmdStateRead, "MFF", relaylink::ExchangeOp::StateRead15, 3},
                             {"CRH", DeviceCommand::CmdStateRead, "HFF", relaylink::ExchangeOp::StateRead15, 3},
                             {"MR", DeviceCommand::CmdModelRead, "", relaylink::ExchangeOp::ModelRead, 1}};
    double exchange = 0, wrong = 0;
    // Two polls: their time; the longest exchange and the reads failed or wrong counted.
    const auto twoPolls = [&] {
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < 2; ++round)
            for (const PollRead& r : poll) {
                QElapsedTimer one;
                one.start();
                const auto t =
                    task(rule, line, DeviceFrame(Station, r.command, r.parameters), r.op, false, r.selvanSends);
                runOn(runner, t);
                exchange = std::max(exchange, static_cast<double>(one.elapsed()));
                const std::optional<std::string> data = dataOf(rule, *t);
                if (!data || (r.command == DeviceCommand::CmdStateRead && *data != states.states.at(r.parameters[0])))
                    ++wrong;
            }
        return static_cast<double>(clock.elapsed());
    };
    double lost = 0, fences = 0, extra = 0, failed = 0;
    for (auto _ : state) {
        twoPolls();   // the relay heard
        double healthy = 1e9;
        exchange = 0;
        for (int i = 0; i < 3; ++i) healthy = std::min(healthy, twoPolls());
        const double healthyExchange = exchange;
        wrong = 0;
        for (int at = 0; at < 4; ++at) {
            idle(100);
            relay.clearRecording();
            if (at > 0) relay.injectFault("CR", relaytest::RelayFault::pass(at));
            relay.injectFault("CR", relaytest::RelayFault::badChecksum());
            extra = std::max(extra, twoPolls() - healthy);
            lost = std::max(lost, static_cast<double>(relay.lostFrames().size()));
            fences = std::max(fences, fencesIn(framesOn(relay)));
            relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        }
        failed = wrong;
        exchange = healthyExchange;
    }
    const std::string who = std::string(nameOf(rule)) + ": a damaged poll reply, one frame at a time, ";
    figure(who + "frames lost", lost, 0.0);
    figure(who + "fences", fences, 1.0);
    figure(who + "reads failed or wrong", failed, 0.0);
    figure(who + "time beyond healthy (ms)", extra, tryWaitOf(rule) + exchange);
}
BENCHMARK(BM_OneFrameRelayDamagedPollReply)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A run of 20 state writes ("CW") on a half-duplex relay (a frame that meets its reply on
// the wire is heard damaged and refused), one acknowledgement garbled on its way (the
// first, the tenth, the last in turn). The worst over the three: the writes refused or
// failed, the frames the relay lost or heard damaged, and the frames beyond the 20, whose
// goal is the garbled write's send again and one fence.
static void BM_HalfDuplexGarbledAcknowledgement(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    takesOneFrame(relay, relaytest::Takes::HalfDuplex);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    constexpr int Writes = 20;
    double refused = 0, lost = 0, extra = 0;
    for (auto _ : state) {
        relaylink::runBlocking(line, *task(rule, line, DeviceFrame(Station, DeviceCommand::CmdModelRead, ""),
                                           relaylink::ExchangeOp::ModelRead, true));   // the relay heard
        for (int at : {0, Writes / 2 - 1, Writes - 1}) {
            idle(100);
            relay.clearRecording();
            if (at > 0) relay.injectFault("CW", relaytest::RelayFault::pass(at));
            relay.injectFault("CW", relaytest::RelayFault::badChecksum());
            double notDone = 0;
            for (int i = 0; i < Writes; ++i) {
                const std::string p = std::string("M0") + "123456789ABCDEF"[i % 15] + (i % 2 != 0 ? '1' : '0');
                const auto t = task(rule, line, DeviceFrame(Station, DeviceCommand::CmdStateWrite, p),
                                    relaylink::ExchangeOp::StateWrite, true);
                relaylink::runBlocking(line, *t);
                if (!answered(rule, *t)) ++notDone;
            }
            refused = std::max(refused, notDone);
            lost = std::max(lost, static_cast<double>(relay.lostFrames().size()));
            extra = std::max(extra, static_cast<double>(framesOn(relay).size()) - Writes);
            relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        }
    }
    const std::string who = std::string(nameOf(rule)) + ": a garbled write acknowledgement, half duplex, ";
    figure(who + "writes refused of 20", refused, 0.0);
    figure(who + "frames lost", lost, 0.0);
    figure(who + "extra frames", extra, 2.0);
}
BENCHMARK(BM_HalfDuplexGarbledAcknowledgement)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A relay that takes one frame at a time, heard once, then silent for 3, 4 or 5 frames and
// answering every frame at once after: a poll's "CR M" whose three tries are silent, then
// the next poll read ("CR H", of the same shape): its frames (goal: one fence and one
// send again beyond its own, each frame the relay is still silent to one more) and its
// time (goal: the wait of each frame the relay is still silent to, and 300 ms); then a
// read the relay is silent to: its three tries' waits (2.4 s Selvan, 1.8 s Dorvik), no
// lateness learnt from the replies the order gave to the lost tries.
static void BM_SilentForAFewFrames(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const int silent = static_cast<int>(state.range(1));
    relaytest::VirtualRelay relay;
    takesOneFrame(relay, relaytest::Takes::OneFrame);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame markers(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame counters(Station, DeviceCommand::CmdStateRead, "HFF");
    const int op = relaylink::ExchangeOp::StateRead15;
    double frames = 0, ms = 0, silentMs = 0, wrong = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, DeviceFrame(Station, DeviceCommand::CmdModelRead, ""),
                           relaylink::ExchangeOp::ModelRead));   // the relay heard
        relay.injectFault("", relaytest::RelayFault::silence(silent));
        runOn(runner, task(rule, line, markers, op));
        relay.clearRecording();
        QElapsedTimer clock;
        clock.start();
        const auto next = task(rule, line, counters, op);
        runOn(runner, next);
        ms = static_cast<double>(clock.elapsed());
        frames = static_cast<double>(framesOn(relay).size());
        const std::optional<std::string> data = dataOf(rule, *next);
        wrong = !data || *data != relay.state().states.at('H') ? 1 : 0;
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        relay.injectFault("", relaytest::RelayFault::silence(3));
        clock.restart();
        runOn(runner, task(rule, line, markers, op));
        silentMs = static_cast<double>(clock.elapsed());
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
    }
    const std::string who = std::string(nameOf(rule)) + ": silent for " + std::to_string(silent) + " frames, ";
    const double still = silent - 3;   // frames of the next read's the relay is still silent to
    figure(who + "the next read's frames", frames, 3.0 + still);
    figure(who + "the next read failed or wrong", wrong, 0.0);
    figure(who + "the next read (ms)", ms, still * tryWaitOf(rule) + 300.0);
    // The rule's three waits; what a loaded machine may read a reply late by beside them
    // (ReplyTimeMargin), far less than any lateness learnt from the lost tries.
    const double margin = static_cast<double>(relaylink::ReplyTimeMargin.count());
    figure(who + "a silent read after (ms)", silentMs, 3 * tryWaitOf(rule) + margin);
}
BENCHMARK(BM_SilentForAFewFrames)
    ->ArgsProduct({{0, 1}, {3, 4, 5}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A poll's "CR M" on the runner, left right after its write (the relay has heard it); at
// once the user's Stop, which meets the poll's reply on the wire, on a relay that takes
// one frame at a time. Over five rounds: the frames beyond the two (the poll's and the
// Stop's) and the Stops that failed.
static void BM_UsersStopMeetsAPollsReply(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    relaytest::VirtualRelay relay;
    takesOneFrame(relay, relaytest::Takes::OneFrame);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame markers(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    double added = 0, failed = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, DeviceFrame(Station, DeviceCommand::CmdModelRead, ""),
                           relaylink::ExchangeOp::ModelRead));   // the relay heard
        for (int round = 0; round < 5; ++round) {
            idle(100);
            relay.clearRecording();
            runner.start(task(rule, line, markers, relaylink::ExchangeOp::StateRead15), [] {}, [] {});
            if (!relay.waitForFrames(1, relaylink::Millis{2000})) return state.SkipWithError("the poll was not sent");
            runner.abandon();
            const auto user = task(rule, line, stop, relaylink::ExchangeOp::Stop, true);
            relaylink::runBlocking(line, *user);
            if (!answered(rule, *user)) ++failed;
            added = std::max(added, static_cast<double>(framesOn(relay).size()) - 2);
        }
    }
    const std::string who = std::string(nameOf(rule)) + ": the user's Stop meets a poll's reply, ";
    figure(who + "frames added", added, 0.0);
    figure(who + "Stops failed of 5", failed, 0.0);
}
BENCHMARK(BM_UsersStopMeetsAPollsReply)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A poll's "CR M" whose three tries are lost (and, in the second case, the fence's first
// answer too), then the user's Stop, which the relay refuses, on a relay that takes one
// frame at a time: the Stop's outcome (0: refused; 1: anything else, "no reply" among
// them), its sends (goal: one more than its own where the first refusal could have been
// the poll's, Selvan 2, Dorvik 4) and its time (goal: the wait for its own answer, a wait
// more for a lost fence answer, and 300 ms).
static void BM_StopRefusedAfterALostPollRead(benchmark::State& state)
{
    const Rule rule = static_cast<Rule>(state.range(0));
    const bool fenceLost = state.range(1) != 0;
    relaytest::VirtualRelay relay;
    takesOneFrame(relay, relaytest::Takes::OneFrame);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return state.SkipWithError("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    double notRefused = 0, sends = 0, ms = 0;
    for (auto _ : state) {
        runOn(runner, task(rule, line, DeviceFrame(Station, DeviceCommand::CmdModelRead, ""),
                           relaylink::ExchangeOp::ModelRead));   // the relay heard
        relay.injectFault("CR", relaytest::RelayFault::silence(3));
        if (fenceLost) relay.injectFault("XR", relaytest::RelayFault::silence(1));
        relay.injectFault("ST", relaytest::RelayFault::refuse('2', -1));
        runOn(runner, task(rule, line, DeviceFrame(Station, DeviceCommand::CmdStateRead, "MFF"),
                           relaylink::ExchangeOp::StateRead15));
        relay.clearRecording();
        QElapsedTimer clock;
        clock.start();
        const auto user = task(rule, line, stop, relaylink::ExchangeOp::Stop, true);
        relaylink::runBlocking(line, *user);
        ms = static_cast<double>(clock.elapsed());
        bool refused = false;
        if (rule == Rule::Dorvik) {
            const relaylink::DorvikOutcome& o = static_cast<const relaylink::DorvikExchangeTask&>(*user).outcome();
            refused = o.result != relaylink::ExchangeResult::Answered && o.refused();
        } else {
            refused = static_cast<const relaylink::SelvanExchangeTask&>(*user).outcome().refused();
        }
        notRefused = refused ? 0 : 1;
        const std::vector<std::string> frames = framesOn(relay);
        sends = static_cast<double>(std::count(frames.begin(), frames.end(), "ST"));
    }
    const std::string who = std::string(nameOf(rule)) + ": a Stop refused after a lost poll read"
        + (fenceLost ? " and fence answer, " : ", ");
    figure(who + "not refused", notRefused, 0.0);
    figure(who + "its sends", sends, rule == Rule::Dorvik ? relaylink::DorvikMaxTries + 1.0 : 2.0);
    figure(who + "its time (ms)", ms, (fenceLost ? 2 : 1) * tryWaitOf(rule) + 300.0);
}
BENCHMARK(BM_StopRefusedAfterALostPollRead)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // QSerialPort wants an application object
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures().empty()) return 0;
    std::printf("\n%-84s %10s %10s %12s\n", "the link's rules", "figure", "goal", "before");
    bool within = true;
    for (const Figure& f : figures()) {
        const bool ok = f.value <= f.goal;
        within = within && ok;
        const std::string before = f.before == NotRunnable ? "n/a"
            : f.before < 0                                 ? "-"
                                                           : std::to_string(static_cast<int>(f.before));
        std::printf("%-84s %10.0f %10.0f %12s %s\n", f.what.c_str(), f.value, f.goal, before.c_str(), ok ? "ok" : "MISSED");
    }
    return within ? 0 : 1;
}
