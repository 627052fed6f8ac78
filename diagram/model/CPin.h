#pragma once
// The pins of a diagram and its link table. Every input and output of every block is
// one pin record, held by value in one CPinList; a link from an output to an input is
// recorded in the input pin (its driver's label and pin id) and counted in the output
// pin (its fan-out). Pins name their block by label. The values a simulation scan sees
// at a pin are kept in the simulation's run-time table, by pin id.
#include "diagram/model/ItemList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

inline constexpr int PinOutput = 1;
inline constexpr int PinInput = 0;

class CPin {
public:
    CPin() = default;
    CPin(const CPin&) = default;
    CPin& operator=(const CPin&) = default;
    CPin(CPin&&) noexcept = default;
    CPin& operator=(CPin&&) noexcept = default;
    virtual ~CPin() = default;

    // True when the point lies in the 8 by 8 square around the pin, (x - 4, y - 4)
    // to (x + 4, y + 4), right and bottom edges excluded.
    bool HitTest(int x, int y) const;
    bool IsOutput() const { return PinDirection == PinOutput; }
    // A pin of a split block: its owner's label begins with "1".
    bool IsOnSplitBlock() const { return !m_strLabel.empty() && m_strLabel.front() == '1'; }
    friend bool operator==(const CPin&, const CPin&) = default;

    int m_nId = 0;
    int m_x = 0;
    int m_y = 0;
    int PinDirection = PinInput;   // 1 output, 0 input
    std::string m_strLabel;        // owner block's label
    int m_bConnected = 0;          // an input pin linked to a driver
    std::string DriverLabel;       // label of the block driving this input
    int FanOut = 0;                // of an output: links leaving it
    std::string PinNumber;         // "0" output, "1".."5" inputs in order
    int m_nDriverPin = 0;          // id of the output pin driving this input; 0 none
                                   // (ids start at 1, so 0 never names a pin)
    int m_nSpare = 0;              // the record's spare word: files of the first version
                                   // store one more word per pin, kept here, never written
};

class CPinList : public ItemList<CPin> {
public:
    const std::vector<CPin>& Pins() const { return items_; }

    // The id of the first pin under the point that is not on a split block; -1 none.
    int FindPinAt(int x, int y) const;
    // The largest pin id, 0 for an empty list; a new pin takes this + 1.
    int GetMaxId() const;
    // The last pin with this id (wires look their ends up this way); null when none.
    const CPin* FindLastById(int id) const;
};

} // namespace dorvik
