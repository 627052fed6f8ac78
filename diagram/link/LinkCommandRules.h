#pragma once
// When the relay commands of the Relay menu are offered, by the diagram window's modes.
#include "diagram/model/DiagramModes.h"

namespace dorvik {

// Whether a relay command (cmd::DeviceConnect, DeviceWrite, DeviceRead, DeviceRun,
// DeviceClock, DevicePassword, DeviceLanguage, DeviceSettings, DeviceMonitor) is enabled; false for
// any other command.
bool LinkCommandEnabled(int command, const DiagramModes& modes);

} // namespace dorvik
