#pragma once
// The serial line on a QSerialPort: 19200 baud, 8 data bits, no parity, one stop bit,
// no flow control. Reads and writes block with a time limit, so the exchange rules run
// without an event loop and without a reader thread.
//
// The port opens, sets up and closes the device; the line reads and writes the device's
// descriptor itself, one system call a frame written and one a reply read. With
// an event loop, one notifier of the line's own watches the device for as long as it is
// open, never switched off and on (each switch costs the event loop a wake-up of its
// own): what comes while nobody reads is taken in and kept for the next read, as much as
// a try reads (the newest bytes).
//
// The terminal hands input over a reply at a time: its input is canonical, with ETX (the
// last byte of every reply, found nowhere else in one) as the end of a line and every
// other special character disabled (TerminalMode), so that the kernel wakes a thread
// that waits on the terminal, and the event loop's watch, once a reply's ETX is in,
// whatever the pace its bytes came at (byte by byte, a FIFO's batches, whole, in parts
// some time apart) and whatever its length (an answer, a refusal, a reply with a byte
// lost), not at each batch of its bytes. A line ends at a newline (0x0A) too, which the
// driver does not let go and which a reply's data may hold: the line takes such a line
// in and waits on, so that its reader is woken once, when the reply's end is in.
//
// The bytes of a reply whose ETX never comes (cut short, noise) stay with the driver
// until a reader whose time is up asks for them (handOverUnended) or they are purged; a
// healthy exchange costs no call to the driver beyond its write and reads. A reader
// whose read ends at a pause between a reply's bytes (setReplyGap) has the line look
// at what the driver holds while it waits and no reply's end has come: first once the
// reply could be whole (half the pause after the frame, or a third of it after the
// slowest of the relay's last eight replies took, so that a reply as prompt as those
// costs nothing), then, once a reply has begun, every third of the pause, each look
// finding when its bytes came to within that third; once they have paused as long as the
// rule says, the line hands them over and ends the wait. Before a reply begins, each
// look comes half as late again as the one before, so that a silent relay costs a few
// looks a try (five in Dorvik's 600 ms). To look, the line takes the terminal's input
// byte by byte and canonical again; as it switches back, the driver marks the last
// byte it holds as a line's end, and a canonical read does not return a line end of
// value 0: the line takes such bytes byte by byte again before it reads canonically, so
// that no byte is lost across a switch, nor read twice.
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
#include "relaylink/qt/TerminalMode.h"

#include <QPointer>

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
    // Takes what the line has taken in, then every line that is in. One that waits
    // (`timeout` above zero) waits for a reply's end, and at its time takes what came of a
    // reply whose end has not come (see handOverUnended).
    std::size_t read(std::span<std::uint8_t> into, Millis timeout) override;
    void purgeInput() override;
    Millis now() const override;
    bool closedItself() const override { return closedItself_; }

    // Waits until a reply's end is in (or bytes a reader asked for, or those of a reply
    // that paused as its reader's rule says: see setReplyGap); the count of bytes does not
    // matter here: a reply's end or the time wakes the wait, whatever the reply's length.
    bool waitForInput(Millis timeout, std::size_t bytes = 1) override;
    // The bytes of a reply whose end has not come (and no later than this call) are handed
    // to the next read: the terminal's input taken byte by byte for one read, then whole
    // replies again. Only a reader whose time is up calls this.
    void handOverUnended() override;
    void setReplyGap(std::optional<Millis> gap) override { gap_ = gap; }
    std::optional<Millis> lastByteAt() const override { return lastByteAt_; }
    // A wait of the runner begins (or ends): while it waits, the line looks at an unended
    // reply's bytes when its reader's rule asks it to (see setReplyGap), and calls the
    // `wake` of onInput once they have paused long enough.
    void watchForPause();
    void stopWatching();
    // Calls `wake` (in `context`'s thread, from the event loop, while `context` lives)
    // whenever input has come, and when the device went away; for a LineRunner, which
    // reads the input without waiting.
    void onInput(QObject* context, std::function<void()> wake);
    // The bytes the line has taken in that wait to be read (without asking the device):
    // whole replies, lines that ended at a newline, or those a reader asked for
    // (handOverUnended).
    std::size_t inputWaiting() const { return input_.size(); }
    // What the line has taken in holds something for its reader: a reply's end, or bytes
    // handed over without one (asked for, or paused as the reader's rule says).
    bool replyIn() const;
    // The most the line keeps of what it has taken in and nobody has read: what a try
    // reads, the longest reply (255 bytes) and the late replies before it.
    static constexpr std::size_t InputKept = 255 + LateRoom;

    // When the bytes the line has taken in and not handed out yet came (the notifier takes
    // a reply in as its end comes); nullopt while none wait.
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
    // Reads what the device holds into `into` (every reply that is in, as far as `into`
    // holds them); the bytes read, 0 when none were there (a device that is gone is
    // closed).
    std::size_t readDevice(std::span<std::uint8_t> into);
    // Waits until a line's end is in, or `until`; false when none came (a device that is
    // gone is closed).
    bool waitReadable(Millis until);
    int descriptor() const;
    // Takes the lines the device holds into the line's input; true when any came.
    bool takeLines();
    // Takes every byte the device holds, an unended line's included, into the line's
    // input (input byte by byte, then canonical again once none is left as it switches);
    // how many came.
    std::size_t takeUnended();
    // Adds bytes the device handed over to the line's input.
    void keep(std::span<const std::uint8_t> bytes);
    // While a reader with a pause rule waits: when the line looks next, if it does not yet.
    void planLook();
    // Looks at what the device holds of an unended reply (see setReplyGap).
    void look();
    // The look timer of the event loop went off.
    void lookedFromLoop();

    std::unique_ptr<QSerialPort> port_;
    // Watches the device while the line is open, through a watched set (epoll) of its
    // own that holds the device, so that the port's own notifiers never meet it: input,
    // and a hang-up while the line is idle.
    std::unique_ptr<QSocketNotifier> inputWatch_;
    int watchSet_ = -1;
    QPointer<QObject> wakeContext_;
    std::function<void()> wake_;
    std::vector<std::uint8_t> input_;   // taken in by the notifier, not read yet
    TerminalMode mode_;          // the port's settings once opened, canonical input
    bool closedItself_ = false;  // closed on a hang-up, not by the caller
    bool stepping_ = false;
    // When the last frame written has crossed the line at 19200 baud.
    std::chrono::steady_clock::time_point frameOut_{};
    bool pseudoTerminal_ = false;
    std::string lastDevice_;   // the device path of the last open
    std::optional<Millis> inputSince_;   // when input_ began to fill
    bool handedOver_ = false;   // input_ holds bytes handed over without their reply's end
    std::optional<Millis> lastByteAt_;   // when the newest byte taken in came, at the latest
    // The reader's pause rule and the looks it asks for: when the next is due, how far
    // apart they are before a reply has begun, whether one has (bytes without their end
    // were found), and when its newest bytes were found.
    std::optional<Millis> gap_;
    std::optional<Millis> lookAt_;
    Millis lookEvery_{0};
    bool begun_ = false;
    Millis foundAt_{0};
    // When the last frame was written, until its reply's end came; how long the relay's
    // last replies took from their frame to their end (the latest eight), and how many
    // it gave since the line opened.
    std::optional<Millis> writtenAt_;
    std::array<Millis, 8> replyTimes_{};
    std::size_t replyCount_ = 0;
    std::unique_ptr<QTimer> lookTimer_;   // the looks while the event loop waits
};

} // namespace relaylink
