#pragma once
// The plan of a printed ladder document, shared by the printer and the preview: how far
// the program reaches, the print range, the ladder pages, the function-block parameter
// pages with the sections each of them carries, the text-screen pages, the blocks that
// the program uses and the comment rows that vertical links cross.
//
// A document is, in this order: the ladder pages, block-parameter page 1, block-parameter
// page 2, text-screen page 1 (H1..H8) and text-screen page 2 (H9..HF). Every section
// except the ladder pages has at most one page, and any section may be empty.
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace selvan {

// The model sets of the printed sections.
bool isTextDisplayModel(int model);   // every model with text displays
bool isClockSwitchModel(int model);   // every model of the model table

// Rows of UsedBlocks, in the order of the parameter pages.
enum class UsedKind : int { T = 0, C, R, G, H, P, L };
constexpr int UsedKindCount = 7;
using UsedBlockTable = std::array<std::array<std::uint8_t, 16>, UsedKindCount>;

// LinkAcross: per junction column (1..3 as 0..2) and display row, 1 when a vertical link
// crosses that comment row (MarkLinksAcrossComments of the editor fills it).
using LinkAcrossTable = CommentLinkFlagArrays;

enum class PageSection { Ladder, BlockParams1, BlockParams2, TextScreens1, TextScreens2 };

// One page of the document.
struct PlannedPage {
    PageSection section = PageSection::Ladder;
    int firstRow = 0;   // ladder pages: the first printed row (0-based)
    int rowCount = 0;   // ladder pages: the rows on the page
};

struct PagePlan {
    int FirstLine = 1;            // print range, 1-based, inclusive, after clamping
    int LastLine = 0;
    int LastUsedRow = 0;          // 0 when nothing is used
    int RowsPerPage = 16;
    int LadderPageCount = 0;
    // Document page numbers (1-based, 0 = not printed).
    int BlockPage1 = 0;
    int BlockPage2 = 0;
    int TextPage1 = 0;
    int TextPage2 = 0;
    // The block-parameter page (1 or 2, 0 = absent) of the sections R, G, H, P and L.
    int PageR = 0, PageG = 0, PageH = 0, PageP = 0, PageL = 0;
    int TotalPages = 0;
    UsedBlockTable UsedBlocks{};
    LinkAcrossTable LinkAcross{};

    // The page with document number n (1..TotalPages).
    PlannedPage page(int n) const;
    // The section page (1 or 2, 0 = absent) of a kind of UsedKind.
    int sectionPage(UsedKind kind) const;
};

// A program line is used when an element byte is not blank or a link position is set.
bool IsProgramLineUsed(const ProgramTables& t, int line);

// The display row (1-based) of the lowest comment row or used program line with comments
// printed, else the number of the last used program line; 0 when nothing is used.
int FindLastUsedLine(const ProgramTables& t, bool printComments);

// The bound of the print range: the last used row, or 200 for an empty program.
int PrintRangeBound(int lastUsedRow);

struct PrintRange {
    int first = 1;
    int last = 0;
};
// The range clamp: a first row below 1 or beyond the bound becomes 1, a last row beyond
// the bound becomes the bound. A last row of 0 stays 0 (no ladder page).
PrintRange ClampPrintRange(PrintRange range, int lastUsedRow);

// Decimal integer conversion of a range edit: leading blanks and a sign, then the
// leading digits; no digits give 0. At most 3 characters are read.
int ParseRangeEdit(std::string_view text);

// The print dialog's choice applied: options, then the range from the two edits
// (exchanged when reversed, then clamped), stored in PrintFirstLine and PrintLastLine.
void ApplyPrintChoice(ProgramTables& t, const PrintOptionFlags& options, std::string_view firstEdit,
                      std::string_view lastEdit);

// The program line (0-based) shown at display row `row` (not a comment row): the
// editor's LadderLineOfRow.
inline int PrintedLineToProgramLine(const ProgramTables& t, int row) { return LadderLineOfRow(t, row); }

void ScanUsedBlocks(const ProgramTables& t, UsedBlockTable& used);

// The whole plan from the tables as they stand: the last used row, the range clamp
// (written back to PrintFirstLine and PrintLastLine), the page count, the used blocks and
// the link marks.
PagePlan MakePagePlan(ProgramTables& t);

} // namespace selvan
