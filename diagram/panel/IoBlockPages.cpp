// The parameter pages of the text display, PWM, shift and data-link blocks on the
// emulated panel.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace dorvik {

namespace {

constexpr std::string_view ItemKindLetters = "IXQYMN";

// Reads a digit back from the LCD cell itself. A cell that holds no digit glyph counts as 0, so a
// five-cell number can be summed without checking each cell.
int DigitAt(const PanelState& s, int cell)
{
    const int g = s.m_lcd[static_cast<std::size_t>(cell)];
    return g >= DigitGlyph(0) && g <= DigitGlyph(9) ? g - Glyph::Digit0 : 0;
}

} // namespace

// Draws the whole page from the block, then lets the value under edit stand in for the stored one.
// With -1 for both cell and value it shows only what is stored. The text display and PWM pages
// have a single such field and do not look at the cell; the shift and link pages compare it to
// pick the field.
void PanelIoBlockPages::ShowIoBlockPage(int blockIndex, int fieldCell, int value)
{
    // Blanking comes before the lookup, so an index without a block leaves an empty page and not
    // the previous one.
    Blank(0, 47);
    CItemBase* block = d_.m_blockList.At(blockIndex);
    if (!block) return;
    const std::string& label = block->m_strLabel;
    // The page title carries the last two characters of the label; a shorter label is used whole.
    const std::string last2 = label.size() >= 2 ? label.substr(label.size() - 2) : label;
    VisitBlock(*block, Overloaded{[&](CHMI& h) {
        PutText(0, "HMI" + last2);
        PutText(13, "Mode");
        Put(17, Glyph::Colon);
        // The flag is shown one higher than stored: hidden gives mode 2, which reads "No Display",
        // and shown gives mode 1.
        const int mode = value >= 0 ? value : (h.m_bHidden ? 2 : 1);
        Put(18, DigitGlyph(std::clamp(mode, 1, 2)));
        if (mode == 2) PutText(24, "No");
        PutText(27, "Display");
    }, [&](CPWM& pwm) {
        PutText(0, "PWM" + last2);
        PutText(13, "SET");
        // The stored setting counts from 0 and is negative when none is selected; the page counts
        // from 1. A stored 2 is shown as 3 on the live panel, while otherwise the page opens on
        // setting 1.
        int setting = value >= 0 ? value : (Live() && pwm.m_nSetting >= 0 ? pwm.m_nSetting + 1 : 1);
        setting = std::clamp(setting, 1, 8);
        Put(17, DigitGlyph(setting));
        const auto k = static_cast<std::size_t>(setting - 1);
        char text[16];
        PutText(25, "TP");
        Put(27, DigitGlyph(setting));
        Put(28, Glyph::Equals);
        // Exactly five digits must land in cells 29..33, and the period's in 41..45, because
        // StepIoField and CommitIoField read the numbers back from those cells. The clamp keeps a
        // larger or negative value from changing the width.
        std::snprintf(text, sizeof text, "%05d", std::clamp(pwm.m_nWidth[k], 0, 99999));
        PutText(29, text);
        PutText(37, "TT");
        Put(39, DigitGlyph(setting));
        Put(40, Glyph::Equals);
        std::snprintf(text, sizeof text, "%05d", std::clamp(pwm.m_nPeriod[k], 0, 99999));
        PutText(41, text);
    }, [&](CShift& sh) {
        PutText(0, "Shift" + last2);
        PutText(13, "Type");
        Put(17, Glyph::Colon);
        // The edit value replaces the stored kind only while cell 18 is being edited, so a step on
        // the number field leaves the type as stored.
        const int kind = fieldCell == 18 && value > 0 ? value : sh.m_nOutputKind + 1;
        Put(18, LcdGlyphFromChar(kind == 1 ? 'Q' : 'Y'));
        PutText(26, "Num");
        Put(29, Glyph::Colon);
        Put(30, DigitGlyph(std::clamp(fieldCell == 30 && value > 0 ? value : sh.m_nOutputs, 0, 9)));
    }, [&](CLink& link) {
        Put(0, LcdGlyphFromChar('I'));
        Put(1, 294);
        Put(2, LcdGlyphFromChar('O'));
        PutText(4, "Link" + last2);
        PutText(12, "Mode");
        Put(16, Glyph::Colon);
        const int mode = fieldCell == 17 && value > 0 ? value : link.m_nMode + 1;
        Put(17, DigitGlyph(std::clamp(mode, 1, 2)));
        // In mode 1 the slot and first word follow from the device's ID number and are written
        // into the block while the page is drawn. ID 13 gives slot 13 % 8 = 5 and first word 5 * 8
        // + 1 = 41, so the word stays within 1..57.
        if (mode == 1) {
            link.m_nStationSlot = std::clamp(d_.m_nIdNumber, 0, 99) % 8;
            link.m_nFirstWord = link.m_nStationSlot * 8 + 1;
        }
        PutText(19, "Num");
        Put(22, Glyph::Colon);
        const int count = std::clamp(fieldCell == 23 && value > 0 ? value : link.m_nLength, 1, 8);
        Put(23, DigitGlyph(count));
        // The edit value counts kinds from 1 and the stored field from 0, hence the minus one on
        // the edited value only.
        const int kind = std::clamp(fieldCell == 26 && value > 0 ? value - 1 : link.m_nItemKind, 0, 5);
        const int first = std::clamp(fieldCell == 28 && value > 0 ? value : link.m_nFirstItem, 0, 99);
        const int word = std::clamp(fieldCell == 32 && value > 0 ? value : link.m_nFirstWord, 0, 99);
        const int direction = mode == 1 ? 509 : 507;
        const char letter = ItemKindLetters[static_cast<std::size_t>(kind)];
        Put(26, LcdGlyphFromChar(letter));
        PutTwoDigits(27, first);
        Put(29, direction);
        Put(30, LcdGlyphFromChar('W'));
        PutTwoDigits(31, word);
        Put(38, LcdGlyphFromChar(letter));
        // The fourth line shows the end of both runs: first item 3 with a count of 4 ends at item
        // 6, and first word 9 ends at word 12.
        PutTwoDigits(39, first + count - 1);
        Put(41, direction);
        Put(42, LcdGlyphFromChar('W'));
        PutTwoDigits(43, word + count - 1);
    }, [](auto&) {}});
}

// Steps the value under the cursor in m_nEditValue and on the LCD; the block generally takes it
// only in CommitIoField. Returns false, with nothing changed, when the panel's block is missing or
// of another family.
bool PanelIoBlockPages::StepIoField(bool up)
{
    CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    const int cell = Cursor();
    if (!block || !InFamily(block->m_nType, family::IoBlock)) return false;
    int& v = s_.m_nEditValue;
    // Steps within lo..hi and wraps at both ends: in 1..8, up from 8 gives 1 and down from 1 gives
    // 8. A value outside the range, such as the -1 of a field not yet edited, becomes lo in either
    // direction.
    const auto ring = [up](int x, int lo, int hi) {
        if (x < lo || x > hi) return lo;
        return up ? (x >= hi ? lo : x + 1) : (x <= lo ? hi : x - 1);
    };
    VisitBlock(*block, Overloaded{[&](CHMI&) {
        if (cell != 18) return;
        v = v == 1 ? 2 : 1;
        ShowIoBlockPage(s_.m_nPanelBlock, cell, v);
    }, [&](CPWM&) {
        if (cell == 17) {
            v = ring(v, 1, 8);
            ShowIoBlockPage(s_.m_nPanelBlock, cell, v);
        } else if ((cell >= 29 && cell <= 33) || (cell >= 41 && cell <= 45)) {
            const int first = cell <= 33 ? 29 : 41;
            const int digit = ring(DigitAt(s_, cell), 0, 9);
            long long n = 0;
            // The number is formed as it would read with the new digit in place: 32700 with the
            // cursor on cell 29 stepped up would be 42700.
            for (int c = first; c < first + 5; ++c) n = n * 10 + (c == cell ? digit : DigitAt(s_, c));
            // A value above 32767 is refused: the digit keeps its value.
            if (n <= 32767) {
                // Only this cell is written. Redrawing the page would print the stored width and
                // period again and lose digits already changed in other cells.
                v = digit;
                Put(cell, DigitGlyph(digit));
            }
        }
    }, [&](CShift&) {
        // Cell 18 alternates between 1 and 2, cell 30 runs 1..8, and another cell just redraws the
        // page.
        if (cell == 18) v = v == 1 ? 2 : 1;
        else if (cell == 30) v = ring(v, 1, 8);
        ShowIoBlockPage(s_.m_nPanelBlock, cell, v);
    }, [&](CLink& link) {
        const char letter = ItemKindLetters[static_cast<std::size_t>(std::clamp(link.m_nItemKind, 0, 5))];
        // At least 1, so that the ranges below keep a valid upper end even for a kind the model
        // does not have.
        const int kindCount = std::max(host_.ModelItemCount(letter), 1);
        // Length and first item limit each other so that the run stays inside the model's items.
        // With 12 items, a first item of 10 allows a length up to 3, and a length of 4 allows a
        // first item up to 9.
        if (cell == 17) v = v == 1 ? 2 : 1;
        else if (cell == 23) v = ring(v, 1, std::max(1, std::min(8, kindCount - link.m_nFirstItem + 1)));
        else if (cell == 26) {
            // The first item goes back to 1 in the block at once, before the kind itself is
            // committed, since the old number may lie beyond the new kind's items.
            v = ring(v, 1, 6);
            link.m_nFirstItem = 1;
        } else if (cell == 28) v = ring(v, 1, std::max(1, kindCount - link.m_nLength + 1));
        else if (cell == 32) v = v >= 57 || v < 1 ? (up ? 1 : 57) : (up ? v + 8 : (v <= 1 ? 57 : v - 8));
        ShowIoBlockPage(s_.m_nPanelBlock, cell, v);
    }, [](auto&) {}});
    RefreshGlyph();
    return true;
}

// Stores the field under the cursor, returns to browsing and marks the document modified. The
// redraw comes last because it overwrites the cells from which the PWM digits are read.
bool PanelIoBlockPages::CommitIoField()
{
    CItemBase* block = d_.m_blockList.At(s_.m_nPanelBlock);
    const int cell = Cursor();
    if (!block || !InFamily(block->m_nType, family::IoBlock)) return false;
    const int v = s_.m_nEditValue;
    VisitBlock(*block, Overloaded{[&](CHMI& h) {
        h.m_bHidden = v == 2 ? 1 : 0;
    }, [&](CPWM& pwm) {
        // Shown as 1..8, stored as 0..7, which is also the index into the width and period arrays.
        if (cell == 17) pwm.m_nSetting = std::clamp(v, 1, 8) - 1;
        else if (pwm.m_nSetting >= 0 && pwm.m_nSetting < 8) {
            // A block without a selected setting stores the values nowhere.
            int n = 0;
            // The cursor tells which number is meant: up to cell 34 the width in 29..33, beyond it
            // the period in 41..45. All five digits are stored together, so 0, 1, 2, 0, 0 becomes
            // 1200.
            const int first = cell <= 34 ? 29 : 41;
            for (int c = first; c < first + 5; ++c) n = n * 10 + DigitAt(s_, c);
            (cell <= 34 ? pwm.m_nWidth : pwm.m_nPeriod)[static_cast<std::size_t>(pwm.m_nSetting)] = n;
        }
    }, [&](CShift& sh) {
        if (cell == 18) sh.m_nOutputKind = std::clamp(v, 1, 2) - 1;
        else if (cell == 30) sh.m_nOutputs = std::clamp(v, 1, 8);
    }, [&](CLink& link) {
        // Mode and item kind go back to counting from 0. The first item has only a lower bound
        // here; its upper bound comes from the stepping, which knows the model's item count.
        if (cell == 17) link.m_nMode = std::clamp(v, 1, 2) - 1;
        else if (cell == 23) link.m_nLength = std::clamp(v, 1, 8);
        else if (cell == 26) link.m_nItemKind = std::clamp(v, 1, 6) - 1;
        else if (cell == 28) link.m_nFirstItem = std::max(v, 1);
        else if (cell == 32) link.m_nFirstWord = std::clamp(v, 1, 57);
    }, [](auto&) {}});
    s_.m_nPanelPwState = PwBrowsing;
    s_.m_bPanelEdited = 1;
    host_.MarkModified();
    ShowIoBlockPage(s_.m_nPanelBlock, -1, -1);
    RefreshGlyph();
    return true;
}

} // namespace dorvik
