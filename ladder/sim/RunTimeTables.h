#pragma once
// The run-time state of a simulated or monitored program: operand states, block
// values and coil words, the power flow of the last scan, the emulated clock and the
// edge memories of the rung solver. Written by the scan, the simulation input
// dialogs and the monitor poll; read by the painter and the emulated panel.
// Nothing here is saved with the program.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/SimClock.h"

#include <array>
#include <cstdint>
#include <optional>

namespace selvan {

// ---- ElementStateTable -------------------------------------------------------------
// One byte per bit operand, 0 off, 1 on, indexed by the operand number; entry 0 of
// every row stays 0. The first eight rows lie one after the other; X, Y and P follow.
enum class StateRow : int { I = 0, Q, M, R, C, T, G, PanelMarkerEdit, X, Y, P };
constexpr int StateRowCount = 11;
constexpr int StateRowBytes = 20;
using ElementStateTable = std::array<std::array<std::uint8_t, StateRowBytes>, StateRowCount>;

// The row of a contact or coil letter (either case): I Q M R C T G X Y P; nullopt else.
constexpr std::optional<StateRow> stateRowOfLetter(char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
    case 'I': return StateRow::I;
    case 'Q': return StateRow::Q;
    case 'M': return StateRow::M;
    case 'R': return StateRow::R;
    case 'C': return StateRow::C;
    case 'T': return StateRow::T;
    case 'G': return StateRow::G;
    case 'X': return StateRow::X;
    case 'Y': return StateRow::Y;
    case 'P': return StateRow::P;
    default: return std::nullopt;
    }
}

// ---- BlockStateArrays --------------------------------------------------------------
// Indexed by the block number 1..15 (data links 1..8); entry 0 stays 0.
constexpr int BlockSlots = 16;
using BlockIntArray = std::array<std::int32_t, BlockSlots>;

// Coil words: bit 0 = the coil has power at this scan; bit 7 = the evaluator's memory
// of the previous scan (0 off, 1 rising edge, 128 falling edge, 129 on).
constexpr std::int32_t CoilPowerBit = 0x01;
constexpr std::int32_t CoilMemoryBit = 0x80;

struct BlockStateArrays {
    BlockIntArray TimerCurrent{};        // in units of the timer's time base
    BlockIntArray TimerBaseMemory{};     // tick counter last taken (0 = none yet)
    BlockIntArray TimerCoilWord{};
    BlockIntArray CounterCoilWord{};
    BlockIntArray CounterCurrent{};      // 0..999999
    BlockIntArray CounterRetained{};     // value of modes 3 and 4 at simulation start
    BlockIntArray CounterLoadedPreset{}; // preset last loaded for down counting
    BlockIntArray ClockCoilWord{};
    BlockIntArray ComparatorCoilWord{};
    BlockIntArray TextCoilWord{};
    BlockIntArray TextRequest{};         // 1 while the coil of Hn has power
    BlockIntArray HighSpeedWord{};       // edge word of a mode-7 counter's input
    std::int32_t PwmCoilWord = 0;        // coil word of P1, the only PWM output
    BlockIntArray LinkCoilWord{};        // L1..L8
    BlockIntArray TimerPreset{};         // preset resolved on the last scan, 0..9999
    BlockIntArray FreqGateStart{};       // gate state of mode-8 counters
    BlockIntArray FreqGateElapsed{};
    BlockIntArray FreqInputLevel{};
    BlockIntArray FreqLatch{};
    BlockIntArray FreqAccumulator{};
};

// ---- planes parallel to LadderGrid ---------------------------------------------------
constexpr int GridPlaneBytes = LadderLineCount * LadderLineBytes;   // 2400
using GridPlane = std::array<std::uint8_t, GridPlaneBytes>;

// The 'P' coil memories: one byte per ladder line for each of Q, M and Y.
enum class PulseKind : int { Q = 0, M, Y };
using PulseCoilMemoryArrays = std::array<std::array<std::uint8_t, LadderLineCount>, 3>;

constexpr int LinkWordCount = 64;        // W01..W64 at index 1..64

// ForcedInputChanged: one flag per operand I1..IC, M1..MF and X1..XC (index = the
// operand number, 1..15; entry 0 unused), set when the digital input dialog changed
// the operand and the monitor has not yet sent its state to the relay.
struct ForcedInputFlags {
    std::array<std::uint8_t, BlockSlots> I{};
    std::array<std::uint8_t, BlockSlots> M{};
    std::array<std::uint8_t, BlockSlots> X{};

    void clear()
    {
        I.fill(0);
        M.fill(0);
        X.fill(0);
    }
};

struct RunTimeTables {
    ElementStateTable ElementStates{};
    BlockStateArrays Blocks;

    // Per-cell power of the last scan: at the junction byte of each contact cell
    // (line bytes 2, 5, 8) 1 when the line has power after that contact.
    GridPlane PowerFlowPlane{};

    SimClock Clock;

    // Text display shown by the simulation for the H coil that is on (state 30) and
    // a copy of its rendered image; the display that the SEL hold chose (state 31).
    int ActiveTextScreen = 0;
    TextScreenCellsArray ActiveTextImage{};
    int StartupTextScreen = 0;

    // Edge memories of the rung solver, at each 'D'/'d' contact cell's grid position.
    GridPlane OneShotRisePlane{};
    GridPlane OneShotFallPlane{};
    GridPlane OneShotMemoryPlane{};
    PulseCoilMemoryArrays PulseCoilMemory{};

    std::array<std::uint8_t, BlockSlots> CounterArmed{};
    std::array<std::uint8_t, BlockSlots> CounterPresetLoaded{};
    std::array<std::uint8_t, BlockSlots> HighSpeedArmed{};
    std::array<std::int32_t, BlockSlots> CoilPresence{};   // 1: a C coil names Cn
    std::array<std::uint8_t, LinkWordCount + 1> LinkWordTable{};
    ForcedInputFlags ForcedInputChanged;

    // State byte of an operand, or nullptr when the letter has no row or the number
    // is outside 1..19. Callers that take the number from outside data check it
    // against the operand's own range first (operandNumber).
    std::uint8_t* state(StateRow row, int number)
    {
        const int r = static_cast<int>(row);
        if (r < 0 || r >= StateRowCount || number < 1 || number >= StateRowBytes) return nullptr;
        return &ElementStates[static_cast<std::size_t>(r)][static_cast<std::size_t>(number)];
    }
    const std::uint8_t* state(StateRow row, int number) const
    {
        return const_cast<RunTimeTables*>(this)->state(row, number);
    }
};

// Clears the run-time state at a simulation or monitor start (Start) and end (Stop):
// every operand state, SettingsTable 186..205, the link words, the 'P' coil memories,
// every block array except CounterRetained and CounterLoadedPreset, the counter and
// high-speed flags and the four PWM values; the high-speed inputs become 1, the
// one-shot planes start with rise 0, fall 1 (no falling pulse at start), memory 0.
// Stop also clears the junction bytes of PowerFlowPlane.
enum class ResetForm { Start, Stop };
void ResetRunTimeTables(RunTimeTables& run, ProgramTables& tables, ResetForm form);

} // namespace selvan
