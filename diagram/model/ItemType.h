#pragma once
// The block type codes of a function-block diagram and one descriptor per type with
// what the type fixes: its families, pins, label prefix, block code in the relay
// program, tool, captions, symbols, texts, pictures and its program browser lines.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace dorvik {

// Block type codes. The same number is the editor tool, the file record type, the
// simulation switch and the key of the parameter dialog. 0, 1 and 35 are editor tools
// only; 32 to 34 name nothing.
enum class ItemType : int {
    Input = 2,
    AnalogInput = 3,
    HsInput = 4,
    Output = 5,
    X = 6,
    YOut = 7,
    Marker = 8,
    NMarker = 9,
    Hmi = 10,
    Pwm = 11,
    Shift = 12,
    Link = 13,
    HighInput = 14,
    LowInput = 15,
    Pulse = 16,
    RsTrigger = 17,
    Dif = 18,
    Ddif = 19,
    Timer = 20,
    Counter = 21,
    Rtc = 22,
    Comparator = 23,
    And = 24,
    AndEdge = 25,
    NAnd = 26,
    NAndEdge = 27,
    Or = 28,
    NOr = 29,
    XOr = 30,
    Not = 31,
    Split = 36,
};

// A type code as blocks and files hold it (an int) compared with a named type, so that
// a comparison names the type: `block.m_nType == ItemType::Timer`,
// `type == ItemType::Split`.
constexpr bool operator==(int code, ItemType type) { return code == static_cast<int>(type); }

inline constexpr int FirstBlockType = 2;
inline constexpr int SplitBlockType = 36;

// The kinds of operand name a block takes from the model's pool, in table order, and
// the kinds of number.
enum class NameKind { I, Ai, Q, X, Y, H, L, M, N, P, S, HsI };
enum class NumberKind { T, C, R, G };
inline constexpr std::size_t NameKindCount = 12;
inline constexpr std::size_t NumberKindCount = 4;

// The families a block type belongs to, as flags of its descriptor. Each says what the
// types of the family share; code asks for the family, never for a range of codes.
namespace family {
// Inputs, outputs and markers named from the model's operands (I, Ai, HS-I, Q, X, Y, M,
// N): edited in the operand dialog.
inline constexpr unsigned Operand = 1u << 0;
// The inputs fixed high or low.
inline constexpr unsigned ConstantInput = 1u << 1;
// HMI, PWM, shift and data link: blocks without an output that hold settings of their
// own; the panel edits them on its I/O block pages and the arrangement starts from them.
inline constexpr unsigned IoBlock = 1u << 2;
// Shown by the panel's program browser and block pages as an I/O page (the block with
// its sources, switchable to another operand), not as a function block page: the
// operands and the I/O blocks.
inline constexpr unsigned IoPage = 1u << 3;
// A function block, labelled "B": counted against the model's function block limit;
// the connection rules walk their links when they look for loops.
inline constexpr unsigned FunctionBlock = 1u << 4;
// Timer, counter, clock switch and comparator: the function blocks with settings. Sent
// in frames of kind '1', their settings drawn and printed under the body, shown on text
// displays, on the panel's parameter page and kept as working copies in a simulation.
inline constexpr unsigned SettingsBlock = 1u << 5;
// Input pins named by their numbers ("1", "2", ...).
inline constexpr unsigned NumberedPins = 1u << 6;
// Placed by the editor's block tools and made by its factory (all but the split block).
inline constexpr unsigned Placeable = 1u << 7;
// A half of a split pair.
inline constexpr unsigned Split = 1u << 8;
// Inputs, expansion inputs, markers and N markers: the blocks whose state the user
// switches by clicking them while simulating.
inline constexpr unsigned Switchable = 1u << 9;
} // namespace family

// The pins of a type whose pins do not depend on a mode: outputs "0", "1", ... first,
// then inputs "1".."inputs". Both 0 where the mode decides (timer, counter, comparator,
// split block).
struct PinShape {
    int outputs = 0;
    int inputs = 0;
};

// A mark on the panel's block page of a logic block: a text from a cell on, or else one
// glyph at a cell. A cell of -1 marks nothing.
struct PanelMark {
    int cell = -1;
    std::string_view text;
    int glyph = 0;
};

// The fixed facts of one block type. Texts shown in the chosen language are string
// numbers; the captions, symbols and pin names are the same in every language.
struct ItemTypeInfo {
    int type = 0;
    int pins = 0;                   // inputs and output together, at creation
    std::string_view prefix;        // OperandPrefix; empty for the split block
    char deviceCode = 0;            // DeviceBlockCode; 0 when the type sends none
    unsigned families = 0;          // family:: flags
    PinShape shape;
    std::string_view caption;       // BlockCaption, over the block in the view
    std::string_view symbol;        // the symbol on the block's picture
    std::string_view iconText;      // the text of its tool picture (UTF-8)
    int iconSides = 0;              // pin stubs of the tool picture: 1 left, 2 right, 3 both
    int palette = -1;               // 0 inputs and outputs, 1 logic, 2 function blocks
    int paletteOrder = 0;           // place in its palette
    int toolCommand = 0;            // the command of its block tool
    int kindText = 0;               // string of its kind (block list, printout, block info)
    int listImage = -1;             // its image in the block list; -1: not listed
    std::array<int, 3> pictures{};  // normal, simulation, monitor; 0: chosen by mode
    int loopInputs = 0;             // inputs 1..n the connection rules' loop walk follows
                                    // (timer and counter: by mode)
    std::optional<NameKind> nameKind;
    std::optional<NumberKind> numberKind;
    // Input pin names by number from 1 (empty past the list: otherInput), unless the
    // type has NumberedPins or its names depend on its mode (timer, counter, comparator).
    std::array<std::string_view, 4> inputNames{};
    std::string_view otherInput;
    // The panel's program browser: the input pin drawn on each of the LCD's four lines
    // (0: none) and the lines the UP key visits in turn (as digits; empty where the mode
    // decides).
    std::array<int, 4> browserPins{};
    std::string_view browserLines;
    // The block page of a logic block without settings: the glyphs of its frame (cells 3,
    // 15, 27, 39), then its inputs from line 1 and the marks that name it.
    std::array<int, 4> panelFrame{};
    std::array<PanelMark, 9> panelFace{};
    // The string of each mode's name, by mode, for the blocks with settings (timer,
    // counter, clock switch, comparator). The dialogs, the block list, the screen editor
    // and the printout all show these, so a mode reads the same wherever it is named.
    std::span<const int> modeNames;
    // By mode, the strings that name the settings the mode's rule takes (what each one
    // sets in the rule), in the order of the settings; 0 after the last. Timer, counter
    // and clock switch; the comparator's settings are the operands of its rule.
    std::span<const std::array<int, 3>> settingNames;
};

// Every block type, in code order.
std::span<const ItemTypeInfo> AllItemTypes();
// True when the type code is a block type of every one of the families.
bool InFamily(int type, unsigned families);

// The facts of a type code 2..31 or 36; nothing for any other code.
std::optional<ItemTypeInfo> FindItemType(int type);
// True for 2..31 and 36.
bool IsBlockType(int type);

// The string of the name of a block's mode (what the mode's rule does); 0 for a type
// without modes or a mode the type does not have.
int ModeNameText(int type, int mode);
inline int ModeNameText(ItemType type, int mode) { return ModeNameText(static_cast<int>(type), mode); }

// The strings naming the settings of a block's mode, in order; empty for a type without
// named settings or a mode the type does not have.
std::vector<int> SettingNameTexts(int type, int mode);

// The label prefix of a type: "I", "Ai", "HS-I", "Q", "X", "Y", "M", "N", "H", "P",
// "S", "L", "High", "Low" for 2..15 and "B" for every other code.
std::string_view GetOperandPrefix(int type);

// The one-character code of a block in the relay program, if the type has one.
std::optional<char> DeviceBlockCode(int type);
// The frame character that precedes the device code: '1' for the function blocks with
// settings (timer, counter, clock switch, comparator), '0' for the others that send one.
std::optional<char> DeviceFrameKind(int type);

// The picture number of a block by type and state: the normal picture when value is 0,
// else the simulation picture while simulating, else the monitor picture. Nothing for
// the types that draw themselves (3, 4, 11, 20..23, 36) and for unknown codes.
std::optional<int> BlockPictureId(int type, int value, bool simulating);

} // namespace dorvik
