/*
 * Turns diagram blocks into list texts. BuildRowOrder makes labels and looks them up with
 * FindListedBlock to get block indices, BuildRows formats a row for each listed block through
 * BuildRow, and RowDetails composes the description from that finished row, without going back to
 * the block. OrderLabels and ResolveOrder carry an order across an edit by label, since indices
 * may move. No state is kept between calls, and display words come from the string table by
 * number.
 */
#include "diagram/dialogs/BlockListRows.h"

#include "diagram/dialogs/BlockDialogModels.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/ItemType.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace dorvik {

namespace {

// Six decimals are printed, so 2.5 becomes 2.500000, and most callers cut that text. The cut drops
// digits without rounding: 9.876 cut to four characters is 9.87.
std::string printfF(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t utf8Length(const std::string& s)
{
    // UTF-8 continuation bytes have the form 10xxxxxx and give 0x80 under this mask, so leaving
    // them out counts one per character.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string lead(const std::string& s, std::size_t n) { return s.substr(0, n); }

std::string join(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

struct KindStep {
    const char* prefix;
    int type;
    int CModelInfo::*count;
};

// The sequence here is the list order, not that of the type numbers: type 13 comes before 10.
// prefixOf reads the same table, so a changed prefix changes which blocks BuildRowOrder finds.
constexpr std::array<KindStep, 12> OperandSteps = {{
    {"I0", 2, &CModelInfo::m_nInputs},
    {"Ai0", 3, &CModelInfo::m_nAnalogInputs},
    {"HS-I0", 4, &CModelInfo::m_nInputs},
    {"Q0", 5, &CModelInfo::m_nOutputs},
    {"X0", 6, &CModelInfo::m_nXInputs},
    {"Y0", 7, &CModelInfo::m_nYOutputs},
    {"L0", 13, &CModelInfo::m_nLinks},
    {"H0", 10, &CModelInfo::m_nTextDisplays},
    {"M0", 8, &CModelInfo::m_nMarkers},
    {"N0", 9, &CModelInfo::m_nNMarkers},
    {"P0", 11, &CModelInfo::m_nPwm},
    {"S0", 12, &CModelInfo::m_nShift},
}};

// High0 and Low0 stand outside the table because no model count limits them. An unknown type gives
// an empty text, not null, so a string can be built from the result.
const char* prefixOf(int type)
{
    for (const KindStep& k : OperandSteps)
        if (k.type == type) return k.prefix;
    if (type == ItemType::HighInput) return "High0";
    if (type == ItemType::LowInput) return "Low0";
    return "";
}

std::string timeBaseText(int base, const platform::StringTable& s)
{
    switch (base) {
    case 0: return "0.01" + s.text(61471);
    case 1: return "0.1" + s.text(61471);
    case 2: return "1" + s.text(61471);
    default: return "1" + s.text(61479);
    }
}

} // namespace

std::string MakeOperandLabel(int n, int itemType)
{
    std::string label = prefixOf(itemType);
    if (n >= 1 && n <= 9) label += static_cast<char>('0' + n);
    else if (n >= 10 && n <= 15) label += static_cast<char>('A' + n - 10);
    return label;
}

// The result is an index into blocks, not a position in among. When several blocks bear the label,
// the order of among decides which one is found.
int FindListedBlock(const CItemList& blocks, const std::vector<int>& among, const std::string& label)
{
    for (int index : among) {
        const CItemBase* b = blocks.At(index);
        if (b && b->m_nType != SplitBlockType && b->m_strLabel == label) return index;
    }
    return -1;
}

std::vector<int> BuildRowOrder(const CItemList& blocks, const std::vector<int>& among, const CModelInfo& model)
{
    std::vector<int> order;
    const auto add = [&](const std::string& label) {
        const int found = FindListedBlock(blocks, among, label);
        if (found >= 0) order.push_back(found);
    };
    // Numbers run from 1 up to and including the model's count, so a count of 8 looks for I01 to
    // I08. A label that no block bears adds nothing.
    for (const KindStep& k : OperandSteps)
        for (int n = 1; n <= model.*k.count; ++n) add(MakeOperandLabel(n, k.type));

    // The constants by their whole number, then the function blocks B01 to B99 and
    // those numbered beyond, among the searched blocks only.
    const auto byNumber = [&](std::string_view prefix, int from) {
        std::vector<std::pair<int, std::string>> found;
        for (int index : among) {
            const CItemBase* b = blocks.At(index);
            if (!b || !b->m_strLabel.starts_with(prefix)) continue;
            const int number = LabelNumberAfter(b->m_strLabel, prefix.size());
            if (number >= from) found.emplace_back(number, b->m_strLabel);
        }
        // Sorting by number puts B205 before B1000, which a sort by text would not. Equal numbers
        // stay in the order of among.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < found.size(); ++i)
            if (from == 0 || i == 0 || found[i].second != found[i - 1].second) add(found[i].second);
    };
    byNumber("High", 0);
    byNumber("Low", 0);
    // Numbers below 10 get a zero, as in B07. The pass after this one starts at 100 so that these
    // blocks are not added again.
    for (int n = 1; n <= 99; ++n) add((n <= 9 ? "B0" : "B") + std::to_string(n));
    byNumber("B", 100);
    return order;
}

std::vector<std::string> OrderLabels(const CItemList& blocks, const std::vector<int>& order)
{
    std::vector<std::string> labels;
    for (int index : order)
        if (const CItemBase* b = blocks.At(index)) labels.push_back(b->m_strLabel);
    return labels;
}

std::vector<int> ResolveOrder(const CItemList& blocks, const std::vector<std::string>& labels)
{
    // The whole diagram is searched, even if the order came from a selection, because old indices
    // may now point at other blocks.
    std::vector<int> all(blocks.Count());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<int> order;
    for (const std::string& label : labels) {
        const int found = FindListedBlock(blocks, all, label);
        if (found >= 0) order.push_back(found);
    }
    return order;
}

std::string FormatTimerPreset(double preset, int base)
{
    const std::string f = printfF(preset);
    switch (base) {
    case 0: return lead(f, preset < 10.0 ? 4 : 5);
    case 1: return lead(f, preset < 10.0 ? 3 : preset < 100.0 ? 4 : 5);
    default: return std::to_string(static_cast<int>(preset));
    }
}

// Pads on the right to five characters, the width RowDetails counts on for its columns; 250 gets
// two spaces. A longer number is kept whole.
std::string FormatPwmColumn(int value)
{
    std::string s = std::to_string(value);
    if (s.size() < 5) s.append(5 - s.size(), ' ');
    return s;
}

std::optional<BlockListRow> BuildRow(const CItemBase& block, int blockIndex, const platform::StringTable& s)
{
    BlockListRow r;
    r.m_nType = block.m_nType;
    r.m_nBlockIndex = blockIndex;
    r.m_strComment = block.m_strComment;
    r.m_strItemText = block.m_strLabel;
    const auto plain = [&](int image, int name) {
        r.m_nImage = image;
        r.m_strTypeName = s.text(name);
    };
    const auto modeItem = [&](int modeText) { r.m_strItemText = block.m_strLabel + " " + s.text(modeText); };

    // Every listed type's image and kind are in its descriptor; the types with settings
    // or a mode add their columns.
    const auto info = FindItemType(block.m_nType);
    if (!info || info->listImage < 0) return std::nullopt;
    plain(info->listImage, info->kindText);
    // The type number selects the class asked of BlockAs, and the result is dereferenced at once,
    // so m_nType must agree with the block's real class.
    const int type = block.m_nType;
    if (type == ItemType::HsInput) {
        r.m_strValue1 = std::to_string(BlockAs<CHSInput>(&block)->m_nFrequency);
    } else if (type == ItemType::Pwm) {
        const auto& p = *BlockAs<CPWM>(&block);
        for (std::size_t k = 0; k < 8; ++k) {
            r.m_strPeriod[k] = FormatPwmColumn(p.m_nPeriod[k]);
            r.m_strWidth[k] = FormatPwmColumn(p.m_nWidth[k]);
        }
    } else if (type == ItemType::Shift) {
        const auto& sh = *BlockAs<CShift>(&block);
        r.m_strShiftKind = sh.m_nOutputKind == 0 ? "Q" : "Y";
        r.m_strShiftSteps = std::to_string(sh.m_nOutputs);
    } else if (type == ItemType::Link) {
        // Item kinds 0 to 4 select strings 61540 to 61544: kind 2 with first item 3 gives string
        // 61542 followed by 3.
        const auto& l = *BlockAs<CLink>(&block);
        r.m_strModeNo = s.text(l.m_nMode == 0 ? 61550 : 61551);
        // The kinds without a name of their own (N markers) show the number alone.
        r.m_strLinkOperand =
            (l.m_nItemKind >= 0 && l.m_nItemKind <= 4 ? s.text(61540 + l.m_nItemKind) : std::string()) +
            std::to_string(l.m_nFirstItem);
        r.m_strLinkCount = std::to_string(l.m_nLength);
        r.m_strLinkFirstBit = std::to_string(l.m_nFirstWord);
    } else if (type == ItemType::Timer) {
        const auto& t = *BlockAs<CTimer>(&block);
        if (t.m_nMode == 1 || t.m_nMode == 2 || t.m_nMode == 5) r.m_nImage = 1;
        modeItem(ModeNameText(block.m_nType, t.m_nMode));
        // The shown number counts from 1, m_nMode from 0. RowDetails tests the shown one, so its
        // timer mode 7 is m_nMode 6 here.
        r.m_nModeNo = t.m_nMode + 1;
        r.m_strModeNo = std::to_string(r.m_nModeNo);
        r.m_strTimeBase1 = timeBaseText(t.m_nTimeBase1, s);
        r.m_strTimeBase2 = timeBaseText(t.m_nTimeBase2, s);
        r.m_strValue1 = FormatTimerPreset(t.m_fPreset1, t.m_nTimeBase1);
        r.m_strValue2 = FormatTimerPreset(t.m_fPreset2, t.m_nTimeBase2);
    } else if (type == ItemType::Counter) {
        const auto& c = *BlockAs<CCounter>(&block);
        if (c.m_nMode == 7) r.m_nImage = 3;
        modeItem(ModeNameText(block.m_nType, c.m_nMode));
        r.m_nModeNo = c.m_nMode + 1;
        r.m_strModeNo = std::to_string(r.m_nModeNo);
        r.m_strValue1 = std::to_string(c.m_nPreset);
        r.m_strFixedTime = lead(printfF(c.m_fFixedTime), c.m_fFixedTime < 10.0f ? 4 : 5);
        r.m_strUpper = std::to_string(c.m_nUpper);
        r.m_strLower = std::to_string(c.m_nLower);
    } else if (type == ItemType::Rtc) {
        const auto& t = *BlockAs<CRTC>(&block);
        modeItem(ModeNameText(block.m_nType, t.m_nMode));
        r.m_nModeNo = t.m_nMode + 1;
        r.m_strModeNo = std::to_string(r.m_nModeNo);
        // Days 0 to 6 select strings 61483 to 61489. A value outside gives an empty name, but the
        // hyphen remains.
        const auto day = [&](int d) { return d >= 0 && d <= 6 ? s.text(61483 + d) : std::string(); };
        r.m_strDays = day(t.m_nDayFrom) + "-" + day(t.m_nDayTo);
        // Times and dates are both filled whatever the mode; RowDetails shows years and dates for
        // mode number 3, days and times otherwise.
        r.m_strOnTime = std::to_string(t.m_nOnHour) + ":" + std::to_string(t.m_nOnMinute);
        r.m_strOffTime = std::to_string(t.m_nOffHour) + ":" + std::to_string(t.m_nOffMinute);
        r.m_strYears = t.m_strOnYear + "-" + t.m_strOffYear;
        r.m_strOnDate = std::to_string(t.m_nOnMonth) + "." + std::to_string(t.m_nOnDay);
        r.m_strOffDate = std::to_string(t.m_nOffMonth) + "." + std::to_string(t.m_nOffDay);
    } else if (type == ItemType::Comparator) {
        const auto& c = *BlockAs<CComparator>(&block);
        if (c.m_nMode >= 3) r.m_nImage = 5;
        modeItem(ModeNameText(block.m_nType, c.m_nMode));
        r.m_strModeNo = std::to_string(c.m_nMode + 1);
        r.m_strValue1 = lead(printfF(c.m_fReference), 4);
    }
    return r;
}

// Missing blocks and unlisted types are dropped, so a row's position can differ from its place in
// order. m_nBlockIndex leads from a row back to its block.
std::vector<BlockListRow> BuildRows(const CItemList& blocks, const std::vector<int>& order,
                                    const platform::StringTable& strings)
{
    std::vector<BlockListRow> rows;
    for (int index : order) {
        const CItemBase* b = blocks.At(index);
        if (!b) continue;
        if (auto row = BuildRow(*b, index, strings)) rows.push_back(std::move(*row));
    }
    return rows;
}

std::string RowDetails(const BlockListRow& r, const platform::StringTable& s)
{
    const auto t = [&](int n) { return s.text(n); };
    const std::string comment2 = "  " + r.m_strComment;
    if (r.m_nType == ItemType::HsInput) {
        return join({r.m_strTypeName, t(61467) + r.m_strValue1, t(61482), comment2});
    } else if (r.m_nType == ItemType::Pwm) {
        const std::string l = t(61538);
        // Heading and values must take equal width. A heading of 4 characters plus g is 4 + 2, a
        // padded period plus f is 5 + 1, both 6; with 3 characters it is 3 + 4 and 5 + 2, both 7.
        // The test on len also keeps the unsigned subtractions from wrapping.
        const std::size_t len = utf8Length(l);
        const std::string g = len >= 4 ? "  " : std::string(7 - len, ' ');
        const std::string f = len >= 4 ? std::string(len - 3, ' ') : "  ";
        std::vector<std::string> lines = {r.m_strTypeName,
                                          t(61535) + " " + t(61536) + " " + t(61537) + "  " + l + g + t(61539)};
        for (int k = 0; k < 8; ++k) {
            // The three bits of k label the line, highest first: k = 5 gives 1, 0, 1.
            const auto bit = [&](int b) { return std::string(1, (k >> b) & 1 ? '1' : '0'); };
            lines.push_back(" " + bit(2) + "   " + bit(1) + "   " + bit(0) + "   " +
                            r.m_strPeriod[static_cast<std::size_t>(k)] + f + r.m_strWidth[static_cast<std::size_t>(k)]);
        }
        lines.push_back(t(61482));
        lines.push_back(comment2);
        return join(lines);
    } else if (r.m_nType == ItemType::Shift) {
        return join({r.m_strTypeName, t(62171) + r.m_strShiftKind, t(62170) + r.m_strShiftSteps, t(61482), comment2});
    } else if (r.m_nType == ItemType::Link) {
        return join({r.m_strTypeName, t(61480) + r.m_strModeNo, t(62142) + r.m_strLinkCount,
                     t(62140) + r.m_strLinkOperand, t(62141) + r.m_strLinkFirstBit, t(61482), comment2});
    } else if (r.m_nType == ItemType::Timer) {
        // Mode number 7 has two time bases and presets, each pair under its own heading; the other
        // modes show the first pair alone.
        if (r.m_nModeNo != 7)
            return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(61468) + " " + r.m_strTimeBase1,
                         t(61467) + " " + r.m_strValue1, t(61482), " " + r.m_strComment});
        return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(61469), "  " + t(61468) + " " + r.m_strTimeBase1,
                     "  " + t(61467) + " " + r.m_strValue1, t(61470), "  " + t(61468) + " " + r.m_strTimeBase2,
                     "  " + t(61467) + " " + r.m_strValue2, t(61482), comment2});
    } else if (r.m_nType == ItemType::Counter) {
        if (r.m_nModeNo != 8)
            return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(61467) + " " + r.m_strValue1, t(61482),
                         r.m_strComment});
        return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(62136) + " " + r.m_strFixedTime,
                     t(62137) + " " + r.m_strUpper, t(62138) + " " + r.m_strLower, t(61482), r.m_strComment});
    } else if (r.m_nType == ItemType::Rtc) {
        if (r.m_nModeNo != 3)
            return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(61570) + " " + r.m_strDays,
                         t(61467) + " " + r.m_strOnTime, t(61467) + " " + r.m_strOffTime, t(61482), r.m_strComment});
        return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(62205) + " " + r.m_strYears,
                     t(61467) + " " + r.m_strOnDate, t(61467) + " " + r.m_strOffDate, t(61482), r.m_strComment});
    } else if (r.m_nType == ItemType::Comparator) {
        return join({r.m_strTypeName, t(61480) + " " + r.m_strModeNo, t(61467) + " " + r.m_strValue1 + t(61490),
                     t(61482), comment2});
    }
    return join({r.m_strTypeName, t(61482), comment2});
}

} // namespace dorvik
