/*
 * Turns mouse input on the diagram into selection changes, drags and edits. A handler first
 * settles the window's mode (panel view, monitoring, simulating), then maps the client point to
 * canvas and diagram units, then acts by the tool and by the gesture a press began. Tool,
 * selection, gesture and hover state are shared by the handlers; edits go through Edit(), and
 * dialogs, cursors and repaints through the host. The list indices and the gesture can outlive a
 * change made elsewhere, so the editing handlers first drop stale selection entries, and those
 * that continue a gesture then check it against what the last press recorded.
 */
#include "diagram/view/EditorController.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"
#include "diagram/view/EditorHitTests.h"

#include <algorithm>
#include <utility>

namespace dorvik {

namespace {

const CPin* LastPinById(const CPinList& pins, int id) { return pins.FindLastById(id); }

// The lowest index with this id, or -1 when no pin has it. Where two pins share an id this differs
// from LastPinById: with ids 4, 7, 7 a search for 7 gives index 1 here and the pin at index 2
// there.
int FirstPinIndexById(const CPinList& pins, int id)
{
    for (std::size_t i = 0; i < pins.Count(); ++i)
        if (pins.At(static_cast<std::ptrdiff_t>(i))->m_nId == id) return static_cast<int>(i);
    return -1;
}

} // namespace

// Stores the size together with the zoom it was measured at and the comment's output corner under
// this view port, so a change of zoom or of position needs a new call. An empty measure function
// stores a default MeasuredText.
void MeasureComment(CTextLabel& c, const ViewPort& vp, const CommentTextMeasure& measure)
{
    const MeasuredText size = measure ? measure(c.m_strText) : MeasuredText{};
    c.SetMeasured(CommentOutputCorner(vp, {c.m_x, c.m_y}), size.pixels, vp.zoom, size.units);
}

void MeasureComments(Diagram& diagram, const ViewPort& vp, const CommentTextMeasure& measure)
{
    for (CTextLabel& c : diagram.m_commentList) MeasureComment(c, vp, measure);
}

// A type that takes a name or a number from the pool can be placed only while one of that kind is
// free; without a pool such types are disabled. Types that take neither are enabled.
bool BlockToolEnabled(const CNamePool* pool, int type)
{
    if (const auto name = NameKindOfItemType(type)) return pool != nullptr && pool->FreeCount(*name) > 0;
    if (const auto number = NumberKindOfItemType(type)) return pool != nullptr && pool->FreeCount(*number) > 0;
    return true;
}

EditorController::EditorController(CMirelPCDoc& doc, const DiagramModes& modes, platform::MessageSink& messages,
                                   editor::CommentMeasure measure, EditorHost& host, DiagramRunState& run)
    : doc_(doc), modes_(modes), messages_(messages), measure_(std::move(measure)), host_(host), run_(run),
      simClicks_(doc, run)
{
}

// ---- tools and selection ----------------------------------------------------------

void EditorController::OnToolSelect()
{
    tool_.m_bToolArmed = 0;
    // A begun connection outlives mouse releases, so leaving the connect tool has to end it here.
    // Other gestures are left to their own release.
    if (std::holds_alternative<gesture::Connecting>(gesture_)) gesture_ = gesture::Idle{};
    tool_.m_nTool = ToolPointer;
    host_.Repaint();
}

void EditorController::OnToolText()
{
    tool_.m_bToolArmed = 1;
    tool_.m_nTool = ToolTextComment;
}

void EditorController::OnToolConnect()
{
    tool_.m_nTool = ToolConnectPins;
    tool_.m_bToolArmed = 1;
    host_.Repaint();
}

void EditorController::OnToolSplit()
{
    // The split tool works unarmed: LButtonDown looks at the armed flag first and has no split
    // case in that branch, so with the flag set a press would never reach splitPress.
    tool_.m_bToolArmed = 0;
    tool_.m_nTool = ToolSplitWire;
    host_.Repaint();
}

void EditorController::OnBlockTool(int type)
{
    tool_.m_bToolArmed = 1;
    tool_.m_nTool = type;
}

void EditorController::ClearSelection() { editor::ClearSelection(diagram(), m_sel); }

void EditorController::SelectBlock(int index) { editor::SelectBlock(diagram(), m_sel, index); }

void EditorController::SelectComment(int index) { editor::SelectComment(diagram(), m_sel, index); }

void EditorController::SelectWire(int index) { editor::SelectWire(diagram(), m_sel, index); }

void EditorController::DeleteSelection()
{
    // An empty selection still records a step (callers empty a diagram this way).
    dropStaleSelection();
    Edit().Delete();
    ClearSelection();
    // The index may name another block, or none, once the list has closed up.
    hover_.block = -1;
    host_.Repaint();
}

void EditorController::OnDiagramReplaced()
{
    ClearSelection();
    hover_.block = -1;
    hover_.pinId = 0;
    // The gesture is dropped without recordDrag, because its indices and positions belong to the
    // lists that were replaced.
    gesture_ = gesture::Idle{};
}

// Removes selection entries that no longer hold, keeping the order of the rest. Handlers call it
// before they use the indices, and before endStaleGesture, which compares the selection. It leaves
// m_bHasSelection as it was; pointerPress copes with a set flag over empty lists, since it then
// finds nothing under the press and clears the selection.
void EditorController::dropStaleSelection()
{
    // An index stays while it names an object whose selected flag is set.
    Diagram& d = diagram();
    std::erase_if(m_sel.m_selBlocks, [&d](int i) { const CItemBase* b = d.m_blockList.At(i); return !b || !b->m_bSelected; });
    std::erase_if(m_sel.m_selComments, [&d](int i) { const CTextLabel* c = d.m_commentList.At(i); return !c || !c->m_bSelected; });
    std::erase_if(m_sel.m_selWires, [&d](int i) { const CWire* w = d.m_wireList.At(i); return !w || !w->m_bSelected; });
}

void EditorController::endStaleGesture()
{
    // Delete, Cut, Paste, Undo, Redo, a dialog or an upload count as changes of the
    // document; Select All and Find change the selection.
    if (doc_.ChangeCount() != gestureChanges_) {
        // The gesture may hold indices into lists that have changed, so nothing of it is recorded.
        // A drag's own steps must not raise ChangeCount, or the next mouse event would end the
        // drag here.
        gesture_ = gesture::Idle{};
    } else if (m_sel != gestureSel_) {
        // The document is as the press left it, so the steps a drag has made so far are still good
        // and are recorded. A begun connection or a rubber band just ends.
        recordDrag(std::exchange(gesture_, gesture::Idle{}));
    }
}

void EditorController::EndGesture()
{
    // What changed since the press without a mouse event in between is seen first: a
    // drag whose lists were changed just ends.
    dropStaleSelection();
    endStaleGesture();
    // A connection waits for its second press, so it is kept; MouseLost clears it afterwards when
    // the view itself is left.
    if (std::holds_alternative<gesture::Connecting>(gesture_)) return;
    recordDrag(std::exchange(gesture_, gesture::Idle{}));
}

// Ends what the mouse was doing when its release may not come. The result is true when a gesture
// was ended. A begun connection needs no held button, so it survives unless the view was left.
bool EditorController::MouseLost(bool viewLeft)
{
    // A release that still arrives in a simulation then finds no press to answer and does nothing.
    simPressed_ = false;
    if (std::holds_alternative<gesture::Idle>(gesture_)) return false;
    if (std::holds_alternative<gesture::Connecting>(gesture_) && !viewLeft) return false;
    EndGesture();
    gesture_ = gesture::Idle{};
    // The rubber band, the rubber line and the pin it pointed at go with it.
    hover_.pinId = 0;
    host_.Repaint();
    return true;
}

// Records the drags that move objects while the mouse moves. A rubber band and a wire end change
// nothing in the diagram before the release, so they have nothing to record, and neither has a
// drag that took no step.
void EditorController::recordDrag(const Gesture& ended)
{
    if (const auto* drag = std::get_if<gesture::SelectionDrag>(&ended)) {
        if (drag->drag.Stepped()) Edit().FinishDrag(drag->drag);
    } else if (const auto* segment = std::get_if<gesture::SegmentDrag>(&ended)) {
        if (segment->drag.Moved()) Edit().FinishSegmentDrag();
    }
}

// ---- left press ---------------------------------------------------------------------

void EditorController::LButtonDown(const ViewPort& vp, LogicalPoint client)
{
    if (modes_.panelView) return;
    dropStaleSelection();
    endStaleGesture();
    // Monitoring takes the press before the page report and the tools, so no edit can start from
    // it.
    if (modes_.monitoring) {
        if (monitorClicks_ != nullptr)
            monitorClicks_->Press(diagram().m_blockList.At(blockAt(MapClientPoint(vp, client).diagram)));
        return;
    }
    const MappedPoint p = MapClientPoint(vp, client);
    if (const int page = PageUnderPoint(vp, p.canvas); page > 0) host_.SetPageText(page);
    if (modes_.simulating) {
        // Pairs this press with its release: LButtonUp passes a release to the simulation only
        // when this flag is set, and clears it.
        simPressed_ = true;
        simClicks_.Press(blockAt(p.diagram), p.client, host_);
        return;
    }
    if (tool_.m_bToolArmed) {
        // Where the press is, not where the mouse last moved: a press may come without a
        // move before it (the pointer resting where the tool is then used).
        if (InFamily(tool_.m_nTool, family::Placeable) && InCanvasArea(vp, CanvasArea::BlockPlace, p.canvas))
            placeBlock(p);
        else if (tool_.m_nTool == ToolTextComment && InCanvasArea(vp, CanvasArea::Text, p.canvas))
            placeText(p);
        else if (tool_.m_nTool == ToolConnectPins) connectPress(p);
    } else if (tool_.m_nTool == ToolSplitWire) {
        splitPress(p);
    } else {
        pointerPress(p);
    }
    // Taken after the press was handled, so that its own effects do not count as a change. If the
    // press selects block 3, gestureSel_ already holds 3 and the first move goes on with the drag
    // instead of ending it.
    gestureChanges_ = doc_.ChangeCount();
    gestureSel_ = m_sel;
}

void EditorController::placeBlock(const MappedPoint& p)
{
    host_.SetCursorShape(CursorPlace);
    // The block gets its label only once its dialog was answered: the run-time words the
    // dialog sets wait beside it and go to the run-time table under the placed block.
    NewBlockRunWords typed;
    // Tells whether the dialog ran. For a block placed without one, the run-time table is left
    // alone rather than given the untouched words.
    bool asked = false;
    const editor::PlaceResult result = Edit().PlaceBlock(tool_.m_nTool, p.diagram, [&](CItemBase& block) {
        asked = true;
        return host_.RunPlacementDialog(block, typed);
    });
    if (result == editor::PlaceResult::TwoTimersNeeded) host_.ShowMessage(MsgTwoTimersNeeded);
    if (result != editor::PlaceResult::Placed) return;
    // A placed block is the last of the list, so it is found there after the edit.
    const CItemList& blocks = diagram().m_blockList;
    if (const CItemBase* placed = blocks.At(static_cast<std::ptrdiff_t>(blocks.Count()) - 1); asked && placed)
        run_.Of(*placed) = typed.words;
    host_.Repaint();
}

void EditorController::placeText(const MappedPoint& p)
{
    host_.SetCursorShape(CursorText);
    std::string text;
    if (!host_.AskText(text)) return;
    if (Edit().PlaceComment(p.diagram, text)) host_.Repaint();
}

// Joins two pins in two presses: the first stores the index of the start pin in gesture_, the
// second hands both pins to the editing operations. A press off the pins returns early and leaves
// a begun connection waiting.
void EditorController::connectPress(const MappedPoint& p)
{
    const CPinList& pins = diagram().m_linkList;
    // The pin under the press, not under the last move: a press may come without a move.
    const int id = pins.FindPinAt(p.diagram.x, p.diagram.y);
    hover_.pinId = id >= 1 ? id : 0;
    if (hover_.pinId <= 0) return;
    const int at = std::max(0, FirstPinIndexById(pins, hover_.pinId));
    if (const auto* c = std::get_if<gesture::Connecting>(&gesture_)) {
        const CPin* a = pins.At(c->startPin);
        const CPin* b = pins.At(at);
        // Cleared before the edit, so the connection is over whether or not Connect accepts the
        // pins, and the next press on a pin begins a new one.
        gesture_ = gesture::Idle{};
        if (a != nullptr && b != nullptr) {
            // The pointers lead into the link list, which belongs to the diagram that Connect
            // edits, so copies are passed.
            const CPin first = *a;
            const CPin second = *b;
            Edit().Connect(first, second);
        }
        host_.Repaint();
        return;
    }
    const CPin* pin = pins.At(at);
    // A connection may begin at an output even when it is connected already, but at another pin
    // only while that is free. The second pin is not tested here; that is left to Connect.
    if (pin == nullptr || (!pin->IsOutput() && pin->m_bConnected != 0)) return;
    gesture_ = gesture::Connecting{at, p.canvas};
}

void EditorController::splitPress(const MappedPoint& p)
{
    host_.SetCursorShape(CursorSplit);
    Diagram& d = diagram();
    const int lx = p.diagram.x;
    const int ly = p.diagram.y;
    const int block = d.m_blockList.HitTest(lx, ly);
    // A block covers the wires under it: where one is hit, the wire index stays -1 and no wire is
    // looked for.
    const int wire = block >= 0 ? -1 : d.m_wireList.HitTest(lx, ly, d.m_linkList);
    // The editing operations clear the selection, split or re-join, and record the step.
    const editor::SplitClickResult result = Edit().SplitToolClick(block, wire);
    hover_.block = -1;
    if (const std::string_view message = editor::SplitClickMessage(result); !message.empty()) host_.ShowErrorText(message);
    host_.Repaint();
}

// Tests the selected objects alone, so a press on one counts even where the whole list's hit test
// would find a different object. That lets a selection of several be dragged or given a menu
// without being lost.
bool EditorController::pressOnSelection(int x, int y)
{
    Diagram& d = diagram();
    for (int b : m_sel.m_selBlocks)
        if (const CItemBase* block = d.m_blockList.At(b); block && block->HitTest(x, y)) return true;
    for (int c : m_sel.m_selComments)
        if (const CTextLabel* comment = d.m_commentList.At(c); comment && comment->HitTest(x, y)) return true;
    for (int w : m_sel.m_selWires)
        if (const CWire* wire = d.m_wireList.At(w); wire && wire->HitTest(x, y, d.m_linkList)) return true;
    return false;
}

void EditorController::pointerPress(const MappedPoint& p)
{
    gesture_ = gesture::Idle{};
    const int lx = p.diagram.x;
    const int ly = p.diagram.y;
    if (m_sel.m_bHasSelection != 0) {
        if (pressOnSelection(lx, ly)) {
            startSelectionDrag(p);
            return;
        }
        // The Select functions add to the selection, as endRubberBand relies on, so the old one
        // must go first for the object under the press to be selected alone.
        ClearSelection();
    }
    Diagram& d = diagram();
    // Must be called after the object was selected, because the drag is built from the selection
    // as it is then.
    const auto dragFromHere = [&] {
        gesture_ = gesture::SelectionDrag{editor::SelectionDrag(d, m_sel, p.diagram)};
    };
    if (const int b = d.m_blockList.HitTest(lx, ly); b >= 0) {
        SelectBlock(b);
        dragFromHere();
    } else if (const int c = d.m_commentList.HitTest(lx, ly); c >= 0) {
        SelectComment(c);
        dragFromHere();
    } else if (const int w = d.m_wireList.HitTest(lx, ly, d.m_linkList); w >= 0) {
        SelectWire(w);
        const CWire& wire = *d.m_wireList.At(w);
        // Only the first segment, between route points 0 and 1, can be dragged. A press elsewhere
        // on the wire selects it and leaves the gesture idle.
        if (wire.m_route.size() >= 2 &&
            HitTestSegment(lx, ly, wire.m_route[0].x, wire.m_route[0].y, wire.m_route[1].x, wire.m_route[1].y)) {
            startSegmentDrag(w, p);
        }
    }
    // Nothing was hit. The band keeps its start in diagram units for the final selection and its
    // two corners in client pixels.
    if (m_sel.m_bHasSelection == 0) gesture_ = gesture::RubberBand{p.diagram, {p.client, p.client}};
    host_.Repaint();
}

void EditorController::startSelectionDrag(const MappedPoint& p)
{
    Diagram& d = diagram();
    const int lx = p.diagram.x, ly = p.diagram.y;
    // With a block or a comment in the selection everything selected is dragged as one. Wires
    // alone are instead reshaped by a segment or re-attached by an end.
    if (m_sel.m_selWires.empty() || !m_sel.m_selBlocks.empty() || !m_sel.m_selComments.empty()) {
        gesture_ = gesture::SelectionDrag{editor::SelectionDrag(d, m_sel, p.diagram)};
        return;
    }
    for (int i : m_sel.m_selWires) {
        const CWire& w = *d.m_wireList.At(i);
        if (w.m_route.size() < 2) continue;
        const CPin* S = LastPinById(d.m_linkList, w.m_nStartPin);
        const CPin* E = LastPinById(d.m_linkList, w.m_nEndPin);
        if (HitTestSegment(lx, ly, w.m_route[0].x, w.m_route[0].y, w.m_route[1].x, w.m_route[1].y)) {
            startSegmentDrag(i, p);
            return;
        }
        // Reached when the press missed the first segment, so the segment wins where both are hit.
        // The start pin is tried before the end pin, and pins on split blocks are not dragged. A
        // press on the start pin of wire 3 at (120, 80) gives {3, 0, {120, 80}}; 1 in the middle
        // would mean the end pin. The loop goes on, so a later wire hit at the same point replaces
        // this one.
        if (S != nullptr && HitTestHandle(lx, ly, S->m_x, S->m_y) && !S->IsOnSplitBlock()) {
            gesture_ = gesture::WireEndDrag{i, 0, {S->m_x, S->m_y}};
        } else if (E != nullptr && HitTestHandle(lx, ly, E->m_x, E->m_y) && !E->IsOnSplitBlock()) {
            gesture_ = gesture::WireEndDrag{i, 1, {E->m_x, E->m_y}};
        }
    }
}

void EditorController::startSegmentDrag(int wire, const MappedPoint& p)
{
    gesture_ = gesture::SegmentDrag{editor::SegmentDrag(diagram(), wire, p.diagram)};
}

// ---- move and release ----------------------------------------------------------------

void EditorController::MouseMove(const ViewPort& vp, LogicalPoint client, bool leftOnly)
{
    if (modes_.panelView || modes_.monitoring) return;
    const MappedPoint p = MapClientPoint(vp, client);
    if (modes_.simulating) {
        // While the left button is held the hover stays as it was.
        if (!leftOnly) {
            hover_.block = blockAt(p.diagram);
            simClicks_.Hover(hover_.block, host_);
        }
        return;
    }
    dropStaleSelection();
    endStaleGesture();
    Diagram& d = diagram();
    const int lx = p.diagram.x, ly = p.diagram.y;
    // An armed tool follows the mouse whether or not a button is down, and no drag is continued
    // here.
    if (tool_.m_bToolArmed) {
        hover_.block = d.m_blockList.HitTest(lx, ly);
        if (tool_.m_nTool == ToolConnectPins) {
            hover_.pinId = 0;
            const int id = d.m_linkList.FindPinAt(lx, ly);
            if (id >= 1) hover_.pinId = id;
            else if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorConnect);
            hover_.mouse = p.canvas;
        } else if (InFamily(tool_.m_nTool, family::Placeable)) {
            if (InCanvasArea(vp, CanvasArea::BlockPlace, p.canvas)) host_.SetCursorShape(CursorPlace);
        } else if (tool_.m_nTool == ToolTextComment) {
            if (InCanvasArea(vp, CanvasArea::Text, p.canvas)) host_.SetCursorShape(CursorText);
        }
        host_.Repaint();
        return;
    }
    if (leftOnly) {
        hover_.block = -1;
        if (auto* drag = std::get_if<gesture::SelectionDrag>(&gesture_)) {
            // The page count bounds the move, and a mouse move too small to shift anything causes
            // no repaint.
            if (drag->drag.MoveWithin(vp.pages, p.diagram)) host_.Repaint();
        } else if (auto* segment = std::get_if<gesture::SegmentDrag>(&gesture_)) {
            dragSegment(vp, p, *segment);
            host_.Repaint();
        } else if (std::holds_alternative<gesture::WireEndDrag>(gesture_)) {
            hover_.mouse = p.canvas;
            // Stays -1 off the pins, so that LButtonUp, which asks for an id of at least 1, drops
            // the wire end nowhere.
            hover_.pinId = -1;
            if (const int id = d.m_linkList.FindPinAt(lx, ly); id >= 1) hover_.pinId = id;
            host_.Repaint();
        } else if (auto* band = std::get_if<gesture::RubberBand>(&gesture_)) {
            // Client pixels, as the corner set at the press.
            band->corners[1] = client;
            host_.Repaint();
        }
        return;
    }
    hover_.block = d.m_blockList.HitTest(lx, ly);
    if (tool_.m_nTool == ToolSplitWire) {
        if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorSplit);
    } else if (!m_sel.m_selWires.empty() && m_sel.m_selBlocks.empty() && m_sel.m_selComments.empty()) {
        for (int i : m_sel.m_selWires) {
            const CWire& w = *d.m_wireList.At(i);
            if (w.m_route.size() < 2) continue;
            const LogicalPoint r0 = w.m_route[0], r1 = w.m_route[1];
            if (!HitTestSegment(lx, ly, r0.x, r0.y, r1.x, r1.y)) continue;
            // Equal x, as from (40, 10) to (40, 90), gives the vertical cursor; equal y gives the
            // horizontal one. The first such segment under the mouse ends the search, and a
            // slanting one passes it on to the next wire. A segment of no length counts as
            // vertical.
            if (r0.x == r1.x) {
                if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorVertical);
                break;
            }
            if (r0.y == r1.y) {
                if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorHorizontal);
                break;
            }
        }
    }
    host_.Repaint();
}

void EditorController::dragSegment(const ViewPort& vp, const MappedPoint& p, gesture::SegmentDrag& g)
{
    // The drag itself moves the segment within the pages and reports its axis; without one the
    // cursor stays as it is.
    switch (g.drag.MoveTo(p.diagram, vp.pages)) {
    case editor::SegmentDrag::Axis::Vertical: host_.SetCursorShape(CursorVertical); break;
    case editor::SegmentDrag::Axis::Horizontal: host_.SetCursorShape(CursorHorizontal); break;
    case editor::SegmentDrag::Axis::None: break;
    }
}

void EditorController::LButtonUp(const ViewPort& vp, LogicalPoint client)
{
    if (modes_.panelView || modes_.monitoring) return;
    const MappedPoint p = MapClientPoint(vp, client);
    if (modes_.simulating) {
        if (std::exchange(simPressed_, false)) simClicks_.Release(blockAt(p.diagram), host_);
        return;
    }
    dropStaleSelection();
    endStaleGesture();
    // A gesture of the left button ends here (the connect tool's spans two presses).
    if (std::holds_alternative<gesture::Connecting>(gesture_)) {
        host_.Repaint();
        return;
    }
    // Taken out before the edits below, so the gesture is already idle while they run.
    const Gesture ended = std::exchange(gesture_, gesture::Idle{});
    if (!tool_.m_bToolArmed && tool_.m_nTool != ToolSplitWire) {
        if (const auto* drag = std::get_if<gesture::SelectionDrag>(&ended)) {
            if (drag->drag.Stepped()) Edit().FinishDrag(drag->drag);
        } else if (std::holds_alternative<gesture::SegmentDrag>(ended)) {
            Edit().FinishSegmentDrag();
        } else if (const auto* end = std::get_if<gesture::WireEndDrag>(&ended)) {
            // Released off the pins, the wire keeps its ends. DropWireEnd takes an index into the
            // link list, while the hover keeps an id.
            if (hover_.pinId >= 1)
                Edit().DropWireEnd(end->wire, end->end, FirstPinIndexById(diagram().m_linkList, hover_.pinId));
        } else if (const auto* band = std::get_if<gesture::RubberBand>(&ended)) {
            endRubberBand(*band, p);
        }
    }
    host_.Repaint();
}

void EditorController::endRubberBand(const gesture::RubberBand& band, const MappedPoint& p)
{
    // A press and release on the same diagram point is a click on empty canvas, which selects
    // nothing.
    if (p.diagram == band.start) return;
    // The corners go in as they were dragged: from (200, 150) to (50, 40) the first holds the
    // larger values, so LogicalRect and the tests below have to cope with either order.
    const LogicalRect rc{band.start.x, band.start.y, p.diagram.x, p.diagram.y};
    Diagram& d = diagram();
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) {
        const CItemBase& b = *d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
        // The selected check keeps an index from entering the selection twice.
        if (b.m_bSelected == 0 && b.IntersectsRect(rc)) SelectBlock(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < d.m_commentList.Count(); ++i) {
        const CTextLabel& c = *d.m_commentList.At(static_cast<std::ptrdiff_t>(i));
        if (c.m_bSelected == 0 && c.IntersectsRect(rc)) SelectComment(static_cast<int>(i));
    }
    const CPinList& pins = d.m_linkList;
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w.m_bSelected == 0 && w.InRect(rc, pins)) SelectWire(static_cast<int>(i));
    }
}

// ---- right button and double click -------------------------------------------------

void EditorController::RButtonDown(const ViewPort& vp, LogicalPoint client, bool rightOnly)
{
    if (modes_.panelView || !rightOnly || modes_.monitoring || modes_.simulating) return;
    dropStaleSelection();
    const MappedPoint p = MapClientPoint(vp, client);
    if (!InCanvasArea(vp, CanvasArea::ContextMenu, p.canvas)) return;
    hover_.block = -1;
    // With a tool in hand the right button only asks for the pointer back; the menu takes another
    // press.
    if (tool_.m_nTool == ToolSplitWire || tool_.m_bToolArmed) {
        host_.SelectPointerTool();
        return;
    }
    // Kept in diagram units, so a scroll or zoom before the command runs does not shift the place.
    context_ = p.diagram;
    Diagram& d = diagram();
    // A press on the selection keeps all of it for the menu; elsewhere the block or comment under
    // the mouse replaces it. Unselected wires are not looked for, so a press on one brings the
    // canvas menu.
    bool hit = pressOnSelection(p.diagram.x, p.diagram.y);
    if (!hit) {
        ClearSelection();
        if (const int b = d.m_blockList.HitTest(p.diagram.x, p.diagram.y); b >= 0) {
            SelectBlock(b);
            hit = true;
        } else if (const int c = d.m_commentList.HitTest(p.diagram.x, p.diagram.y); c >= 0) {
            SelectComment(c);
            hit = true;
        }
    }
    host_.Repaint();
    if (hit) {
        host_.ShowContextMenu(MenuOnSelection, {});
    } else {
        host_.ShowContextMenu(MenuOnCanvas,
                              {host_.ClipboardHasData(), doc_.CanUndo(), doc_.CanRedo(), !m_sel.m_selBlocks.empty()});
    }
}

void EditorController::LButtonDblClk(const ViewPort& vp, LogicalPoint client)
{
    // The second press of a double click: its release switches an input as the first did.
    simPressed_ = modes_.simulating;
    if (modes_.panelView || modes_.monitoring || tool_.m_nTool == ToolSplitWire) return;
    dropStaleSelection();
    const MappedPoint p = MapClientPoint(vp, client);
    ClearSelection();
    hover_.block = -1;
    Diagram& d = diagram();
    const int b = d.m_blockList.HitTest(p.diagram.x, p.diagram.y);
    if (b >= 0) SelectBlock(b);
    // Both lists are tested, so where a comment lies over a block both become selected, and the
    // comment is the one opened.
    const int c = d.m_commentList.HitTest(p.diagram.x, p.diagram.y);
    if (c >= 0) SelectComment(c);
    host_.Repaint();
    if (c >= 0) {
        editSelectedTextLabel();
    } else if (b >= 0) {
        const int type = d.m_blockList.At(b)->m_nType;
        // In a simulation clicks on these types work the input, so a quick second click must not
        // open a dialog.
        if (modes_.simulating && (type == ItemType::Input || type == ItemType::AnalogInput || type == ItemType::HsInput ||
                                   type == ItemType::X))
            return;
        host_.EditBlockParameters(b);
    }
}

void EditorController::editSelectedTextLabel()
{
    if (m_sel.m_selComments.empty()) return;
    const int index = m_sel.m_selComments.front();
    const CTextLabel* c = diagram().m_commentList.At(index);
    if (c == nullptr) return;
    // The host edits a copy, so a cancelled entry leaves the comment untouched and a changed text
    // reaches it through EditComment.
    std::string text = c->m_strText;
    if (!host_.AskText(text)) return;
    if (Edit().EditComment(index, text)) host_.Repaint();
}

} // namespace dorvik
