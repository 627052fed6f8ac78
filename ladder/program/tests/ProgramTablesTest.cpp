/*
 * Checks the program tables in memory: their sizes, start values, the reset for a new program, the
 * numbering of symbols and the cutting of strings. InitStartValues() prepares fresh tables, and
 * ResetForNewProgram() later clears the program but keeps the device settings. Numbers count from
 * 1; block(), symbol() and textScreen() throw outside their range, whereas symbolIndex() answers
 * -1 and operandNumber() gives an empty optional.
 */
#include "ladder/program/Operands.h"
#include "ladder/program/ProgramTables.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace selvan;

namespace {
std::unique_ptr<ProgramTables> fresh()
{
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    return t;
}
} // namespace

// The program file stores these tables one behind the other, so a different size would shift the
// bytes that follow.
TEST(ProgramTables, TableSizesAreTheFileAndRelaySizes)
{
    ProgramTables t;
    EXPECT_EQ(t.LadderGrid.size(), 2401u);
    EXPECT_EQ(t.LinkPlane.size(), 2401u);
    EXPECT_EQ(t.CommentRowFlags.size(), 800u);
    EXPECT_EQ(t.CommentTexts.size(), 800u);
    EXPECT_EQ(CommentLine::maxLength, 51u);
    EXPECT_EQ(t.PwmParams.size(), 56u);
    EXPECT_EQ(t.SymbolTable.size(), 143u);
    // Every saved string: 143 symbols, 800 x 4 comment lines, 8 titles.
    EXPECT_EQ(t.SymbolTable.size() + t.CommentTexts.size() * 4 + t.PrintTitleFields.size(), 3351u);
}

TEST(ProgramTables, StartValues)
{
    auto t = fresh();
    EXPECT_EQ(t->StationId[0], '0');
    EXPECT_EQ(t->StationId[1], '0');
    EXPECT_EQ(t->DeviceOptions[0], 1);
    EXPECT_EQ(t->DeviceOptions[1], 1);
    EXPECT_EQ(t->DeviceOptions[2], 0);
    EXPECT_EQ(t->setting(Setting::PortNumber), 1);
    EXPECT_EQ(t->setting(Setting::PrintFirstLine), 1);
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 200);
    EXPECT_TRUE(t->Mode.LadderView);
    EXPECT_TRUE(t->Mode.ViewOption401 && t->Mode.ViewOption402 && t->Mode.ViewOption403);
    EXPECT_FALSE(t->Mode.ProgramOpen);
    EXPECT_EQ(t->LadderGrid[0], 0);
}

// Fields first get values other than their start values, so that a kept field can be told from a
// reset one.
TEST(ProgramTables, FileNewResetsProgramAndKeepsDeviceSettings)
{
    auto t = fresh();
    t->setting(Setting::ModelCode) = 52;
    t->StationId = {'4', '2'};
    // The options become 10 to 15. Options 0 and 1, the two stored in the program file, go back to
    // 1; options 2 to 5 keep 12 to 15.
    for (int i = 0; i < 6; ++i) t->DeviceOptions[static_cast<std::size_t>(i)] = 10 + i;
    t->setting(Setting::PortNumber) = 3;
    t->setting(Setting::SymbolDisplayMode) = 2;
    t->Mode.Linked = true;
    // This flag and the next are true after InitStartValues(), so false shows that the reset
    // leaves them alone.
    t->Mode.LadderView = false;
    t->Mode.ViewOption402 = false;
    // Program state that File New clears.
    t->ProgramPassword = 1234;
    t->Mode.ProgramPasswordSet = true;
    t->DeviceLanguage = 4;
    t->setting(Setting::CommentRowCount) = 7;
    t->DeviceInitialMode = 2;
    t->setting(Setting::PrintFirstLine) = 20;
    t->Mode.Modified = t->Mode.LoadedFromFile = t->Mode.SimulationMode = t->Mode.RunState = t->Mode.MonitorMode = true;
    t->symbol(SymbolKind::Q, 8) = "Pump";
    t->CommentTexts[5][3] = "comment";
    t->setPrintTitle(0, "Title");
    t->textScreen(15)[0] = 'A';
    t->TextScreenImage[0][47] = 'B';

    ResetForNewProgram(*t, "/home/user");

    // Kept.
    EXPECT_EQ(t->ModelCode(), 52);
    EXPECT_EQ(t->StationId[0], '4');
    EXPECT_EQ(t->StationId[1], '2');
    for (int i = 2; i < 6; ++i) EXPECT_EQ(t->DeviceOptions[static_cast<std::size_t>(i)], 10 + i);
    EXPECT_EQ(t->setting(Setting::PortNumber), 3);
    EXPECT_EQ(t->setting(Setting::SymbolDisplayMode), 2);
    EXPECT_TRUE(t->Mode.Linked);
    EXPECT_FALSE(t->Mode.LadderView);
    EXPECT_FALSE(t->Mode.ViewOption402);
    // Reset.
    EXPECT_EQ(t->DeviceOptions[0], 1);
    EXPECT_EQ(t->DeviceOptions[1], 1);
    EXPECT_TRUE(t->Mode.ProgramOpen);
    EXPECT_FALSE(t->Mode.Modified || t->Mode.LoadedFromFile || t->Mode.SimulationMode || t->Mode.RunState
                 || t->Mode.MonitorMode || t->Mode.ProgramPasswordSet);
    EXPECT_EQ(t->ProgramPassword, 0);
    EXPECT_EQ(t->DeviceLanguage, 0);
    EXPECT_EQ(t->CommentRowCount(), 0);
    EXPECT_EQ(t->DeviceInitialMode, 0);
    EXPECT_EQ(t->LastGroupOffset, 2352);
    EXPECT_EQ(t->setting(Setting::PrintFirstLine), 1);
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 200);
    EXPECT_TRUE(t->symbol(SymbolKind::Q, 8).empty());
    EXPECT_TRUE(t->CommentTexts[5][3].empty());
    EXPECT_TRUE(t->PrintTitleFields[0].empty());
    EXPECT_EQ(t->textScreen(15)[0], ' ');
    EXPECT_EQ(t->TextScreenImage[0][47], ' ');
    EXPECT_EQ(t->CurrentFileName, "None.lqd");
    EXPECT_EQ(t->CurrentBaseName, "None");
    EXPECT_EQ(t->CurrentDirectory, "/home/user");
}

TEST(ProgramTables, CheckedAccessRefusesNumbersOutsideTheTables)
{
    ProgramTables t;
    // Blocks run from 1 to 15, so 16 and 0 lie just outside. P has a single symbol, which makes P2
    // the first bad one.
    EXPECT_THROW(t.block(BlockKind::T, 16), std::out_of_range);
    EXPECT_THROW(t.block(BlockKind::T, 0), std::out_of_range);
    EXPECT_THROW(t.textScreen(16), std::out_of_range);
    EXPECT_THROW(t.symbol(SymbolKind::P, 2), std::out_of_range);
    EXPECT_NO_THROW(t.block(BlockKind::A, 15));
}

TEST(ProgramTables, SymbolIndexFollowsTableOrder)
{
    EXPECT_EQ(symbolIndex(SymbolKind::I, 1), 0);
    EXPECT_EQ(symbolIndex(SymbolKind::I, 12), 11);
    EXPECT_EQ(symbolIndex(SymbolKind::Q, 1), 12);
    EXPECT_EQ(symbolIndex(SymbolKind::M, 1), 20);
    EXPECT_EQ(symbolIndex(SymbolKind::X, 1), 110);
    EXPECT_EQ(symbolIndex(SymbolKind::P, 1), 134);
    EXPECT_EQ(symbolIndex(SymbolKind::L, 8), 142);
    EXPECT_EQ(symbolIndex(SymbolKind::L, 9), -1);
    EXPECT_EQ(symbolIndex(SymbolKind::I, 0), -1);
}

TEST(ProgramTables, StringsAreCutAtTheirCapacityAndAtALineFeed)
{
    ProgramTables t;
    t.symbol(SymbolKind::I, 1) = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(t.symbol(SymbolKind::I, 1).view(), "ABCDEFGHIJKL");
    t.CommentTexts[0][0] = "first\nsecond";
    EXPECT_EQ(t.CommentTexts[0][0].view(), "first");
    // The capacity is one more than the text that fits, so 11 leaves ten characters. It differs
    // between titles: title 5 holds 50.
    t.setPrintTitle(3, "0123456789ABC"); // capacity 11
    EXPECT_EQ(t.PrintTitleFields[3].view(), "0123456789");
    t.setPrintTitle(5, std::string(60, 'x'));
    EXPECT_EQ(t.PrintTitleFields[5].size(), 50u);
}

TEST(Operands, NumbersAreCheckedAgainstTheirKind)
{
    // The digit is unsigned so that 0xFF can stand in the list; where char is signed, the braces
    // would reject it as narrowing.
    struct Case { char letter; unsigned char digit; int expected; };
    const Case cases[] = {
        {'I', '1', 1}, {'I', 'C', 12}, {'I', 'D', -1}, {'x', 'C', 12}, {'Y', 'D', -1},
        {'Q', '8', 8}, {'Q', '9', -1}, {'L', '8', 8}, {'L', '9', -1}, {'P', '1', 1}, {'P', '2', -1},
        {'M', 'F', 15}, {'T', 'F', 15}, {'H', 'F', 15}, {'G', '0', -1}, {'C', 'a', -1},
        {'C', 0xFF, -1}, {'Z', '1', -1}, {'-', '-', -1},
    };
    for (const Case& c : cases) {
        const auto n = operandNumber(c.letter, c.digit);
        EXPECT_EQ(n.value_or(-1), c.expected) << c.letter << " " << int(c.digit);
    }
}
