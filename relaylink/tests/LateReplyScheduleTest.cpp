// Thousands of seeded schedules on a relay whose replies are lost, late by up to 4 s (for
// a stretch of frames, now and then, or one in twenty by seconds, the frames meanwhile
// answered right behind it), refused (at once or late), jittered, in pieces, damaged, and
// mixed with noise on the line, with the polls' reads on the runner and the user's
// commands between them (reads of the very frame a poll left, run and stop, forced
// states), by both exchange rules. Every reply carries a tag that says which frame it
// answers (byte 4, which neither program reads), so every reply a request takes is
// checked against the truth, and every request is timed:
// - a request takes only a reply of its own frames (never a fence's, a refusal included),
//   or of an earlier request of its very frame asked while the user waits and not before a
//   change of the relay, without exception, where the relay refuses as well (a refusal
//   names no command); the wrong takes are printed beside the figure of the rules before
//   the relay's order alone decided;
// - a relay that never answers late holds no request for another's reply beyond the
//   reply's time on the wire (one lost reply costs one try);
// - a relay whose every reply is D late costs each read about D once it has shown it, and
//   twice that after a lost reply (the reply owed before it, or a fence's).
#include "relaylink/DeviceReply.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualLineRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace relaylink;
using relaytest::ScriptedSerialLine;
using relaytest::VirtualLineRunner;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);
constexpr std::string_view Tags = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// How the relay treats the frames of one kind of schedule.
struct Profile {
    const char* name;
    double loss = 0;                  // replies lost
    double late = 0;                  // replies late by lateMin .. lateMax
    Millis lateMin{700}, lateMax{4000};
    double refuse = 0;                // frames refused
    double lateRefusal = 0;           // of the refusals, those that come late
    std::optional<Millis> everyLate;  // every reply this late
    bool userCommands = true;         // the user's commands between the polls
    bool valueReadsRefusedLate = false;   // every value read refused, 0.7-1.5 s late
    // A stretch of 3-25 frames answered 1-3.5 s late begins at a frame with this chance,
    // and the user asks the very frame the poll left half the time.
    double stretch = 0;
    double noise = 0;                 // a burst of 1-30 random bytes with STX and ETX among them
    Millis piecesApart{0};            // each reply in two pieces up to this far apart
    Millis jitter{0};                 // each reply's time this much either side of 200 ms
    double damaged = 0;               // replies with one byte changed on the way
    // The wrong takes of the rules before the relay's order alone decided, Selvan's and
    // Dorvik's, as this test counts them.
    int before[2] = {0, 0};
};

// A relay that never answers later than it has shown, and nothing on the line that could
// make a reply look later than it was.
bool steady(const Profile& p)
{
    return !p.everyLate && p.late == 0 && p.lateRefusal == 0 && !p.valueReadsRefusedLate && p.stretch == 0
        && p.piecesApart == 0ms && p.jitter == 0ms;
}

// The relay refuses frames: a refusal names no command.
bool refuses(const Profile& p) { return p.refuse > 0 || p.valueReadsRefusedLate; }

struct Fate {
    Bytes frame;
    Bytes reply;          // empty when lost
    Millis written{0};
    Millis delay{0};      // from the frame to the reply whole
    Millis arrives{0};
};

// The relay: decides each frame's fate from the schedule's seed and tags its reply.
class TruthRelay {
public:
    TruthRelay(const Profile& p, std::uint32_t seed) : p_(p), rng_(seed) {}

    // Answers on `line`, whose clock says when each frame came.
    ScriptedSerialLine::Responder responder(const ScriptedSerialLine* const& line)
    {
        return [this, &line](const Bytes& f) {
            std::vector<ScriptedSerialLine::Delivery> out;
            const DeviceCommand command = *commandOfLetters(static_cast<char>(f[5]), static_cast<char>(f[6]));
            const std::string parameters(f.begin() + 7, f.end() - 3);
            const Millis now = line->now();
            Fate fate{f, {}, now, 0ms, 0ms};
            const std::size_t n = fates.size();
            if (stretchLeft_ == 0 && chance(p_.stretch)) {
                stretchLeft_ = between(3, 25);
                stretchDelay_ = Millis{between(1000, 3500)};
            }
            const bool inStretch = stretchLeft_ > 0;
            if (inStretch) --stretchLeft_;
            if (chance(p_.noise)) out.push_back({Millis{between(0, 500)}, noiseBurst(), false});
            if (!chance(p_.loss)) {
                Millis delay = Millis{between(2, 30)};
                bool refuse = chance(p_.refuse);
                if (p_.valueReadsRefusedLate && command == DeviceCommand::CmdValueRead) {
                    refuse = true;
                    delay = Millis{between(700, 1500)};
                } else if (p_.everyLate) delay = *p_.everyLate;
                else if (inStretch) delay = stretchDelay_ + Millis{between(-100, 100)};
                else if ((refuse && chance(p_.lateRefusal)) || (!refuse && chance(p_.late)))
                    delay = Millis{between(static_cast<int>(p_.lateMin.count()), static_cast<int>(p_.lateMax.count()))};
                else if (p_.jitter > 0ms)
                    delay = Millis{between(std::max(2, 200 - static_cast<int>(p_.jitter.count())), 200 + static_cast<int>(p_.jitter.count()))};
                Bytes reply;
                if (refuse) {
                    reply = DeviceReply::buildRefusal(Station, '4');
                } else {
                    const int length = replyLengths(command, parameters).longest();
                    reply = DeviceReply::build(Station, command, std::string(static_cast<std::size_t>(length) - EnvelopeBytes, '0'));
                }
                reply[4] = static_cast<std::uint8_t>(Tags[n % Tags.size()]);
                finishFrame(reply);
                // A byte changed on the way: the reply fails its checksum (the relay's
                // reply as it was is the truth).
                Bytes sent = reply;
                if (chance(p_.damaged)) sent[static_cast<std::size_t>(between(2, static_cast<int>(sent.size()) - 4))] ^= 0x01;
                // The relay answers one frame at a time: a reply comes after the replies
                // to the frames before it (a late one holds up those after it).
                const Millis begins = std::max(now + delay, lastArrives_);
                Millis arrives = begins;
                if (p_.piecesApart > 0ms) {
                    const auto cut = static_cast<std::ptrdiff_t>(between(1, static_cast<int>(reply.size()) - 1));
                    arrives = begins + Millis{between(0, static_cast<int>(p_.piecesApart.count()))};
                    out.push_back({begins - now, Bytes(sent.begin(), sent.begin() + cut)});
                    out.push_back({arrives - now, Bytes(sent.begin() + cut, sent.end())});
                } else {
                    out.push_back({arrives - now, sent});
                }
                lastArrives_ = arrives;
                fate.reply = reply;
                fate.delay = arrives - now;
                fate.arrives = arrives;
            }
            fates.push_back(std::move(fate));
            return out;
        };
    }

    // Random bytes on the line, STX and ETX among them, that make no reply of the relay's.
    Bytes noiseBurst()
    {
        for (;;) {
            Bytes b(static_cast<std::size_t>(between(1, 30)));
            for (std::uint8_t& c : b) c = static_cast<std::uint8_t>(between(0, 255));
            b[static_cast<std::size_t>(between(0, static_cast<int>(b.size()) - 1))] = STX;
            b[static_cast<std::size_t>(between(0, static_cast<int>(b.size()) - 1))] = ETX;
            bool reply = false;
            std::span<const std::uint8_t> rest = b;
            while (const auto r = DeviceReply::cut(rest)) {
                reply = reply || (r->size() >= EnvelopeBytes && checksumMatches(*r));
                rest = rest.subspan(static_cast<std::size_t>(r->data() - rest.data()) + r->size());
            }
            if (!reply) return b;
        }
    }

    // The frame whose reply `reply`, taken by `by`, is; -1 when none. (The tags repeat every
    // few dozen frames: of those, the one whose reply had come by then.)
    int whose(std::span<const std::uint8_t> reply, Millis by) const
    {
        for (std::size_t i = fates.size(); i-- > 0;)
            if (fates[i].arrives <= by && std::equal(reply.begin(), reply.end(), fates[i].reply.begin(), fates[i].reply.end()))
                return static_cast<int>(i);
        return -1;
    }
    std::vector<Fate> fates;

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    Profile p_;
    std::mt19937 rng_;
    Millis lastArrives_{0};
    int stretchLeft_ = 0;
    Millis stretchDelay_{0};
};

struct Kind {
    const char* what;
    DeviceCommand command;
    const char* parameters;
    int op;   // Dorvik's exchange op
};
// The polls' reads ("CR" of kinds M and T have replies of one length) and the user's.
const Kind PollReads[] = {{"CR I", DeviceCommand::CmdStateRead, "IFF", ExchangeOp::StateRead12},
                          {"CR Q", DeviceCommand::CmdStateRead, "QFF", ExchangeOp::StateRead8},
                          {"CR M", DeviceCommand::CmdStateRead, "MFF", ExchangeOp::StateRead15},
                          {"CR T", DeviceCommand::CmdStateRead, "TFF", ExchangeOp::StateRead15},
                          {"BR T01", DeviceCommand::CmdValueRead, "T01", ExchangeOp::TimerValueRead},
                          {"MR", DeviceCommand::CmdModelRead, "", ExchangeOp::ModelRead}};
const Kind UserCommands[] = {{"MR", DeviceCommand::CmdModelRead, "", ExchangeOp::ModelRead},
                             {"CR M", DeviceCommand::CmdStateRead, "MFF", ExchangeOp::StateRead15},
                             {"ST", DeviceCommand::CmdStop, "", ExchangeOp::Stop},
                             {"RU", DeviceCommand::CmdRun, "", ExchangeOp::Run},
                             {"CW M01", DeviceCommand::CmdStateWrite, "M011", ExchangeOp::StateWrite}};

enum class Rule { Selvan, Dorvik };

// One request of a schedule, as it went.
struct Request {
    const Kind* kind;
    bool user = false;
    Millis start{0}, end{0};
    std::size_t firstFrame = 0, frames = 0;
    bool answered = false;    // accepted or refused
    Bytes taken;
    std::string times;        // what the line had learnt of the relay at the start (traces)
};

std::string timesOf(const ScriptedSerialLine& line)
{
    const ReplyTimes& t = line.lateReplies().replyTimes();
    const Millis now = line.now();
    return "srtt " + std::to_string(t.smoothed().count()) + " var " + std::to_string(t.variation().count())
         + " hold " + std::to_string(t.hold(now).count());
}

std::shared_ptr<LineTask> taskFor(Rule rule, ScriptedSerialLine& line, const DeviceFrame& frame, const Kind& k,
                                  bool user)
{
    if (rule == Rule::Selvan) return std::make_shared<SelvanExchangeTask>(line, frame, SelvanMaxSends, false, 0, user);
    return std::make_shared<DorvikExchangeTask>(line, frame, k.op, false, DorvikMaxTries, false, 0, user);
}

void finish(Rule rule, const LineTask& task, Request& r)
{
    if (rule == Rule::Selvan) {
        const SelvanOutcome& o = static_cast<const SelvanExchangeTask&>(task).outcome();
        r.answered = o.accepted() || o.refused();
        if (r.answered) r.taken.assign(o.reply.bytes().begin(), o.reply.bytes().end());
    } else {
        const DorvikOutcome& o = static_cast<const DorvikExchangeTask&>(task).outcome();
        r.answered = o.result == ExchangeResult::Answered || o.refused();
        if (r.answered) r.taken.assign(o.reply.bytes().begin(), o.reply.bytes().end());
    }
}

// What the schedules of one profile and rule came to.
struct Tally {
    int schedules = 0, requests = 0, takes = 0, partnerTakes = 0, wrong = 0, failed = 0;
    int otherCommands = 0;   // wrong takes of another command's frame (a refusal: it names none)
    Millis longestHeld{0};
    std::uint32_t longestHeldAt = 0;
    Millis longestHeldAfterFailed{0};   // by a request of its command none of whose tries was answered
    std::uint32_t longestReadAt = 0;
    Millis longestRead{0};    // every-late profiles: the longest read once the relay showed it
    std::vector<std::string> wrongNotes;
};

// Runs one seeded schedule of `count` requests.
void runSchedule(const Profile& p, Rule rule, std::uint32_t seed, int count, Tally& tally)
{
    // LRT_SCHEDULE_TRACE=<seed>, LRT_SCHEDULE_PROFILE=<name>, LRT_SCHEDULE_RULE=Selvan or
    // Dorvik: prints that schedule.
    const char* traceSeed = std::getenv("LRT_SCHEDULE_TRACE");
    const char* traceProfile = std::getenv("LRT_SCHEDULE_PROFILE");
    const bool trace = traceSeed && std::atoi(traceSeed) == static_cast<int>(seed)
        && (!traceProfile || (std::string(traceProfile) == p.name && std::string(std::getenv("LRT_SCHEDULE_RULE") ? std::getenv("LRT_SCHEDULE_RULE") : "Selvan") == (rule == Rule::Selvan ? "Selvan" : "Dorvik")));
    TruthRelay relay(p, seed);
    const ScriptedSerialLine* clock = nullptr;
    auto line = std::make_unique<ScriptedSerialLine>(relay.responder(clock));
    clock = line.get();
    VirtualLineRunner runner(*line);
    std::mt19937 pick(seed * 7919u + 1);
    const auto coin = [&](double q) { return std::uniform_real_distribution<double>(0, 1)(pick) < q; };
    const auto index = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(pick); };
    std::vector<Request> done;
    const Millis wait = rule == Rule::Selvan ? SelvanReplyWait : DorvikReadTotal;

    for (int i = 0; i < count; ++i) {
        // A poll read on the runner, sometimes left part way by a user's command.
        const Kind& k = PollReads[index(std::size(PollReads))];
        Request poll{&k, false, line->now(), {}, line->written.size(), 0, false, {}, timesOf(*line)};
        const DeviceFrame frame(Station, k.command, k.parameters);
        const std::shared_ptr<LineTask> task = taskFor(rule, *line, frame, k, false);
        bool over = false;
        runner.start(task, [&] { over = true; }, [] {});
        const bool user = p.userCommands && coin(0.3);
        if (user) runner.runFor(Millis{static_cast<Millis::rep>(index(1500))});
        else runner.runUntilIdle();
        if (over) {
            finish(rule, *task, poll);
        } else {
            runner.abandon();
        }
        poll.end = line->now();
        poll.frames = line->written.size() - poll.firstFrame;
        done.push_back(poll);
        if (user) {
            // With a relay late for stretches, the user asks the very frame the poll left
            // half the time.
            const Kind& u = p.stretch > 0 && coin(0.5) ? k : UserCommands[index(std::size(UserCommands))];
            Request cmd{&u, true, line->now(), {}, line->written.size(), 0, false, {}, timesOf(*line)};
            const DeviceFrame uf(Station, u.command, u.parameters);
            const std::shared_ptr<LineTask> ut = taskFor(rule, *line, uf, u, true);
            runBlocking(*line, *ut);
            finish(rule, *ut, cmd);
            cmd.end = line->now();
            cmd.frames = line->written.size() - cmd.firstFrame;
            done.push_back(cmd);
        }
        // The poll's pace: a pause before the next read now and then.
        if (coin(0.3)) runner.runFor(Millis{static_cast<Millis::rep>(index(400))});
    }

    if (trace) {
        for (const Request& r : done)
            std::printf("%s%-6s start %6lld end %6lld frames %zu..%zu taken %d  (%s)\n", r.user ? "user " : "poll ",
                        r.kind->what, static_cast<long long>(r.start.count()), static_cast<long long>(r.end.count()),
                        r.firstFrame, r.firstFrame + r.frames, r.answered ? relay.whose(r.taken, r.end) : -1, r.times.c_str());
        for (std::size_t f = 0; f < relay.fates.size(); ++f)
            std::printf("frame %zu %.2s written %6lld %s delay %lld\n", f, reinterpret_cast<const char*>(&relay.fates[f].frame[5]),
                        static_cast<long long>(line->writeTimes[f].count()),
                        relay.fates[f].reply.empty() ? "lost" : (relay.fates[f].reply[1] == '%' ? "refused" : "answered"),
                        static_cast<long long>(relay.fates[f].delay.count()));
    }
    ++tally.schedules;
    // The relay has shown how it answers once a request took the reply of its only try;
    // what was asked before then is waited for up to the limit.
    std::optional<Millis> heard;
    for (const Request& r : done)
        if (r.answered && r.frames == 1 && relay.whose(r.taken, r.end) == static_cast<int>(r.firstFrame)) {
            heard = r.end;
            break;
        }
    for (const Request& r : done) {
        ++tally.requests;
        if (r.frames == 0 || !r.answered) {
            if (r.frames > 0) ++tally.failed;
            continue;
        }
        const Millis firstWrite = line->writeTimes[r.firstFrame];
        ++tally.takes;
        const int j = relay.whose(r.taken, r.end);
        // (A request's frames may begin with a fence: its own frames are those that ask
        // what it asks; a fence's reply, a refusal included, is none of them.)
        const DeviceFrame asked(Station, r.kind->command, r.kind->parameters);
        const Bytes askedBytes(asked.bytes().begin(), asked.bytes().end());
        const bool own = j >= static_cast<int>(r.firstFrame) && j < static_cast<int>(r.firstFrame + r.frames)
            && relay.fates[static_cast<std::size_t>(j)].frame == askedBytes;
        // No other frame that changes the relay was written between the frame whose reply
        // it took and this request.
        const auto unchanged = [&](std::size_t from) {
            for (std::size_t f = from + 1; f < r.firstFrame; ++f)
                if (relay.fates[f].frame != relay.fates[from].frame
                    && changesRelay(*commandOfLetters(static_cast<char>(relay.fates[f].frame[5]),
                                                      static_cast<char>(relay.fates[f].frame[6]))))
                    return false;
            return true;
        };
        const bool partner = !own && j >= 0 && r.user && relay.fates[static_cast<std::size_t>(j)].frame == askedBytes
            && unchanged(static_cast<std::size_t>(j));
        if (partner) ++tally.partnerTakes;
        if (!own && !partner) {
            const Fate* f = j >= 0 ? &relay.fates[static_cast<std::size_t>(j)] : nullptr;
            if (f && commandOfLetters(static_cast<char>(f->frame[5]), static_cast<char>(f->frame[6])) != r.kind->command)
                ++tally.otherCommands;
            ++tally.wrong;
            if (tally.wrongNotes.size() < 8) {
                char note[200];
                std::snprintf(note, sizeof note, "seed %u: %s%s took the reply of frame %d (delay %lld ms) at %lld ms", seed,
                              r.user ? "the user's " : "", r.kind->what, j, f ? static_cast<long long>(f->delay.count()) : -1LL,
                              static_cast<long long>(r.end.count()));
                tally.wrongNotes.push_back(note);
            }
        }
        // A relay that never answers late holds nothing beyond a reply's time on the wire.
        // Beyond the waits of the tries before it, that is: a lost reply costs its own try.
        const Millis earlierTries = r.firstFrame > 0 ? line->writeTimes[r.firstFrame - 1] + wait + ReplyInFlight : 0ms;
        const Millis beyond = firstWrite - std::max(r.start, earlierTries);
        // A request of its command none of whose tries was answered (failed or left) may
        // still be answered, up to the limit after its last try: nobody can tell whether
        // its replies were lost or are late, so a request its answer cannot be told from
        // waits for them.
        const bool afterUnanswered = std::any_of(done.begin(), done.end(), [&](const Request& e) {
            return &e != &r && e.frames > 0 && !e.answered && e.kind->command == r.kind->command
                && e.firstFrame < r.firstFrame
                && line->writeTimes[e.firstFrame + e.frames - 1] + LateReplyLimit + ReplyInFlight > r.start;
        });
        if (afterUnanswered) {
            tally.longestHeldAfterFailed = std::max(tally.longestHeldAfterFailed, beyond);
        } else if (steady(p) && heard
                   && r.start >= *heard + LateReplyLimit + ReplyInFlight && beyond > tally.longestHeld) {
            tally.longestHeld = beyond;
            tally.longestHeldAt = seed;
        }
        // Once the relay has shown how late it answers (a reply of a request's only try),
        // and what was asked before then is over, a read answered by its first try costs
        // the relay's time.
        if (p.everyLate && !r.user && own && !afterUnanswered && heard && r.start >= *heard + LateReplyLimit + ReplyInFlight
            && static_cast<std::size_t>(j) == r.firstFrame && r.end - r.start > tally.longestRead) {
            tally.longestRead = r.end - r.start;
            tally.longestReadAt = seed;
        }
    }
}

// The relays; those that never refuse come first.
const Profile Profiles[] = {
    {.name = "lossy", .loss = 0.1},
    {.name = "late now and then", .loss = 0.1, .late = 0.1, .before = {31, 35}},
    {.name = "late often", .loss = 0.05, .late = 0.4, .lateMax = 3500ms, .before = {69, 60}},
    {.name = "every reply 0.7 s late", .loss = 0.05, .everyLate = 700ms, .userCommands = false},
    {.name = "every reply 1.5 s late", .loss = 0.05, .everyLate = 1500ms, .userCommands = false},
    {.name = "every reply 2.5 s late", .loss = 0.05, .everyLate = 2500ms, .userCommands = false},
    {.name = "every reply 3.5 s late", .loss = 0.05, .everyLate = 3500ms, .userCommands = false},
    {.name = "late for a stretch", .loss = 0.05, .stretch = 0.02, .before = {13, 31}},
    // One reply in twenty takes 2.5-4 s: the frames written meanwhile are answered right
    // behind it, in a pile.
    {.name = "pile-up", .loss = 0.05, .late = 0.05, .lateMin = 2500ms, .lateMax = 4000ms, .before = {40, 28}},
    {.name = "noise, damaged replies", .loss = 0.05, .noise = 0.05, .damaged = 0.05},
    {.name = "replies in pieces", .loss = 0.05, .piecesApart = 400ms},
    {.name = "jitter 200 ms", .loss = 0.05, .jitter = 200ms},
    {.name = "lossy, refusals", .loss = 0.1, .refuse = 0.1},
    {.name = "late, refusals", .loss = 0.1, .late = 0.1, .refuse = 0.05, .lateRefusal = 0.5, .before = {56, 33}},
    {.name = "late often, refusals", .loss = 0.05, .late = 0.4, .lateMax = 3500ms, .refuse = 0.05, .lateRefusal = 0.5, .before = {91, 49}},
    {.name = "value reads refused late", .loss = 0.05, .valueReadsRefusedLate = true, .before = {11, 4}},
    {.name = "pile-up, refusals", .loss = 0.05, .late = 0.05, .lateMin = 2500ms, .lateMax = 4000ms, .refuse = 0.05, .before = {36, 23}},
};

// Runs the schedules of every profile by one rule and prints what they came to.
void runSchedules(Rule rule)
{
    const int r = rule == Rule::Selvan ? 0 : 1;
    std::printf("%-8s %-26s %9s %9s %7s %7s %7s %7s %7s %9s %9s %12s\n", "rule", "relay", "schedules", "requests", "takes",
                "shared", "wrong", "before", "failed", "held more", "read max", "after failed");
    // LRT_SCHEDULE_ONLY=<name>: that profile alone.
    const char* only = std::getenv("LRT_SCHEDULE_ONLY");
    for (const Profile& p : Profiles) {
        if (only && std::string(only) != p.name) continue;
        Tally tally;
        const int schedules = p.everyLate ? 100 : 500;
        for (int s = 0; s < schedules; ++s) runSchedule(p, rule, static_cast<std::uint32_t>(s + 1), 40, tally);
        const char* ruleName = rule == Rule::Selvan ? "Selvan" : "Dorvik";
        std::printf("%-8s %-26s %9d %9d %7d %7d %7d %7d %7d %7lldms %7lldms %10lldms  (seeds %u, %u)\n", ruleName,
                    p.name, tally.schedules, tally.requests, tally.takes, tally.partnerTakes, tally.wrong, p.before[r],
                    tally.failed, static_cast<long long>(tally.longestHeld.count()),
                    static_cast<long long>(tally.longestRead.count()),
                    static_cast<long long>(tally.longestHeldAfterFailed.count()), tally.longestHeldAt, tally.longestReadAt);
        SCOPED_TRACE(std::string(ruleName) + ", " + p.name);
        // The relay's order tells whose each reply is, a refusal's included (one that may
        // be an earlier request's is taken by none until a fence has put the line in step).
        // (Before the line was kept in step, the refusal profiles had wrong takes: late 14 and
        // 4, late often 17 and 6, pile-up 5 and 1, Selvan's and Dorvik's.)
        EXPECT_EQ(tally.wrong, 0) << [&] {
            std::string all;
            for (const std::string& n : tally.wrongNotes) all += n + "\n";
            return all;
        }();
        if (steady(p)) {
            // Bytes that begin a reply and stop (noise, a damaged reply cut short) hold the
            // next frame back while the rest may still come, no longer.
            const Millis begun = p.noise > 0 || p.damaged > 0 ? ReplyPause : 0ms;
            EXPECT_LE(tally.longestHeld, begun) << "one lost reply costs one try";
            EXPECT_LE(tally.longestHeldAfterFailed, LateReplyLimit + ReplyInFlight);
        }
        if (p.everyLate) {
            // Its own reply's time, and after a lost reply the time of the one still owed
            // before it (waited for while it may come, or a fence's).
            EXPECT_LE(tally.longestRead, 2 * *p.everyLate + 300ms) << "a read costs the relay's reply time";
        }
        if (refuses(p)) {
            std::printf("%-8s   of the wrong takes, %d took another command's frame's reply (a refusal)\n", "",
                        tally.otherCommands);
            for (const std::string& n : tally.wrongNotes) std::printf("%-8s   %s\n", "", n.c_str());
        }
    }
}

} // namespace

TEST(LateReplySchedules, SelvansTakesAreTheRequestsOwn) { runSchedules(Rule::Selvan); }

TEST(LateReplySchedules, DorviksTakesAreTheRequestsOwn) { runSchedules(Rule::Dorvik); }
