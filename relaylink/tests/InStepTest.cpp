// The line in step: a relay that takes one frame at a time (a frame that comes while it
// works on another or talks is lost, or on a half-duplex line heard damaged) never meets
// a frame of the programs' while a reply may be on the wire; a lost or damaged reply costs
// one send again and at most one fence exchange, the fence an exchange of its own; lost
// replies are never learnt as a late relay; a refusal reaches the request that drew it.
// Both exchange rules, on the in-memory line with its virtual clock and the test relay.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/RelayDevice.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualLineRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace relaylink;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using relaytest::ScriptedSerialLine;
using relaytest::VirtualLineRunner;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);

// A request: its frame and Dorvik's exchange op for it.
struct Asked {
    DeviceFrame frame;
    int op;
};
Asked stateRead(char kind) { return {DeviceFrame(Station, DeviceCommand::CmdStateRead, std::string(1, kind) + "FF"), ExchangeOp::StateRead15}; }
Asked stateWrite(int index) { return {DeviceFrame(Station, DeviceCommand::CmdStateWrite, "M0" + std::to_string(index) + "1"), ExchangeOp::StateWrite}; }
const Asked ModelRead{DeviceFrame(Station, DeviceCommand::CmdModelRead, ""), ExchangeOp::ModelRead};
const Asked IdRead{DeviceFrame(Station, DeviceCommand::CmdIdRead, ""), ExchangeOp::IdRead};
const Asked Stop{DeviceFrame(Station, DeviceCommand::CmdStop, ""), ExchangeOp::Stop};

enum class Rule { Selvan, Dorvik };
const char* name(Rule r) { return r == Rule::Selvan ? "Selvan" : "Dorvik"; }
Millis waitOf(Rule r) { return r == Rule::Selvan ? SelvanReplyWait : DorvikReadTotal; }

struct Outcome {
    bool answered = false;
    bool refused = false;
    std::string data;
    int sends = 0;
};

// One request by `rule`'s exchange, blocking; `user`: the user waits on it.
Outcome ask(Rule rule, ScriptedSerialLine& line, const Asked& a, bool user = false)
{
    Outcome out;
    if (rule == Rule::Selvan) {
        SelvanExchange exchange(line);
        const SelvanOutcome o = exchange.exchange(a.frame, user);
        out = {o.accepted(), o.refused(), o.accepted() ? std::string(o.reply.data()) : "", o.sends};
    } else {
        DorvikExchangeTask task(line, a.frame, a.op, false, DorvikMaxTries, false, 0, user);
        runBlocking(line, task);
        const DorvikOutcome& o = task.outcome();
        const bool answered = o.result == ExchangeResult::Answered;
        out = {answered, !answered && o.refused(), answered ? std::string(o.reply.data()) : "", o.tries};
    }
    return out;
}

std::vector<std::string> commands(const ScriptedSerialLine& line)
{
    std::vector<std::string> out;
    for (const Bytes& f : line.written) out.emplace_back(f.begin() + 5, f.begin() + 7);
    return out;
}
// The frames from `from` on that are fences (reads that none of these tests asks itself).
long fences(const ScriptedSerialLine& line, std::size_t from = 0)
{
    const auto c = commands(line);
    return std::count_if(c.begin() + static_cast<std::ptrdiff_t>(from), c.end(),
                         [](const std::string& s) { return s == "XR" || s == "SR"; });
}
std::string joined(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
}

// A relay whose marker and high-speed states differ, so that a read that took the other
// kind's answer shows.
void distinctStates(RelayDevice& d)
{
    d.state.settings = "10000";
    d.state.states['M'] = "101010101010101";
    d.state.states['H'] = "011001100110011";
}

} // namespace

// A poll of reads whose answers have one shape (markers, then high-speed counters,
// twice), on a relay that takes one frame at a time: one reply lost, damaged or cut short
// at any position costs that read one send again, and the read after it one fence
// exchange at most; no frame is lost on the way, and each read shows its own states.
// (Before, the fence went right behind the request's frame and the relay lost the request;
// then each request was fenced again, up to 10.5 s.)
TEST(InStep, ALostOrDamagedReplyCostsOneSendAgainAndAtMostOneFenceOnARelayThatTakesOneFrameAtATime)
{
    const std::vector<std::pair<const char*, RelayFault>> faults = {
        {"lost", RelayFault::silence()}, {"damaged", RelayFault::badChecksum()}, {"cut short", RelayFault::shortReply()}};
    const std::vector<Asked> poll = {stateRead('M'), stateRead('H'), stateRead('M'), stateRead('H'), ModelRead};
    for (Rule rule : {Rule::Selvan, Rule::Dorvik})
        for (const auto& [what, fault] : faults)
            for (int at = 0; at < 4; ++at) {
                SCOPED_TRACE(std::string(name(rule)) + ", " + what + " at read " + std::to_string(at));
                RelayDevice device;
                distinctStates(device);
                if (at > 0) device.injectFault("CR", RelayFault::pass(at));
                device.injectFault("CR", fault);
                ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
                line.takes = ScriptedSerialLine::Takes::OneFrame;
                for (const Asked& a : poll) {
                    const Outcome o = ask(rule, line, a);
                    ASSERT_TRUE(o.answered) << joined(commands(line));
                    if (a.frame.command() == DeviceCommand::CmdStateRead) {
                        EXPECT_EQ(o.data, device.state.states[a.frame.parameters()[0]]) << "another read's states";
                    }
                }
                EXPECT_TRUE(line.lostFrames.empty()) << "a frame written while the relay was busy: " << joined(commands(line));
                EXPECT_LE(fences(line), 1) << joined(commands(line));
                EXPECT_EQ(line.written.size() - static_cast<std::size_t>(fences(line)), poll.size() + 1)
                    << "one send again: " << joined(commands(line));
            }
}

// On a healthy relay the frames are the programs' own: no fence while nothing is owed,
// none for a reply still on its way. A command of the user's that comes while a poll's
// reply is on the wire (the poll left when the user's command took the line) waits for
// that reply and goes alone; the relay, which takes one frame at a time, loses nothing.
TEST(InStep, AUsersCommandThatMeetsAPollsReplyOnTheWireWaitsForItAndAddsNoFrame)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik}) {
        SCOPED_TRACE(name(rule));
        RelayDevice device;
        distinctStates(device);
        ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
        line.takes = ScriptedSerialLine::Takes::OneFrame;
        {
            VirtualLineRunner runner(line);
            const Asked poll = stateRead('M');
            std::shared_ptr<LineTask> task;
            if (rule == Rule::Selvan) task = std::make_shared<SelvanExchangeTask>(line, poll.frame, SelvanMaxSends);
            else task = std::make_shared<DorvikExchangeTask>(line, poll.frame, poll.op, true, DorvikMaxTries);
            runner.start(task, [] {}, [] {});
            runner.runFor(5ms);   // written, its reply not in yet
            ASSERT_EQ(line.written.size(), 1u);
            runner.abandon();
        }
        const Outcome stop = ask(rule, line, Stop, true);
        EXPECT_TRUE(stop.answered);
        EXPECT_EQ(joined(commands(line)), "CR ST");
        EXPECT_TRUE(line.lostFrames.empty());
        const Outcome read = ask(rule, line, stateRead('H'));
        EXPECT_EQ(read.data, device.state.states['H']);
        EXPECT_EQ(joined(commands(line)), "CR ST CR");
    }
}

// A write of blocks on a half-duplex line whose relay hears a frame that meets its reply
// damaged: one acknowledgement garbled on its way costs that block one send again and the
// next block at most one fence exchange; no block reaches the relay damaged, none is
// refused. (Before, the next block went right behind its fence, met the fence's answer on
// the wire and was refused, which stopped the write with the relay's program cleared.)
TEST(InStep, AGarbledAcknowledgementOnAHalfDuplexLineFailsNoWrite)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik})
        for (int at = 0; at < 3; ++at) {
            SCOPED_TRACE(std::string(name(rule)) + ", acknowledgement " + std::to_string(at) + " garbled");
            RelayDevice device;
            distinctStates(device);
            if (at > 0) device.injectFault("CW", RelayFault::pass(at));
            device.injectFault("CW", RelayFault::badChecksum());
            ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
            line.takes = ScriptedSerialLine::Takes::HalfDuplex;
            for (int i = 1; i <= 5; ++i) {
                const Outcome o = ask(rule, line, stateWrite(i));
                ASSERT_TRUE(o.answered) << "write " << i << ": " << joined(commands(line));
            }
            EXPECT_TRUE(line.lostFrames.empty()) << joined(commands(line));
            EXPECT_LE(fences(line), 1) << joined(commands(line));
        }
}

// A relay that is silent for a few frames and then answers every frame at once: its
// lost replies are not taken for lateness. The next request is answered with at most one
// fence exchange (its sends another read each) and one send again, all within the rule's
// three frames, where the relay answered at least one fence and one frame of its own
// (silent for 5 frames, the relay ignored both its fences: the request after it is); a
// silent exchange after it costs the rule's own three frames (2.4 s Selvan, 1.8 s Dorvik),
// not a learnt wait. (Before, the answers of the next request's tries were given by the
// order to the lost tries and dropped, and the relay's time was learnt as 1.9-4.0 s.)
TEST(InStep, ARelaySilentForAFewFramesIsNotLearntAsLate)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik})
        for (int silent : {3, 4, 5}) {
            SCOPED_TRACE(std::string(name(rule)) + ", silent for " + std::to_string(silent) + " frames");
            RelayDevice device;
            distinctStates(device);
            device.injectFault("", RelayFault::silence(silent));
            ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
            line.takes = ScriptedSerialLine::Takes::OneFrame;
            ask(rule, line, stateRead('M'));   // three tries silent
            std::size_t before = line.written.size();
            Outcome next = ask(rule, line, stateRead('H'));
            EXPECT_LE(line.written.size() - before, 3u) << "the rule's frames: " << joined(commands(line));
            if (silent == 5) {
                before = line.written.size();
                next = ask(rule, line, stateRead('H'));
            }
            EXPECT_TRUE(next.answered) << joined(commands(line));
            EXPECT_EQ(next.data, device.state.states['H']);
            const auto fenced = static_cast<std::size_t>(fences(line, before));
            EXPECT_LE(fenced, 2u) << "one fence exchange: " << joined(commands(line));
            EXPECT_LE(line.written.size() - before - fenced, 2u) << "a send and one again: " << joined(commands(line));
            EXPECT_EQ(line.lateReplies().tryWait(waitOf(rule), line.now()), waitOf(rule)) << "a lateness learnt";
            device.injectFault("", RelayFault::silence(3));
            const Millis start = line.now();
            EXPECT_FALSE(ask(rule, line, stateRead('M')).answered);
            EXPECT_LE(line.now() - start, 3 * waitOf(rule) + ReplyTimeMargin) << joined(commands(line));
        }
}

// Faults in a row on one open line (a reply 12 bytes too long, one in two pieces, noise
// with a false head before a refusal): each request after one takes its own answer with
// one send again and a fence at most, and a clean refusal then costs one send.
TEST(InStep, FaultsInARowEachCostTheirOwnRequestAndNoMore)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik}) {
        SCOPED_TRACE(name(rule));
        RelayDevice device;
        distinctStates(device);
        int frame = 0;
        const auto relay = ScriptedSerialLine::relay(device, 20ms);
        ScriptedSerialLine line([&](const Bytes& f) {
            auto out = relay(f);
            ++frame;
            if (out.empty()) return out;
            Bytes& r = out.back().bytes;
            if (frame == 1) r.insert(r.end() - 3, 12, '0');                 // too long
            if (frame == 3) {                                              // in two pieces
                const Bytes rest(r.begin() + 6, r.end());
                r.resize(6);
                out.push_back({out.back().after + 200ms, rest});
            }
            return out;
        });
        line.takes = ScriptedSerialLine::Takes::OneFrame;
        EXPECT_TRUE(ask(rule, line, stateRead('M')).answered);
        const Outcome h = ask(rule, line, stateRead('H'));
        EXPECT_EQ(h.data, device.state.states['H']);
        const Outcome m = ask(rule, line, stateRead('M'));
        EXPECT_EQ(m.data, device.state.states['M']);
        device.injectFault("CR", RelayFault::refuse('4', rule == Rule::Selvan ? 1 : DorvikMaxTries));
        const std::size_t before = line.written.size();
        const Outcome refused = ask(rule, line, stateRead('H'));
        EXPECT_TRUE(refused.refused);
        EXPECT_EQ(line.written.size() - before, rule == Rule::Selvan ? 1u : 3u) << joined(commands(line));
    }
}

// A poll's read whose reply was lost, the fence's first answer lost too, and the user's
// Stop refused: the Stop is shown refused, after the sends the relay's order requires
// (the first refusal may have been the poll's), never as "no reply"; no fence's answer or
// refusal is taken by it.
TEST(InStep, ARefusalAfterALostReplyReachesTheCommandThatDrewIt)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik})
        for (bool fenceLost : {false, true}) {
            SCOPED_TRACE(std::string(name(rule)) + (fenceLost ? ", the fence's first answer lost" : ""));
            RelayDevice device;
            distinctStates(device);
            device.injectFault("CR", RelayFault::silence(3));
            if (fenceLost) device.injectFault("XR", RelayFault::silence(1));
            device.injectFault("ST", RelayFault::refuse('2', -1));
            ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
            line.takes = ScriptedSerialLine::Takes::OneFrame;
            ask(rule, line, stateRead('M'));
            const Outcome stop = ask(rule, line, Stop, true);
            EXPECT_TRUE(stop.refused) << joined(commands(line));
            // Selvan never sends a refused frame again; Dorvik tries every failure three
            // times. One send more where the first refusal could have been the poll's; the
            // fence between them is one of the rule's frames.
            const auto c = commands(line);
            EXPECT_LE(std::count(c.begin(), c.end(), "ST"), 2) << joined(c);
            EXPECT_LE(stop.sends, rule == Rule::Selvan ? SelvanMaxSends : DorvikMaxTries) << joined(c);
        }
}

// A relay that refuses the fence (a locked relay, '3') or ignores it: the read that needed
// it still takes its own answer, and the fence is not used again on that line.
TEST(InStep, ARelayThatRefusesOrIgnoresTheFenceCostsTheReadsNothing)
{
    for (Rule rule : {Rule::Selvan, Rule::Dorvik})
        for (bool refuse : {true, false}) {
            SCOPED_TRACE(std::string(name(rule)) + (refuse ? ", \"XR\" refused" : ", \"XR\" ignored"));
            RelayDevice device;
            distinctStates(device);
            device.injectFault("XR", refuse ? RelayFault::refuse('3', -1) : RelayFault::silence(-1));
            ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
            line.takes = ScriptedSerialLine::Takes::OneFrame;
            for (int round = 0; round < 2; ++round) {
                device.injectFault("CR", RelayFault::silence(1));
                const Outcome m = ask(rule, line, stateRead('M'));
                EXPECT_EQ(m.data, device.state.states['M']);
                const Outcome h = ask(rule, line, stateRead('H'));
                EXPECT_EQ(h.data, device.state.states['H']) << joined(commands(line));
            }
            // A refusal of the fence cannot be told from one of the read left behind it,
            // and costs a fence the relay answers at once; one it ignores costs its wait
            // once, and the fence the relay answered goes from then on.
            const auto c = commands(line);
            EXPECT_LE(std::count(c.begin(), c.end(), "XR"), refuse ? 2 : 1) << joined(c);
            EXPECT_TRUE(line.lostFrames.empty()) << joined(c);
        }
}

// Dorvik's check that a silent relay answers at its number at all goes alone: "IR" three
// times after the model read's three tries, 3.6 s in all, no fence before it.
TEST(InStep, DorviksCheckOfASilentRelayIsItsOwnFramesOnly)
{
    RelayDevice device;
    device.injectFault("", RelayFault::silence(-1));
    ScriptedSerialLine line(ScriptedSerialLine::relay(device, 20ms));
    EXPECT_FALSE(ask(Rule::Dorvik, line, ModelRead).answered);
    EXPECT_FALSE(ask(Rule::Dorvik, line, IdRead).answered);
    EXPECT_EQ(joined(commands(line)), "MR MR MR IR IR IR");
    EXPECT_EQ(line.now(), 6 * DorvikReadTotal);
}
