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
#include "relaylink/ReplyWait.h"
#include "relaylink/SerialLine.h"

#include <chrono>
#include <memory>
#include <termios.h>
#include <string>

class QSerialPort;
class QSocketNotifier;

namespace relaylink {

enum class SerialOpenError { None, NoSuchPort, NotFound, PermissionDenied, InUse, NotSerial, Configure, Other };

struct SerialOpenResult {
    SerialOpenError error = SerialOpenError::None;
    std::string message;       // what the user can do about it; empty on success
    explicit operator bool() const { return error == SerialOpenError::None; }
};

class QtSerialLine : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    // Opens a device path; `portLabel` ("COM1") names it in messages. `holdRts` keeps
    // RTS on where the line supports it (Dorvik's line set-up).
    SerialOpenResult open(const std::string& devicePath, const std::string& portLabel = {},
                          bool holdRts = false);
    // Opens port 1..8 at the device path the settings give it.
    SerialOpenResult openPort(const platform::SettingsStore& settings, int portNumber,
                              bool holdRts = false);
    void close();
    bool isOpen() const;

    bool write(std::span<const std::uint8_t> bytes, Millis timeout) override;
    std::size_t read(std::span<std::uint8_t> into, Millis timeout) override;
    // Waits until `bytes` more bytes are in, at most their wire time at 19200 baud (10 bits
    // a byte) and two byte times more, and at most `limit`: sleeps until they should be
    // in (judged from when the reply's bytes were seen to come), then lets the terminal
    // driver wake it when any still owed have come.
    void awaitBytes(std::size_t bytes, Millis limit) override;
    void purgeInput() override;
    Millis now() const override;

    // Waits until received bytes are waiting to be read; false after the time limit.
    bool waitForInput(Millis timeout);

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
};

} // namespace relaylink
