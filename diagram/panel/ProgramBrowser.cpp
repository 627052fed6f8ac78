// The program browser of the emulated panel: one LCD page per block, a box with the
// block's inputs on the left and the block it feeds on the right; walking from an
// output back through the function blocks that feed it. It reads the diagram only.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>

namespace dorvik {

namespace {

// Both tables are indexed by m_nSinkKind and must keep the same order: kind 2 is the letter M and
// the type Marker.
constexpr std::string_view SinkLetters = "QYMNHLPS";
constexpr std::array<ItemType, 8> SinkTypes{ItemType::Output, ItemType::YOut,  ItemType::Marker, ItemType::NMarker,
                                            ItemType::Hmi,    ItemType::Link,  ItemType::Pwm,    ItemType::Shift};

// The pin number of the input drawn on a page line; empty for a line without one.
std::string PinOfLine(int type, int line)
{
    const auto info = FindItemType(type);
    if (!info || line < 0 || line >= static_cast<int>(info->browserPins.size())) return "";
    const int pin = info->browserPins[static_cast<std::size_t>(line)];
    return pin == 0 ? "" : std::to_string(pin);
}

// Builds a three-character label: kind 0 and number 3 give "Q03". The number is a single hex
// digit, hence the limit of 15.
std::string MakeSinkLabel(int kind, int number)
{
    std::string label(1, SinkLetters[static_cast<std::size_t>(std::clamp(kind, 0, 7))]);
    label += '0';
    label += HexDigitChar(std::clamp(number, 1, 15));
    return label;
}

} // namespace

const CItemBase* PanelProgramBrowser::FindOrCreatePanelBlock(int type, const std::string& label)
{
    if (const CItemBase* b = FindBlock(label)) return b;
    auto& slot = unlisted_[label];
    if (!slot || slot->m_nType != type) {
        slot = MakeBlock(type);
        if (!slot) return nullptr;
        slot->m_strLabel = label;
    }
    return slot.get();
}

const CItemBase* PanelProgramBrowser::PanelBrowserBlock() const
{
    if (const CItemBase* b = FindBlock(s_.m_strPanelLabel)) return b;
    const auto it = unlisted_.find(s_.m_strPanelLabel);
    return it == unlisted_.end() ? nullptr : it->second.get();
}

std::string PanelProgramBrowser::GetInputSourceLabel(const CItemBase& block, int lineOffset) const
{
    const std::string pin = PinOfLine(block.m_nType, lineOffset / 12);
    if (pin.empty()) return "";
    for (const CPin& p : d_.m_linkList.Pins()) {
        if (p.IsOutput() || p.m_strLabel != block.m_strLabel || p.PinNumber != pin) continue;
        if (!p.DriverLabel.empty() && p.DriverLabel.front() == '1') {
            // Through a split block: its comment names the block before the split.
            const CItemBase* split = FindBlock(p.DriverLabel);
            return split ? split->m_strComment : std::string();
        }
        return p.DriverLabel;
    }
    return "";
}

// A block of the diagram answers with its own type; otherwise the first letter decides, with "Hi"
// told apart from other H labels. A B label that is not in the diagram gives 0, since its letter
// does not tell the kind of function block.
int PanelProgramBrowser::GetTypeOfLabel(const std::string& label) const
{
    if (const CItemBase* b = FindBlock(label)) return b->m_nType;
    if (label.empty()) return 0;
    switch (label[0]) {
    case 'A': return 3;
    case 'H': return label.size() > 1 && label[1] == 'i' ? 14 : 4;
    case 'I': return 2;
    case 'L': return 15;
    case 'M': return 8;
    case 'N': return 9;
    case 'Q': return 5;
    case 'X': return 6;
    case 'Y': return 7;
    default: return 0;
    }
}

void PanelProgramBrowser::StartPanelProgramEdit()
{
    s_.m_nPanelPwState = PwBrowsing;
    s_.m_panelBlocks.clear();
    // Kind 0 and number 1 must agree with the label "Q01" below, because UP and DOWN count on from
    // these two values and not from the label.
    s_.m_nSinkKind = 0;
    s_.m_nLabelNumber = 1;
    s_.m_strPanelLabel = "Q01";
    if (const CItemBase* b = FindOrCreatePanelBlock(5, "Q01")) ShowBlockEditPage(*b);
    s_.m_nLcdCursor = 28;
    RefreshGlyph();
}

void PanelProgramBrowser::ShowBlockEditPage(const CItemBase& block)
{
    Blank(0, 47);
    s_.m_strPanelLabel = block.m_strLabel;
    const int type = block.m_nType;
    const auto source = [&](int line) {
        const std::string label = GetInputSourceLabel(block, line * 12);
        // Three columns are free left of the box. An unconnected input shows "Nop", and a label of
        // more than three characters keeps its first two.
        const std::string shown = label.empty() ? "Nop" : label.size() > 3 ? label.substr(0, 2) : label;
        PutText(line * 12, shown);
    };
    const auto box = [&](int c3, int c15, int c27, int c39) {
        Put(3, c3);
        Put(15, c15);
        Put(27, c27);
        Put(39, c39);
    };
    if (InFamily(type, family::IoPage)) {
        Put(3, 477);
        Put(8, 476);
        Put(39, 472);
        Put(44, 474);
        for (int c : {15, 20, 32}) Put(c, 371);
        Put(27, 407);
        for (int c = 4; c <= 7; ++c) Put(c, Glyph::Minus);
        for (int c = 40; c <= 43; ++c) Put(c, Glyph::Minus);
        PutText(28, std::string_view(block.m_strLabel).substr(0, 3));
        if (type == ItemType::Pwm) {
            Put(3, 373);
            Put(15, 407);
            Put(39, 372);
            for (int line = 0; line < 4; ++line) source(line);
        } else if (type == ItemType::Shift) {
            Put(15, 407);
            source(1);
            source(2);
        } else {
            source(2);
        }
        return;
    }
    PutText(9, std::string_view(block.m_strLabel).substr(0, 3));
    // The end of the path is the block this one feeds, so a caller must update m_panelBlocks
    // before it draws the page.
    if (!s_.m_panelBlocks.empty()) PutText(33, std::string_view(s_.m_panelBlocks.back()).substr(0, 3));
    Put(8, 476);
    Put(20, 371);
    Put(32, 374);
    Put(44, 474);
    const auto par = [&] {
        PutText(36, "Par");
        Put(39, 372);
    };
    if (InFamily(type, family::FunctionBlock) && !InFamily(type, family::SettingsBlock)) {
        const auto info = FindItemType(type);
        const auto& f = info->panelFrame;
        box(f[0], f[1], f[2], f[3]);
        for (int line = 1; line <= info->shape.inputs; ++line) source(line);
        for (const PanelMark& mark : info->panelFace) {
            // A negative cell marks an unused entry. Text, where present, is drawn instead of the
            // glyph.
            if (mark.cell < 0) continue;
            if (!mark.text.empty()) PutText(mark.cell, mark.text);
            else Put(mark.cell, mark.glyph);
        }
        return;
    }
    if (type == ItemType::Timer) {
        box(477, 407, 371, 372);
        par();
        source(1);
        const auto* t = BlockAs<CTimer>(&block);
        const int mode = t ? t->m_nMode : 0;
        if (mode == 1 || mode == 2 || mode == 3 || mode == 5) {
            source(2);
            Put(27, 407);
            Put(43, 408);
        }
        // One row per mode: four glyphs for cells 16 to 19, four for 28 to 31 and three for 40 to
        // 42. A 0 in the last three leaves the cell as it is.
        static constexpr std::array<std::array<int, 11>, 7> Pictures{{
            {266, 805, 486, 408, 342, 268, 805, 408, 0, 0, 0},
            {265, 266, 486, 408, 342, 342, 266, 408, 342, 342, 266},
            {266, 486, 267, 342, 342, 342, 342, 342, 266, 486, 269},
            {266, 486, 267, 342, 342, 342, 342, 342, 342, 342, 270},
            {266, 486, 486, 408, 266, 267, 266, 408, 0, 0, 0},
            {266, 486, 486, 408, 342, 342, 342, 408, 266, 267, 266},
            {266, 486, 486, 408, 266, 408, 266, 408, 296, 297, 0},
        }};
        // The clamp keeps a mode outside 0 to 6 from reading beyond the table.
        const auto& pic = Pictures[static_cast<std::size_t>(std::clamp(mode, 0, 6))];
        for (int i = 0; i < 4; ++i) Put(16 + i, pic[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i) Put(28 + i, pic[static_cast<std::size_t>(4 + i)]);
        for (int i = 0; i < 3; ++i)
            if (pic[static_cast<std::size_t>(8 + i)]) Put(40 + i, pic[static_cast<std::size_t>(8 + i)]);
    } else if (type == ItemType::Counter) {
        box(373, 407, 407, 372);
        par();
        const auto* c = BlockAs<CCounter>(&block);
        const int mode = c ? c->m_nMode : 0;
        for (int cell : {4, 16, 17, 18, 28, 29}) Put(cell, 342);
        for (int cell : {5, 6, 7, 19, 31}) Put(cell, 408);
        Put(30, 805);
        if (mode == 6 || mode == 7) {
            // Without a count input the page names the fast input a new link would take:
            // the second once the first is in use.
            const std::string in1 = GetInputSourceLabel(block, 0);
            // Without a name pool or an entry for the first input, it counts as free and the page
            // shows "I01".
            const CNamePool* pool = d_.m_pNamePool.get();
            const auto first = pool ? pool->FindEntry(NameKind::HsI, "HS-I01") : std::nullopt;
            const bool firstInUse = first && pool->IsInUse(NameKind::HsI, *first);
            // A connected label keeps its last three characters here, so "HS-I01" shows as "I01",
            // where source() would cut it to "HS".
            PutText(0, !in1.empty() ? in1.substr(in1.size() > 3 ? in1.size() - 3 : 0) : firstInUse ? "I02" : "I01");
            source(1);
            if (mode == 6) source(2);
            else Put(27, 371);
            PutText(40, mode == 6 ? "1" : "2");
            Put(41, 294);
            PutText(42, "HZ");
        } else {
            for (int line = 0; line <= 2; ++line) source(line);
            if (mode == 1 || mode == 3) Put(41, Glyph::MenuCursor);
            if (mode == 2 || mode == 3 || mode == 5) PutText(42, "PD");
            if (mode == 4 || mode == 5) Put(41, LcdGlyphFromChar('C'));
        }
    } else if (type == ItemType::Rtc) {
        box(477, 407, 371, 372);
        par();
        source(1);
        const auto* r = BlockAs<CRTC>(&block);
        const int mode = r ? r->m_nMode : 0;
        Put(17, 510);
        Put(28, 266);
        if (mode == 0) {
            Put(29, 408); Put(30, 266); Put(31, 408);
            PutText(41, "DD");
        } else {
            Put(29, 486); Put(30, 486); Put(31, 408);
            PutText(41, mode == 1 ? "WW" : "MD");
        }
    } else if (type == ItemType::Comparator) {
        box(373, 371, 371, 372);
        par();
        source(0);
        const auto* g = BlockAs<CComparator>(&block);
        // The picture follows the mode; a block that is not a CComparator is drawn as mode 0, and
        // modes other than 0 to 3 share the last picture.
        switch (g ? g->m_nMode : 0) {
        case 0:
            PutText(16, "Ay"); Put(18, Glyph::Minus); Put(19, LcdGlyphFromChar('R'));
            Put(28, 494); PutText(29, "Ax"); Put(31, 494);
            PutText(40, "Ay"); Put(42, 290); Put(43, LcdGlyphFromChar('R'));
            break;
        case 1: PutText(16, "Ax"); Put(29, 494); PutText(30, "Ay"); break;
        case 2: PutText(16, "Ax"); Put(29, 495); PutText(30, "Ay"); break;
        case 3: PutText(16, "Ref"); Put(29, 495); PutText(30, "Ax"); break;
        default: PutText(16, "Ref"); Put(29, 494); PutText(30, "Ax"); break;
        }
    }
}

// Opens the parameter page for this one block: the parameter list is cut down to it, and
// m_bParamFromBlockPage records that the page was entered from here. A block that is not in the
// diagram would give index -1 and an empty list.
void PanelProgramBrowser::OpenParamPageFromBlock(const CItemBase& block)
{
    const int index = d_.m_blockList.FindLabel(block.m_strLabel);
    s_.m_lcd[LcdSubmenu] = 2;
    s_.m_bParamFromBlockPage = 1;
    s_.m_nPanelBlock = index;
    s_.m_paramList.clear();
    if (index >= 0) s_.m_paramList.push_back(static_cast<std::size_t>(index));
    s_.m_nParamListPos = 0;
    params_.ShowBlockParamPage(index, -1, -1);
    // The cursor on the first field, one further when it holds a reference letter.
    int first = (block.m_nType == ItemType::Pwm || block.m_nType == ItemType::Link) ? 17 : 18;
    VisitBlock(block, Overloaded{[&](const CTimer&) { first = 28; },
                                 [&](const CCounter& c) { first = c.m_nMode == 7 ? 16 : 28; },
                                 [&](const CRTC& r) { first = r.m_nMode == 2 ? 28 : 29; },
                                 [&](const CComparator&) { first = 40; }, [](const auto&) {}});
    // This reads the page just drawn, so it must come after ShowBlockParamPage. A timer whose cell
    // 28 holds a reference letter starts at 29. Clock blocks are left out of the test.
    if (block.m_nType != ItemType::Rtc && IsRefLetterGlyph(s_.m_lcd[static_cast<std::size_t>(first)])) ++first;
    s_.m_nLcdCursor = first;
    RefreshGlyph();
    if (host_.IsSimulating()) host_.KillTimer(PanelTimer::OnlinePoll);
}

// Moves the cursor and walks between pages. On an output page the stops are cell 28 for the kind
// letter, 30 for the number, and the input lines; on other pages they are the label at 9 and the
// lines in column 0. LEFT leads towards the sources, RIGHT back to the block that is fed.
void PanelProgramBrowser::ProgramKey(PanelKey key)
{
    const CItemBase* block = PanelBrowserBlock();
    if (!block) return;
    const int type = block->m_nType;
    const bool output = InFamily(type, family::IoPage);
    const int cell = Cursor();
    // The cursor is set after drawing so that RefreshGlyph works on the new page; with no block
    // the old page and cursor stay.
    const auto show = [&](const CItemBase* b, int cursor) {
        if (!b) return;
        ShowBlockEditPage(*b);
        s_.m_nLcdCursor = cursor;
        RefreshGlyph();
    };
    const auto switchOutput = [&](bool up) {
        const int code = host_.ModelCode();
        if (cell == 28) {
            // Q Y M N H [L] [P] S, L only with data links, P only with PWM outputs.
            std::vector<int> order{0, 1, 2, 3, 4};
            if (code & 0x20) order.push_back(5);
            if (code & 0x04) order.push_back(6);
            order.push_back(7);
            auto it = std::find(order.begin(), order.end(), s_.m_nSinkKind);
            // A kind the model lacks is not in the list and counts as position 0. Without L and P
            // the list is 0, 1, 2, 3, 4, 7: UP from 4 gives 7, and DOWN from 0 also gives 7.
            std::size_t i = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
            i = up ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
            s_.m_nSinkKind = order[i];
            s_.m_nLabelNumber = 1;
        } else {
            const int count = std::max(host_.ModelItemCount(SinkLetters[static_cast<std::size_t>(s_.m_nSinkKind)]), 1);
            // The number wraps at both ends: with 8 items UP from 8 gives 1 and DOWN from 1 gives
            // 8. The count is at least 1, so a number remains even when the model reports no
            // items.
            const int n = s_.m_nLabelNumber;
            s_.m_nLabelNumber = up ? (n >= count ? 1 : n + 1) : (n <= 1 ? count : n - 1);
        }
        const std::string label = MakeSinkLabel(s_.m_nSinkKind, s_.m_nLabelNumber);
        show(FindOrCreatePanelBlock(static_cast<int>(SinkTypes[static_cast<std::size_t>(s_.m_nSinkKind)]), label), cell);
    };
    const auto walkToSource = [&] {
        const std::string label = GetInputSourceLabel(*block, (cell / 12) * 12);
        // Only function blocks, whose labels begin with B, can be walked into; at inputs, markers
        // and the like the walk ends.
        if (label.empty() || label[0] != 'B') return;
        // Pushed before the new page is drawn, because that page prints the end of the path on its
        // right and replaces the current label.
        s_.m_panelBlocks.push_back(block->m_strLabel);
        show(FindOrCreatePanelBlock(GetTypeOfLabel(label), label), 9);
    };
    const auto walkBack = [&] {
        if (s_.m_panelBlocks.empty()) return;
        // Copied before the pop, which destroys the string in the vector. The pop in turn comes
        // before drawing, so that the page names the block one step further along the path.
        const std::string label = s_.m_panelBlocks.back();
        s_.m_panelBlocks.pop_back();
        const CItemBase* b = FindBlock(label);
        if (!b) {
            const auto it = unlisted_.find(label);
            b = it == unlisted_.end() ? nullptr : it->second.get();
        }
        if (b) show(b, InFamily(b->m_nType, family::IoPage) ? 28 : 9);
    };
    // The input lines of a page, in the order UP visits them.
    std::vector<int> lines;
    if (type == ItemType::Timer) {
        const auto* t = BlockAs<CTimer>(block);
        const int mode = t ? t->m_nMode : 0;
        lines = (mode == 0 || mode == 4 || mode == 6) ? std::vector<int>{1, 3} : std::vector<int>{3, 2, 1};
    } else if (type == ItemType::Counter) {
        const auto* c = BlockAs<CCounter>(block);
        lines = c && c->m_nMode == 7 ? std::vector<int>{0, 3, 1} : std::vector<int>{0, 3, 2, 1};
    } else if (const auto info = FindItemType(type)) {
        for (const char line : info->browserLines) lines.push_back(line - '0');
    }
    const bool onLine = cell % 12 == 0 && std::find(lines.begin(), lines.end(), cell / 12) != lines.end();
    switch (key) {
    case PanelKey::Up:
    case PanelKey::Down: {
        const bool up = key == PanelKey::Up;
        if (output && (cell == 28 || cell == 30)) {
            switchOutput(up);
            break;
        }
        if (!output && type == ItemType::Comparator && cell == 9) {
            // From the label a comparator's page goes to its "Par" line (UP) or to its
            // input line (DOWN); on every other page the label ignores these keys.
            RestoreCursorCell();
            s_.m_nLcdCursor = up ? 36 : 0;
            RefreshGlyph();
            break;
        }
        // A page with a single line has nowhere to go, so the cursor stays.
        if (onLine && lines.size() > 1) {
            RestoreCursorCell();
            auto it = std::find(lines.begin(), lines.end(), cell / 12);
            auto i = static_cast<std::size_t>(it - lines.begin());
            // Adding size - 1 before the remainder steps back without the unsigned index falling
            // below 0.
            i = up ? (i + 1) % lines.size() : (i + lines.size() - 1) % lines.size();
            s_.m_nLcdCursor = lines[i] * 12;
            RefreshGlyph();
        }
        break;
    }
    case PanelKey::Left:
        if (output && cell == 30) {
            s_.m_nLcdCursor = 28;
        } else if ((output && cell == 28) || (!output && cell == 9)) {
            // From the label the cursor goes to the page's first input line: 0, 1 or 2 for outputs
            // by type, 0 for counters and comparators, 1 for the other blocks.
            s_.m_nLcdCursor = (output ? (type == ItemType::Pwm ? 0 : type == ItemType::Shift ? 1 : 2)
                                      : (type == ItemType::Counter || type == ItemType::Comparator) ? 0 : 1) * 12;
        } else if (onLine) {
            walkToSource();
            // walkToSource has placed the cursor itself when it found a block; otherwise the
            // cursor stays on its line.
            return;
        }
        break;
    case PanelKey::Right:
        if (output && onLine) s_.m_nLcdCursor = 28;
        else if (output && cell == 28) s_.m_nLcdCursor = 30;
        else if (!output && cell == 9) walkBack();
        else if (!output) s_.m_nLcdCursor = 9;
        break;
    case PanelKey::Ok:
        if ((!output && cell == 36 && InFamily(type, family::SettingsBlock))
            || (output && (cell == 28 || cell == 30) && InFamily(type, family::IoBlock))) {
            // Only a block of the diagram has parameters to show.
            if (FindBlock(block->m_strLabel)) OpenParamPageFromBlock(*block);
        }
        break;
    case PanelKey::Esc:
        // The path is not cleared here; StartPanelProgramEdit empties it and begins again at Q01.
        menu_.OpenMainMenu();
        break;
    default: break;
    }
}

} // namespace dorvik
