// Replies that come late, in steps of 0.1 s from 0.6 s to 3.5 s, for both exchange rules,
// run blocking and on a runner from the (virtual) event loop: the tries of a request go
// at the rule's pace and a reply of any of them answers it; a request of another command
// goes out at once and takes only its own answer; a later request of the same command
// waits for the earlier one's owed replies (or the limit) and never takes one of them.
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
        // Noise on the line before the reply (bytes that make no reply of the relay's).
        Bytes noise = {};
        Millis noiseAfter{0};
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
            if (!a.noise.empty()) out.push_back({a.noiseAfter, a.noise});
            if (a.silent) return out;
            const char digit = static_cast<char>('0' + n % 10);
            // The answer's data at its length, the frame's number last (where it has data).
            const std::string parameters(f.begin() + 7, f.end() - 3);
            const int length = replyLengths(command, parameters).longest();
            std::string data(static_cast<std::size_t>(std::max(length - static_cast<int>(EnvelopeBytes), 0)), '0');
            if (command == DeviceCommand::CmdModelRead) data = "01004";
            if (command == DeviceCommand::CmdSystemRead) data = "10000";
            if (!data.empty()) data.back() = digit;
            if (command == DeviceCommand::CmdModelRead || command == DeviceCommand::CmdSystemRead) data += digit;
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

// Every delay from 0.6 s to 3.5 s, in steps of 0.1 s.
std::vector<Millis> lateDelays()
{
    std::vector<Millis> out;
    for (Millis d = 600ms; d <= 3500ms; d += 100ms) out.push_back(d);
    return out;
}

} // namespace

// One command ("MR") answered late by 0.6-3.5 s, the others at once (behind the late
// replies: the relay answers in the order of its frames): the "MR" request's tries go
// every `wait` (never held by their own earlier tries), and the first reply to come during
// them answers it (the first frame's: a retry is the same request); an "SR" request right
// after goes out at once and takes its own answer; the next "MR" request (the relay
// answering at once again) waits only while the first one's replies are owed, and takes
// its own answer, never one of theirs.
TEST(LateReplies, OneCommandLateTheOthersAtOnceEachRequestTakesOnlyItsOwnAnswer)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (Millis delay : lateDelays()) {
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + ", " + std::to_string(delay.count()) + " ms");
                NumberedRelay relay;
                bool late = true;
                relay.answer = [&](DeviceCommand c, int) {
                    return NumberedRelay::Answer{late && c == DeviceCommand::CmdModelRead ? delay : 5ms};
                };
                ScriptedSerialLine line(relay.responder());
                const Result first = rule.exchange(line, ModelRead, driver);
                const bool inTime = delay <= 3 * rule.wait;   // by the last try's end
                EXPECT_EQ(first.answered, inTime);
                if (inTime) {
                    EXPECT_EQ(first.number, 1) << "the first try's reply answers the request";
                } else {
                    ASSERT_EQ(line.writeTimes.size(), 3u);
                }
                // The tries at the rule's pace.
                for (std::size_t i = 0; i < line.writeTimes.size(); ++i)
                    EXPECT_EQ(line.writeTimes[i], rule.wait * static_cast<int>(i));
                const std::size_t mrFrames = line.written.size();
                const Millis lastMr = line.writeTimes.back();

                const Millis before = line.now();
                const Result sr = rule.exchange(line, SystemRead, driver);
                EXPECT_EQ(line.writeTimes.at(mrFrames), before) << "\"SR\" is not held by the late \"MR\"";
                // Its answer comes behind the last "MR" reply: within its tries, or not.
                EXPECT_EQ(sr.answered, lastMr + delay <= before + 3 * rule.wait);
                if (sr.answered) {
                    EXPECT_EQ(sr.number, static_cast<int>(mrFrames) + 1);
                }
                const std::size_t srFrames = line.written.size() - mrFrames;

                late = false;
                const Result next = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(next.answered);
                EXPECT_EQ(next.number, static_cast<int>((mrFrames + srFrames + 1) % 10)) << "its own answer, not a late one";
                EXPECT_LE(line.writeTimes[mrFrames + srFrames], std::max(line.writeTimes[mrFrames + srFrames - 1],
                                                                         lastMr + LateReplyLimit + ReplyInFlight));
            }
}

// A silent relay: each rule's tries go at its own pace, one after the other, whatever
// the earlier tries left owed (Dorvik three reads of 600 ms, Selvan three sends of 800 ms).
TEST(LateReplies, ASilentRelayCostsTheRulesOwnTriesAndNoMore)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            relay.answer = [](DeviceCommand, int) { return NumberedRelay::Answer{0ms, false, true}; };
            ScriptedSerialLine line(relay.responder());
            EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
            EXPECT_EQ(line.writeTimes, (std::vector<Millis>{0ms, rule.wait, 2 * rule.wait}));
            EXPECT_EQ(line.now(), 3 * rule.wait);
        }
}

// Replies that name another command or another station than the frame under way, with
// nothing owed on the line: each is dropped and the wait goes on (not a failed try), and
// the frame's own answer that comes after is taken at the first try.
TEST(LateReplies, AReplyNamingAnotherCommandOrStationIsDroppedAndTheWaitGoesOn)
{
    const IdNumber other = *IdNumber::fromInt(7);
    const std::vector<std::pair<const char*, Bytes>> strays = {
        {"another command", DeviceReply::build(Station, DeviceCommand::CmdSystemRead, "100000")},
        {"another station", DeviceReply::build(other, DeviceCommand::CmdModelRead, "010047")},
    };
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (const auto& [what, stray] : strays) {
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + ", " + what);
                int frames = 0;
                ScriptedSerialLine line([&, stray = stray](const Bytes&) {
                    ++frames;
                    return std::vector<ScriptedSerialLine::Delivery>{
                        {20ms, stray}, {100ms, DeviceReply::build(Station, DeviceCommand::CmdModelRead, "010041")}};
                });
                const Result r = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(r.answered);
                EXPECT_EQ(r.number, 1);
                EXPECT_EQ(line.written.size(), 1u) << "one try";
                EXPECT_EQ(r.late, 1);
            }
}

// A request to a station that does not answer holds up no request to another station,
// not even of the same command (a station search's frames; a relay at another number).
TEST(LateReplies, ARequestToAnotherStationIsNeverHeld)
{
    const DeviceFrame otherStation(*IdNumber::fromInt(2), DeviceCommand::CmdModelRead, "");
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            relay.answer = [](DeviceCommand, int n) { return NumberedRelay::Answer{0ms, false, n <= 3}; };
            ScriptedSerialLine line(relay.responder());
            EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
            const Millis failedAt = line.now();
            rule.exchange(line, otherStation, driver);
            EXPECT_EQ(line.writeTimes.at(3), failedAt);
        }
}

// A reply of an earlier request that begins while the next request's frame is still on
// the line (right at the limit: the earlier request was held up to it) cannot be the
// next frame's answer on a line that knows its byte time: it is dropped, and the frame's
// own answer that follows is taken.
TEST(LateReplies, AReplyBegunBeforeTheRelayCouldHearTheFrameIsNotItsAnswer)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            const Millis heldUntil = 2 * rule.wait + LateReplyLimit + ReplyInFlight;
            // The first request's frames go unanswered but the last, whose reply comes
            // 2 ms after the next request's frame is written (at the limit); the next
            // request's own answer comes 30 ms after its frame.
            relay.answer = [&](DeviceCommand, int n) {
                if (n < 3) return NumberedRelay::Answer{0ms, false, true};
                if (n == 3) return NumberedRelay::Answer{heldUntil - 2 * rule.wait + 2ms};
                return NumberedRelay::Answer{30ms};
            };
            ScriptedSerialLine line(relay.responder());
            line.wireTimed = true;
            EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
            const Result next = rule.exchange(line, ModelRead, driver);
            EXPECT_EQ(line.writeTimes.at(3), heldUntil);
            EXPECT_TRUE(next.answered);
            EXPECT_EQ(next.number, 4);
            EXPECT_EQ(line.written.size(), 4u);
        }
}

// A frame of another command goes out at once after a failed exchange; the failed one's
// late answer that comes while it waits is dropped, and its own answer, which comes
// after, is taken. (A late refusal names no command: it is taken for the refusal of the
// frame under way to its station, unless the line's timing shows it began before the
// relay could hear that frame; see AReplyBegunBeforeTheRelayCouldHearTheFrameIsNotItsAnswer.)
TEST(LateReplies, ALateReplyOfAnotherCommandHoldsNothingUpAndIsNotTaken)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            {
                const bool refusal = false;
                SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + (refusal ? ", a refusal" : ", an answer"));
                NumberedRelay relay;
                // The first "MR" answered 100 ms past its request's last try, the retries'
                // replies lost; "SR" 300 ms after its frame (behind the late reply).
                relay.answer = [&](DeviceCommand c, int n) {
                    if (c != DeviceCommand::CmdModelRead) return NumberedRelay::Answer{300ms};
                    if (n == 1) return NumberedRelay::Answer{3 * rule.wait + 100ms, refusal};
                    return NumberedRelay::Answer{0ms, false, true};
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

// A user's command started during a poll: the poll's task is left on the runner while
// its "MR" reply is late by 0.6-3.5 s. A command of another command goes out at once and
// takes its own answer, which comes behind the late one (in time for its tries, or not);
// an "MR" command waits only while the left request's reply may still come, and takes its
// own answer, never the left one's.
TEST(LateReplies, AUserCommandDuringAPollTakesOnlyItsOwnAnswer)
{
    for (const Rule& rule : Rules)
        for (bool sameCommand : {false, true})
            for (Millis delay : lateDelays()) {
                SCOPED_TRACE(std::string(rule.name) + (sameCommand ? ", \"MR\"" : ", \"SR\"") + ", "
                             + std::to_string(delay.count()) + " ms");
                NumberedRelay relay;
                relay.answer = [&](DeviceCommand, int n) { return NumberedRelay::Answer{n == 1 ? delay : 5ms}; };
                ScriptedSerialLine line(relay.responder());
                VirtualLineRunner runner(line);
                std::shared_ptr<LineTask> poll;
                if (rule.exchange == dorvik)
                    poll = std::make_shared<DorvikExchangeTask>(line, ModelRead, ExchangeOp::ModelRead, true, DorvikMaxTries);
                else
                    poll = std::make_shared<SelvanExchangeTask>(line, ModelRead, SelvanMaxSends);
                bool abandoned = false;
                runner.start(poll, [] {}, [&] { abandoned = true; });
                runner.runFor(200ms);
                runner.abandon();
                EXPECT_TRUE(abandoned);
                const Result r = rule.exchange(line, sameCommand ? ModelRead : SystemRead, Driver::Blocking);
                const bool inTime = sameCommand || delay <= 200ms + 3 * rule.wait;
                EXPECT_EQ(r.answered, inTime);
                if (inTime) {
                    EXPECT_EQ(r.number, 2);
                }
                const Millis expectedWrite = sameCommand ? std::min(delay, LateReplyLimit + ReplyInFlight) : 200ms;
                EXPECT_EQ(line.writeTimes.at(1), expectedWrite);
            }
}

// The same with the user's command of the poll's very frame, the relay answering every
// frame late by 0.6-3.5 s: a request the user waits on is not held up by the left one
// (Dorvik's blocking exchanges), as that one's reply answers the same question; it goes
// out at once, and the first reply to come within its tries, the left one's, answers it.
TEST(LateReplies, AUserCommandOfThePollsVeryFrameIsNotHeldAndTakesTheFirstReply)
{
    for (Millis delay : lateDelays()) {
        SCOPED_TRACE(std::to_string(delay.count()) + " ms");
        NumberedRelay relay;
        relay.answer = [&](DeviceCommand, int) { return NumberedRelay::Answer{delay}; };
        ScriptedSerialLine line(relay.responder());
        VirtualLineRunner runner(line);
        runner.start(std::make_shared<DorvikExchangeTask>(line, ModelRead, ExchangeOp::ModelRead, true, DorvikMaxTries),
                     [] {}, [] {});
        runner.runFor(200ms);
        runner.abandon();
        DorvikExchangeTask user(line, ModelRead, ExchangeOp::ModelRead, false, DorvikMaxTries, false, 0, true);
        runBlocking(line, user);
        EXPECT_EQ(line.writeTimes.at(1), 200ms) << "held up by the left request";
        const bool inTime = delay <= 200ms + 3 * DorvikReadTotal;   // by the last try's end
        EXPECT_EQ(user.outcome().result == ExchangeResult::Answered, inTime);
        if (inTime) {
            EXPECT_EQ(answerNumber(user.outcome().reply), 1);
        }
        // Tries at the rule's pace.
        for (std::size_t i = 1; i < line.writeTimes.size(); ++i)
            EXPECT_EQ(line.writeTimes[i], 200ms + DorvikReadTotal * static_cast<int>(i - 1));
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

namespace {

// A relay that has been heard: one prompt exchange ("SR") teaches the line how soon it
// answers.
void hear(ScriptedSerialLine& line, const Rule& rule) { ASSERT_TRUE(rule.exchange(line, SystemRead, Driver::Blocking).answered); }

// A poll's request on the runner; the user's, blocking and waited on.
std::shared_ptr<LineTask> pollTask(const Rule& rule, ScriptedSerialLine& line, const DeviceFrame& f, int op)
{
    if (rule.exchange == dorvik) return std::make_shared<DorvikExchangeTask>(line, f, op, false, DorvikMaxTries);
    return std::make_shared<SelvanExchangeTask>(line, f, SelvanMaxSends);
}
std::shared_ptr<LineTask> userTask(const Rule& rule, ScriptedSerialLine& line, const DeviceFrame& f, int op)
{
    if (rule.exchange == dorvik) return std::make_shared<DorvikExchangeTask>(line, f, op, false, DorvikMaxTries, false, 0, true);
    return std::make_shared<SelvanExchangeTask>(line, f, SelvanMaxSends, false, 0, true);
}
bool accepted(const Rule& rule, const LineTask& task)
{
    if (rule.exchange == dorvik) return static_cast<const DorvikExchangeTask&>(task).outcome().result == ExchangeResult::Answered;
    return static_cast<const SelvanExchangeTask&>(task).outcome().accepted();
}
const DeviceReply& replyOf(const Rule& rule, const LineTask& task)
{
    if (rule.exchange == dorvik) return static_cast<const DorvikExchangeTask&>(task).outcome().reply;
    return static_cast<const SelvanExchangeTask&>(task).outcome().reply;
}

} // namespace

// A relay that answers at once, one reply lost: the request's retry is answered, and the
// next request of the same command (another question of the same shape) goes out as soon
// as the lost try's wait is over, not once the longest late reply could have come.
TEST(LateReplies, OneLostReplyCostsOneTryAndHoldsNothingLonger)
{
    const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame stateT(Station, DeviceCommand::CmdStateRead, "TFF");
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            relay.answer = [](DeviceCommand, int n) { return NumberedRelay::Answer{5ms, false, n == 2}; };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            const auto read = [&](const DeviceFrame& f) {
                auto task = pollTask(rule, line, f, ExchangeOp::StateRead15);
                run(line, *task, driver);
                return accepted(rule, *task);
            };
            ASSERT_TRUE(read(stateM));
            ASSERT_EQ(line.written.size(), 3u);
            const Millis lost = line.writeTimes[1];
            ASSERT_TRUE(read(stateT));
            EXPECT_LE(line.writeTimes[3], lost + rule.wait + ReplyInFlight) << "held for the lost reply beyond its try";
        }
}

// A request none of whose tries was answered: its replies are owed for as long as the
// relay has shown it takes, and no longer (a relay that has answered at once holds the
// next request of the shape a try's wait at most, lost or late); only a relay not heard
// yet is waited for up to the limit, and a reply of that request which comes late then is
// not taken by the next request of its shape, which waits for it and takes its own.
TEST(LateReplies, ARequestNoTryOfWhichWasAnsweredIsOwedWhatTheRelayHasShown)
{
    const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame stateT(Station, DeviceCommand::CmdStateRead, "TFF");
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner})
            for (bool heard : {true, false})
                for (bool lost : {false, true}) {
                    SCOPED_TRACE(std::string(rule.name) + ", " + name(driver) + (heard ? ", heard" : ", not heard")
                                 + (lost ? ", lost" : ", late"));
                    // The first read's three tries are answered just after the last try's
                    // wait, or never; the next read's at once.
                    const Millis late = SelvanMaxSends * rule.wait + ReplyInFlight + 50ms;
                    const int first = heard ? 2 : 1;
                    NumberedRelay relay;
                    relay.answer = [&](DeviceCommand, int n) {
                        if (n >= first && n < first + 3) return NumberedRelay::Answer{late, false, lost};
                        return NumberedRelay::Answer{n < first ? 5ms : 100ms};
                    };
                    ScriptedSerialLine line(relay.responder());
                    if (heard) hear(line, rule);
                    const auto read = [&](const DeviceFrame& f, Millis& firstWrite) -> std::optional<int> {
                        const std::size_t before = line.written.size();
                        auto task = pollTask(rule, line, f, ExchangeOp::StateRead15);
                        run(line, *task, driver);
                        if (line.written.size() > before) firstWrite = line.writeTimes[before];
                        if (!accepted(rule, *task)) return std::nullopt;
                        return answerNumber(replyOf(rule, *task));
                    };
                    Millis firstRead{0}, next{0};
                    ASSERT_EQ(read(stateM, firstRead), std::nullopt);
                    const Millis lastTry = line.writeTimes.back();
                    const std::optional<int> taken = read(stateT, next);
                    ASSERT_TRUE(taken.has_value());
                    if (heard) {
                        EXPECT_LE(next, lastTry + rule.wait + ReplyInFlight) << "held beyond what the relay has shown";
                    } else {
                        EXPECT_EQ(*taken, (first + 3) % 10) << "the next read took the first one's reply";
                        EXPECT_LE(next, lastTry + LateReplyLimit + ReplyInFlight);
                    }
                }
}

// A relay whose every reply is D late (0.7-3.5 s): once it has shown it, each read costs
// about D, not the time of every extra try's reply.
TEST(LateReplies, EveryReplyLateCostsEachReadItsTimeOnceTheRelayHasShownIt)
{
    for (const Rule& rule : Rules)
        for (Millis delay = 700ms; delay <= 3500ms; delay += 400ms) {
            SCOPED_TRACE(std::string(rule.name) + ", " + std::to_string(delay.count()) + " ms");
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand, int) { return NumberedRelay::Answer{delay}; };
            ScriptedSerialLine line(relay.responder());
            VirtualLineRunner runner(line);
            std::vector<Millis> costs;
            for (int i = 0; i < 8; ++i) {
                auto task = pollTask(rule, line, ModelRead, ExchangeOp::ModelRead);
                const Millis start = line.now();
                bool over = false;
                runner.start(task, [&] { over = true; }, [] {});
                ASSERT_TRUE(runner.runUntilIdle());
                ASSERT_TRUE(over);
                if (accepted(rule, *task)) costs.push_back(line.now() - start);
            }
            ASSERT_GE(costs.size(), 5u);
            for (std::size_t i = costs.size() - 4; i < costs.size(); ++i) EXPECT_LE(costs[i], delay + 300ms) << "read " << i;
        }
}

// A poll's value read refused late, while the user's Stop waits for its own answer (late,
// or as soon as the relay answers): the refusal may be either's, so it is nobody's, and
// the Stop takes its own answer in its first try (Selvan would say the Stop was refused
// and never send it again; Dorvik would send it twice).
TEST(LateReplies, ARefusalThatMayBeAnotherRequestsIsNobodys)
{
    const DeviceFrame valueRead(Station, DeviceCommand::CmdValueRead, "T01");
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    struct Times {
        Millis refusal, stopAnswer;
    };
    for (const Rule& rule : Rules)
        for (const Times times : {Times{700ms, 500ms}, Times{350ms, 100ms}}) {
            SCOPED_TRACE(std::string(rule.name) + ", the Stop answered in " + std::to_string(times.stopAnswer.count()) + " ms");
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand c, int) {
                if (c == DeviceCommand::CmdValueRead) return NumberedRelay::Answer{times.refusal, true};
                if (c == DeviceCommand::CmdStop) return NumberedRelay::Answer{times.stopAnswer};
                return NumberedRelay::Answer{5ms};
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            VirtualLineRunner runner(line);
            runner.start(pollTask(rule, line, valueRead, ExchangeOp::TimerValueRead), [] {}, [] {});
            runner.runFor(300ms);
            runner.abandon();
            const auto user = userTask(rule, line, stop, ExchangeOp::Stop);
            runBlocking(line, *user);
            EXPECT_TRUE(accepted(rule, *user)) << "the Stop took the value read's refusal";
            EXPECT_EQ(line.written.size(), 3u) << "the Stop was sent again";
        }
}

// A relay that refuses a value read 1 s late and answers the state reads at once: the
// value read's first refusal comes during its retry and ends it, refused; the retry's
// refusal comes while the state reads that follow wait for their answers. No state read
// takes it: the relay refused the value read, whose other try is still unanswered, so the
// refusal may be that try's. Each state read takes its own answer at its first try.
TEST(LateReplies, ARefusedRequestsLateRefusalIsTakenByNoLaterRequest)
{
    const DeviceFrame valueRead(Station, DeviceCommand::CmdValueRead, "T01");
    for (const Rule& rule : Rules)
        for (Millis stateTime : {20ms, 80ms, 150ms, 300ms}) {
            SCOPED_TRACE(std::string(rule.name) + ", state replies in " + std::to_string(stateTime.count()) + " ms");
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand c, int n) {
                if (c == DeviceCommand::CmdValueRead) return NumberedRelay::Answer{1000ms, true};
                return NumberedRelay::Answer{n == 1 ? 5ms : stateTime};
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            VirtualLineRunner runner(line);
            const auto read = [&](const DeviceFrame& f, int op) {
                auto task = pollTask(rule, line, f, op);
                runner.start(task, [] {}, [] {});
                EXPECT_TRUE(runner.runUntilIdle());
                return task;
            };
            const auto value = read(valueRead, ExchangeOp::TimerValueRead);
            ASSERT_FALSE(accepted(rule, *value));
            // State reads until every refusal the value read drew has come.
            const Millis until = line.writeTimes[1] + 3 * rule.wait + 1000ms + ReplyInFlight;
            int reads = 0;
            while (line.now() < until) {
                const std::size_t before = line.written.size();
                const auto state = read(DeviceFrame(Station, DeviceCommand::CmdStateRead, "MFF"), ExchangeOp::StateRead15);
                ++reads;
                ASSERT_TRUE(accepted(rule, *state)) << "state read " << reads << " took a refusal";
                EXPECT_EQ(line.written.size(), before + 1) << "state read " << reads << " was sent again";
                EXPECT_EQ(answerNumber(replyOf(rule, *state)), relay.frames % 10) << "state read " << reads;
            }
        }
}

// A relay whose "MR" replies come 1 s late, and has shown it: a poll's "MR" is left for
// the user's Stop, then the user reads "MR" (the poll's very frame). The poll's reply,
// asked before the relay stopped, is dropped when it comes, never taken for the user's
// read: the read waits for it and takes its own.
TEST(LateReplies, ACommandThatChangesTheRelayEndsTheQuestionsAskedBeforeIt)
{
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        relay.answer = [](DeviceCommand c, int) {
            return NumberedRelay::Answer{c == DeviceCommand::CmdModelRead ? 1000ms : 5ms};
        };
        ScriptedSerialLine line(relay.responder());
        VirtualLineRunner runner(line);
        for (int i = 0; i < 3; ++i) {
            runner.start(pollTask(rule, line, ModelRead, ExchangeOp::ModelRead), [] {}, [] {});
            ASSERT_TRUE(runner.runUntilIdle());
        }
        runner.runFor(LateReplyLimit + ReplyInFlight);   // every reply of those has come
        const int pollFrame = relay.frames + 1;
        runner.start(pollTask(rule, line, ModelRead, ExchangeOp::ModelRead), [] {}, [] {});
        runner.runFor(200ms);
        runner.abandon();
        const auto stopping = userTask(rule, line, stop, ExchangeOp::Stop);
        runBlocking(line, *stopping);
        ASSERT_TRUE(accepted(rule, *stopping));
        const auto reading = userTask(rule, line, ModelRead, ExchangeOp::ModelRead);
        runBlocking(line, *reading);
        ASSERT_TRUE(accepted(rule, *reading));
        EXPECT_NE(answerNumber(replyOf(rule, *reading)), pollFrame % 10) << "took the reply asked before the Stop";
    }
}

// A relay that answers at once has been heard, and one request's every try is lost (a
// poll's "MR", say). A request of another command goes out and is answered: the relay
// answers in the order of its frames, so the lost request's replies will never come, and
// the next request of its shape goes out at once, not once they could have come late.
TEST(LateReplies, AReplyToALaterFrameEndsTheOwingOfEveryEarlierTry)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            bool lose = false;
            relay.answer = [&](DeviceCommand c, int) {
                return NumberedRelay::Answer{5ms, false, lose && c == DeviceCommand::CmdModelRead};
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            const auto read = [&](const DeviceFrame& f, int op) {
                auto task = pollTask(rule, line, f, op);
                run(line, *task, driver);
                return task;
            };
            lose = true;
            ASSERT_FALSE(accepted(rule, *read(ModelRead, ExchangeOp::ModelRead)));
            lose = false;
            ASSERT_TRUE(accepted(rule, *read(SystemRead, ExchangeOp::SystemRead)));
            const Millis answered = line.now();
            const std::size_t before = line.written.size();
            const auto again = read(ModelRead, ExchangeOp::ModelRead);
            ASSERT_TRUE(accepted(rule, *again));
            EXPECT_EQ(line.writeTimes.at(before), answered) << "held for replies that will never come";
            EXPECT_EQ(answerNumber(replyOf(rule, *again)), relay.frames % 10);
        }
}

// A relay heard answering late once (1.5 s), then silent: each try of the next request
// waits what the relay has shown, the request fails after its tries, and the next request
// of the same shape waits no longer than that after the last try: the line waits for a
// relay it has heard as long as it has seen it answer, not up to the limit.
TEST(LateReplies, ARelayLateOnceThenSilentCostsItsTriesAtTheLearntWait)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand, int n) {
                if (n == 1) return NumberedRelay::Answer{5ms};
                if (n == 2) return NumberedRelay::Answer{1500ms};
                return NumberedRelay::Answer{0ms, false, true};
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            const auto read = [&] {
                auto task = pollTask(rule, line, ModelRead, ExchangeOp::ModelRead);
                run(line, *task, driver);
                return accepted(rule, *task);
            };
            ASSERT_TRUE(read()) << "the late reply answers its request";
            const std::size_t silentFrom = line.written.size();
            const Millis hold = line.lateReplies().replyTimes().hold(line.now());
            ASSERT_FALSE(read());
            const Millis tryWait = std::max(rule.wait, hold);
            ASSERT_EQ(line.written.size(), silentFrom + 3);
            EXPECT_LE(line.now() - line.writeTimes.at(silentFrom), 3 * tryWait + 10ms);
            const Millis lastTry = line.writeTimes.back();
            read();
            ASSERT_GT(line.written.size(), silentFrom + 3);
            EXPECT_LE(line.writeTimes.at(silentFrom + 3), lastTry + tryWait + ReplyInFlight)
                << "the next read was held beyond what the relay has shown";
        }
}

// A poll's "MR" left while its first try waits, its reply lost; then the user's Stop, and
// the user's "MR": the Stop's answer ends what the poll's try was owed (a reply to a
// later frame), so the user's read goes out as soon as the Stop is answered.
TEST(LateReplies, TheUsersReadAfterALostPollReadAndAStopGoesOutAtOnce)
{
    const DeviceFrame stop(Station, DeviceCommand::CmdStop, "");
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        relay.answer = [&](DeviceCommand, int n) { return NumberedRelay::Answer{5ms, false, n == 2}; };
        ScriptedSerialLine line(relay.responder());
        hear(line, rule);
        VirtualLineRunner runner(line);
        runner.start(pollTask(rule, line, ModelRead, ExchangeOp::ModelRead), [] {}, [] {});
        runner.runFor(300ms);
        runner.abandon();
        const auto stopping = userTask(rule, line, stop, ExchangeOp::Stop);
        runBlocking(line, *stopping);
        ASSERT_TRUE(accepted(rule, *stopping));
        const Millis stopped = line.now();
        const std::size_t before = line.written.size();
        const auto reading = userTask(rule, line, ModelRead, ExchangeOp::ModelRead);
        runBlocking(line, *reading);
        ASSERT_TRUE(accepted(rule, *reading));
        EXPECT_EQ(line.writeTimes.at(before), stopped) << "the read was held for the poll's lost reply";
        EXPECT_EQ(answerNumber(replyOf(rule, *reading)), relay.frames % 10);
    }
}

// A relay known to answer late (0.5 s, then 0.9 s): a poll's "CR M" is left while it
// waits, and the user asks the very same frame. The poll's reply comes first and answers
// the user (the same question); it is the poll's try's reply, so the user's own try stays
// owed, and its reply, when it comes, is dropped: the next poll of the same reply length
// ("CR T") takes its own answer, never the bits of "CR M". The user's own reply may also
// come as late as a relay in a late stretch answers, after the poll's try would have
// been owed (4.5 s).
TEST(LateReplies, AReplyTheUserTakesFromALeftPollIsThePollsAndTheUsersOwnIsNobodys)
{
    const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame stateT(Station, DeviceCommand::CmdStateRead, "TFF");
    for (const Rule& rule : Rules)
        for (const std::chrono::milliseconds usersLate : {900ms, 4500ms}) {
            SCOPED_TRACE(std::string(rule.name) + ", the user's reply " + std::to_string(usersLate.count()) + " ms late");
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand, int n) { return NumberedRelay::Answer{n == 1 ? 500ms : n == 3 ? usersLate : 900ms}; };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            VirtualLineRunner runner(line);
            runner.start(pollTask(rule, line, stateM, ExchangeOp::StateRead15), [] {}, [] {});
            runner.runFor(200ms);
            runner.abandon();
            const auto user = userTask(rule, line, stateM, ExchangeOp::StateRead15);
            runBlocking(line, *user);
            ASSERT_TRUE(accepted(rule, *user));
            EXPECT_EQ(answerNumber(replyOf(rule, *user)), 2) << "the poll's reply answers the user's read";
            const std::size_t before = line.written.size();
            const auto next = pollTask(rule, line, stateT, ExchangeOp::StateRead15);
            runner.start(next, [] {}, [] {});
            ASSERT_TRUE(runner.runUntilIdle());
            ASSERT_TRUE(accepted(rule, *next));
            EXPECT_GT(answerNumber(replyOf(rule, *next)), static_cast<int>(before)) << "\"CR T\" took the user's reply";
        }
}

// Noise that holds STX .. ETX comes while a read ("CR M") waits: the read fails that try
// and sends it again, and the noise settles nothing. The relay's replies to both tries
// come; the read takes the first, the second is dropped, and the next read of the same
// reply length ("CR T") takes its own answer, not the second "CR M" reply.
TEST(LateReplies, BytesThatMakeNoReplySettleNothing)
{
    const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame stateT(Station, DeviceCommand::CmdStateRead, "TFF");
    const Bytes noise = {STX, '#', '0', '1', 'x', 'Y', 'z', ETX};
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand, int n) {
                NumberedRelay::Answer a{n == 1 ? 5ms : 300ms};
                if (n == 2) {
                    a.noise = noise;
                    a.noiseAfter = 50ms;
                }
                return a;
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            const auto read = [&](const DeviceFrame& f) {
                auto task = pollTask(rule, line, f, ExchangeOp::StateRead15);
                run(line, *task, driver);
                return task;
            };
            const auto first = read(stateM);
            ASSERT_TRUE(accepted(rule, *first));
            EXPECT_EQ(line.written.size(), 3u) << "the noise fails one try";
            EXPECT_EQ(answerNumber(replyOf(rule, *first)), 2);
            const auto next = read(stateT);
            ASSERT_TRUE(accepted(rule, *next));
            EXPECT_EQ(answerNumber(replyOf(rule, *next)), 4) << "\"CR T\" took the second \"CR M\" reply";
        }
}

// Two requests of the same frame to two stations (a station search's, a relay that
// answers at another number): a reply of one station is never the other's answer, not
// even while the user waits for the very same question.
TEST(LateReplies, AnotherStationsReplyIsNeverTheSameFramesAnswer)
{
    const DeviceFrame at3(*IdNumber::fromInt(3), DeviceCommand::CmdModelRead, "");
    const DeviceFrame at4(*IdNumber::fromInt(4), DeviceCommand::CmdModelRead, "");
    for (bool probe : {true, false}) {
        SCOPED_TRACE(probe ? "a station search's try" : "the user's try");
        LateReplies late;
        const RequestId r3 = late.newRequest();
        late.wrote(r3, at3, 0ms, 0ms, 800ms);
        const RequestId r4 = late.newRequest();
        late.wrote(r4, at4, 800ms, 800ms, 800ms);
        const Bytes reply = DeviceReply::build(*IdNumber::fromInt(3), DeviceCommand::CmdModelRead, "010040");
        EXPECT_TRUE(late.takeLate(reply, LateReplies::Waiting{&at4, r4, true, probe}, 1005ms));
    }
}

// A relay heard answering at once, whose read's three tries go unanswered, and the next
// read of the same frame's first try too: the first reply to come, fitting the next
// read's second try, is by order likelier the first read's late one than the last of four
// replies lost in a row. It is not taken for the next read's answer.
TEST(LateReplies, AFailedReadsLateReplyIsNotTakenByTheNextReadOfItsFrame)
{
    LateReplies late;
    const auto reply = [] { return DeviceReply::build(Station, DeviceCommand::CmdModelRead, "010041"); };
    const RequestId heard = late.newRequest();
    late.wrote(heard, ModelRead, 0ms, 0ms, 800ms);
    ASSERT_FALSE(late.takeLate(reply(), LateReplies::Waiting{&ModelRead, heard}, 5ms));
    const RequestId a = late.newRequest();
    for (Millis at : {1000ms, 1800ms, 2600ms}) late.wrote(a, ModelRead, at, at, 800ms);
    const RequestId b = late.newRequest();
    const Millis first = late.heldUntil(ModelRead, b, 3400ms).value_or(3400ms);
    late.wrote(b, ModelRead, first, first, 800ms);
    late.wrote(b, ModelRead, first + 830ms, first + 830ms, 800ms);
    EXPECT_TRUE(late.takeLate(reply(), LateReplies::Waiting{&ModelRead, b}, 4500ms));
}

// A relay not heard yet, whose replies to a request's three tries are damaged: the station
// search's try of the very same frame that follows takes its good answer as certain (the
// damaged replies settle nothing, and an answer of that earlier request would say as well
// that the relay is at that station).
TEST(LateReplies, ASearchsAnswerIsNotMadeUncertainByAnEarlierRequestOfItsVeryFrame)
{
    int n = 0;
    ScriptedSerialLine line([&](const Bytes&) {
        Bytes r = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "010041");
        if (++n <= 3) r[r.size() - 2] = r[r.size() - 2] == '0' ? '1' : '0';
        return std::vector<ScriptedSerialLine::Delivery>{{5ms, r}};
    });
    DorvikExchange exchange(line);
    EXPECT_EQ(exchange.exchange(ModelRead, ExchangeOp::ModelRead).result, ExchangeResult::Failed);
    const DorvikOutcome probe = exchange.exchange(ModelRead, ExchangeOp::ModelRead, false, DorvikMaxTries, true);
    EXPECT_EQ(probe.result, ExchangeResult::Answered);
    EXPECT_FALSE(probe.uncertain);
}
