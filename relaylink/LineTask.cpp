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
                   Millis writeTimeout, bool probe, bool fence)
    : line_(line), frame_(frame), request_(request), reading_(reading), writeTimeout_(writeTimeout), probe_(probe),
      isFence_(fence), droppedBefore_(line.lateReplies().dropped())
{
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
    }
    LateReplies& late = line_.lateReplies();
    // The first reply came when the input began to wait; those behind it, no earlier.
    auto seen = earlySince_ ? LateReplies::Seen::AsItCame : LateReplies::Seen::Unknown;
    while (const auto reply = DeviceReply::cut(early_)) {
        // A reply of this request's earlier try that came after that try's wait still
        // answers the request: a retry is the same request.
        const bool owed = request_ != 0 && late.isOpen(request_);
        if (!late.takeLate(*reply, owed ? std::optional(waiting()) : std::nullopt, earlySince_.value_or(line_.now()),
                           line_.byteTime(), seen)) {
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

std::optional<LineWait> ReplyTry::fence()
{
    LateReplies& late = line_.lateReplies();
    if (!fenceTry_) {
        TryReading r;
        r.total = reading_.total;
        r.gap = reading_.gap;
        r.lengths = replyLengths(fenceFrame_->command(), fenceFrame_->parameters());
        r.capacity = static_cast<std::size_t>(std::max(r.lengths.longest(), static_cast<int>(EnvelopeBytes)));
        fenceTry_ = std::make_unique<ReplyTry>(line_, *fenceFrame_, late.newRequest(), r, writeTimeout_, false, true);
    }
    if (const std::optional<LineWait> wait = fenceTry_->step()) return wait;
    const ReplyTry& t = *fenceTry_;
    const DeviceReply reply = t.whole() ? DeviceReply::parse(t.received(), *fenceFrame_) : DeviceReply{};
    if (reply.accepted()) {
        // In step: every try before the fence's answer is settled.
        late.fenceAnswered(fenceFrame_->command());
        fenceTries_ = FenceTries;
    } else {
        // A fence the relay refuses is of no use on this line. The next send asks another
        // (the gate picks one whose answer can be told from every reply owed).
        if (reply.refused()) late.fenceFailed(fenceFrame_->command());
        if (!t.doubtful()) ++fenceTries_;
        if (line_.closedItself() || !t.written()) fenceTries_ = FenceTries;
    }
    fenceTry_.reset();
    phase_ = Phase::Gate;
    return std::nullopt;
}

bool ReplyTry::answers(std::span<const std::uint8_t> reply)
{
    LateReplies& late = line_.lateReplies();
    std::optional<LateReplies::Waiting> asked = waiting();
    // A reply whole before the frame and the reply itself can have crossed the line began
    // before the relay heard the frame: not this frame's answer (an earlier try's of the
    // same request at most).
    if (const std::chrono::nanoseconds byte = line_.byteTime(); byte.count() > 0) {
        const auto wire = byte * static_cast<long long>(frame_.size() + reply.size());
        if (line_.now() + Millis{1} <= handedAt_ + wire) asked->beganBeforeLatest = true;
    }
    // A station search's answer is uncertain while another request of its station and
    // shape may still be answered; an earlier request of its very frame is no rival (its
    // answer says as well that the relay is at that station).
    if (probe_) uncertain_ = late.answerUncertain(frame_, request_);
    return !late.takeLate(reply, asked, line_.now(), line_.byteTime());
}

std::optional<LineWait> ReplyTry::step()
{
    while (phase_ == Phase::Gate || phase_ == Phase::Fence) {
        if (phase_ == Phase::Fence) {
            if (const std::optional<LineWait> wait = fence()) return wait;
            continue;
        }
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
            const LineGate gate = late.gate(frame_, request_, line_.now(), reading_.sameFrameAnswers, isFence_);
            if (gate.kind == LineGate::Kind::Wait) return gateWait(gate.until);
            if (gate.kind == LineGate::Kind::Fence && fenceTries_ < FenceTries) {
                // The line is put back in step by an exchange of its own first.
                fenceFrame_ = gate.fence;
                phase_ = Phase::Fence;
                continue;
            }
        }
        line_.purgeInput();
        early_.clear();
        earlySince_.reset();
        // The frame cannot start on the line before this: replies are judged from it.
        handedAt_ = line_.now();
        written_ = line_.write(frame_.bytes(), writeTimeout_);
        writtenAt_ = line_.now();
        if (!written_) {
            finish();
            return std::nullopt;
        }
        // A relay that has shown it answers later than the rule's wait is waited for as
        // long as it answers (a station search keeps the rule's pace).
        const Millis wait = probe_ ? reading_.total : late.tryWait(reading_.total, line_.now());
        late.wrote(request_, frame_, handedAt_, writtenAt_, wait, isFence_);
        deadline_ = writtenAt_ + wait;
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
        // While other requests' replies may come before this one's: room for them too, so
        // that they do not use up what this try reads of its own.
        const std::size_t room = reading_.capacity + (line_.lateReplies().othersOpen(request_) ? SerialLine::LateRoom : 0);
        if (buffer_.size() < room) {
            Bytes chunk(room - buffer_.size());
            if (const std::size_t n = line_.read(chunk, Millis{0})) {
                buffer_.insert(buffer_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
                lastBytes_ = line_.now();
            }
        }
        // A whole reply: this request's, or another's, which is dropped and the wait goes on.
        while (const auto reply = DeviceReply::cut(buffer_)) {
            if (!answers(*reply)) {
                eraseThrough(buffer_, *reply);
                // A refusal that may have been this try's settled an earlier request's
                // try: when its own answer does not come, the request fences and sends
                // again.
                if (!doubtful_ && line_.lateReplies().doubtful(request_)) {
                    // Its own answer, if the refusal was not, comes right behind it.
                    doubtful_ = true;
                    deadline_ = std::min(deadline_, line_.now() + std::max(line_.lateReplies().usualTime(), ReplyTimeMargin));
                }
                continue;
            }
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
    return LateReplies::Waiting{&frame_, request_, reading_.sameFrameAnswers, probe_};
}

void ReplyTry::abandon()
{
    if (fenceTry_) fenceTry_->abandon();
    if (phase_ == Phase::Read) finish();
    phase_ = Phase::Over;
}

void ReplyTry::finish()
{
    // A try without its reply leaves it owed on the line (LateReplies::wrote), for its
    // request: its late reply answers a later try of the request, or is dropped.
    phase_ = Phase::Over;
    lateDropped_ = line_.lateReplies().dropped() - droppedBefore_;
}

} // namespace relaylink
