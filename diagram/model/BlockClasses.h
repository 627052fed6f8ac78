#pragma once
// The block classes by type code, each with the parameter words of its own. A class whose
// file record carries words of its own names them once, in file order and with the
// values a file may hold, in its static `Fields`: the ".vfx" reader and writer, the
// checks of a file read and Clone all go through that list. A class's Clone copies the
// base fields every clone keeps (CItemBase::CopyCloneFields) and the fields of its list.
// The current values, counts and working copies of the blocks are no words of theirs:
// they are kept in the simulation's run-time table. The parameter text under a block is
// a query (ParamText), which the painter and the printout ask with the run-time words.
#include "diagram/model/CItemBase.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace dorvik {

// The values a file may hold in one field of a block's record: a number from `low` to
// `high`, called `what` in the reason a file is refused. A rule without a name takes any
// value.
struct FieldRule {
    std::string_view what;
    int low = 0;
    int high = 0;
    bool Checked() const { return !what.empty(); }
};

// A class's field list is a static function template
//     template <class V, class... Self> static void Fields(V&& v, Self&... self)
// that calls v(rule, self.field...) once per field, in file order: with one block to
// read or write it, with a clone and its original to copy it. A field is an int, a float,
// a byte, a string or an array of one of these.

// The first block of a field-list call: a rule that depends on a field listed before
// takes it from here.
template <class T, class... Rest>
T& FirstBlock(T& first, Rest&...)
{
    return first;
}

// Copies a field of the list from the original into the clone.
struct CopyField {
    template <class T>
    void operator()(const FieldRule&, T& to, const T& from) const
    {
        to = from;
    }
};

// Shared by every class: make a fresh block and copy the base fields into it.
template <class T>
std::unique_ptr<T> CloneBase(const T& from)
{
    auto copy = std::make_unique<T>();
    copy->CopyCloneFields(from);
    return copy;
}

// A fresh block with the base fields and the fields of its class's list.
template <class T>
std::unique_ptr<T> CloneFields(const T& from)
{
    auto copy = CloneBase(from);
    T::Fields(CopyField{}, *copy, from);
    return copy;
}

// A class with no words of its own.
template <ItemType T>
class CPlainBlock final : public CItemBase {
public:
    static constexpr ItemType Type = T;
    CPlainBlock() : CItemBase(static_cast<int>(T)) {}
    std::unique_ptr<CItemBase> Clone() const override { return CloneBase(*this); }
};

// Inputs, expansion inputs, markers and N markers: the blocks whose state the user
// switches by hand while simulating (the flag of that is a run-time word, m_bUserSet).
template <ItemType T>
class CUserSetBlock final : public CItemBase {
public:
    static constexpr ItemType Type = T;
    CUserSetBlock() : CItemBase(static_cast<int>(T)) {}
    std::unique_ptr<CItemBase> Clone() const override { return CloneBase(*this); }
};

using CInput = CUserSetBlock<ItemType::Input>;
using CX = CUserSetBlock<ItemType::X>;
using CMarker = CUserSetBlock<ItemType::Marker>;
using CNMarker = CUserSetBlock<ItemType::NMarker>;
using COutput = CPlainBlock<ItemType::Output>;
using CYOut = CPlainBlock<ItemType::YOut>;
using CPulse = CPlainBlock<ItemType::Pulse>;
using CRSTrigger = CPlainBlock<ItemType::RsTrigger>;
using CDif = CPlainBlock<ItemType::Dif>;
using CDdif = CPlainBlock<ItemType::Ddif>;
using CAnd = CPlainBlock<ItemType::And>;
using CAndEdge = CPlainBlock<ItemType::AndEdge>;
using CNAnd = CPlainBlock<ItemType::NAnd>;
using CNAndEdge = CPlainBlock<ItemType::NAndEdge>;
using COR = CPlainBlock<ItemType::Or>;
using CNOR = CPlainBlock<ItemType::NOr>;
using CXOR = CPlainBlock<ItemType::XOr>;
using CNOT = CPlainBlock<ItemType::Not>;

// A constant input: one pin from construction.
template <ItemType T>
class CConstantInput final : public CItemBase {
public:
    static constexpr ItemType Type = T;
    CConstantInput() : CItemBase(static_cast<int>(T)) { m_nPins = 1; }
    std::unique_ptr<CItemBase> Clone() const override { return CloneBase(*this); }
};
using CHighInput = CConstantInput<ItemType::HighInput>;
using CLowInput = CConstantInput<ItemType::LowInput>;

// Set and reset exist as classes with no type code; nothing places them.
class CSet final : public CItemBase {
public:
    CSet() : CItemBase(0) {}
    std::unique_ptr<CItemBase> Clone() const override { return CloneBase(*this); }
};
class CReset final : public CItemBase {
public:
    CReset() : CItemBase(0) {}
    std::unique_ptr<CItemBase> Clone() const override { return CloneBase(*this); }
};

class CAinput final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::AnalogInput;
    CAinput() : CItemBase(static_cast<int>(Type)) { m_nPins = 1; }
    std::unique_ptr<CItemBase> Clone() const override;
    // The line drawn under the block: "value:" and the value with two decimals.
    std::string ValueLine() const;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_fValue...);
    }

    float m_fValue = 0.0f;     // the set value in volts, kept in the file
};

class CHSInput final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::HsInput;
    CHSInput() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_nFrequency...);
    }

    int m_nFrequency = 1;     // Hz, kept in the file
};

inline constexpr std::size_t ScreenCells = 48;
inline constexpr int BlankGlyph = 279;

class CHMI final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Hmi;
    CHMI();
    std::unique_ptr<CItemBase> Clone() const override;

    // The hidden flag, then per cell its byte and its glyph.
    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_bHidden...);
        for (std::size_t i = 0; i < ScreenCells; ++i) {
            v(FieldRule{}, self.m_chCells[i]...);
            v(FieldRule{}, self.m_nCellGlyph[i]...);
        }
    }

    int m_bHidden = 0; // nonzero: the panel skips this display
    std::array<int, ScreenCells> m_nCellGlyph{};
    std::array<std::uint8_t, ScreenCells> m_chCells{};
};

class CPWM final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Pwm;
    CPWM() : CItemBase(static_cast<int>(Type)) { m_nPeriod.fill(1); }
    std::unique_ptr<CItemBase> Clone() const override;
    // Built only while the output is on; otherwise the stored text.
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_nWidth...);
        v(FieldRule{}, self.m_nPeriod...);
    }

    std::array<int, 8> m_nWidth{};
    std::array<int, 8> m_nPeriod{};
    // The setting (0 to 7) the relay's program takes: sent and read by the transfers and
    // set on the panel; the simulation and the monitor set it from the inputs.
    int m_nSetting = 0;
};

class CShift final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Shift;
    CShift() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_nOutputKind...);
        v(FieldRule{"The length", 1, 8}, self.m_nOutputs...);
    }

    int m_nOutputKind = 0; // 0 the outputs Q, otherwise the expansion outputs Y
    int m_nOutputs = 8;    // 1 to 8
};

// A data link. Its first word is one word with one meaning seen from two sides: 0 the
// block sends its I/O states into the link bits of its own station's group (the group
// follows the station number), 1 it receives from a group the user chooses.
class CLink final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Link;
    CLink() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{}, self.m_nMode...);
        v(FieldRule{"The operand kind", 0, 5}, self.m_nItemKind...);
        v(FieldRule{"The first operand", 1, MaxOperandCount}, self.m_nFirstItem...);
        v(FieldRule{"The link group", 0, 7}, self.m_nStationSlot...);
        v(FieldRule{"The bit count", 1, 8}, self.m_nLength...);
        // A bit count out of its range is refused by its own rule; held to it here, the
        // bound of the first bit stays a number.
        v(FieldRule{"The first link bit", 1, 65 - std::clamp(FirstBlock(self...).m_nLength, 1, 8)},
          self.m_nFirstWord...);
    }

    int m_nMode = 0;
    int m_nItemKind = 0;   // 0 I, 1 X, 2 Q, 3 Y, 4 M, 5 N
    int m_nFirstItem = 1;  // number of the first operand
    int m_nStationSlot = 0; // the group of link bits, station number mod 8 in mode 0
    int m_nLength = 8;     // operands and bits, 1 to 8
    int m_nFirstWord = 1;  // first link bit 1 to 64; first bit + length at most 65
};

class CSplitBlock final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Split;
    CSplitBlock() : CItemBase(static_cast<int>(Type)) { m_nPins = 1; }
    std::unique_ptr<CItemBase> Clone() const override; // keeps no parameter text

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{"The half", 0, 1}, self.m_bSecond...);
    }

    int m_bSecond = 0; // which block of the split pair: 0 first, 1 second
};

class CTimer final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Timer;
    CTimer() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{"The mode", 0, 6}, self.m_nMode...);
        v(FieldRule{"The time base", 0, 3}, self.m_nTimeBase1...);
        v(FieldRule{"The second time base", 0, 3}, self.m_nTimeBase2...);
        v(FieldRule{}, self.m_fPreset1...);
        v(FieldRule{}, self.m_fPreset2...);
        v(FieldRule{}, self.m_nTimerNo1...);
        v(FieldRule{}, self.m_nTimerNo2...);
    }

    int m_nMode = 0;      // 0 to 6; mode 6 times twice
    int m_nTimeBase1 = 0; // 0 0.01 s, 1 0.1 s, 2 1 s, 3 1 min
    int m_nTimeBase2 = 0;
    float m_fPreset1 = 0.0f;
    float m_fPreset2 = 0.0f;
    int m_nTimerNo1 = 0;
    int m_nTimerNo2 = 0; // mode 6 only; -1 once given back
};

class CCounter final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Counter;
    CCounter() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;
    // Modes 6 and 7 count a high-speed input.
    bool IsHighSpeed() const { return m_nMode == 6 || m_nMode == 7; }

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{"The mode", 0, 7}, self.m_nMode...);
        v(FieldRule{}, self.m_nPreset...);
        v(FieldRule{}, self.m_nUpper...);
        v(FieldRule{}, self.m_nLower...);
        v(FieldRule{}, self.m_fFixedTime...);
        v(FieldRule{}, self.m_nCounterNo...);
    }

    int m_nPreset = 0;
    int m_nMode = 0; // 0 to 7
    float m_fFixedTime = 0.0f; // mode 7 gate time in seconds
    int m_nLower = 0;
    int m_nUpper = 0;
    int m_nCounterNo = 0;
};

class CRTC final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Rtc;
    CRTC() : CItemBase(static_cast<int>(Type)) {}
    std::unique_ptr<CItemBase> Clone() const override;
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{"The mode", 0, 2}, self.m_nMode...);
        v(FieldRule{}, self.m_nDayFrom...);
        v(FieldRule{}, self.m_nDayTo...);
        v(FieldRule{}, self.m_nOffMinute...);
        v(FieldRule{}, self.m_nOffHour...);
        v(FieldRule{}, self.m_nOnMinute...);
        v(FieldRule{}, self.m_nOnHour...);
        v(FieldRule{}, self.m_nOffDay...);
        v(FieldRule{}, self.m_nOffMonth...);
        v(FieldRule{}, self.m_strOffYear...);
        v(FieldRule{}, self.m_nOnDay...);
        v(FieldRule{}, self.m_nOnMonth...);
        v(FieldRule{}, self.m_strOnYear...);
        v(FieldRule{}, self.m_nRtcNo...);
    }

    int m_nMode = 0; // 0 and 1 weekdays and times, 2 dates
    int m_nDayFrom = 0; // 0 Sunday to 6 Saturday
    int m_nDayTo = 0;
    std::string m_strOffYear = "03";
    std::string m_strOnYear = "03";
    int m_nOffDay = 1;
    int m_nOffHour = 0;
    int m_nOffMinute = 0;
    int m_nOffMonth = 1;
    int m_nOnDay = 1;
    int m_nOnHour = 0;
    int m_nOnMinute = 0;
    int m_nOnMonth = 1;
    int m_nRtcNo = 0;
};

class CComparator final : public CItemBase {
public:
    static constexpr ItemType Type = ItemType::Comparator;
    CComparator() : CItemBase(static_cast<int>(Type)) { m_nPins = 4; }
    std::unique_ptr<CItemBase> Clone() const override;
    std::string ParamText(const BlockRunState& run, RunModes modes) const override;

    template <class V, class... Self>
    static void Fields(V&& v, Self&... self)
    {
        v(FieldRule{"The mode", 0, 4}, self.m_nMode...);
        v(FieldRule{}, self.m_fReference...);
        v(FieldRule{}, self.m_nParam...);
        v(FieldRule{}, self.m_nComparatorNo...);
    }

    int m_nMode = 0; // 0 to 4
    float m_fReference = 0.0f;
    int m_nParam = 1; // the three-digit field of the dialog; kept, not used
    int m_nComparatorNo = 0;
};

// Calls f with std::type_identity<T> of the block class T of a type code, and gives back
// what f gives; without a class for the code (codes 32 to 35, unknown codes), calls
// f(std::type_identity<CItemBase>). This is the one switch from a type code to its block
// class: the factory and VisitBlock go through it. It has no default, so a new type code
// is not built until it has its case.
template <class F>
decltype(auto) VisitItemType(int type, F&& f)
{
    switch (static_cast<ItemType>(type)) {
    case ItemType::Input: return f(std::type_identity<CInput>{});
    case ItemType::AnalogInput: return f(std::type_identity<CAinput>{});
    case ItemType::HsInput: return f(std::type_identity<CHSInput>{});
    case ItemType::Output: return f(std::type_identity<COutput>{});
    case ItemType::X: return f(std::type_identity<CX>{});
    case ItemType::YOut: return f(std::type_identity<CYOut>{});
    case ItemType::Marker: return f(std::type_identity<CMarker>{});
    case ItemType::NMarker: return f(std::type_identity<CNMarker>{});
    case ItemType::Hmi: return f(std::type_identity<CHMI>{});
    case ItemType::Pwm: return f(std::type_identity<CPWM>{});
    case ItemType::Shift: return f(std::type_identity<CShift>{});
    case ItemType::Link: return f(std::type_identity<CLink>{});
    case ItemType::HighInput: return f(std::type_identity<CHighInput>{});
    case ItemType::LowInput: return f(std::type_identity<CLowInput>{});
    case ItemType::Pulse: return f(std::type_identity<CPulse>{});
    case ItemType::RsTrigger: return f(std::type_identity<CRSTrigger>{});
    case ItemType::Dif: return f(std::type_identity<CDif>{});
    case ItemType::Ddif: return f(std::type_identity<CDdif>{});
    case ItemType::Timer: return f(std::type_identity<CTimer>{});
    case ItemType::Counter: return f(std::type_identity<CCounter>{});
    case ItemType::Rtc: return f(std::type_identity<CRTC>{});
    case ItemType::Comparator: return f(std::type_identity<CComparator>{});
    case ItemType::And: return f(std::type_identity<CAnd>{});
    case ItemType::AndEdge: return f(std::type_identity<CAndEdge>{});
    case ItemType::NAnd: return f(std::type_identity<CNAnd>{});
    case ItemType::NAndEdge: return f(std::type_identity<CNAndEdge>{});
    case ItemType::Or: return f(std::type_identity<COR>{});
    case ItemType::NOr: return f(std::type_identity<CNOR>{});
    case ItemType::XOr: return f(std::type_identity<CXOR>{});
    case ItemType::Not: return f(std::type_identity<CNOT>{});
    case ItemType::Split: return f(std::type_identity<CSplitBlock>{});
    }
    return f(std::type_identity<CItemBase>{});
}

// Calls f with the block as its own class, and gives back what f gives. Class-specific
// work goes through here (or BlockAs for one class), never through run-time type
// queries. f takes every class (a generic overload takes the classes it has no work for)
// and the base class, which a block whose code names no class (nothing makes one) is
// passed as. `Block` is CItemBase or const CItemBase.
template <class Block, class F>
decltype(auto) VisitBlock(Block& b, F&& f)
{
    static_assert(std::is_same_v<std::remove_const_t<Block>, CItemBase>);
    return VisitItemType(b.m_nType, [&]<class T>(std::type_identity<T>) -> decltype(auto) {
        return f(static_cast<std::conditional_t<std::is_const_v<Block>, const T, T>&>(b));
    });
}

// The block as class T when its type code is T's, else null. `block` may be null.
template <class T, class Block>
auto* BlockAs(Block* block)
{
    using Result = std::conditional_t<std::is_const_v<Block>, const T, T>;
    return block != nullptr && block->m_nType == T::Type ? static_cast<Result*>(block) : nullptr;
}

// A class whose file record carries words of its own (its static `Fields`).
template <class T>
concept HasFieldList = requires(T& block) { T::Fields(CopyField{}, block, block); };

// Calls f with the block as its own class when that class has a field list, and says
// whether it did.
template <class Block, class F>
bool WithFieldList(Block& b, F&& f)
{
    return VisitBlock(b, [&]<class T>(T& block) {
        if constexpr (HasFieldList<std::remove_const_t<T>>) {
            f(block);
            return true;
        } else {
            return false;
        }
    });
}

} // namespace dorvik
