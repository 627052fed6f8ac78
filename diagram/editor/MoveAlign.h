#pragma once
// Moving blocks with their pins and wires, aligning the selected blocks and comments,
// and renaming a block everywhere its label is referred to.
#include "diagram/editor/Selection.h"
#include "diagram/model/Diagram.h"

#include <string>

namespace dorvik::editor {

// Moves the pins of block `index` by (dx, dy) and reshapes the first two route points
// of every wire at those pins so that the wires stay orthogonal; the block's own
// position is the caller's. With `skipSelected` (a drag of the selection) the selected
// wires between two selected blocks, which move whole, are left alone. Wires not yet
// routed (fewer than two route points) get their route at their next draw.
void MoveBlock(Diagram& d, int dx, int dy, int index, bool skipSelected);

// Moves every selected block (with its pins and wires) and comment by (dx, dy), and the
// selected wires between two selected blocks with them. True when anything moved: a
// drag is recorded as an edit exactly then.
bool MoveSelection(Diagram& d, const Selection& sel, int dx, int dy);

enum class AlignEdge { Top, Bottom, Left, Right };
// Aligns the top (or left) edges of the selected blocks and comments to the smallest or
// largest one, kept inside the pages. True when anything moved.
bool Align(Diagram& d, const Selection& sel, AlignEdge edge);
// Align needs two or more selected blocks and comments together.
bool CanAlign(const Selection& sel);

// Rewrites every reference to a block's label: its pins, the ends of its wires, the
// driver labels of the inputs it feeds and the labels that split blocks keep in their
// comments (a first block's target, a second block's source).
void RenameBlockReferences(Diagram& d, const std::string& oldLabel, const std::string& newLabel);

} // namespace dorvik::editor
