/*
 * Answers the small questions the editing operations keep asking: which block has a label, which
 * pin has an id or a number, and which mode decides a block's pins. Searches are linear and report
 * a miss as -1, null or an empty optional. TakeBlockNumbers is the one function here that changes
 * the diagram, taking numbers from its name pool and counting high-speed counters.
 */
#include "diagram/editor/EditorSupport.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <charconv>

namespace dorvik::editor {

// The block's mode must be set beforehand, since it decides between one and two timer numbers and
// whether a counter is high-speed. Other types are left alone.
void TakeBlockNumbers(Diagram& d, CItemBase& b)
{
    CNamePool* pool = d.m_pNamePool.get();
    const auto take = [&](NumberKind kind, int k) {
        std::vector<int> got = pool ? pool->TakeNumbers(kind, k) : std::vector<int>{};
        // Pads with zeros to exactly k entries, so got[0] and got[1] exist even without a pool. If
        // two are wanted and only 5 is left, the result is 5 and 0.
        got.resize(static_cast<std::size_t>(k), 0);
        return got;
    };
    if (b.m_nType == ItemType::Timer) {
        auto& t = *BlockAs<CTimer>(&b);
        const auto got = take(NumberKind::T, t.m_nMode == 6 ? 2 : 1);
        t.m_nTimerNo1 = got[0];
        if (t.m_nMode == 6) t.m_nTimerNo2 = got[1];
    } else if (b.m_nType == ItemType::Counter) {
        auto& c = *BlockAs<CCounter>(&b);
        if (c.IsHighSpeed()) ++d.m_nHsCounters;
        c.m_nCounterNo = take(NumberKind::C, 1)[0];
    } else if (b.m_nType == ItemType::Rtc) {
        BlockAs<CRTC>(&b)->m_nRtcNo = take(NumberKind::R, 1)[0];
    } else if (b.m_nType == ItemType::Comparator) {
        BlockAs<CComparator>(&b)->m_nComparatorNo = take(NumberKind::G, 1)[0];
    }
}

int BlockMode(const CItemBase& block)
{
    if (block.m_nType == ItemType::Timer) {
        return BlockAs<CTimer>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Counter) {
        return BlockAs<CCounter>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Comparator) {
        return BlockAs<CComparator>(&block)->m_nMode;
    } else if (block.m_nType == ItemType::Split) {
        return BlockAs<CSplitBlock>(&block)->m_bSecond;
    }
    return 0;
}

bool IsSplitLabel(std::string_view label)
{
    return !label.empty() && label.front() == '1';
}

// The whole text must be used up: "12" gives 12, while "3a", " 3", "+3", an empty text and a
// number too large for int give nothing. A leading minus is accepted.
std::optional<int> PinNumberValue(std::string_view text)
{
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return n;
}

std::optional<std::string> PartnerLabel(std::string_view label)
{
    const auto n = PinNumberValue(label);
    if (!n) return std::nullopt;
    // "102" gives "101" and "101" gives "102", so applying it twice leads back to the start.
    return std::to_string(*n % 2 == 0 ? *n - 1 : *n + 1);
}

CItemBase* FindBlock(CItemList& blocks, std::string_view label)
{
    return blocks.At(blocks.FindLabel(label));
}

const CItemBase* FindBlock(const CItemList& blocks, std::string_view label)
{
    return blocks.At(blocks.FindLabel(label));
}

// Differs from LastPinIndexById only when several pins share an id.
int FirstPinIndexById(const CPinList& pins, int id)
{
    const auto& all = pins.Pins();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].m_nId == id) return static_cast<int>(i);
    return -1;
}

int LastPinIndexById(const CPinList& pins, int id)
{
    const auto& all = pins.Pins();
    // The test compares before it decrements, so the unsigned index stops after 0 instead of
    // wrapping round.
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].m_nId == id) return static_cast<int>(i);
    return -1;
}

CPin* FirstPinById(CPinList& pins, int id)
{
    return pins.At(FirstPinIndexById(pins, id));
}

// The number is compared as text, so "2" does not match "02". The direction is needed because one
// block can have an input and an output with the same number, as a timer in mode 6 has with 2.
int FindBlockPin(const CPinList& pins, std::string_view label, std::string_view number, int direction)
{
    const auto& all = pins.Pins();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CPin& p = all[i];
        if (p.m_strLabel == label && p.PinNumber == number && p.PinDirection == direction)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace dorvik::editor
