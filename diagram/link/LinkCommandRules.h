#pragma once
// When the relay commands of the Relay menu are offered, by the link view's state.
namespace dorvik {

struct LinkViewState {
    bool connected = false;
    bool monitoring = false;
    bool uploading = false;
    bool downloading = false;
    bool simulating = false;
};

// Whether a relay command (cmd::DeviceConnect, DeviceWrite, DeviceRead, DeviceRun,
// DeviceClock, DevicePassword, DeviceLanguage, DeviceSettings, DeviceMonitor) is enabled; false for
// any other command.
bool LinkCommandEnabled(int command, const LinkViewState& state);

} // namespace dorvik
