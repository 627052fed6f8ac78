#pragma once
// The settings screens: the system settings (menu screen 7) and the analog gain and
// offset (menu screen 9), their keys and their writes to the relay.
#include "diagram/panel/PanelScreenBase.h"
#include "diagram/panel/PanelScreenLinks.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class PanelSettingsScreens : public PanelScreenBase {
public:
    PanelSettingsScreens(Diagram& diagram, PanelHost& host, PanelState& state, MenuNavigation& menu)
        : PanelScreenBase(diagram, host, state), menu_(menu)
    {
    }

    void OpenSystemSettings();
    void ShowSystemSettingScreen();
    void ApplySystemSettingToDevice();
    void OpenAnalogSettings();
    void ShowAnalogGainOffsetScreen();
    void ApplyAnalogGainOffsetToDevice();
    // The analog channels were set elsewhere: a shown gain/offset screen shows them.
    void OnAnalogChannelsChanged();
    void SettingsKey(PanelKey key);
    void AnalogKey(PanelKey key);

private:
    void LoadSettingsEdit();
    void LoadAnalogEdit();

    MenuNavigation& menu_;
};

} // namespace dorvik
