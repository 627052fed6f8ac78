#pragma once
// Whether a relay suits a diagram. The relay reports its model as a code byte whose
// bits are features; a relay does not suit when it has feature 0x01 or 0x08 that the
// diagram's model lacks, or lacks feature 0x04, 0x10 or 0x20 that the diagram uses.
#include <optional>

namespace dorvik {

// The model index 0..7 of a relay model code; nullopt for a code no model has.
std::optional<int> ModelIndexOfDeviceCode(int deviceCode);

// True when a relay of `deviceCode` can take a diagram of the model `documentCode`.
bool DeviceModelSuits(int deviceCode, int documentCode);

struct DeviceModelCheck {
    bool suits = false;
    int modelIndex = 0;      // the relay's model index; the current one for an unknown code
};
// The check of connect, write and read: the relay's model index (or `currentIndex`
// when its code is unknown) and whether it suits the document.
DeviceModelCheck CheckDeviceModel(int deviceCode, int documentCode, int currentIndex);

} // namespace dorvik
