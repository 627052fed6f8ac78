#pragma once
// The block type codes of a function-block diagram and what each type fixes: its pin
// count at creation, its label prefix, its block code in the relay program, its
// parameter dialog template, the tool command that places it and its pictures.
#include <compare>
#include <optional>
#include <string_view>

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
// `type >= ItemType::Timer && type <= ItemType::Comparator`.
constexpr bool operator==(int code, ItemType type) { return code == static_cast<int>(type); }
constexpr std::strong_ordering operator<=>(int code, ItemType type) { return code <=> static_cast<int>(type); }

inline constexpr int FirstBlockType = 2;
inline constexpr int LastPlainBlockType = 31; // 2..31 are made by the editor's factory
inline constexpr int SplitBlockType = 36;

// The fixed facts of one block type.
struct ItemTypeInfo {
    int type = 0;
    std::string_view className;
    int pins = 0;                   // inputs and output together, at creation
    std::string_view prefix;        // OperandPrefix; empty for the split block
    char deviceCode = 0;            // DeviceBlockCode; 0 when the type sends none
    int dialogTemplate = 0;         // 0: no parameter dialog
    int toolCommand = 0;
};

// The facts of a type code 2..31 or 36; nothing for any other code.
std::optional<ItemTypeInfo> FindItemType(int type);
// True for 2..31 and 36.
bool IsBlockType(int type);

// The label prefix of a type: "I", "Ai", "HS-I", "Q", "X", "Y", "M", "N", "H", "P",
// "S", "L", "High", "Low" for 2..15 and "B" for every other code.
std::string_view GetOperandPrefix(int type);

// The one-character code of a block in the relay program, if the type has one.
std::optional<char> DeviceBlockCode(int type);
// The frame character that precedes the device code: '0' for the simple function
// blocks (16, 17, 24..31), '1' for timer, counter, clock and comparator (20..23).
std::optional<char> DeviceFrameKind(int type);

// The picture number of a block by type and state: the normal picture when value is 0,
// else the simulation picture while simulating, else the monitor picture. Nothing for
// the types that draw themselves (3, 4, 11, 20..23, 36) and for unknown codes.
std::optional<int> BlockPictureId(int type, int value, bool simulating);

} // namespace dorvik
