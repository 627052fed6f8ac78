/*
 * Checks the path from a character code through the panel and preview tables to a picture id and
 * on to its bitmap. The table tests compare ids with lists written out here; the picture tests
 * then check sizes, compare the character pictures with the rasterised stroke font, and test the
 * panel's line pieces by the pixels where they must meet. The tests share one constant picture
 * set, apart from the last, which builds its own sets from faulty text. Small helpers turn bitmaps
 * into text, mirror them and compare their ink.
 */
#include "lcd/LcdGlyphPictures.h"
#include "lcd/LcdStrokeFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace lcd;

namespace {

const LcdGlyphPictures& pictures()
{
    static const LcdGlyphPictures p; // built once: constant data for every test
    return p;
}

// Throws on an unknown id, so a missing picture fails the test with its number instead of
// dereferencing a null pointer.
const LcdGlyphBitmap& picture(int id)
{
    const LcdGlyphBitmap* p = pictures().find(id);
    if (p == nullptr) throw std::out_of_range("no picture " + std::to_string(id));
    return *p;
}

// Gives the bitmap as rows of # and dots, so it compares directly with the drawings in the tests
// and a mismatch prints as a readable picture.
std::vector<std::string> art(const LcdGlyphBitmap& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.height; ++y) {
        std::string r;
        for (int x = 0; x < LcdGlyphBitmap::Width; ++x) r += b.ink(x, y) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// Moves each ink pixel from column x to column 9 - x, so column 0 lands on 9 and column 4 on 5.
// Rows keep their place.
LcdGlyphBitmap mirrored(const LcdGlyphBitmap& b)
{
    LcdGlyphBitmap m;
    m.height = b.height;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < LcdGlyphBitmap::Width; ++x)
            if (b.ink(x, y)) m.setInk(LcdGlyphBitmap::Width - 1 - x, y);
    return m;
}

// True when each ink pixel of the inner picture is ink in the outer one too. Extra ink in the
// outer picture is allowed, so equal pictures cover each other.
bool covers(const LcdGlyphBitmap& outer, const LcdGlyphBitmap& inner)
{
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < LcdGlyphBitmap::Width; ++x)
            if (inner.ink(x, y) && !outer.ink(x, y)) return false;
    return true;
}

int panel(int code) { return LcdGlyphPicture(LcdGlyphTableKind::Panel, static_cast<std::uint8_t>(code)); }
int preview(int code) { return LcdGlyphPicture(LcdGlyphTableKind::Preview, static_cast<std::uint8_t>(code)); }

// The preview map as the print preview states it, range by range, independent of the
// way LcdGlyphTable builds it.
int previewAsListed(int code)
{
    // Both ends of a range belong to it, and the offset is added to the code: 65 lies in 33 to 91
    // and gives 65 + 14 = 79, while 249 gives 249 - 73 = 176.
    struct Range { int first, last, offset; };
    static const Range ranges[] = {{33, 91, 14},  {95, 122, 14},  {138, 139, 16}, {142, 144, 14}, {152, 153, 12},
                                   {158, 159, 14}, {161, 169, 20}, {171, 214, 20}, {220, 221, 17}, {225, 227, 77},
                                   {244, 245, 138}, {249, 250, -73}};
    // Codes that fit no range, each paired with its picture id.
    static const std::pair<int, int> single[] = {
        {16, 108}, {17, 267}, {92, 178},  {93, 107},  {94, 300},  {123, 141}, {124, 138}, {125, 140}, {126, 301},
        {127, 175}, {128, 32}, {129, 145}, {130, 147}, {131, 146}, {132, 148}, {133, 144}, {134, 150}, {135, 152},
        {136, 151}, {137, 33}, {140, 153}, {141, 160}, {145, 37},  {146, 166}, {147, 34},  {148, 161}, {149, 163},
        {150, 162}, {151, 35}, {154, 168}, {155, 167}, {156, 36},  {157, 252}, {160, 313}, {170, 251}, {215, 180},
        {216, 235}, {217, 169}, {218, 260}, {219, 258}, {222, 240}, {223, 314}, {224, 305}, {228, 291}, {232, 170},
        {233, 31},  {234, 30},  {235, 106}, {236, 142}, {237, 149}, {238, 179}, {246, 385}, {248, 159}, {251, 171},
        {252, 143}, {253, 384}};
    for (const auto& r : ranges)
        if (code >= r.first && code <= r.last) return code + r.offset;
    for (const auto& [c, id] : single)
        if (c == code) return id;
    // A code in neither list, such as 32 or 229, shows the blank picture.
    return BlankGlyphPicture;
}

} // namespace

TEST(LcdGlyphTable, PreviewTableIsThePreviewsListedMap)
{
    // Covers the codes from 16 to 253; the next test samples codes on both sides of that span.
    for (int code = 16; code <= 253; ++code) EXPECT_EQ(preview(code), previewAsListed(code)) << code;
}

TEST(LcdGlyphTable, EntriesOfBothTables)
{
    int panelEntries = 0, previewEntries = 0;
    std::set<int> previewPictures;
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (LcdGlyphEntry(LcdGlyphTableKind::Panel, c)) ++panelEntries;
        // An entry is optional, unlike the picture lookup used by panel() and preview(), which
        // gives an id for codes without an entry too. That is why entries are counted here and not
        // ids.
        if (const auto id = LcdGlyphEntry(LcdGlyphTableKind::Preview, c)) {
            ++previewEntries;
            previewPictures.insert(*id);
            EXPECT_EQ(LcdGlyphEntry(LcdGlyphTableKind::Panel, c), id) << "the panel shows every preview glyph, " << code;
        }
    }
    EXPECT_EQ(panelEntries, 241);
    EXPECT_EQ(previewEntries, 215);
    // As many distinct pictures as entries means that no two preview codes share a picture.
    EXPECT_EQ(previewPictures.size(), 215u);

    struct Case { int code, panelId, previewId; };
    // Where the ids differ, as for code 1 with 282 and 46, the panel has a picture and the preview
    // falls back to the blank one. Where both are 46, the code is blank in both tables.
    const Case cases[] = {
        {0, 46, 46},    {1, 282, 46},   {2, 287, 46},   {3, 272, 46},   {5, 271, 46},   {6, 284, 46},
        {12, 283, 46},  {13, 270, 46},  {15, 274, 46},  {16, 108, 108}, {18, 294, 46},  {23, 299, 46},
        {24, 46, 46},   {29, 285, 46},  {31, 46, 46},   {32, 46, 46},   {45, 59, 59},   {48, 62, 62},
        {65, 79, 79},   {92, 178, 178}, {93, 107, 107}, {126, 301, 301}, {170, 251, 251}, {214, 234, 234},
        {228, 291, 291}, {229, 307, 46}, {230, 46, 46}, {231, 312, 46}, {239, 269, 46}, {240, 46, 46},
        {241, 292, 46}, {242, 46, 46},  {247, 46, 46},  {253, 384, 384}, {254, 46, 46}, {255, 46, 46},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(panel(c.code), c.panelId) << c.code;
        EXPECT_EQ(preview(c.code), c.previewId) << c.code;
    }
}

TEST(LcdGlyphTable, WideGlyphPictures)
{
    // The second row holds numbers beside those with a wide picture, such as 52 next to 53 and 127
    // next to 128, to show that the blank picture is used right up to the edges.
    const std::pair<int, int> cases[] = {{53, 315}, {119, 381}, {120, 386}, {121, 387}, {128, 388},
                                         {52, 46},  {122, 46},  {127, 46},  {129, 46},  {0, 46}};
    for (const auto& [n, id] : cases) EXPECT_EQ(LcdWideGlyphPicture(static_cast<std::uint8_t>(n)), id) << n;
}

TEST(LcdGlyphPictures, EveryEntryHasAPictureOfTheRightSize)
{
    for (int code = 0; code < 256; ++code)
        for (auto table : {LcdGlyphTableKind::Panel, LcdGlyphTableKind::Preview}) {
            const int id = LcdGlyphPicture(table, static_cast<std::uint8_t>(code));
            const LcdGlyphBitmap* p = pictures().find(id);
            ASSERT_NE(p, nullptr) << "code " << code << " picture " << id;
            // Compares addresses, so the lookup by code must return the very object that the
            // lookup by id finds, not an equal copy.
            EXPECT_EQ(p, &pictures().forCode(table, static_cast<std::uint8_t>(code)));
        }
    for (int id : pictures().ids()) {
        // The two cursor strips are the only pictures allowed to be shorter than a full cell.
        const bool strip = id == CursorStripOffPicture || id == CursorStripOnPicture;
        EXPECT_EQ(picture(id).height, strip ? LcdGlyphBitmap::StripHeight : LcdGlyphBitmap::CellHeight) << id;
        // The row array has room for a full cell even in a strip, and the rows below a strip's
        // height must stay zero. For a full cell this loop does not run.
        for (int y = picture(id).height; y < LcdGlyphBitmap::CellHeight; ++y) EXPECT_EQ(picture(id).rows[static_cast<std::size_t>(y)], 0) << id;
        // A row keeps its pixels in the low ten bits, so shifting those out must leave nothing.
        for (std::uint16_t row : picture(id).rows) EXPECT_EQ(row >> LcdGlyphBitmap::Width, 0) << id;
    }
    // The 26 added here match the table counts above: 241 panel entries less the 215 that the
    // preview shares.
    EXPECT_EQ(pictures().ids().size(), 215u + 26u) << "the preview's pictures and the panel's own";
}

TEST(LcdGlyphPictures, CharacterPicturesAreTheStrokeFontAtTwoPixelsADot)
{
    for (int code = LcdStrokeFont::FirstCode; code <= LcdStrokeFont::LastCode; ++code) {
        const LcdGlyphBitmap& p = pictures().forCode(LcdGlyphTableKind::Preview, static_cast<std::uint8_t>(code));
        // The stroke font is the reference: rasterising a code's strokes must give exactly the
        // stored picture, so a change to a stroke shows up here.
        EXPECT_EQ(p, RasteriseStrokeGlyph(LcdStrokeFont::Glyph(code))) << code;
        EXPECT_EQ(p.inkCount() == 0, LcdStrokeFont::Glyph(code).empty()) << code;
        // The OR of two rows is zero only when both are empty.
        EXPECT_EQ(p.rows[0] | p.rows[1], 0) << "the two top rows stay empty, code " << code;
    }
    EXPECT_EQ(picture(BlankGlyphPicture).inkCount(), 0);

    // Drawn out by hand, so this check does not depend on the rasteriser that the loop above
    // compares with. Picture 79 belongs to code 65.
    const std::vector<std::string> capitalA = {
        "..........", "..........", "..######..", ".########.", "##......##", "##......##", "##......##", "##......##",
        "##......##", "##......##", "##########", "##########", "##......##", "##......##", "##......##", "##......##",
    };
    EXPECT_EQ(art(picture(79)), capitalA);
    const std::vector<std::string> fullStop = {
        "..........", "..........", "..........", "..........", "..........", "..........", "..........", "..........",
        "..........", "..........", "..........", "..........", "..####....", "..####....", "..####....", "..####....",
    };
    EXPECT_EQ(art(pictures().forCode(LcdGlyphTableKind::Preview, '.')), fullStop);
}

TEST(LcdGlyphPictures, PanelPiecesJoinAndPair)
{
    const LcdGlyphBitmap& minus = pictures().forCode(LcdGlyphTableKind::Panel, '-');
    auto piece = [](int code) -> const LcdGlyphBitmap& {
        return pictures().forCode(LcdGlyphTableKind::Panel, static_cast<std::uint8_t>(code));
    };
    // Looks at the two middle pixels of each side: columns 4 and 5 in rows 0 and 15, and rows 8
    // and 9 in columns 0 and 9. Each is compared with its flag, so a side that should not join
    // must be empty at both pixels, not merely at one.
    auto reaches = [](const LcdGlyphBitmap& b, bool up, bool down, bool left, bool right) {
        return b.ink(4, 0) == up && b.ink(5, 0) == up && b.ink(4, 15) == down && b.ink(5, 15) == down &&
               b.ink(0, 8) == left && b.ink(0, 9) == left && b.ink(9, 8) == right && b.ink(9, 9) == right;
    };
    // The line pieces meet the '-' of their neighbours and the pieces above and below.
    struct Join { int code; bool up, down, left, right; };
    // The flags run up, down, left, right. Code 3, for example, joins below and to both sides but
    // leaves the top edge open.
    const Join joins[] = {{'-', false, false, true, true}, {3, false, true, true, true}, {5, true, true, true, true},
                          {13, true, false, true, true},  {6, false, false, true, true}, {2, false, true, true, true},
                          {4, true, true, true, true},    {29, true, false, true, true}, {8, false, true, false, true},
                          {9, false, true, true, false},  {10, true, false, false, true}, {11, true, false, true, false},
                          {14, true, true, false, true},  {15, true, true, true, false}, {7, false, false, true, false}};
    for (const Join& j : joins) EXPECT_TRUE(reaches(piece(j.code), j.up, j.down, j.left, j.right)) << j.code;

    // A heavy form covers its thin form with more ink.
    for (const auto& [thin, heavy] : {std::pair{3, 2}, {5, 4}, {13, 29}, {'-', 6}}) {
        // Covering alone would also hold for two equal pictures, so the ink count must be larger
        // as well.
        EXPECT_TRUE(covers(piece(heavy), piece(thin))) << heavy;
        EXPECT_GT(piece(heavy).inkCount(), piece(thin).inkCount()) << heavy;
    }
    EXPECT_TRUE(covers(piece(3), minus));

    // Each pair is a left and a right form of one shape, so editing one of them means editing the
    // other to match.
    for (const auto& [a, b] : {std::pair{8, 9}, {10, 11}, {14, 15}, {19, 20}, {21, 22}})
        EXPECT_EQ(piece(a), mirrored(piece(b))) << a << " mirrors " << b;
    EXPECT_EQ(piece(18), mirrored(piece(18))) << "the pulse is symmetric";
    EXPECT_EQ(piece(241), mirrored(piece(241))) << "the cross is symmetric";

    EXPECT_EQ(piece(1).inkCount(), 0);
    // Code 1 has a panel picture of its own, yet that picture holds no ink. Code 12 is a strip of
    // two full rows, 2 * 10 = 20 pixels, and code 239 fills the whole cell, 10 * 16 = 160.
    EXPECT_EQ(piece(12).inkCount(), 2 * LcdGlyphBitmap::Width);
    EXPECT_EQ(piece(239).inkCount(), LcdGlyphBitmap::Width * LcdGlyphBitmap::CellHeight);
    for (int code : {7, 18, 19, 20, 21, 22, 23, 229, 231, 241}) EXPECT_GT(piece(code).inkCount(), 0) << code;
    EXPECT_NE(piece(241), pictures().forCode(LcdGlyphTableKind::Panel, 228)) << "cross and tick differ";
}

TEST(LcdGlyphPictures, DamagedOrClashingPanelPiecesAreRefused)
{
    EXPECT_THROW(LcdGlyphPictures("picture 300 x\n..........\n"), std::runtime_error);
    // This picture has its full 16 rows, so its form is sound and only its id is at odds: 79 is
    // already the picture of code 65.
    std::string clash = "picture 79 clashes with the capital A\n";
    for (int i = 0; i < 16; ++i) clash += "..........\n";
    EXPECT_THROW(LcdGlyphPictures{clash}, std::runtime_error);
    EXPECT_NO_THROW(LcdGlyphPictures{""});
}
