#pragma once
// The serial line on a QSerialPort: 19200 baud, 8 data bits, no parity, one stop bit,
// no flow control. Reads and writes block with a time limit, so the exchange rules run
// without an event loop and without a reader thread.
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
    // Sleeps until `until` with a timer slack of 1 us (the thread's own is put back).
    static void sleepUntil(std::chrono::steady_clock::time_point until);
    // Waits until the driver holds `count` bytes or `until` passes.
    void waitForDriverBytes(std::size_t count, std::chrono::steady_clock::time_point until);
    // Bytes the driver holds that the port has not taken yet.
    std::size_t driverBytes() const;
    // A new exchange: what was seen of the last reply no longer counts.
    void newReply();

    std::unique_ptr<QSerialPort> port_;
    termios termios_{};          // the port's settings once opened
    bool haveTermios_ = false;
    ArrivalBound arrival_;       // when the awaited reply's bytes are in, from what came
    std::size_t taken_ = 0;      // bytes of it read out of the port so far
};

} // namespace relaylink
