#include "diagram/view/DiagramLabels.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"

#include <array>
#include <charconv>

namespace dorvik {

namespace {

int PinNumberOf(const CPin& pin)
{
    int n = 0;
    const std::string& s = pin.PinNumber;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

int ModeOf(const CItemBase& block)
{
    return VisitBlock(block, Overloaded{[](const CTimer& t) { return t.m_nMode; },
                                        [](const CCounter& c) { return c.m_nMode; },
                                        [](const CComparator& g) { return g.m_nMode; },
                                        [](const CSplitBlock& s) { return s.m_bSecond; },
                                        [](const auto&) { return 0; }});
}

// normal, simulation, monitor
struct Triple {
    int normal, simulation, monitor;
};

// The state a picture is chosen by.
struct Shown {
    int value = 0;
    bool simulating = false;
};

PictureRef Pick(const Triple& t, Shown shown, int w = 48, int h = 48)
{
    const int id = shown.value == 0 ? t.normal : (shown.simulating ? t.simulation : t.monitor);
    return {id, w, h};
}

constexpr auto kAll = std::to_array<PictureRef>({
    {205}, {534}, {601}, {207}, {210}, {618}, {219}, {552}, {628}, {221}, {222}, {629}, {212}, {214}, {612},
    {743}, {745}, {744}, {225}, {532}, {610}, {781}, {782}, {783}, {577}, {535}, {611}, {630}, {631}, {632},
    {633}, {195}, {544}, {620}, {597}, {598}, {621}, {198}, {531}, {609}, {199}, {530}, {608}, {231}, {526},
    {604}, {188}, {527}, {605}, {189}, {537}, {614}, {190}, {538}, {613}, {191}, {541}, {617}, {192}, {539},
    {615}, {193}, {553}, {627}, {194}, {540}, {616},
    {206}, {517}, {230}, {543}, {619},
    {200}, {550}, {625}, {950}, {951}, {952}, {234}, {551}, {626},
    {201}, {528}, {606}, {515}, {529}, {607}, {202}, {546}, {622}, {203}, {523}, {602}, {245}, {525}, {603},
});
constexpr std::array<PictureRef, 6> kSplit = {{
    {574, 48, 24}, {548, 48, 24}, {623, 48, 24}, {575, 48, 24}, {549, 48, 24}, {624, 48, 24},
}};
std::array<PictureRef, kAll.size() + kSplit.size()> AllPictures()
{
    std::array<PictureRef, kAll.size() + kSplit.size()> out{};
    std::size_t i = 0;
    for (const PictureRef& p : kAll) out[i++] = p;
    for (const PictureRef& p : kSplit) out[i++] = p;
    return out;
}
const auto kEvery = AllPictures();

} // namespace

std::optional<std::string> BlockCaption(int type)
{
    static constexpr std::array<const char*, 30> captions = {
        "Input", "Analog Input", "1KHz Input", "Output", "X Input", "Y Output", "Marker", "N marker",
        "HMI", "PWM", "Shift", "Link", "High", "Low", "Pulse", "RS Trigger", "D", "d", "Timer", "Counter",
        "RTC", "Analog", "AND", "AND(Edge)", "NAND", "NAND(Edge)", "OR", "NOR", "XOR", "NOT"};
    if (type == SplitBlockType) return std::nullopt;
    if (type >= 2 && type <= 31) return std::string(captions[static_cast<std::size_t>(type - 2)]);
    return std::string();
}

std::string InputPinName(const CItemBase& owner, const CPin& pin)
{
    const int n = PinNumberOf(pin);
    const int m = ModeOf(owner);
    switch (static_cast<ItemType>(owner.m_nType)) {
    case ItemType::Output: case ItemType::YOut: case ItemType::Marker: case ItemType::NMarker:
    case ItemType::Pulse: case ItemType::Dif: case ItemType::Ddif:
    case ItemType::And: case ItemType::AndEdge: case ItemType::NAnd: case ItemType::NAndEdge:
    case ItemType::Or: case ItemType::NOr: case ItemType::XOr: case ItemType::Not:
        return pin.PinNumber;
    case ItemType::Hmi: case ItemType::Link: case ItemType::Rtc: return "En";
    case ItemType::Pwm: {
        static constexpr std::array<const char*, 4> names = {"En", "Sw1", "Sw2", "Sw3"};
        return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "";
    }
    case ItemType::Shift: return n == 1 ? "En" : n == 2 ? "CLK" : "";
    case ItemType::RsTrigger: return n == 1 ? "Set" : "Reset";
    case ItemType::Timer:
        if (n == 1) return m == 6 ? "Trig" : "En";
        if (n == 2) return (m == 0 || m == 4) ? "Pre" : m == 6 ? "Pre1" : "Res";
        if (n == 3) return m == 6 ? "Pre2" : "Pre";
        return "";
    case ItemType::Counter:
        if (m == 6) {
            static constexpr std::array<const char*, 4> names = {"Cnt", "En", "Res", "Pre"};
            return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "";
        }
        if (m == 7) {
            static constexpr std::array<const char*, 4> names = {"Cnt", "En", "T", "Up"};
            return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "Low";
        }
        {
            static constexpr std::array<const char*, 4> names = {"Cnt", "Dir", "Res", "Pre"};
            return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "";
        }
    case ItemType::Comparator:
        if (n == 1) return "En";
        if (n == 2) return "Ax";
        if (n == 3) return (m == 3 || m == 4) ? "Pre" : "Ay";
        if (n == 4) return "Pre";
        return "";
    default: return "";
    }
}

std::optional<std::string> OutputPinName(const CItemBase& owner, const CPin& pin)
{
    if (owner.m_nType != ItemType::Timer || ModeOf(owner) != 6) return std::nullopt;
    if (pin.PinNumber == "1") return std::string("On Time");
    if (pin.PinNumber == "2") return std::string("Off Time");
    return std::nullopt;
}

std::optional<PictureRef> BlockPicture(const CItemBase& block, int value, bool simulating)
{
    const Shown shown{value, simulating};
    const int m = ModeOf(block);
    switch (static_cast<ItemType>(block.m_nType)) {
    case ItemType::AnalogInput: return PictureRef{206};
    case ItemType::HsInput: return PictureRef{517};
    case ItemType::Pwm: return Pick({230, 543, 619}, shown);
    case ItemType::Timer:
        if (m == 6) return Pick({950, 951, 952}, shown);
        if (m == 0 || m == 4) return Pick({200, 550, 625}, shown);
        return Pick({234, 551, 626}, shown);
    case ItemType::Counter: return m == 7 ? Pick({515, 529, 607}, shown) : Pick({201, 528, 606}, shown);
    case ItemType::Rtc: return Pick({202, 546, 622}, shown);
    case ItemType::Comparator:
        if (m >= 0 && m <= 2) return Pick({203, 523, 602}, shown);
        if (m == 3 || m == 4) return Pick({245, 525, 603}, shown);
        return std::nullopt;
    case ItemType::Split:
        return m == 0 ? Pick({574, 548, 623}, shown, 48, 24) : Pick({575, 549, 624}, shown, 48, 24);
    default: break;
    }
    const auto id = BlockPictureId(block.m_nType, value, simulating);
    if (!id) return std::nullopt;
    return PictureRef{*id};
}

std::span<const PictureRef> AllBlockPictures() { return kEvery; }

} // namespace dorvik
