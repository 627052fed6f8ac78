#pragma once
// The element information balloon: the function block whose coil is under the pointer
// or the cursor, with its mode, parameters and live values, and the selection that the
// online monitor reads to fetch exactly those live values from the relay.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/ViewColour.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/RunTimeTables.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace selvan {

// InfoKind: the kind of block shown.
namespace InfoKind {
constexpr int None = 0, Timer = 1, Counter = 2, Clock = 3, Comparator = 4, Text = 5, Pwm = 6, DataLink = 7;
} // namespace InfoKind

// Value kinds of the published references.
namespace InfoValue {
constexpr int None = 0, TimerValue = 1, CounterValue = 2, AnalogInput = 4;
} // namespace InfoValue

// The texts of one balloon, with their colours. Rows are numbered as drawn: left and
// value rows 1..4 for the block, value rows 5..8 and left rows 6 and 8 for the second
// timer of a pair.
struct BalloonTexts {
    int kind = InfoKind::None;
    int number = 0;
    int mode = 0;
    bool paired = false;
    std::string title;
    std::array<std::string, 4> left;               // rows 1..4
    std::array<std::string, 4> value;              // rows 1..4
    std::array<ViewColour, 4> valueColour{};
    std::string extra;                             // beside the mode; empty when none
    std::string secondTitle;
    std::string left6, left8;
    std::array<std::string, 4> secondValue;        // rows 5..8
    std::array<ViewColour, 4> secondValueColour{};
    bool operator==(const BalloonTexts&) const = default;
};

// What the balloon needs besides the tables: the PC's date and time, shown by a clock
// switch while no relay is linked.
struct BalloonSources {
    const ProgramTables& tables;
    const RunTimeTables& run;
    LocalDateTime pcNow;
};

// Chooses the block for the cell (column 0..6, page row) and publishes it in `info`
// (InfoKind, InfoNumber, InfoPaired, InfoValueRefs, and the row memory of the balloon).
// Nothing happens while ViewOption402 is off. Returns the balloon's texts, live values
// included, when a block was chosen.
std::optional<BalloonTexts> DrawElementInfo(const BalloonSources& in, const EditorState& editor,
                                            EditorState::ElementInfoMemory& info, int column, int row);
// The same, published in the editor's own `editor.ElementInfo`.
inline std::optional<BalloonTexts> DrawElementInfo(const BalloonSources& in, EditorState& editor, int column, int row)
{
    return DrawElementInfo(in, editor, editor.ElementInfo, column, row);
}

// Vertical shift of a balloon on page row `row` so that it stays on the page.
int BalloonShift(int row, bool paired, int rowsPerPage);

// y offsets (from y0) of the short tick marks of a balloon, and of every tick mark that a
// balloon of that height may have (for erasing).
std::vector<int> BalloonTickOffsets(int kind, int mode, bool paired);
std::vector<int> BalloonEraseTickOffsets(bool paired);

} // namespace selvan
