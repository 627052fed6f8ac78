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

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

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

// Where the first frame from `from` on that asks `f` stands in what was written (a fence
// may go before a request's frame); nullopt when none does.
std::optional<std::size_t> indexOf(const ScriptedSerialLine& line, const DeviceFrame& f, std::size_t from = 0)
{
    for (std::size_t i = from; i < line.written.size(); ++i)
        if (std::equal(line.written[i].begin(), line.written[i].end(), f.bytes().begin(), f.bytes().end())) return i;
    return std::nullopt;
}
// The number the relay's answer to that frame carries.
int numberOf(const ScriptedSerialLine& line, const DeviceFrame& f, std::size_t from = 0)
{
    const std::optional<std::size_t> i = indexOf(line, f, from);
    return i ? static_cast<int>((*i + 1) % 10) : -1;
}
// How many frames asked `f`.
long framesAsking(const ScriptedSerialLine& line, const DeviceFrame& f)
{
    return std::count_if(line.written.begin(), line.written.end(), [&](const Bytes& w) {
        return std::equal(w.begin(), w.end(), f.bytes().begin(), f.bytes().end());
    });
}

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
// after goes out at once when "MR" was answered (a fence first when it was not: a refusal
// of it could not be told from one of "SR") and takes its own answer; the next "MR"
// request (the relay answering at once again) takes its own answer, never one of theirs.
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
                if (inTime) {
                    // Only while the answered "MR"'s last try may still be answered.
                    EXPECT_LE(line.writeTimes.at(mrFrames), std::max(before, lastMr + ReplyTimeMargin))
                        << "\"SR\" is held by the answered \"MR\"";
                }
                // Its answer comes behind the last "MR" reply: within its tries when they
                // last so long.
                if (lastMr + delay <= before + 3 * rule.wait) {
                    EXPECT_TRUE(sr.answered);
                }
                if (sr.answered) {
                    EXPECT_EQ(sr.number, numberOf(line, SystemRead, mrFrames));
                }
                const std::size_t srFrames = line.written.size() - mrFrames;

                late = false;
                const Millis srEnded = line.now();
                const Result next = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(next.answered);
                EXPECT_EQ(next.number, numberOf(line, ModelRead, mrFrames + srFrames)) << "its own answer, not a late one";
                // Not held for the late replies beyond the limit of the latest try owed (the
                // relay, once it has shown it answers late, is waited for as long).
                EXPECT_LE(line.writeTimes[mrFrames + srFrames],
                          std::max(srEnded, line.writeTimes[mrFrames + srFrames - 1] + LateReplyLimit + ReplyInFlight));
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
// nothing else owed on the line. Another station's is nobody's: it is dropped and the wait
// goes on (not a failed try), and the frame's own answer that comes after is taken at the
// first try. Another command's is the relay's reply to the frame (it answers each frame
// once, in order) that echoes the wrong command: a bad reply, sent again at once; the
// answer that comes then is the frame's.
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
                const bool station = stray[3] != '1';
                int frames = 0;
                ScriptedSerialLine line([&, stray = stray](const Bytes&) {
                    ++frames;
                    return std::vector<ScriptedSerialLine::Delivery>{
                        {20ms, stray}, {100ms, DeviceReply::build(Station, DeviceCommand::CmdModelRead, "010041")}};
                });
                const Result r = rule.exchange(line, ModelRead, driver);
                EXPECT_TRUE(r.answered);
                EXPECT_EQ(r.number, 1);
                EXPECT_EQ(line.written.size(), station ? 1u : 2u);
                if (station) {
                    EXPECT_EQ(line.writeTimes.at(0), 0ms);
                    EXPECT_EQ(r.late, 1);
                } else {
                    EXPECT_EQ(line.writeTimes.at(1), 20ms) << "sent again at once";
                }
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

// A reply of an earlier request that begins while a station search's frame is still on
// the line (the search asks at once, after the request failed) cannot be that frame's
// answer on a line that knows its byte time: it is dropped, and the frame's own answer
// that follows is taken, as certain.
TEST(LateReplies, AReplyBegunBeforeTheRelayCouldHearTheFrameIsNotItsAnswer)
{
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        // The first request's frames go unanswered but the last, whose reply comes 2 ms
        // after the search's frame is written; the search's own answer 30 ms after it.
        relay.answer = [&](DeviceCommand, int n) {
            if (n < 3) return NumberedRelay::Answer{0ms, false, true};
            if (n == 3) return NumberedRelay::Answer{rule.wait + 2ms};
            return NumberedRelay::Answer{30ms};
        };
        ScriptedSerialLine line(relay.responder());
        line.wireTimed = true;
        EXPECT_FALSE(rule.exchange(line, ModelRead, Driver::Blocking).answered);
        bool answered = false, uncertain = true;
        int number = -1;
        if (rule.exchange == dorvik) {
            const DorvikOutcome o = DorvikExchange(line).exchange(ModelRead, ExchangeOp::ModelRead, false, 1, true);
            answered = o.result == ExchangeResult::Answered;
            uncertain = o.uncertain;
            number = answerNumber(o.reply);
        } else {
            const SelvanOutcome o = SelvanExchange(line).sendFrame(ModelRead, true);
            answered = o.accepted();
            uncertain = o.uncertain;
            number = answerNumber(o.reply);
        }
        EXPECT_EQ(line.writeTimes.at(3), 3 * rule.wait);
        EXPECT_TRUE(answered);
        EXPECT_EQ(number, 4);
        EXPECT_EQ(line.written.size(), 4u);
        EXPECT_FALSE(uncertain) << "the earlier request's reply came";
    }
}

// A frame of another command after a failed exchange: the failed one drew no answer, so
// a refusal of its could not be told from one of the new frame's, and a fence goes right
// before it; the failed one's late answer that comes meanwhile is dropped, and the new
// frame takes its own answer at its first try.
TEST(LateReplies, ALateReplyOfAFailedExchangeIsNotTakenByAnotherCommand)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            // The first "MR" answered 100 ms past its request's last try, the retries'
            // replies lost; the other frames 300 ms after their frame (behind the late
            // reply).
            relay.answer = [&](DeviceCommand c, int n) {
                if (c != DeviceCommand::CmdModelRead) return NumberedRelay::Answer{300ms};
                if (n == 1) return NumberedRelay::Answer{3 * rule.wait + 100ms};
                return NumberedRelay::Answer{0ms, false, true};
            };
            ScriptedSerialLine line(relay.responder());
            EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
            const Millis failedAt = line.now();
            const Result sr = rule.exchange(line, SystemRead, driver);
            const std::optional<std::size_t> own = indexOf(line, SystemRead);
            ASSERT_TRUE(own.has_value());
            EXPECT_EQ(line.writeTimes.at(*own), failedAt) << "held";
            EXPECT_TRUE(sr.answered);
            EXPECT_EQ(sr.number, numberOf(line, SystemRead));
            EXPECT_EQ(framesAsking(line, SystemRead), 1);
        }
}

// A user's command started during a poll: the poll's task is left on the runner while
// its "MR" reply is late by 0.6-3.5 s (the relay not heard yet). A command of another
// command ("SR", whose answer can be told from the poll's) goes at once; one of the same
// ("MR") puts the line back in step with a fence exchange first, begun at once, one of its
// rule's frames; each takes its own answer, which comes behind the late one, never the
// left one's.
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
                const DeviceFrame& asked = sameCommand ? ModelRead : SystemRead;
                const Result r = rule.exchange(line, asked, Driver::Blocking);
                const std::optional<std::size_t> own = indexOf(line, asked, 1);
                ASSERT_TRUE(own.has_value());
                EXPECT_EQ(line.writeTimes.at(1), 200ms);
                if (sameCommand) {
                    EXPECT_GE(*own, 2u) << "a fence first where the answers have one shape";
                    for (std::size_t i = 1; i < *own; ++i)
                        EXPECT_TRUE(line.written[i][5] == 'X' || line.written[i][5] == 'S') << "frame " << i;
                } else {
                    EXPECT_EQ(*own, 1u);
                }
                // The fences are frames of the command's rule: its answer is taken when it
                // comes within the rule's three frames.
                EXPECT_LE(line.written.size(), 1u + 3u);
                if (delay + 10ms <= line.writeTimes.at(1) + 3 * rule.wait) {
                    EXPECT_TRUE(r.answered);
                }
                if (r.answered) {
                    EXPECT_EQ(r.number, numberOf(line, asked, 1)) << "took the left one's reply";
                }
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

// A request none of whose tries was answered, its replies lost or late: the next request
// of its shape never takes them. They are overdue once its tries are over: a fence goes at
// once, and the next request once its answer, which comes after them, is in; it takes its
// own answer (at once when they were lost, behind them when they are late).
TEST(LateReplies, ARequestNoTryOfWhichWasAnsweredLendsItsRepliesToNoLaterRequest)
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
                        if (const auto own = indexOf(line, f, before)) firstWrite = line.writeTimes[*own];
                        if (!accepted(rule, *task)) return std::nullopt;
                        return answerNumber(replyOf(rule, *task));
                    };
                    Millis firstRead{0}, next{0};
                    ASSERT_EQ(read(stateM, firstRead), std::nullopt);
                    const Millis lastTry = line.writeTimes.back();
                    const std::size_t fence = line.written.size();
                    const std::optional<int> taken = read(stateT, next);
                    ASSERT_TRUE(taken.has_value());
                    EXPECT_EQ(*taken, numberOf(line, stateT)) << "the next read took the first one's reply";
                    EXPECT_EQ(line.writeTimes.at(fence), lastTry + rule.wait) << "held";
                    const std::size_t own = indexOf(line, stateT, fence).value_or(0);
                    ASSERT_GT(own, fence);
                    for (std::size_t i = fence; i < own; ++i)
                        EXPECT_TRUE(std::string("XSM").find(static_cast<char>(line.written[i][5])) != std::string::npos && line.written[i][6] == 'R') << "frame " << i << ": no fence";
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

// A poll's value read refused late, left for the user's Stop: the Stop goes once the
// read's refusal has come, or a fence's answer behind it (a refusal names no command: the
// read's could not be told from the Stop's), and takes its own answer in its first try
// (Selvan would say the Stop was refused and never send it again; Dorvik would send it
// twice).
TEST(LateReplies, ARefusalOfALeftPollIsNotTakenByTheUsersStop)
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
            EXPECT_EQ(framesAsking(line, stop), 1) << "the Stop was sent again";
        }
}

// A relay that refuses a value read 1 s late and answers the state reads at once: the
// value read's first refusal comes during its retry and ends it, refused; the retry's
// refusal is still to come. No state read takes it: the first waits for it (behind a
// fence once it is overdue), and each takes its own answer at its first try.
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
            const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
            while (line.now() < until) {
                const long before = framesAsking(line, stateM);
                const auto state = read(stateM, ExchangeOp::StateRead15);
                ++reads;
                ASSERT_TRUE(accepted(rule, *state)) << "state read " << reads << " took a refusal";
                EXPECT_EQ(framesAsking(line, stateM), before + 1) << "state read " << reads << " was sent again";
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

// A relay heard answering late once (1.5 s), then silent: the late reply answered its
// request with a later try still owed, which the order may give it (a lost reply is no
// late one): it shows only the least the relay took, from that later try. The next request
// of its shape puts the line back in step first (a fence exchange, each send another
// read, all of them silent here) within its rule's frames: its frames go at that pace and
// it fails after three of them.
TEST(LateReplies, ARelayLateOnceThenSilentCostsTheRulesOwnTries)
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
            // At most the least it took (from the second try) and the margin.
            const Millis tryWait = line.lateReplies().tryWait(rule.wait, line.now());
            EXPECT_LE(tryWait, std::max(rule.wait, 1500ms + 5ms - line.writeTimes.at(2) + ReplyTimeMargin))
                << "a lateness learnt from the order";
            const std::size_t silentFrom = line.written.size();
            const Millis start = line.now();
            ASSERT_FALSE(read());
            const std::optional<std::size_t> first = indexOf(line, ModelRead, silentFrom);
            ASSERT_TRUE(first.has_value());
            const std::size_t fences = *first - silentFrom;
            EXPECT_LE(fences, 2u);
            EXPECT_EQ(line.writeTimes.at(*first), start + static_cast<int>(fences) * tryWait);
            EXPECT_EQ(line.written.size(), silentFrom + 3) << "three frames, the fences among them";
            EXPECT_EQ(line.now(), start + 3 * tryWait) << "three frames at that pace";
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
// reply length ("CR T") takes its own answer (behind a fence: the second reply was still
// owed), not the second "CR M" reply.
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
            EXPECT_EQ(answerNumber(replyOf(rule, *next)), numberOf(line, stateT)) << "\"CR T\" took the second \"CR M\" reply";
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
        EXPECT_NE(late.take(reply, LateReplies::Waiting{&at4, r4, true, probe}, 1005ms), LateReplies::Take::Own);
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
    ASSERT_EQ(late.take(reply(), LateReplies::Waiting{&ModelRead, heard}, 5ms), LateReplies::Take::Own);
    const RequestId a = late.newRequest();
    for (Millis at : {1000ms, 1800ms, 2600ms}) late.wrote(a, ModelRead, at, at, 800ms);
    const RequestId b = late.newRequest();
    const Millis first = late.heldUntil(ModelRead, b, 3400ms).value_or(3400ms);
    late.wrote(b, ModelRead, first, first, 800ms);
    late.wrote(b, ModelRead, first + 830ms, first + 830ms, 800ms);
    EXPECT_NE(late.take(reply(), LateReplies::Waiting{&ModelRead, b}, 4500ms), LateReplies::Take::Own);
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

// A reply lost, then a refusal: a poll's read left for the user's command while its try
// waits, its reply lost (or every try of a poll's read lost, the read failed), and the
// relay refuses the user's command. A refusal names no command: the poll's could not be
// told from the command's. The command waits for its own answer while it may come right
// behind the refusal, then sends once more (after a fence where tries of the poll are owed
// still): that refusal is its own, and it is said refused (never as no reply). Selvan sends
// a frame refused in step no more; Dorvik tries every failure three times, a fence among
// them.
TEST(LateReplies, ARefusalAfterALostReplyIsTheRefusedCommandsAtItsFirstSend)
{
    const DeviceFrame stateM(Station, DeviceCommand::CmdStateRead, "MFF");
    const DeviceFrame run(Station, DeviceCommand::CmdRun, "");
    for (const Rule& rule : Rules)
        for (bool failed : {false, true}) {
            SCOPED_TRACE(std::string(rule.name) + (failed ? ", the poll's read failed" : ", the poll's read left"));
            NumberedRelay relay;
            relay.answer = [&](DeviceCommand c, int) {
                if (c == DeviceCommand::CmdStateRead) return NumberedRelay::Answer{0ms, false, true};
                return NumberedRelay::Answer{20ms, c == DeviceCommand::CmdRun};
            };
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            VirtualLineRunner runner(line);
            runner.start(pollTask(rule, line, stateM, ExchangeOp::StateRead15), [] {}, [] {});
            if (failed) {
                ASSERT_TRUE(runner.runUntilIdle());
            } else {
                runner.runFor(300ms);
                runner.abandon();
            }
            const auto user = userTask(rule, line, run, ExchangeOp::Run);
            runBlocking(line, *user);
            const std::optional<std::size_t> first = indexOf(line, run);
            ASSERT_TRUE(first.has_value());
            const bool refused = rule.exchange == dorvik
                ? static_cast<const DorvikExchangeTask&>(*user).outcome().refused()
                : static_cast<const SelvanExchangeTask&>(*user).outcome().refused();
            EXPECT_TRUE(refused);
            // Selvan's run sent twice at most (once more after the poll's refusal could not
            // be told from its own), a fence between where the poll's tries are owed still;
            // Dorvik's three tries, a fence among them.
            const auto frames = static_cast<long>(line.written.size() - *first);
            if (rule.exchange == dorvik) {
                EXPECT_EQ(frames, DorvikMaxTries);
            } else {
                EXPECT_LE(frames, SelvanMaxSends);
                EXPECT_EQ(framesAsking(line, run), 2) << "the run was sent again";
            }
            const long sends = frames;
            // The first refusal's doubt costs a reply's time after it and a fence exchange;
            // where the poll's other tries are owed still (their replies may come first), the
            // rule's wait of that send.
            const Millis doubt = failed ? rule.wait : 20ms + ReplyTimeMargin;
            EXPECT_LE(line.now(), line.writeTimes.at(*first) + doubt + 3 * 20ms + (sends - 1) * 20ms + 1ms);
        }
}

// Noise that looks like an answer's head (STX '#') 10 ms before a refusal: the refusal
// begins a reply again, and is read as it comes; the refused requests that follow, without
// noise, are each refused at their first send (Dorvik: three sends, each refused at once).
// (Before, the try counted the answer's length from the false head and waited out its
// time, and the later refusals were taken for the earlier tries' own.)
TEST(LateReplies, ARefusalBehindAFalseHeadIsReadAtOnce)
{
    const DeviceFrame write(Station, DeviceCommand::CmdStateWrite, "M011");
    for (const Rule& rule : Rules) {
        SCOPED_TRACE(rule.name);
        NumberedRelay relay;
        bool noise = true;
        relay.answer = [&](DeviceCommand, int) {
            NumberedRelay::Answer a{30ms, true};
            if (noise) {
                a.noise = {STX, '#', '0', '1'};
                a.noiseAfter = 20ms;
            }
            return a;
        };
        ScriptedSerialLine line(relay.responder());
        const long sends = rule.exchange == dorvik ? DorvikMaxTries : 1;
        for (int request = 0; request < 3; ++request) {
            SCOPED_TRACE("request " + std::to_string(request + 1));
            const std::size_t before = line.written.size();
            const auto user = userTask(rule, line, write, ExchangeOp::StateWrite);
            runBlocking(line, *user);
            const bool refused = rule.exchange == dorvik
                ? static_cast<const DorvikExchangeTask&>(*user).outcome().refused()
                : static_cast<const SelvanExchangeTask&>(*user).outcome().refused();
            EXPECT_TRUE(refused);
            EXPECT_EQ(static_cast<long>(line.written.size() - before), sends);
            EXPECT_LE(line.now(), line.writeTimes.at(before) + sends * 30ms + 1ms);
            noise = false;
        }
    }
}

// The device goes away as a request's frame is written (a cable pulled): the line closes
// itself, and the exchange ends at once, blocking or on the runner, with no more tries.
// (Before, a blocking try waited out its time, and the exchange went on through its tries.)
TEST(LateReplies, AnExchangeEndsAtOnceWhenItsDeviceGoesAway)
{
    for (const Rule& rule : Rules)
        for (Driver driver : {Driver::Blocking, Driver::Runner}) {
            SCOPED_TRACE(std::string(rule.name) + ", " + name(driver));
            NumberedRelay relay;
            ScriptedSerialLine line(relay.responder());
            hear(line, rule);
            line.hangUpAtFrame = line.written.size();
            const Millis start = line.now();
            EXPECT_FALSE(rule.exchange(line, ModelRead, driver).answered);
            EXPECT_EQ(line.now(), start) << "waited on a line that is gone";
            EXPECT_EQ(line.written.size(), 2u) << "tried again";
        }
}
