#include "LinkTestPrograms.h"

#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"

namespace selvan::linktest {

std::unique_ptr<ProgramTables> NewProgram()
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    LoadDefaultParams(*t);
    return t;
}

void Put(ProgramTables& t, int line, int column, char a, char b)
{
    t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + column)] = static_cast<std::uint8_t>(a);
    t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + column + 1)] = static_cast<std::uint8_t>(b);
}

namespace {

void coil(ProgramTables& t, int line, std::uint8_t code, char letter, char number)
{
    t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + CoilColumn)] = code;
    Put(t, line, CoilColumn + 1, letter, number);
}

void link(ProgramTables& t, int line, int junction)
{
    t.LinkPlane[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[junction])] = LinkStored;
}

} // namespace

std::unique_ptr<ProgramTables> FullProgram()
{
    auto t = NewProgram();
    ProgramTables& p = *t;
    // Block 1: lines 0..3.
    Put(p, 0, 0, 'I', '1');
    Put(p, 0, 3, 'm', 'F');
    Put(p, 0, 6, '-', '-');
    coil(p, 0, CoilPlain, 'Q', '1');
    Put(p, 1, 0, 'X', 'C');
    Put(p, 1, 3, 'D', '-');
    coil(p, 1, CoilSet, 'M', '3');
    link(p, 1, 0);
    Put(p, 2, 0, 'g', '2');
    Put(p, 2, 6, 'T', 'A');
    coil(p, 2, CoilReset, 'M', '3');
    link(p, 2, 0);
    link(p, 2, 2);
    Put(p, 3, 3, 'c', '7');
    coil(p, 3, CoilPulse, 'T', '4');
    link(p, 3, 1);
    // Block 2: a link on all four lines of column 1.
    for (int l = 4; l < 8; ++l) {
        Put(p, l, 0, 'R', '1');
        link(p, l, 0);
    }
    coil(p, 7, CoilPlain, 'Y', '2');
    // Block 50: the last line.
    Put(p, 199, 0, 'Q', '8');
    coil(p, 199, CoilPlain, 'H', 'F');
    RebuildJunctions(p);

    // Timers: a constant preset, a counter reference, a paired timer.
    p.block(BlockKind::T, 1) = {0x81, 0x23, 0x12, 0x34, 'i', '3', 0, 0, 0, 0};
    p.block(BlockKind::T, 2) = {0x82, 0x52, 0xC5, 0x00, ' ', ' ', 0, 0, 0, 0};
    p.block(BlockKind::T, 3) = {0x83, 0x74, 0xA2, 0x00, 'T', '4', 0, 0, 0, 0};
    // Counters: mode 1, mode 7 with input 2, mode 8 with references.
    p.block(BlockKind::C, 1) = {0x81, 0x30, 0x00, 0x12, 'X', '5', 'm', 'A', 0x34, 0};
    p.block(BlockKind::C, 2) = {0x82, 0x72, 0x99, 0x99, ' ', ' ', 'I', '4', 0x99, 0};
    p.block(BlockKind::C, 3) = {0x83, 0x81, 0x00, 0x12, 0x00, 0x01, 0x34, 0x00, 0x01, 0x00};
    p.block(BlockKind::C, 4) = {0x84, 0x82, 0xB3, 0x00, 0xC4, 0x00, 0x00, 0x00, 0xA1, 0x00};
    // Comparators: A3 against T5 with a constant; CA against A8 with a timer reference.
    p.block(BlockKind::G, 1) = {0x81, 0x30, 0x04, 0x50, '3', '5', 'A', 'T', 0, 0};
    p.block(BlockKind::G, 2) = {0x82, 0x50, 0xB9, 0x00, 'A', '8', 'C', 'A', 0, 0};
    // Clock switches: Sunday to Saturday 08:00 to 17:30; a date switch.
    p.block(BlockKind::R, 1) = {0x81, 0x10, 0x07, 0x06, 0x08, 0x00, 0x17, 0x30, 0, 0};
    p.block(BlockKind::R, 2) = {0x82, 0x30, 0x24, 0x25, 0x12, 0x24, 0x01, 0x07, 0, 0};
    // Text displays: a screen with a value field and a screen with 0 bytes.
    p.block(BlockKind::H, 1)[1] = 0x10;
    TextScreen& s1 = p.textScreen(1);
    s1.fill(' ');
    const char row0[] = "HELLO PLANT!";
    for (int i = 0; i < 12; ++i) s1[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(row0[i]);
    s1[12] = 0xF1;
    s1[13] = 'T';
    s1[14] = '3';
    s1[30] = 0xB1;
    p.block(BlockKind::H, 2)[1] = 0x20;
    p.textScreen(2).fill(0);
    p.textScreen(2)[5] = 'X';
    // PWM: step 3 shown, periods and widths, selectors.
    p.PwmParams[1] = 3;
    for (int k = 0; k < 8; ++k) {
        const auto s = static_cast<std::size_t>(2 + 6 * k);
        p.PwmParams[s] = static_cast<std::uint8_t>(k % 4);
        p.PwmParams[s + 1] = static_cast<std::uint8_t>(0x10 * k + 1);
        p.PwmParams[s + 2] = 0x50;
        p.PwmParams[s + 3] = 0;
        p.PwmParams[s + 4] = static_cast<std::uint8_t>(0x11 * k);
        p.PwmParams[s + 5] = 0x25;
    }
    const char sel[] = "M2X1q3";
    for (int i = 0; i < 6; ++i) p.PwmParams[static_cast<std::size_t>(50 + i)] = static_cast<std::uint8_t>(sel[i]);
    // Data links: eight points of M from M3 into word 25; words to Q.
    p.block(BlockKind::L, 1) = {0x81, 0x42, 'M', '3', 0x25, 0, 0, 0, 0, 0};
    p.block(BlockKind::L, 8) = {0x88, 0x81, 'Q', '1', 0x57, 0, 0, 0, 0, 0};
    // Analog scaling: gain 123 offset -45 on channel 2, gain 005 on channel 4.
    p.block(BlockKind::A, 2) = {0x82, 0x01, 0x23, 0x10, 0x45, 0, 0, 0, 0, 0};
    p.block(BlockKind::A, 4) = {0x84, 0x00, 0x05, 0x00, 0x00, 0, 0, 0, 0, 0};
    return t;
}

} // namespace selvan::linktest
