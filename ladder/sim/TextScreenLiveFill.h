#pragma once
// The live values of a shown text display: while a simulation or the monitor runs,
// the emulated panel fills the rendered screen (PanelWorkScreen) with timer and
// counter values, analog inputs, on/off states, the emulated clock and the values
// that presets refer to, and records for every row which value it shows (the panel
// keys edit it and the monitor polls it).
#include "ladder/program/ProgramTables.h"
#include "ladder/program/TextScreenRender.h"

#include <array>
#include <cstdint>
#include <random>

namespace selvan {

namespace Setting {
constexpr int TextRowSourceKind0 = 224;    // 224..227: source kind of rows 0..3
constexpr int TextRowSourceNumber0 = 228;  // 228..231: its block, operand or channel number
} // namespace Setting

// What the value of a text-display row comes from.
namespace TextRowSource {
constexpr int None = 0;
constexpr int Timer = 1;
constexpr int Counter = 2;
constexpr int Clock = 3;
constexpr int Analog = 4;
constexpr int Input = 7;
constexpr int Marker = 8;
constexpr int ExpansionInput = 9;
} // namespace TextRowSource

// The emulated relay clock as the text display shows it.
struct TextScreenClock {
    int Weekday = 0;           // 0..6, 0 = Sunday
    int Hour = 0;              // 0..23
    int MinuteTens = 0;        // 0..5
    int MinuteUnits = 0;       // 0..9
    int Day = 1;               // 1..31
    int Month = 1;             // 1..12
    int Year = 0;              // 0..99
};

// The run-time values that the fill reads, each array indexed by the block or operand
// number (entry 0 unused). The scan and the monitor supply them; the analog inputs
// A1..A8 are read from their SettingsTable entries of the program tables.
struct TextScreenLiveValues {
    std::array<std::int32_t, 16> TimerCurrent{};    // in units of the timer's time base
    std::array<std::int32_t, 16> TimerPreset{};     // preset resolved on the last scan
    std::array<std::int32_t, 16> CounterCurrent{};  // 0..999999
    std::array<std::uint8_t, 16> InputState{};      // I1..IC (0 off, 1 on)
    std::array<std::uint8_t, 16> MarkerState{};     // M1..MF
    std::array<std::uint8_t, 16> ExpansionInputState{};  // X1..XC
    std::array<std::uint8_t, 16> CounterState{};    // C1..CF (the ON/OFF of mode 8)
    std::array<std::uint8_t, 16> PanelMarkerEdit{}; // markers being changed on the panel
    TextScreenClock Clock;
};

// The panel state that the fill consults.
struct TextScreenPanelView {
    bool EditActive = false;   // PanelEditActive
    int CursorRow = 0;         // PanelFieldCursor
    int CursorColumn = 0;
    bool BlinkPhase = false;   // PanelBlinkPhase: the clock's colon shows while set
};

// The source of the running last digit of a timer shown at 0.01 s. Each draw gives a
// digit 0..5.
class RunningDigitSource {
public:
    virtual ~RunningDigitSource() = default;
    virtual int Draw() = 0;
};

// Draws the running digits from a seeded engine: the same seed, the same digits.
class SeededRunningDigits : public RunningDigitSource {
public:
    explicit SeededRunningDigits(std::uint32_t seed) : engine_(seed) {}
    int Draw() override { return std::uniform_int_distribution<int>(0, 5)(engine_); }

private:
    std::minstd_rand engine_;
};

// The raw analog input of channel 1..8 (0..999, hundredths of a volt) from its
// SettingsTable entry; 0 for another channel.
int SimulatedAnalogInput(const ProgramTables& t, int channel);

// The shown value of an analog input in hundredths: input x gain + offset x 100, with
// the gain and the signed offset of analog scaling record `scale`.
int ScaledAnalogValue(const BlockRecord& scale, int input);

// The four cells of a scaled analog value x (hundredths): 0.00..9.99 with two
// decimals, 10.0..99.9 with one, 100..9999 whole, negative values with their sign
// (-9.9..-0.1, -10..-50 as "-0dd", below that whole), limited to 9999 and -999.
std::array<std::uint8_t, 4> FormatScaledAnalog(int x);

// Fills the live values of stored screen n (1..15) into `work`, which holds the
// rendered screen n, and writes the row sources into SettingsTable 224..231. The
// running digits are drawn anew for every call. A number outside 1..15 changes nothing.
void FillTextScreenLiveValues(ProgramTables& t, int n, TextScreenCellsArray& work, const TextScreenLiveValues& live,
                              const TextScreenPanelView& panel, RunningDigitSource& digits);

} // namespace selvan
