#include "diagram/editor/EditorSupport.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <charconv>

namespace dorvik::editor {

int BlockMode(const CItemBase& block)
{
    switch (block.m_nType) {
    case static_cast<int>(ItemType::Timer): return static_cast<const CTimer&>(block).m_nMode;
    case static_cast<int>(ItemType::Counter): return static_cast<const CCounter&>(block).m_nMode;
    case static_cast<int>(ItemType::Comparator): return static_cast<const CComparator&>(block).m_nMode;
    case SplitBlockType: return static_cast<const CSplitBlock&>(block).m_bSecond;
    default: return 0;
    }
}

bool IsSplitLabel(std::string_view label)
{
    return !label.empty() && label.front() == '1';
}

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
    for (std::size_t i = all.size(); i-- > 0;)
        if (all[i].m_nId == id) return static_cast<int>(i);
    return -1;
}

CPin* FirstPinById(CPinList& pins, int id)
{
    return pins.At(FirstPinIndexById(pins, id));
}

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
