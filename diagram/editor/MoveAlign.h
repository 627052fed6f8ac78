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

// Where the canvas lies in the view, in canvas pixels: the zoom, the centring offsets of
// its left and top edges, its right and bottom edges, and the page count.
struct DragCanvas {
    float zoom = 1.0f;
    int offX = 0;
    int offY = 0;
    double right = 0.0;
    double bottom = 0.0;
    int pages = 1;
};

// What a drag's press took: the block or comment it selected alone, or the selection it
// fell on. A block reaches 60 canvas pixels right of and below its corner; a selection
// of blocks alone is held 48 pixels past its last block's corner.
enum class DragStart { NewSelection, OnSelection };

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
    // The same, with the selection's extent (its blocks and its comments) measured on
    // `canvas` as the press at canvas point `pressCanvas` finds it, which MoveWithin keeps
    // on the canvas. The routes of the wires that move whole go with the blocks; where
    // they would leave the canvas, the editor brings them onto it at the end
    // (Diagram::Settle).
    SelectionDrag(Diagram& d, const Selection& sel, LogicalPoint press, const DragCanvas& canvas,
                  LogicalPoint pressCanvas, DragStart start);

    // The mouse at diagram point `at`: every dragged block (with its pins and the wires
    // at them) and comment stands at its offset from `at`; the wires that move whole
    // follow the blocks, and every wire reshaped is routed again on the diagram's canvas
    // (CWire::Route) as each step leaves it. Once the selection holds another number of
    // blocks than the drag began with, nothing moves.
    void MoveTo(LogicalPoint at);
    // The mouse at diagram point `at`, canvas point `atCanvas`, on `canvas` as it lies
    // now: the selection moves there (MoveTo) while its extent stays on the canvas, and
    // with it the corner of each block and comment (a comment not yet measured reaches
    // no further than its corner); against one edge it slides along it, against two it
    // stays. True when it moved.
    bool MoveWithin(const DragCanvas& canvas, LogicalPoint at, LogicalPoint atCanvas);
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
    // The selection's left and top offsets from the press (diagram units) and its right
    // and bottom extents from it (canvas pixels), as measured at the press.
    LogicalRect extent_{};
    // The largest offset of a dragged block's or comment's corner from the press
    // (diagram units).
    LogicalPoint farthestCorner_{};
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
