#pragma once
// The serial line on a QSerialPort: 19200 baud, 8 data bits, no parity, one stop bit,
// no flow control. Reads and writes block with a time limit, so the exchange rules run
// without an event loop and without a reader thread.
//
// Works on a pseudo-terminal: modem-line requests that a pseudo-terminal refuses (RTS,
// DTR) are not fatal. Opening takes the port's lock file; a port another program holds
// fails to open with a message that says so.
#include "platform/SettingsStore.h"
#include "relaylink/SerialLine.h"

#include <memory>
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
    // Sleeps the wire time of `bytes` at 19200 baud (10 bits a byte), at most `limit`.
    void awaitBytes(std::size_t bytes, Millis limit) override;
    void purgeInput() override;
    Millis now() const override;

    // Waits until received bytes are waiting to be read; false after the time limit.
    bool waitForInput(Millis timeout);

private:
    std::unique_ptr<QSerialPort> port_;
};

} // namespace relaylink
