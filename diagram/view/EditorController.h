#pragma once
// The diagram editor's mouse handling without a window: the current tool, the
// selection, the hover and the one gesture of the left button, and the left press,
// move, release, right press and double click, all taking points in client pixels of a
// view port, mapped to diagram units here. Every change of the diagram goes through
// the editing operations (diagram/editor), each as one complete edit. What the
// handlers need of a window (status text, messages, dialogs, menus, cursors, repaint)
// goes through EditorHost; the editing operations through editor::DiagramEditor.
#include "diagram/editor/MoveAlign.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramModes.h"
#include "diagram/sim/RunState.h"
#include "diagram/sim/SimulationClicks.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/Selection.h"
#include "diagram/editor/SplitBlocks.h"
#include "platform/Messages.h"
#include "diagram/view/ViewMapping.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dorvik {

// The selection of a view: the editing layer's index lists, in selection order (the
// objects' flags mirror them).
using editor::Selection;

// Tool codes besides the block types 2..31.
inline constexpr int ToolPointer = 0;
inline constexpr int ToolTextComment = 1;
inline constexpr int ToolConnectPins = 35;
inline constexpr int ToolSplitWire = 36;

// Cursor shapes by number.
inline constexpr int CursorText = 248;
inline constexpr int CursorPlace = 249;
inline constexpr int CursorConnect = 254;
inline constexpr int CursorVertical = 255;
inline constexpr int CursorHorizontal = 256;
inline constexpr int CursorSplit = 576;

// Context menus: on a selection, and on empty canvas.
inline constexpr int MenuOnSelection = 185;
inline constexpr int MenuOnCanvas = 183;
inline constexpr int MsgTwoTimersNeeded = 62237;

// What the empty-canvas menu enables.
struct ContextMenuState {
    bool paste = false;
    bool undo = false;
    bool redo = false;
    bool blockList = false;
};

// What the window does for the mouse handling; a cursor shape (SetCursorShape) and a
// repaint (Repaint) as the simulation's clicks ask for them too.
class EditorHost : public ClickFeedback {
public:
    // Status pane 5: the page under a press.
    virtual void SetPageText(int page) = 0;
    // A notice by string number.
    virtual void ShowMessage(int text) = 0;
    // A message box with a literal text (the split tool's inconsistency reports).
    virtual void ShowErrorText(std::string_view text) = 0;
    // The in-place text entry at the cursor; false for cancel.
    virtual bool AskText(std::string& text) = 0;
    // The parameter dialog a timer, counter, clock or comparator opens when placed;
    // false for cancel. The block carries the dialog's settings on return, `run` the
    // run-time words it set (current values, a counter's count), which the placed block
    // takes once it has its label.
    virtual bool RunPlacementDialog(CItemBase& block, BlockRunWords& run) = 0;
    // The parameter dialog of an existing block (double click).
    virtual void EditBlockParameters(int index) = 0;
    virtual void ShowContextMenu(int menu, const ContextMenuState& state) = 0;
    // The pointer tool command of the window (also hides the palettes).
    virtual void SelectPointerTool() = 0;
    // Whether the clipboard holds blocks to paste.
    virtual bool ClipboardHasData() { return false; }
};

// What a press on a block does while a relay is monitored; the relay link provides it
// (MonitorClicks). `block`: the block under the press, null for none.
class MonitorClickHandler {
public:
    virtual ~MonitorClickHandler() = default;
    virtual void Press(const CItemBase* block) = 0;
};

// What a window measures of a comment's text: its size in output pixels at the view
// port's zoom, and its size in diagram units, which holds the text at every zoom the
// window shows (ReachableZooms).
struct MeasuredText {
    LogicalPoint pixels;
    LogicalPoint units;
};
using CommentTextMeasure = std::function<MeasuredText(const std::string&)>;

// Records a comment's text as the window measures it (CTextLabel::SetMeasured): its size
// in diagram units, which hit tests, drags, alignment, the clipboard and the page count
// read, and its rectangle at the view port's zoom with its output corner there, which
// the diagram file keeps. A comment measured at this zoom and place is left as it is.
void MeasureComment(CTextLabel& comment, const ViewPort& vp, const CommentTextMeasure& measure);
// Every comment so. Painting does not measure: the view measures every comment when the
// zoom, the page count, the screen or the whole diagram changes, and the editing
// operations the comments an edit makes, re-texts or moves.
void MeasureComments(Diagram& diagram, const ViewPort& vp, const CommentTextMeasure& measure);

// Whether the tool of a block type may be chosen: the kinds that take a name or number
// need a free one in the pool.
bool BlockToolEnabled(const CNamePool* pool, int type);

// What the left button is doing between its press and its release: one state at a time.
namespace gesture {
struct Idle {};
// A rubber band from `start` (diagram units); its corners in client pixels.
struct RubberBand {
    LogicalPoint start;
    std::array<LogicalPoint, 2> corners{};
};
// The selection dragged, kept on the canvas by its extent at the press.
struct SelectionDrag {
    editor::SelectionDrag drag;
};
struct SegmentDrag {
    editor::SegmentDrag drag;
};
// An end (0 start, 1 end) of a selected wire dragged from its pin at `from` (diagram
// units) toward another pin.
struct WireEndDrag {
    int wire = -1;
    int end = 0;
    LogicalPoint from;
};
// The connect tool's first pin (link-table index) was pressed at `start` (canvas pixels).
struct Connecting {
    int startPin = 0;
    LogicalPoint start;
};
} // namespace gesture
using Gesture = std::variant<gesture::Idle, gesture::RubberBand, gesture::SelectionDrag, gesture::SegmentDrag,
                             gesture::WireEndDrag, gesture::Connecting>;

// What is under the mouse.
struct Hover {
    int block = -1;
    int pinId = 0;          // the pin the connect tool or a wire-end drag would take; 0 none
    LogicalPoint mouse;     // canvas pixels, while connecting or dragging a wire end
};

class EditorController {
public:
    // `modes`: the window's modes; the mouse does other things in each.
    // `run` is the run-time table of the window's diagram: clicks while simulating switch
    // the blocks' values there.
    // `measure`: how the window measures a comment the edits make, re-text or move.
    EditorController(CMirelPCDoc& doc, const DiagramModes& modes, platform::MessageSink& messages,
                     editor::CommentMeasure measure, EditorHost& host, DiagramRunState& run);
    // The editing operations on the document and this selection; each completes one
    // user's action and records its undo step.
    editor::DiagramEditor Edit() { return editor::DiagramEditor(doc_, m_sel, messages_, measure_); }
    // What clicks do while simulating; the view hands it the block under the mouse.
    SimulationClicks& SimClicks() { return simClicks_; }
    // What presses do while a relay is monitored (none: nothing).
    void SetMonitorClicks(MonitorClickHandler* clicks) { monitorClicks_ = clicks; }

    // Tool commands.
    void OnToolSelect();
    void OnToolText();
    void OnToolConnect();
    void OnToolSplit();
    void OnBlockTool(int type);
    int Tool() const { return tool_.m_nTool; }

    void ClearSelection();
    // Selects an object (its flag and the list of its kind); nothing when selected.
    void SelectBlock(int index);
    void SelectComment(int index);
    void SelectWire(int index);
    // Deletes the selection through the editing operations, which record the step.
    void DeleteSelection();
    // After undo or redo: the lists were replaced, so the selection goes.
    void OnDiagramReplaced();
    // A change from outside the mouse (a command, the page count, closing the window)
    // ends the gesture of the left button before it runs: what a drag of the selection
    // or of a wire segment moved is recorded as one step, as its release would record
    // it, so that neither the history nor the question on closing misses it. A rubber
    // band or a dragged wire end ends with nothing changed; the connect tool's first
    // pin stays.
    void EndGesture();
    // The view lost the mouse: a menu, a dialog or another window took the keys, the
    // view was hidden or gave its place to another diagram or the panel, or a mouse event
    // shows the left button let go where the view did not see it. A gesture of the held
    // button ends as EndGesture ends it, and a click on the simulated diagram switches
    // nothing at its release; the connect tool's first pin, which holds no button, is let
    // go only with `viewLeft` (the view is no longer shown). True when a gesture ended.
    bool MouseLost(bool viewLeft);

    // Mouse input: point in client pixels; `leftOnly`, `rightOnly`: that button and no
    // other button or modifier key.
    void LButtonDown(const ViewPort& vp, LogicalPoint client);
    void MouseMove(const ViewPort& vp, LogicalPoint client, bool leftOnly);
    void LButtonUp(const ViewPort& vp, LogicalPoint client);
    void RButtonDown(const ViewPort& vp, LogicalPoint client, bool rightOnly);
    void LButtonDblClk(const ViewPort& vp, LogicalPoint client);

    const Gesture& CurrentGesture() const { return gesture_; }
    const Hover& HoverState() const { return hover_; }
    Hover& HoverState() { return hover_; }
    // The diagram point of the last right press (Paste here).
    LogicalPoint ContextPoint() const { return context_; }

    // The selection.
    Selection m_sel;

private:
    Diagram& diagram() { return doc_.m_diagram; }
    // Drops selected indices that no longer name an object (the lists were changed by
    // someone else), so that no handler reads past a list.
    void dropStaleSelection();
    // Ends the gesture when the diagram (by the document's count) or the selection
    // changed since its press, so that its moves move nothing and its release records
    // nothing. A change of the diagram recorded it as the drag left it or replaced it,
    // and its list indices may name other objects now: the gesture just ends. A change
    // of the selection alone leaves the lists as the press found them: what the drag
    // moved is recorded (as EndGesture records it).
    void endStaleGesture();
    // Records what an ended drag moved: one step when anything stands elsewhere.
    void recordDrag(const Gesture& ended);
    void placeBlock(const MappedPoint& p);
    void placeText(const MappedPoint& p);
    void connectPress(const MappedPoint& p);
    void splitPress(const MappedPoint& p);
    void pointerPress(const MappedPoint& p);
    void startSelectionDrag(const MappedPoint& p);
    void startSegmentDrag(int wire, const MappedPoint& p);
    bool pressOnSelection(int x, int y);
    void dragSegment(const ViewPort& vp, const MappedPoint& p, gesture::SegmentDrag& g);
    void endRubberBand(const gesture::RubberBand& band, const MappedPoint& p);
    void editSelectedTextLabel();
    // The index of the block under a diagram point; -1 for none.
    int blockAt(LogicalPoint at) { return diagram().m_blockList.HitTest(at.x, at.y); }

    CMirelPCDoc& doc_;
    const DiagramModes& modes_;
    platform::MessageSink& messages_;
    editor::CommentMeasure measure_;
    EditorHost& host_;
    DiagramRunState& run_;
    SimulationClicks simClicks_;
    MonitorClickHandler* monitorClicks_ = nullptr;
    editor::EditorTool tool_;
    Hover hover_;
    Gesture gesture_;
    // While simulating: the left press of a click was seen and the view kept the mouse
    // since, so that its release may switch an input.
    bool simPressed_ = false;
    // The document's change count and the selection as the gesture's press left them.
    std::uint64_t gestureChanges_ = 0;
    Selection gestureSel_;
    LogicalPoint context_;
};

} // namespace dorvik
