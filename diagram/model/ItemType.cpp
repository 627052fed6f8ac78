/*
 * Holds the constant table that describes the block types and answers lookups on it by type code.
 * The name and setting tables come first because the descriptors refer to them, and a compile-time
 * check then compares the pin counts with the pin shapes. Each query goes through FindItemType,
 * which searches the table and hands back a copy of one descriptor; the query then reads a field
 * or two and turns an unknown code, an unset field or a mode out of range into an empty answer.
 * Nothing here changes after compilation, so the functions share no mutable state and may be
 * called in any order.
 */
#include "diagram/model/ItemType.h"

#include <algorithm>
#include <array>

namespace dorvik {

namespace {

// Mode names by mode: each string names what the mode's rule does in a simulation.
constexpr std::array<int, 7> TimerModeNames{61566, 61447, 61448, 61449, 61450, 61451, 61452};
// The position in the list is the mode, so mode 4 reads 62100 and mode 7 reads 61552. Reordering
// entries would rename modes, and the length is also the limit ModeNameText checks a mode against.
// Keep it equal to the length of CounterSettingNames, or a mode would be known to one lookup and
// not to the other.
constexpr std::array<int, 8> CounterModeNames{61453, 61454, 61455, 61456, 62100, 62101, 61553, 61552};
// The numbers do not run in sequence, so a name has to be looked up here and cannot be computed
// from the mode.
constexpr std::array<int, 3> RtcModeNames{61999, 61458, 62001};
// Five modes, 0 to 4, without a matching table of setting names: the Comparator row leaves
// settingNames empty, so SettingNameTexts gives an empty list for each of these modes.
constexpr std::array<int, 5> ComparatorModeNames{61459, 61460, 61461, 61462, 61463};

// Setting names by mode: each string names what the setting sets in the mode's rule.
// Timers: the on-delay time of modes 0 and 1, the off-delay time of mode 2, the pulse
// time of mode 3, the on and off time of each flash of modes 4 and 5, and the on time and
// the off time of mode 6.
constexpr std::array<std::array<int, 3>, 7> TimerSettingNames{
    {{62220}, {62220}, {62222}, {62221}, {62223}, {62223}, {62210, 62211}}};
// Counters: the preset of modes 0 to 6; the gate time and the two limits of mode 7.
constexpr std::array<std::array<int, 3>, 8> CounterSettingNames{
    {{62226}, {62226}, {62226}, {62226}, {62226}, {62226}, {62226}, {62212, 62213, 62214}}};
// Clock switches: the switching times.
constexpr std::array<std::array<int, 3>, 3> RtcSettingNames{{{62226}, {62226}, {62226}}};

// The size is 31 because codes 2 to 31 make 30 rows and code 36 adds one. A larger size than the
// rows given would still compile and leave a default row of type 0 at the end, and FindItemType(0)
// would then succeed. Initializers must follow the order in which ItemTypeInfo declares its
// fields. A field left out keeps its default, and the lookups rely on that: deviceCode 0 means no
// code, pictures of 0 mean no fixed picture, listImage -1 means not listed.
constexpr std::array<ItemTypeInfo, 31> kTypes = {{
    // Input
    {.type = 2, .pins = 1, .prefix = "I", .families = family::Operand | family::Switchable | family::IoPage | family::Placeable,
      .shape = {1, 0}, .caption = "Input", .symbol = "I", .iconText = "I", .iconSides = 2, .palette = 0,
      .paletteOrder = 0, .toolCommand = 32878, .kindText = 61561, .listImage = 9, .pictures = {205, 534, 601},
      .nameKind = NameKind::I, .browserLines = "2"},
    // AnalogInput
    {.type = 3, .pins = 1, .prefix = "Ai", .families = family::Operand | family::IoPage | family::Placeable,
      .shape = {1, 0}, .caption = "Analog Input", .symbol = "AI", .iconText = "Ai", .iconSides = 2,
      .palette = 0, .paletteOrder = 1, .toolCommand = 32879, .kindText = 61562, .listImage = 10,
      .nameKind = NameKind::Ai, .browserLines = "2"},
    // HsInput
    {.type = 4, .pins = 1, .prefix = "HS-I", .families = family::Operand | family::IoPage | family::Placeable,
      .shape = {1, 0}, .caption = "1KHz Input", .symbol = "HS", .iconText = "HS", .iconSides = 2, .palette = 0,
      .paletteOrder = 2, .toolCommand = 32921, .kindText = 62144, .listImage = 11, .nameKind = NameKind::HsI,
      .browserLines = "2"},
    // Output
    {.type = 5, .pins = 2, .prefix = "Q",
      .families = family::Operand | family::IoPage | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "Output", .symbol = "Q", .iconText = "Q", .iconSides = 1, .palette = 0, .paletteOrder = 5,
      .toolCommand = 32880, .kindText = 61563, .listImage = 12, .pictures = {207, 210, 618},
      .nameKind = NameKind::Q, .browserPins = {1, 1, 1, 1}, .browserLines = "2"},
    // X
    {.type = 6, .pins = 1, .prefix = "X", .families = family::Operand | family::Switchable | family::IoPage | family::Placeable,
      .shape = {1, 0}, .caption = "X Input", .symbol = "X", .iconText = "X", .iconSides = 2, .palette = 0,
      .paletteOrder = 6, .toolCommand = 32883, .kindText = 61514, .listImage = 17, .pictures = {219, 552, 628},
      .nameKind = NameKind::X, .browserLines = "2"},
    // YOut
    {.type = 7, .pins = 2, .prefix = "Y",
      .families = family::Operand | family::IoPage | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "Y Output", .symbol = "Y", .iconText = "Y", .iconSides = 1, .palette = 0, .paletteOrder = 7,
      .toolCommand = 32884, .kindText = 61515, .listImage = 18, .pictures = {221, 222, 629},
      .nameKind = NameKind::Y, .browserPins = {1, 1, 1, 1}, .browserLines = "2"},
    // Marker
    {.type = 8, .pins = 2, .prefix = "M",
      .families = family::Operand | family::Switchable | family::IoPage | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "Marker", .symbol = "M", .iconText = "M", .iconSides = 3, .palette = 0, .paletteOrder = 8,
      .toolCommand = 32881, .kindText = 61525, .listImage = 13, .pictures = {212, 214, 612},
      .nameKind = NameKind::M, .browserPins = {1, 1, 1, 1}, .browserLines = "2"},
    // NMarker
    {.type = 9, .pins = 2, .prefix = "N",
      .families = family::Operand | family::Switchable | family::IoPage | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "N marker", .symbol = "N", .iconText = "N", .iconSides = 3, .palette = 0, .paletteOrder = 9,
      .toolCommand = 33016, .kindText = 61571, .listImage = 14, .pictures = {743, 745, 744},
      .nameKind = NameKind::N, .browserPins = {1, 1, 1, 1}, .browserLines = "2"},
    // Hmi
    {.type = 10, .pins = 1, .prefix = "H", .families = family::IoBlock | family::IoPage | family::Placeable,
      .shape = {0, 1}, .caption = "HMI", .symbol = "HMI", .iconText = "H", .iconSides = 1, .palette = 2,
      .paletteOrder = 4, .toolCommand = 32885, .kindText = 61516, .listImage = 19, .pictures = {225, 532, 610},
      .nameKind = NameKind::H, .otherInput = "En", .browserPins = {1, 1, 1, 1}, .browserLines = "2"},
    // Pwm
    {.type = 11, .pins = 4, .prefix = "P", .families = family::IoBlock | family::IoPage | family::Placeable,
      .shape = {0, 4}, .caption = "PWM", .symbol = "PWM", .iconText = "P", .iconSides = 3, .palette = 2,
      .paletteOrder = 5, .toolCommand = 32886, .kindText = 61517, .listImage = 20, .nameKind = NameKind::P,
      .inputNames = {"En", "Sw1", "Sw2", "Sw3"}, .browserPins = {1, 2, 3, 4}, .browserLines = "0321"},
    // Shift
    {.type = 12, .pins = 2, .prefix = "S", .families = family::IoBlock | family::IoPage | family::Placeable,
      .shape = {0, 2}, .caption = "Shift", .symbol = "SHF", .iconText = "S", .iconSides = 1, .palette = 2,
      .paletteOrder = 6, .toolCommand = 33038, .kindText = 62169, .listImage = 30, .pictures = {781, 782, 783},
      .nameKind = NameKind::S, .inputNames = {"En", "CLK"}, .browserPins = {0, 1, 2, 3}, .browserLines = "12"},
    // Link
    {.type = 13, .pins = 1, .prefix = "L", .families = family::IoBlock | family::IoPage | family::Placeable,
      .shape = {0, 1}, .caption = "Link", .symbol = "LNK", .iconText = "L", .iconSides = 3, .palette = 0,
      .paletteOrder = 10, .toolCommand = 32887, .kindText = 62139, .listImage = 21,
      .pictures = {577, 535, 611}, .nameKind = NameKind::L, .otherInput = "En", .browserPins = {1, 1, 1, 1},
      .browserLines = "2"},
    // HighInput
    {.type = 14, .pins = 1, .prefix = "High", .families = family::ConstantInput | family::Placeable,
      .shape = {1, 0}, .caption = "High", .symbol = "H", .iconText = "1", .iconSides = 2, .palette = 0,
      .paletteOrder = 3, .toolCommand = 32977, .kindText = 62145, .listImage = 15, .pictures = {630, 631, 632},
      .browserLines = "1"},
    // LowInput
    {.type = 15, .pins = 1, .prefix = "Low", .families = family::ConstantInput | family::Placeable,
      .shape = {1, 0}, .caption = "Low", .symbol = "L", .iconText = "0", .iconSides = 2, .palette = 0,
      .paletteOrder = 4, .toolCommand = 32978, .kindText = 62146, .listImage = 16, .pictures = {633, 633, 633},
      .browserLines = "1"},
    // Pulse
    {.type = 16, .pins = 2, .prefix = "B", .deviceCode = 'A',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "Pulse", .symbol = "PLS", .iconText = "\u238D", .iconSides = 3, .palette = 1,
      .paletteOrder = 11, .toolCommand = 32896, .kindText = 61527, .listImage = 7, .pictures = {195, 544, 620},
      .loopInputs = 1,
      .browserPins = {0, 1, 2, 3}, .browserLines = "1",
      .panelFrame = {477, 407, 371, 472},
      .panelFace = {{{4, "P"}, {16, {}, 265}, {17, {}, 342}, {18, {}, 265}, {19, {}, 342}, {28, {}, 266}, {29, {}, 486}, {30, {}, 267}, {31, {}, 342}}}},
    // RsTrigger
    {.type = 17, .pins = 3, .prefix = "B", .deviceCode = '8',
      .families = family::FunctionBlock | family::Placeable, .shape = {1, 2}, .caption = "RS Trigger",
      .symbol = "RS", .iconText = "RS", .iconSides = 3, .palette = 1, .paletteOrder = 10, .toolCommand = 32971,
      .kindText = 62143, .listImage = 8, .pictures = {597, 598, 621}, .loopInputs = 2, .inputNames = {"Set"},
      .otherInput = "Reset", .browserPins = {0, 1, 2, 3}, .browserLines = "12",
      .panelFrame = {477, 407, 407, 472},
      .panelFace = {{{17, "S"}, {29, "R"}}}},
    // Dif
    {.type = 18, .pins = 2, .prefix = "B",
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "D", .symbol = "D", .iconText = "\u2191", .iconSides = 3, .palette = 1, .paletteOrder = 8,
      .toolCommand = 32899, .pictures = {198, 531, 609}, .browserPins = {0, 1, 2, 3}, .browserLines = "1",
      .panelFrame = {477, 407, 371, 472},
      .panelFace = {{{17, "D"}}}},
    // Ddif
    {.type = 19, .pins = 2, .prefix = "B",
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "d", .symbol = "d", .iconText = "\u2193", .iconSides = 3, .palette = 1, .paletteOrder = 9,
      .toolCommand = 32900, .pictures = {199, 530, 608}, .browserPins = {0, 1, 2, 3}, .browserLines = "1",
      .panelFrame = {477, 407, 371, 472},
      .panelFace = {{{17, "d"}}}},
    // Timer
    {.type = 20, .pins = 2, .prefix = "B", .deviceCode = 'T',
      .families = family::FunctionBlock | family::SettingsBlock | family::Placeable, .caption = "Timer",
      .symbol = "T", .iconText = "T", .iconSides = 3, .palette = 2, .paletteOrder = 0, .toolCommand = 32901,
      .kindText = 61557, .listImage = 0, .numberKind = NumberKind::T, .browserPins = {0, 1, 2, 3},
      .modeNames = TimerModeNames, .settingNames = TimerSettingNames},
    // Counter
    {.type = 21, .pins = 4, .prefix = "B", .deviceCode = 'C',
      .families = family::FunctionBlock | family::SettingsBlock | family::Placeable, .caption = "Counter",
      .symbol = "C", .iconText = "C", .iconSides = 3, .palette = 2, .paletteOrder = 1, .toolCommand = 32907,
      .kindText = 61558, .listImage = 2, .numberKind = NumberKind::C, .browserPins = {1, 2, 3, 0},
      .modeNames = CounterModeNames, .settingNames = CounterSettingNames},
    // Rtc
    {.type = 22, .pins = 2, .prefix = "B", .deviceCode = 'R',
      .families = family::FunctionBlock | family::SettingsBlock | family::Placeable, .shape = {1, 1},
      .caption = "RTC", .symbol = "RTC", .iconText = "R", .iconSides = 3, .palette = 2, .paletteOrder = 2,
      .toolCommand = 32906, .kindText = 61560, .listImage = 4,
      .loopInputs = 1, .numberKind = NumberKind::R, .otherInput = "En",
      .browserPins = {1, 1, 1, 1}, .browserLines = "13", .modeNames = RtcModeNames,
      .settingNames = RtcSettingNames},
    // Comparator
    {.type = 23, .pins = 4, .prefix = "B", .deviceCode = 'G',
      .families = family::FunctionBlock | family::SettingsBlock | family::Placeable, .caption = "Analog",
      .symbol = "A", .iconText = "G", .iconSides = 3, .palette = 2, .paletteOrder = 3, .toolCommand = 32908,
      .kindText = 61559, .listImage = 6, .loopInputs = 1, .numberKind = NumberKind::G, .browserPins = {1, 2, 3, 0},
      .browserLines = "03", .modeNames = ComparatorModeNames},
    // And
    {.type = 24, .pins = 4, .prefix = "B", .deviceCode = '1',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "AND", .symbol = "&", .iconText = "&", .iconSides = 3, .palette = 1, .paletteOrder = 0,
      .toolCommand = 32888, .kindText = 61518, .listImage = 22, .pictures = {231, 526, 604}, .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{17, "AND"}}}},
    // AndEdge
    {.type = 25, .pins = 4, .prefix = "B", .deviceCode = '2',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "AND(Edge)", .symbol = "&", .iconText = "&\u2191", .iconSides = 3, .palette = 1,
      .paletteOrder = 1, .toolCommand = 32889, .kindText = 61520, .listImage = 23, .pictures = {188, 527, 605},
      .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{17, "AND"}, {30, {}, 496}, {31, {}, 265}}}},
    // NAnd
    {.type = 26, .pins = 4, .prefix = "B", .deviceCode = '3',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "NAND", .symbol = "&", .iconText = "&\u0305", .iconSides = 3, .palette = 1, .paletteOrder = 2,
      .toolCommand = 32890, .kindText = 61519, .listImage = 24, .pictures = {189, 537, 614}, .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{16, "NAND"}}}},
    // NAndEdge
    {.type = 27, .pins = 4, .prefix = "B", .deviceCode = '4',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "NAND(Edge)", .symbol = "&", .iconText = "&\u0305\u2191", .iconSides = 3, .palette = 1,
      .paletteOrder = 3, .toolCommand = 32891, .kindText = 61521, .listImage = 25, .pictures = {190, 538, 613},
      .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{16, "NAND"}, {30, {}, 497}, {31, {}, 265}}}},
    // Or
    {.type = 28, .pins = 4, .prefix = "B", .deviceCode = '5',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "OR", .symbol = "\u22651", .iconText = "\u22651", .iconSides = 3, .palette = 1,
      .paletteOrder = 4, .toolCommand = 32892, .kindText = 61522, .listImage = 26, .pictures = {191, 541, 617},
      .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{17, "OR"}}}},
    // NOr
    {.type = 29, .pins = 4, .prefix = "B", .deviceCode = '6',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 3},
      .caption = "NOR", .symbol = "\u22651", .iconText = "\u22651\u0305", .iconSides = 3, .palette = 1,
      .paletteOrder = 5, .toolCommand = 32893, .kindText = 61523, .listImage = 27, .pictures = {192, 539, 615},
      .loopInputs = 3,
      .browserPins = {0, 1, 2, 3}, .browserLines = "321",
      .panelFrame = {477, 407, 407, 372},
      .panelFace = {{{16, "NOR"}}}},
    // XOr
    {.type = 30, .pins = 3, .prefix = "B", .deviceCode = '7',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 2},
      .caption = "XOR", .symbol = "=1", .iconText = "=1", .iconSides = 3, .palette = 1, .paletteOrder = 6,
      .toolCommand = 32894, .kindText = 61526, .listImage = 28, .pictures = {193, 553, 627}, .loopInputs = 2,
      .browserPins = {0, 1, 2, 3}, .browserLines = "12",
      .panelFrame = {477, 407, 407, 472},
      .panelFace = {{{17, "XOR"}}}},
    // Not
    {.type = 31, .pins = 2, .prefix = "B", .deviceCode = '9',
      .families = family::FunctionBlock | family::NumberedPins | family::Placeable, .shape = {1, 1},
      .caption = "NOT", .symbol = "1", .iconText = "1\u0305", .iconSides = 3, .palette = 1, .paletteOrder = 7,
      .toolCommand = 32895, .kindText = 61524, .listImage = 29, .pictures = {194, 540, 616}, .loopInputs = 1,
      .browserPins = {0, 1, 2, 3}, .browserLines = "1",
      .panelFrame = {477, 407, 371, 472},
      .panelFace = {{{17, "NOT"}}}},
    // Split
    {.type = 36, .pins = 1, .families = family::Split, .browserLines = "1"},
}};

// A type whose pins do not depend on a mode has as many pins at creation as its shape.
constexpr bool ShapesMatchPins()
{
    // A shape of 0 and 0 marks a type whose mode decides its pins, so it is passed over: Counter
    // has 4 pins but no shape, and comparing them would fail. For the rest the sum must agree, as
    // with RsTrigger, where 1 output and 2 inputs give 3 pins.
    for (const ItemTypeInfo& t : kTypes)
        if ((t.shape.outputs != 0 || t.shape.inputs != 0) && t.shape.outputs + t.shape.inputs != t.pins) return false;
    return true;
}
// Runs the check while compiling, so a row whose pins and shape disagree stops the build instead
// of giving a block the wrong number of pins at run time.
static_assert(ShapesMatchPins());

} // namespace

// The span points straight at the constant table, so nothing is copied and it stays valid for the
// whole run. The rows come in ascending code order, but a row's index is not its code: index 0 is
// code 2 and index 30 is code 36.
std::span<const ItemTypeInfo> AllItemTypes() { return kTypes; }

// Indexes the type's own list of mode names. Type 22 with mode 1 gives 61458, while type 22 with
// mode 3 gives 0 because that list has three entries.
int ModeNameText(int type, int mode)
{
    const auto info = FindItemType(type);
    // A type without modes has an empty span, so its size of 0 rejects every mode and needs no
    // test of its own. The negative test has to come before the cast, which would turn -1 into a
    // huge unsigned number.
    if (!info || mode < 0 || static_cast<std::size_t>(mode) >= info->modeNames.size()) return 0;
    return info->modeNames[static_cast<std::size_t>(mode)];
}

// Picks the row of the mode and copies out its used entries, so the length of the result is the
// number of named settings. Timer mode 6 gives 62210 and 62211, timer mode 0 gives only 62220, and
// counter mode 7 gives three numbers.
std::vector<int> SettingNameTexts(int type, int mode)
{
    const auto info = FindItemType(type);
    // Guards the row index in the same way as ModeNameText. A Comparator also ends here, since its
    // span of setting names is empty even though its modes have names.
    if (!info || mode < 0 || static_cast<std::size_t>(mode) >= info->settingNames.size()) return {};
    // Each row has room for three numbers, and a shorter row such as {62220} is filled up with
    // zeros. The loop drops those zeros, so callers never receive 0 as a string number.
    std::vector<int> names;
    for (const int id : info->settingNames[static_cast<std::size_t>(mode)])
        if (id != 0) names.push_back(id);
    return names;
}

// Searches by the stored type code and does not use the code as an index, because the codes start
// at 2 and jump from 31 to 36. The other lookups in this file build on it, so a new row in the
// table is enough to make a type known to them.
std::optional<ItemTypeInfo> FindItemType(int type)
{
    const auto* it = std::find_if(kTypes.begin(), kTypes.end(),
                                  [type](const ItemTypeInfo& t) { return t.type == type; });
    // Reached for codes with no row, such as 0, 1, 32 to 35 and negative numbers. Callers must
    // test the result before reading it.
    if (it == kTypes.end()) {
        return std::nullopt;
    }
    // Copies the whole descriptor into the optional. Its string views and spans still refer to
    // string literals and to the constant tables above, so they stay valid after the copy is gone.
    return *it;
}

bool IsBlockType(int type)
{
    return FindItemType(type).has_value();
}

// Several flags can be combined in one question, and the type must have them all. Asking for
// FunctionBlock and SettingsBlock together is true for Timer and false for And, which has only the
// first.
bool InFamily(int type, unsigned families)
{
    const auto info = FindItemType(type);
    // Comparing with the full mask is what demands every flag; testing for a nonzero result would
    // accept a single match. With And the masked value is 16 while the mask is 48, so the answer
    // is false. A mask of 0 is true for any known type, and an unknown code is false whatever the
    // mask.
    return info && (info->families & families) == families;
}

// The returned view points at a string literal, not into the local copy of the descriptor, so it
// may be kept after the call.
std::string_view GetOperandPrefix(int type)
{
    const auto info = FindItemType(type);
    // Two cases share this fallback: a code with no row, and the split block, whose row has no
    // prefix. A result of "B" therefore does not show that the code is a function block or even a
    // known type; use InFamily or IsBlockType for that.
    if (!info || info->prefix.empty()) {
        return "B";
    }
    return info->prefix;
}

std::optional<char> DeviceBlockCode(int type)
{
    const auto info = FindItemType(type);
    // The comparison is with the number 0, the default of the field, not with the digit character
    // '0'. Rows without a deviceCode end here, among them the operands, the I/O blocks, Dif, Ddif
    // and Split.
    if (!info || info->deviceCode == 0) {
        return std::nullopt;
    }
    return info->deviceCode;
}

// The frame kind is separate from the block code even where the characters look alike: And has the
// code '1' but the frame kind '0', while Timer has the code 'T' and the frame kind '1'.
std::optional<char> DeviceFrameKind(int type)
{
    // Asking for the block code first keeps types that send none from falling through to '0'
    // below. Dif, for example, is a function block without a code and gets no frame kind.
    if (!DeviceBlockCode(type)) {
        return std::nullopt;
    }
    return InFamily(type, family::SettingsBlock) ? '1' : '0';
}

std::optional<int> BlockPictureId(int type, int value, bool simulating)
{
    const auto info = FindItemType(type);
    // The first picture stands for the whole set: when it is 0 the type has no fixed pictures, and
    // the answer is empty whatever the value. A new row with pictures must therefore fill the
    // first entry, or its other two are never used.
    if (!info || info->pictures[0] == 0) {
        return std::nullopt;
    }
    // With a value of 0 the simulating flag makes no difference. Any other value, negative ones
    // included, counts as on.
    if (value == 0) {
        return info->pictures[0];
    }
    // For Input this gives 534 while simulating and 601 otherwise, against 205 when the value is
    // 0. LowInput lists 633 three times, so its picture is the same in every state.
    return simulating ? info->pictures[1] : info->pictures[2];
}

} // namespace dorvik
