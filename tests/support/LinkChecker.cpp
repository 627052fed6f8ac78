/*
 * Runs scripted exchanges of two programs, Selvan and Dorvik, against a simulated relay on a
 * virtual serial line, and judges each run by six rules. A schedule names the program, the relay's
 * way of taking frames, the requests and a fate for each frame the relay hears. ScheduleRun plays
 * it: run() drives the requests through the line, the Relay answers by fate and records what it
 * heard, then check() compares that record with the line's log and text() describes the result, so
 * they must be called in that order. runLinkCheck goes through combinations of fates on several
 * threads and adds the tallies up, which printReport lays out as a table.
 */
#include "tests/support/LinkChecker.h"

#include "relaylink/DeviceReply.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualLineRunner.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <thread>

namespace relaytest {

using namespace relaylink;
using namespace std::chrono_literals;

// Wording for people, used in the report text. The question mark is reached only by a value
// outside the cases. fatesOf does not read these words: it knows the spellings of fateCode.
std::string_view fateName(FrameFate fate)
{
    switch (fate) {
    case FrameFate::Answered: return "answered";
    case FrameFate::Lost: return "lost";
    case FrameFate::Silent: return "silent";
    case FrameFate::Refused1: return "refused '1'";
    case FrameFate::Refused4: return "refused '4'";
    case FrameFate::Late1500: return "1.5 s late";
    case FrameFate::Late3500: return "3.5 s late";
    case FrameFate::Damaged: return "damaged";
    case FrameFate::TooLong: return "12 bytes too long";
    case FrameFate::InPieces: return "in two pieces";
    case FrameFate::CutShort: return "cut short";
    }
    return "?";
}

// Spells the enumerators as the source does, because the replay line of text() is built from these
// and fatesOf looks them up by exact comparison. A new fate needs its case here, or fatesOf cannot
// find it by its name.
std::string_view fateCode(FrameFate fate)
{
    switch (fate) {
    case FrameFate::Answered: return "Answered";
    case FrameFate::Lost: return "Lost";
    case FrameFate::Silent: return "Silent";
    case FrameFate::Refused1: return "Refused1";
    case FrameFate::Refused4: return "Refused4";
    case FrameFate::Late1500: return "Late1500";
    case FrameFate::Late3500: return "Late3500";
    case FrameFate::Damaged: return "Damaged";
    case FrameFate::TooLong: return "TooLong";
    case FrameFate::InPieces: return "InPieces";
    case FrameFate::CutShort: return "CutShort";
    }
    return "?";
}

std::string_view programName(LinkProgram program) { return program == LinkProgram::Selvan ? "Selvan" : "Dorvik"; }

std::string_view relayName(Takes relay)
{
    switch (relay) {
    case Takes::Piles: return "a relay that piles frames up";
    case Takes::OneFrame: return "a relay that takes one frame at a time";
    case Takes::HalfDuplex: return "a half-duplex relay";
    }
    return "?";
}

namespace {

// The enumerator's own spelling, so that the replay line can be pasted back as source. relayName
// gives the wording for people.
std::string_view relayCode(Takes relay)
{
    switch (relay) {
    case Takes::Piles: return "Piles";
    case Takes::OneFrame: return "OneFrame";
    case Takes::HalfDuplex: return "HalfDuplex";
    }
    return "?";
}

std::string_view programCode(LinkProgram program) { return program == LinkProgram::Selvan ? "Selvan" : "Dorvik"; }

const IdNumber Station = *IdNumber::fromInt(1);
// Time from hearing a frame to its reply, and also the least gap between two replies of the relay.
constexpr Millis UsualTime{10};
constexpr Millis PiecesApart{150};
// Line time let pass before each poll but a schedule's first request. User commands start without
// it.
constexpr Millis PollPause{400};
// A request still under way after this much line time or this many frames is left: it
// would never end.
constexpr Millis EndlessTime{60000};
// The comparison is strictly greater, so a request is left once it has written its 61st frame.
constexpr std::size_t EndlessFrames = 60;

// What one kind of request puts on the line: the command and parameters make the frame, op is used
// only for Dorvik's task, and user selects how run() drives it.
struct RequestShape {
    DeviceCommand command;
    const char* parameters;
    int op;   // Dorvik's exchange op
    bool user;
};

// UserSameFrame has the shape of Poll here only as a default: run() replaces command, parameters
// and op by those of the request before it when there is one, and keeps the user flag.
RequestShape shapeOf(LinkRequest r)
{
    switch (r) {
    case LinkRequest::Poll: return {DeviceCommand::CmdStateRead, "MFF", ExchangeOp::StateRead15, false};
    case LinkRequest::SecondPoll: return {DeviceCommand::CmdStateRead, "TFF", ExchangeOp::StateRead15, false};
    case LinkRequest::OtherRead: return {DeviceCommand::CmdValueRead, "T01", ExchangeOp::TimerValueRead, false};
    case LinkRequest::UserStop: return {DeviceCommand::CmdStop, "", ExchangeOp::Stop, true};
    case LinkRequest::UserWrite: return {DeviceCommand::CmdStateWrite, "M011", ExchangeOp::StateWrite, true};
    case LinkRequest::UserSameFrame: return {DeviceCommand::CmdStateRead, "MFF", ExchangeOp::StateRead15, true};
    }
    return {DeviceCommand::CmdModelRead, "", ExchangeOp::ModelRead, false};
}

// Shows the two command letters at bytes 5 and 6 and, after a space, the parameters between them
// and the last three bytes. A frame shorter than the envelope has no such places to read, so it is
// printed byte by byte.
std::string frameText(std::span<const std::uint8_t> f)
{
    if (f.size() < EnvelopeBytes) return printableBytes(f);
    std::string s(f.begin() + 5, f.begin() + 7);
    if (f.size() > EnvelopeBytes) s += " " + std::string(f.begin() + 7, f.end() - 3);
    return s;
}

// What the relay did with one frame it heard.
struct Heard {
    // Index into both `written` and `writeTimes` of the line, which is how the record is tied back
    // to the request that wrote the frame.
    std::size_t written = 0;       // the frame's index in the line's `written`
    int fateIndex = -1;            // its fate's position; -1: heard damaged on a half-duplex line
    FrameFate fate = FrameFate::Answered;
    // Kept whole even when the fate damages or cuts what goes out, so a program that took a
    // spoiled reply matches no record in whose().
    Bytes reply;                   // the relay's reply as it made it, marked; empty: none
    bool refusal = false;
    Millis arrives{0};             // when its last byte arrives (its write: no reply)
};

// How a request ended. Left is a poll abandoned on purpose for the user's command, while
// Unfinished is one stopped by the endless guard; the checks treat the two differently.
enum class Ended { Accepted, Refused, NoReply, Skipped, Unfinished, Left };

std::string_view endedName(Ended e)
{
    switch (e) {
    case Ended::Accepted: return "accepted";
    case Ended::Refused: return "refused";
    case Ended::NoReply: return "no reply";
    case Ended::Skipped: return "skipped (a value read while monitoring)";
    case Ended::Unfinished: return "unfinished";
    case Ended::Left: return "left for the user's command";
    }
    return "?";
}

// The record of one request. A request that wrote nothing has endFrame equal to firstFrame, and
// `taken` stays empty unless the request ended accepted or refused.
struct RequestRun {
    LinkRequest request;
    DeviceFrame frame;
    bool user = false;
    Millis start{0}, end{0};
    std::size_t firstFrame = 0, endFrame = 0;   // frames written while it ran: [first, end)
    Ended ended = Ended::NoReply;
    Bytes taken;       // the reply it ended with (accepted or refused)
    int sends = 0;     // its sends or tries, as the program counts them
};

// The relay of one schedule: answers each frame by its fate and keeps the record.
class Relay {
public:
    // Holds a reference to the caller's pointer, not a copy of it, because the line is created
    // after the relay. The pointer must be set before the first frame is heard, and the fates must
    // outlive the relay.
    Relay(const std::vector<FrameFate>& fates, const ScriptedSerialLine* const& line) : fates_(fates), line_(line) {}

    // Called for a frame the relay heard, which must already be the last entry in the line's
    // `written`. Takes the next fate of the schedule, or Answered once they are used up, and
    // returns the deliveries with delays counted from now. No deliveries means no reply.
    std::vector<ScriptedSerialLine::Delivery> answer(const Bytes& f)
    {
        const Millis now = line_->now();
        Heard h;
        h.written = line_->written.size() - 1;
        h.fateIndex = static_cast<int>(fatesHeard_);
        h.fate = fatesHeard_ < fates_.size() ? fates_[fatesHeard_] : FrameFate::Answered;
        h.arrives = now;
        ++fatesHeard_;
        std::vector<ScriptedSerialLine::Delivery> out;
        // A frame without a reply is still recorded and still uses up its fate, so the later
        // checks can tell it from one that never reached the relay.
        if (h.fate == FrameFate::Lost || h.fate == FrameFate::Silent || f.size() < EnvelopeBytes) {
            record(std::move(h));
            return out;
        }
        const auto command = commandOfLetters(static_cast<char>(f[5]), static_cast<char>(f[6]));
        const std::string parameters(f.begin() + 7, f.end() - 3);
        if (h.fate == FrameFate::Refused1 || h.fate == FrameFate::Refused4) {
            h.reply = DeviceReply::buildRefusal(Station, h.fate == FrameFate::Refused1 ? '1' : '4');
            h.refusal = true;
        } else {
            // The data is filled with zeros to the longest length allowed for this command: a
            // longest reply of EnvelopeBytes plus 8 gives 8 characters, or 20 when the fate is
            // TooLong. Letters that name no command get a model-read reply without data.
            const int longest = command ? replyLengths(*command, parameters).longest() : 0;
            std::size_t data = longest > static_cast<int>(EnvelopeBytes) ? static_cast<std::size_t>(longest) - EnvelopeBytes : 0;
            if (h.fate == FrameFate::TooLong) data += 12;
            h.reply = DeviceReply::build(Station, command.value_or(DeviceCommand::CmdModelRead), std::string(data, '0'));
        }
        // Must come before the copy into `sent`: the recorded reply and the one sent have to carry
        // the same mark, or whose() could not match them.
        mark(h.reply);
        Millis delay = UsualTime;
        if (h.fate == FrameFate::Late1500) delay = 1500ms;
        if (h.fate == FrameFate::Late3500) delay = 3500ms;
        // The relay answers in order: a reply comes after those to the frames before it,
        // the relay's usual time after the one before.
        const Millis begins = std::max(now + delay, lastArrives_ + UsualTime);
        Bytes sent = h.reply;
        // Flips one bit of the last byte before the three closing ones. finishFrame has already
        // run in mark(), so the ending still belongs to the unspoiled bytes.
        if (h.fate == FrameFate::Damaged) sent[sent.size() - 4] ^= 0x01;
        if (h.fate == FrameFate::CutShort) sent.pop_back();
        if (h.fate == FrameFate::InPieces) {
            // An odd length leaves the longer half for the second piece: 13 bytes go out as 6 and
            // then 7. The reply counts as arrived only with the second piece, 150 ms after the
            // first.
            const auto cut = static_cast<std::ptrdiff_t>(sent.size() / 2);
            out.push_back({begins - now, Bytes(sent.begin(), sent.begin() + cut)});
            out.push_back({begins + PiecesApart - now, Bytes(sent.begin() + cut, sent.end())});
            h.arrives = begins + PiecesApart;
        } else {
            out.push_back({begins - now, sent});
            h.arrives = begins;
        }
        lastArrives_ = h.arrives;
        record(std::move(h));
        return out;
    }

    // A half-duplex relay refuses a frame it heard damaged once its reply is out.
    Bytes damaged(std::size_t frame, Bytes refusal, Millis arrives)
    {
        // fateIndex stays -1 and no fate of the schedule is used up, so the fates go on with the
        // next frame heard in full. The later of the two arrival times is kept, so that following
        // replies still queue behind this refusal.
        Heard h;
        h.written = frame;
        h.fate = FrameFate::Refused1;
        mark(refusal);
        h.reply = refusal;
        h.refusal = true;
        h.arrives = arrives;
        lastArrives_ = std::max(lastArrives_, arrives);
        record(std::move(h));
        return refusal;
    }

    // The frame whose reply `reply`, taken by `by`, is; nullptr when none.
    const Heard* whose(std::span<const std::uint8_t> reply, Millis by) const
    {
        // Searched from the newest back, because marks repeat after 252 recorded frames and the
        // latest equal reply is the one meant. Replies arriving after `by` cannot have been taken
        // yet. The pointer leads into heard_, so it is good only until another frame is recorded.
        for (auto it = heard_.rbegin(); it != heard_.rend(); ++it)
            if (it->arrives <= by && !it->reply.empty() && std::ranges::equal(reply, it->reply)) return &*it;
        return nullptr;
    }
    const Heard* ofFrame(std::size_t written) const
    {
        // A frame the relay lost never came to answer() or damaged() and has no record, so nullptr
        // here means lost by the relay.
        for (const Heard& h : heard_)
            if (h.written == written) return &h;
        return nullptr;
    }
    const std::vector<Heard>& heard() const { return heard_; }
    // The inner counter runs on past the schedule when further frames are answered at once, so it
    // is capped to be usable as a length of the fates.
    std::size_t fatesHeard() const { return std::min(fatesHeard_, fates_.size()); }

private:
    // Marks a reply with the frame it answers (byte 4, which neither program reads).
    void mark(Bytes& reply) const
    {
        // The remainder is taken first, so the mark runs from 4 to 255: the first frame recorded
        // gets 4, the 252nd gets 255 and the 253rd gets 4 again. Frames are recorded after
        // marking, so heard_.size() is the number before this one. finishFrame must follow, since
        // the byte it covers has changed.
        reply[4] = static_cast<std::uint8_t>(4 + heard_.size() % 252);
        finishFrame(reply);
    }
    void record(Heard h) { heard_.push_back(std::move(h)); }

    const std::vector<FrameFate>& fates_;
    const ScriptedSerialLine* const& line_;
    std::vector<Heard> heard_;
    std::size_t fatesHeard_ = 0;
    Millis lastArrives_{0};
};

std::shared_ptr<LineTask> taskFor(LinkProgram program, ScriptedSerialLine& line, const DeviceFrame& frame, int op,
                                  bool user)
{
    if (program == LinkProgram::Selvan)
        return std::make_shared<SelvanExchangeTask>(line, frame, SelvanMaxSends, false, 0, user);
    // Dorvik's polls read as monitoring does.
    return std::make_shared<DorvikExchangeTask>(line, frame, op, !user, DorvikMaxTries, false, 0, user);
}

// Copies the outcome of a finished task into the record. The casts rest on `program` being the one
// taskFor built the task with. For Dorvik an empty slot counts as accepted, since the relay did
// reply.
void finish(LinkProgram program, const LineTask& task, RequestRun& r)
{
    if (program == LinkProgram::Selvan) {
        const SelvanOutcome& o = static_cast<const SelvanExchangeTask&>(task).outcome();
        r.sends = o.sends;
        r.ended = o.accepted() ? Ended::Accepted : o.refused() ? Ended::Refused : Ended::NoReply;
        if (!o.noReply()) r.taken.assign(o.reply.bytes().begin(), o.reply.bytes().end());
    } else {
        const DorvikOutcome& o = static_cast<const DorvikExchangeTask&>(task).outcome();
        r.sends = o.tries;
        const bool answered = o.result == ExchangeResult::Answered || o.result == ExchangeResult::EmptySlot;
        r.ended = answered ? Ended::Accepted : o.refused() ? Ended::Refused : Ended::NoReply;
        // A value read while monitoring is skipped after its one try, whatever it drew:
        // nothing is shown of it.
        if (r.ended == Ended::NoReply && o.result == ExchangeResult::Skipped) r.ended = Ended::Skipped;
        if (r.ended != Ended::NoReply && r.ended != Ended::Skipped) r.taken.assign(o.reply.bytes().begin(), o.reply.bytes().end());
    }
}

std::string ms(Millis t) { return std::to_string(t.count()) + " ms"; }

// The first `count` fates, a run of one fate as "n x fate".
std::string fatesText(std::span<const FrameFate> fates, std::size_t count, std::string_view (*name)(FrameFate))
{
    std::string t;
    for (std::size_t i = 0; i < count && i < fates.size();) {
        // Counts the run of equal fates starting at i, without passing `count`. Lost, Lost,
        // Answered becomes "2 x lost, answered" with fateName and "2 x Lost, Answered" with
        // fateCode, which fatesOf reads back.
        std::size_t n = 1;
        while (i + n < count && i + n < fates.size() && fates[i + n] == fates[i]) ++n;
        t += (t.empty() ? "" : ", ") + (n > 1 ? std::to_string(n) + " x " : std::string()) + std::string(name(fates[i]));
        i += n;
    }
    return t;
}

// One schedule, played once and then judged. It keeps a reference to the schedule, so the schedule
// must outlive it and stay unchanged until text() is done.
class ScheduleRun {
public:
    explicit ScheduleRun(const LinkSchedule& s) : s_(s), relay_(s.fates, clock_) {}

    void run()
    {
        // The line's callbacks reach back into relay_, and relay_ reads the time and the written
        // frames through clock_. So clock_ is set right after the line exists and before a request
        // can write.
        line_ = std::make_unique<ScriptedSerialLine>([this](const Bytes& f) { return relay_.answer(f); });
        clock_ = line_.get();
        line_->takes = s_.relay;
        line_->damagedFrameRefusal = [this](std::size_t frame, Bytes refusal, Millis at) {
            return relay_.damaged(frame, std::move(refusal), at);
        };
        VirtualLineRunner runner(*line_);
        for (std::size_t i = 0; i < s_.requests.size(); ++i) {
            const LinkRequest kind = s_.requests[i];
            RequestShape shape = shapeOf(kind);
            // The user's command of the very frame of the poll before it.
            if (kind == LinkRequest::UserSameFrame && i > 0) {
                const RequestShape before = shapeOf(s_.requests[i - 1]);
                shape.command = before.command;
                shape.parameters = before.parameters;
                shape.op = before.op;
            }
            // The runner carries the line through the pause, so late replies can still come in
            // meanwhile. If the poll before ended at 30 ms, this one starts at 430 ms.
            if (!shape.user && i > 0) runner.runUntil(line_->now() + PollPause);
            RequestRun r{kind, DeviceFrame(Station, shape.command, shape.parameters), shape.user};
            r.start = line_->now();
            r.firstFrame = line_->written.size();
            const std::shared_ptr<LineTask> task = taskFor(s_.program, *line_, r.frame, shape.op, shape.user);
            // Looks at both time and frames: a request that only waits is stopped by the clock,
            // and one that keeps sending without the time moving much is stopped by the count.
            const auto endless = [&] {
                return line_->now() - r.start > EndlessTime || line_->written.size() - r.firstFrame > EndlessFrames;
            };
            bool over = false;
            if (shape.user) {
                // As runBlocking does, but a request that would never end is left.
                for (;;) {
                    // An empty wait means the task is finished. Otherwise the task says until when
                    // and for how many bytes it wants to wait, and the line's clock moves on only
                    // in waitBlocking below.
                    const std::optional<LineWait> wait = task->step();
                    if (!wait) {
                        over = true;
                        break;
                    }
                    if (endless()) {
                        task->abandon();
                        break;
                    }
                    line_->waitBlocking(wait->until, wait->bytes);
                }
                r.end = line_->now();
            } else {
                // The end time is read inside the callback, because the clock may have moved on by
                // the time the loop below sees `over`. The callbacks hold references to this
                // round's variables, so each way out of the round has the task either finished or
                // abandoned.
                runner.start(task, [&] {
                    over = true;
                    r.end = line_->now();
                }, [] {});
                // The user's command comes right after the poll wrote its frame: the poll
                // is left, as the programs leave it.
                const bool userNext = i + 1 < s_.requests.size() && shapeOf(s_.requests[i + 1]).user;
                if (s_.userLeavesPoll && userNext) {
                    // Looks for the poll's own frame rather than for any frame, because a request
                    // may first write a different one, a fence, and the poll is to be left only
                    // after its own question is out.
                    const auto ownWritten = [&] {
                        for (std::size_t f = r.firstFrame; f < line_->written.size(); ++f)
                            if (std::ranges::equal(line_->written[f], r.frame.bytes())) return true;
                        return false;
                    };
                    while (!over && !ownWritten() && !endless()) runner.runUntil(line_->now() + Millis{1});
                    if (!over) {
                        // The poll is recorded at once and the round ends here, so finish() is not
                        // called for it: it has no outcome. If the poll was over before its frame
                        // was seen, it falls through and is recorded as usual.
                        runner.abandon();
                        r.end = line_->now();
                        r.endFrame = line_->written.size();
                        r.ended = Ended::Left;
                        runs_.push_back(std::move(r));
                        continue;
                    }
                }
                while (!over) {
                    const Millis before = line_->now();
                    runner.runUntilIdle(Millis{5000});
                    if (over) break;
                    if (endless()) {
                        runner.abandon();
                        r.end = line_->now();
                        break;
                    }
                    // When nothing was due, the clock would stand still and the loop would never
                    // reach the endless limit. Twelve such pushes of 5 s make just 60 s, which is
                    // not yet over the limit; the thirteenth is.
                    if (line_->now() == before) runner.runUntil(before + Millis{5000});
                }
            }
            // Taken before the next request starts, so the frame ranges of successive requests
            // follow one another without overlap. requestOf() depends on that.
            r.endFrame = line_->written.size();
            if (over) finish(s_.program, *task, r);
            else r.ended = Ended::Unfinished;
            runs_.push_back(std::move(r));
        }
    }

    // Judges the finished run without changing it. Each rule counts a case in `checked` only when
    // its conditions hold, so a tally of zero violations means something only next to the number
    // checked.
    ScheduleCheck check()
    {
        ScheduleCheck out;
        out.tally.schedules = 1;
        out.fatesHeard = relay_.fatesHeard();
        const auto violate = [&](LinkCheck c, std::string why) {
            ++out.tally.violated[static_cast<std::size_t>(c)];
            out.violations.emplace_back(c, std::move(why));
        };
        const auto checked = [&](LinkCheck c) { ++out.tally.checked[static_cast<std::size_t>(c)]; };
        const std::vector<Heard>& heard = relay_.heard();
        const Millis tryWait = s_.program == LinkProgram::Selvan ? SelvanReplyWait : DorvikReadTotal;

        // 1. Whose each reply taken is.
        const bool inTime = std::ranges::all_of(heard, [&](const Heard& h) {
            return h.reply.empty() || h.arrives - line_->writeTimes[h.written] <= LateLimit;
        });
        // A single reply arriving more than LateLimit after its frame was written takes this rule
        // out for the whole schedule, not just for the request that drew it.
        for (std::size_t i = 0; i < runs_.size() && inTime; ++i) {
            const RequestRun& r = runs_[i];
            if (r.ended != Ended::Accepted && r.ended != Ended::Refused) continue;
            checked(LinkCheck::OwnReplies);
            const Heard* h = relay_.whose(r.taken, r.end);
            const auto asked = r.frame.bytes();
            const bool sameBytes = h && std::ranges::equal(line_->written[h->written], asked);
            // The reply must answer a frame this request wrote and one with the request's own
            // bytes: the answer to its fence does not count. Example of the exception below: a
            // poll wrote frame 0 and was left, and the user's command of the same frame starts at
            // frame 1. It may take the answer to frame 0, but not a refusal of it.
            const bool own = h && sameBytes && h->written >= r.firstFrame && h->written < r.endFrame;
            // The user's command of the very frame of a poll takes that poll's answer.
            const bool partner = h && sameBytes && r.user && !h->refusal && h->written < r.firstFrame;
            if (own || partner) continue;
            std::string why = label(i) + " took ";
            if (!h) why += "a reply the relay never sent whole";
            else
                why += std::string(h->refusal ? "the refusal" : "the answer") + " of frame " + std::to_string(h->written)
                     + " (" + frameText(line_->written[h->written]) + ", " + owner(h->written) + ")";
            violate(LinkCheck::OwnReplies, why);
        }

        // 2. Every request ends, within its frames and time.
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const RequestRun& r = runs_[i];
            checked(LinkCheck::Ends);
            const std::size_t frames = r.endFrame - r.firstFrame;
            // A poll left for the user's command is held to its frames so far.
            if (r.ended == Ended::Left) {
                if (frames > RequestFrameBudget)
                    violate(LinkCheck::Ends, label(i) + " wrote " + std::to_string(frames) + " frames before it was left");
            } else if (r.ended == Ended::Unfinished)
                violate(LinkCheck::Ends, label(i) + " never ends: " + std::to_string(frames) + " frames in " + ms(r.end - r.start));
            else if (frames > RequestFrameBudget || r.end - r.start > RequestTimeBudget)
                violate(LinkCheck::Ends, label(i) + " took " + std::to_string(frames) + " frames and " + ms(r.end - r.start));
        }

        // 3. A request the relay refused every frame of ends refused.
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const RequestRun& r = runs_[i];
            // Without frames the loop below would find "all refused" true for nothing, so such
            // requests are passed over.
            if (r.endFrame == r.firstFrame || r.ended == Ended::Left) continue;
            bool allRefused = true;
            for (std::size_t f = r.firstFrame; f < r.endFrame && allRefused; ++f) {
                const Heard* h = relay_.ofFrame(f);
                // A refusal that came in after the request had ended does not count, as the
                // program could not have known of it.
                allRefused = h && h->refusal && h->arrives <= r.end;
            }
            if (!allRefused || r.ended == Ended::Skipped) continue;
            checked(LinkCheck::RefusedShownRefused);
            if (r.ended != Ended::Refused)
                violate(LinkCheck::RefusedShownRefused, label(i) + " ended " + std::string(endedName(r.ended))
                                                           + " though the relay refused its every frame");
        }

        // 4. No frame lost on a relay that takes one at a time, but a send again.
        if (s_.relay != Takes::Piles) {
            for (std::size_t f = 0; f < line_->written.size(); ++f) {
                checked(LinkCheck::NoFrameLost);
                if (std::ranges::find(line_->lostFrames, f) == line_->lostFrames.end()) continue;
                const std::optional<std::size_t> i = requestOf(f);
                bool sendAgain = false;
                // A send again is the request's own frame with an equal one earlier in the same
                // request. If a request wrote its question as frame 3, a fence as 4 and the
                // question again as 5, losing 5 is excused, but losing 3 or 4 is not.
                if (i) {
                    const RequestRun& r = runs_[*i];
                    if (std::ranges::equal(line_->written[f], r.frame.bytes()))
                        for (std::size_t e = r.firstFrame; e < f && !sendAgain; ++e)
                            sendAgain = std::ranges::equal(line_->written[e], r.frame.bytes());
                }
                // Behind a reply later than the relay's usual time the rules cannot see that
                // the relay still works: a frame lost there is the late reply's cost.
                const Heard* busy = busyOf(f);
                const bool behindLate = busy && (busy->fate == FrameFate::Late1500 || busy->fate == FrameFate::Late3500);
                if (!sendAgain && !behindLate)
                    violate(LinkCheck::NoFrameLost, "frame " + std::to_string(f) + " (" + frameText(line_->written[f]) + ", "
                                                        + owner(f) + ") lost" + busyWith(f) + ", not a send again");
            }
        }

        // 5. On a relay silent from some frame on, three tries' time a request.
        std::size_t silentFrom = s_.fates.size();
        while (silentFrom > 0 && s_.fates[silentFrom - 1] == FrameFate::Silent) --silentFrom;
        if (silentFrom < s_.fates.size()) {
            for (std::size_t i = 0; i < runs_.size(); ++i) {
                const RequestRun& r = runs_[i];
                if (r.endFrame == r.firstFrame || r.ended == Ended::Left) continue;
                bool silent = true;
                // Each frame of the request must have been heard within the silent tail. The upper
                // bound matters because the relay answers again after the schedule's last fate,
                // and a frame lost by the relay has no record and also rules the request out.
                for (std::size_t f = r.firstFrame; f < r.endFrame && silent; ++f) {
                    const Heard* h = relay_.ofFrame(f);
                    silent = h && h->fateIndex >= static_cast<int>(silentFrom)
                          && h->fateIndex < static_cast<int>(s_.fates.size()) && h->fate == FrameFate::Silent;
                }
                // Every reply before it is in: nothing is on its way. A relay that has shown
                // it answers later than the rule's wait is waited for as long as it took (the
                // rules' learnt wait, up to 4 s a try): the pace is the rule's where it has not.
                const bool quiet = std::ranges::all_of(heard, [&](const Heard& h) {
                    return h.written >= r.firstFrame || h.arrives <= r.start;
                });
                const bool shownLate = std::ranges::any_of(heard, [&](const Heard& h) {
                    return h.written < r.firstFrame && !h.reply.empty()
                        && (h.fate == FrameFate::Late1500 || h.fate == FrameFate::Late3500);
                });
                if (!silent || !quiet || shownLate) continue;
                checked(LinkCheck::SilentRelayPace);
                if (r.end - r.start > 3 * tryWait + SilentMargin)
                    violate(LinkCheck::SilentRelayPace, label(i) + " took " + ms(r.end - r.start) + " on the silent relay ("
                                                            + std::to_string(r.endFrame - r.firstFrame) + " frames)");
            }
        }

        // 6. After the faults: one fence exchange and one send again at most, then one frame.
        {
            Millis faultsOver{0};
            std::optional<std::size_t> lastFaulted;
            // Frames heard damaged on the half-duplex line count as faults along with the fates
            // other than Answered. The faults are over only when the last such reply is in, not
            // when its frame was written.
            for (const Heard& h : heard)
                if (h.fateIndex < 0 || (h.fateIndex < static_cast<int>(s_.fates.size()) && h.fate != FrameFate::Answered)) {
                    faultsOver = std::max({faultsOver, h.arrives, line_->writeTimes[h.written]});
                    lastFaulted = std::max(lastFaulted.value_or(0), h.written);
                }
            // (The fates the relay did not hear took no part.)
            for (std::size_t i = 0; i < runs_.size(); ++i) {
                const RequestRun& r = runs_[i];
                // Finds the first request that starts after the last fault, by time and by frame
                // index. If a faulted frame's reply arrives at 1500 ms, a request begun at 1400 ms
                // is passed over. Without faults the very first request qualifies.
                if (r.start < faultsOver || (lastFaulted && r.firstFrame <= *lastFaulted)) continue;
                checked(LinkCheck::AfterFaults);
                const std::size_t frames = r.endFrame - r.firstFrame;
                // The first request may use the whole frame budget; the next must write exactly
                // one frame, or none when it took the poll's answer. The loop then stops, so later
                // requests are not judged here.
                if (frames > RequestFrameBudget)
                    violate(LinkCheck::AfterFaults, label(i) + ", the first after the faults, wrote " + std::to_string(frames) + " frames");
                else if (i + 1 < runs_.size() && runs_[i + 1].endFrame - runs_[i + 1].firstFrame != 1 && !tookPollsAnswer(i + 1))
                    violate(LinkCheck::AfterFaults, label(i + 1) + ", the second after the faults, wrote "
                                                        + std::to_string(runs_[i + 1].endFrame - runs_[i + 1].firstFrame) + " frames");
                break;
            }
        }

        for (const RequestRun& r : runs_) {
            out.ended.emplace_back(endedName(r.ended));
            out.frames.push_back(r.endFrame - r.firstFrame);
            out.took.push_back(r.end - r.start);
            out.sends.push_back(r.sends);
        }
        for (std::size_t f = 0; f < line_->written.size(); ++f) {
            ScheduleCheck::Written w;
            // runs_.size(), one past the last request, stands for a frame no request wrote. The
            // test on the next line keeps that value from being used as an index.
            w.request = requestOf(f).value_or(runs_.size());
            w.own = w.request < runs_.size() && std::ranges::equal(line_->written[f], runs_[w.request].frame.bytes());
            const Heard* h = relay_.ofFrame(f);
            if (h && h->fateIndex >= 0) w.fate = h->fate;
            out.written.push_back(w);
        }
        return out;
    }

    // The schedule as a test case.
    std::string text(const ScheduleCheck& c) const
    {
        std::string t = std::string(programName(s_.program)) + " on " + std::string(relayName(s_.relay)) + ": ";
        for (std::size_t i = 0; i < runs_.size(); ++i) t += (i ? ", " : "") + label(i);
        if (s_.userLeavesPoll) t += " (the user's command right after the poll before it wrote its frame)";
        t += "\n  fates of the frames the relay hears: " + fatesText(s_.fates, c.fatesHeard, fateName);
        // `count` here is the length of the remaining span, so the heard fates and the unheard
        // ones together make up the schedule without overlap.
        if (c.fatesHeard < s_.fates.size()) t += " (not heard: " + fatesText(std::span(s_.fates).subspan(c.fatesHeard), s_.fates.size() - c.fatesHeard, fateName) + ")";
        t += ", then answered at once\n";
        for (std::size_t f = 0; f < line_->written.size(); ++f) {
            char line[200];
            const Heard* h = relay_.ofFrame(f);
            std::string what;
            if (!h) what = "lost by the relay" + busyWith(f);
            else if (h->fateIndex < 0) what = "heard damaged, refused '1'";
            else if (h->fateIndex >= static_cast<int>(s_.fates.size())) what = "answered";
            else what = std::string(fateName(h->fate));
            if (h && !h->reply.empty()) what += ", in at " + ms(h->arrives);
            // Written with a fixed buffer: snprintf cuts a longer row at its size, and the row
            // then also loses its line break.
            std::snprintf(line, sizeof line, "  frame %2zu at %6lld ms  %-8s %-44s %s\n", f,
                          static_cast<long long>(line_->writeTimes[f].count()), frameText(line_->written[f]).c_str(),
                          what.c_str(), owner(f).c_str());
            t += line;
        }
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const RequestRun& r = runs_[i];
            std::string took;
            if (r.ended == Ended::Accepted || r.ended == Ended::Refused) {
                const Heard* h = relay_.whose(r.taken, r.end);
                took = h ? " (the reply of frame " + std::to_string(h->written) + ")" : " (a reply the relay never sent whole)";
            }
            char line[240];
            // The range is stored half-open but printed with its last frame: [3, 5) shows as 3..4.
            // A request that wrote nothing shows its first index on both sides, which avoids
            // subtracting from it.
            std::snprintf(line, sizeof line, "  %-26s %6lld .. %6lld ms  frames %zu..%zu  %s %d  %s%s\n", label(i).c_str(),
                          static_cast<long long>(r.start.count()), static_cast<long long>(r.end.count()), r.firstFrame,
                          r.endFrame == r.firstFrame ? r.firstFrame : r.endFrame - 1,
                          s_.program == LinkProgram::Selvan ? "sends" : "tries", r.sends, std::string(endedName(r.ended)).c_str(),
                          took.c_str());
            t += line;
        }
        for (const auto& [check, why] : c.violations) t += "  violates " + std::string(checkName(check)) + ": " + why + "\n";
        // Builds an initializer with the fields in the order runLinkCheck also gives them:
        // program, relay, requests, fates, user leaves poll. Only the fates heard are listed,
        // since the relay answers by position and never came to the rest.
        t += "  replay: {LinkProgram::" + std::string(programCode(s_.program)) + ", Takes::" + std::string(relayCode(s_.relay))
           + ", {";
        for (std::size_t i = 0; i < s_.requests.size(); ++i)
            t += (i ? ", " : "") + std::string("LinkRequest::") + std::string(requestCode(s_.requests[i]));
        t += "}, fatesOf(\"" + fatesText(s_.fates, c.fatesHeard, fateCode) + "\"), " + (s_.userLeavesPoll ? "true" : "false") + "}\n";
        return t;
    }

private:
    // The request wrote no frame and took the accepted answer of an earlier request of its
    // very frame (the user's command of the very frame of the poll it left).
    bool tookPollsAnswer(std::size_t i) const
    {
        const RequestRun& r = runs_[i];
        if (r.endFrame != r.firstFrame || r.ended != Ended::Accepted) return false;
        const Heard* h = relay_.whose(r.taken, r.end);
        return h && h->written < r.firstFrame && std::ranges::equal(line_->written[h->written], r.frame.bytes());
    }
    // What the relay was busy with when a frame it lost came.
    const Heard* busyOf(std::size_t frame) const
    {
        // Picks the last recorded frame before this one whose reply was still to arrive when this
        // one was written. A frame without a reply keeps the relay busy for no time, so it is
        // passed over.
        const Millis at = line_->writeTimes[frame];
        const Heard* busy = nullptr;
        for (const Heard& h : relay_.heard())
            if (h.written < frame && !h.reply.empty() && h.arrives > at) busy = &h;
        return busy;
    }
    std::string busyWith(std::size_t frame) const
    {
        const Heard* busy = busyOf(frame);
        if (!busy) return "";
        return " (busy with frame " + std::to_string(busy->written) + " till " + ms(busy->arrives) + ")";
    }
    std::optional<std::size_t> requestOf(std::size_t frame) const
    {
        // The end index is excluded, so a request that wrote nothing never owns a frame.
        for (std::size_t i = 0; i < runs_.size(); ++i)
            if (frame >= runs_[i].firstFrame && frame < runs_[i].endFrame) return i;
        return std::nullopt;
    }
    std::string label(std::size_t i) const
    {
        const RequestRun& r = runs_[i];
        return std::string(r.user ? "user " : "poll ") + frameText(r.frame.bytes());
    }
    // Which request wrote the frame, and whether it asked its own question or another
    // (a fence).
    std::string owner(std::size_t frame) const
    {
        const std::optional<std::size_t> i = requestOf(frame);
        if (!i) return "no request's";
        const bool own = std::ranges::equal(line_->written[frame], runs_[*i].frame.bytes());
        return (own ? "" : "a fence of ") + label(*i);
    }

    const LinkSchedule& s_;
    // Points to the same object as line_, and is null until run(). It is separate because relay_
    // is constructed with a reference to it before the line exists.
    const ScriptedSerialLine* clock_ = nullptr;
    Relay relay_;
    std::unique_ptr<ScriptedSerialLine> line_;
    std::vector<RequestRun> runs_;
};

} // namespace

// Reads a list such as "Lost, 3 x Silent", which gives four fates. Empty text gives none, and a
// comma at the very end is ignored, but an empty item between two commas is an unknown fate and
// throws. Names must match fateCode to the letter.
std::vector<FrameFate> fatesOf(std::string_view text)
{
    std::vector<FrameFate> fates;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        int n = 1;
        // In "3 x Silent" the separator is found at 1, so the count is the text before it and four
        // characters are removed to leave the name. A count that is not a number makes std::stoi
        // throw.
        if (const std::size_t x = item.find(" x "); x != std::string_view::npos) {
            n = std::stoi(std::string(item.substr(0, x)));
            item.remove_prefix(x + 3);
        }
        const auto it = std::ranges::find_if(AllFrameFates, [&](FrameFate f) { return fateCode(f) == item; });
        if (it == AllFrameFates.end()) throw std::invalid_argument("no such fate: " + std::string(item));
        fates.insert(fates.end(), static_cast<std::size_t>(n), *it);
    }
    return fates;
}

std::string_view requestCode(LinkRequest request)
{
    switch (request) {
    case LinkRequest::Poll: return "Poll";
    case LinkRequest::SecondPoll: return "SecondPoll";
    case LinkRequest::OtherRead: return "OtherRead";
    case LinkRequest::UserStop: return "UserStop";
    case LinkRequest::UserWrite: return "UserWrite";
    case LinkRequest::UserSameFrame: return "UserSameFrame";
    }
    return "?";
}

std::string_view checkName(LinkCheck check)
{
    switch (check) {
    case LinkCheck::OwnReplies: return "1 own replies";
    case LinkCheck::Ends: return "2 every request ends";
    case LinkCheck::RefusedShownRefused: return "3 refused shown refused";
    case LinkCheck::NoFrameLost: return "4 no frame lost";
    case LinkCheck::SilentRelayPace: return "5 silent relay pace";
    case LinkCheck::AfterFaults: return "6 after the faults";
    }
    return "?";
}

void CheckTally::add(const CheckTally& other)
{
    schedules += other.schedules;
    for (std::size_t i = 0; i < LinkCheckCount; ++i) {
        checked[i] += other.checked[i];
        violated[i] += other.violated[i];
    }
}

// Adds up the violations under the six rules. A schedule that breaks several rules, or one rule
// several times, counts once for each breach, so this can exceed the number of schedules.
long long CheckTally::violations() const
{
    long long n = 0;
    for (const long long v : violated) n += v;
    return n;
}

// The text is made last, because it lists the violations and uses the number of fates heard that
// check() filled in.
ScheduleCheck checkSchedule(const LinkSchedule& schedule)
{
    ScheduleRun run(schedule);
    run.run();
    ScheduleCheck c = run.check();
    c.text = run.text(c);
    return c;
}

// Six sequences, two for each kind of user command. In one the command cuts in on the second poll;
// in the other it waits until a third, different read has ended. UserSameFrame thus repeats the
// second poll's frame in the first and the other read's in the second.
std::vector<LinkSequence> LinkCheckOptions::defaultSequences()
{
    using R = LinkRequest;
    std::vector<LinkSequence> s;
    for (const R user : {R::UserStop, R::UserWrite, R::UserSameFrame}) {
        s.push_back({{R::Poll, R::SecondPoll, user}, true});
        s.push_back({{R::Poll, R::SecondPoll, R::OtherRead, user}, false});
    }
    return s;
}

namespace {

// Column of the report's `by` table. printReport turns 0, 1 and 2 back into relays by the same
// order, so the two must be changed together.
std::size_t relayIndex(Takes t) { return t == Takes::Piles ? 0 : t == Takes::OneFrame ? 1 : 2; }

// One share of the work: a program, a relay, a sequence, the first frame's fate.
struct Share {
    LinkProgram program;
    Takes relay;
    const LinkSequence* sequence;
    std::size_t firstFate;
};

} // namespace

LinkCheckReport runLinkCheck(const LinkCheckOptions& o)
{
    std::vector<Share> shares;
    // A depth of zero or less still gives one share for each program, relay and sequence: a run
    // with no faults. With a positive depth the work is split by the first fate, so 10 fates make
    // 10 shares of each.
    const std::size_t depth = static_cast<std::size_t>(std::max(o.depth, 0));
    const std::size_t firsts = depth > 0 ? o.fates.size() : 1;
    for (const LinkProgram p : o.programs)
        for (const Takes t : o.relays)
            for (const auto& seq : o.sequences)
                for (std::size_t f = 0; f < firsts; ++f) shares.push_back({p, t, &seq, f});

    LinkCheckReport report;
    std::mutex mutex;
    std::array<int, LinkCheckCount> printed{};
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (;;) {
            // Each index is handed to one thread only, and a thread that finishes early simply
            // takes the next share. The order of finishing is not fixed, so neither is the order
            // of the printed schedules when there are several threads.
            const std::size_t k = next.fetch_add(1);
            if (k >= shares.size()) return;
            const Share& sh = shares[k];
            CheckTally tally;
            // An odometer over the fates, the first frame's fixed, the last frame's turning
            // fastest; the fates a run did not hear are skipped over.
            std::vector<std::size_t> digits(depth, 0);
            if (depth > 0) digits[0] = sh.firstFate;
            LinkSchedule s{sh.program, sh.relay, sh.sequence->requests, std::vector<FrameFate>(depth), sh.sequence->userLeavesPoll};
            for (;;) {
                for (std::size_t i = 0; i < depth; ++i) s.fates[i] = o.fates[digits[i]];
                ScheduleRun run(s);
                run.run();
                ScheduleCheck c = run.check();
                tally.add(c.tally);
                if (!c.violations.empty()) {
                    // A schedule is counted against the print limit of its first violation's rule
                    // alone, though its text lists the others too. The lock covers the counters,
                    // the list and the output together, which keeps whole texts from mixing.
                    const auto first = static_cast<std::size_t>(c.violations.front().first);
                    std::lock_guard lock(mutex);
                    if (printed[first] < o.printPerCheck) {
                        ++printed[first];
                        report.printed.push_back(run.text(c));
                        if (o.out) std::fprintf(o.out, "%s\n", report.printed.back().c_str());
                    }
                }
                // Skip the schedules that differ only in fates not heard.
                const std::size_t heard = std::max<std::size_t>(c.fatesHeard, 1);
                for (std::size_t i = heard; i < depth; ++i) digits[i] = o.fates.size() - 1;
                bool more = false;
                // Runs from the last digit down to index 1 and never touches index 0, whose other
                // values are in other shares. When each of these digits has wrapped to 0, the
                // share is done; at depth 1 that is after a single schedule.
                for (std::size_t i = depth; i-- > 1;) {
                    if (++digits[i] < o.fates.size()) {
                        more = true;
                        break;
                    }
                    digits[i] = 0;
                }
                if (!more) break;
            }
            // The thread's own tally is added once a share, so the threads meet at the lock only
            // here and when a violation is found.
            std::lock_guard lock(mutex);
            report.total.add(tally);
            report.by[sh.program == LinkProgram::Selvan ? 0 : 1][relayIndex(sh.relay)].add(tally);
        }
    };
    const int threads = std::max(o.threads, 1);
    if (threads == 1) {
        work();
    } else {
        // Joining is needed before returning: the threads work on the report, the shares and the
        // mutex of this call by reference.
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& t : pool) t.join();
    }
    return report;
}

// Prints a row for each program and relay that ran at least one schedule, then the total. A null
// stream prints nothing.
void printReport(const LinkCheckReport& report, std::FILE* out)
{
    if (!out) return;
    std::fprintf(out, "%-8s %-40s %10s", "program", "relay", "schedules");
    for (std::size_t c = 0; c < LinkCheckCount; ++c) std::fprintf(out, "  %-24s", std::string(checkName(static_cast<LinkCheck>(c))).c_str());
    std::fprintf(out, "\n");
    const auto row = [&](std::string_view program, std::string_view relay, const CheckTally& t) {
        std::fprintf(out, "%-8s %-40s %10lld", std::string(program).c_str(), std::string(relay).c_str(), t.schedules);
        for (std::size_t c = 0; c < LinkCheckCount; ++c) {
            char cell[40];
            // Violations come first: 2/340 means two violations in 340 cases the rule applied to.
            // A 0/0 means the rule never applied.
            std::snprintf(cell, sizeof cell, "%lld/%lld", t.violated[c], t.checked[c]);
            std::fprintf(out, "  %-24s", cell);
        }
        std::fprintf(out, "\n");
    };
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t r = 0; r < 3; ++r)
            if (report.by[p][r].schedules > 0)
                row(programName(p == 0 ? LinkProgram::Selvan : LinkProgram::Dorvik),
                    relayName(r == 0 ? Takes::Piles : r == 1 ? Takes::OneFrame : Takes::HalfDuplex), report.by[p][r]);
    row("all", "", report.total);
    std::fprintf(out, "(each check: violated/checked)\n");
}

} // namespace relaytest
