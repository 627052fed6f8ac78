/*
 * Plays the relay's end of a serial line in memory, on a clock of its own. write() passes a frame
 * to the responder unless the line is down or the relay is busy, and turns the answer into entries
 * of scheduled_, sorted by time. deliverUpTo() moves the entries that are due into arrived_, from
 * which read() takes them. The clock now_ moves on in waitForInput() and advanceTo(), while
 * lastSent_ and talkFrom_ carry over between writes to decide how a frame meets the reply before
 * it.
 */
#include "tests/support/ScriptedSerialLine.h"

#include "relaylink/DeviceReply.h"

#include <algorithm>
#include <memory>

namespace relaytest {

ScriptedSerialLine::Responder ScriptedSerialLine::relay(RelayDevice& device, Millis replyAfter)
{
    // Replies kept until another frame comes, and the frame they answer.
    struct Kept {
        Bytes frame;
        std::vector<Bytes> replies;
    };
    // The shared_ptr lets copies of the responder share one set of kept replies.
    return [&device, replyAfter, kept = std::make_shared<Kept>()](const Bytes& frame) {
        std::vector<Delivery> out;
        // A repeat of the same frame releases nothing: replies kept for A stay through a second A
        // and go out when B comes, listed ahead of B's own reply.
        if (!kept->replies.empty() && frame != kept->frame) {
            for (Bytes& r : kept->replies) {
                device.recordSent(r);
                out.push_back({replyAfter, std::move(r)});
            }
            kept->replies.clear();
        }
        RelayAnswer a = device.receive(frame);
        if (a.reply && a.untilAnother) {
            kept->frame = frame;
            kept->replies.push_back(*a.reply);
        } else if (a.reply && !a.held) {
            device.recordSent(*a.reply);
            out.push_back({replyAfter + a.delay, *a.reply});
        }
        return out;
    };
}

ScriptedSerialLine::Responder ScriptedSerialLine::byteByByte(Bytes reply, Millis first)
{
    return [reply = std::move(reply), first](const Bytes&) {
        std::vector<Delivery> out;
        for (std::size_t i = 0; i < reply.size(); ++i)
            out.push_back({first + Millis{static_cast<Millis::rep>(i)}, Bytes{reply[i]}});
        return out;
    };
}

bool ScriptedSerialLine::write(std::span<const std::uint8_t> bytes, Millis)
{
    if (failWrites || hungUp) return false;
    written.emplace_back(bytes.begin(), bytes.end());
    writeTimes.push_back(now_);
    // The frame is already in `written`, so index 0 matches a size of 1.
    if (hangUpAtFrame && written.size() == *hangUpAtFrame + 1) {
        hungUp = true;
        return true;
    }
    const auto wire = [this](std::size_t count) {
        // Ten bit times a byte, rounded up to whole milliseconds: at 19200 baud 10 bytes take
        // about 5.2 ms and count as 6.
        return std::chrono::ceil<Millis>(std::chrono::nanoseconds(10'000'000'000LL / baud) * static_cast<long long>(count));
    };
    // A relay that takes one frame at a time is busy until its last reply is in.
    if (takes != Takes::Piles && now_ < lastSent_) {
        lostFrames.push_back(written.size() - 1);
        // On a half-duplex line the frame that meets the reply on the wire is heard
        // damaged: the relay refuses it once its reply is out.
        if (takes == Takes::HalfDuplex && now_ + wire(bytes.size()) > talkFrom_ && bytes.size() >= 4)
            if (const auto station = relaylink::IdNumber::fromDigits(static_cast<char>(bytes[2]), static_cast<char>(bytes[3]))) {
                Bytes refusal = relaylink::DeviceReply::buildRefusal(*station, '1');
                talkFrom_ = lastSent_ + Millis{3};
                lastSent_ = talkFrom_ + wire(refusal.size());
                // lastSent_ is moved first because the hook is told when the refusal arrives
                // whole.
                if (damagedFrameRefusal) refusal = damagedFrameRefusal(written.size() - 1, std::move(refusal), lastSent_);
                scheduled_.push_back({lastSent_, refusal});
            }
        std::stable_sort(scheduled_.begin(), scheduled_.end(),
                         [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
        return true;
    }
    // In order, no reply overtakes another: with one due at 50 ms, a reply wanted at 15 ms arrives
    // at 50 too.
    const Millis floor = inOrder ? lastSent_ : Millis{0};
    for (Delivery& d : responder_(written.back())) {
        if (!d.fromRelay) {
            scheduled_.push_back({now_ + d.after, std::move(d.bytes)});
            continue;
        }
        const Millis at = std::max(now_ + d.after, floor);
        // With inOrder off a reply may be due before lastSent_; it must not shorten the time the
        // relay counts as busy.
        if (at >= lastSent_) {
            lastSent_ = at;
            talkFrom_ = at - wire(d.bytes.size());
        }
        scheduled_.push_back({at, std::move(d.bytes)});
    }
    // A stable sort keeps deliveries due at the same time in the order they were scheduled, and
    // the readers of scheduled_ rely on its front being the earliest.
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
    return true;
}

void ScriptedSerialLine::deliverUpTo(Millis time)
{
    while (!scheduled_.empty() && scheduled_.front().at <= time) {
        if (arrived_.empty()) oldestUnread_ = scheduled_.front().at;
        arrived_.insert(arrived_.end(), scheduled_.front().bytes.begin(), scheduled_.front().bytes.end());
        scheduled_.erase(scheduled_.begin());
    }
}

bool ScriptedSerialLine::waitForInput(Millis timeout, std::size_t bytes)
{
    if (hungUp) {
        // Nothing ever comes: the wait lasts its time, as a real line's clock goes on
        // while a closed port's waits end at once, one after another.
        now_ += std::max(timeout, Millis{0});
        return false;
    }
    ++reads;
    bytes = std::max<std::size_t>(bytes, 1);
    deliverUpTo(now_);
    std::size_t waiting = arrived_.size();
    if (waiting >= bytes) return true;
    const Millis until = now_ + std::max(timeout, Millis{0});
    // Counts ahead without delivering, so the clock stops at the delivery that completes the
    // count: with 2 bytes waiting, 5 wanted and 2 more due at 10 and at 12 ms, it stops at 12.
    for (const Scheduled& s : scheduled_) {
        if (s.at > until) break;
        waiting += s.bytes.size();
        if (waiting >= bytes) {
            advanceTo(s.at);
            return true;
        }
    }
    advanceTo(until);
    return false;
}

void ScriptedSerialLine::advanceTo(Millis time)
{
    now_ = std::max(now_, time);
    deliverUpTo(now_);
}

std::optional<Millis> ScriptedSerialLine::nextArrival() const
{
    if (scheduled_.empty()) return std::nullopt;
    return scheduled_.front().at;
}

std::size_t ScriptedSerialLine::read(std::span<std::uint8_t> into, Millis timeout)
{
    deliverUpTo(now_);
    // With no time to wait, only bytes already due are returned and `reads` does not grow.
    if (arrived_.empty() && (timeout <= Millis{0} || !waitForInput(timeout))) return 0;
    const std::size_t n = std::min(into.size(), arrived_.size());
    std::copy_n(arrived_.begin(), n, into.begin());
    arrived_.erase(arrived_.begin(), arrived_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

} // namespace relaytest
