// The ladder pages: the program lines of the print range as a table of line numbers,
// the ladder between its rails with element symbols and operand texts, the comment rows
// and the symbol names.
#include "ladder/print/ElementSymbols.h"
#include "ladder/print/PageContext.h"
#include "ladder/print/PageGeometry.h"
#include "ladder/program/StoredText.h"

#include <array>
#include <cstdio>

namespace selvan {

namespace {

// Element column and text offset of each byte of a program line.
constexpr std::array<int, 12> ElementColumn = {4, 5, 9, 10, 11, 15, 16, 17, 21, 22, 23, 24};
constexpr std::array<int, 12> TextOffset = {5, -1, -1, 5, -1, -1, 5, -1, -1, 5, -1, -7};
// The table's four vertical rules in page units. Those at 48 and 672 also serve as the ladder's
// rails, where the stubs of numbersAndRails begin and end.
constexpr std::array<int, 4> TableColumns = {0, 48, 672, 864};

// '0' is not an operand digit here, so operand numbers run from 1 to 15.
bool isHexOperand(std::uint8_t c) { return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool oneOf(std::uint8_t c, std::string_view set) { return c != 0 && set.find(static_cast<char>(c)) != std::string_view::npos; }

// Draws the rows of one page. Three row numbers are in play: j counts from the top of the page, u_
// + j is the printed row, and programLine gives the line in the ladder grid. The last two differ
// when comments are printed, because comment rows then take up printed rows of their own. The
// object keeps references to the page and context and must not outlive them.
class LadderComposer {
public:
    LadderComposer(PageDc& dc, const PageContext& ctx, int firstRow, int rowCount)
        : dc_(dc), ctx_(ctx), t_(ctx.tables), c_(dc.canvas()), u_(firstRow), rows_(rowCount),
          comments_(ctx.tables.PrintOptions.PrintComments == 1)
    {
    }

    void compose()
    {
        for (int j = 0; j < rows_; ++j) elementsAndComments(j);
        for (int j = 0; j < rows_; ++j) numbersAndRails(j);
        if (t_.PrintOptions.PrintSymbols == 1)
            for (int j = 0; j < rows_; ++j) symbolNames(j);
        tableBottom();
        tableHead();
    }

private:
    // Holds only the extra gap of the rows above, in device units; callers add the 24 page units
    // per row themselves. The row pitch is therefore 24 x PageScale + RowGap: with scale 1 and a
    // gap of 10, each row lies 34 below the last.
    double base(int j) const { return c_.top() + j * static_cast<double>(c_.RowGap); }
    int topOf(int j) const { return TruncDevice(base(j)); }

    bool isCommentRow(int j) const
    {
        const int r = u_ + j;
        // The range check comes before the flag lookup, since a page's rows may run past the flag
        // array.
        return comments_ && r >= 0 && r < DisplayRowCount && t_.CommentRowFlags[static_cast<std::size_t>(r)] == 1;
    }

    // The program line of page row j, or -1.
    int programLine(int j) const
    {
        const int r = u_ + j;
        const int line = comments_ ? PrintedLineToProgramLine(t_, r) : r;
        return line >= 0 && line < LadderLineCount ? line : -1;
    }

    // `line` must be a valid grid line; callers get it from programLine and drop -1 first.
    std::uint8_t byteOf(int line, int b) const
    {
        return t_.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, b))];
    }

    void element(std::uint8_t code, double column, int j)
    {
        DrawElementSymbol(dc_, code, static_cast<float>(c_.PageColumnOffset + column), static_cast<float>(j + 1), topOf(j));
    }

    void elementsAndComments(int j)
    {
        if (isCommentRow(j)) {
            commentRow(j);
            return;
        }
        const int p = programLine(j);
        if (p < 0) return;
        for (int b = 0; b < LadderLineBytes; ++b) cellByte(j, p, b);
    }

    // Call only for a row that isCommentRow accepts: that check is what keeps r inside the comment
    // and link tables.
    void commentRow(int j)
    {
        const int r = u_ + j;
        const bool preview = c_.preview();
        dc_.setTextColour(CommentOlive);
        if (!preview) dc_.selectFont(PageFont::F10);
        const double d = preview ? -6.0 : -54.0 * static_cast<double>(c_.CommentGap);
        const double step = preview ? 15.0 : 17.0;
        const int x = TruncDevice((24.0 * c_.PageColumnOffset + 65.0) * c_.PageScale);
        const CommentText& text = t_.CommentTexts[static_cast<std::size_t>(r)];
        for (int k = 0; k < CommentLinesPerRow; ++k) {
            const int y = TruncDevice(base(j) + 120.0 + d + (24.0 * j + 24.0 + step * k) * c_.PageScale);
            dc_.textOut(x, y, StoredTextToUtf8(text[static_cast<std::size_t>(k)].view()));
        }
        // Colour and font are put back because the operand texts that follow set no colour of
        // their own.
        dc_.setTextColour(PageBlack);
        if (!preview) dc_.selectFont(PageFont::F12B);
        // These are the element columns of bytes 2, 5 and 8, where vertical links run. A link that
        // crosses this comment row is drawn through it.
        static constexpr std::array<int, 3> junctions = {9, 15, 21};
        for (std::size_t k = 0; k < 3; ++k)
            if (ctx_.plan.LinkAcross[k][static_cast<std::size_t>(r)] == 1) element(5, junctions[k], j);
    }

    // Link pieces through the comment rows that follow (step 1) or precede (step -1) row j.
    void throughComments(int j, int step, std::uint8_t code, int column)
    {
        // The run ends at the first row that is not a comment or at the edge of the page, so links
        // are never drawn outside the page's rows.
        for (int k = j + step; k >= 0 && k < rows_ && isCommentRow(k); k += step) element(code, column, k);
    }

    void cellByte(int j, int p, int b)
    {
        const std::uint8_t ch = byteOf(p, b);
        const int x = ElementColumn[static_cast<std::size_t>(b)];
        const int col = x - 1;
        const bool links = comments_ && p != 0;
        switch (ch) {
        // Code 3 reaches down from the wire, 13 reaches up and 5 does both. Each is carried on
        // through neighbouring comment rows in its own directions, or the link would break at the
        // comment. The characters '5' and '6' are link pieces of their own, distinct from the
        // numeric code 5.
        case 3:
            element(3, x, j);
            if (links) throughComments(j, 1, '5', x);
            break;
        case 5:
            element(5, x, j);
            if (links) {
                throughComments(j, -1, '6', x);
                throughComments(j, 1, 5, x);
            }
            break;
        case 13:
            element(13, x, j);
            if (links) throughComments(j, -1, '6', x);
            break;
        case 8: case 9: case 10: case 11: case 14: case 15: case '|':
            element(ch, x, j);
            break;
        // Nothing to draw for this byte: the coil's circle comes with the operand letter in byte
        // 10.
        case CoilPlain:
            break;
        case '-': {
            // After D or d the contact already fills this column and the one before. The two
            // dashes would run through the gap between its bars, so they are left out.
            const bool oneShot = (b == 1 || b == 4 || b == 7) && oneOf(byteOf(p, b - 1), "Dd");
            if (!oneShot) {
                element('-', x, j);
                element('-', x - 1, j);
            }
            break;
        }
        case CoilSet:
        case CoilReset:
            if (c_.preview()) {
                DrawElementSymbol(dc_, ch, static_cast<float>(c_.PageColumnOffset + col), static_cast<float>(j + 1),
                                  TruncDevice(base(j) - c_.TextLift));
            } else {
                // In print the mark is raised by half a row, 12 page units, while the preview
                // raises it by TextLift.
                DrawElementSymbol(dc_, ch, static_cast<float>(c_.PageColumnOffset + col), static_cast<float>(j + 0.5),
                                  topOf(j));
            }
            break;
        default:
            operandText(j, b, ch);
            // The letter's case picks the contact: upper case draws '1', lower case draws '2' with
            // its slash. For 'M' in byte 0 the text goes to column 3 and the contact to column 4.
            if (b == 10 && oneOf(ch, "CGHLMPQRTY")) element('3', x, j);
            if ((b == 0 || b == 3 || b == 6) && oneOf(ch, "CDGIMQRTXY")) element('1', x, j);
            if ((b == 0 || b == 3 || b == 6) && oneOf(ch, "cdgimqrtxy")) element('2', x, j);
            break;
        }
        if (b == 1 || b == 4 || b == 7) {
            if (oneOf(ch, "\x03\x05\x08\x0a\x0d\x0e-") || isHexOperand(ch)) {
                // Three dashes bridge the gap to the next junction column. For byte 1 they fill
                // columns 6 to 8, from 6 x 24 - 3 = 141 to 8 x 24 + 21 = 213, which is just where
                // a dash in column 9 starts.
                const int first = b == 1 ? 6 : b == 4 ? 12 : 18;
                for (int k = 0; k < 3; ++k) element('-', first + k, j);
            }
        }
        // A non-blank byte 10 means there is a coil operand, so the wire leading to it is
        // completed.
        if (b == 9 && byteOf(p, 10) != ' ') element('-', 22, j);
    }

    void operandText(int j, int b, std::uint8_t ch)
    {
        if (ch == ' ' || ch == 0) return;   // nothing to see
        const int col = ElementColumn[static_cast<std::size_t>(b)] - 1;
        const int y = TruncDevice(base(j) + 120.0 - c_.TextLift + (24.0 * j + 24.0) * c_.PageScale);
        dc_.selectFont(PageFont::F12B);
        dc_.textOut(TextX(c_, 24.0 * col + TextOffset[static_cast<std::size_t>(b)]), y,
                    Latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1)));
    }

    void numbersAndRails(int j)
    {
        char number[16];
        // Numbers count printed rows from 001, so a comment row uses up a number as well.
        std::snprintf(number, sizeof number, "%03d", u_ + j + 1);
        dc_.selectFont(PageFont::F12);
        dc_.textOut(LineX(c_, c_.preview() ? 9 : 6), PageY(c_, base(j), 24.0 * j + 24.0), number);
        dc_.selectFont(PageFont::F12B);

        dc_.selectPenWidth(PenWidth(c_, 3));   // P3b
        // A comment row is treated as having no program line and gets no stubs, only its number
        // and the vertical rules.
        const int p = isCommentRow(j) ? -1 : programLine(j);
        const int y = PageY(c_, base(j), 24.0 * j + 36.0);
        const auto stub = [&](int x1, int x2) { dc_.line(LineX(c_, x1), y, LineX(c_, x2), y); };
        // The first byte decides whether the row is joined to the left rail and the last byte
        // whether it is joined to the right one; a blank end stays open.
        if (p >= 0 && byteOf(p, 0) != ' ') {
            stub(48, 72);
            stub(72, 96);
        }
        if (p >= 0 && byteOf(p, 11) != ' ') {
            stub(600, 624);
            stub(624, 648);
            stub(648, 672);
        }
        dc_.selectPenWidth(PenWidth(c_, 3));   // P3
        for (int x : TableColumns)
            dc_.line(LineX(c_, x), PageY(c_, base(j), 24.0 * j), LineX(c_, x), PageY(c_, base(j), 24.0 * j + 72.0));
    }

    void symbolNames(int j)
    {
        if (isCommentRow(j)) return;
        const int p = programLine(j);
        if (p < 0) return;
        dc_.selectFont(PageFont::F10);
        dc_.setTextColour(SymbolBlue);
        struct Operand { int letter, number, column; };
        // Byte of the letter, byte of the digit and text column for the three contacts and the
        // coil. The column is one left of the letter's element column, the same as for the operand
        // text.
        static constexpr std::array<Operand, 4> operands = {{{0, 1, 3}, {3, 4, 9}, {6, 7, 15}, {10, 11, 22}}};
        const double d = c_.preview() ? 12.0 : -static_cast<double>(c_.SymbolDrop) - 10.0;
        for (const Operand& o : operands) {
            const auto letter = static_cast<char>(byteOf(p, o.letter));
            // D is missing from this list, so D operands are drawn without a name.
            if (!oneOf(static_cast<std::uint8_t>(letter), "IiXxQqYyTtCcGgRrMmHPL")) continue;
            const int kind = symbolKindOfLetter(letter);
            const std::uint8_t digit = byteOf(p, o.number);
            if (kind < 0 || !isHexOperand(digit)) continue;
            // '7' gives 7 and 'C' gives 12.
            const int number = digit <= '9' ? digit - '0' : digit - 'A' + 10;
            // Rejects a number that has no entry for its kind before the name is fetched.
            if (symbolIndex(static_cast<SymbolKind>(kind), number) < 0) continue;
            const SymbolName& name = t_.symbol(static_cast<SymbolKind>(kind), number);
            dc_.textOut(LineX(c_, 24.0 * o.column), TruncDevice(base(j) + 120.0 + d + (24.0 * j + 24.0) * c_.PageScale),
                        StoredTextToUtf8(name.view()));
        }
        dc_.setTextColour(PageBlack);
        dc_.selectFont(PageFont::F12B);
    }

    void tableBottom()
    {
        // The row just past the last one, so the closing rule follows the rows however many there
        // are; with no rows it is placed at row 0.
        const double b = base(rows_);
        const int t = rows_;
        const double end = c_.preview() ? 24.0 * t + 25.0 : 24.0 * t + 12.0;
        for (int x : TableColumns)
            dc_.line(LineX(c_, x), PageY(c_, b, 24.0 * t - 12.0), LineX(c_, x), PageY(c_, b, end));
        const int y = PageY(c_, b, c_.preview() ? 24.0 * t + 25.0 : 24.0 * t + 13.0);
        dc_.line(LineX(c_, 0), y, LineX(c_, 864), y);
    }

    void tableHead()
    {
        dc_.selectFont(PageFont::F12B);
        dc_.selectPenWidth(PenWidth(c_, 3));
        const double v = c_.top();
        const double s = c_.PageScale;
        double h = 0.0, textY = 0.0, rule = 0.0, ruleEnd = 0.0;
        if (c_.preview()) {
            h = v - 20.0;
            textY = h + 105.0 + 48.0 * s;
            rule = 33.0;
            ruleEnd = 45.0;
        } else {
            const double g = c_.RowGap;
            // Works out as v - g / 2 + 12 x HeadGap: with a gap of 40 and a HeadGap of 1 the
            // head's base lies 8 device units above the top. The preview uses a fixed 20.
            h = v + g * 0.5 + 12.0 * c_.HeadGap - g;
            textY = h + 120.0 - 10.0 - c_.TextLift + c_.HeadTextShift * s;
            rule = c_.HeadRuleShift + 9.0;
            ruleEnd = c_.HeadRuleShift + 45.0;
        }
        dc_.textOut(LineX(c_, 99), TruncDevice(textY), std::string(ctx_.labels(7050)));
        dc_.textOut(LineX(c_, 3), TruncDevice(textY), std::string(ctx_.labels(7051)));
        // The head's vertical rules end at 45 in both modes, apart from HeadRuleShift in print,
        // but start at 33 in the preview and 9 in print, making them 12 and 36 units long.
        for (int x : TableColumns) dc_.line(LineX(c_, x), PageY(c_, h, rule), LineX(c_, x), PageY(c_, h, ruleEnd));
        const int y = PageY(c_, h, rule);
        dc_.line(LineX(c_, 0), y, LineX(c_, 864), y);
    }

    PageDc& dc_;
    const PageContext& ctx_;
    const ProgramTables& t_;
    const PageCanvas& c_;
    // First printed row of the page, counted from 0.
    int u_;
    int rows_;
    bool comments_;
};

} // namespace

// `firstRow` counts printed rows from 0, comment rows included when they are printed. A rowCount
// of 0 still draws the table's head and bottom.
void LadderPageBody(PageDc& dc, const PageContext& ctx, int firstRow, int rowCount)
{
    LadderComposer(dc, ctx, firstRow, rowCount).compose();
}

} // namespace selvan
