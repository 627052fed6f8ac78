#pragma once
// Relay models by ModelCode and the groups that decide features and layout.
namespace selvan {

bool isKnownModel(int model);        // 0..11, 16..27, 48, 52, 64, 66, 67, 80, 82, 83
bool isNoDisplayModel(int model);    // no LCD, keys or text displays
bool isAnalogModel(int model);       // comparators and analog inputs
bool isFourAnalogModel(int model);
bool isWideModel(int model);         // 20-point models
bool isWideAnalogModel(int model);   // wide models except 24..27
bool isSmallModel(int model);        // 8..11
bool isPwmModel(int model);
bool isDataLinkModel(int model);

} // namespace selvan
