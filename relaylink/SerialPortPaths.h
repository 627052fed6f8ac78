#pragma once
// COM1..COM8, the port numbers both programs offer, mapped to device paths held in the
// settings that both programs share: in the INI file the group "[SerialPorts]" with the
// lines "COM1=" .. "COM8=", which both read and Dorvik's port dialog writes. A path that
// an earlier version kept under a program's own group ("[Selvan]", "SerialPorts\COM3=")
// is still read where the shared one is not set. Without a setting COM1..COM4 are the
// built-in ports /dev/ttyS0..3 and COM5..COM8 the USB adapters /dev/ttyUSB0..3.
#include "platform/SettingsStore.h"

#include <string>
#include <string_view>

namespace relaylink {

constexpr int SerialPortCount = 8;
// The settings group of the device paths.
inline constexpr std::string_view SerialPortGroup = "SerialPorts";

// "COM1" .. "COM8"; the number is checked by the caller (1..8).
std::string portName(int portNumber);
// The settings key of a port in the shared settings, "SerialPorts/COM1".
std::string portSettingKey(int portNumber);
// The device path when none is set.
std::string defaultDevicePath(int portNumber);
// The device path of port 1..8 from the settings, else the default; empty for a number
// outside 1..8.
std::string devicePathForPort(const platform::SettingsStore& settings, int portNumber);
// Points port 1..8 at a device path, in the shared settings.
void setDevicePathForPort(platform::SettingsStore& settings, int portNumber, const std::string& devicePath);

} // namespace relaylink
