// Replies that come after their try's wait, in steps of 0.1 s from the wait to the late
// limit, for both exchange rules, run blocking and on a runner from the (virtual) event
// loop: a late reply counts as a failed try and is dropped; it is never taken for a later
// try's reply or a later exchange's, whatever the moment it comes.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualLineRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace relaylink;
using relaytest::ScriptedSerialLine;
using relaytest::VirtualLineRunner;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);
const DeviceFrame ModelRead(Station, DeviceCommand::CmdModelRead, "");
const DeviceFrame SystemRead(Station, DeviceCommand::CmdSystemRead, "");

// A relay that numbers its answers: the reply to the n-th frame it got carries n in its
// data (the last data character of "MR" and of "SR"), so a test sees
// which frame an outcome answers. `answer` says when (and how) each frame is answered.
struct NumberedRelay {
    struct Answer {
        Millis after{5};
        bool refuse = false;
        bool silent = false;
    };
    std::function<Answer(DeviceCommand command, int frame)> answer = [](DeviceCommand, int) { return Answer{}; };
    int frames = 0;

    ScriptedSerialLine::Responder responder()
    {
        return [this](const Bytes& f) {
            const DeviceCommand command = *commandOfLetters(static_cast<char>(f[5]), static_cast<char>(f[6]));
            const int n = ++frames;
            const Answer a = answer(command, n);
            std::vector<ScriptedSerialLine::Delivery> out;
            if (a.silent) return out;
            const char digit = static_cast<char>('0' + n % 10);
            const std::string data = (command == DeviceCommand::CmdModelRead ? "01004" : "10000") + std::string(1, digit);
            out.push_back({a.after, a.refuse ? DeviceReply::buildRefusal(Station, '4') : DeviceReply::build(Station, command, data)});
            return out;
        };
    }
};

// The frame number an answer carries.
int answerNumber(const DeviceReply& r) { return r.accepted() ? r.data().back() - '0' : -1; }

enum class Driver { Blocking, Runner };
const char* name(Driver d) { return d == Driver::Blocking ? "blocking" : "on a runner"; }

// Runs a task to its end the way `driver` says; the runner's clock moves only as far as
// the task needs.
template <class Task>
void run(ScriptedSerialLine& line, Task& task, Driver driver)
{
    if (driver == Driver::Blocking) {
        runBlocking(line, task);
        return;
    }
    VirtualLineRunner runner(line);
    bool over = false;
    runner.start(std::shared_ptr<LineTask>(&task, [](LineTask*) {}), [&] { over = true; }, [] {});
    EXPECT_TRUE(runner.runUntilIdle());
    EXPECT_TRUE(over);
}

// One exchange by each rule, with what the tests compare.
struct Result {
    bool answered = false;     // accepted (Selvan) or answered (Dorvik)
    bool refused = false;
    int number = -1;           // the frame the answer answers
    int late = 0;              // late replies dropped
};

Result selvan(ScriptedSerialLine& line, const DeviceFrame& f, Driver d)
{
    SelvanExchangeTask task(line, f, SelvanMaxSends);
    run(line, task, d);
    const SelvanOutcome& o = task.outcome();
    return {o.accepted(), o.refused(), answerNumber(o.reply), o.lateReplies};
}

Result dorvik(ScriptedSerialLine& line, const DeviceFrame& f, Driver d)
{
    DorvikExchangeTask task(line, f, f.command() == DeviceCommand::CmdModelRead ? ExchangeOp::ModelRead : ExchangeOp::SystemRead,
                            false, DorvikMaxTries);
    run(line, task, d);
    const DorvikOutcome& o = task.outcome();
    return {o.result == ExchangeResult::Answered, o.refused(), answerNumber(o.reply), o.lateReplies};
}

struct Rule {
    const char* name;
    Millis wait;
    Result (*exchange)(ScriptedSerialLine&, const DeviceFrame&, Driver);
};
const Rule Rules[] = {{"Selvan", SelvanReplyWait, selvan}, {"Dorvik", DorvikReadTotal, dorvik}};

// Every delay from 0.1 s past the rule's wait to the late limit, in steps of 0.1 s.
std::vector<Millis> lateDelays(Millis wait)
{
    std::vector<Millis> out;
    for (Millis d = wait + 100ms; d <= LateReplyLimit; d += 100ms) out.push_back(d);
    return out;
}

} // namespace

// The first try's reply comes late: the try fails, the next one is written once the late
// reply came (and was dropped), and the answer taken is the second frame's.
TEST(LateReplies, ALateReplyFailsItsTryAndTheNextTryTakesOnlyItsOwnAnswer)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (Millis delay : lateDelays(rule.wait)) {
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + ", " + std::to_string(delay.count()) + " ms");
                NumberedRelay relay;
                relay.answer = [&](DeviceCommand, int n) { return NumberedRelay::Answer{n == 1 ? delay : 5ms}; };
                ScriptedSerialLine line(relay.responder());
                const Result r = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(r.answered);
                EXPECT_EQ(r.number, 2);
                ASSERT_EQ(line.writeTimes.size(), 2u);
                if (delay < LateReplyLimit) {
                    EXPECT_EQ(r.late, 1);
                    EXPECT_EQ(line.writeTimes[1], delay) << "written as the late reply came";
                } else {
                    EXPECT_EQ(line.writeTimes[1], LateReplyLimit);
                }
            }
}

// Every reply comes late: the exchange fails (no try takes an earlier try's reply), and
// the next exchange, to a relay that answers at once again, gets its own answer, not the
// last try's late one.
TEST(LateReplies, WhenEveryReplyIsLateTheExchangeFailsAndTheNextGetsItsOwnAnswer)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (Millis delay : lateDelays(rule.wait)) {
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + ", " + std::to_string(delay.count()) + " ms");
                NumberedRelay relay;
                bool late = true;
                relay.answer = [&](DeviceCommand, int) { return NumberedRelay::Answer{late ? delay : 5ms}; };
                ScriptedSerialLine line(relay.responder());
                const Result failed = rule.exchange(line, ModelRead, driver);
                EXPECT_FALSE(failed.answered);
                EXPECT_FALSE(failed.refused);
                if (delay < LateReplyLimit) {
                    EXPECT_EQ(failed.late, 2);
                }
                EXPECT_EQ(line.written.size(), 3u);

                late = false;
                const Result next = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(next.answered);
                EXPECT_EQ(next.number, 4);
                if (delay < LateReplyLimit) {
                    EXPECT_EQ(next.late, 1) << "the third try's reply was dropped";
                }
            }
}

// A frame of another command goes out at once after a failed exchange; the failed one's
// late reply (an answer, or a refusal, which names no command) that comes while it waits
// is dropped, and its own answer, which comes after, is taken.
TEST(LateReplies, ALateReplyOfAnotherCommandHoldsNothingUpAndIsNotTaken)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (bool refusal : {false, true}) {
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + (refusal ? ", a refusal" : ", an answer"));
                NumberedRelay relay;
                // "MR" answered 100 ms past the rule's wait; "SR" 300 ms after its frame.
                relay.answer = [&](DeviceCommand c, int) {
                    return c == DeviceCommand::CmdModelRead ? NumberedRelay::Answer{rule.wait + 100ms, refusal}
                                                            : NumberedRelay::Answer{300ms};
                };
                ScriptedSerialLine line(relay.responder());
                EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
                const Millis failedAt = line.now();
                const Result sr = rule.exchange(line, SystemRead, driver);
                EXPECT_EQ(line.writeTimes.back(), failedAt) << "not held up by the open \"MR\"";
                EXPECT_TRUE(sr.answered);
                EXPECT_EQ(sr.number, 4);
                EXPECT_EQ(sr.late, 1);
                EXPECT_EQ(line.written.size(), 4u);
            }
}

// A task left on a runner while it waits for its reply (the window took the line for a
// command of the user's): its frame stays open, and its late reply is not taken for the
// next exchange of its command.
TEST(LateReplies, TheReplyOfATaskLeftWaitingIsNotTakenForTheNextExchange)
{
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        relay.answer = [&](DeviceCommand, int n) { return NumberedRelay::Answer{n == 1 ? 1500ms : 5ms}; };
        ScriptedSerialLine line(relay.responder());
        VirtualLineRunner runner(line);
        auto first = std::make_shared<SelvanExchangeTask>(line, ModelRead, SelvanMaxSends);
        bool abandoned = false;
        runner.start(first, [] {}, [&] { abandoned = true; });
        runner.runFor(200ms);
        runner.abandon();
        EXPECT_TRUE(abandoned);
        const Result r = rule.exchange(line, ModelRead, Driver::Blocking);
        EXPECT_TRUE(r.answered);
        EXPECT_EQ(r.number, 2);
        EXPECT_EQ(line.writeTimes.back(), 1500ms);
    }
}

// A task left just after its write, and at once an exchange of another command: both
// replies come together, the left one's first; the exchange takes its own in one try
// (however many bytes the rule reads for its reply).
TEST(LateReplies, AReplyRightBehindTheReplyOfATaskLeftIsTakenAtTheFirstTry)
{
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        ScriptedSerialLine line(relay.responder());
        VirtualLineRunner runner(line);
        auto left = std::make_shared<DorvikExchangeTask>(line, ModelRead, ExchangeOp::ModelRead, false, DorvikMaxTries);
        runner.start(left, [] {}, [] {});
        ASSERT_EQ(line.written.size(), 1u);
        runner.abandon();
        const Result r = rule.exchange(line, SystemRead, Driver::Blocking);
        EXPECT_TRUE(r.answered);
        EXPECT_EQ(r.number, 2);
        EXPECT_EQ(r.late, 1);
        EXPECT_EQ(line.written.size(), 2u);
    }
}

// While an exchange runs blocking, the line's idle (where the program keeps its windows
// drawn) is called each time the exchange has waited its interval without input: through
// a silent relay's tries and their late-reply waits, about once per interval of the
// whole wait, and never for a reply that comes within the interval. On a runner the task
// never waits, and the idle is never called.
TEST(BlockingIdle, ComesEveryIntervalOfAWaitAndNeverOnARunner)
{
    for (const Driver driver : {Driver::Blocking, Driver::Runner}) {
        for (const bool silent : {true, false}) {
            SCOPED_TRACE(std::string(name(driver)) + (silent ? ", silent relay" : ", answering relay"));
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand, int) { return NumberedRelay::Answer{5ms, false, silent}; };
            ScriptedSerialLine line(relay.responder());
            std::vector<Millis> idles;
            line.setBlockingIdle([&] { idles.push_back(line.now()); }, 50ms);
            DorvikExchangeTask task(line, ModelRead, ExchangeOp::ModelRead, false, DorvikMaxTries);
            const Millis start = line.now();
            run(line, task, driver);
            const Millis waited = line.now() - start;
            EXPECT_EQ(task.outcome().result == ExchangeResult::Failed, silent);
            if (driver == Driver::Runner || !silent) {
                EXPECT_TRUE(idles.empty());
                continue;
            }
            // At least every interval, less the last part of each of the tries' waits.
            EXPECT_GE(static_cast<long>(idles.size()), waited / 50ms - 2 * DorvikMaxTries);
            Millis last = start;
            for (const Millis at : idles) {
                EXPECT_GE(at - last, 50ms);
                last = at;
            }
        }
    }
}
