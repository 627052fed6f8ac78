/*
 * Edits working copies of the text-display screens and puts them into a diagram only in WriteBack.
 * The constructor gathers the displayable blocks and the screens; clicks, palette items and values
 * then change the current screen at m_nCursor. A cell has two parallel values, the stored byte and
 * the glyph number drawn, and they may differ on purpose. The bytes carry the structure: markers,
 * letters and digits written by the insert methods are what the clearing methods and
 * SelectFieldAtCursor read later. An insertion therefore first clears the fields and two-cell
 * glyphs it would cut, then writes.
 */
#include "diagram/dialogs/screens/ScreenEditor.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <algorithm>
#include <cctype>

namespace dorvik {

namespace {

constexpr int Col(int cell) { return cell % ScreenColumns; }
constexpr int Row(int cell) { return cell / ScreenColumns; }
// G gives the number a cell draws and B the byte it stores for the same character; most fields
// need both.
int G(char c) { return CharGlyph(static_cast<std::uint8_t>(c)); }
std::uint8_t B(char c) { return static_cast<std::uint8_t>(c); }

// truncate(value * scale + 0.1), kept to what a field can show and to a defined
// conversion whatever float a file holds.
long long Scaled(float value, double scale)
{
    // The 0.1 makes up for floats just under their decimal value: 0.29f x 100 is about 28.9999992,
    // which would truncate to 28 and now gives 29.
    const double v = static_cast<double>(value) * scale + 0.1;
    // Written as a negated test so that NaN, for which every comparison is false, also ends as 0.
    if (!(v > 0.0)) return 0;
    return v >= 1e12 ? 999999999999LL : static_cast<long long>(v);
}

// Gives -1 for a block type without a mode, which callers must tell apart from the real mode 0.
int ModeOf(const CItemBase& block)
{
    if (block.m_nType == ItemType::Timer) {
        return BlockAs<CTimer>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Counter) {
        return BlockAs<CCounter>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Rtc) {
        return BlockAs<CRTC>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Comparator) {
        return BlockAs<CComparator>(&block)->m_nMode;
    }
    return -1;
}

// The number is one hexadecimal digit after a fixed zero, so input 12 is "I0C". Numbers above 15
// have no such label.
std::string HexLabel(char letter, int n) { return std::string{letter, '0', LabelDigit(n)}; }

constexpr std::array<const char*, 7> DayNames{"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

} // namespace

ScreenEditor::ScreenEditor(const Diagram& diagram, const CModelInfo* model, const ScreenRenderer& renderer)
    : diagram_(diagram)
{
    const CItemList& blocks = diagram.m_blockList;
    // The displayable blocks: operands by the model's counts, then the function blocks.
    if (model) {
        const std::array<std::pair<char, int>, 4> operands{
            {{'I', model->m_nInputs}, {'X', model->m_nXInputs}, {'M', model->m_nMarkers}, {'N', model->m_nNMarkers}}};
        // The order of the letters is the order of the rows in the block list, and m_nSelBlock is
        // an index into that list. The count is cut at 15, the last number HexLabel can write.
        for (const auto& [letter, count] : operands)
            for (int n = 1; n <= std::min(count, 15); ++n)
                if (const int i = blocks.FindLabel(HexLabel(letter, n)); i >= 0) m_displayBlocks.push_back(i);
    }
    for (int n = 1; n <= 99; ++n) {
        // Function blocks count in decimal with two digits, B07 or B12, unlike the hexadecimal
        // operand labels.
        const std::string label = (n < 10 ? "B0" : "B") + std::to_string(n);
        const int i = blocks.FindLabel(label);
        if (i < 0) continue;
        const int type = blocks.At(i)->m_nType;
        if (InFamily(type, family::SettingsBlock)) m_displayBlocks.push_back(i);
    }
    for (const int i : m_displayBlocks) {
        CScreenItem record;
        record.m_nType = blocks.At(i)->m_nType;
        const int mode = ModeOf(*blocks.At(i));
        // Shifted by one so that 0 can mean "no mode": mode 0 is recorded as 1.
        record.m_nModeNo = mode < 0 ? 0 : mode + 1;
        m_blockRecords.push_back(record);
    }

    // All 15 screens exist from the start, so m_screens[0] can be read below even when the diagram
    // has no text display. Found blocks fill them without gaps: with only H01 and H03 present, H03
    // gets index 1.
    m_screens.resize(15);
    for (int n = 1; n <= 15; ++n) {
        const int i = blocks.FindLabel(HexLabel('H', n));
        if (i < 0 || blocks.At(i)->m_nType != ItemType::Hmi) continue;
        const auto& hmi = *BlockAs<CHMI>(blocks.At(i));
        // The count before the push_back is the index of the next free screen; taking it
        // afterwards would skip one and break the pairing with m_hmiBlocks.
        CScreenItem& screen = m_screens[m_hmiBlocks.size()];
        m_hmiBlocks.push_back(i);
        // The renderer gets the number of the label, n, not the screen's index. Without a renderer
        // the glyph numbers stored in the block are used.
        screen.m_nCellGlyph = renderer ? renderer(hmi, n) : hmi.m_nCellGlyph;
        screen.m_chCells = hmi.m_chCells;
        screen.m_bHidden = hmi.m_bHidden;
    }
    m_bFixedRow = m_screens[0].m_chCells[0] == FixedRowMarker;
    m_userGlyphs = diagram.m_glyphs;
    m_bShown = m_screens[0].m_bHidden == 0;
}

std::vector<std::string> ScreenEditor::ScreenNames() const
{
    // One placeholder entry keeps the list from being empty; SelectScreen accepts index 0 in that
    // case too.
    if (m_hmiBlocks.empty()) return {"NO Hxx"};
    std::vector<std::string> names;
    for (const int i : m_hmiBlocks) names.push_back(diagram_.m_blockList.At(i)->m_strLabel);
    return names;
}

void ScreenEditor::SelectScreen(int index)
{
    if (index < 0 || index >= std::max(1, TextDisplayCount())) return;
    m_nScreen = index;
    m_nCursor = 0;
    // This flag and m_bShown mirror the current screen, so they must be read again after each
    // change of screen.
    m_bFixedRow = Current().m_chCells[0] == FixedRowMarker;
    m_bShown = Current().m_bHidden == 0;
}

void ScreenEditor::ClearScreen()
{
    for (int k = 0; k < ScreenCellCount; ++k) Blank(k);
    m_bModified = 1;
}

void ScreenEditor::SetShown(bool shown)
{
    // Compared before the assignment below, or a change could no longer be noticed.
    if (shown != Shown()) m_bModified = 1;
    m_bShown = shown;
    cur().m_bHidden = shown ? 0 : 1;
}

void ScreenEditor::SetFixedRow(bool on)
{
    if (on != FixedRow()) m_bModified = 1;
    m_bFixedRow = on;
    if (on && Ch(0) != FixedRowMarker) {
        // A value row has its marker in the same cell. Replacing just the marker would leave the
        // letter, digits and value glyphs behind as if they were text, so the row is blanked
        // first.
        if (Ch(0) == SettingRowMarker || Ch(0) == CurrentRowMarker) BlankRow(0);
        cur().m_chCells[0] = FixedRowMarker;
    } else if (!on) {
        cur().m_chCells[0] = 0x00;
    }
}

// At most 11 codes fit, because cell 0 belongs to the marker. A refused text leaves the previous
// one stored, and the screen itself changes only in ApplyFixedText.
bool ScreenEditor::SetFixedText(const std::string& codes)
{
    // A byte that is no character would start a field or a glyph in the row, or show
    // nothing: no save, download or display takes it as text.
    if (codes.size() > ScreenColumns - 1) return false;
    if (!std::all_of(codes.begin(), codes.end(), [](char c) { return IsCellCharacter(static_cast<std::uint8_t>(c)); }))
        return false;
    m_strFixedText = codes;
    return true;
}

void ScreenEditor::ApplyFixedText()
{
    // Blanking the row first keeps the end of a longer earlier text from showing behind a shorter
    // one. Cell 0 is left out to preserve the marker.
    for (int k = 1; k < ScreenColumns; ++k) Blank(k);
    for (std::size_t i = 0; i < m_strFixedText.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(m_strFixedText[i]);
        Put(static_cast<int>(i) + 1, c, CharGlyph(c));
    }
    m_bModified = 1;
}

// ---- cells ----

void ScreenEditor::Put(int cell, std::uint8_t ch, int glyph)
{
    // Cells outside 0..47 are dropped here, so callers need no check of their own. Byte and glyph
    // number are set together; PutGlyphs is the way to change the glyph alone.
    if (cell < 0 || cell >= ScreenCellCount) return;
    cur().m_chCells[static_cast<std::size_t>(cell)] = ch;
    cur().m_nCellGlyph[static_cast<std::size_t>(cell)] = glyph;
}

void ScreenEditor::Blank(int cell) { Put(cell, BlankChar, GlyphBlank); }

void ScreenEditor::BlankRow(int row)
{
    for (int k = 0; k < ScreenColumns; ++k) Blank(ScreenColumns * row + k);
}

bool ScreenEditor::IsValueRow(int row) const
{
    // Column 0 alone decides. The fixed-row marker can stand in the same cell but does not make a
    // value row.
    const std::uint8_t c = Ch(ScreenColumns * row);
    return c == SettingRowMarker || c == CurrentRowMarker;
}

int ScreenEditor::CounterFieldWidth(int fieldCell) const
{
    // The field is as wide as the counter it names shows it.
    if (Col(fieldCell) + 2 < ScreenColumns) {
        // The digit two cells after the marker names the counter, compared as the character
        // LabelDigit writes. The widths match what InsertCounterField writes: marker, C, digit and
        // one '#' in mode 7, three '#' otherwise.
        const char digit = static_cast<char>(Ch(fieldCell + 2));
        for (const int i : m_displayBlocks) {
            const CItemBase* b = diagram_.m_blockList.At(i);
            if (b->m_nType != ItemType::Counter) continue;
            const auto& counter = *BlockAs<CCounter>(b);
            if (LabelDigit(counter.m_nCounterNo) == digit) return counter.m_nMode == 7 ? 4 : 6;
        }
    }
    // A counter no longer in the diagram: 4 when every counter counts in mode 7.
    bool any = false;
    bool allMode7 = true;
    for (const int i : m_displayBlocks) {
        const CItemBase* b = diagram_.m_blockList.At(i);
        if (b->m_nType != ItemType::Counter) continue;
        any = true;
        allMode7 = allMode7 && BlockAs<CCounter>(b)->m_nMode == 7;
    }
    return any && allMode7 ? 4 : 6;
}

// Gives the width with the marker included, or 0 when the letter is cut off by the row end or
// unknown; BlankField then clears nothing. The numbers must stay equal to the widths the insert
// methods pass to WriteInline.
int ScreenEditor::FieldWidth(int fieldCell) const
{
    if (Col(fieldCell) + 1 >= ScreenColumns) return 0;
    switch (Ch(fieldCell + 1)) {
    case 'A': return 4;
    case 'T': return 5;
    case 'I':
    case 'X':
    case 'M':
    case 'N': return 3;
    case 'C': return CounterFieldWidth(fieldCell);
    default: return 0;
    }
}

void ScreenEditor::BlankField(int fieldCell)
{
    // A field never runs into the next row.
    const int width = std::min(FieldWidth(fieldCell), ScreenColumns - Col(fieldCell));
    for (int k = 0; k < width; ++k) Blank(fieldCell + k);
}

void ScreenEditor::ClearValueRow()
{
    const int r = Row(m_nCursor);
    const int s = ScreenColumns * r;
    if (!IsValueRow(r)) return;
    // A clock setting spans three rows, each with its own marker and 'R'. Removing one row would
    // leave a broken field, so all of them go together; a current-value row of the clock stands
    // alone.
    if (Ch(s) == SettingRowMarker && Ch(s + 1) == 'R') {
        for (int row = 0; row < ScreenRows; ++row)
            if (Ch(ScreenColumns * row) == SettingRowMarker && Ch(ScreenColumns * row + 1) == 'R') BlankRow(row);
    } else {
        BlankRow(r);
    }
}

void ScreenEditor::MakeRoomForField(int width)
{
    const int c = m_nCursor;
    auto isGlyph = [this](int cell) {
        return cell >= 0 && cell < ScreenCellCount && (Ch(cell) == BuiltinGlyphPrefix || Ch(cell) == UserGlyphPrefix);
    };
    // The cursor is on the second half of a two-cell glyph. Overwriting that alone would leave a
    // prefix that takes the new field's marker for its slot number.
    if (Col(c) != 0 && isGlyph(c - 1)) {
        Blank(c - 1);
        Blank(c);
    }
    // The field's last cell may hold a glyph prefix whose slot number lies just behind the field;
    // that leftover byte must go too. With width 5 at column 3 the last cell is column 7 and
    // column 8 is blanked as well.
    const int last = c + width - 1;
    if (Col(last) != ScreenColumns - 1 && isGlyph(last)) {
        Blank(last);
        Blank(last + 1);
    }
    ClearValueRow();
    const int s = ScreenColumns * Row(c);
    // A row keeps one inline field at a time, so the first one found is removed wherever it
    // stands. Column 9 is the last start WriteInline accepts, for the three-cell field.
    for (int k = 0; k <= 9; ++k) {
        if (Ch(s + k) == InlineFieldMarker) {
            BlankField(s + k);
            break;
        }
    }
}

void ScreenEditor::ClearOverlappedFields(int width)
{
    const int c = m_nCursor;
    const int s = ScreenColumns * Row(c);
    // The widest field has 6 cells, so its marker is at most 5 cells back. The search stops at the
    // nearest marker: for a five-cell timer field at column 0, a cursor at column 5 gives i = 5
    // and the field stays.
    for (int i = 0; i <= 5 && c - i >= s; ++i) {
        const int f = c - i;
        if (Ch(f) != InlineFieldMarker) continue;
        // The field is removed only when the cursor lies inside it.
        if (i < FieldWidth(f)) BlankField(f);
        break;
    }
    // Looks ahead over the cells about to be written, for a field that starts under the second
    // half of a two-cell item.
    for (int d = 0; d < width; ++d) {
        const int cell = c + d;
        if (Row(cell) != Row(c) || cell >= ScreenCellCount) break;
        if (Ch(cell) == InlineFieldMarker) BlankField(cell);
    }
}

// Blanks both halves of a glyph the new item would cut: one starting at the cursor, one whose
// second half is there, and, for two-cell items, one starting in the next cell. With a glyph in
// cells 5 and 6, a new one put at 4 covers 5, so 5 and 6 are blanked first. Slot bytes written
// from the palette, at most 86, cannot be mistaken for a prefix.
void ScreenEditor::ClearSplitGlyphs()
{
    const int c = m_nCursor;
    auto isGlyph = [this](int cell) { return Ch(cell) == BuiltinGlyphPrefix || Ch(cell) == UserGlyphPrefix; };
    if (isGlyph(c)) {
        Blank(c);
        if (Col(c) != ScreenColumns - 1) Blank(c + 1);
    }
    if (Col(c) != 0 && isGlyph(c - 1)) {
        Blank(c - 1);
        Blank(c);
    }
    if (m_nPage != PalettePage::Characters && Col(c) != ScreenColumns - 1 && isGlyph(c + 1)) {
        Blank(c + 1);
        if (Col(c + 1) != ScreenColumns - 1) Blank(c + 2);
    }
}

// ---- palette and cursor ----

int ScreenEditor::PageSize() const
{
    switch (m_nPage) {
    case PalettePage::Characters: return CharPaletteSize;
    case PalettePage::BuiltinGlyphs: return BuiltinPaletteSize;
    default: return UserPaletteSize;
    }
}

void ScreenEditor::SetCursor(int cell)
{
    if (cell >= 0 && cell < ScreenCellCount) m_nCursor = cell;
}

void ScreenEditor::ClickPreview(int cell)
{
    if (cell < 0 || cell >= ScreenCellCount) return;
    // Unlike SetCursor, a click also moves the list selection to the block of the field it hits.
    m_nCursor = cell;
    SelectFieldAtCursor();
}

void ScreenEditor::ClickPalette(int item)
{
    if (item < 0 || item >= PageSize()) return;
    const int width = m_nPage == PalettePage::Characters ? 1 : 2;
    if (m_bFixedRow) {
        ClearValueRow();
        ClearOverlappedFields(width);
    } else if (IsValueRow(Row(m_nCursor))) {
        // Typing into a value row destroys its field, so the row goes as a whole and the lists no
        // longer have a field to point at.
        ClearValueRow();
        ClearListSelection();
    } else {
        ClearOverlappedFields(width);
    }
    ClearSplitGlyphs();
    if (m_nPage != PalettePage::Characters && m_bFixedRow && Row(m_nCursor) == 0) return;
    PutPaletteItem(item);
    // For a two-cell glyph PutPaletteItem has already moved the cursor one cell, and this is the
    // second step: a glyph put at 4 leaves the cursor at 6. From cell 47 it wraps to 0.
    m_nCursor = m_nCursor > ScreenCellCount - 2 ? 0 : m_nCursor + 1;
    m_bModified = 1;
}

void ScreenEditor::PutPaletteItem(int item)
{
    const auto j = static_cast<std::size_t>(item);
    const PaletteTables& palette = ScreenPalette();
    if (m_nPage == PalettePage::Characters) {
        // Cell 0 of the fixed row holds the marker, so typing there starts in cell 1.
        if (m_bFixedRow && m_nCursor == 0) m_nCursor = 1;
        // Items 16 to 25 are the codes 48 to 57, the digits 0 to 9; the fixed row takes no other
        // palette character.
        if (m_bFixedRow && Row(m_nCursor) == 0 && (item < 16 || item > 25)) return;
        Put(m_nCursor, palette.m_chPaletteCode[j], palette.m_nPaletteGlyph[j]);
        return;
    }
    // A pair must lie within one row, so nothing is written from the last column.
    if (Col(m_nCursor) == ScreenColumns - 1) return;
    if (m_nPage == PalettePage::BuiltinGlyphs) {
        const std::uint8_t slot = palette.m_chBuiltinSlot[j];
        Put(m_nCursor, BuiltinGlyphPrefix, GlyphBuiltinPrefix);
        Put(m_nCursor + 1, slot, slot);
    } else {
        Put(m_nCursor, UserGlyphPrefix, GlyphUserPrefix);
        // For user glyphs the two values differ: the stored byte is the item plus 5, while the
        // glyph number is the plain index the canvas uses. Item 0 is stored as 5 and drawn from
        // glyph 0.
        Put(m_nCursor + 1, static_cast<std::uint8_t>(item + 5), item);
    }
    ++m_nCursor;
}

void ScreenEditor::TakeGlyphEdit(const std::array<UserGlyph, UserGlyphCount>& glyphs, bool changed)
{
    m_userGlyphs = glyphs;
    // A glyph change is one more change of the screens; it never undoes an earlier one.
    if (changed) m_bModified = 1;
}

// ---- blocks and values ----

const CItemBase* ScreenEditor::BlockOfRow(int row) const
{
    // Returns null for a row outside the list, including the -1 that stands for no selection;
    // ValueEntries and InsertValue rely on this.
    if (row < 0 || row >= static_cast<int>(m_displayBlocks.size())) return nullptr;
    return diagram_.m_blockList.At(m_displayBlocks[static_cast<std::size_t>(row)]);
}

std::vector<ScreenEditor::BlockRow> ScreenEditor::BlockRows() const
{
    std::vector<BlockRow> rows;
    for (std::size_t r = 0; r < m_displayBlocks.size(); ++r) {
        const CItemBase& b = *BlockOfRow(static_cast<int>(r));
        const int mode = ModeOf(b);
        const int name = ModeNameText(b.m_nType, mode);
        int image = 0;
        if (b.m_nType == ItemType::Input) {
            image = 9;
        } else if (b.m_nType == ItemType::X) {
            image = 17;
        } else if (b.m_nType == ItemType::Marker) {
            image = 13;
        } else if (b.m_nType == ItemType::NMarker) {
            image = 14;
        } else if (b.m_nType == ItemType::Timer) {
            image = (mode == 1 || mode == 2 || mode == 5) ? 1 : 0;
        } else if (b.m_nType == ItemType::Counter) {
            image = mode == 7 ? 3 : 2;
        } else if (b.m_nType == ItemType::Rtc) {
            image = 4;
        } else if (b.m_nType == ItemType::Comparator) {
            image = mode <= 2 ? 6 : 5;
        }
        rows.push_back({b.m_strLabel, name, image});
    }
    return rows;
}

void ScreenEditor::SelectBlock(int row)
{
    // A row outside the list becomes -1, no selection, so a stale index is not kept.
    m_nSelBlock = (row >= 0 && row < static_cast<int>(m_displayBlocks.size())) ? row : -1;
}

void ScreenEditor::ClearListSelection()
{
    m_nSelBlock = -1;
    m_nSelValue = -1;
}

void ScreenEditor::SetRowField(bool rowField) { m_bRowField = rowField; }

std::vector<ValueEntry> ScreenEditor::ValueEntries() const
{
    const CItemBase* b = BlockOfRow(m_nSelBlock);
    if (!b) return {};
    return ValueEntriesOf(b->m_nType, ModeOf(*b), m_bRowField != 0);
}

// The position of an entry is the v that InsertValue passes on, so the order here and the index
// tests in the insert methods must change together. InsertTimerField, for example, takes entries 2
// and 3 of a mode-6 timer as its current values.
std::vector<ValueEntry> ScreenEditor::ValueEntriesOf(int type, int mode, bool rows)
{
    auto ids = [](const std::vector<int>& numbers) {
        std::vector<ValueEntry> v;
        for (const int n : numbers) v.push_back({n, {}});
        return v;
    };
    auto text = [](const char* literal) { return ValueEntry{0, literal}; };
    if (type == ItemType::Input) {
        return ids({62227});
    } else if (type == ItemType::X) {
        return ids({62228});
    } else if (type == ItemType::Marker) {
        return ids({62230});
    } else if (type == ItemType::NMarker) {
        return ids({62229});
    } else if (type == ItemType::Timer || type == ItemType::Counter || type == ItemType::Rtc) {
        // The settings, each named for what it sets in the mode's rule, then the current
        // values: 62209, the timing of the delays and the pulse (62233), or the on and
        // the off timing of a mode-6 timer (62224, 62225). An inline field shows a
        // current value only; a clock switch always writes rows.
        std::vector<int> current{62209};
        if (type == ItemType::Timer && mode == 6) current = {62224, 62225};
        if (!rows && type != ItemType::Rtc) return ids(current);
        // Placed after the return for inline fields, so that a mode 2 or 3 timer still offers
        // 62209 there and 62233 only for rows.
        if (type == ItemType::Timer && (mode == 2 || mode == 3)) current = {62233};
        std::vector<ValueEntry> v;
        for (const int n : SettingNameTexts(type, mode)) v.push_back({n, {}});
        for (const int n : current) v.push_back({n, {}});
        return v;
    } else if (type == ItemType::Comparator) {
        std::vector<ValueEntry> v;
        // Rows put three operand entries before the eight analog ones in modes up to 2, and two in
        // the others; InsertComparatorField subtracts the same 3 or 2. Inline entries are the
        // eight analog ones alone.
        if (rows) {
            v.push_back(text("Ax"));
            if (mode <= 2) v.push_back(text("Ay"));
            v.push_back({62219, {}});
        }
        for (const int n : {62215, 62216, 62217, 62218}) v.push_back({n, {}});
        for (const char* a : {"A5", "A6", "A7", "A8"}) v.push_back(text(a));
        return v;
    }
    return {};
}

// Writes entry v of the selected block at the cursor, inline or as a row depending on m_bRowField,
// and returns whether anything was written. Without a selected block, or with v outside the
// current entries, nothing changes.
bool ScreenEditor::InsertValue(int v)
{
    const CItemBase* b = BlockOfRow(m_nSelBlock);
    if (!b || v < 0 || v >= static_cast<int>(ValueEntries().size())) return false;
    // The first row of a fixed-row screen has its marker in cell 0 and takes no field of either
    // kind.
    if (m_bFixedRow && Row(m_nCursor) == 0) return false;
    m_nSelValue = v;
    const int s = ScreenColumns * Row(m_nCursor);
    if (b->m_nType == ItemType::Input || b->m_nType == ItemType::X || b->m_nType == ItemType::Marker ||
        b->m_nType == ItemType::NMarker) {
        return InsertBitField(s, v);
    } else if (b->m_nType == ItemType::Timer) {
        return InsertTimerField(s, v);
    } else if (b->m_nType == ItemType::Counter) {
        return InsertCounterField(s, v);
    } else if (b->m_nType == ItemType::Rtc) {
        return InsertRtcField(s, v);
    } else if (b->m_nType == ItemType::Comparator) {
        return InsertComparatorField(s, v);
    }
    return false;
}

std::string ScreenEditor::DriverLabel(const CItemBase& block, const char* pin) const
{
    // Matches an input pin by its block's label and pin number. An empty result means no driver is
    // named, and the callers then show the block's own preset value.
    for (const CPin& p : diagram_.m_linkList.Pins())
        if (!p.IsOutput() && p.m_strLabel == block.m_strLabel && p.PinNumber == pin) return p.DriverLabel;
    return {};
}

void ScreenEditor::PutGlyphs(int cell, std::initializer_list<int> glyphs)
{
    // Changes the drawn numbers only and leaves the bytes alone. In a value row the digits are
    // thus just a picture, while the stored row consists of marker, letter, digit and, for most
    // types, an index.
    for (const int g : glyphs) {
        if (cell >= 0 && cell < ScreenCellCount) cur().m_nCellGlyph[static_cast<std::size_t>(cell)] = g;
        ++cell;
    }
}

// Fills two cells whatever the length: a shorter label or a sign without a picture gives blanks.
// The offset 247 is the one CharGlyph uses for these codes, so '5' is 53 + 247 = 300.
void ScreenEditor::PutLabelGlyphs(int cell, const std::string& label)
{
    for (std::size_t i = 0; i < 2; ++i) {
        int g = GlyphBlank;
        if (i < label.size()) {
            const auto c = static_cast<unsigned char>(label[i]);
            if (std::isalnum(c)) g = c + 247;
            else if (c == '.') g = GlyphPoint;
        }
        PutGlyphs(cell + static_cast<int>(i), {g});
    }
}

// Writes leading zeros and drops digits that do not fit: 12345 in four digits shows 2345. The
// value must not be negative, since a negative remainder would pick a glyph below that of 0;
// callers clamp it first.
void ScreenEditor::PutDigits(int cell, long long value, int digits)
{
    long long divisor = 1;
    for (int i = 1; i < digits; ++i) divisor *= 10;
    for (int i = 0; i < digits; ++i, divisor /= 10)
        PutGlyphs(cell + i, {GlyphDigit0 + static_cast<int>((value / divisor) % 10)});
}

void ScreenEditor::PutTimedValue(int cell, long long value)
{
    // The value is in hundredths and takes five cells: 1234 shows as 12.34.
    PutDigits(cell, value / 100, 2);
    PutGlyphs(cell + 2, {GlyphPoint});
    PutDigits(cell + 3, value % 100, 2);
}

bool ScreenEditor::WriteInline(int width, int maxColumn, std::initializer_list<std::uint8_t> chars)
{
    const int c = m_nCursor;
    // Each caller passes 12 minus the width as maxColumn, so the field ends inside its row. The
    // test comes before the clearing, so a refused field leaves the screen unchanged.
    if (Col(c) > maxColumn) return false;
    if (IsValueRow(Row(c))) ClearValueRow();
    else MakeRoomForField(width);
    int k = c;
    for (const std::uint8_t ch : chars) {
        // The glyph of a placeholder or of the marker is '#'.
        const int g = (ch == InlineFieldMarker || ch == '#') ? GlyphHash : CharGlyph(ch);
        Put(k++, ch, g);
    }
    m_bModified = 1;
    return true;
}

bool ScreenEditor::InsertBitField(int s, int /*v*/)
{
    const std::string& label = BlockOfRow(m_nSelBlock)->m_strLabel;
    const char letter = label.size() > 0 ? label[0] : ' ';
    // The third character is the digit of the label: "I0C" gives 'C'. The zero between is not
    // stored, and SelectFieldAtCursor puts it back.
    const char digit = label.size() > 2 ? label[2] : ' ';
    if (!m_bRowField) return WriteInline(3, 9, {InlineFieldMarker, B(letter), B(digit)});
    // Both clearings are needed, here and in the other row fields: ClearValueRow also takes the
    // other rows of a clock setting, and BlankRow removes plain text and inline fields, which
    // ClearValueRow leaves.
    ClearValueRow();
    BlankRow(Row(s));
    // The marker cell is drawn blank, so the row appears to start in column 1.
    Put(s, CurrentRowMarker, GlyphBlank);
    Put(s + 1, B(letter), G(letter));
    Put(s + 2, B(digit), G(digit));
    PutGlyphs(s + 3, {GlyphEquals, GlyphHash, GlyphHash, GlyphHash});
    m_bModified = 1;
    return true;
}

bool ScreenEditor::InsertTimerField(int s, int v)
{
    const auto& timer = *BlockAs<CTimer>(BlockOfRow(m_nSelBlock));
    const int mode = timer.m_nMode;
    if (!m_bRowField) {
        // A mode-6 timer has two numbers, and its second inline entry stands for the second one;
        // other modes use the first.
        const int number = (mode == 6 && v == 1) ? timer.m_nTimerNo2 : timer.m_nTimerNo1;
        return WriteInline(5, 7, {InlineFieldMarker, B('T'), B(LabelDigit(number)), B('#'), B('#')});
    }
    bool second = false;
    bool current = false;
    // The four entries of mode 6 are the settings of the first and second timer, then their
    // current values in the same order: v = 3 is the current value of the second. Other modes have
    // one of each.
    if (mode == 6) {
        if (Row(s) > 2) return false;
        second = v == 1 || v == 3;
        current = v >= 2;
    } else {
        current = v == 1;
    }
    const int number = second ? timer.m_nTimerNo2 : timer.m_nTimerNo1;
    const int base = second ? timer.m_nTimeBase2 : timer.m_nTimeBase1;
    ClearValueRow();
    BlankRow(Row(s));
    Put(s, current ? CurrentRowMarker : SettingRowMarker, GlyphBlank);
    Put(s + 1, B('T'), G('T'));
    Put(s + 2, B(LabelDigit(number)), G(LabelDigit(number)));
    // Stored without its glyph, because the same cell shows the first character of the value.
    cur().m_chCells[static_cast<std::size_t>(s + 4)] = B('1');
    PutGlyphs(s + 3, {GlyphEquals});
    if (current) {
        // The time base sets the decimals: two for 0, one for 1, none for the others. The
        // placeholders stand in the same cells as the digits of a setting below.
        if (base == 0) PutGlyphs(s + 4, {GlyphHash, GlyphHash, GlyphPoint, GlyphHash, GlyphHash});
        else if (base == 1) PutGlyphs(s + 4, {GlyphHash, GlyphHash, GlyphHash, GlyphPoint, GlyphHash});
        else PutGlyphs(s + 4, {GlyphHash, GlyphHash, GlyphHash, GlyphHash, GlyphBlank});
    } else {
        // The input that can feed this setting depends on the mode. If it has a driver, the
        // driver's label is shown in place of the preset.
        const char* pin = (mode == 0 || mode == 4 || (mode == 6 && !second)) ? "2" : "3";
        const std::string driver = DriverLabel(timer, pin);
        if (!driver.empty()) {
            PutLabelGlyphs(s + 4, driver);
        } else {
            const float preset = second ? timer.m_fPreset2 : timer.m_fPreset1;
            // A preset of 12.34 becomes 1234 and shows 12.34 with base 0, becomes 123 and shows
            // 012.3 with base 1, and shows 0012 with the others.
            const long long n = Scaled(preset, base == 0 ? 100.0 : base == 1 ? 10.0 : 1.0);
            if (base == 0) {
                PutTimedValue(s + 4, n);
            } else if (base == 1) {
                PutDigits(s + 4, n / 10, 3);
                PutGlyphs(s + 7, {GlyphPoint});
                PutDigits(s + 8, n % 10, 1);
            } else {
                PutDigits(s + 4, n, 4);
            }
        }
    }
    if (base == 3) PutGlyphs(s + 9, {324, 352, 357});
    else PutGlyphs(s + 9, {330, 348, 346});
    m_bModified = 1;
    return true;
}

bool ScreenEditor::InsertCounterField(int s, int v)
{
    const auto& counter = *BlockAs<CCounter>(BlockOfRow(m_nSelBlock));
    const bool mode7 = counter.m_nMode == 7;
    const char digit = LabelDigit(counter.m_nCounterNo);
    if (!m_bRowField) {
        if (mode7) return WriteInline(4, 8, {InlineFieldMarker, B('C'), B(digit), B('#')});
        return WriteInline(6, 6, {InlineFieldMarker, B('C'), B(digit), B('#'), B('#'), B('#')});
    }
    const bool current = mode7 ? v == 3 : v == 1;
    // In mode 7 the entries 0 to 2 are settings with index 1 to 3, and entry 3 is the current
    // value. In other modes the index is 1 throughout. SelectFieldAtCursor turns the index back
    // into the entry.
    const int index = (mode7 && !current) ? v + 1 : 1;
    ClearValueRow();
    BlankRow(Row(s));
    Put(s, current ? CurrentRowMarker : SettingRowMarker, GlyphBlank);
    Put(s + 1, B('C'), G('C'));
    Put(s + 2, B(digit), G(digit));
    cur().m_chCells[static_cast<std::size_t>(s + 4)] = B(static_cast<char>('0' + index));
    PutGlyphs(s + 3, {GlyphEquals});
    if (current) {
        PutGlyphs(s + 4, {GlyphHash, GlyphHash, GlyphHash});
        if (!mode7) PutGlyphs(s + 7, {GlyphHash, GlyphHash, GlyphHash});
    } else if (!mode7) {
        const std::string driver = DriverLabel(counter, "4");
        // A negative preset is raised to 0, as PutDigits requires.
        if (!driver.empty()) PutLabelGlyphs(s + 4, driver);
        else PutDigits(s + 4, std::max(counter.m_nPreset, 0), 6);
    } else {
        // The index selects pin and value together: 1 is pin 3 and the fixed time, 2 is pin 4 and
        // the upper value, 3 is pin 5 and the lower value.
        const char* pin = index == 1 ? "3" : index == 2 ? "4" : "5";
        const std::string driver = DriverLabel(counter, pin);
        if (!driver.empty()) {
            PutLabelGlyphs(s + 4, driver);
        } else if (index == 1) {
            PutTimedValue(s + 4, Scaled(counter.m_fFixedTime, 100.0));
            PutGlyphs(s + 9, {330, 348, 346});
        } else {
            PutDigits(s + 4, std::max(index == 2 ? counter.m_nUpper : counter.m_nLower, 0), 6);
        }
    }
    m_bModified = 1;
    return true;
}

bool ScreenEditor::InsertRtcField(int s, int v)
{
    const auto& rtc = *BlockAs<CRTC>(BlockOfRow(m_nSelBlock));
    const char digit = LabelDigit(rtc.m_nRtcNo);
    // Writes the bytes that identify a clock row but draws them blank. The first row gets its
    // visible letter, digit and equals sign afterwards; the other two stay without, yet a click on
    // them still finds the clock.
    auto head = [&](int row, std::uint8_t marker, char index) {
        Put(row, marker, GlyphBlank);
        Put(row + 1, B('R'), GlyphBlank);
        Put(row + 2, B(digit), GlyphBlank);
        cur().m_chCells[static_cast<std::size_t>(row + 4)] = B(index);
    };
    if (v == 1) {
        ClearValueRow();
        BlankRow(Row(s));
        head(s, CurrentRowMarker, '1');
        PutGlyphs(s + 1, {G('R'), G(digit), GlyphEquals});
        const bool date = rtc.m_nMode == 2;
        // Draws ##.##.## in mode 2 and "## ##:##" in the others.
        PutGlyphs(s + 4, {GlyphHash, GlyphHash, date ? GlyphPoint : GlyphBlank, GlyphHash, GlyphHash,
                          date ? GlyphPoint : GlyphColon, GlyphHash, GlyphHash});
        m_bModified = 1;
        return true;
    }
    // A setting needs three rows, so it can start in row 0 or 1 only. This is tested before
    // anything is cleared.
    if (Row(s) > 1) return false;
    // Every setting field of the screen goes first: at most one stands on a screen.
    for (int row = 0; row < ScreenRows; ++row)
        if (Ch(ScreenColumns * row) == SettingRowMarker && Ch(ScreenColumns * row + 1) == 'R') BlankRow(row);
    for (int k = 0; k < 3 * ScreenColumns; ++k) Blank(s + k);
    head(s, SettingRowMarker, '1');
    head(s + 12, SettingRowMarker, '2');
    head(s + 24, SettingRowMarker, '3');
    PutGlyphs(s + 1, {G('R'), G(digit), GlyphEquals});
    // Keeps the last two digits, so 2024 becomes 24, and turns a negative number into 0.
    auto two = [](int n) { return std::max(n, 0) % 100; };
    auto textDigits = [&](int cell, const std::string& text) {
        for (std::size_t i = 0; i < 2; ++i) {
            // Years are held as text; a position that is absent or no digit is drawn blank.
            const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            PutGlyphs(cell + static_cast<int>(i), {std::isdigit(c) ? c + 247 : GlyphBlank});
        }
    };
    // The three rows are one 36-cell block: s + 16 is column 4 of the second row and s + 28 column
    // 4 of the third. The first row shows the span of years or days, the next two the on and the
    // off moment.
    if (rtc.m_nMode == 2) {
        textDigits(s + 4, rtc.m_strOnYear);
        PutGlyphs(s + 6, {GlyphDash});
        textDigits(s + 7, rtc.m_strOffYear);
        PutDigits(s + 16, two(rtc.m_nOnMonth), 2);
        PutGlyphs(s + 18, {GlyphPoint});
        PutDigits(s + 19, two(rtc.m_nOnDay), 2);
        PutDigits(s + 28, two(rtc.m_nOffMonth), 2);
        PutGlyphs(s + 30, {GlyphPoint});
        PutDigits(s + 31, two(rtc.m_nOffDay), 2);
    } else {
        auto day = [&](int cell, int d) {
            if (d < 0 || d > 6) return; // a day outside the week shows blank
            const char* name = DayNames[static_cast<std::size_t>(d)];
            PutGlyphs(cell, {G(name[0]), G(name[1])});
        };
        day(s + 4, rtc.m_nDayFrom);
        PutGlyphs(s + 6, {GlyphDash});
        day(s + 7, rtc.m_nDayTo);
        PutDigits(s + 16, two(rtc.m_nOnHour), 2);
        PutGlyphs(s + 18, {GlyphColon});
        PutDigits(s + 19, two(rtc.m_nOnMinute), 2);
        PutDigits(s + 28, two(rtc.m_nOffHour), 2);
        PutGlyphs(s + 30, {GlyphColon});
        PutDigits(s + 31, two(rtc.m_nOffMinute), 2);
    }
    PutGlyphs(s + 21, {326, 325});
    PutGlyphs(s + 33, {326, 317, 317});
    m_bModified = 1;
    return true;
}

void ScreenEditor::WriteAnalogRow(int s, int channel)
{
    const char digit = static_cast<char>('0' + channel);
    // The picture is shifted one cell to the left of the bytes: the marker's cell draws the 'A',
    // the next the digit. The row thus starts in column 0, while the stored order stays marker,
    // letter, digit.
    Put(s, CurrentRowMarker, G('A'));
    Put(s + 1, B('A'), G(digit));
    Put(s + 2, B(digit), GlyphEquals);
    PutGlyphs(s + 3, {GlyphHash, GlyphHash, GlyphPoint, GlyphHash, GlyphHash, 333});
}

bool ScreenEditor::InsertComparatorField(int s, int v)
{
    const auto& comparator = *BlockAs<CComparator>(BlockOfRow(m_nSelBlock));
    if (!m_bRowField) {
        // Inline entries 0 to 7 become the channels '1' to '8', in the order ValueEntriesOf lists
        // them.
        const char digit = static_cast<char>('1' + v);
        return WriteInline(4, 8, {InlineFieldMarker, B('A'), B(digit), B('#')});
    }
    const bool two = comparator.m_nMode <= 2;
    const int operands = two ? 3 : 2;
    ClearValueRow();
    BlankRow(Row(s));
    m_bModified = 1;
    if (v >= operands) {
        // With three operand entries v = 3 is channel 1 and v = 10 channel 8; with two, v = 2 is
        // channel 1.
        WriteAnalogRow(s, v - operands + 1);
        return true;
    }
    // Index 1 Ax, 2 Ay, 3 the reference.
    const int index = two ? v + 1 : (v == 0 ? 1 : 3);
    const char digit = LabelDigit(comparator.m_nComparatorNo);
    // Drawn one cell to the left of the bytes, as in WriteAnalogRow, which is why the value starts
    // at s + 3 while the index byte is at s + 4.
    Put(s, SettingRowMarker, G('G'));
    Put(s + 1, B('G'), G(digit));
    Put(s + 2, B(digit), GlyphEquals);
    cur().m_chCells[static_cast<std::size_t>(s + 4)] = B(static_cast<char>('0' + index));
    // The reference is on pin 4 when the mode has two operands and on pin 3 when it has one.
    const char* pin = index == 1 ? "2" : (index == 2 || !two) ? "3" : "4";
    const std::string driver = DriverLabel(comparator, pin);
    if (!driver.empty()) PutLabelGlyphs(s + 3, driver);
    else if (index == 1) PutLabelGlyphs(s + 3, "A1");
    else if (index == 2) PutLabelGlyphs(s + 3, "A2");
    else PutTimedValue(s + 3, Scaled(comparator.m_fReference, 100.0));
    PutGlyphs(s + 8, {333});
    if (index == 1) PutGlyphs(s + 10, {367});
    if (index == 2) PutGlyphs(s + 10, {368});
    return true;
}

// ---- the field under the cursor ----

void ScreenEditor::SelectFieldAtCursor()
{
    // Cleared first, so a click outside a field, or on a field whose block is not in the list,
    // leaves nothing selected. What follows undoes the insert methods: it reads the stored bytes,
    // never the glyph numbers, to find block and entry.
    ClearListSelection();
    const int c = m_nCursor;
    const int s = ScreenColumns * Row(c);
    // Gives the first row whose block matches, or -1, which select ignores. The matchers below set
    // v as they accept a block, so v belongs to the row returned.
    auto rowOf = [this](auto match) {
        for (std::size_t r = 0; r < m_displayBlocks.size(); ++r)
            if (match(*BlockOfRow(static_cast<int>(r)))) return static_cast<int>(r);
        return -1;
    };
    auto select = [this](int row, int v) {
        if (row < 0) return;
        m_nSelBlock = row;
        m_nSelValue = v;
    };
    auto labelled = [&](char letter, char d) {
        const std::string label = std::string{letter, '0', d};
        return rowOf([&](const CItemBase& b) { return b.m_strLabel == label; });
    };
    auto digitIs = [](int n, char d) { return LabelDigit(n) == d; };

    if (IsValueRow(Row(c))) {
        m_bRowField = 1;
        const bool setting = Ch(s) == SettingRowMarker;
        const char letter = static_cast<char>(Ch(s + 1));
        const char d = static_cast<char>(Ch(s + 2));
        // Only a mode-7 counter setting and a comparator setting use this index; the other fields
        // follow from marker and number.
        const int indexDigit = Ch(s + 4) - '0';
        switch (letter) {
        case 'T': {
            int v = -1;
            const int row = rowOf([&](const CItemBase& b) {
                if (b.m_nType != ItemType::Timer) return false;
                const auto& t = *BlockAs<CTimer>(&b);
                if (digitIs(t.m_nTimerNo1, d)) {
                    v = setting ? 0 : (t.m_nMode == 6 ? 2 : 1);
                    return true;
                }
                // The second number counts only in mode 6; otherwise a leftover value there could
                // claim another timer's field.
                if (t.m_nMode == 6 && digitIs(t.m_nTimerNo2, d)) {
                    v = setting ? 1 : 3;
                    return true;
                }
                return false;
            });
            select(row, v);
            break;
        }
        case 'C': {
            int v = -1;
            const int row = rowOf([&](const CItemBase& b) {
                if (b.m_nType != ItemType::Counter ||
                    !digitIs(BlockAs<CCounter>(&b)->m_nCounterNo, d)) return false;
                // Undoes the index of InsertCounterField: a stored '2' gives entry 1, and a
                // current-value row gives entry 3.
                if (BlockAs<CCounter>(&b)->m_nMode == 7) v = setting ? indexDigit - 1 : 3;
                else v = setting ? 0 : 1;
                return true;
            });
            select(row, v);
            break;
        }
        case 'R':
            select(rowOf([&](const CItemBase& b) {
                       return b.m_nType == ItemType::Rtc && digitIs(BlockAs<CRTC>(&b)->m_nRtcNo, d);
                   }),
                   setting ? 0 : 1);
            break;
        case 'G': {
            int v = -1;
            const int row = rowOf([&](const CItemBase& b) {
                if (b.m_nType != ItemType::Comparator) return false;
                const auto& g = *BlockAs<CComparator>(&b);
                if (!digitIs(g.m_nComparatorNo, d)) return false;
                // With two operands the indexes 1, 2, 3 are entries 0, 1, 2. With one operand
                // index 2 is unused, so 3 is entry 1.
                v = g.m_nMode <= 2 ? indexDigit - 1 : (indexDigit == 3 ? 1 : 0);
                return true;
            });
            select(row, v);
            break;
        }
        case 'M':
        case 'N':
        case 'I': select(labelled(letter, d), 0); break;
        default: break;
        }
        return;
    }
    // Looks back from the cursor to the nearest marker, at most 5 cells as the widest field has 6.
    // That marker alone decides; each letter below then tests whether its field really reaches the
    // cursor.
    for (int i = 0; i <= 5 && c - i >= s; ++i) {
        const int f = c - i;
        if (Ch(f) != InlineFieldMarker) continue;
        // Letter and digit must both lie in this row, or the next row's bytes would be read as
        // part of the field.
        if (Col(f) + 2 >= ScreenColumns) return;
        m_bRowField = 0;
        const char letter = static_cast<char>(Ch(f + 1));
        const char d = static_cast<char>(Ch(f + 2));
        switch (letter) {
        case 'T': {
            if (i >= 5) return;
            int v = 0;
            const int row = rowOf([&](const CItemBase& b) {
                if (b.m_nType != ItemType::Timer) return false;
                const auto& t = *BlockAs<CTimer>(&b);
                if (digitIs(t.m_nTimerNo1, d)) return (v = 0, true);
                if (t.m_nMode == 6 && digitIs(t.m_nTimerNo2, d)) return (v = 1, true);
                return false;
            });
            select(row, v);
            break;
        }
        case 'C':
            // The width depends on the counter's mode, so it is asked for and not fixed: the
            // cursor 4 cells after the marker is inside a six-cell field but outside a four-cell
            // one.
            if (i >= FieldWidth(f)) return;
            select(rowOf([&](const CItemBase& b) {
                       return b.m_nType == ItemType::Counter && digitIs(BlockAs<CCounter>(&b)->m_nCounterNo, d);
                   }),
                   0);
            break;
        case 'I':
        case 'X':
        case 'M':
        case 'N':
            if (i <= 2) select(labelled(letter, d), 0);
            break;
        default: break;
        }
        return;
    }
}

// ---- ending ----

void ScreenEditor::WriteBack(Diagram& diagram) const
{
    // Entry i of m_hmiBlocks belongs to screen i. The stored indexes are positions in the block
    // list the constructor read, so the target diagram must keep its blocks in the same order.
    for (std::size_t i = 0; i < m_hmiBlocks.size(); ++i) {
        auto* block = BlockAs<CHMI>(diagram.m_blockList.At(m_hmiBlocks[i]));
        if (!block) continue;
        block->m_chCells = m_screens[i].m_chCells;
        block->m_nCellGlyph = m_screens[i].m_nCellGlyph;
        block->m_bHidden = m_screens[i].m_bHidden;
    }
    diagram.m_glyphs = m_userGlyphs;
}

} // namespace dorvik
