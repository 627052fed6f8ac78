#include "relaylink/LineTask.h"

#include "relaylink/DeviceReply.h"
#include "relaylink/ReplyWait.h"

#include <algorithm>
#include <array>

namespace relaylink {

namespace {

// Drops what can begin no reply any more, once the whole replies are cut out: every byte
// before the last STX (the tail of a reply read in part, noise, a false head), or all of
// them when none is an STX.
std::size_t dropBeforeReply(Bytes& bytes)
{
    const auto stx = std::find(bytes.rbegin(), bytes.rend(), STX);
    const auto from = stx == bytes.rend() ? bytes.end() : std::prev(stx.base());
    const auto dropped = static_cast<std::size_t>(from - bytes.begin());
    bytes.erase(bytes.begin(), from);
    return dropped;
}

// The bytes begin as a reply of the relay does: STX, the mark of an answer or a refusal,
// the station's two digits, as far as they go (noise seldom does).
bool beginsAReply(const Bytes& bytes)
{
    const auto digit = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
    return !bytes.empty() && bytes[0] == STX && (bytes.size() < 2 || bytes[1] == AcceptedMark || bytes[1] == RefusedMark)
        && (bytes.size() < 3 || digit(bytes[2])) && (bytes.size() < 4 || digit(bytes[3]));
}

void eraseThrough(Bytes& bytes, std::span<const std::uint8_t> reply)
{
    bytes.erase(bytes.begin(), bytes.begin() + (reply.data() - bytes.data()) + static_cast<std::ptrdiff_t>(reply.size()));
}

} // namespace

void runBlocking(SerialLine& line, LineTask& task)
{
    while (const std::optional<LineWait> wait = task.step()) line.waitBlocking(wait->until, wait->bytes);
}

ReplyTry::ReplyTry(SerialLine& line, const DeviceFrame& frame, RequestId request, const TryReading& reading,
                   Millis writeTimeout, bool probe)
    : line_(line), frame_(frame), request_(request), reading_(reading), writeTimeout_(writeTimeout), probe_(probe),
      droppedBefore_(line.lateReplies().dropped())
{
    // A reply begun that the try before read without its end: its rest may still come.
    early_ = line.lateReplies().takeBegun(earlyLast_);
}

ReplyTry ReplyTry::fence(SerialLine& line, const DeviceFrame& fence, RequestId forRequest, Millis wait,
                         Millis writeTimeout)
{
    ReplyTry t(line, fence, line.lateReplies().newRequest(), fenceReading(fence, wait), writeTimeout);
    t.fenceFor_ = forRequest;
    return t;
}

ReplyTry::~ReplyTry() = default;

bool ReplyTry::dropLateInput()
{
    // When what waits in the input began to come.
    const std::optional<Millis> since = line_.unreadSince();
    std::array<std::uint8_t, 256> chunk{};
    while (const std::size_t n = line_.read(chunk, Millis{0})) {
        if (early_.empty()) earlySince_ = since;
        early_.insert(early_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        earlyLast_ = line_.now();
    }
    LateReplies& late = line_.lateReplies();
    // The first reply came when the input began to wait; those behind it, no earlier.
    auto seen = earlySince_ ? LateReplies::Seen::AsItCame : LateReplies::Seen::Unknown;
    while (const auto reply = DeviceReply::cut(early_)) {
        // A reply of this request's earlier try that came after that try's wait still
        // answers the request: a retry is the same request. One it cannot use is dropped:
        // the try sends its frame again.
        const LateReplies::Take take = late.take(*reply, waiting(), earlySince_.value_or(line_.now()), line_.byteTime(), seen);
        if (take == LateReplies::Take::Own || take == LateReplies::Take::ForRequest) {
            forRequestAnswer_ = take == LateReplies::Take::ForRequest;
            buffer_.assign(reply->begin(), reply->end());
            early_.clear();
            earlySince_.reset();
            return true;
        }
        if (earlySince_) seen = LateReplies::Seen::NoEarlier;
        eraseThrough(early_, *reply);
    }
    dropBeforeReply(early_);
    if (early_.empty()) earlySince_.reset();
    return false;
}

LineWait ReplyTry::gateWait(Millis until) const
{
    // The rest of a reply begun (it settles what it answers), else the head of the next.
    const std::size_t rest = bytesStillExpected(early_, LengthSet::any());
    return LineWait{until, early_.empty() ? ReplyHeadBytes : std::max<std::size_t>(rest, 1)};
}

LateReplies::Take ReplyTry::answers(std::span<const std::uint8_t> reply)
{
    LateReplies& late = line_.lateReplies();
    // A station search's answer is uncertain while another request of its station and
    // shape may still be answered; an earlier request of its very frame is no rival (its
    // answer says as well that the relay is at that station).
    if (probe_) uncertain_ = late.answerUncertain(frame_, request_);
    LateReplies::Waiting asked = waiting();
    // A reply whole before the frame and the reply itself can have crossed the line began
    // before the relay heard the frame: not this frame's answer (an earlier try's at most).
    if (const std::chrono::nanoseconds byte = line_.byteTime(); byte.count() > 0) {
        const auto wire = byte * static_cast<long long>(frame_.size() + reply.size());
        if (line_.now() + Millis{1} <= handedAt_ + wire) asked.beganBeforeLatest = true;
    }
    const LateReplies::Take take = late.take(reply, asked, line_.now(), line_.byteTime());
    if (take == LateReplies::Take::Other && reply.size() >= EnvelopeBytes && reply[1] == RefusedMark
        && checksumMatches(reply)) {
        droppedRefusal_.assign(reply.begin(), reply.end());
        // Right behind the frame, as the relay answers it: likelier the frame's own than a
        // late reply of an earlier one.
        // (A relay that has shown it answers late is no prompt one: the bound stays the
        // margin of a relay not heard yet.)
        refusalRightBehind_ = line_.now() <= writtenAt_ + std::min(late.usualTime(), ReplyTimeMargin);
    }
    return take;
}

std::optional<LineWait> ReplyTry::step()
{
    if (phase_ == Phase::Gate) {
        // The device went away: nothing can be written or read any more.
        if (line_.closedItself()) {
            finish();
            return std::nullopt;
        }
        LateReplies& late = line_.lateReplies();
        // What came meanwhile first, while the tries it may answer are still known (it may
        // have come in time, and only be read now).
        if (dropLateInput()) {
            whole_ = true;
            finish();
            return std::nullopt;
        }
        late.expire(line_.now());
        if (!probe_) {
            // No frame meets a reply on the wire: one owed to another request that may
            // still be on its way, or the rest of one begun.
            std::optional<Millis> until = late.dueUntil(request_, line_.now());
            if (!gateSince_) gateSince_ = line_.now();
            // A reply begun is given the time its rest may take, not more: a line that
            // babbles never holds the frame back for long.
            const Millis rest = std::min(earlyLast_ + ReplyPause, *gateSince_ + 2 * ReplyPause);
            if (beginsAReply(early_) && rest > line_.now()) until = std::max(until.value_or(rest), rest);
            if (until) return gateWait(*until);
            if (reading_.mayFence) {
                fenceFirst_ = late.fenceBefore(request_, frame_, reading_.sameFrameAnswers);
                if (fenceFirst_) {
                    finish();
                    return std::nullopt;
                }
            }
        }
        line_.purgeInput();
        early_.clear();
        earlySince_.reset();
        // The frame cannot start on the line before this: replies are judged from it.
        handedAt_ = line_.now();
        // A line that hands a reply over at its end is told the try's pause rule, so that it
        // hands over a reply whose end never comes once its bytes paused that long.
        line_.setReplyGap(reading_.gap);
        written_ = line_.write(frame_.bytes(), writeTimeout_);
        writtenAt_ = line_.now();
        if (!written_) {
            finish();
            return std::nullopt;
        }
        // A relay that has shown it answers later than the rule's wait is waited for as
        // long as it answers (a station search keeps the rule's pace).
        const Millis wait = probe_ ? reading_.total : late.tryWait(reading_.total, line_.now());
        late.wrote(request_, frame_, handedAt_, writtenAt_, wait, fenceFor_ != 0);
        deadline_ = fullDeadline_ = writtenAt_ + wait;
        phase_ = Phase::Read;
    }
    if (phase_ == Phase::Read) return read();
    return std::nullopt;
}

std::optional<LineWait> ReplyTry::read()
{
    for (;;) {
        if (line_.closedItself()) {
            finish();
            return std::nullopt;
        }
        LateReplies& late = line_.lateReplies();
        // While other requests' replies may come before this one's: room for them too, so
        // that they do not use up what this try reads of its own.
        const std::size_t room = reading_.capacity + (late.othersOpen(request_) ? SerialLine::LateRoom : 0);
        if (buffer_.size() < room) {
            Bytes chunk(room - buffer_.size());
            if (const std::size_t n = line_.read(chunk, Millis{0})) {
                buffer_.insert(buffer_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
                lastBytes_ = line_.lastByteAt().value_or(line_.now());
            }
        }
        // A whole reply: this request's, or another's, which is dropped and the wait goes on.
        while (const auto reply = DeviceReply::cut(buffer_)) {
            const LateReplies::Take take = answers(*reply);
            if (checksumMatches(*reply)) ++replies_;
            if (take == LateReplies::Take::Other) {
                eraseThrough(buffer_, *reply);
                sawOther_ = true;
                // Another try's reply, and this request's try is now the next the relay
                // answers: its answer comes right behind, or was the reply dropped (the
                // order lags behind a lost reply). The try waits the relay's usual time more,
                // no longer. (While earlier tries are still owed, their replies may come
                // first, each as late as the relay is: the try keeps its time.)
                if (late.onlyOwn(request_, frame_.station()))
                    deadline_ = std::min(fullDeadline_, line_.now() + std::max(late.usualTime(), ReplyTimeMargin));
                continue;
            }
            forRequestAnswer_ = take == LateReplies::Take::ForRequest;
            // The reply first among the bytes: the request's answer, or its reply it
            // cannot use.
            buffer_.erase(buffer_.begin(), buffer_.begin() + (reply->data() - buffer_.data()));
            // (One it cannot use is whole too: its parse says what is wrong with it.)
            whole_ = true;
            finish();
            return std::nullopt;
        }
        // What comes before a reply's STX is none: the try reads on for its own, unless the
        // line brings nothing but such bytes.
        junk_ += dropBeforeReply(buffer_);
        const Millis now = line_.now();
        const bool gapOver = reading_.gap && !buffer_.empty() && now >= lastBytes_ + *reading_.gap;
        if (buffer_.size() >= room || junk_ >= SerialLine::LateRoom || now >= deadline_ || gapOver) {
            // The try's time is up: what came of a reply whose end has not come is read too.
            if (!handedOver_ && buffer_.size() < room && junk_ < SerialLine::LateRoom) {
                handedOver_ = true;
                line_.handOverUnended();
                continue;
            }
            finish();
            return std::nullopt;
        }
        Millis until = deadline_;
        if (reading_.gap && !buffer_.empty()) until = std::min(until, lastBytes_ + *reading_.gap);
        // The rest of a begun reply is waited for in one go, not byte by byte.
        LengthSet lengths = reading_.lengths;
        if (reading_.lengthsOfBegun && !buffer_.empty()) lengths = reading_.lengthsOfBegun(buffer_);
        // Before a reply begins, its first byte alone tells nothing: the wait is for its head.
        const std::size_t bytes = !buffer_.empty() ? bytesStillExpected(buffer_, lengths) : ReplyHeadBytes;
        return LineWait{until, std::min(bytes, room - buffer_.size())};
    }
}

LateReplies::Waiting ReplyTry::waiting() const
{
    LateReplies::Waiting w{&frame_, request_, reading_.sameFrameAnswers, probe_};
    w.fenceFor = fenceFor_;
    return w;
}

void ReplyTry::abandon()
{
    finish();
}

void ReplyTry::finish()
{
    // A try without its reply leaves it owed on the line (LateReplies::wrote), for its
    // request: its late reply answers a later try of the request, or is dropped. The bytes
    // of a reply begun are the next try's to finish reading.
    if (phase_ != Phase::Over && !whole_) {
        if (phase_ == Phase::Read && !buffer_.empty()) line_.lateReplies().keepBegun(buffer_, lastBytes_);
        else if (phase_ == Phase::Gate && !early_.empty()) line_.lateReplies().keepBegun(early_, earlyLast_);
    }
    phase_ = Phase::Over;
    lateDropped_ = line_.lateReplies().dropped() - droppedBefore_;
}

bool refusedInTheEnd(const ReplyTry& last, const RequestFrames& f)
{
    if (last.droppedRefusal().empty()) return false;
    const int all = f.own + f.fences;
    return last.refusalRightBehind()
        && ((f.ownAnswered + f.fencesAnswered == all && all >= 2) || (f.ownAnswered == f.own && f.own >= 2));
}

std::optional<DeviceFrame> fenceBetweenTries(SerialLine& line, RequestId request, const DeviceFrame& frame,
                                             const ReplyTry& last, int budgetLeft)
{
    if (!last.sawOther() || last.whole() || budgetLeft < 2) return std::nullopt;
    return line.lateReplies().fenceFor(request, frame);
}

TryReading fenceReading(const DeviceFrame& fence, Millis wait)
{
    TryReading r;
    r.total = wait;
    r.lengths = replyLengths(fence.command(), fence.parameters());
    r.capacity = static_cast<std::size_t>(std::max(r.lengths.longest(), static_cast<int>(EnvelopeBytes)));
    return r;
}

void noteFence(SerialLine& line, const DeviceFrame& fence, const ReplyTry& t)
{
    if (!t.whole()) return;
    const DeviceReply reply = DeviceReply::parse(t.received(), fence);
    if (reply.accepted()) line.lateReplies().fenceAnswered(fence.command());
    else if (reply.refused()) line.lateReplies().fenceRefused(fence.command());
}

} // namespace relaylink
