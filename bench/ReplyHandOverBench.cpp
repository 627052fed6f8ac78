// How soon the exchanges of both programs take a reply once its last byte is in, and how
// often they are woken for it, on the paced virtual relay handing its replies over as a
// UART does (byte by byte as they cross the line) or as a USB serial adapter does (whole
// once they have crossed, or in parts some time apart, of random sizes, with jitter), and
// from a relay whose lead changes either way (late for a stretch, then prompt, and back).
// The exchanges are those of each rule's monitoring poll, on the program's runner (as
// monitoring runs them) and blocking (as a user's command runs them). And replies shorter
// than the one awaited, on each kind of line (byte by byte, a UART's FIFO of 8 bytes,
// whole, in two parts 16 ms apart): an answer one byte short, a refusal behind noise that
// looks like an answer's head ("STX #"), a 12-byte answer while a 25-byte one is awaited,
// each read by one try of each rule's reading; and a reply whose ETX is lost, read by one
// try of Dorvik's reading, which ends at a pause of 60 ms between a reply's bytes (the
// line told so as the try is). For each case:
//   - the latest a reply was taken after its last byte reached the terminal (the task's
//     end, the exchange or try over);
//   - the most wake-ups of the exchange for one reply (its steps after the write);
//   - the context switches of the waiting thread a reply, counted from the thread itself,
//     for what the kernel does beside: a thread that waits on a terminal is woken inside
//     the kernel whenever the driver wakes its readers (at every batch of bytes with a
//     minimum count; once a line is whole with canonical input). Only the switches the
//     thread made itself are counted, each a sleep and so a wake-up; one the machine's load
//     forced on it (another thread's turn) is not the line's doing.
// Each figure is printed beside its goal, the round before's (the tree before the line
// learnt how its device hands bytes over, 8b2be57) and today's (the tree before the line
// handed a reply over once its end was in, 16b653f: it waited with the terminal's minimum
// count for the bytes the awaited answer has), each measured with this benchmark, built
// alike; a case that ends in an error is printed as missed. The exit status is non-zero
// when a goal is missed.
//
// Goals: every reply taken within 5 ms of its last byte, whatever its length (one whose ETX
// is lost within 5 ms of the end of the 60 ms pause after it, Dorvik); at most two
// wake-ups of the exchange and at most four context switches of its thread a reply, five
// for a reply handed over in three parts.
#include "relaylink/DeviceReply.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/ReplyWait.h"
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
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using relaylink::DeviceCommand;
using relaylink::DeviceFrame;
using relaylink::Millis;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double GoalTakenMs = 5.0;
constexpr double GoalWakeups = 2.0;
constexpr double GoalSwitches = 4.0;
constexpr int Replies = 24;   // a case's exchanges, each answered by one reply
constexpr double None = std::numeric_limits<double>::quiet_NaN();

const relaylink::IdNumber Station = *relaylink::IdNumber::fromInt(1);

enum class Rule { Dorvik, Selvan };
enum class Way { Runner, Blocking };
const char* nameOf(Rule r) { return r == Rule::Dorvik ? "Dorvik" : "Selvan"; }
const char* nameOf(Way w) { return w == Way::Runner ? "runner" : "blocking"; }

// How the relay hands its replies over, and when it answers.
struct Case {
    const char* name;
    relaytest::HandOver handOver;
    bool dorvik;             // Dorvik ends a try whose bytes pause over 60 ms
    Millis leadFirst{3};     // the relay's time for the first half of the replies
    Millis leadThen{3};      // and for the second
};

const Case Cases[] = {
    {"byte by byte", relaytest::HandOver{}, true},
    {"whole", relaytest::HandOver{1}, true},
    {"2 parts 16 ms apart", relaytest::HandOver{2, 16ms}, true},
    {"2 parts 55 ms apart", relaytest::HandOver{2, 55ms}, true},
    {"2 parts 100 ms apart", relaytest::HandOver{2, 100ms}, false},
    {"2 parts 300 ms apart", relaytest::HandOver{2, 300ms}, false},
    {"3 uneven parts 20 ms apart", relaytest::HandOver{3, 20ms, true}, true},
    {"3 uneven parts 150 ms apart", relaytest::HandOver{3, 150ms, true}, false},
    {"2 parts, jitter 0-40 ms", relaytest::HandOver{2, 10ms, false, 40ms, 3}, true},
    {"2 parts, jitter 0-200 ms", relaytest::HandOver{2, 10ms, false, 200ms, 3}, false},
    {"whole, lead 300 ms then 3 ms", relaytest::HandOver{1}, true, 300ms, 3ms},
    {"whole, lead 3 ms then 300 ms", relaytest::HandOver{1}, true, 3ms, 300ms},
    {"byte by byte, lead 6 ms then 1 ms", relaytest::HandOver{}, true, 6ms, 1ms},
};

// Figures measured with this benchmark on an earlier tree (built alike, on the same
// machine): the latest a reply was taken (ms), the most wake-ups a reply and the context
// switches a reply, by case (in the order above), rule and way; NaN where the case does
// not apply.
struct Earlier {
    double takenMs;
    double wakeups;
    double switches;
};
// The round before's: the tree before the line learnt how its device hands bytes over
// (8b2be57). [case][rule: Dorvik, Selvan][way: runner, blocking]
const Earlier RoundBeforeFigures[std::size(Cases)][2][2] = {
    {{{2.9, 2, 28.5}, {0.1, 2, 28.7}}, {{1.3, 2, 19.5}, {0.1, 2, 20.5}}},   // byte by byte
    {{{3.0, 1, 1.2}, {0.2, 1, 1.3}}, {{0.2, 1, 1.1}, {0.3, 1, 1.2}}},   // whole
    {{{0.4, 2, 2.6}, {0.2, 2, 2.8}}, {{1.4, 2, 2.7}, {0.2, 2, 2.9}}},   // 2 parts 16 ms apart
    {{{0.5, 2, 2.7}, {0.2, 2, 3.0}}, {{0.4, 2, 2.7}, {0.3, 2, 2.9}}},   // 2 parts 55 ms apart
    {{{None, None, None}, {None, None, None}}, {{0.4, 2, 2.9}, {1.7, 2, 3.0}}},   // 2 parts 100 ms apart
    {{{None, None, None}, {None, None, None}}, {{0.4, 2, 3.1}, {1.4, 2, 2.9}}},   // 2 parts 300 ms apart
    {{{1.0, 2, 4.4}, {1.1, 2, 4.1}}, {{0.3, 2, 4.2}, {0.3, 2, 4.0}}},   // 3 uneven parts 20 ms apart
    {{{None, None, None}, {None, None, None}}, {{0.4, 2, 4.6}, {2.8, 2, 4.2}}},   // 3 uneven parts 150 ms apart
    {{{0.3, 2, 2.8}, {0.4, 2, 2.8}}, {{0.6, 2, 2.7}, {1.1, 2, 2.9}}},   // 2 parts, jitter 0-40 ms
    {{{None, None, None}, {None, None, None}}, {{4.2, 2, 3.0}, {1.5, 2, 3.0}}},   // 2 parts, jitter 0-200 ms
    {{{0.5, 1, 1.2}, {3.2, 1, 1.5}}, {{0.3, 1, 1.4}, {0.3, 1, 1.4}}},   // whole, lead 300 ms then 3 ms
    {{{0.6, 1, 1.5}, {0.3, 1, 1.2}}, {{0.3, 1, 1.3}, {3.6, 1, 1.3}}},   // whole, lead 3 ms then 300 ms
    {{{0.2, 2, 29.2}, {0.1, 2, 29.5}}, {{0.2, 2, 19.8}, {0.3, 2, 20.5}}},   // byte by byte, lead 6 ms then 1 ms
};

// Today's: the tree before the line handed a reply over once its end was in (16b653f),
// measured under the load of other builds (a load average of about 40 on 8 cores: the
// latest of 24 replies then holds a scheduler's delay now and then, in either tree).
const Earlier TodayFigures[std::size(Cases)][2][2] = {
    {{{90.6, 2, 3.4}, {20.8, 2, 3}}, {{23.1, 2, 3.7}, {17.2, 2, 2.6}}},   // byte by byte
    {{{6.2, 1, 1.1}, {11.7, 1, 1}}, {{0.2, 1, 1.3}, {8.8, 1, 1.1}}},   // whole
    {{{4.1, 2, 2}, {16.1, 2, 2}}, {{9.6, 2, 2}, {7.5, 2, 2}}},   // 2 parts 16 ms apart
    {{{None, None, None}, {8.5, 2, 2.2}}, {{10.6, 2, 2}, {8.5, 2, 2.2}}},   // 2 parts 55 ms apart
    {{{None, None, None}, {None, None, None}}, {{16.9, 2, 2.2}, {9.5, 2, 2.1}}},   // 2 parts 100 ms apart
    {{{None, None, None}, {None, None, None}}, {{16, 2, 2.4}, {157.9, 2, 2.1}}},   // 2 parts 300 ms apart
    {{{260.1, 2, 3.1}, {268.2, 2, 3}}, {{8, 2, 3}, {27.5, 2, 2.8}}},   // 3 uneven parts 20 ms apart
    {{{None, None, None}, {None, None, None}}, {{236.1, 2, 3.2}, {116.1, 2, 3.3}}},   // 3 uneven parts 150 ms apart
    {{{48, 2, 1.8}, {32.1, 2, 2}}, {{50.8, 2, 2.2}, {79.4, 2, 2}}},   // 2 parts, jitter 0-40 ms
    {{{None, None, None}, {None, None, None}}, {{71.8, 2, 2.4}, {8, 2, 2}}},   // 2 parts, jitter 0-200 ms
    {{{56.1, 1, 1}, {199.7, 1, 1}}, {{14.2, 1, 1.2}, {250, 1, 1}}},   // whole, lead 300 ms then 3 ms
    {{{8.1, 1, 1.1}, {31.3, 1, 1}}, {{212.3, 1, 1.2}, {None, None, None}}},   // whole, lead 3 ms then 300 ms
    {{{16.4, 2, 2.6}, {10.4, 2, 5.3}}, {{8.1, 2, 2.3}, {12.5, 2, 3.7}}},   // byte by byte, lead 6 ms then 1 ms
};

struct Figure {
    std::string what;
    double value;
    double goal;   // at most; NaN: none
    double roundBefore;
    double today;
    std::string error;   // the case ended in it: no figure, the goal missed
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

// Counts the steps of the task it runs: each is a wake-up of the task.
class CountedTask final : public relaylink::LineTask {
public:
    explicit CountedTask(std::shared_ptr<relaylink::LineTask> inner) : inner_(std::move(inner)) {}
    std::optional<relaylink::LineWait> step() override
    {
        ++steps;
        return inner_->step();
    }
    void abandon() override { inner_->abandon(); }
    int steps = 0;

private:
    std::shared_ptr<relaylink::LineTask> inner_;
};

// The exchanges of the rule's poll, one after the other (Dorvik: the model, the block
// outputs, the inputs, the analog values; Selvan: the model and three kinds of states).
struct Exchange {
    std::shared_ptr<relaylink::LineTask> task;
    std::function<bool()> answered;
};
Exchange exchange(Rule rule, relaylink::SerialLine& line, int i)
{
    if (rule == Rule::Dorvik) {
        struct Op {
            DeviceCommand command;
            const char* parameters;
            int op;
        };
        static const Op ops[] = {{DeviceCommand::CmdModelRead, "", relaylink::ExchangeOp::ModelRead},
                                 {DeviceCommand::CmdStateRead, "BFF", relaylink::ExchangeOp::StateReadB},
                                 {DeviceCommand::CmdStateRead, "IFF", relaylink::ExchangeOp::StateRead12},
                                 {DeviceCommand::CmdValueRead, "G01", relaylink::ExchangeOp::AnalogValuesRead}};
        const Op& o = ops[static_cast<std::size_t>(i) % std::size(ops)];
        auto t = std::make_shared<relaylink::DorvikExchangeTask>(line, DeviceFrame(Station, o.command, o.parameters), o.op,
                                                                 true, relaylink::DorvikMaxTries);
        return {t, [t] { return t->outcome().result == relaylink::ExchangeResult::Answered && t->outcome().tries == 1; }};
    }
    static const char* const kinds[] = {"", "IFF", "QFF", "MFF"};
    const char* k = kinds[static_cast<std::size_t>(i) % std::size(kinds)];
    const DeviceFrame f = *k ? DeviceFrame(Station, DeviceCommand::CmdStateRead, k)
                             : DeviceFrame(Station, DeviceCommand::CmdModelRead, "");
    auto t = std::make_shared<relaylink::SelvanExchangeTask>(line, f, relaylink::SelvanMaxSends);
    return {t, [t] { return t->outcome().accepted() && t->outcome().sends == 1; }};
}

// The switches this thread has made itself so far, each a sleep and so a wake-up of it.
long threadSwitches()
{
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// When the relay's first reply since its recording was cleared reached the terminal; its
// thread notes it just after the write.
std::optional<Clock::time_point> replyEnd(relaytest::VirtualRelay& relay)
{
    for (int look = 0; look < 200; ++look) {
        if (const auto ends = relay.replyEnds(); !ends.empty()) return ends.front();
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

// Runs `task` on the runner or blocking, as `way` says; when it was over (the clock's
// epoch: it did not end within 20 s).
Clock::time_point run(Way way, relaylink::QtLineRunner& runner, relaylink::SerialLine& line,
                      const std::shared_ptr<CountedTask>& task)
{
    if (way == Way::Blocking) {
        relaylink::runBlocking(line, *task);
        return Clock::now();
    }
    Clock::time_point over{};
    QEventLoop loop;
    bool done = false;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    runner.start(task, [&] {
        over = Clock::now();
        done = true;
        loop.quit();
    }, [&] { loop.quit(); });
    if (!done) loop.exec();
    return over;
}

// The case's figures beside their goals and the earlier trees'; `error`: the case ended
// in it, its figures missing.
void record(std::size_t caseIndex, Rule rule, Way way, double takenMs, double wakeups, double switches,
            const std::string& error = {})
{
    const Case& c = Cases[caseIndex];
    const std::string what = std::string(nameOf(rule)) + ", " + nameOf(way) + ", " + c.name;
    const Earlier& before = RoundBeforeFigures[caseIndex][static_cast<int>(rule)][static_cast<int>(way)];
    const Earlier& today = TodayFigures[caseIndex][static_cast<int>(rule)][static_cast<int>(way)];
    figures().push_back({what + ": reply taken after (ms)", takenMs, GoalTakenMs, before.takenMs, today.takenMs, error});
    figures().push_back({what + ": wake-ups a reply", wakeups, GoalWakeups, before.wakeups, today.wakeups, error});
    const double switchesGoal = c.handOver.pieces >= 3 ? GoalSwitches + 1 : GoalSwitches;
    figures().push_back({what + ": context switches a reply", switches, switchesGoal, before.switches, today.switches,
                         error});
}

// A case that ends in `why`: its lines are printed as missed, and the benchmark says so.
void failed(benchmark::State& state, std::size_t caseIndex, Rule rule, Way way, const std::string& why)
{
    record(caseIndex, rule, way, None, None, None, why);
    state.SkipWithError(why.c_str());
}

void measure(benchmark::State& state, std::size_t caseIndex, Rule rule, Way way)
{
    const Case& c = Cases[caseIndex];
    relaytest::VirtualRelay relay;
    if (rule == Rule::Dorvik) relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
    relaytest::LinePacing pacing{19200, c.leadFirst, c.handOver};
    relay.setPacing(pacing);
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return failed(state, caseIndex, rule, way, "cannot open the pseudo-terminal");
    // Dorvik's tries end at a pause of 60 ms between a reply's bytes: the line is told so
    // as each try is, and looks at a reply whose end has not come 30 ms into the wait.
    if (rule == Rule::Dorvik) line.setReplyGap(relaylink::DorvikByteGap);
    relaylink::QtLineRunner runner(line);
    double latestMs = 0;
    int mostWakeups = 0;
    int unanswered = 0;
    long switches = 0;
    for (auto _ : state) {
        for (int i = 0; i < Replies; ++i) {
            if (i == Replies / 2 && c.leadThen != c.leadFirst) {
                pacing.relayTime = c.leadThen;
                relay.setPacing(pacing);
            }
            relay.clearRecording();
            Exchange x = exchange(rule, line, i);
            auto counted = std::make_shared<CountedTask>(x.task);
            const long switchesBefore = threadSwitches();
            const Clock::time_point over = run(way, runner, line, counted);
            switches += threadSwitches() - switchesBefore;
            const auto end = replyEnd(relay);
            if (!x.answered() || !end) {
                ++unanswered;
                continue;
            }
            latestMs = std::max(latestMs, std::chrono::duration<double, std::milli>(over - *end).count());
            mostWakeups = std::max(mostWakeups, counted->steps - 1);
        }
    }
    if (unanswered > 0)
        return failed(state, caseIndex, rule, way, std::to_string(unanswered) + " replies not taken at the first try");
    const double switchesAReply = static_cast<double>(switches) / Replies;
    state.counters["taken_ms"] = latestMs;
    state.counters["wakeups"] = mostWakeups;
    state.counters["switches"] = switchesAReply;
    record(caseIndex, rule, way, latestMs, mostWakeups, switchesAReply);
}

// Replies shorter than the one awaited, on each kind of line: a state read's 25-byte
// answer awaited and, instead, an answer one byte short (the relay's), a refusal behind
// noise that looks like an answer's head ("STX #" as the frame is heard, the refusal
// 30 ms after the frame), or a 12-byte answer (the benchmark's own, the relay silent).
// One try of each rule's reading (Dorvik: 600 ms, 60 ms between bytes; Selvan: 800 ms);
// the reply is taken when the try ends with it.
enum class Short { OneByteShort, RefusalBehindAFalseHead, TwelveBytesFor25, EndLost };
struct ShortCase {
    const char* name;
    relaytest::HandOver handOver;
    Short kind;
};
const ShortCase ShortCases[] = {
    {"byte by byte, one byte short", relaytest::HandOver{}, Short::OneByteShort},
    {"byte by byte, a refusal behind STX #", relaytest::HandOver{}, Short::RefusalBehindAFalseHead},
    {"byte by byte, 12 bytes for 25", relaytest::HandOver{}, Short::TwelveBytesFor25},
    {"FIFO of 8, one byte short", relaytest::HandOver{.fifo = 8}, Short::OneByteShort},
    {"FIFO of 8, a refusal behind STX #", relaytest::HandOver{.fifo = 8}, Short::RefusalBehindAFalseHead},
    {"FIFO of 8, 12 bytes for 25", relaytest::HandOver{.fifo = 8}, Short::TwelveBytesFor25},
    {"whole, one byte short", relaytest::HandOver{1}, Short::OneByteShort},
    {"whole, a refusal behind STX #", relaytest::HandOver{1}, Short::RefusalBehindAFalseHead},
    {"whole, 12 bytes for 25", relaytest::HandOver{1}, Short::TwelveBytesFor25},
    {"2 parts 16 ms apart, one byte short", relaytest::HandOver{2, 16ms}, Short::OneByteShort},
    {"2 parts 16 ms apart, a refusal behind STX #", relaytest::HandOver{2, 16ms}, Short::RefusalBehindAFalseHead},
    {"2 parts 16 ms apart, 12 bytes for 25", relaytest::HandOver{2, 16ms}, Short::TwelveBytesFor25},
    {"byte by byte, its ETX lost", relaytest::HandOver{}, Short::EndLost},
    {"FIFO of 8, its ETX lost", relaytest::HandOver{.fifo = 8}, Short::EndLost},
    {"whole, its ETX lost", relaytest::HandOver{1}, Short::EndLost},
    {"2 parts 16 ms apart, its ETX lost", relaytest::HandOver{2, 16ms}, Short::EndLost},
};
constexpr int ShortReplies = 8;   // a short case's tries

// Today's figures of the short cases (the tree before the line handed a reply over once its
// end was in, 16b653f, measured under load as above): [case][rule: Dorvik, Selvan][way:
// runner, blocking]. It waited for the bytes of the awaited answer: Selvan's try ran to
// its time, Dorvik's to its 60 ms between bytes.
const Earlier ShortTodayFigures[std::size(ShortCases)][2][2] = {
    {{{81, 2, 11.6}, {61.7, 2, 9.8}}, {{788.6, 2, 15.4}, {778.5, 2, 11.6}}},   // byte by byte, one byte short
    {{{48.3, 2, 3.1}, {46, 2, 3}}, {{785.8, 2, 4}, {773.3, 2, 2.8}}},   // byte by byte, a refusal behind STX #
    {{{57.6, 2, 9.2}, {57, 2, 9.4}}, {{797.4, 2, 10.1}, {1014.6, 2, 4}}},   // byte by byte, 12 bytes for 25
    {{{57.5, 2, 4}, {56.2, 2, 4}}, {{913.1, 2, 2.8}, {780, 2, 2.6}}},   // FIFO of 8, one byte short
    {{{36, 2, 2.8}, {316, 2, 3.1}}, {{773.8, 2, 3.5}, {784, 2, 3}}},   // FIFO of 8, a refusal behind STX #
    {{{60.1, 2, 3}, {91.7, 2, 3}}, {{800.1, 2, 3.8}, {807.7, 2, 3.4}}},   // FIFO of 8, 12 bytes for 25
    {{{0.3, 1, 1}, {19.9, 1, 1}}, {{0.5, 1, 1}, {4, 1, 1}}},   // whole, one byte short
    {{{34.1, 2, 3.1}, {36.8, 2, 3.1}}, {{777.7, 2, 3.6}, {1026, 2, 2.9}}},   // whole, a refusal behind STX #
    {{{8.2, 1, 1}, {15.9, 1, 1}}, {{0.1, 1, 1}, {3.9, 1, 1}}},   // whole, 12 bytes for 25
    {{{71, 2, 2.8}, {64, 2, 3}}, {{776.9, 2, 3.8}, {782.3, 2, 3}}},   // 2 parts 16 ms apart, one byte short
    {{{45.9, 2, 2.9}, {44.5, 2, 3}}, {{776, 2, 3.6}, {774, 2, 2.9}}},   // 2 parts 16 ms apart, a refusal behind STX #
    {{{56.1, 2, 3}, {56, 2, 3.1}}, {{784.9, 2, 3.5}, {783.9, 2, 3}}},   // 2 parts 16 ms apart, 12 bytes for 25
    // Its ETX lost (Dorvik only): the tree before the line looked at an unended reply's
    // bytes (01e56fe), which handed them over at the try's time.
    {{{587.1, 1, 1.0}, {587.3, 1, 1.0}}, {{None, None, None}, {None, None, None}}},   // byte by byte, its ETX lost
    {{{592.4, 1, 1.0}, {592.1, 1, 1.0}}, {{None, None, None}, {None, None, None}}},   // FIFO of 8, its ETX lost
    {{{601.0, 1, 1.5}, {601.1, 1, 1.0}}, {{None, None, None}, {None, None, None}}},   // whole, its ETX lost
    {{{587.1, 1, 1.6}, {584.9, 1, 1.0}}, {{None, None, None}, {None, None, None}}},   // 2 parts 16 ms apart, its ETX lost
};

void recordShort(std::size_t caseIndex, Rule rule, Way way, double takenMs, double wakeups, double switches,
                 const std::string& error = {})
{
    const ShortCase& c = ShortCases[caseIndex];
    const std::string what = std::string(nameOf(rule)) + ", " + nameOf(way) + ", " + c.name;
    const Earlier& today = ShortTodayFigures[caseIndex][static_cast<int>(rule)][static_cast<int>(way)];
    if (c.kind == Short::EndLost) {
        figures().push_back({what + ": try ended after its last byte (ms)", takenMs,
                             GoalTakenMs + static_cast<double>(relaylink::DorvikByteGap.count()), None, today.takenMs,
                             error});
    } else {
        figures().push_back({what + ": reply taken after (ms)", takenMs, GoalTakenMs, None, today.takenMs, error});
    }
    figures().push_back({what + ": wake-ups a reply", wakeups, GoalWakeups, None, today.wakeups, error});
    figures().push_back({what + ": context switches a reply", switches, GoalSwitches, None, today.switches, error});
}

void measureShort(benchmark::State& state, std::size_t caseIndex, Rule rule, Way way)
{
    const ShortCase& c = ShortCases[caseIndex];
    const auto fail = [&](const std::string& why) {
        recordShort(caseIndex, rule, way, None, None, None, why);
        state.SkipWithError(why.c_str());
    };
    relaytest::VirtualRelay relay;
    relay.setPacing(relaytest::LinePacing{19200, 3ms, c.handOver});
    relaylink::QtSerialLine line;
    if (!line.open(relay.devicePath(), "COM1")) return fail("cannot open the pseudo-terminal");
    relaylink::QtLineRunner runner(line);
    const DeviceFrame frame(Station, DeviceCommand::CmdStateRead, "MFF");
    relaylink::TryReading reading;
    reading.total = rule == Rule::Dorvik ? relaylink::DorvikReadTotal : relaylink::SelvanReplyWait;
    if (rule == Rule::Dorvik) reading.gap = relaylink::DorvikByteGap;
    reading.capacity = 64;
    reading.lengths = relaylink::replyLengths(frame.command(), frame.parameters());
    // The line is told the try's pause as the try is.
    line.setReplyGap(reading.gap);
    const relaylink::Bytes twelve = relaylink::DeviceReply::build(Station, DeviceCommand::CmdStateRead, "01");
    const relaylink::Bytes falseHead{relaylink::STX, '#'};
    const relaylink::Bytes answer = relaylink::DeviceReply::build(Station, DeviceCommand::CmdStateRead, "000000000000000");
    const relaylink::Bytes unended(answer.begin(), answer.end() - 1);
    double latestMs = 0;
    int mostWakeups = 0;
    long switches = 0;
    int missed = 0;
    for (auto _ : state) {
        for (int i = 0; i < ShortReplies; ++i) {
            relay.clearRecording();
            // Each try on a line that owes nothing: a try that ran to its time leaves its
            // reply owed, which would hold the next one up.
            line.lateReplies().clear();
            switch (c.kind) {
            case Short::OneByteShort: relay.injectFault("CR", relaytest::RelayFault::shortReply()); break;
            case Short::RefusalBehindAFalseHead: relay.injectFault("CR", relaytest::RelayFault::refuseLate('1', 30ms)); break;
            case Short::TwelveBytesFor25:
            case Short::EndLost: relay.injectFault("CR", relaytest::RelayFault::silence()); break;
            }
            std::optional<Clock::time_point> ownEnd;
            std::thread own([&] {
                if (!relay.waitForFrames(1, 5000ms)) return;
                if (c.kind == Short::RefusalBehindAFalseHead) relay.send(falseHead);
                if (c.kind == Short::TwelveBytesFor25) ownEnd = relay.sendHandedOver(twelve, c.handOver);
                if (c.kind == Short::EndLost) ownEnd = relay.sendHandedOver(unended, c.handOver);
            });
            auto task = std::make_shared<relaylink::ReplyTry>(line, frame, line.lateReplies().newRequest(), reading,
                                                              relaylink::DorvikWriteTimeout);
            auto counted = std::make_shared<CountedTask>(task);
            const long switchesBefore = threadSwitches();
            const Clock::time_point over = run(way, runner, line, counted);
            switches += threadSwitches() - switchesBefore;
            own.join();
            const bool ownReply = c.kind == Short::TwelveBytesFor25 || c.kind == Short::EndLost;
            const std::optional<Clock::time_point> end = ownReply ? ownEnd : replyEnd(relay);
            // A reply whose ETX is lost is taken when the try ends with its bytes.
            const bool taken = c.kind == Short::EndLost ? !task->whole() && task->received() == unended : task->whole();
            if (!taken || !end) {
                ++missed;
                continue;
            }
            latestMs = std::max(latestMs, std::chrono::duration<double, std::milli>(over - *end).count());
            mostWakeups = std::max(mostWakeups, counted->steps - 1);
            // The next try starts on a quiet line.
            std::this_thread::sleep_for(20ms);
            line.purgeInput();
        }
    }
    if (missed > 0) return fail(std::to_string(missed) + " short replies not taken");
    const double switchesAReply = static_cast<double>(switches) / ShortReplies;
    state.counters["taken_ms"] = latestMs;
    state.counters["wakeups"] = mostWakeups;
    state.counters["switches"] = switchesAReply;
    recordShort(caseIndex, rule, way, latestMs, mostWakeups, switchesAReply);
}

void registerCases()
{
    for (std::size_t i = 0; i < std::size(Cases); ++i)
        for (const Rule rule : {Rule::Dorvik, Rule::Selvan}) {
            if (rule == Rule::Dorvik && !Cases[i].dorvik) continue;
            for (const Way way : {Way::Runner, Way::Blocking}) {
                const std::string name = std::string("BM_ReplyHandOver/") + nameOf(rule) + "/" + nameOf(way) + "/"
                    + std::to_string(i);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [i, rule, way](benchmark::State& s) { measure(s, i, rule, way); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    for (std::size_t i = 0; i < std::size(ShortCases); ++i)
        for (const Rule rule : {Rule::Dorvik, Rule::Selvan}) {
            // Selvan's try has no pause rule: one whose ETX is lost runs to its time.
            if (rule == Rule::Selvan && ShortCases[i].kind == Short::EndLost) continue;
            for (const Way way : {Way::Runner, Way::Blocking}) {
                const std::string name = std::string("BM_ShortReply/") + nameOf(rule) + "/" + nameOf(way) + "/"
                    + std::to_string(i);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [i, rule, way](benchmark::State& s) { measureShort(s, i, rule, way); })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // QSerialPort wants an application object
    benchmark::Initialize(&argc, argv);
    registerCases();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures().empty()) return 0;
    std::printf("\n%-66s %9s %14s %13s %9s\n", "replies handed over", "figure", "goal", "round before", "today");
    bool within = true;
    const auto cell = [](double v) {
        char s[32] = "-";
        if (!std::isnan(v)) std::snprintf(s, sizeof s, "%.1f", v);
        return std::string(s);
    };
    for (const Figure& f : figures()) {
        const bool ok = f.error.empty() && (std::isnan(f.goal) || f.value <= f.goal);
        within = within && ok;
        char goal[32] = "";
        if (!std::isnan(f.goal)) std::snprintf(goal, sizeof goal, "at most %.1f", f.goal);
        std::printf("%-66s %9s %14s %13s %9s %s\n", f.what.c_str(), cell(f.value).c_str(), goal,
                    cell(f.roundBefore).c_str(), cell(f.today).c_str(),
                    !f.error.empty() ? ("MISSED: " + f.error).c_str() : ok ? "ok" : "MISSED");
    }
    return within ? 0 : 1;
}
