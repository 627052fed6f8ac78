#pragma once
// A virtual relay on a pseudo-terminal: the program under test opens devicePath() as
// its serial port, and a thread of the relay answers every frame through a RelayDevice.
// The relay keeps its own handle on the terminal's device side, so the program may open
// and close the port as often as it likes.
//
// Replies are written at once and whole: a pseudo-terminal does not pace bytes at the
// line's baud rate. Late replies are written after their delay, or when the test
// releases them.
#include "tests/support/RelayDevice.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace relaytest {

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
    void clearRecording() { with([](RelayDevice& d) { d.clearRecording(); }); }

    // Waits until the relay has received `count` frames in all; false after the limit.
    bool waitForFrames(std::size_t count, Millis limit);
    // Writes every held late reply now and returns when they are written.
    void releaseLateReplies();

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        Bytes reply;
        bool held;
    };
    void run();
    void handleInput();
    void writeAll(const Bytes& bytes);
    void wake();

    std::string path_;
    int master_ = -1;
    int slave_ = -1;       // kept open so that the terminal lives while the program closes it
    int wakeFd_ = -1;
    bool stopping_ = false;
    bool releaseRequested_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    RelayDevice device_;
    Bytes input_;
    std::vector<Pending> pending_;
    std::thread thread_;
};

} // namespace relaytest
