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
// after it. With a pacing set, the relay acts as a relay on a real line instead: see
// LinePacing.
#include "tests/support/RelayDevice.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace relaytest {

// A real line's timing: 10 bits a byte (start bit, 8 data bits, stop bit) at `baud`, and
// the relay's own time between a frame's last byte and its reply's first. A paced relay
// starts a reply when the frame would have arrived whole and the relay time has passed,
// and hands its bytes to the terminal one by one as the line would deliver them.
struct LinePacing {
    int baud = 19200;
    Millis relayTime{3};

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
    void clearRecording() { with([](RelayDevice& d) { d.clearRecording(); }); }

    // Waits until the relay has received `count` frames in all; false after the limit.
    bool waitForFrames(std::size_t count, Millis limit);
    // Writes every held late reply now and returns when they are written.
    void releaseLateReplies();
    // Closes the relay's side of the terminal, as a pulled cable or an unplugged USB
    // adapter does: the program's port is hung up, its writes fail and its reads find
    // the end. Returns when it is closed. (RelayFault::hangUp does it as a frame comes.)
    void hangUp();
    // Stops (true) or resumes the program's output on the terminal, as a device that
    // holds the line does: the program's writes wait while it is stopped.
    void holdProgramOutput(bool held);

    // Paces the line from the next frame on (see LinePacing); nullopt: replies at once.
    void setPacing(std::optional<LinePacing> pacing)
    {
        with([&](RelayDevice&) { pacing_ = pacing; });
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
    };
    void run();
    void handleInput();
    // A reply of a paced line: queued byte by byte (true), or nothing to do (false).
    bool pace(const Bytes& frame, const Bytes& reply, std::chrono::steady_clock::time_point heard);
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
    std::thread thread_;
};

} // namespace relaytest
