#pragma once
// What the text-screen editor (DisplayText) holds and does, without its window: working
// copies of the 15 text screens H1..HF, the rendered preview of the current screen, the
// cursor, the per-screen display mode and "whole rows" choice, the field lists and the
// edits (palette characters, list entries, clear, fixed first row). Nothing reaches the
// program tables before WriteBack.
#include "ladder/params/TextFieldForm.h"
#include "ladder/params/TextFieldLists.h"
#include "ladder/params/TextScreenEditorGrids.h"
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace selvan {

// The fixed first row holds at most this many characters after its marker.
constexpr int FixedRowCapacity = 11;

// Typed text as the codes of the display's own characters, each character as the code
// whose cell shows it ("é" as 133, "°" as 220). `refused` is the first character that no
// cell shows (a control character, "{", "ð", a Chinese character); the codes stop
// before it.
struct FixedRowCodes {
    std::string codes;
    std::optional<char32_t> refused;
};
FixedRowCodes FixedRowCodesOf(std::u32string_view text);

class DisplayTextModel {
public:
    // Copies the screens (a zero cell becomes a blank), reads each screen's mode from the
    // high nibble of byte 1 of its text-display record (1: shown at start-up, anything
    // else: not), sets "whole rows" on every screen, finds the used blocks and builds the
    // field lists. `t` must outlive the model: the preview shows its block presets.
    explicit DisplayTextModel(const ProgramTables& t);

    int CurrentScreen() const { return current_; }
    TextCell Cursor() const { return cursor_; }
    const TextScreenCellsArray& WorkingScreen(int index) const;   // index 0..14 = H1..HF
    const TextScreenCellsArray& Preview() const { return preview_; }
    bool Mode1(int index) const;
    bool RowFields(int index) const;
    bool Modified() const { return modified_; }
    bool BlinkPhase() const { return blink_; }
    const TextFieldLists& Lists() const { return lists_; }

    // Tab change: another screen (0..14) becomes current; the cursor keeps its place.
    // An index outside 0..14 changes nothing.
    void SelectScreen(int index);
    // A click on LCD cell `cell` moves the cursor there.
    void ClickLcdCell(GridCell cell);
    // A click on palette cell `cell` enters its character at the cursor: a field under
    // the cursor is blanked first, then the character is written and the cursor moves
    // one cell on. The empty cell does nothing.
    void ClickPaletteCell(GridCell cell);
    // Choosing item `item` of `list` (-1: no selection, nothing happens).
    void ChooseListItem(FieldList list, int item);
    // Blanks the current screen; the cursor stays.
    void ClearScreen();
    // Writes `codes` as the fixed first row: at most 11, each the code of a character of
    // the display (one that FixedRowCodesOf gives); empty codes only blank row 0. Any
    // other row is refused: false, and nothing changes.
    bool ApplyFixedRow(std::string_view codes);
    void ToggleMode1();
    void ToggleRowFields();
    void ToggleBlink() { blink_ = !blink_; }

    // OK: gives each text-display record the mode of its screen (high nibble of byte 1
    // set to 1 or 2, low nibble kept) and copies the 48 cells of every working screen
    // into its TextScreens slot (the two spare bytes stay).
    void WriteBack(ProgramTables& t) const;

private:
    // Only palette characters are entered: no field marker gets in this way.
    void EnterCharacter(std::uint8_t code);
    TextScreenCellsArray& working() { return working_[static_cast<std::size_t>(current_)]; }
    void RebuildPreview();
    void BlankBoth(const TextCellMask& cells);

    const ProgramTables& tables_;
    std::array<TextScreenCellsArray, TextScreenCount> working_{};
    TextScreenCellsArray preview_{};
    TextFieldLists lists_;
    int current_ = 0;
    TextCell cursor_;
    bool blink_ = false;
    std::array<bool, TextScreenCount> mode1_{};
    std::array<bool, TextScreenCount> rowFields_{};
    bool modified_ = false;
};

} // namespace selvan
