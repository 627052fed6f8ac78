#pragma once
// The texts the diagram view shows beside blocks and pins: the caption of the block
// under the pointer, the name of a hovered input pin and of a two-time timer's outputs,
// and the picture each block shows by type, mode and state.
#include "diagram/model/CItemBase.h"
#include "diagram/model/CPin.h"

#include <optional>
#include <span>
#include <string>

namespace dorvik {

// The caption of a block type; nothing for a split block (no caption, no box), an
// empty text for a code without one.
std::optional<std::string> BlockCaption(int type);

// The name of an input pin of `owner` (the block whose label the pin carries).
std::string InputPinName(const CItemBase& owner, const CPin& pin);
// The name of an output pin: "On Time" / "Off Time" for outputs 1 and 2 of a timer in
// mode 6; nothing for every other output (no box at all).
std::optional<std::string> OutputPinName(const CItemBase& owner, const CPin& pin);

// A block picture: its number and its size in pixels.
struct PictureRef {
    int id = 0;
    int width = 48;
    int height = 48;
    friend bool operator==(const PictureRef&, const PictureRef&) = default;
};
// The picture a block shows now: by type, mode (timers, counters, comparators), split
// half and state (normal when the value is 0, else simulation or monitor). Nothing for
// a comparator in a mode outside 0..4 or an unknown type. `value` is the block's value
// in the run-time table, `simulating` whether the table holds the simulation's values.
std::optional<PictureRef> BlockPicture(const CItemBase& block, int value, bool simulating);
// Every picture a block can show.
std::span<const PictureRef> AllBlockPictures();

} // namespace dorvik
