/*
 * Decides which pages a printout has and what each one holds. The last used row bounds the
 * requested line range, the range gives the ladder pages, and the optional parameter and
 * text-screen pages are numbered after them. The finished plan turns a page number back into its
 * section or row range. The range lives in the program's settings, which are rewritten both when a
 * print choice is applied and when a plan is made, so planning changes the tables it reads.
 */
#include "ladder/print/PagePlan.h"

#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace selvan {

bool isTextDisplayModel(int model) { return !isNoDisplayModel(model); }
bool isClockSwitchModel(int model) { return isKnownModel(model); }

namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::array<int, 9> ElementBytes = {0, 1, 3, 4, 6, 7, 9, 10, 11};

// Block number of an operand number character ('1'..'9', 'A'..'F'), or 0.
int hexOperand(std::uint8_t c)
{
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

void mark(UsedBlockTable& used, UsedKind kind, int number)
{
    // Number 0, which hexOperand gives for anything but 1-9 and A-F, marks nothing, so entry 0
    // stays clear.
    if (number >= 1 && number <= 15) used[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)] = 1;
}

std::uint8_t gridByte(const ProgramTables& t, int line, int column)
{
    return t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
}

int displayRowCount(const ProgramTables& t)
{
    return LadderLineCount + std::clamp(t.CommentRowCount(), 0, MaxCommentRows);
}

} // namespace

bool IsProgramLineUsed(const ProgramTables& t, int line)
{
    if (line < 0 || line >= LadderLineCount) return false;
    for (int b : ElementBytes)
        if (gridByte(t, line, b) != Blank) return true;
    for (int b : JunctionColumn)
        if (t.LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, b))] != 0) return true;
    return false;
}

// Walks up from the bottom display row, with the line counter following the ladder lines met. With
// comments printed the result counts display rows, otherwise ladder lines: if the fifth line is
// the last one used and a single comment stands above it, the result is 6 with comments and 5
// without. An empty program without printed comments gives 0.
int FindLastUsedLine(const ProgramTables& t, bool printComments)
{
    int line = LadderLineCount;
    for (int row = displayRowCount(t) - 1; row >= 0; --row) {
        const bool comment = t.CommentRowFlags[static_cast<std::size_t>(row)] == 1;
        if (printComments && comment) return row + 1;
        if (!printComments || !comment) {
            --line;
            if (line < 0) return 0;
            if (IsProgramLineUsed(t, line)) return printComments ? row + 1 : line + 1;
            if (!printComments && line == 0) return 0;
        }
    }
    return 0;
}

int PrintRangeBound(int lastUsedRow) { return lastUsedRow == 0 ? LadderLineCount : lastUsedRow; }

// A first line outside the bound falls back to 1, not to the bound: with a bound of 40, 50 to 60
// becomes 1 to 40. The last line is never raised, so it can stay below the first, and the plan
// then has no ladder pages.
PrintRange ClampPrintRange(PrintRange range, int lastUsedRow)
{
    const int bound = PrintRangeBound(lastUsedRow);
    if (range.first < 1 || range.first > bound) range.first = 1;
    if (range.last > bound) range.last = bound;
    return range;
}

int ParseRangeEdit(std::string_view text)
{
    // Three characters at most, so the value cannot overflow: "1234" reads as 123, "4x" as 4 and
    // an empty edit as 0.
    text = text.substr(0, 3);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

void ApplyPrintChoice(ProgramTables& t, const PrintOptionFlags& options, std::string_view firstEdit,
                      std::string_view lastEdit)
{
    t.PrintOptions = options;
    const int lastUsed = FindLastUsedLine(t, options.PrintComments == 1);
    PrintRange range{ParseRangeEdit(firstEdit), ParseRangeEdit(lastEdit)};
    // Swapping comes before clamping, so that 5 and an empty edit become 0 to 5 and then 1 to 5.
    if (range.first > range.last) std::swap(range.first, range.last);
    range = ClampPrintRange(range, lastUsed);
    t.setting(Setting::PrintFirstLine) = range.first;
    t.setting(Setting::PrintLastLine) = range.last;
}

void ScanUsedBlocks(const ProgramTables& t, UsedBlockTable& used)
{
    for (auto& row : used) row.fill(0);
    for (int line = 0; line < LadderLineCount; ++line) {
        for (int c : ContactColumn) {
            const int n = hexOperand(gridByte(t, line, c + 1));
            switch (gridByte(t, line, c)) {
            case 'T': case 't': mark(used, UsedKind::T, n); break;
            case 'C': case 'c': mark(used, UsedKind::C, n); break;
            case 'R': case 'r': mark(used, UsedKind::R, n); break;
            case 'G': case 'g': mark(used, UsedKind::G, n); break;
            default: break;
            }
        }
        const std::uint8_t function = gridByte(t, line, CoilColumn);
        const int n = hexOperand(gridByte(t, line, CoilColumn + 2));
        switch (gridByte(t, line, CoilColumn + 1)) {
        case 'T':
            mark(used, UsedKind::T, n);
            // A pulse coil on T takes the next number as well: T3 marks 3 and 4, while T15 has no
            // successor and marks only itself.
            if (function == CoilPulse && n != 0 && n < 15) mark(used, UsedKind::T, n + 1);
            break;
        case 'C': mark(used, UsedKind::C, n); break;
        case 'R': mark(used, UsedKind::R, n); break;
        case 'G': mark(used, UsedKind::G, n); break;
        case 'H': mark(used, UsedKind::H, n); break;
        case 'P': mark(used, UsedKind::P, n); break;
        case 'L': mark(used, UsedKind::L, n); break;
        default: break;
        }
    }
}

PlannedPage PagePlan::page(int n) const
{
    if (n < 1 || n > TotalPages) throw std::out_of_range("page number outside the document");
    if (n == BlockPage1) return {PageSection::BlockParams1};
    if (n == BlockPage2) return {PageSection::BlockParams2};
    if (n == TextPage1) return {PageSection::TextScreens1};
    if (n == TextPage2) return {PageSection::TextScreens2};
    const int first = FirstLine - 1 + (n - 1) * RowsPerPage;
    return {PageSection::Ladder, first, std::min(RowsPerPage, LastLine - first)};
}

// The result counts among the parameter pages, 1 or 2, and is not a page number in the document.
int PagePlan::sectionPage(UsedKind kind) const
{
    switch (kind) {
    case UsedKind::T:
    case UsedKind::C: return BlockPage1 != 0 ? 1 : 0;
    case UsedKind::R: return PageR;
    case UsedKind::G: return PageG;
    case UsedKind::H: return PageH;
    case UsedKind::P: return PageP;
    case UsedKind::L: return PageL;
    }
    return 0;
}

PagePlan MakePagePlan(ProgramTables& t)
{
    PagePlan plan;
    const PrintOptionFlags& o = t.PrintOptions;
    const int model = t.ModelCode();
    plan.LastUsedRow = FindLastUsedLine(t, o.PrintComments == 1);
    const PrintRange range = ClampPrintRange(
        {t.setting(Setting::PrintFirstLine), t.setting(Setting::PrintLastLine)}, plan.LastUsedRow);
    t.setting(Setting::PrintFirstLine) = range.first;
    t.setting(Setting::PrintLastLine) = range.last;
    plan.FirstLine = range.first;
    plan.LastLine = range.last;

    plan.RowsPerPage = o.TwelveRungsPerPage == 1 ? 12 : 16;
    const int rows = plan.LastLine - plan.FirstLine + 1;
    plan.LadderPageCount = rows > 0 ? (rows + plan.RowsPerPage - 1) / plan.RowsPerPage : 0;
    int pages = plan.LadderPageCount;

    if (o.PrintBlockParams == 1) {
        plan.BlockPage1 = ++pages;
        // The first parameter page takes three sections and the rest go to the second. With R, G
        // and H present the count goes 3, 4, 5, so R is on page 1 and G and H are on page 2.
        int slots = 2;   // T and C
        const auto place = [&slots](bool present, int& page) {
            if (!present) return;
            ++slots;
            page = slots > 3 ? 2 : 1;
        };
        if (isClockSwitchModel(model)) {
            slots = 3;
            plan.PageR = 1;
        }
        place(isAnalogModel(model), plan.PageG);
        place(isTextDisplayModel(model), plan.PageH);
        place(isPwmModel(model), plan.PageP);
        // The link section is counted before the second page is opened, since it may be the one
        // that makes that page necessary.
        const bool link = isDataLinkModel(model);
        if (link) ++slots;
        if (slots > 3) plan.BlockPage2 = ++pages;
        if (link) plan.PageL = slots > 3 ? 2 : 1;
    }
    if (o.PrintTextScreens == 1 && isTextDisplayModel(model)) {
        plan.TextPage1 = pages + 1;
        plan.TextPage2 = pages + 2;
        pages += 2;
    }
    plan.TotalPages = pages;
    ScanUsedBlocks(t, plan.UsedBlocks);
    if (o.PrintComments == 1) MarkLinksAcrossComments(t, plan.LinkAcross);
    return plan;
}

} // namespace selvan
