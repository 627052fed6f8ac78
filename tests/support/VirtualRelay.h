#pragma once
// A virtual relay on a pseudo-terminal: the program under test opens devicePath() as
// its serial port, and a thread of the relay answers every frame through a RelayDevice.
// The relay keeps its own handle on the terminal's device side, so the program may open
// and close the port as often as it likes.
//
// Replies are written at once and whole: a pseudo-terminal does not pace bytes at the
// line's baud rate. Late replies are written after their delay, when the test releases
// them, or (RelayFault::givenUp) when another frame comes. As the relay answers one frame
// at a time, the replies go in the order of their frames: a late reply holds up those
// after it. With a pacing set, the relay acts as a relay on a real line instead, its
// replies handed over as a UART or a USB serial adapter would: see LinePacing.
#include "tests/support/RelayDevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <string>
#include <thread>

#include <sys/types.h>

namespace relaytest {

// How the program's side of the line hands a reply's bytes over. A UART hands each byte
// over once it has crossed the line (pieces 0). A USB serial adapter gathers what crossed
// and hands it over in packets: a reply whole once its last byte has crossed (pieces 1),
// or in `pieces` parts, each once its bytes have crossed and at least `apart` after the
// one before (the adapter's latency timer, or a relay that pauses within its reply).
// `uneven`: the parts are of random sizes (at least a byte each), else as even as they
// can be; `jitter`: each part is handed over up to that much later, at random (never
// before the part before it). The random draws follow `seed`, so a run can be repeated.
// `fifo` (with pieces 0): a UART with a receive FIFO, which hands bytes over `fifo` at a
// time as they cross (its trigger level), and the rest of a reply once the line has been
// quiet for four byte times (its time-out).
struct HandOver {
    int pieces = 0;
    Millis apart{0};
    bool uneven = false;
    Millis jitter{0};
    unsigned seed = 1;
    std::size_t fifo = 0;
};

// A real line's timing: 10 bits a byte (start bit, 8 data bits, stop bit) at `baud`, and
// the relay's own time between a frame's last byte and its reply's first. A paced relay
// starts a reply when the frame would have arrived whole and the relay time has passed,
// its bytes crossing the line one after another, and hands them to the terminal as
// `handOver` says.
struct LinePacing {
    int baud = 19200;
    Millis relayTime{3};
    HandOver handOver{};

    std::chrono::nanoseconds byteTime() const { return std::chrono::nanoseconds(10'000'000'000LL / baud); }
    // The time `bytes` bytes take on the line.
    std::chrono::nanoseconds wireTime(std::size_t bytes) const { return byteTime() * static_cast<long long>(bytes); }
};

class VirtualRelay {
public:
    VirtualRelay();
    ~VirtualRelay();
    VirtualRelay(const VirtualRelay&) = delete;
    VirtualRelay& operator=(const VirtualRelay&) = delete;

    // The device path of the terminal, e.g. "/dev/pts/7".
    const std::string& devicePath() const { return path_; }

    // The kernel's id of the relay's thread (for a clock that takes out its waits).
    pid_t threadId() const { return tid_; }

    // Runs `f` on the relay with the relay's thread held off.
    template <class F>
    auto with(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(device_);
    }
    RelayState state() { return with([](RelayDevice& d) { return d.state; }); }
    void injectFault(std::string_view letters, RelayFault fault)
    {
        with([&](RelayDevice& d) { d.injectFault(letters, fault); });
    }
    std::vector<std::string> receivedCommands() { return with([](RelayDevice& d) { return d.receivedCommands(); }); }
    std::vector<Bytes> receivedFrames() { return with([](RelayDevice& d) { return d.receivedFrames(); }); }
    std::vector<Bytes> sentReplies() { return with([](RelayDevice& d) { return d.sentReplies(); }); }
    std::vector<std::chrono::steady_clock::time_point> receivedTimes()
    {
        return with([](RelayDevice& d) { return d.receivedTimes(); });
    }
    // When the last byte of each reply went to the terminal (just before it was written:
    // no reader has it sooner), in order.
    std::vector<std::chrono::steady_clock::time_point> replyEnds()
    {
        return with([&](RelayDevice&) { return replyEnds_; });
    }
    // When the last byte of each accepted reply of the command `letters` (e.g. "CR") went
    // to the terminal, in order.
    std::vector<std::chrono::steady_clock::time_point> replyEndsOf(std::string_view letters);
    void clearRecording()
    {
        with([&](RelayDevice& d) {
            d.clearRecording();
            replyEnds_.clear();
            replyLetters_.clear();
            lost_.clear();
        });
    }

    // Waits until the relay has received `count` frames in all; false after the limit.
    bool waitForFrames(std::size_t count, Millis limit);
    // Lets every held reply go: writes it now (one held with a delay, once its delay is
    // over) and returns when those that may go now are written.
    void releaseLateReplies();
    // Writes `bytes` on the terminal now, as the line would hand them over: noise, or a
    // reply of the test's own.
    void send(const Bytes& bytes);
    // Writes `bytes` as `h` hands them over (byte by byte, a FIFO's batches, whole, or in
    // parts `apart` apart) at the pace of 19200 baud, from the calling thread; returns when
    // the last part went (just before its write).
    std::chrono::steady_clock::time_point sendHandedOver(const Bytes& bytes, const HandOver& h);
    // Closes the relay's side of the terminal, as a pulled cable or an unplugged USB
    // adapter does: the program's port is hung up, its writes fail and its reads find
    // the end. Returns when it is closed. (RelayFault::hangUp does it as a frame comes.)
    void hangUp();
    // Stops (true) or resumes the program's output on the terminal, as a device that
    // holds the line does: the program's writes wait while it is stopped.
    void holdProgramOutput(bool held);

    // How the relay takes frames (Takes): one at a time, a frame that comes while it works
    // on another (a late reply) or while its paced reply crosses the line is lost, or on a
    // half-duplex line heard damaged and refused with '1'.
    void setTakes(Takes takes)
    {
        with([&](RelayDevice&) { takes_ = takes; });
    }
    // The frames the relay lost or heard damaged, in order.
    std::vector<Bytes> lostFrames()
    {
        return with([&](RelayDevice&) { return lost_; });
    }

    // Paces the line from the next frame on (see LinePacing); nullopt: replies at once.
    void setPacing(std::optional<LinePacing> pacing)
    {
        with([&](RelayDevice&) {
            pacing_ = pacing;
            if (pacing) random_.seed(pacing->handOver.seed);
        });
    }

private:
    // A reply that waits to be written: when it is due, unless it is held (until the test
    // releases it) or kept until a frame other than `until` comes. It goes once those
    // before it have gone.
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Bytes reply;
        bool held;
        std::optional<Bytes> until;
    };
    struct PacedByte {
        std::chrono::steady_clock::time_point due;
        std::uint8_t byte;
        bool last;   // the reply's last byte
        std::string letters;   // with the last byte: the reply's command letters
    };
    void run();
    void handleInput();
    // A reply of a paced line: queued byte by byte (true), or nothing to do (false).
    bool pace(const Bytes& frame, const Bytes& reply, std::chrono::steady_clock::time_point heard);
    // Where the parts of a reply of `size` bytes end, the last at `size`, as `h` hands it over.
    std::vector<std::size_t> pieceEnds(std::size_t size, const HandOver& h);
    // A reply's last byte went to the terminal at `at` (just before the write, so that a
    // reader never sees it sooner).
    void replyEnded(std::chrono::steady_clock::time_point at, const std::string& letters);
    // Writes the paced bytes that are due; the time to wait for the next, if any.
    std::optional<std::chrono::nanoseconds> writePacedBytes();
    void writeAll(const Bytes& bytes);
    // Writes the replies that may go at `now`, in order.
    void writePending(std::chrono::steady_clock::time_point now);
    void closeMaster();
    void wake();

    std::string path_;
    int master_ = -1;
    int slave_ = -1;       // kept open so that the terminal lives while the program closes it
    int wakeFd_ = -1;
    pid_t tid_ = 0;
    bool stopping_ = false;
    bool releaseRequested_ = false;
    bool hangUpRequested_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    RelayDevice device_;
    Bytes input_;
    std::vector<Pending> pending_;
    std::optional<LinePacing> pacing_;
    std::deque<PacedByte> paced_;
    std::chrono::steady_clock::time_point lineFree_{};   // when the last paced byte is through
    std::chrono::steady_clock::time_point talkFrom_{};   // when the last paced reply began to cross
    Takes takes_ = Takes::Piles;
    std::vector<Bytes> lost_;
    std::mt19937 random_;                                 // the hand-over's draws
    std::vector<std::chrono::steady_clock::time_point> replyEnds_;
    std::vector<std::string> replyLetters_;   // each ended reply's command letters; empty for a refusal
    std::thread thread_;
};

// How soon the program's next frame followed the last byte of each reply, in ms, sorted:
// for every frame `counted` takes (with the frame heard after it), the reply that ended
// between the two.
std::vector<long long> nextFrameDelays(VirtualRelay& relay,
                                       const std::function<bool(const Bytes& frame, const Bytes& next)>& counted);

} // namespace relaytest
