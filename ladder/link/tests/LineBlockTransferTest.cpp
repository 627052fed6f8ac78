/*
 * Checks how ladder lines are turned into the text blocks that travel to the relay and back. A
 * block covers four lines, and 50 blocks cover the program; encoding reads the grid with its
 * junction glyphs, while decoding fills the grid and the link plane and leaves the glyphs blank. A
 * decoded program therefore needs RebuildJunctions() before it can be encoded again. Decoding
 * block 1 also blanks the whole program, so blocks have to be read from 1 upwards. A reply with a
 * wrong field must change neither table.
 */
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/program/Junctions.h"
#include "LinkTestPrograms.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::linktest;

namespace {

std::uint8_t& gridAt(ProgramTables& t, int line, int column)
{
    return t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + column)];
}

std::uint8_t linkAt(const ProgramTables& t, int line, int junction)
{
    // `junction` is an index from 0 to 2 that is turned into a column here, whereas gridAt() takes
    // the column itself.
    return t.LinkPlane[static_cast<std::size_t>(line * LadderLineBytes + JunctionColumn[junction])];
}

} // namespace

TEST(LineBlockTransfer, BlockOneOfAProgramByteForByte)
{
    auto t = FullProgram();
    // Contacts column by column, a link digit after each column, then the four coils.
    EXPECT_EQ(EncodeLineBlock(*t, 1), "01" "I1XCg2  " "6" "mFD-  c7" "1" "--  TA  " "2" "1Q1" "2M3" "3M3" "4T4");
    // The first link digit follows the two-digit block number and four contacts of two characters,
    // which puts it at index 10.
    EXPECT_EQ(EncodeLineBlock(*t, 2).substr(2 + 8, 1), "F") << "links on all four lines";
}

TEST(LineBlockTransfer, LinkNibbleFollowsTheJunctionGlyphs)
{
    // The first line of the block is the highest bit. A glyph of 5 or 13 sets it and the others
    // shown do not: {5, 0, 0, 13} gives 8 + 1 = 9, and {0, 0, 5, 0} gives 2.
    struct Case { std::array<std::uint8_t, 4> glyphs; char nibble; };
    const Case cases[] = {
        {{13, 13, 13, 13}, 'F'},
        {{5, 0, 0, 13}, '9'},
        {{'-', 3, '-', 3}, '0'},
        {{0, 13, 0, 0}, '4'},
        {{0, 0, 5, 0}, '2'},
    };
    for (const Case& c : cases) {
        auto t = NewProgram();
        // Only the glyphs are set, on line indexes 4 to 7, which are block 2; the link plane stays
        // empty, so the digit can only come from the grid.
        for (int l = 0; l < 4; ++l) gridAt(*t, 4 + l, JunctionColumn[1]) = c.glyphs[static_cast<std::size_t>(l)];
        EXPECT_EQ(LinkNibble(*t, 2, 1), c.nibble);
    }
}

TEST(LineBlockTransfer, BlankBlocksAreNotSent)
{
    auto t = NewProgram();
    gridAt(*t, 8, 0) = 0;               // a zero byte counts as blank as well
    EXPECT_TRUE(LineBlockIsBlank(*t, 3));
    // Line index 11 is the last of block 3 (8 to 11). A coil there without any contact is enough
    // for the block to be sent.
    gridAt(*t, 11, CoilColumn) = CoilPlain;
    EXPECT_FALSE(LineBlockIsBlank(*t, 3));
    EXPECT_TRUE(LineBlockIsBlank(*t, 4));
    EXPECT_THROW(LineBlockIsBlank(*t, 51), std::out_of_range);
}

TEST(LineBlockTransfer, ReadingBlockOneBlanksTheProgramFirst)
{
    auto t = FullProgram();
    const std::string reply = "01" "i1      " "8" "        " "0" "        " "0" "2Q8" "   " "   " "   ";
    ASSERT_TRUE(DecodeLineBlock(*t, 1, reply));
    EXPECT_EQ(gridAt(*t, 0, 0), 'i') << "normally closed keeps its lower case";
    EXPECT_EQ(gridAt(*t, 0, 1), '1');
    EXPECT_EQ(gridAt(*t, 0, CoilColumn), CoilSet);
    EXPECT_EQ(gridAt(*t, 0, CoilColumn + 1), 'Q');
    EXPECT_EQ(linkAt(*t, 0, 0), LinkStored) << "bit 3 is line 1";
    EXPECT_EQ(linkAt(*t, 1, 0), 0);
    EXPECT_EQ(gridAt(*t, 199, 0), ' ') << "lines beyond the blocks read stay blank";
    EXPECT_EQ(gridAt(*t, 4, 0), ' ');
    EXPECT_EQ(linkAt(*t, 5, 0), 0);
}

TEST(LineBlockTransfer, AnyWrongFieldEndsTheReadAndStoresNothing)
{
    // The offsets below follow from this layout: the first contact is at 2 and 3, its link digit
    // at 10, the first coil code at 2 + 3 * 9 = 29 and the coil number at 31.
    const std::string good = "03" "I1      " "0" "        " "0" "        " "0" "1Q1" "   " "   " "   ";
    auto withAt = [&](std::size_t i, char c) {
        std::string s = good;
        s[i] = c;
        return s;
    };
    struct Case { const char* what; std::string reply; };
    const Case cases[] = {
        {"another block's reply", "04" + good.substr(2)},
        {"one character short", good.substr(0, good.size() - 1)},
        {"link digit not hex", withAt(10, 'G')},
        {"link digit lower case", withAt(10, 'f')},
        {"coil code unknown", withAt(29, '5')},
        {"contact letter unknown", withAt(2, 'Z')},
        {"contact number out of range", withAt(3, 'D')},          // I13
        {"contact number not hex", withAt(3, ':')},
        {"coil number zero", withAt(31, '0')},
        {"letter without number", withAt(3, ' ')},
    };
    for (const Case& c : cases) {
        auto t = FullProgram();
        // Both tables are kept, since a field late in the reply may be wrong after earlier ones
        // were already read.
        const auto before = t->LadderGrid;
        const auto linksBefore = t->LinkPlane;
        const TransferCheck r = DecodeLineBlock(*t, 3, c.reply);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.problem.empty()) << c.what;
        EXPECT_EQ(t->LadderGrid, before) << c.what;
        EXPECT_EQ(t->LinkPlane, linksBefore) << c.what;
    }
    // The unchanged reply is accepted, which proves that each case above failed through its one
    // change and not through the base text.
    auto t = FullProgram();
    EXPECT_TRUE(DecodeLineBlock(*t, 3, good));
}

TEST(LineBlockTransfer, EveryBlockRoundTrips)
{
    auto source = FullProgram();
    auto copy = NewProgram();
    // Block 1 must come first: decoded later, it would blank the blocks taken before it.
    for (int b = 1; b <= LineBlockCount; ++b) ASSERT_TRUE(DecodeLineBlock(*copy, b, EncodeLineBlock(*source, b))) << b;
    // The junction glyphs stay blank until the editor rebuilds them from the link plane.
    EXPECT_EQ(gridAt(*copy, 1, JunctionColumn[0]), ' ');
    RebuildJunctions(*copy);
    for (int b = 1; b <= LineBlockCount; ++b) EXPECT_EQ(EncodeLineBlock(*copy, b), EncodeLineBlock(*source, b)) << b;
    for (int line = 0; line < LadderLineCount; ++line) {
        // Columns 2, 5 and 8 are left out, as the links between contacts are compared through the
        // link plane below.
        for (int col : {0, 1, 3, 4, 6, 7, 9, 10, 11})
            EXPECT_EQ(gridAt(*copy, line, col), gridAt(*source, line, col)) << line << ":" << col;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(linkAt(*copy, line, j), linkAt(*source, line, j)) << line << ":" << j;
    }
}
