#include "ladder/program/DefaultParams.h"

#include <algorithm>

namespace selvan {

BlockRecord DefaultBlockRecord(BlockKind kind, int number)
{
    BlockRecord r{};
    r[0] = static_cast<std::uint8_t>(0x80 + number);
    switch (kind) {
    case BlockKind::T: // mode 1, time base 0.01 s, preset 0000, no second operand
        r[1] = 0x11; r[4] = ' '; r[5] = ' ';
        break;
    case BlockKind::C: // mode 1, preset 000000, inputs I1 and I1
        r[1] = 0x10; r[4] = 'I'; r[5] = '1'; r[6] = 'I'; r[7] = '1';
        break;
    case BlockKind::G: // mode 1, reference 0000, A1 against A2
        r[1] = 0x10; r[4] = '1'; r[5] = '2'; r[6] = 'A'; r[7] = 'A';
        break;
    case BlockKind::R: // mode 1, Sunday to Sunday, 00:00 to 00:00
        r[1] = 0x10; r[2] = 7; r[3] = 7;
        break;
    case BlockKind::H: // mode 2: the screen is not shown by itself
        r[1] = 0x20;
        break;
    case BlockKind::L: // one operand, mode 1, from I1, network word 01
        r[1] = 0x11; r[2] = 'I'; r[3] = '1'; r[4] = 1;
        break;
    case BlockKind::A: // gain 010, offset +000
        r[1] = 0x00; r[2] = 0x10;
        break;
    }
    return r;
}

namespace {
// How many bytes from byte 1 on a kind's default fixes.
int defaultBytes(BlockKind kind)
{
    switch (kind) {
    case BlockKind::T: return 5;
    case BlockKind::C: return 9;
    case BlockKind::H: return 1;
    case BlockKind::L: case BlockKind::A: return 4;
    case BlockKind::G: case BlockKind::R: break;
    }
    return 7;
}
} // namespace

bool BlockRecordIsDefault(BlockKind kind, int number, const BlockRecord& r)
{
    const BlockRecord d = DefaultBlockRecord(kind, number);
    return std::equal(r.begin() + 1, r.begin() + 1 + defaultBytes(kind), d.begin() + 1);
}

void RestoreDefaultRecord(BlockKind kind, int number, BlockRecord& r)
{
    const BlockRecord d = DefaultBlockRecord(kind, number);
    std::copy(d.begin() + 1, d.begin() + 1 + defaultBytes(kind), r.begin() + 1);
}

bool PwmParamsAreDefault(const std::array<std::uint8_t, PwmParamsBytes>& p)
{
    const auto d = DefaultPwmParams();
    return std::equal(p.begin() + 1, p.end(), d.begin() + 1);
}

std::array<std::uint8_t, PwmParamsBytes> DefaultPwmParams()
{
    std::array<std::uint8_t, PwmParamsBytes> p{};
    p[0] = 0x81;
    p[1] = 1;
    for (int k = 0; k < 8; ++k) {
        const int base = 2 + 6 * k;
        p[base + 2] = 1; // period 00001 ms, pulse width 00000 ms
    }
    for (int s = 0; s < 3; ++s) {
        p[50 + 2 * s] = 'I';
        p[51 + 2 * s] = '1';
    }
    return p;
}

bool LoadDefaultParams(ProgramTables& t, PanelSetup* panel)
{
    const bool fresh = !t.Mode.LoadedFromFile;
    if (fresh) {
        for (int k = 0; k < BlockKindCount; ++k)
            for (int n = 1; n <= BlockRecordsPerKind; ++n)
                t.block(static_cast<BlockKind>(k), n) = DefaultBlockRecord(static_cast<BlockKind>(k), n);
        t.PwmParams = DefaultPwmParams();
    }
    if (panel) panel->WritePanelTextTables();
    if (fresh) {
        t.LadderGrid.fill(' ');
        t.LinkPlane.fill(0);
        t.CommentRowFlags.fill(0);
        for (auto& row : t.CommentTexts)
            for (auto& line : row) line.clear();
    }
    if (panel) {
        panel->LoadDeviceLanguageTexts();
        panel->ShowHomeScreen();
    }
    return fresh;
}

} // namespace selvan
