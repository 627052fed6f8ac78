#include "diagram/link/DeviceModelCheck.h"

#include <array>
#include <utility>

namespace dorvik {

std::optional<int> ModelIndexOfDeviceCode(int deviceCode)
{
    static constexpr std::array<std::pair<int, int>, 8> Codes = {
        {{0, 1}, {4, 2}, {8, 0}, {16, 4}, {20, 5}, {24, 3}, {48, 6}, {52, 7}}};
    for (const auto& [code, index] : Codes)
        if (code == deviceCode) return index;
    return std::nullopt;
}

bool DeviceModelSuits(int deviceCode, int documentCode)
{
    auto only = [&](int bit, int has, int lacks) { return (has & bit) != 0 && (lacks & bit) == 0; };
    // Features of the relay that a diagram of its model must know of.
    if (only(0x01, deviceCode, documentCode) || only(0x08, deviceCode, documentCode)) return false;
    // Features the diagram uses that the relay must have.
    for (int bit : {0x04, 0x10, 0x20})
        if (only(bit, documentCode, deviceCode)) return false;
    return true;
}

DeviceModelCheck CheckDeviceModel(int deviceCode, int documentCode, int currentIndex)
{
    return {DeviceModelSuits(deviceCode, documentCode), ModelIndexOfDeviceCode(deviceCode).value_or(currentIndex)};
}

} // namespace dorvik
