#pragma once
// Work on the serial line in steps that never wait: a step does what the line allows at
// once and says what it waits for next. The same task runs blocking on the caller's
// thread (runBlocking: the operations of a user's command) or on a LineRunner, which
// wakes it from the event loop (monitoring, which must never hold the window). Either way
// the task is woken only when the bytes it still expects have come or its time is up,
// never at every byte.
//
// Every exchange of both programs is made of ReplyTry tries under the rules of
// LateReplies.h (a retry is the same request; replies matched by what they say; only a
// different request of the same station and command waits for an earlier one's late
// reply).
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/SerialLine.h"

#include <functional>
#include <memory>
#include <optional>

namespace relaylink {

// What a task waits for: `bytes` received bytes, or the time `until`, whichever comes
// first. The bytes are those it can do something with: the rest of a begun reply, or
// before a reply begins its first bytes, which tell how long it is. Input need not wake
// the task before so many are in; 0 or 1: any input wakes it.
struct LineWait {
    Millis until{0};
    std::size_t bytes = 0;
};

class LineTask {
public:
    virtual ~LineTask() = default;
    // Does what can be done now; the wait it needs next, or nullopt when it is over.
    virtual std::optional<LineWait> step() = 0;
    // The task is left where it is: a frame it wrote whose reply has not come stays open
    // on the line (see LateReplies).
    virtual void abandon() {}
};

// Runs `task` to its end, waiting on `line` in between.
void runBlocking(SerialLine& line, LineTask& task);

// How one try reads the reply to its frame.
struct TryReading {
    Millis total{0};                     // the wait for the reply, from the write
    std::optional<Millis> gap;           // once bytes came: the longest pause between them
    std::size_t capacity = 0;            // the most bytes read
    LengthSet lengths = LengthSet::any();   // the lengths an answer can have
    // When set: the lengths an answer can have, from its bytes so far (STX first); a
    // block read's length follows the type and mode it announces.
    std::function<LengthSet(std::span<const std::uint8_t>)> lengthsOfBegun;
    // The reply of an earlier request of the very same frame answers this one too: the
    // try does not wait for it (see LateReplies, rule 5).
    bool sameFrameAnswers = false;
};

// One try of a request (see LateReplies): wait while a reply owed to another request may
// still be on its way, put the line back in step with a fence exchange where a reply owed
// could be taken for its own, drop what is in the input (a reply of this request's
// earlier tries that came meanwhile answers it), write the frame, read its reply. Replies
// that name another station or command, replies of earlier frames and replies begun
// before the relay can have heard the frame are dropped and the wait goes on; so are
// bytes before a reply's STX (the tail of a reply read in part, noise). A try that ends
// without its answer after a refusal whose request cannot be told is `doubtful`: the
// request fences before it sends again. A try that ends without a reply leaves it owed
// on the line, for its request. A line whose device went away ends the try at once.
class ReplyTry final : public LineTask {
public:
    // `request`: the request the try belongs to (LateReplies::newRequest; all tries of one
    // request share it). `probe`: a station search's try, which does not wait for other
    // requests (its frames go to one station after another); a reply it gets may then be
    // another request's late one (`uncertain`). `fence`: a fence's try, which waits for
    // the replies on their way but never fences itself.
    ReplyTry(SerialLine& line, const DeviceFrame& frame, RequestId request, const TryReading& reading,
             Millis writeTimeout, bool probe = false, bool fence = false);
    ~ReplyTry() override;

    std::optional<LineWait> step() override;
    void abandon() override;

    bool written() const { return written_; }
    // The bytes read for the reply (late replies of earlier frames taken out).
    const Bytes& received() const { return buffer_; }
    // A whole reply of this frame came (STX .. ETX among the bytes).
    bool whole() const { return whole_; }
    // As many bytes as the try reads came, without a whole reply of its own among them,
    // or a line's worth of bytes that begin no reply (noise).
    bool full() const { return !whole_ && (buffer_.size() >= reading_.capacity || junk_ >= SerialLine::LateRoom); }
    // Late replies of earlier frames dropped during this try.
    int lateDropped() const { return lateDropped_; }
    // A probe's reply that came while another request of its station and command was open.
    bool uncertain() const { return uncertain_; }
    // The try ended without its answer after a refusal that may have been its own but
    // settled an earlier request's try: its send does not count as one of the request's
    // tries.
    bool doubtful() const { return doubtful_ && !whole_; }

private:
    enum class Phase { Gate, Fence, Read, Over };
    // Reads what has come before the write and drops the whole late replies in it, keeping
    // a reply begun; true when one of them answers this try's request.
    bool dropLateInput();
    // The fence exchange under way: its tries, then back to the gate.
    std::optional<LineWait> fence();
    // What the try waits for before its write: the rest of a reply begun, or any reply.
    LineWait gateWait(Millis until) const;
    // The whole reply `reply` came: true when it is this try's answer.
    bool answers(std::span<const std::uint8_t> reply);
    std::optional<LineWait> read();
    void finish();
    // What the try waits for, as the late-reply rules see it.
    LateReplies::Waiting waiting() const;

    SerialLine& line_;
    DeviceFrame frame_;
    RequestId request_;
    TryReading reading_;
    Millis writeTimeout_;
    bool probe_;
    bool isFence_;
    Phase phase_ = Phase::Gate;
    bool written_ = false;
    bool whole_ = false;
    bool uncertain_ = false;
    bool doubtful_ = false;
    bool handedOver_ = false;   // the line was asked for a reply whose end has not come
    int lateDropped_ = 0;
    int droppedBefore_ = 0;
    Millis handedAt_{0};    // when the frame was handed to the line
    Millis writtenAt_{0};   // when the write returned
    Millis deadline_{0};
    Millis lastBytes_{0};
    Bytes early_;           // before the write: a reply begun, not yet whole
    std::optional<Millis> earlySince_;   // when its first byte came, as far as the line can tell
    Bytes buffer_;
    std::size_t junk_ = 0;  // bytes read that began no reply
    // The fence exchange: its sends so far (each a fence of its own, see LateReplies) and
    // the one under way.
    std::optional<DeviceFrame> fenceFrame_;
    int fenceTries_ = 0;
    std::unique_ptr<ReplyTry> fenceTry_;
};

} // namespace relaylink
