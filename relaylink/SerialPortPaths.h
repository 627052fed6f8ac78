#pragma once
// COM1..COM8, the port numbers both programs offer, mapped to device paths held in the
// settings ("SerialPorts/COM1" .. "SerialPorts/COM8"). Without a setting COM1..COM4 are
// the built-in ports /dev/ttyS0..3 and COM5..COM8 the USB adapters /dev/ttyUSB0..3.
#include "platform/SettingsStore.h"

#include <string>

namespace relaylink {

constexpr int SerialPortCount = 8;

// "COM1" .. "COM8"; the number is checked by the caller (1..8).
std::string portName(int portNumber);
// The settings key of a port, "SerialPorts/COM1".
std::string portSettingKey(int portNumber);
// The device path when none is set.
std::string defaultDevicePath(int portNumber);
// The device path of port 1..8 from the settings, else the default; empty for a number
// outside 1..8.
std::string devicePathForPort(const platform::SettingsStore& settings, int portNumber);

} // namespace relaylink
