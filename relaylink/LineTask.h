#pragma once
// Work on the serial line in steps that never wait: a step does what the line allows at
// once and says what it waits for next. The same task runs blocking on the caller's
// thread (runBlocking: the operations of a user's command) or on a LineRunner, which
// wakes it from the event loop (monitoring, which must never hold the window). Either way
// the task is woken only when the bytes it still expects have come or its time is up,
// never at every byte.
//
// Every exchange of both programs is made of ReplyTry tries under the rules of
// LateReplies.h (a retry is the same request; a reply is the earliest owed try's it can
// answer; no frame is written while another request's reply may be on its way).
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
    // The try may put the line back in step with a fence before it (LateReplies, rule 3):
    // it ends unwritten, and says which (`fenceFirst`).
    bool mayFence = false;
    // When set: the lengths an answer can have, from its bytes so far (STX first); a
    // block read's length follows the type and mode it announces.
    std::function<LengthSet(std::span<const std::uint8_t>)> lengthsOfBegun;
    // The accepted answer of an earlier request of the very same frame answers this one
    // too (see LateReplies, rule 4).
    bool sameFrameAnswers = false;
};

// One try of a request (see LateReplies): take what came meanwhile (a reply of this
// request's earlier tries answers it), wait while a reply owed to another request may
// still be on its way or a reply begun may go on, drop what is in the input, write the
// frame, read its reply. Replies that are other tries' are dropped and the wait goes on,
// shortened to the relay's usual time once this request's try is the next one answered;
// so are bytes before a reply's STX (the tail of a reply read in part, noise). A try that
// ends without a reply leaves it owed on the line, for its request, and the bytes of a
// reply begun for the next try. A line whose device went away ends the try at once.
class ReplyTry final : public LineTask {
public:
    // `request`: the request the try belongs to (LateReplies::newRequest; all tries of one
    // request share it). `probe`: a station search's try, which does not wait for other
    // requests (its frames go to one station after another); a reply it gets may then be
    // another request's late one (`uncertain`).
    ReplyTry(SerialLine& line, const DeviceFrame& frame, RequestId request, const TryReading& reading,
             Millis writeTimeout, bool probe = false);
    // A fence's try made for `forRequest` (LateReplies, rule 3): an answer of that request
    // that comes meanwhile ends it (`forRequestAnswer`).
    static ReplyTry fence(SerialLine& line, const DeviceFrame& fence, RequestId forRequest, Millis wait,
                          Millis writeTimeout);
    ~ReplyTry() override;

    std::optional<LineWait> step() override;
    void abandon() override;

    bool written() const { return written_; }
    // The bytes read for the reply (late replies of earlier frames taken out).
    const Bytes& received() const { return buffer_; }
    // A whole reply of this request came (STX .. ETX among the bytes), maybe one it cannot
    // use (a damaged reply, one of another command or length).
    bool whole() const { return whole_; }
    // As many bytes as the try reads came, without a whole reply of its own among them,
    // or a line's worth of bytes that begin no reply (noise).
    bool full() const { return !whole_ && (buffer_.size() >= reading_.capacity || junk_ >= SerialLine::LateRoom); }
    // Late replies of earlier frames dropped during this try.
    int lateDropped() const { return lateDropped_; }
    // A probe's reply that came while another request of its station and command was open.
    bool uncertain() const { return uncertain_; }
    // The try ended unwritten: the line is to be put back in step with this fence first.
    const std::optional<DeviceFrame>& fenceFirst() const { return fenceFirst_; }
    // A fence's try: the answer of the request it was made for came (in received()).
    bool forRequestAnswer() const { return forRequestAnswer_; }
    // After its write, a reply came that the order gave to another request's try.
    bool sawOther() const { return sawOther_; }
    // The latest refusal among them, if any (LateReplies, rule 6).
    const Bytes& droppedRefusal() const { return droppedRefusal_; }
    // That refusal came within the relay's usual time after the try's write.
    bool refusalRightBehind() const { return refusalRightBehind_; }
    // The replies with a good checksum that came after its write, whoever's.
    int replies() const { return replies_; }

private:
    enum class Phase { Gate, Read, Over };
    // Reads what has come before the write and settles the whole replies in it, keeping a
    // reply begun; true when one of them answers this try's request.
    bool dropLateInput();
    // What the try waits for before its write: the rest of a reply begun, or any reply.
    LineWait gateWait(Millis until) const;
    // The whole reply `reply` came while the try reads: what it is to the try.
    LateReplies::Take answers(std::span<const std::uint8_t> reply);
    std::optional<LineWait> read();
    void finish();
    // What the try waits for, as the line's rules see it.
    LateReplies::Waiting waiting() const;

    SerialLine& line_;
    DeviceFrame frame_;
    RequestId request_;
    TryReading reading_;
    Millis writeTimeout_;
    bool probe_;
    Phase phase_ = Phase::Gate;
    bool written_ = false;
    bool whole_ = false;
    bool uncertain_ = false;
    bool sawOther_ = false;
    int replies_ = 0;
    bool refusalRightBehind_ = false;
    RequestId fenceFor_ = 0;
    std::optional<DeviceFrame> fenceFirst_;
    bool forRequestAnswer_ = false;
    bool handedOver_ = false;   // the line was asked for a reply whose end has not come
    int lateDropped_ = 0;
    int droppedBefore_ = 0;
    Millis handedAt_{0};    // when the frame was handed to the line
    Millis writtenAt_{0};   // when the write returned
    Millis deadline_{0};
    Millis fullDeadline_{0};   // the try's own wait, before other replies shortened it
    Millis lastBytes_{0};
    Bytes droppedRefusal_;
    std::optional<Millis> gateSince_;   // when the try first looked at the line
    Bytes early_;           // before the write: a reply begun, not yet whole
    std::optional<Millis> earlySince_;   // when its first byte came, as far as the line can tell
    Millis earlyLast_{0};   // when its latest byte came
    Bytes buffer_;
    std::size_t junk_ = 0;  // bytes read that began no reply
};

// A fence a request makes between its tries (LateReplies, rule 3): after a try saw another
// request's reply come, while `budgetLeft` frames of its own budget are left (a fence
// needs one besides the request's own frame). nullopt: the request writes its own frame.
// The frames a request wrote, its fences among them, and how many of each drew a reply
// (whoever's the order made it).
struct RequestFrames {
    int own = 0, ownAnswered = 0;
    int fences = 0, fencesAnswered = 0;
    void count(const ReplyTry& t, bool fence)
    {
        if (!t.written()) return;
        (fence ? fences : own) += 1;
        if (t.replies() > 0) (fence ? fencesAnswered : ownAnswered) += 1;
    }
};
// Whether a request whose tries are over without its answer ends refused (LateReplies,
// rule 6): its last try `last` saw a refusal the order gave to an earlier try, right behind
// its frame, and the relay answered every frame the request wrote, or every frame of its
// own, two at least.
bool refusedInTheEnd(const ReplyTry& last, const RequestFrames& frames);
std::optional<DeviceFrame> fenceBetweenTries(SerialLine& line, RequestId request, const DeviceFrame& frame,
                                             const ReplyTry& last, int budgetLeft);
// The reading of a fence's try, whose rule waits `wait`.
TryReading fenceReading(const DeviceFrame& fence, Millis wait);
// What the relay did with the fence `fence` whose try `t` is over, noted on the line.
void noteFence(SerialLine& line, const DeviceFrame& fence, const ReplyTry& t);

} // namespace relaylink
