#pragma once
// The serial line on a QSerialPort: 19200 baud, 8 data bits, no parity, one stop bit,
// no flow control. Reads and writes block with a time limit, so the exchange rules run
// without an event loop and without a reader thread.
//
// A device that goes away (a pulled cable, an unplugged adapter) closes the line: it is
// seen as a hang-up by a write or read, or by the event loop while the line is idle. A
// write the line did not take is dropped. Either way nothing is left for the event loop
// to retry on a device that cannot take it.
//
// Works on a pseudo-terminal: modem-line requests that a pseudo-terminal refuses (RTS,
// DTR) are not fatal. Opening takes the port's lock file; a port another program holds
// fails to open with a message that says so.
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "relaylink/ReplyWait.h"
#include "relaylink/SerialLine.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <termios.h>
#include <string>

class QObject;
class QSerialPort;
class QSocketNotifier;

namespace relaylink {

enum class SerialOpenError { None, NoSuchPort, NotFound, PermissionDenied, InUse, NotSerial, Configure, Other };

// What the message of a port that does not open says. Each program keeps these texts in
// its string tables, in this order from a first number of its own.
enum class SerialText : int {
    PortDevice,     // "%s (%s)": the device path, the port
    SetDevice,      // what to do: the port, its key, the settings group, the settings file
    NoPortNumber,   // the port
    NoDevice,       // the port, SetDevice
    NoAccess,       // PortDevice
    Missing,        // the port, the device path, SetDevice
    NotSerial,      // PortDevice, SetDevice
    JoinGroup,      // PortDevice, the group, the user, the group
    NoReadWrite,    // PortDevice
    GoneAway,       // PortDevice
    InUse,          // PortDevice
    CannotOpen,     // PortDevice, the system's reason
    CannotSetUp,    // PortDevice, the system's reason
};

struct SerialOpenResult {
    SerialOpenError error = SerialOpenError::None;
    // What the user is told (see SerialOpenMessage), and the values it names.
    SerialText text = SerialText::CannotOpen;
    std::string port;          // "COM3"
    std::string path;          // the device path
    std::string group;         // JoinGroup: the group that may use the device
    std::string user;          // JoinGroup: the user's login name
    std::string reason;        // CannotOpen, CannotSetUp: the system's own words
    explicit operator bool() const { return error == SerialOpenError::None; }
};

// What the device at `path` is for a serial line, found as opening it finds it: None for
// a serial port that is there (one held open elsewhere included); NoSuchPort for no path;
// NotFound when nothing is there (or no hardware answers behind the name); NotSerial for
// anything but a terminal device (a folder, a file, a named pipe, a device of another
// kind); PermissionDenied for a device the user may not read and write. Only a character
// device the user may use is opened to tell, without waiting, and closed again.
SerialOpenError ProbeSerialDevice(const std::string& path);

// What a port that did not open means and what the user can do about it, in the language
// of `strings`, whose serial-port texts start at `firstText`.
std::string SerialOpenMessage(const SerialOpenResult& result, const platform::StringTable& strings, int firstText);
// For test output: the text's name in the enum order and its values.
std::ostream& operator<<(std::ostream& out, const SerialOpenResult& result);

class QtSerialLine : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    // Opens a device path; `portLabel` ("COM1") names it in messages. `holdRts` keeps
    // RTS on where the line supports it (Dorvik's line set-up).
    SerialOpenResult open(const std::string& devicePath, const std::string& portLabel, bool holdRts = false);
    // Opens port 1..8 at the device path the settings give it.
    SerialOpenResult openPort(const platform::SettingsStore& settings, int portNumber,
                              bool holdRts = false);
    void close();
    bool isOpen() const;

    // Waits up to `timeout` for the bytes to go out, unless writes do not wait (see
    // setWritesWait).
    bool write(std::span<const std::uint8_t> bytes, Millis timeout) override;
    // Whether a write waits until its bytes are out. A task on a runner (the event loop)
    // never waits: its bytes go out from the event loop as the line takes them, and a
    // line that holds the program's output back (a device that stops the flow) holds
    // nothing else up. An earlier write's bytes still held back then are dropped before
    // the next write, as a write that timed out drops them.
    void setWritesWait(bool wait) { writesWait_ = wait; }
    // The line's byte time at 19200 baud; zero on a pseudo-terminal, which hands bytes
    // over at once.
    std::chrono::nanoseconds byteTime() const override;
    std::size_t read(std::span<std::uint8_t> into, Millis timeout) override;
    // Waits until `bytes` more bytes are in, at most their wire time at 19200 baud (10 bits
    // a byte) and two byte times more, and at most `limit`: sleeps until they should be
    // in (judged from when the reply's bytes were seen to come), then lets the terminal
    // driver wake it when any still owed have come.
    void awaitBytes(std::size_t bytes, Millis limit) override;
    void purgeInput() override;
    Millis now() const override;
    bool closedItself() const override { return closedItself_; }

    bool waitForInput(Millis timeout) override;
    // Calls `wake` (in `context`'s thread, from the event loop) whenever input comes; for
    // a LineRunner, which reads it without waiting.
    void onInput(QObject* context, std::function<void()> wake);
    // Received bytes wait to be read (without waiting for them).
    bool inputWaiting() const;
    // A runner that waits for `bytes` more bytes of a begun reply stops watching the port
    // while they cross the line, so that it is not woken at every byte: the time until
    // they should be in (judged as awaitBytes does), during which no input is signalled;
    // nullopt when they are in already (or the line is closed), and input is watched.
    std::optional<std::chrono::nanoseconds> pauseInput(std::size_t bytes);
    // Input is signalled again (onInput) as it comes.
    void watchInput();

private:
    // The device has hung up: it is gone for good.
    bool hungUp() const;
    // After a write that did not go out: a device that is gone is closed, else the
    // unsent bytes are dropped.
    void abandonWrite();
    // A device that is gone is closed; true when it was.
    bool closeIfHungUp();
    // Sleeps until `until` with a timer slack of 1 us (the thread's own is put back).
    static void sleepUntil(std::chrono::steady_clock::time_point until);
    // Waits until the driver holds `count` bytes or `until` passes.
    void waitForDriverBytes(std::size_t count, std::chrono::steady_clock::time_point until);
    // Bytes the driver holds that the port has not taken yet.
    std::size_t driverBytes() const;
    // A new exchange: what was seen of the last reply no longer counts.
    void newReply();

    std::unique_ptr<QSerialPort> port_;
    // Wakes the event loop when the idle device hangs up, on a descriptor of its own (the
    // port's own notifier reads and fails without end there).
    std::unique_ptr<QSocketNotifier> hangUpWatch_;
    int watchFd_ = -1;
    termios termios_{};          // the port's settings once opened
    bool haveTermios_ = false;
    ArrivalBound arrival_;       // when the awaited reply's bytes are in, from what came
    std::size_t taken_ = 0;      // bytes of it read out of the port so far
    bool closedItself_ = false;  // closed on a hang-up, not by the caller
    bool writesWait_ = true;
    bool pseudoTerminal_ = false;
    bool inputPaused_ = false;
    // The port's own notifiers of input, switched off while input is paused.
    void enableInputNotifiers(bool enable);
};

} // namespace relaylink
