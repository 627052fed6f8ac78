#pragma once
// The serial line on a QSerialPort: 19200 baud, 8 data bits, no parity, one stop bit,
// no flow control. Reads and writes block with a time limit, so the exchange rules run
// without an event loop and without a reader thread.
//
// The port opens, sets up and closes the device; the line reads and writes the device's
// descriptor itself, one system call a frame written and one a batch of bytes read. With
// an event loop, one notifier of the line's own watches the device for as long as it is
// open, never switched off and on (each switch costs the event loop a wake-up of its
// own): what comes while nobody reads is taken in and kept for the next read, as much as
// a try reads (the newest bytes).
//
// The line is woken when the bytes a reader waits for are in, whatever their pace, by
// the terminal's minimum count (VMIN, with no inter-byte timer: poll and epoll report
// input only once the driver holds that many bytes): a reply's first two bytes, which
// tell how long it is, then its rest. A reply handed over whole, byte by byte or in
// parts some time apart is taken as soon as its last byte is in, with at most two
// wake-ups; one whose bytes stop coming ends at its reader's time. The count is changed
// only when it changes, with one call to the driver (TerminalCount).
//
// The kernel wakes a thread that waits on the terminal each time the driver takes bytes
// in, to check the count: on a line that hands bytes over one at a time (a UART without
// a receive FIFO) that is once a byte. So the line learns how the device hands its bytes
// over (HandOverPace) and, where it hands them over as they cross the wire (a UART, with
// or without a FIFO), waits for the rest of a reply begun only once the rest's wire time
// has passed (19200 baud, 10 bits a byte), and then with the count. Where the replies'
// first bytes come one at a time, the wait for them, too, begins only once they can have
// come from a relay as prompt as it has lately been (ReplyLead), and never later than
// the shortest reply, begun at once, has crossed the wire and 3 ms.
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
#include "relaylink/SerialLine.h"
#include "relaylink/qt/TerminalCount.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QSerialPort;
class QSocketNotifier;
class QTimer;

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

// How a device hands a reply's bytes over, learnt from its replies as a round-trip time
// is: at the line's pace (each byte as it crosses the wire: a UART, with or without a
// receive FIFO) or not (whole, or in parts some time apart: a USB serial adapter, a relay
// that pauses). Each observation counts, the newest most; the first stands alone. And on
// a device at the line's pace, how late after their wire time the last bytes of a reply
// are handed over (a FIFO's time-out holds back those short of its trigger level), as a
// round-trip time is smoothed: raised towards each rest that came after it was waited
// for, lowered a little by each that was in by then.
class HandOverPace {
public:
    void forget()
    {
        known_ = false;
        lag_ = std::chrono::nanoseconds{0};
    }
    void observe(bool atLinePace)
    {
        const double seen = atLinePace ? 1.0 : 0.0;
        share_ = known_ ? share_ + (seen - share_) / 4 : seen;
        known_ = true;
    }
    // The rest of a reply came `late` after its wire time, waited for; nullopt: it was in
    // by the time it was waited for.
    void observeLag(std::optional<std::chrono::nanoseconds> late)
    {
        lag_ = late ? lag_ + (*late - lag_) / 4 : lag_ - lag_ / 32;
    }
    // The device has shown that it hands bytes over at the line's pace.
    bool atLinePace() const { return known_ && share_ > 0.5; }
    std::chrono::nanoseconds lag() const { return lag_; }

private:
    double share_ = 0;
    bool known_ = false;
    std::chrono::nanoseconds lag_{0};
};

// How soon the relay has lately begun its replies: from a frame's end on the wire to its
// reply's first byte, the least of the last few replies whose first bytes came one at a
// time (a relay that answers later for a while is waited for as soon as before, one that
// answers sooner at once).
class ReplyLead {
public:
    void forget() { count_ = 0; }
    void observe(std::chrono::nanoseconds lead)
    {
        recent_[next_] = lead;
        next_ = (next_ + 1) % recent_.size();
        count_ = std::min(count_ + 1, recent_.size());
    }
    std::optional<std::chrono::nanoseconds> least() const
    {
        if (count_ == 0) return std::nullopt;
        std::chrono::nanoseconds least = std::chrono::nanoseconds::max();
        for (std::size_t i = 0; i < count_; ++i)
            least = std::min(least, recent_[(next_ + recent_.size() - 1 - i) % recent_.size()]);
        return least;
    }

private:
    std::array<std::chrono::nanoseconds, 8> recent_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

class QtSerialLine : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    // Opens a device path; `portLabel` ("COM1") names it in messages. `holdRts` keeps
    // RTS on where the line supports it (Dorvik's line set-up). The line starts afresh,
    // nothing it learnt of the relay of the last open (what it owes it, how late it
    // answers) holding, unless it opens the same device again while a reply of the last
    // open is still owed.
    SerialOpenResult open(const std::string& devicePath, const std::string& portLabel, bool holdRts = false);
    // Opens port 1..8 at the device path the settings give it.
    SerialOpenResult openPort(const platform::SettingsStore& settings, int portNumber,
                              bool holdRts = false);
    void close();
    bool isOpen() const;

    // Waits up to `timeout` for the bytes to go out, unless a runner steps (see
    // setStepping).
    bool write(std::span<const std::uint8_t> bytes, Millis timeout) override;
    // A runner steps a task (true) or no longer (false). A task on a runner (the event
    // loop) never waits: its write goes out from the event loop as the line takes it,
    // and a line that holds the program's output back (a device that stops the flow)
    // holds nothing else up; an earlier write's bytes still held back then are dropped
    // before the next write, as a write that timed out drops them. Its reads that do not
    // wait take what the line has taken in; the device is asked only once the frame just
    // written can have crossed the line.
    void setStepping(bool onRunner) { stepping_ = onRunner; }
    // The line's byte time at 19200 baud; zero on a pseudo-terminal, which hands bytes
    // over at once.
    std::chrono::nanoseconds byteTime() const override;
    std::size_t read(std::span<std::uint8_t> into, Millis timeout) override;
    void purgeInput() override;
    Millis now() const override;
    bool closedItself() const override { return closedItself_; }

    // Bytes the line has taken in count; the driver's minimum count wakes the wait for
    // the rest (signalInputFrom).
    bool waitForInput(Millis timeout, std::size_t bytes = 1) override;
    // Calls `wake` (in `context`'s thread, from the event loop, while `context` lives)
    // whenever input has come, and when the device went away; for a LineRunner, which
    // reads the input without waiting.
    void onInput(QObject* context, std::function<void()> wake);
    // The bytes the line has taken in that wait to be read (without asking the device).
    std::size_t inputWaiting() const { return input_.size(); }
    // Input is signalled (onInput, and to a wait) only once the driver holds `bytes` (1:
    // any byte; at most 64, what the driver hands over in one read while a count is set,
    // so that a longer wait is counted in steps), so that a part of what a reader waits
    // for does not wake it. Reads that do not wait still take what has come, and a read
    // that waits takes a lone byte as it comes (it signals from one byte again). A
    // hang-up is signalled whatever the count. On a device that hands bytes over at the
    // line's pace, bytes that cannot be in yet are not watched for (the rest of a reply
    // begun, until its wire time has passed; a reply's first bytes, until a relay as prompt
    // as it has lately been can have sent them): the event loop's watch waits meanwhile,
    // but for a hang-up.
    void signalInputFrom(std::size_t bytes);
    // The most the line keeps of what it has taken in and nobody has read: what a try
    // reads, the longest reply (255 bytes) and the late replies before it.
    static constexpr std::size_t InputKept = 255 + LateRoom;

    // When the bytes the line has taken in and not handed out yet began to come (the
    // notifier takes them in as they come); nullopt while none wait.
    std::optional<Millis> unreadSince() const override { return input_.empty() ? std::nullopt : inputSince_; }

private:
    // Forgets the rules' state of the last open (see open), request numbers going on.
    void startAfresh();
    // The device has hung up: it is gone for good.
    bool hungUp() const;
    // After a write that did not go out: a device that is gone is closed, else the
    // unsent bytes are dropped.
    void abandonWrite();
    // A device that is gone is closed; true when it was.
    bool closeIfHungUp();
    // The notifier saw input (or a hang-up): takes it in, then wakes the reader.
    void inputCame();
    // Reads what the device holds into `into`; the bytes read, 0 when none were there
    // (a device that is gone is closed).
    std::size_t readDevice(std::span<std::uint8_t> into);
    // Waits until the driver holds `bytes` bytes (signalInputFrom), or `until`; false when
    // they did not come (a device that is gone is closed).
    bool waitReadable(Millis until, std::size_t bytes);
    int descriptor() const;

    using Clock = std::chrono::steady_clock;
    // A wait for `bytes` begins: notes what its end will show of the device's pace, and
    // says until when the line need not watch the terminal for them (nullopt: it watches
    // from now).
    std::optional<Clock::time_point> beginWait(std::size_t bytes);
    // What `taken` bytes taken in at `at` show of the device's pace, after a wait; when the
    // last of them came, as far as the line can tell.
    Clock::time_point observePace(std::size_t taken, Clock::time_point at);
    // Sets the terminal's minimum count.
    void setCount(std::size_t bytes);
    // Whether the driver holds the count's bytes now (not waiting).
    bool inByCount() const;
    // The event loop's watch of the device: for input (true), or for a hang-up only.
    void watchForInput(bool on);
    // Ends a wait that keeps from the terminal: the count set to `bytes`, the watch for
    // input on.
    void watchAgain(std::size_t bytes);

    std::unique_ptr<QSerialPort> port_;
    // Watches the device while the line is open, through a watched set (epoll) of its
    // own that holds the device, so that the port's own notifiers never meet it: input,
    // and a hang-up while the line is idle.
    std::unique_ptr<QSocketNotifier> inputWatch_;
    int watchSet_ = -1;
    QPointer<QObject> wakeContext_;
    std::function<void()> wake_;
    std::vector<std::uint8_t> input_;   // taken in by the notifier, not read yet
    TerminalCount count_;        // the port's settings once opened, the count changed
    bool closedItself_ = false;  // closed on a hang-up, not by the caller
    bool stepping_ = false;
    std::size_t signalFrom_ = 1;   // the driver signals input once it holds this many bytes
    // When the last frame written has crossed the line at 19200 baud; whether it went to
    // the device in one call, so that its time is known.
    std::chrono::steady_clock::time_point frameOut_{};
    bool frameTimed_ = false;
    bool pseudoTerminal_ = false;
    std::string lastDevice_;   // the device path of the last open
    std::optional<Millis> inputSince_;   // when input_ began to fill

    HandOverPace pace_;
    ReplyLead lead_;
    // When the bytes last taken from the device came, since the last frame was written (or
    // the input purged): more bytes waited for then continue them.
    std::optional<Clock::time_point> lastTaken_;
    // The wait for more than one byte under way, for what its end shows of the pace.
    struct CountedWait {
        std::size_t bytes = 0;
        bool head = false;   // a reply's first bytes, nothing taken before them
        std::optional<Clock::time_point> frameOut;   // the head's: when its frame had crossed
        // Kept from the terminal for a while: whether they were in when the line began to
        // watch it.
        std::optional<bool> inWhenWatched;
        std::optional<Clock::time_point> due;   // when they have crossed at the line's pace
    };
    CountedWait wait_;
    // While the bytes waited for cannot be in yet, the event loop's watch waits for a
    // hang-up only; this ends the wait with the count `heldCount_`.
    std::unique_ptr<QTimer> holdOff_;
    std::size_t heldCount_ = 1;
    bool watchingInput_ = false;
};

} // namespace relaylink
