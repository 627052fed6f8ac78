#pragma once
// Moving blocks with their pins and wires, aligning the selected blocks and comments,
// and renaming a block everywhere its label is referred to.
#include "diagram/editor/Selection.h"
#include "diagram/model/Diagram.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace dorvik::editor {

// Moves the pins of block `index` by (dx, dy) and reshapes the first two route points
// of every wire at those pins so that the wires stay orthogonal; the block's own
// position is the caller's. With `skipSelected` (a drag of the selection) the selected
// wires between two selected blocks, which move whole, are left alone. Wires not yet
// routed (fewer than two route points) get their route at their next draw.
void MoveBlock(Diagram& d, int dx, int dy, int index, bool skipSelected);

// The area a block takes on the canvas: its square (a split block's smaller one) and
// each of its pins in `pins` (by its label), which stand on the square's edges: an
// output on the right edge lies one unit past the square. A block lies wholly on the
// canvas, and its wires meet its pins there, when this area does.
LogicalRect BlockArea(const CItemBase& block, const CPinList& pins);
// The area a comment takes: its text in diagram units (CTextLabel::HitRect), at least
// the one unit of its corner.
LogicalRect CommentArea(const CTextLabel& comment);
// The smallest rectangle holding both.
LogicalRect United(const LogicalRect& a, const LogicalRect& b);
// A rectangle for one point: the unit at it.
inline LogicalRect PointArea(LogicalPoint p) { return {p.x, p.y, p.x + 1, p.y + 1}; }

// A drag of the selection, made on the press, moved on each mouse move and ended by
// the editor (DiagramEditor::FinishDrag) as one step. What a step touches is found once
// at the press: the pins of each dragged block, the wires at each of those pins, and the
// selected wires between two selected blocks, which move whole. A step then costs what
// moves, not the size of the diagram. The diagram's lists must not change during the
// drag: whoever changes them ends it (the editor does, on any change the document
// counts and on any change of the selection).
class SelectionDrag {
public:
    // `press`: the diagram point of the press; every selected block and comment keeps
    // its offset from it. `sel` is read again on every move and must outlive the drag.
    SelectionDrag(Diagram& d, const Selection& sel, LogicalPoint press);

    // The mouse at diagram point `at`: every dragged block (with its pins and the wires
    // at them) and comment stands at its offset from `at`; the wires that move whole
    // follow the blocks, and every wire reshaped is routed again on the diagram's canvas
    // (CWire::Route) as each step leaves it. Once the selection holds another number of
    // blocks than the drag began with, nothing moves.
    void MoveTo(LogicalPoint at);
    // The mouse at diagram point `at` on a diagram of `pages` pages: the selection moves
    // there (MoveTo) while all of it stays on those pages: the whole area of each block
    // with its pins, of each comment, and the routes of the wires that move whole, in
    // diagram units whatever the zoom. Against one edge it slides along it, against two
    // it stays. True when it moved.
    bool MoveWithin(int pages, LogicalPoint at);
    // Whether a mouse move went through the drag (MoveWithin moved it).
    bool Stepped() const { return stepped_; }
    // Whether a dragged block or comment stands elsewhere than at the press.
    bool Moved() const;
    bool Empty() const { return blocks_.empty() && comments_.empty(); }

    // The dragged objects, as list index and offset from the press point.
    struct Item {
        int index = 0;
        LogicalPoint offset;
    };
    const std::vector<Item>& Blocks() const { return blocks_; }
    const std::vector<Item>& Comments() const { return comments_; }

private:
    // Measures extent_ from the dragged objects as they stand at the press.
    void MeasureExtent();

    struct PinWires {
        int pin = 0;            // index in the link table
        std::vector<int> wires; // the wires starting or ending at the pin, in list order
    };
    struct BlockPins {
        std::vector<PinWires> pins;
    };

    Diagram* d_;
    const Selection* sel_;
    LogicalPoint press_;
    LogicalRect canvas_; // the diagram's, which a drag does not change
    std::vector<Item> blocks_;
    std::vector<Item> comments_;
    // The area the selection takes (BlockArea, CommentArea, the route points of the
    // wires that move whole), as offsets from the press (diagram units).
    LogicalRect extent_{};
    bool stepped_ = false; // a mouse move went through the drag
    std::vector<BlockPins> blockPins_; // by position in blocks_
    std::vector<int> wholeWires_;      // selected wires between two selected blocks
    std::vector<int> movedWires_;      // the wires that move whole, then every other wire at a dragged block's pin, once
    std::unordered_map<int, int> lastPinById_;  // link-table index of the last pin of each id
    std::unordered_map<int, int> firstPinById_; // link-table index of the first pin of each id
};

// A drag of the middle segment (the first two route points) of a wire, made on the
// press: a vertical segment moves sideways, never past the x of either of the wire's
// pins as they stood at the press; a horizontal one up and down, 2 units clear of the
// top and of the bottom of the last page. The editor ends it as one step
// (DiagramEditor::FinishSegmentDrag).
class SegmentDrag {
public:
    SegmentDrag(Diagram& d, int wire, LogicalPoint press);
    enum class Axis { None, Vertical, Horizontal };
    // The mouse at diagram point `at`, on a diagram of `pages` pages: the segment
    // follows within its bounds. Which way the segment runs (None: no such wire).
    Axis MoveTo(LogicalPoint at, int pages);
    int Wire() const { return wire_; }
    // Whether the segment stands elsewhere than at the press.
    bool Moved() const;

private:
    Diagram* d_;
    int wire_;
    std::array<int, 4> pins_{};             // start pin x, y and end pin x, y at the press
    std::array<LogicalPoint, 2> offsets_{}; // the two route points from the press point
    std::array<LogicalPoint, 2> pressed_{}; // the two route points at the press
};

// Moves every selected block (with its pins and wires) and comment by (dx, dy), and the
// selected wires between two selected blocks with them: a drag of one step. True when
// anything moved: a drag is recorded as an edit exactly then.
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
