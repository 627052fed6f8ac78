/*
 * Turns the program tables, the editor state and the run-time states into a LadderPaintModel,
 * which says what to draw and what to erase. Both entry points end in build, which makes the
 * header first and, in the ladder view, adds the status list, the balloon and the page rows. The
 * paint memories record which optional parts the last paint left on the screen, so that a part
 * switched off is erased once. PrepareLadderPaint updates the editor's own memories, while
 * PreviewLadderPaint works on copies and leaves the editor as it was.
 */
#include "ladder/view/LadderPaintModel.h"

#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/view/ViewText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace selvan {

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }
constexpr std::size_t CellSymbolCharacters = 8;
constexpr std::size_t HeaderSymbolBlanks = 22;
constexpr int CoilLetterColumn = CoilColumn + 1;

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
bool oneOf(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }

// Contact letters are raised to upper case before they are looked up here. The one-shots D and d
// and the straight connection '-' are handled earlier and are therefore not in the set.
constexpr std::string_view ContactLetters = "IQMTCRGXY";
// Coil letters are compared as they stand, so a lower-case letter in the coil cell gives no coil.
constexpr std::string_view CoilLetters = "CGHLMPQRTY";

// What the page shows of the symbol names and operand labels.
struct NameDisplay {
    bool labels = false;
    bool symbols = false;
};

// A mode other than 0, 1 or 2 shows neither labels nor symbols.
NameDisplay nameDisplay(int mode)
{
    switch (mode) {
    case 0: return {true, true};
    case 1: return {true, false};
    case 2: return {false, true};
    default: return {};
    }
}

// The symbol name of operand (letter, number), or an empty view.
std::string_view symbolOf(const ProgramTables& t, char letter, int number)
{
    // A letter without a symbol kind and a number without a table entry both give a negative
    // result, which must be caught before it is used as an index.
    const int kind = symbolKindOfLetter(letter);
    if (kind < 0) return {};
    const int i = symbolIndex(static_cast<SymbolKind>(kind), number);
    return i < 0 ? std::string_view{} : t.SymbolTable[at(i)].view();
}

// What a model is built from besides the tables: the paint memories (the editor's own
// for a paint, copies for a preview) and the vertical links carried through comment rows.
struct Memories {
    // The first two members are references that build writes through, so whoever fills this struct
    // decides whether the editor's state or a copy changes.
    std::array<std::uint8_t, 4>& shown;          // EditorState::PaintMemories
    EditorState::ElementInfoMemory& info;
    const CommentLinkFlagArrays& commentLinks;
};

// Builds the rows of one page and the header texts for the cursor cell. It keeps references only,
// so the tables, the editor state and the link flags must outlive it; build uses it within a
// single call.
class PageBuilder {
public:
    PageBuilder(const ProgramTables& t, const EditorState& e, const CommentLinkFlagArrays& commentLinks,
                const RunTimeTables& run, bool live)
        : t_(t), e_(e), commentLinks_(commentLinks), run_(run), live_(live),
          names_(nameDisplay(t.setting(Setting::SymbolDisplayMode)))
    {
    }

    std::vector<PageRowPaint> rows();
    void cursorHeader(HeaderPaint& h) const;

private:
    std::uint8_t byte(int line, int column) const { return t_.LadderGrid[at(ProgramTables::cellOffset(line, column))]; }
    // The scan's power flow on the right of contact cell `cell` (0..2) of `line`; on the
    // right of the third cell it is the power that reaches the coil.
    bool powered(int line, int cell) const
    {
        return run_.PowerFlowPlane[at(ProgramTables::cellOffset(line, JunctionColumn[cell]))] == 1;
    }

    void ladderRow(PageRowPaint& row, int line) const;
    ContactPaint contact(int line, int cell) const;
    CoilPaint coil(int line) const;
    bool contactActive(char letter, int number, int offset) const;
    void names(std::string& label, std::string& symbol, char letter, std::uint8_t numberChar, int number) const;
    void carryLinks(std::vector<PageRowPaint>& rows) const;

    const ProgramTables& t_;
    const EditorState& e_;
    const CommentLinkFlagArrays& commentLinks_;
    const RunTimeTables& run_;
    bool live_;
    NameDisplay names_;
};

// The label keeps the letter's case, while the symbol is looked up in upper case, so the contacts
// m1 and M1 show the same name. The name is cut to eight characters, and a part that is switched
// off stays empty.
void PageBuilder::names(std::string& label, std::string& symbol, char letter, std::uint8_t numberChar, int number) const
{
    if (names_.labels) label = FormatText("%c%c", letter, static_cast<char>(numberChar));
    if (names_.symbols) symbol = std::string(FirstCharacters(symbolOf(t_, toUpper(letter), number), CellSymbolCharacters));
}

// One-shots have no number, so their state is found by the grid offset of the contact cell. The
// other letters use the kind and number and ignore the offset.
bool PageBuilder::contactActive(char letter, int number, int offset) const
{
    if (letter == 'D') return run_.OneShotRisePlane[at(offset)] == 1;
    // The scan stores the falling one-shot's output as 1 while it waits and 0 for the
    // one scan in which it passes its pulse: the contact is live when it is 0.
    if (letter == 'd') return run_.OneShotFallPlane[at(offset)] == 0;
    const auto row = stateRowOfLetter(letter);
    const std::uint8_t* s = row ? run_.state(*row, number) : nullptr;
    // An operand without a state is not live, even for a lower-case contact, which otherwise
    // conducts when its state is 0.
    if (s == nullptr) return false;
    return isLower(letter) ? *s == 0 : *s == 1;
}

ContactPaint PageBuilder::contact(int line, int cell) const
{
    ContactPaint c;
    const int offset = ProgramTables::cellOffset(line, ContactColumn[cell]);
    const char letter = static_cast<char>(t_.LadderGrid[at(offset)]);
    const std::uint8_t numberChar = t_.LadderGrid[at(offset + 1)];
    int number = 0;
    if (letter == '-') {
        c.shape = ContactShape::Line;
    } else if (letter == 'D' || letter == 'd') {
        c.shape = letter == 'D' ? ContactShape::Open : ContactShape::Closed;
        if (names_.labels) c.label = FormatText("%c ", letter);
    } else if (oneOf(toUpper(letter), ContactLetters)) {
        c.shape = isLower(letter) ? ContactShape::Closed : ContactShape::Open;
        // A number outside the kind's range names no operand: no label, no symbol.
        if (const auto n = operandNumber(letter, numberChar)) {
            number = *n;
            names(c.label, c.symbol, letter, numberChar, number);
        }
    } else {
        // An empty or unknown cell leaves here with the default paint and so never reaches the
        // live test below.
        return c;
    }
    // A contact is live when it conducts; a straight connection when the scan found power
    // on it, so that nothing right of an open contact looks powered.
    c.active = live_ && (letter == '-' ? powered(line, cell) : contactActive(letter, number, offset));
    return c;
}

// The coil's function and its operand are judged separately: a coil whose number is out of range
// is still present with its mark, but has no label and no symbol and is not shown live.
CoilPaint PageBuilder::coil(int line) const
{
    CoilPaint c;
    const char letter = static_cast<char>(byte(line, CoilLetterColumn));
    if (!oneOf(letter, CoilLetters)) return c;
    c.present = true;
    switch (byte(line, CoilColumn)) {
    case CoilPulse: c.mark = CoilMark::Pulse; break;
    case CoilSet: c.mark = CoilMark::Set; break;
    case CoilReset: c.mark = CoilMark::Reset; break;
    default: c.mark = CoilMark::Plain; break;
    }
    const std::uint8_t numberChar = byte(line, CoilLetterColumn + 1);
    const auto number = operandNumber(letter, numberChar);
    if (!number) return c;
    names(c.label, c.symbol, letter, numberChar, *number);
    // Live while the rung powers it (a timer that is still timing included), as the
    // lines leading to it show.
    c.active = live_ && powered(line, 2);
    return c;
}

void PageBuilder::ladderRow(PageRowPaint& row, int line) const
{
    row.ladder = true;
    for (int cell = 0; cell < 3; ++cell) {
        row.contacts[at(cell)] = contact(line, cell);
        const std::uint8_t glyph = byte(line, JunctionColumn[cell]);
        // Other junction bytes leave the default link paint, and only these three glyphs are
        // carried through comment rows later.
        if (glyph == GlyphLinkDown || glyph == GlyphLinkUp || glyph == GlyphLinkThrough) {
            row.links[at(cell)].glyph = glyph;
            // The lines a link joins share their power.
            row.links[at(cell)].active = live_ && powered(line, cell);
        }
    }
    row.coil = coil(line);
}

// Links of a ladder line below the first one are carried through the comment rows right
// below (glyphs 3 and 5) and right above (5 and 13) as far as the page goes.
void PageBuilder::carryLinks(std::vector<PageRowPaint>& rows) const
{
    const int count = static_cast<int>(rows.size());
    // ScrollOffset counts display rows multiplied by the rows per page: with 8 rows per page an
    // offset of 24 puts display row 3 at the top. The lower limit of 1 prevents a division by
    // zero.
    const int top = e_.ScrollOffset / std::max(t_.RowsPerPage(), 1);
    for (int k = 0; k < count; ++k) {
        PageRowPaint& row = rows[at(k)];
        if (!row.ladder || LadderLineOfRow(t_, top + k) <= 0) continue;
        // Counts the unbroken run of comment rows below row k: for k = 2 with comments on page
        // rows 3 and 4 the result is 2. The bounds test comes first, so the run stops at the page
        // edge and no row outside the page is read.
        int below = 0;
        while (k + below + 1 < count && rows[at(k + below + 1)].comment) ++below;
        int above = 0;
        while (k - above - 1 >= 0 && rows[at(k - above - 1)].comment) ++above;
        for (LinkPaint& link : row.links) {
            // A through glyph passes both tests and is carried in both directions.
            if (link.glyph == GlyphLinkDown || link.glyph == GlyphLinkThrough) link.carriedDown = below;
            if (link.glyph == GlyphLinkThrough || link.glyph == GlyphLinkUp) link.carriedUp = above;
        }
    }
}

std::vector<PageRowPaint> PageBuilder::rows()
{
    const int rowsPerPage = std::max(t_.RowsPerPage(), 1);
    const int top = e_.ScrollOffset / rowsPerPage;
    const int last = LastDisplayRow(t_);
    const int first = e_.SelectionFirstRow;
    const int final = e_.SelectionLastRow;
    std::vector<PageRowPaint> page(at(rowsPerPage));
    for (int k = 0; k < rowsPerPage; ++k) {
        PageRowPaint& row = page[at(k)];
        const int d = top + k;
        row.lineNumber = d + 1;
        // The selection is held in line numbers starting at 1, and 0 for both ends means that
        // there is none. With display row 2 at the top, a selection of 3 to 5 covers page rows 0
        // to 2.
        const bool selected = !(first == 0 && final == 0) && first <= row.lineNumber && row.lineNumber <= final;
        // The cursor row is a page row and is compared with k, not with the display row d.
        for (int c = 0; c < 7; ++c) row.highlighted[at(c)] = selected || (c == e_.CursorColumn && k == e_.CursorRow);
        // Rows past the end of the program keep their line number and highlight but get no
        // content.
        if (d < 0 || d > last) continue;
        if (IsCommentRow(t_, d)) {
            row.comment = true;
            for (int j = 0; j < CommentLinesPerRow; ++j) row.commentLines[at(j)] = t_.CommentTexts[at(d)][at(j)].str();
            for (int j = 0; j < 3; ++j) row.commentLinks[at(j)] = commentLinks_[at(j)][at(d)] != 0;
            // A link through comment rows ends on the ladder line below them.
            int below = d + 1;
            while (below <= last && IsCommentRow(t_, below)) ++below;
            // Comments that run to the end of the program have no ladder line below them. The -1
            // then keeps powered from being asked for a line that does not exist.
            const int joined = below <= last ? LadderLineOfRow(t_, below) : -1;
            if (live_ && joined >= 0 && joined < LadderLineCount)
                for (int j = 0; j < 3; ++j) row.commentLinksActive[at(j)] = row.commentLinks[at(j)] && powered(joined, j);
            continue;
        }
        const int line = LadderLineOfRow(t_, d);
        if (line >= 0 && line < LadderLineCount) ladderRow(row, line);
    }
    // This has to wait until the whole page is filled, because it looks at the comment flags of
    // rows both above and below each ladder row.
    carryLinks(page);
    return page;
}

// Fills only the element and symbol texts of a header that is otherwise complete. Both start as
// blanks, so every early return that sets nothing more clears what an earlier cursor position
// showed.
void PageBuilder::cursorHeader(HeaderPaint& h) const
{
    h.elementText = "  ";
    h.symbolText = std::string(HeaderSymbolBlanks, ' ');
    const int column = e_.CursorColumn;
    const int d = e_.cursorDisplayRow(std::max(t_.RowsPerPage(), 1));
    // Only the even columns hold elements: 0, 2 and 4 are the contacts and 6 is the coil. Column
    // 4, for example, reads ContactColumn[2].
    if (column % 2 != 0 || column < 0 || column > 6 || d < 0 || d > LastDisplayRow(t_) || IsCommentRow(t_, d)) return;
    const int line = LadderLineOfRow(t_, d);
    if (line < 0 || line >= LadderLineCount) return;
    const int offset = column == 6 ? CoilLetterColumn : ContactColumn[column / 2];
    const char letter = static_cast<char>(byte(line, offset));
    const std::uint8_t numberChar = byte(line, offset + 1);
    if (letter == 'D' || letter == 'd') {
        h.elementText = FormatText("%c ", letter);
        return;
    }
    // A cell that names no operand, such as a straight connection, shows its two raw characters.
    if (!oneOf(letter, "IQMTCRGHXYPLiqmtcrgxy")) {
        h.elementText = std::string{letter, static_cast<char>(numberChar)};
        return;
    }
    const auto number = operandNumber(letter, numberChar);
    if (!number) return;
    h.elementText = FormatText("%c%c", letter, static_cast<char>(numberChar));
    // Blanks after the name wipe a longer name shown before.
    const std::string_view name = symbolOf(t_, toUpper(letter), *number);
    // The width centres on the 22 blanks: a name of 6 characters is padded to (22 + 6) / 2 + 1 =
    // 15.
    h.symbolText = PadToCharacters(name, (HeaderSymbolBlanks + CharacterCount(name)) / 2 + 1);
}

HeaderPaint header(const ProgramTables& t, Memories mem, const EditorViewTexts& texts, const IoStatusList* list)
{
    HeaderPaint h;
    const ModeFlags& m = t.Mode;
    // The monitor caption wins if both mode flags are set.
    h.modeCaption = m.MonitorMode ? texts.MonitorCaption : m.SimulationMode ? texts.SimulationCaption : texts.EditCaption;
    // This is a reference into the paint memory, so the assignments below are what the next paint
    // finds. Switching the count off thus asks for one erase, and later paints ask for none.
    std::uint8_t& shown = mem.shown[PaintMemory::HeaderCount];
    if (m.ViewOption403 && list != nullptr) {
        h.showFreeCount = true;
        h.freeLabel = texts.FreeLabel;
        h.freeCount = list->freeCount;
        shown = 1;
    } else if (shown != 0) {
        h.eraseFreeCount = true;
        shown = 0;
    }
    h.elementLabel = texts.ElementLabel;
    h.symbolLabel = texts.SymbolLabel;
    return h;
}

// Uses the same show-then-erase-once memory as the free count, but in its own entry, since the two
// options are switched independently.
StatusListPaint statusList(const ProgramTables& t, Memories mem, const EditorViewTexts& texts, const IoStatusList* list)
{
    StatusListPaint s;
    std::uint8_t& shown = mem.shown[PaintMemory::StatusList];
    if (t.Mode.ViewOption401 && list != nullptr) {
        s.show = true;
        s.running = t.Mode.RunState;
        s.heading = s.running ? texts.StatusHeadingRunning : texts.StatusHeading;
        s.list = *list;
        shown = 1;
    } else if (shown != 0) {
        s.erase = true;
        shown = 0;
    }
    return s;
}

BalloonShape balloonShape(int row, bool paired, int rowsPerPage, std::vector<int> ticks)
{
    // Each page row is 60 units high, so a balloon on row 3 starts at 180 before the shift that
    // keeps it on the page.
    return {row, paired, 60 * row + BalloonShift(row, paired, rowsPerPage), std::move(ticks)};
}

// The block under the pointer takes precedence over the one at the cursor. DrawElementInfo must
// run first, because the erase decision depends on the InfoKind and RowChanged that it leaves in
// the memory.
BalloonPaint balloon(const ProgramTables& t, const EditorState& e, Memories mem, const RunTimeTables& run,
                     const LadderPaintEnvironment& env)
{
    BalloonPaint b;
    const bool hover = e.HoverBlockCoil;
    auto& info = mem.info;
    const auto texts = DrawElementInfo(BalloonSources{t, run, env.pcNow}, e, info, hover ? e.HoverColumn : e.CursorColumn,
                                       hover ? e.HoverRow : e.CursorRow);
    const int rowsPerPage = std::max(t.RowsPerPage(), 1);
    const bool on = t.Mode.ViewOption402;
    if (info.Drawn && (info.InfoKind == InfoKind::None || info.RowChanged || !on)) {
        b.erase = true;
        // Row and Paired still describe the balloon on the screen here; they are overwritten only
        // when a new one is drawn below. A balloon that moves from row 2 to row 5 is therefore
        // erased at 2 and drawn at 5 in the same paint.
        b.erased = balloonShape(info.Row, info.Paired, rowsPerPage, BalloonEraseTickOffsets(info.Paired));
        info.Drawn = false;
    }
    // The row change is used up by this paint; left set, it would erase the balloon again on the
    // next one.
    info.RowChanged = false;
    if (on && info.InfoKind != InfoKind::None && texts) {
        b.draw = true;
        b.texts = *texts;
        b.shape = balloonShape(info.InfoRow, texts->paired, rowsPerPage,
                               BalloonTickOffsets(texts->kind, texts->mode, texts->paired));
        info.Drawn = true;
        info.Row = info.InfoRow;
        info.Kind = texts->kind;
        info.Number = texts->number;
        info.Paired = texts->paired;
    }
    return b;
}

LadderPaintModel build(const ProgramTables& t, const EditorState& editor, Memories mem, const RunTimeTables& run,
                       const LadderPaintEnvironment& env)
{
    // Static, so that the reference below stays valid when the environment brings no texts.
    static const EditorViewTexts noTexts;
    const EditorViewTexts& texts = env.texts != nullptr ? *env.texts : noTexts;
    const ModeFlags& m = t.Mode;

    LadderPaintModel model;
    model.originX = env.ladderOriginX;
    model.screenWidth = t.setting(Setting::ScreenWidth);
    model.rowsPerPage = std::max(t.RowsPerPage(), 1);
    model.ladderView = m.LadderView;

    std::optional<IoStatusList> list;
    // Counted at most once per model and shared by the header and the status list; with both
    // options off the grid is not scanned for it.
    if (m.ViewOption401 || m.ViewOption403) list = CountUsedOperands(t, run);
    model.header = header(t, mem, texts, list ? &*list : nullptr);
    // Outside the ladder view only the header memory has been updated. The memories of the status
    // list and the balloon stay as they are until the ladder view is built again.
    if (!m.LadderView) return model;

    model.status = statusList(t, mem, texts, list ? &*list : nullptr);
    model.balloon = balloon(t, editor, mem, run, env);
    // Nothing on the page is marked live unless the program runs in simulation or under the
    // monitor.
    model.live = (m.SimulationMode || m.MonitorMode) && m.RunState;
    model.liveColour = m.SimulationMode ? LiveColour::Simulation : LiveColour::Monitor;

    PageBuilder page(t, editor, mem.commentLinks, run, model.live);
    model.rows = page.rows();
    page.cursorHeader(model.header);
    const int r = model.rowsPerPage;
    // True once the last page is reached. With 8 rows per page and no comment rows the limit is (0
    // - 8 + 200) * 8 = 1536, which puts display row 192 at the top and the last row, 199, at the
    // bottom.
    model.pageEndsProgram = !(editor.ScrollOffset < (ClampedCommentRowCount(t) - r + LadderLineCount) * r);
    return model;
}

} // namespace

LadderPaintModel PrepareLadderPaint(ProgramTables& t, EditorState& editor, const RunTimeTables& run,
                                    const LadderPaintEnvironment& env)
{
    // The link flags are worked out again only on a full redraw, and later paints reuse them from
    // the editor. Outside the ladder view the request stays set, so the next ladder paint still
    // carries it out.
    if (t.Mode.LadderView && t.Mode.FullRedraw) {
        MarkLinksAcrossComments(t, editor.CommentLinkFlags);
        t.Mode.FullRedraw = false;
    }
    return build(t, editor, {editor.PaintMemories, editor.ElementInfo, editor.CommentLinkFlags}, run, env);
}

LadderPaintModel PreviewLadderPaint(const ProgramTables& t, const EditorState& editor, const RunTimeTables& run,
                                    const LadderPaintEnvironment& env)
{
    // Copies take the writes that build makes, so a preview does not use up an erase that the next
    // real paint needs.
    auto shown = editor.PaintMemories;
    auto info = editor.ElementInfo;
    // With a full redraw pending, the editor's link flags may be out of date, so fresh ones are
    // made locally. FullRedraw stays set for the real paint.
    if (t.Mode.LadderView && t.Mode.FullRedraw) {
        CommentLinkFlagArrays commentLinks{};
        MarkLinksAcrossComments(t, commentLinks);
        return build(t, editor, {shown, info, commentLinks}, run, env);
    }
    return build(t, editor, {shown, info, editor.CommentLinkFlags}, run, env);
}

} // namespace selvan
