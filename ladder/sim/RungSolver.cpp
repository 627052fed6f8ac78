/*
 * Solves the ladder program for one scan: finds how power runs from the left rail through the
 * three contact columns, then drives the coils with what arrives. Lines are handled in groups of
 * four, each a four-bit mask that SimSolveRungs starts full and solveColumn updates column by
 * column, spreading power over vertical links. Contacts read operand states through tables built
 * at compile time, while edge contacts and 'P' coils also keep memories in the run-time tables.
 * Coils come last, so all contacts of a scan see the states from before it.
 */
#include "ladder/sim/RungSolver.h"

#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {

// Row: flag bits 0x40, 0x20, 0x10 as 0..7; column: mask 0..15.
constexpr std::array<std::uint8_t, 128> MergeTable = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,               // none
    0, 3, 3, 3, 4, 7, 7, 7, 8, 11, 11, 11, 12, 15, 15, 15,              // 0x10
    0, 1, 6, 7, 6, 7, 6, 7, 8, 9, 14, 15, 14, 15, 14, 15,               // 0x20
    0, 7, 7, 7, 7, 7, 7, 7, 8, 15, 15, 15, 15, 15, 15, 15,              // 0x30
    0, 1, 2, 3, 12, 13, 14, 15, 12, 13, 14, 15, 12, 13, 14, 15,         // 0x40
    0, 3, 3, 3, 12, 15, 15, 15, 12, 15, 15, 15, 12, 15, 15, 15,         // 0x50
    0, 1, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15, 14, 15,       // 0x60
    0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,      // 0x70
};

constexpr int GroupCount = LadderLineCount / GroupLines;   // 50
constexpr int ContactCells = 3;

using GroupMasks = std::array<std::uint8_t, GroupCount>;

std::size_t at(int offset) { return static_cast<std::size_t>(offset); }

// What a contact letter reads, decoded once for all 256 byte values so that a scan
// looks each contact up instead of decoding it: the state row, the highest operand
// number (0: the letter is no contact) and the state that passes (0 for an inverted,
// lower-case contact, else 1).
struct ContactDecode {
    std::uint8_t row = 0;
    std::uint8_t maxNumber = 0;
    std::uint8_t passingState = 1;
};

// 'P' has a state row but is left out, so it is no contact. Bytes not entered keep maxNumber 0,
// which SimContactState rejects.
constexpr std::array<ContactDecode, 256> ContactDecodeTable = [] {
    std::array<ContactDecode, 256> table{};
    for (char upper : {'C', 'G', 'I', 'M', 'Q', 'R', 'T', 'X', 'Y'}) {
        const char lower = static_cast<char>(upper - 'A' + 'a');
        const ContactDecode d{static_cast<std::uint8_t>(*stateRowOfLetter(upper)),
                              static_cast<std::uint8_t>(operandMaxNumber(upper)), 1};
        table[static_cast<unsigned char>(upper)] = d;
        table[static_cast<unsigned char>(lower)] = {d.row, d.maxNumber, 0};
    }
    return table;
}();

// The value of a number character ('1'..'9', 'A'..'F'); 0 for any other byte.
constexpr std::array<std::uint8_t, 256> NumberCharValue = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        if (const auto v = hexDigitValue(static_cast<unsigned char>(c))) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(*v);
    return table;
}();

// The highest operand number of each letter byte (operandMaxNumber), 0 for no operand.
constexpr std::array<std::uint8_t, 256> OperandMaxTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(operandMaxNumber(static_cast<char>(c)));
    return table;
}();

// operandNumber as a plain int, 0 for no valid number: the scan decodes a coil per line
// on every pass, and a returned optional costs it a round trip through memory.
int scanOperandNumber(std::uint8_t letter, std::uint8_t numberChar)
{
    const int n = NumberCharValue[numberChar];
    return n >= 1 && n <= OperandMaxTable[letter] ? n : 0;
}

// Bit of line i (0..3) of a group in its mask.
constexpr std::uint8_t lineBit(int i) { return static_cast<std::uint8_t>(8 >> i); }

bool joinedToLineAbove(const ProgramTables& t, int line, int cell)
{
    const std::uint8_t glyph = t.LadderGrid[at(ProgramTables::cellOffset(line, JunctionColumn[cell]))];
    return glyph == GlyphLinkUp || glyph == GlyphLinkThrough;
}

// Power after one contact cell of line bit `bit`, given the group's mask so far.
// 'D' and 'd' keep their edge memories; 'd' also sets or clears its bit in the mask.
bool contactPasses(ScanContext& ctx, int offset, int cell, std::uint8_t bit, std::uint8_t& leftMask)
{
    const std::uint8_t letter = ctx.tables.LadderGrid[at(offset)];
    switch (letter) {
    case ' ': return false;
    case '-': return true;
    case 'D': {
        // Left of the first cell is the rail, which has power on every scan, so no edge can occur
        // there.
        if (cell == 0) return false;
        const bool p = (leftMask & bit) != 0;
        std::uint8_t& memory = ctx.run.OneShotMemoryPlane[at(offset)];
        bool out = false;
        // Memory 1 means armed by a scan without power: left power 0, 1, 1 gives out 0, 1, 0.
        if (!p) memory = 1;
        else if (memory == 1) { out = true; memory = 0; }
        ctx.run.OneShotRisePlane[at(offset)] = out ? 1 : 0;
        return out;
    }
    case 'd': {
        if (cell == 0) return false;
        const bool p = (leftMask & bit) != 0;
        std::uint8_t& memory = ctx.run.OneShotMemoryPlane[at(offset)];
        bool out = true;                 // 1 = no pulse
        // Memory 1 means that the left side had power; the first scan without it gives the pulse,
        // so power 1, 0, 0 gives out 1, 0, 1.
        if (p) memory = 1;
        else if (memory == 1) { out = false; memory = 0; }
        ctx.run.OneShotFallPlane[at(offset)] = out ? 1 : 0;
        // The pulse passes although the left side has no power.
        if (!out) leftMask = static_cast<std::uint8_t>(leftMask | bit);
        else leftMask = static_cast<std::uint8_t>(leftMask & ~bit);
        return !out;
    }
    default:
        return SimContactState(ctx.run, letter, ctx.tables.LadderGrid[at(offset + 1)]);
    }
}

void solveColumn(ScanContext& ctx, int cell, GroupMasks& mask)
{
    const ProgramTables& t = ctx.tables;
    GroupMasks flags{};
    std::array<bool, GroupCount> firstJoined{};
    for (int g = 0; g < GroupCount; ++g) {
        // The link of a group's first line leads into the group above and has no flag bit in the
        // merge table, so it is kept apart.
        firstJoined[at(g)] = joinedToLineAbove(t, g * GroupLines, cell);
        for (int i = 1; i < GroupLines; ++i)
            if (joinedToLineAbove(t, g * GroupLines + i, cell))
                flags[at(g)] = static_cast<std::uint8_t>(flags[at(g)] | (0x80 >> i));
    }

    GroupMasks cur{};
    for (int g = 0; g < GroupCount; ++g) {
        std::uint8_t v = 0;
        for (int i = 0; i < GroupLines; ++i) {
            const int offset = ProgramTables::cellOffset(g * GroupLines + i, ContactColumn[cell]);
            // Called for lines without left power too, because 'D' and 'd' must see such scans to
            // update their memories.
            if (contactPasses(ctx, offset, cell, lineBit(i), mask[at(g)])) v = static_cast<std::uint8_t>(v | lineBit(i));
        }
        // Power needs both a passing contact and power on its left. A falling pulse survives this
        // because contactPasses has set its bit in the mask.
        v = static_cast<std::uint8_t>(v & mask[at(g)]);
        if (g >= 1 && firstJoined[at(g)] && (mask[at(g - 1)] & 1) != 0) v = static_cast<std::uint8_t>(v | 8);
        mask[at(g)] = SimMergeVerticalLinks(flags[at(g)] | v);
        cur[at(g)] = v;
    }

    // Runs from the last group to the first, so power can climb a link chain through several
    // groups. The power plane is written here because the masks are final only now.
    for (int g = GroupCount - 1; g >= 0; --g) {
        std::uint8_t v = static_cast<std::uint8_t>(cur[at(g)] & mask[at(g)]);
        if (g < GroupCount - 1 && firstJoined[at(g + 1)] && (mask[at(g + 1)] & 8) != 0) v = static_cast<std::uint8_t>(v | 1);
        mask[at(g)] = SimMergeVerticalLinks(flags[at(g)] | v);
        for (int i = 0; i < GroupLines; ++i)
            ctx.run.PowerFlowPlane[at(ProgramTables::cellOffset(g * GroupLines + i, JunctionColumn[cell]))] =
                (mask[at(g)] & lineBit(i)) != 0 ? 1 : 0;
    }
}

void setPowerBit(std::int32_t& word, bool power)
{
    // 0xFE keeps the memory bit: 129 without power becomes 128, the falling edge.
    word = power ? (word | CoilPowerBit) : (word & 0xFE);
}

void showText(RunTimeTables& run, const ProgramTables& t, int n)
{
    run.ActiveTextScreen = n;
    run.ActiveTextImage = t.TextScreenImage[at(n - 1)];
}

// The highest display with power owns the LCD. A lower one loses its coil word but keeps its
// TextRequest, so with H3 and H5 on, H3 is shown again once H5 drops.
void textCoil(ScanContext& ctx, int n, bool power)
{
    BlockStateArrays& b = ctx.run.Blocks;
    if (power) {
        b.TextRequest[at(n)] = 1;
        b.TextCoilWord[at(n)] |= CoilPowerBit;
        for (int m = 1; m <= BlockRecordsPerKind; ++m) {
            if (m < n) {
                b.TextCoilWord[at(m)] = 0;
            } else if (m > n && b.TextCoilWord[at(m)] == 1) {
                // A higher display that is on keeps the LCD.
                b.TextCoilWord[at(n)] = 0;
                n = m;
                break;
            }
        }
        showText(ctx.run, ctx.tables, n);
        return;
    }
    b.TextCoilWord[at(n)] &= 0xFE;
    b.TextRequest[at(n)] = 0;
    for (int m = BlockRecordsPerKind; m >= 1; --m) {
        if (b.TextRequest[at(m)] == 1) {
            b.TextCoilWord[at(m)] = 1;
            showText(ctx.run, ctx.tables, m);
            return;
        }
    }
}

void bitCoil(ScanContext& ctx, StateRow row, PulseKind kind, int n, int line, std::uint8_t code, bool power)
{
    std::uint8_t* state = ctx.run.state(row, n);
    if (state == nullptr) return;
    // The edge memory belongs to the ladder line and not to the operand, so two 'P' coils for one
    // operand detect their edges separately.
    std::uint8_t& memory = ctx.run.PulseCoilMemory[at(static_cast<int>(kind))][at(line)];
    switch (code) {
    case CoilPlain: *state = power ? 1 : 0; break;
    case CoilPulse:
        if (power && memory == 0) {
            *state = *state ? 0 : 1;
            memory = 1;
        } else if (!power && memory == 1) {
            memory = 0;
        }
        break;
    case CoilReset: if (power) *state = 0; break;
    case CoilSet: if (power) *state = 1; break;
    default: break;
    }
}

void solveCoil(ScanContext& ctx, int line, bool power)
{
    const auto& grid = ctx.tables.LadderGrid;
    const std::uint8_t code = grid[at(ProgramTables::cellOffset(line, CoilColumn))];
    const char letter = static_cast<char>(grid[at(ProgramTables::cellOffset(line, CoilColumn + 1))]);
    const int n = scanOperandNumber(static_cast<std::uint8_t>(letter), grid[at(ProgramTables::cellOffset(line, CoilColumn + 2))]);
    if (n == 0 || letter < 'A' || letter > 'Z') return;
    BlockStateArrays& b = ctx.run.Blocks;
    switch (letter) {
    case 'Q': bitCoil(ctx, StateRow::Q, PulseKind::Q, n, line, code, power); break;
    case 'M': bitCoil(ctx, StateRow::M, PulseKind::M, n, line, code, power); break;
    case 'Y': bitCoil(ctx, StateRow::Y, PulseKind::Y, n, line, code, power); break;
    case 'T':
        if (code == CoilPlain || code == CoilPulse) setPowerBit(b.TimerCoilWord[at(n)], power);
        break;
    case 'C':
        setPowerBit(b.CounterCoilWord[at(n)], power);
        if (!power) ctx.run.CounterArmed[at(n)] = 1;
        break;
    case 'R': setPowerBit(b.ClockCoilWord[at(n)], power); break;
    case 'G': setPowerBit(b.ComparatorCoilWord[at(n)], power); break;
    case 'P': setPowerBit(b.PwmCoilWord, power); break;
    case 'L': setPowerBit(b.LinkCoilWord[at(n)], power); break;
    case 'H': textCoil(ctx, n, power); break;
    default: break;
    }
}

} // namespace

std::uint8_t SimMergeVerticalLinks(int flagsOrMask)
{
    if (flagsOrMask < 0 || flagsOrMask >= static_cast<int>(MergeTable.size())) return 0;
    return MergeTable[at(flagsOrMask)];
}

bool SimContactState(const RunTimeTables& run, unsigned char letter, unsigned char number)
{
    const ContactDecode& d = ContactDecodeTable[letter];
    if (d.maxNumber == 0) return false;
    const int n = NumberCharValue[number];
    if (n < 1 || n > d.maxNumber) return false;
    // An inverted contact passes on state 0, so 'i' with I3 off passes. Invalid numbers were
    // refused above and do not pass even when inverted.
    return run.ElementStates[d.row][static_cast<std::size_t>(n)] == d.passingState;
}

// Goes by the grid and not by power: a C coil on any line, powered or not, keeps its counter's
// state, and the other counters' states become 0.
void SimClearUndrivenCounters(ScanContext& ctx)
{
    auto& presence = ctx.run.CoilPresence;
    presence.fill(0);
    for (int line = 0; line < LadderLineCount; ++line) {
        const auto& grid = ctx.tables.LadderGrid;
        if (grid[at(ProgramTables::cellOffset(line, CoilColumn + 1))] != 'C') continue;
        if (const int n = scanOperandNumber('C', grid[at(ProgramTables::cellOffset(line, CoilColumn + 2))])) presence[at(n)] = 1;
    }
    for (int n = 1; n <= BlockRecordsPerKind; ++n)
        if (presence[at(n)] != 1) *ctx.run.state(StateRow::C, n) = 0;
}

void SimSolveRungs(ScanContext& ctx)
{
    GroupMasks mask;
    mask.fill(15);                       // the left rail powers every line
    for (int cell = 0; cell < ContactCells; ++cell) solveColumn(ctx, cell, mask);

    // Monitor mode stops after the power flow, since solving coils would overwrite the operand
    // states that the monitor poll writes.
    if (ctx.tables.Mode.MonitorMode) return;
    // Lines run from the top, so when two plain coils name one operand the lower line decides.
    for (int line = 0; line < LadderLineCount; ++line)
        solveCoil(ctx, line, (mask[at(line / GroupLines)] & lineBit(line % GroupLines)) != 0);
    SimClearUndrivenCounters(ctx);
}

} // namespace selvan
