/*
 * Maps a one-byte character code to a picture id through two 256-slot tables built at compile
 * time. One builder fills both: two offset rules first, then the shared exceptions, then for the
 * panel alone its extra pieces. A lookup reads one slot and turns 0 into no entry; the variant for
 * drawing falls back to the blank picture instead. Double-width glyphs bypass the tables and get
 * their ids by arithmetic.
 */
#include "lcd/LcdGlyphTable.h"

#include <array>
#include <utility>

namespace lcd {

namespace {

using Table = std::array<std::int16_t, 256>; // 0: no entry

struct Pair {
    std::uint8_t code;
    std::int16_t picture;
};

// Codes whose picture is not given by the two offset rules; the same in both tables.
constexpr Pair SharedPictures[] = {
    {16, 108}, {17, 267}, {92, 178}, {94, 300}, {123, 141}, {125, 140}, {126, 301}, {127, 175},
    {128, 32}, {129, 145}, {130, 147}, {131, 146}, {132, 148}, {133, 144}, {134, 150}, {135, 152},
    {136, 151}, {137, 33}, {138, 154}, {139, 155}, {140, 153}, {141, 160}, {142, 156}, {143, 157},
    {144, 158}, {145, 37}, {146, 166}, {147, 34}, {148, 161}, {149, 163}, {150, 162}, {151, 35},
    {152, 164}, {153, 165}, {154, 168}, {155, 167}, {156, 36}, {157, 252}, {158, 172}, {159, 173},
    {160, 313}, {170, 251}, {215, 180}, {216, 235}, {217, 169}, {218, 260}, {219, 258}, {220, 237},
    {221, 238}, {222, 240}, {223, 314}, {224, 305}, {225, 302}, {226, 303}, {227, 304}, {228, 291},
    {232, 170}, {233, 31}, {234, 30}, {235, 106}, {236, 142}, {237, 149}, {238, 179}, {244, 382},
    {245, 383}, {246, 385}, {248, 159}, {249, 176}, {250, 177}, {251, 171}, {252, 143}, {253, 384},
};

// The panel's own pieces: program line pieces and cursor strips (1..15), small symbols
// (18..23), the heavy junction with a branch up (29), the overline bar (229), the
// corner mark (231), the full block (239) and the cross mark (241).
constexpr Pair PanelOnlyPictures[] = {
    {1, 282},   {2, 287},   {3, 272},   {4, 286},   {5, 271},   {6, 284},   {7, 273},   {8, 276},
    {9, 277},   {10, 278},  {11, 279},  {12, 283},  {13, 270},  {14, 275},  {15, 274},  {18, 294},
    {19, 295},  {20, 296},  {21, 297},  {22, 298},  {23, 299},  {29, 285},  {229, 307}, {231, 312},
    {239, 269}, {241, 292},
};

constexpr Table buildTable(bool panel)
{
    Table t{};
    // Code 32 gives 46, the blank picture, and 'A' (65) gives 79; the three codes left out get
    // theirs from SharedPictures.
    for (int c = 32; c <= 124; ++c)
        if (c != 92 && c != 94 && c != 123) t[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c + 14);
    for (int c = 161; c <= 214; ++c)
        if (c != 170) t[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c + 20);
    for (const Pair& p : SharedPictures) t[p.code] = p.picture;
    // No panel code occurs in SharedPictures, so nothing is overwritten; code 239 is picture 269
    // on the panel and stays 0, no entry, in the preview.
    if (panel)
        for (const Pair& p : PanelOnlyPictures) t[p.code] = p.picture;
    return t;
}

constexpr Table PanelTable = buildTable(true);
constexpr Table PreviewTable = buildTable(false);

} // namespace

std::optional<int> LcdGlyphEntry(LcdGlyphTableKind table, std::uint8_t code)
{
    const Table& t = table == LcdGlyphTableKind::Panel ? PanelTable : PreviewTable;
    const int picture = t[code];
    if (picture == 0) return std::nullopt;
    return picture;
}

int LcdGlyphPicture(LcdGlyphTableKind table, std::uint8_t code)
{
    return LcdGlyphEntry(table, code).value_or(BlankGlyphPicture);
}

int LcdWideGlyphPicture(std::uint8_t n)
{
    // 53 gives 315 and 119 gives 381; the same offset would give 120 the id 382, which
    // SharedPictures uses for code 244, so the rest are listed singly.
    if (n >= 53 && n <= 119) return n + 262;
    if (n == 120) return 386;
    if (n == 121) return 387;
    if (n == 128) return 388;
    return BlankGlyphPicture;
}

} // namespace lcd
