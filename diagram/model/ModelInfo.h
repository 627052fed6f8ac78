#pragma once
// One device model of the relay family: its name and what it offers (inputs, outputs,
// markers, timers, ...), and the table that turns a model index into the relay's own
// model code.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace dorvik {

class CModelInfo {
public:
    virtual ~CModelInfo() = default;

    // A new record with the name and the 16 counts; the index is left at 0.
    std::unique_ptr<CModelInfo> Clone() const;

    std::string m_strName;
    int m_nInputs = 0;
    int m_nAnalogInputs = 0;
    int m_nOutputs = 0;
    int m_nXInputs = 0;
    int m_nYOutputs = 0;
    int m_nLinks = 0;
    int m_nTextDisplays = 0;
    int m_nMarkers = 0;
    int m_nNMarkers = 0;
    int m_nPwm = 0;
    int m_nShift = 0;
    int m_nRtc = 0;
    int m_nTimers = 0;
    int m_nCounters = 0;
    int m_nComparators = 0;
    int m_nHsInputs = 0;
    int m_nIndex = 0;
};

// The relay's model code of each model index 0 to 7.
inline constexpr std::array<std::uint8_t, 8> ModelCodeTable = {8, 0, 4, 24, 16, 20, 48, 52};

// Model code of a model index; 0 for an index outside the table.
std::uint8_t GetModelCode(int modelIndex);

// Feature bits of a model code.
inline constexpr std::uint8_t ModelBitPwm = 0x04;
inline constexpr std::uint8_t ModelBitNoAnalog = 0x08; // also: no high-speed counters
inline constexpr std::uint8_t ModelBitWide = 0x10;
inline constexpr std::uint8_t ModelBitLinks = 0x20;

} // namespace dorvik
