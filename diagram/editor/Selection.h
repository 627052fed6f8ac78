#pragma once
// What is selected in a diagram, and the commands on it. The view holds the selection
// and passes it in; each selected object also carries its own selected flag, and both
// are always changed together. The lists hold indices into the diagram's block, comment
// and wire lists in the order the objects were selected.
#include "diagram/model/Diagram.h"

#include <vector>

namespace dorvik::editor {

struct Selection {
    std::vector<int> m_selBlocks;
    std::vector<int> m_selComments;
    std::vector<int> m_selWires;
    int m_bHasSelection = 0; // something was selected since the last ClearSelection

    bool Empty() const { return m_selBlocks.empty() && m_selComments.empty() && m_selWires.empty(); }
    friend bool operator==(const Selection&, const Selection&) = default;
};

// The tool of the editor: 0 pointer, 1 text comment, 2 to 31 the block type to place,
// 35 connect, 36 split. An armed tool places or connects on every press and stays armed
// after use; a right press or another tool command disarms it.
struct EditorTool {
    int m_nTool = 0;
    int m_bToolArmed = 0;
};

// Selecting one object: its flag set, its index appended; nothing when already selected.
void SelectBlock(Diagram& d, Selection& sel, int index);
void SelectComment(Diagram& d, Selection& sel, int index);
void SelectWire(Diagram& d, Selection& sel, int index);

// Every flag cleared and the lists emptied.
void ClearSelection(Diagram& d, Selection& sel);
// Every block, comment and wire, in list order; the has-selection flag only when
// something was selected.
void SelectAll(Diagram& d, Selection& sel);
// Each list in descending order, so that removing by index from the front never
// shifts an index still to be removed.
void SortSelection(Selection& sel);

// After objects were removed from the diagram (a mode change that drops a split pair,
// a pair removed on leaving the panel): the lists again name exactly the objects whose
// flags are set, in their former order where their indices still hold and otherwise
// in list order.
void ResolveSelection(const Diagram& d, Selection& sel);

// Deletes what is selected with what hangs on it: the split pairs on selected wires and
// blocks, the wires and links of deleted blocks, their pins, and the operand names and
// resource numbers they held in the diagram's name pool. The selection is cleared. No
// undo step, no modified mark.
void DeleteSelection(Diagram& d, Selection& sel);

// Removes every text comment; selected blocks and wires stay selected.
void DeleteAllTextLabels(Diagram& d, Selection& sel);

} // namespace dorvik::editor
