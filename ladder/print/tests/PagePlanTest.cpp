/*
 * Checks how a print job is divided into pages before anything is drawn. Small programs are built
 * in memory, given a line range and options, and planned; the tests then read the page counts, the
 * first row and row count of ladder pages, and the page each block section falls on. Planning also
 * writes a clamped last line back into the tables, so the settings are checked along with the
 * plan. The remaining tests cover the scans that read the program itself: the last used line, the
 * blocks in use and the links that cross comment rows.
 */
#include "ladder/print/PagePlan.h"
#include "ladder/print/tests/PrintTestPrograms.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::printtest;

namespace {

// Stores the range unchecked, so a test can hand the plan a last line far beyond the program.
// Lines are counted from 1, and a last line of 0 makes the range empty.
void setRange(ProgramTables& t, int first, int last)
{
    t.setting(Setting::PrintFirstLine) = first;
    t.setting(Setting::PrintLastLine) = last;
}

} // namespace

TEST(PagePlan, EmptyProgramPrintsTheWholeGrid)
{
    auto t = EmptyProgram(10);
    t->PrintOptions.PrintBlockParams = 0;
    t->PrintOptions.PrintTextScreens = 0;
    t->PrintOptions.TwelveRungsPerPage = 0;
    setRange(*t, 1, 800);
    PagePlan plan = MakePagePlan(*t);
    EXPECT_EQ(plan.LastUsedRow, 0);
    // With no used row to clamp to, the limit is the whole grid of 200 lines and not 0.
    EXPECT_EQ(plan.LastLine, 200);
    EXPECT_EQ(t->setting(Setting::PrintLastLine), 200);
    // 200 lines at 16 a page fill twelve pages and leave 8 rows for the thirteenth. At 12 a page
    // they fill sixteen and need a seventeenth.
    EXPECT_EQ(plan.LadderPageCount, 13);
    EXPECT_EQ(plan.page(13).rowCount, 8);
    t->PrintOptions.TwelveRungsPerPage = 1;
    plan = MakePagePlan(*t);
    EXPECT_EQ(plan.LadderPageCount, 17);
}

TEST(PagePlan, LastUsedLineWithAndWithoutComments)
{
    auto t = EmptyProgram();
    SetLine(*t, 29, "I1-         ");
    for (int r : {3, 8, 10, 20, 25}) AddCommentRow(*t, r);
    EXPECT_EQ(FindLastUsedLine(*t, false), 30);
    EXPECT_EQ(FindLastUsedLine(*t, true), 35);
    AddCommentRow(*t, 50);   // below every used line
    EXPECT_EQ(FindLastUsedLine(*t, true), 51);
    EXPECT_EQ(FindLastUsedLine(*t, false), 30);
    // A link alone makes a line used.
    t->LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(40, 5))] = 3;
    EXPECT_EQ(FindLastUsedLine(*t, false), 41);
}

TEST(PagePlan, RangeFromTheDialogIsOrderedAndClamped)
{
    auto t = EmptyProgram();
    SetLine(*t, 59, "I1-      -Q1");
    struct Case { const char* first; const char* last; int wantFirst, wantLast; };
    const Case cases[] = {
        {"40", "10", 10, 40}, {"0", "20", 1, 20}, {"70", "80", 1, 60}, {"5", "999", 5, 60},
        {"", "", 1, 0}, {"x", "12", 1, 12}, {"3", "7ab", 3, 7},
    };
    for (const Case& c : cases) {
        ApplyPrintChoice(*t, t->PrintOptions, c.first, c.last);
        EXPECT_EQ(t->setting(Setting::PrintFirstLine), c.wantFirst) << c.first << ".." << c.last;
        EXPECT_EQ(t->setting(Setting::PrintLastLine), c.wantLast) << c.first << ".." << c.last;
    }
    // Three characters are read, so the 4 is dropped. A minus sign is kept here, as the clamping
    // comes later.
    EXPECT_EQ(ParseRangeEdit("1234"), 123);
    EXPECT_EQ(ParseRangeEdit("-5"), -5);
}

TEST(PagePlan, LadderPagesSplitTheRange)
{
    auto t = EmptyProgram(10);
    SetLine(*t, 39, "I1-      -Q1");
    setRange(*t, 1, 40);
    t->PrintOptions.TwelveRungsPerPage = 0;
    PagePlan plan = MakePagePlan(*t);
    ASSERT_EQ(plan.LadderPageCount, 3);
    EXPECT_EQ(plan.page(1).firstRow, 0);
    // First rows count from 0: the pages start at rows 0, 16 and 32, and the last one holds rows
    // 32 to 39.
    EXPECT_EQ(plan.page(3).firstRow, 32);
    EXPECT_EQ(plan.page(3).rowCount, 8);
    t->PrintOptions.TwelveRungsPerPage = 1;
    plan = MakePagePlan(*t);
    ASSERT_EQ(plan.LadderPageCount, 4);
    // At 12 rows a page three pages hold 36, which leaves 4 of the 40 for the fourth.
    EXPECT_EQ(plan.page(4).rowCount, 4);
    // A range of 1..0 has no ladder page; the document starts with the block pages.
    setRange(*t, 1, 0);
    plan = MakePagePlan(*t);
    EXPECT_EQ(plan.LadderPageCount, 0);
    EXPECT_EQ(plan.BlockPage1, 1);
    EXPECT_EQ(plan.page(1).section, PageSection::BlockParams1);
}

TEST(PagePlan, SectionsOfTheBlockPagesByModel)
{
    struct Case { int model; int r, g, h, p, l; bool page2; };
    // 0 stands for a section the model lacks, 1 and 2 for the first and second block page.
    // Sections move up when the first page would be empty: model 12 has just H, which goes on page
    // 1, and no second page is made.
    const Case cases[] = {
        {52, 1, 2, 2, 2, 2, true}, {10, 1, 0, 0, 0, 0, false}, {8, 1, 0, 2, 0, 0, true},
        {2, 1, 2, 0, 0, 0, true},  {48, 1, 2, 2, 0, 2, true},  {16, 1, 2, 2, 0, 0, true},
        {12, 0, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        auto t = EmptyProgram(c.model);
        SetLine(*t, 39, "I1-      -Q1");
        setRange(*t, 1, 40);
        const PagePlan plan = MakePagePlan(*t);
        EXPECT_EQ(plan.PageR, c.r) << c.model;
        EXPECT_EQ(plan.PageG, c.g) << c.model;
        EXPECT_EQ(plan.PageH, c.h) << c.model;
        EXPECT_EQ(plan.PageP, c.p) << c.model;
        EXPECT_EQ(plan.PageL, c.l) << c.model;
        EXPECT_EQ(plan.BlockPage2 != 0, c.page2) << c.model;
    }
    // Model 52 with every option: 3 ladder pages, block pages 4 and 5, text pages 6 and 7.
    auto t = EmptyProgram(52);
    t->PrintOptions.TwelveRungsPerPage = 0;
    SetLine(*t, 39, "I1-      -Q1");
    setRange(*t, 1, 40);
    const PagePlan plan = MakePagePlan(*t);
    EXPECT_EQ(plan.BlockPage1, 4);
    EXPECT_EQ(plan.BlockPage2, 5);
    EXPECT_EQ(plan.TextPage1, 6);
    EXPECT_EQ(plan.TextPage2, 7);
    EXPECT_EQ(plan.TotalPages, 7);
    EXPECT_EQ(plan.page(7).section, PageSection::TextScreens2);
    // Page numbers run from 1 to TotalPages, and a number beyond that throws instead of giving an
    // empty page.
    EXPECT_THROW(plan.page(8), std::out_of_range);
}

TEST(PagePlan, NoTextPagesForModelsWithoutDisplays)
{
    auto t = EmptyProgram(2);
    setRange(*t, 1, 0);
    EXPECT_EQ(MakePagePlan(*t).TextPage1, 0);
    t->PrintOptions.PrintBlockParams = 0;
    // With neither ladder lines, block parameters nor text screens the plan has no pages at all,
    // and that is a valid result.
    EXPECT_EQ(MakePagePlan(*t).TotalPages, 0);
}

TEST(PagePlan, UsedBlocksFromContactsAndCoils)
{
    auto t = EmptyProgram();
    // Contacts take characters 0-1, 3-4 and 6-7, with links between them. The last three
    // characters are the coil: function letter, kind and number, so PTF is a pulse coil on T15.
    SetLine(*t, 0, "t3-C4-r5-PTF");
    // A pulse coil on T6 uses T7 as well. T15 on the line before has no number above it, so
    // nothing else is marked there.
    SetLine(*t, 1, "G2-      PT6");
    SetLine(*t, 2, "T0-      7H1");
    SetLine(*t, 3, "         7L8");
    SetLine(*t, 4, "         7P1");
    UsedBlockTable used{};
    ScanUsedBlocks(*t, used);
    const auto u = [&used](UsedKind k, int n) { return used[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)]; };
    EXPECT_EQ(u(UsedKind::T, 3), 1);     // normally-closed contact
    EXPECT_EQ(u(UsedKind::C, 4), 1);
    EXPECT_EQ(u(UsedKind::R, 5), 1);
    EXPECT_EQ(u(UsedKind::G, 2), 1);
    EXPECT_EQ(u(UsedKind::T, 15), 1);    // pulse coil on T15 marks only T15
    EXPECT_EQ(u(UsedKind::T, 6), 1);
    EXPECT_EQ(u(UsedKind::T, 7), 1);     // the paired timer
    EXPECT_EQ(u(UsedKind::T, 0), 0);     // number '0' marks nothing
    EXPECT_EQ(u(UsedKind::H, 1), 1);
    EXPECT_EQ(u(UsedKind::L, 8), 1);
    EXPECT_EQ(u(UsedKind::P, 1), 1);
}

TEST(PagePlan, LinksAcrossCommentRows)
{
    auto t = EmptyProgram();
    // Glyph 5 stands at character 2 of this line and glyph 13 at character 2 of the next, so the
    // same column is tested with both glyphs.
    SetLine(*t, 0, "I1\x05I2\x0d      ");
    SetLine(*t, 1, "I3\x0dI4\x05      ");
    AddCommentRow(*t, 1);   // below line 0
    AddCommentRow(*t, 0);   // above every line
    ASSERT_EQ(PrintedLineToProgramLine(*t, 1), 0);
    ASSERT_EQ(PrintedLineToProgramLine(*t, 3), 1);
    LinkAcrossTable across{};
    MarkLinksAcrossComments(*t, across);
    EXPECT_EQ(across[0][0], 0);   // above the first line: none
    EXPECT_EQ(across[0][2], 1);   // below glyph 5
    EXPECT_EQ(across[1][2], 0);   // below glyph 13: none
}
