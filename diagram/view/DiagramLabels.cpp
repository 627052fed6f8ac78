/*
 * Turns a block's type, mode and run-time value into pin names, captions and picture numbers. The
 * naming and picture functions first reduce the block to one mode number, handle the types that
 * depend on it or have fixed pictures, and leave the rest to the type's descriptor. Picture
 * numbers chosen here by mode are also kept in a table, which joins the descriptors' pictures in
 * the list of all pictures.
 */
#include "diagram/view/DiagramLabels.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/Overloaded.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace dorvik {

namespace {

// Reads the leading digits of the pin's text. Text that does not start with a number leaves 0,
// which matches no numbered name.
int PinNumberOf(const CPin& pin)
{
    int n = 0;
    const std::string& s = pin.PinNumber;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

// For a split block the result is its half, not a mode: 0 selects the first half's pictures. Types
// without a mode fall to the generic case and give 0, so callers must test the type before relying
// on the number.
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

// Any value other than 0 counts as energised, negative ones too. A timer in mode 0 with value 1
// shows 550 while simulating and 625 while monitoring; with value 0 it shows 200 either way.
PictureRef Pick(const Triple& t, Shown shown, int w = 48, int h = 48)
{
    const int id = shown.value == 0 ? t.normal : (shown.simulating ? t.simulation : t.monitor);
    return {id, w, h};
}

// The pictures of the types that the descriptors do not give, by mode.
constexpr auto kByMode = std::to_array<PictureRef>({
    {206}, {517}, {230}, {543}, {619},
    {200}, {550}, {625}, {950}, {951}, {952}, {234}, {551}, {626},
    {201}, {528}, {606}, {515}, {529}, {607}, {202}, {546}, {622}, {203}, {523}, {602}, {245}, {525}, {603},
    {574, 48, 24}, {548, 48, 24}, {623, 48, 24}, {575, 48, 24}, {549, 48, 24}, {624, 48, 24},
});

std::vector<PictureRef> AllPictures()
{
    std::vector<PictureRef> out;
    // An id of 0 in a descriptor is an empty slot, and types may share a picture, so each id is
    // taken once.
    for (const ItemTypeInfo& t : AllItemTypes())
        for (const int id : t.pictures)
            if (id != 0 && std::none_of(out.begin(), out.end(), [id](const PictureRef& p) { return p.id == id; }))
                out.push_back({id});
    // The table has to hold every id that BlockPicture names itself; one added there alone would
    // be absent from AllBlockPictures.
    out.insert(out.end(), kByMode.begin(), kByMode.end());
    return out;
}

} // namespace

std::optional<std::string> BlockCaption(int type)
{
    if (InFamily(type, family::Split)) return std::nullopt;
    const auto info = FindItemType(type);
    return std::string(info ? info->caption : std::string_view());
}

// An empty result means the pin has no name. Names go by pin number and mode: pin 2 of a timer is
// "Pre" in modes 0 and 4, "Pre1" in mode 6 and "Res" otherwise.
std::string InputPinName(const CItemBase& owner, const CPin& pin)
{
    const int n = PinNumberOf(pin);
    const int m = ModeOf(owner);
    // The types whose names follow their mode; every other type's are in its descriptor.
    const int type = owner.m_nType;
    if (type == ItemType::Timer) {
        if (n == 1) return m == 6 ? "Trig" : "En";
        if (n == 2) return (m == 0 || m == 4) ? "Pre" : m == 6 ? "Pre1" : "Res";
        if (n == 3) return m == 6 ? "Pre2" : "Pre";
        return "";
    }
    if (type == ItemType::Counter) {
        if (m == 6) {
            static constexpr std::array<const char*, 4> names = {"Cnt", "En", "Res", "Pre"};
            return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "";
        }
        if (m == 7) {
            static constexpr std::array<const char*, 4> names = {"Cnt", "En", "T", "Up"};
            // In this mode every pin outside 1 to 4 is "Low", also one whose number could not be
            // read; the other counter modes give an empty name there.
            return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "Low";
        }
        static constexpr std::array<const char*, 4> names = {"Cnt", "Dir", "Res", "Pre"};
        return n >= 1 && n <= 4 ? names[static_cast<std::size_t>(n - 1)] : "";
    }
    if (type == ItemType::Comparator) {
        if (n == 1) return "En";
        if (n == 2) return "Ax";
        if (n == 3) return (m == 3 || m == 4) ? "Pre" : "Ay";
        if (n == 4) return "Pre";
        return "";
    }
    const auto info = FindItemType(owner.m_nType);
    if (!info) return "";
    if (info->families & family::NumberedPins) return pin.PinNumber;
    // Pin numbers start at 1 and the names at index 0. A number out of range or an empty entry
    // falls through to the type's common name.
    if (n >= 1 && n <= static_cast<int>(info->inputNames.size()) && !info->inputNames[static_cast<std::size_t>(n - 1)].empty())
        return std::string(info->inputNames[static_cast<std::size_t>(n - 1)]);
    return std::string(info->otherInput);
}

// Compares the pin's text itself, so "01" would not count as output 1.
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
    // The types whose pictures follow their mode or are drawn for them; every other
    // type's pictures are in its descriptor.
    const int type = block.m_nType;
    // These two types look the same in every state, so value is ignored.
    if (type == ItemType::AnalogInput) return PictureRef{206};
    if (type == ItemType::HsInput) return PictureRef{517};
    if (type == ItemType::Pwm) return Pick({230, 543, 619}, shown);
    if (type == ItemType::Timer) {
        if (m == 6) return Pick({950, 951, 952}, shown);
        if (m == 0 || m == 4) return Pick({200, 550, 625}, shown);
        return Pick({234, 551, 626}, shown);
    }
    if (type == ItemType::Counter) return m == 7 ? Pick({515, 529, 607}, shown) : Pick({201, 528, 606}, shown);
    if (type == ItemType::Rtc) return Pick({202, 546, 622}, shown);
    if (type == ItemType::Comparator) {
        if (m >= 0 && m <= 2) return Pick({203, 523, 602}, shown);
        if (m == 3 || m == 4) return Pick({245, 525, 603}, shown);
        return std::nullopt;
    }
    // The halves are 24 pixels high, so the size is passed along instead of the 48 by 48 default.
    if (type == ItemType::Split)
        return m == 0 ? Pick({574, 548, 623}, shown, 48, 24) : Pick({575, 549, 624}, shown, 48, 24);
    const auto id = BlockPictureId(block.m_nType, value, simulating);
    if (!id) return std::nullopt;
    return PictureRef{*id};
}

// Built on the first call and never changed afterwards, so the returned span stays valid.
std::span<const PictureRef> AllBlockPictures()
{
    static const std::vector<PictureRef> every = AllPictures();
    return every;
}

} // namespace dorvik
