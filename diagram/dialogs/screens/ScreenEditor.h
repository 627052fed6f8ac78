#pragma once
// The text-display screen editor without its window: the working screens of every text
// display of a diagram and a working copy of the user glyphs, the displayable blocks
// and their values, the writers of value rows and inline fields, the cursor and the
// palette pages. Nothing reaches the diagram until WriteBack.
#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelInfo.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace dorvik {

class CHMI;

// The working record of one screen, and of one row of the block list.
struct CScreenItem {
    int m_nType = 0;   // block records: the block's ItemType
    int m_nModeNo = 0; // block records: the block's mode + 1 (0 for bit operands)
    std::array<int, ScreenCellCount> m_nCellGlyph{};
    std::array<std::uint8_t, ScreenCellCount> m_chCells{};
    int m_bHidden = 0;

    CScreenItem()
    {
        m_nCellGlyph.fill(GlyphBlank);
        m_chCells.fill(BlankChar);
    }
};

// Draws a text display's screen as the renderer does while the device is stopped: the
// 48 glyph numbers of display `number` (1..15). Empty: the block's own glyph numbers.
using ScreenRenderer = std::function<std::array<int, ScreenCellCount>(const CHMI& block, int number)>;

// One entry of the value list: a string number, or a literal text when the number is 0.
struct ValueEntry {
    int stringId = 0;
    std::string literal;
    friend bool operator==(const ValueEntry&, const ValueEntry&) = default;
};

enum class PalettePage { Characters = 0, BuiltinGlyphs = 1, UserGlyphs = 2 };

class ScreenEditor {
public:
    // `model`: the document's current model (the displayable operands); may be null.
    ScreenEditor(const Diagram& diagram, const CModelInfo* model, const ScreenRenderer& renderer = {});

    // ---- screens ----
    // The combo entries: the labels of the text displays, or "NO Hxx" when there is none.
    std::vector<std::string> ScreenNames() const;
    int TextDisplayCount() const { return static_cast<int>(m_hmiBlocks.size()); }
    void SelectScreen(int index);
    int CurrentScreen() const { return m_nScreen; }
    const CScreenItem& Screen(int index) const { return m_screens.at(static_cast<std::size_t>(index)); }
    const CScreenItem& Current() const { return m_screens.at(static_cast<std::size_t>(m_nScreen)); }

    void ClearScreen();
    void SetShown(bool shown);
    bool Shown() const { return m_bShown != 0; }
    void SetFixedRow(bool on);
    bool FixedRow() const { return m_bFixedRow != 0; }
    // The fixed text as character codes: up to 11, each one a display cell shows as a
    // character (IsCellCharacter); false (nothing changed) for any other text.
    bool SetFixedText(const std::string& codes);
    const std::string& FixedText() const { return m_strFixedText; }
    void ApplyFixedText();

    // ---- blocks and values ----
    struct BlockRow {
        std::string label;
        int modeStringId = 0; // 0: no mode name
        int image = 0;        // the picture of the block's kind in the list
    };
    std::vector<BlockRow> BlockRows() const;
    const std::deque<CScreenItem>& BlockRecords() const { return m_blockRecords; }
    void SelectBlock(int row);
    int SelectedBlock() const { return m_nSelBlock; }
    int SelectedValue() const { return m_nSelValue; }
    std::vector<ValueEntry> ValueEntries() const;
    // The value list of a block of `type` in `mode` (-1: a type without modes), as
    // whole value rows or as inline fields.
    static std::vector<ValueEntry> ValueEntriesOf(int type, int mode, bool rows);
    void SetRowField(bool rowField);
    bool RowField() const { return m_bRowField != 0; }
    // Writes value `v` of the selected block at the cursor; false when nothing was written.
    bool InsertValue(int v);

    // ---- cursor and palette ----
    int Cursor() const { return m_nCursor; }
    void SetCursor(int cell);
    // A click into preview cell `cell`: the cursor goes there and the field under it is
    // selected in the lists.
    void ClickPreview(int cell);
    void SetPage(PalettePage page) { m_nPage = page; }
    PalettePage Page() const { return m_nPage; }
    int PageSize() const;
    // A click on item `item` of the current page.
    void ClickPalette(int item);

    // ---- user glyphs ----
    const std::array<UserGlyph, UserGlyphCount>& UserGlyphs() const { return m_userGlyphs; }
    // What the glyph editor gives back on OK: its glyphs, and whether it changed any.
    void TakeGlyphEdit(const std::array<UserGlyph, UserGlyphCount>& glyphs, bool changed);

    // ---- ending ----
    bool Modified() const { return m_bModified != 0; }
    // The title-bar close asks before it closes.
    bool AskOnClose() const { return m_bModified && !m_hmiBlocks.empty(); }
    // Every screen into its text display and the user glyphs into the diagram.
    void WriteBack(Diagram& diagram) const;

private:
    CScreenItem& cur() { return m_screens[static_cast<std::size_t>(m_nScreen)]; }
    void Blank(int cell);
    void BlankRow(int row);
    void Put(int cell, std::uint8_t ch, int glyph);
    std::uint8_t Ch(int cell) const { return Current().m_chCells[static_cast<std::size_t>(cell)]; }
    bool IsValueRow(int row) const;
    int CounterFieldWidth(int fieldCell) const;
    int FieldWidth(int fieldCell) const;
    void BlankField(int fieldCell);
    void ClearValueRow();
    void MakeRoomForField(int width);
    void ClearOverlappedFields(int width);
    void ClearSplitGlyphs();
    void PutPaletteItem(int item);
    void SelectFieldAtCursor();
    void ClearListSelection();

    const CItemBase* BlockOfRow(int row) const;
    std::string DriverLabel(const CItemBase& block, const char* pin) const;
    void PutLabelGlyphs(int cell, const std::string& label);
    void PutDigits(int cell, long long value, int digits);
    void PutTimedValue(int cell, long long value); // d d . d d
    void PutGlyphs(int cell, std::initializer_list<int> glyphs);

    bool InsertBitField(int s, int v);
    bool InsertTimerField(int s, int v);
    bool InsertCounterField(int s, int v);
    bool InsertRtcField(int s, int v);
    bool InsertComparatorField(int s, int v);
    void WriteAnalogRow(int s, int channel);
    bool WriteInline(int width, int maxColumn, std::initializer_list<std::uint8_t> chars);

    const Diagram& diagram_;
    std::deque<CScreenItem> m_screens;
    std::deque<CScreenItem> m_blockRecords;
    std::deque<int> m_displayBlocks;
    std::deque<int> m_hmiBlocks;
    std::array<UserGlyph, UserGlyphCount> m_userGlyphs{};
    std::string m_strFixedText;
    int m_bShown = 1;
    int m_bRowField = 1;
    int m_bFixedRow = 0;
    int m_bModified = 0;
    int m_nCursor = 0;
    int m_nScreen = 0;
    int m_nSelBlock = -1;
    int m_nSelValue = -1;
    PalettePage m_nPage = PalettePage::Characters;
};

} // namespace dorvik
