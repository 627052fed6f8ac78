/*
 * Checks how links between ladder lines become connector glyphs. A link byte in LinkPlane belongs
 * to the lower of the two lines it joins. RebuildJunctions marks the contact cells in LinkPlane,
 * then writes one glyph per junction into LadderGrid, chosen from the junction's own byte, the
 * byte one line below and the contact on its left. The tests therefore place contacts and links
 * first, rebuild, and only then read glyphs or carry links through comment rows.
 */
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace selvan;

namespace {

std::unique_ptr<ProgramTables> blankProgram()
{
    auto t = std::make_unique<ProgramTables>();
    LoadDefaultParams(*t);
    return t;
}

// A contact fills two neighbouring grid cells, letter then number, in a line of 12 bytes.
void putContact(ProgramTables& t, int line, int cell, char letter, char number)
{
    t.LadderGrid[static_cast<std::size_t>(line * 12 + ContactColumn[cell])] = static_cast<std::uint8_t>(letter);
    t.LadderGrid[static_cast<std::size_t>(line * 12 + ContactColumn[cell] + 1)] = static_cast<std::uint8_t>(number);
}

void link(ProgramTables& t, int line, int junction)
{
    t.LinkPlane[static_cast<std::size_t>(line * 12 + JunctionColumn[junction])] = LinkStored;
}

std::uint8_t glyph(const ProgramTables& t, int line, int junction)
{
    return t.LadderGrid[static_cast<std::size_t>(line * 12 + JunctionColumn[junction])];
}

} // namespace

TEST(Junctions, ChooseConnectorCodeEveryRule)
{
    struct Case { std::uint8_t own, below, left, glyph; const char* rule; };
    // A 3 below decides first: it gives 5 if the own byte is also 3, else 3, whatever stands on
    // the left. Without it, an own 3 gives 13. Only then does a contact on the left give 45, and
    // only if the own byte is 0; otherwise the own byte is returned, as 7 is.
    const Case cases[] = {
        {0, 0, 1, 45, "rule 1: contact on the left, no link"},
        {0, 1, 1, 45, "rule 1: below is not a link"},
        {0, 3, 1, 3, "rule 2 wins over rule 1 when a link starts below"},
        {0, 3, 0, 3, "rule 2: link leaves downward"},
        {1, 3, 0, 3, "rule 2: own byte not 3"},
        {3, 3, 0, 5, "rule 3: link passes"},
        {3, 3, 1, 5, "rule 3 with a contact on the left"},
        {3, 0, 0, 13, "rule 4: link arrives from above"},
        {3, 0, 1, 13, "rule 4 with a contact on the left"},
        {0, 0, 0, 0, "rule 5: nothing"},
        {7, 0, 0, 7, "rule 5: the own byte"},
        {7, 0, 1, 7, "rule 5: own byte not 0, not 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseConnectorCode(c.own, c.below, c.left), c.glyph) << c.rule;
}

TEST(Junctions, SingleContactGivesHorizontalThenNothing)
{
    auto t = blankProgram();
    putContact(*t, 0, 0, 'I', '1');
    RebuildJunctions(*t);
    EXPECT_EQ(glyph(*t, 0, 0), 45);
    EXPECT_EQ(glyph(*t, 0, 1), 0);
    EXPECT_EQ(glyph(*t, 0, 2), 0);
    // The contact marks both of its cells, columns 0 and 1, with 1. The glyph goes to column 2 of
    // the grid, and column 3, outside this contact, stays 0.
    EXPECT_EQ(t->LinkPlane[0], 1);
    EXPECT_EQ(t->LinkPlane[1], 1);
    EXPECT_EQ(t->LinkPlane[3], 0);
}

TEST(Junctions, LinksAcrossLinesAndGroupBorders)
{
    auto t = blankProgram();
    link(*t, 5, 0);           // line 5 joined to line 4 at junction 1
    link(*t, 5, 1);           // lines 4-5-6 at junction 2
    link(*t, 6, 1);
    link(*t, 8, 2);           // across the border of groups 4..7 and 8..11
    RebuildJunctions(*t);
    EXPECT_EQ(glyph(*t, 4, 0), 3);
    EXPECT_EQ(glyph(*t, 5, 0), 13);
    EXPECT_EQ(glyph(*t, 6, 0), 0);
    EXPECT_EQ(glyph(*t, 4, 1), 3);
    EXPECT_EQ(glyph(*t, 5, 1), 5);
    EXPECT_EQ(glyph(*t, 6, 1), 13);
    EXPECT_EQ(glyph(*t, 7, 2), 3);
    EXPECT_EQ(glyph(*t, 8, 2), 13);
}

TEST(Junctions, LinkInLineZeroIsClearedAndLine199HasNothingBelow)
{
    auto t = blankProgram();
    link(*t, 0, 1);           // cannot exist: line 0 has nothing above it
    putContact(*t, 0, 1, 'M', '3');
    link(*t, 199, 2);         // the last line links up to 198
    link(*t, 198, 2);
    putContact(*t, 199, 0, 'X', 'C');
    RebuildJunctions(*t);
    EXPECT_EQ(t->LinkPlane[5], 0);
    EXPECT_EQ(glyph(*t, 0, 1), 45);   // rule 1, not rule 4
    EXPECT_EQ(glyph(*t, 197, 2), 3);
    EXPECT_EQ(glyph(*t, 198, 2), 5);
    EXPECT_EQ(glyph(*t, 199, 2), 13); // never 3 or 5 on the last line
    EXPECT_EQ(glyph(*t, 199, 0), 45);
    // 200 lines of 12 bytes fill indexes 0 to 2399, so a read or write one line below 199 would
    // start here.
    EXPECT_EQ(t->LadderGrid[2400], ' ');   // the spare byte is never touched
    EXPECT_EQ(t->LinkPlane[2400], 0);
}

TEST(Junctions, RebuildIsIdempotentAndOrderFree)
{
    auto t = blankProgram();
    for (int line = 0; line < 200; line += 7) {
        putContact(*t, line, line % 3, 'I', '2');
        if (line > 0) link(*t, line, (line / 7) % 3);
    }
    RebuildJunctions(*t);
    const auto grid = t->LadderGrid;
    RebuildJunctions(*t);
    EXPECT_EQ(t->LadderGrid, grid);
    // One group at a time, last group first, gives the same glyphs.
    auto u = blankProgram();
    u->LinkPlane = t->LinkPlane;
    u->LadderGrid = t->LadderGrid;
    for (int w = LastGroupOffsetValue; w >= 0; w -= 12) {
        // Marking comes before choosing, because the glyph rules use the contact marks. The order
        // of the groups does not matter, as glyphs go into LadderGrid while links are read from
        // LinkPlane.
        MarkLcdWindowCells(*u, w);
        UpdateLcdWindowConnectors(*u, w);
    }
    EXPECT_EQ(u->LadderGrid, grid);
}

TEST(Junctions, LinksCarriedThroughCommentRows)
{
    auto t = blankProgram();
    // Display rows: 0..4 lines 0..4, rows 5 and 6 comments, row 7 line 5, row 8 comment,
    // row 9 line 6; one comment row above everything would carry nothing.
    t->CommentRowFlags[5] = t->CommentRowFlags[6] = t->CommentRowFlags[8] = 1;
    t->setting(Setting::CommentRowCount) = 3;
    link(*t, 5, 2);           // line 4 down to line 5 at junction 3
    RebuildJunctions(*t);
    CommentLinkFlagArrays flags;
    MarkLinksAcrossComments(*t, flags);
    EXPECT_EQ(flags[2][5], 1);
    EXPECT_EQ(flags[2][6], 1);
    EXPECT_EQ(flags[2][8], 0);  // line 6 has no link
    EXPECT_EQ(flags[0][5], 0);
    EXPECT_EQ(flags[1][6], 0);
}

TEST(Junctions, CommentRowAboveFirstLineCarriesNothing)
{
    auto t = blankProgram();
    t->CommentRowFlags[0] = 1;
    t->setting(Setting::CommentRowCount) = 1;
    link(*t, 1, 0);
    RebuildJunctions(*t);
    CommentLinkFlagArrays flags;
    MarkLinksAcrossComments(*t, flags);
    EXPECT_EQ(flags[0][0], 0);
}
