/*
 * Turns a port number into a settings key and looks that key up in two stores, falling back to a
 * path computed from the number.
 */
#include "relaylink/SerialPortPaths.h"

namespace relaylink {

namespace {
bool validPort(int n) { return n >= 1 && n <= SerialPortCount; }
} // namespace

std::string portName(int portNumber) { return "COM" + std::to_string(portNumber); }

std::string portSettingKey(int portNumber) { return std::string(SerialPortGroup) + "/" + portName(portNumber); }

std::string defaultDevicePath(int portNumber)
{
    if (!validPort(portNumber)) return {};
    // Port 3 gives /dev/ttyS2; port 5 starts the second family at /dev/ttyUSB0.
    if (portNumber <= 4) return "/dev/ttyS" + std::to_string(portNumber - 1);
    return "/dev/ttyUSB" + std::to_string(portNumber - 5);
}

std::string devicePathForPort(const platform::SettingsStore& settings, int portNumber)
{
    if (!validPort(portNumber)) return {};
    const std::string key = portSettingKey(portNumber);
    for (const platform::SettingsStore* store : {&settings.shared(), &settings}) {
        const auto set = store->value(key);
        // An empty value counts as unset, so the search goes on to the next store, then the
        // default.
        if (set && !set->empty()) return *set;
    }
    return defaultDevicePath(portNumber);
}

void setDevicePathForPort(platform::SettingsStore& settings, int portNumber, const std::string& devicePath)
{
    // A number outside the range writes nothing, and the caller is not told.
    if (validPort(portNumber)) settings.shared().setValue(portSettingKey(portNumber), devicePath);
}

} // namespace relaylink
