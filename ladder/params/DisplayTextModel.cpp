/*
 * Edits the text screens on two parallel arrays: the working cells, which hold characters and
 * field markers as they go to the tables, and a rendered preview of the current screen. Typing and
 * blanking patch both arrays cell by cell, while inserting a field or changing the screen renders
 * the preview again from the working cells. Every edit must therefore either patch both or call
 * RebuildPreview, or the two drift apart. WriteBack finally copies all screens and modes out.
 */
#include "ladder/params/DisplayTextModel.h"

#include "ladder/params/CharPalette.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/TextScreenRender.h"
#include "lcd/LcdCharacters.h"

#include <algorithm>

namespace selvan {

namespace {
constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }
constexpr std::uint8_t ModeShown = 1, ModeNotShown = 2;

bool ValidScreen(int index) { return index >= 0 && index < TextScreenCount; }
} // namespace

FixedRowCodes FixedRowCodesOf(std::u32string_view text)
{
    FixedRowCodes out;
    for (const char32_t c : text) {
        const auto code = lcd::LcdCodeOfChar(c);
        if (!code) {
            out.refused = c;
            break;
        }
        // A code above 127 can turn negative as a char (133 becomes -123 where char is signed), so
        // readers of the string cast back to uint8_t.
        out.codes += static_cast<char>(*code);
    }
    return out;
}

DisplayTextModel::DisplayTextModel(const ProgramTables& t) : tables_(t), lists_(BuildFieldLists(t))
{
    for (int i = 0; i < TextScreenCount; ++i) {
        const TextScreen& stored = t.textScreen(i + 1);
        std::transform(stored.begin(), stored.begin() + TextScreenCells, working_[At(i)].begin(),
                       [](std::uint8_t c) { return c == 0 ? LcdBlank : c; });
        // Any stored mode but 1 reads as false and goes back as 2, so a stored 0 becomes 2 on
        // WriteBack even without an edit.
        mode1_[At(i)] = TextDisplayView{t.block(BlockKind::H, i + 1)}.mode() == ModeShown;
    }
    rowFields_.fill(true);
    RebuildPreview();
}

// A bad index throws std::out_of_range; a negative one turns into a huge size_t and fails the same
// check.
const TextScreenCellsArray& DisplayTextModel::WorkingScreen(int index) const { return working_.at(At(index)); }
bool DisplayTextModel::Mode1(int index) const { return mode1_.at(At(index)); }
bool DisplayTextModel::RowFields(int index) const { return rowFields_.at(At(index)); }

void DisplayTextModel::RebuildPreview()
{
    preview_ = RenderStoredTextScreen(StoredTextScreen(working().data(), TextScreenCells), tables_);
}

void DisplayTextModel::BlankBoth(const TextCellMask& cells)
{
    BlankCells(working(), cells);
    BlankCells(preview_, cells);
}

void DisplayTextModel::SelectScreen(int index)
{
    if (!ValidScreen(index)) return;
    current_ = index;
    RebuildPreview();
}

void DisplayTextModel::ClickLcdCell(GridCell cell)
{
    if (cell.column < 0 || cell.column >= TextScreenColumns || cell.row < 0 || cell.row >= TextScreenRows) return;
    cursor_ = TextCell{cell.column, cell.row};
}

void DisplayTextModel::ClickPaletteCell(GridCell cell)
{
    if (const auto code = CharPaletteCode(cell.column, cell.row)) EnterCharacter(*code);
}

void DisplayTextModel::EnterCharacter(std::uint8_t code)
{
    modified_ = true;
    BlankBoth(FieldCellsUnder(working(), cursor_));
    // Written only after the blanking, which could otherwise wipe the new character along with the
    // old field.
    const auto i = At(cursor_.row * TextScreenColumns + cursor_.column);
    working()[i] = code;
    preview_[i] = code;
    cursor_ = AdvanceCell(cursor_, 1);
}

void DisplayTextModel::ChooseListItem(FieldList list, int item)
{
    const FieldListItems& items = ListItems(lists_, list);
    if (item < 0 || item >= static_cast<int>(items.size())) return;
    const FieldEntry& entry = items[At(item)].entry;
    const bool rowFields = rowFields_[At(current_)];
    // A blank entry needs no new rendering, since BlankBoth has already patched the preview.
    if (entry.isBlank()) {
        const BlankItemChoice blank = ChooseBlankItem(working(), cursor_, list, rowFields);
        BlankBoth(blank.cleared);
        modified_ = true;
        cursor_ = blank.cursor;
        return;
    }
    const TextCell before = cursor_;
    const FieldChoice choice = InsertField(working(), cursor_, list, entry, rowFields);
    if (choice.changed) modified_ = true;
    // An unchanged screen with a moved cursor is not a refusal: the cursor is still taken over,
    // but modified_ stays as it was.
    if (!choice.changed && choice.cursor == before) return;   // refused: nothing changes
    cursor_ = choice.cursor;
    RebuildPreview();
}

void DisplayTextModel::ClearScreen()
{
    working().fill(LcdBlank);
    preview_.fill(LcdBlank);
    modified_ = true;
}

bool DisplayTextModel::ApplyFixedRow(std::string_view codes)
{
    // Only codes that show a character go in: never a field marker, a glyph prefix or a
    // code the preview and the relay would show as something else or as nothing.
    const auto character = [](char c) { return lcd::LcdCharOfCode(static_cast<std::uint8_t>(c)).has_value(); };
    // Checked before anything is touched, so a refused row leaves cells, cursor and modified_
    // alone.
    if (codes.size() > At(FixedRowCapacity) || !std::all_of(codes.begin(), codes.end(), character)) return false;
    // The cells to blank are worked out from the working screen's present contents, hence before
    // BlankBoth changes them.
    TextCellMask cells = RowCells(0);
    if (ClockPresetCovering(working(), 0) == 0) cells = RowsToClear(working(), 0);
    BlankBoth(cells);
    modified_ = true;
    if (codes.empty()) {
        cursor_ = TextCell{0, 0};
        return true;
    }
    // The marker takes cell 0 of the working copy only, and the codes follow one cell on: two
    // codes land in cells 1 and 2.
    working()[0] = TextFieldMarker::FixedRow;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const auto code = static_cast<std::uint8_t>(codes[k]);
        working()[k + 1] = code;
        preview_[k + 1] = code;
    }
    // Column 0 of row 1, just below the fixed row.
    cursor_ = TextCell{0, 1};
    return true;
}

void DisplayTextModel::ToggleMode1()
{
    mode1_[At(current_)] = !mode1_[At(current_)];
    modified_ = true;
}

// Affects only later list choices and is not stored by WriteBack, so modified_ is not set.
void DisplayTextModel::ToggleRowFields() { rowFields_[At(current_)] = !rowFields_[At(current_)]; }

void DisplayTextModel::WriteBack(ProgramTables& t) const
{
    for (int i = 0; i < TextScreenCount; ++i) {
        MutableTextDisplayView{t.block(BlockKind::H, i + 1)}.setModeKeepingSub(mode1_[At(i)] ? ModeShown : ModeNotShown);
        const TextScreenCellsArray& s = working_[At(i)];
        std::copy(s.begin(), s.end(), t.textScreen(i + 1).begin());
    }
}

} // namespace selvan
