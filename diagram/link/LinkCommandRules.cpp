/*
 * Decides from the command and the window's mode flags alone whether a relay command may be used,
 * so an answer holds only for the modes passed in.
 */
#include "diagram/link/LinkCommandRules.h"

#include "diagram/model/Commands.h"

namespace dorvik {

bool LinkCommandEnabled(int command, const DiagramModes& s)
{
    const bool transferring = s.uploading || s.downloading;
    const bool busy = s.monitoring || transferring;
    switch (command) {
    case cmd::DeviceConnect: return !s.monitoring;
    case cmd::DeviceWrite:
    case cmd::DeviceRead:
    case cmd::DeviceLanguage: return s.connected && !busy;
    // Needs no connection, unlike write and read above.
    case cmd::DeviceRun: return !busy;
    case cmd::DeviceClock: return s.connected;
    case cmd::DevicePassword:
    case cmd::DeviceMonitor: return s.connected && !transferring;
    case cmd::DeviceSettings: return !s.monitoring && !s.simulating;
    default: return false;
    }
}

} // namespace dorvik
