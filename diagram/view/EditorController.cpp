#include "diagram/view/EditorController.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"
#include "diagram/view/EditorHitTests.h"

#include <algorithm>
#include <climits>

namespace dorvik {

namespace {

const CPin* LastPinById(const CPinList& pins, int id) { return pins.FindLastById(id); }

int FirstPinIndexById(const CPinList& pins, int id)
{
    for (std::size_t i = 0; i < pins.Count(); ++i)
        if (pins.At(static_cast<std::ptrdiff_t>(i))->m_nId == id) return static_cast<int>(i);
    return -1;
}

int LastBlockByLabel(const CItemList& blocks, std::string_view label)
{
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(blocks.Count()) - 1; i >= 0; --i)
        if (blocks.At(i)->m_strLabel == label) return static_cast<int>(i);
    return -1;
}

int ModeOfBlock(const CItemBase& b)
{
    if (const auto* t = dynamic_cast<const CTimer*>(&b)) return t->m_nMode;
    if (const auto* c = dynamic_cast<const CCounter*>(&b)) return c->m_nMode;
    if (const auto* g = dynamic_cast<const CComparator*>(&b)) return g->m_nMode;
    return 0;
}

} // namespace

void PrepareDiagram(Diagram& diagram, const ViewPort& vp, const std::function<LogicalPoint(const std::string&)>& measure)
{
    const CentringOffsets o = OffsetsOf(vp);
    for (std::size_t i = 0; i < diagram.m_blockList.Count(); ++i) {
        CItemBase& b = *diagram.m_blockList.At(static_cast<std::ptrdiff_t>(i));
        b.PlaceForDraw(o.offX, o.offY, vp.scrollX, vp.scrollY, vp.zoom);
        b.UpdateParamText();
    }
    for (std::size_t i = 0; i < diagram.m_wireList.Count(); ++i)
        diagram.m_wireList.At(static_cast<std::ptrdiff_t>(i))->PrepareDraw(diagram.m_linkList);
    for (std::size_t i = 0; i < diagram.m_commentList.Count(); ++i) {
        CTextLabel& c = *diagram.m_commentList.At(static_cast<std::ptrdiff_t>(i));
        const LogicalPoint at = c.PlaceForDraw(o.offX, o.offY, vp.scrollX, vp.scrollY, vp.zoom);
        const LogicalPoint size = measure ? measure(c.m_strText) : LogicalPoint{};
        c.SetMeasured({at.x, at.y, at.x + size.x, at.y + size.y});
    }
}

bool BlockToolEnabled(const CNamePool* pool, int type)
{
    if (const auto name = NameKindOfItemType(type)) return pool != nullptr && pool->FreeCount(*name) > 0;
    if (const auto number = NumberKindOfItemType(type)) return pool != nullptr && pool->FreeCount(*number) > 0;
    return true;
}

EditorController::EditorController(CMirelPCDoc& doc, DiagramEditOps& ops, EditorHost& host)
    : doc_(doc), ops_(&ops), host_(host)
{
}

// ---- tools and selection ----------------------------------------------------------

void EditorController::OnToolSelect()
{
    m_bToolArmed = false;
    m_bConnecting = false;
    m_bConnectReady = true;
    m_nTool = ToolPointer;
    host_.Repaint();
}

void EditorController::OnToolText()
{
    m_bToolArmed = true;
    m_nTool = ToolTextComment;
}

void EditorController::OnToolConnect()
{
    m_nTool = ToolConnectPins;
    m_bToolArmed = true;
    host_.Repaint();
}

void EditorController::OnToolSplit()
{
    m_bToolArmed = false;
    m_nTool = ToolSplitWire;
    host_.Repaint();
}

void EditorController::OnBlockTool(int type)
{
    m_bToolArmed = true;
    m_nTool = type;
}

void EditorController::ClearSelection() { editor::ClearSelection(diagram(), m_sel); }

void EditorController::SelectBlock(int index) { editor::SelectBlock(diagram(), m_sel, index); }

void EditorController::SelectComment(int index) { editor::SelectComment(diagram(), m_sel, index); }

void EditorController::SelectWire(int index) { editor::SelectWire(diagram(), m_sel, index); }

void EditorController::DeleteSelection()
{
    // An empty selection still records a step (callers empty a diagram this way).
    dropStaleSelection();
    ops_->Delete(m_sel);
    ClearSelection();
    m_nHoverBlock = -1;
    host_.Repaint();
}

void EditorController::OnDiagramReplaced()
{
    ClearSelection();
    m_nHoverBlock = -1;
    m_nHoverPinId = 0;
    m_bConnecting = false;
    m_bConnectReady = true;
    m_bWireEndDrag = false;
    m_bSegmentDrag = false;
    m_bRubberBand = false;
    m_bMoved = false;
}

void EditorController::recordEdit()
{
    doc_.PushUndo();
    doc_.m_bModified = true;
    host_.Repaint();
}

void EditorController::dropStaleSelection()
{
    // An index stays while it names an object whose selected flag is set.
    Diagram& d = diagram();
    std::erase_if(m_sel.m_selBlocks, [&d](int i) { const CItemBase* b = d.m_blockList.At(i); return !b || !b->m_bSelected; });
    std::erase_if(m_sel.m_selComments, [&d](int i) { const CTextLabel* c = d.m_commentList.At(i); return !c || !c->m_bSelected; });
    std::erase_if(m_sel.m_selWires, [&d](int i) { const CWire* w = d.m_wireList.At(i); return !w || !w->m_bSelected; });
    if (m_nDragWire >= static_cast<int>(diagram().m_wireList.Count())) {
        m_nDragWire = -1;
        m_bSegmentDrag = false;
        m_bWireEndDrag = false;
    }
}

void EditorController::prepare(const ViewPort& vp)
{
    dropStaleSelection();
    PrepareDiagram(diagram(), vp, [this, &vp](const std::string& text) { return host_.MeasureText(text, vp.zoom); });
}

// ---- left press ---------------------------------------------------------------------

void EditorController::LButtonDown(const ViewPort& vp, LogicalPoint client)
{
    if (m_bPanelMode) return;
    if (m_bMonitoring) {
        prepare(vp);
        monitorPress(MapClientPoint(vp, client));
        return;
    }
    prepare(vp);
    const MappedPoint p = MapClientPoint(vp, client);
    m_ptLastClick = p.diagram;
    if (const int page = PageUnderPoint(vp, p.canvas); page > 0) host_.SetPageText(page);
    if (m_bSimulating) {
        simulationPress(p);
        return;
    }
    if (m_bToolArmed) {
        if (m_nTool >= 2 && m_nTool <= 31 && m_bBlockPlaceOk) {
            const std::size_t before = diagram().m_blockList.Count();
            placeBlock(p);
            if (diagram().m_blockList.Count() == before) return; // refused
        } else if (m_nTool == ToolTextComment && m_bTextPlaceOk) {
            const std::size_t before = diagram().m_commentList.Count();
            placeText(p);
            if (diagram().m_commentList.Count() == before) return;
        } else if (m_nTool == ToolConnectPins) {
            connectPress(p);
        }
    } else if (m_nTool == ToolSplitWire) {
        splitPress(p);
    } else {
        pointerPress(p);
    }
    m_rcDrag = {client, client};
}

void EditorController::placeBlock(const MappedPoint& p)
{
    host_.SetCursorShape(CursorPlace);
    const int t = m_nTool;
    std::unique_ptr<CItemBase> block = CreateBlock(t);
    if (!block) return;
    CNamePool* pool = doc_.NamePool();
    Diagram& d = diagram();
    if (t >= 2 && t <= 13) {
        const auto kind = NameKindOfItemType(t);
        if (!kind || pool == nullptr || pool->FreeCount(*kind) < 1) return;
        const auto label = pool->TakeFirstFree(*kind);
        if (!label) return;
        block->SetLabel(*label);
        const auto slot = pool->FindEntry(*kind, *label).value_or(0);
        if (auto* ai = dynamic_cast<CAinput*>(block.get()); ai && slot < d.m_fAnalog.size()) ai->m_fValue = d.m_fAnalog[slot];
        if (auto* hs = dynamic_cast<CHSInput*>(block.get()); hs && slot < d.m_nHsFreq.size()) hs->m_nFrequency = d.m_nHsFreq[slot];
    } else if (t == 14 || t == 15) {
        block->SetLabel(ops_->NextFreeLabel(GetOperandPrefix(t)));
    } else {
        m_nFunctionBlocks = ops_->CountFunctionBlocks();
        if (m_nFunctionBlocks >= 99) return;
        if (t >= 20 && t <= 23) {
            const auto kind = NumberKindOfItemType(t);
            if (!kind || pool == nullptr || pool->FreeCount(*kind) < 1) return;
            if (!host_.RunPlacementDialog(*block)) return;
            if (auto* timer = dynamic_cast<CTimer*>(block.get())) {
                if (timer->m_nMode == 6 && pool->FreeCount(NumberKind::T) == 1) {
                    host_.ShowMessage(MsgTwoTimersNeeded);
                    return;
                }
                timer->m_nPins = (timer->m_nMode == 0 || timer->m_nMode == 4) ? 4 : timer->m_nMode == 6 ? 6 : 5;
                const std::vector<int> numbers = pool->TakeNumbers(NumberKind::T, timer->m_nMode == 6 ? 2 : 1);
                if (!numbers.empty()) timer->m_nTimerNo1 = numbers[0];
                if (numbers.size() > 1) timer->m_nTimerNo2 = numbers[1];
            } else if (auto* counter = dynamic_cast<CCounter*>(block.get())) {
                if (counter->IsHighSpeed()) ++d.m_nHsCounters;
                counter->m_nPins = counter->m_nMode == 7 ? 7 : 6;
                if (const auto n = pool->TakeNumbers(NumberKind::C, 1); !n.empty()) counter->m_nCounterNo = n[0];
            } else if (auto* rtc = dynamic_cast<CRTC*>(block.get())) {
                if (const auto n = pool->TakeNumbers(NumberKind::R, 1); !n.empty()) rtc->m_nRtcNo = n[0];
            } else if (auto* cmp = dynamic_cast<CComparator*>(block.get())) {
                cmp->m_nPins = cmp->m_nMode <= 2 ? 5 : 4;
                if (const auto n = pool->TakeNumbers(NumberKind::G, 1); !n.empty()) cmp->m_nComparatorNo = n[0];
            }
        }
        ++m_nFunctionBlocks;
        block->SetLabel(ops_->NextFreeLabel("B"));
    }
    block->m_x = p.diagram.x;
    block->m_y = p.diagram.y;
    MakeBlockPins(*block, ModeOfBlock(*block), d.m_linkList);
    d.m_blockList.Append(std::move(block));
    recordEdit();
}

void EditorController::placeText(const MappedPoint& p)
{
    host_.SetCursorShape(CursorText);
    std::string text;
    if (!host_.AskText(text) || text.empty()) return;
    CTextLabel comment;
    comment.m_strText = text;
    comment.m_x = p.diagram.x;
    comment.m_y = p.diagram.y;
    diagram().m_commentList.Append(std::move(comment));
    recordEdit();
}

void EditorController::connectPress(const MappedPoint& p)
{
    const CPinList& pins = diagram().m_linkList;
    if (m_bConnectReady && m_nHoverPinId > 0) {
        const int i = std::max(0, FirstPinIndexById(pins, m_nHoverPinId));
        const CPin* pin = pins.At(i);
        if (pin == nullptr || (!pin->IsOutput() && pin->m_bConnected != 0)) return;
        m_nConnectStartPin = i;
        m_bConnecting = true;
        m_bConnectReady = false;
        m_ptConnectStart = p.canvas;
    } else if (m_bConnecting && m_nHoverPinId > 0) {
        const int j = std::max(0, FirstPinIndexById(pins, m_nHoverPinId));
        const CPin* a = pins.At(m_nConnectStartPin);
        const CPin* b = pins.At(j);
        m_bConnecting = false;
        m_bConnectReady = true;
        if (a != nullptr && b != nullptr) {
            const CPin first = *a;
            const CPin second = *b;
            ops_->Connect(m_sel, first, second);
        }
        host_.Repaint();
    }
}

void EditorController::splitPress(const MappedPoint& p)
{
    host_.SetCursorShape(CursorSplit);
    Diagram& d = diagram();
    const int lx = p.diagram.x;
    const int ly = p.diagram.y;
    const int block = d.m_blockList.HitTest(lx, ly);
    const int wire = block >= 0 ? -1 : d.m_wireList.HitTest(lx, ly, d.m_linkList);
    // The editing operations clear the selection, split or re-join, and record the step.
    const editor::SplitClickResult result = ops_->SplitToolClick(m_sel, block, wire);
    m_nHoverBlock = -1;
    if (const std::string_view message = editor::SplitClickMessage(result); !message.empty()) host_.ShowErrorText(message);
    host_.Repaint();
}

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
    m_dragBlockOffsets.clear();
    m_dragBlockExtents.clear();
    m_dragCommentOffsets.clear();
    m_dragCommentExtents.clear();
    const int lx = p.diagram.x;
    const int ly = p.diagram.y;
    if (m_sel.m_bHasSelection != 0) {
        if (pressOnSelection(lx, ly)) {
            startSelectionDrag(p);
            return;
        }
        m_ptDragStart = p.diagram;
        ClearSelection();
    } else {
        m_ptDragStart = p.diagram;
    }
    Diagram& d = diagram();
    const int px = p.canvas.x;
    const int py = p.canvas.y;
    if (const int b = d.m_blockList.HitTest(lx, ly); b >= 0) {
        SelectBlock(b);
        const CItemBase& block = *d.m_blockList.At(b);
        m_dragBlockOffsets.push_back({block.m_x - lx, block.m_y - ly});
        m_rcSelBounds = {block.m_x - lx, block.m_y - ly, block.m_xScreen - px + 60, block.m_yScreen - py + 60};
    } else if (const int c = d.m_commentList.HitTest(lx, ly); c >= 0) {
        SelectComment(c);
        const CTextLabel& comment = *d.m_commentList.At(c);
        m_dragCommentOffsets.push_back({comment.m_x - lx, comment.m_y - ly});
        m_rcSelBounds = {comment.m_x - lx, comment.m_y - ly,
                         comment.m_rcText.right - comment.m_rcText.left + comment.m_xScreen - px,
                         comment.m_rcText.bottom - comment.m_rcText.top + comment.m_yScreen - py};
    } else if (const int w = d.m_wireList.HitTest(lx, ly, d.m_linkList); w >= 0) {
        SelectWire(w);
        const CWire& wire = *d.m_wireList.At(w);
        if (wire.m_route.size() >= 2 &&
            HitTestSegment(lx, ly, wire.m_route[0].x, wire.m_route[0].y, wire.m_route[1].x, wire.m_route[1].y)) {
            startSegmentDrag(w, p);
        }
    }
    if (m_sel.m_bHasSelection != 0) {
        host_.Repaint();
        return;
    }
    m_bRubberBand = true;
    m_rcDrag = {p.client, p.client};
    m_ptDragStart = p.diagram;
    host_.Repaint();
}

void EditorController::startSelectionDrag(const MappedPoint& p)
{
    Diagram& d = diagram();
    const int lx = p.diagram.x, ly = p.diagram.y, px = p.canvas.x, py = p.canvas.y;
    if (m_sel.m_selWires.empty() || !m_sel.m_selBlocks.empty() || !m_sel.m_selComments.empty()) {
        LogicalRect blocks{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        LogicalRect comments{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int i : m_sel.m_selBlocks) {
            const CItemBase& b = *d.m_blockList.At(i);
            const LogicalPoint off{b.m_x - lx, b.m_y - ly};
            const LogicalPoint ext{b.m_xScreen - px, b.m_yScreen - py};
            m_dragBlockOffsets.push_back(off);
            m_dragBlockExtents.push_back(ext);
            blocks = {std::min(blocks.left, off.x), std::min(blocks.top, off.y), std::max(blocks.right, ext.x),
                      std::max(blocks.bottom, ext.y)};
        }
        for (int i : m_sel.m_selComments) {
            const CTextLabel& c = *d.m_commentList.At(i);
            const LogicalPoint off{c.m_x - lx, c.m_y - ly};
            const LogicalPoint ext{c.m_rcText.right - c.m_rcText.left + c.m_xScreen - px,
                                   c.m_rcText.bottom - c.m_rcText.top + c.m_yScreen - py};
            m_dragCommentOffsets.push_back(off);
            m_dragCommentExtents.push_back(ext);
            comments = {std::min(comments.left, off.x), std::min(comments.top, off.y),
                        std::max(comments.right, ext.x), std::max(comments.bottom, ext.y)};
        }
        const bool haveBlocks = !m_sel.m_selBlocks.empty();
        const bool haveComments = !m_sel.m_selComments.empty();
        if (haveBlocks && !haveComments) {
            m_rcSelBounds = {blocks.left, blocks.top, blocks.right + 48, blocks.bottom + 48};
        } else if (!haveBlocks && haveComments) {
            m_rcSelBounds = comments;
        } else if (haveBlocks && haveComments) {
            m_rcSelBounds = {std::min(blocks.left, comments.left), std::min(blocks.top, comments.top),
                             std::max(blocks.right + 60, comments.right), std::max(blocks.bottom + 60, comments.bottom)};
        }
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
        if (S != nullptr && HitTestHandle(lx, ly, S->m_x, S->m_y) && !S->IsOnSplitBlock()) {
            m_nDragWire = i;
            m_nDragWireEnd = 0;
            m_bWireEndDrag = true;
            m_ptConnectStart = {S->m_x, S->m_y};
        } else if (E != nullptr && HitTestHandle(lx, ly, E->m_x, E->m_y) && !E->IsOnSplitBlock()) {
            m_nDragWire = i;
            m_nDragWireEnd = 1;
            m_bWireEndDrag = true;
            m_ptConnectStart = {E->m_x, E->m_y};
        }
    }
}

void EditorController::startSegmentDrag(int wire, const MappedPoint& p)
{
    Diagram& d = diagram();
    const CWire& w = *d.m_wireList.At(wire);
    const CPin* S = LastPinById(d.m_linkList, w.m_nStartPin);
    const CPin* E = LastPinById(d.m_linkList, w.m_nEndPin);
    m_nDragWire = wire;
    m_dragWords = {S ? S->m_x : 0, S ? S->m_y : 0, E ? E->m_x : 0, E ? E->m_y : 0};
    m_segOffsets = {LogicalPoint{w.m_route[0].x - p.diagram.x, w.m_route[0].y - p.diagram.y},
                    LogicalPoint{w.m_route[1].x - p.diagram.x, w.m_route[1].y - p.diagram.y}};
    m_bSegmentDrag = true;
}

// ---- move and release ----------------------------------------------------------------

void EditorController::MouseMove(const ViewPort& vp, LogicalPoint client, bool leftOnly)
{
    if (m_bPanelMode || m_bMonitoring) return;
    const MappedPoint p = MapClientPoint(vp, client);
    if (m_bSimulating) {
        if (!leftOnly) simulationHover(p);
        return;
    }
    dropStaleSelection();
    Diagram& d = diagram();
    const int lx = p.diagram.x, ly = p.diagram.y;
    if (m_bToolArmed) {
        m_nHoverBlock = d.m_blockList.HitTest(lx, ly);
        if (m_nTool == ToolConnectPins) {
            m_nHoverPinId = 0;
            const int id = d.m_linkList.FindPinAt(lx, ly);
            if (id >= 1) m_nHoverPinId = id;
            else if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorConnect);
            m_ptMouse = p.canvas;
        } else if (m_nTool >= 2 && m_nTool <= 31) {
            m_bBlockPlaceOk = InCanvasArea(vp, CanvasArea::BlockPlace, p.canvas);
            if (m_bBlockPlaceOk) host_.SetCursorShape(CursorPlace);
        } else if (m_nTool == ToolTextComment) {
            m_bTextPlaceOk = InCanvasArea(vp, CanvasArea::Text, p.canvas);
            if (m_bTextPlaceOk) host_.SetCursorShape(CursorText);
        }
        host_.Repaint();
        return;
    }
    if (leftOnly) {
        m_nHoverBlock = -1;
        if (!m_sel.m_selBlocks.empty() || !m_sel.m_selComments.empty()) {
            moveSelection(vp, p);
        } else if (m_bSegmentDrag) {
            dragSegment(vp, p);
            host_.Repaint();
        } else if (m_bWireEndDrag) {
            m_ptMouse = p.canvas;
            m_nHoverPinId = -1;
            if (const int id = d.m_linkList.FindPinAt(lx, ly); id >= 1) m_nHoverPinId = id;
            host_.Repaint();
        } else if (m_bRubberBand) {
            m_rcDrag[1] = client;
            host_.Repaint();
        }
        return;
    }
    m_nHoverBlock = d.m_blockList.HitTest(lx, ly);
    if (m_nTool == ToolSplitWire) {
        if (InCanvasArea(vp, CanvasArea::Connect, p.canvas)) host_.SetCursorShape(CursorSplit);
    } else if (!m_sel.m_selWires.empty() && m_sel.m_selBlocks.empty() && m_sel.m_selComments.empty()) {
        for (int i : m_sel.m_selWires) {
            const CWire& w = *d.m_wireList.At(i);
            if (w.m_route.size() < 2) continue;
            const LogicalPoint r0 = w.m_route[0], r1 = w.m_route[1];
            if (!HitTestSegment(lx, ly, r0.x, r0.y, r1.x, r1.y)) continue;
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

void EditorController::moveSelection(const ViewPort& vp, const MappedPoint& p)
{
    const int lx = p.diagram.x, ly = p.diagram.y;
    const double z = vp.zoom;
    const double CR = CanvasRight(vp);
    const double CB = CanvasBottom(vp);
    const int L = m_rcSelBounds.left + lx;
    const int T = m_rcSelBounds.top + ly;
    const double R = m_rcSelBounds.right + p.canvas.x;
    const double B = m_rcSelBounds.bottom + p.canvas.y;
    LogicalPoint n;
    if (L > 0 && B > CB && R < CR) {
        n = {lx, static_cast<int>((static_cast<double>(vp.pages) * PageHeight * z - m_rcSelBounds.bottom) / z)};
    } else if (B <= CB && T > 0 && R > CR) {
        n = {static_cast<int>((PageWidth * z - m_rcSelBounds.right) / z), ly};
    } else if (L > 0 && T < 0 && R <= CR) {
        n = {lx, -m_rcSelBounds.top};
    } else if (L < 0 && T >= 0 && B <= CB) {
        n = {-m_rcSelBounds.left, ly};
    } else if (L >= 0 && T >= 0 && B <= CB && R <= CR) {
        n = {lx, ly};
    } else {
        return;
    }
    m_bMoved = true;
    Diagram& d = diagram();
    LogicalPoint lastDelta{};
    if (m_sel.m_selBlocks.size() == m_dragBlockOffsets.size()) {
        for (std::size_t i = 0; i < m_sel.m_selBlocks.size(); ++i) {
            CItemBase& b = *d.m_blockList.At(m_sel.m_selBlocks[i]);
            const LogicalPoint to{m_dragBlockOffsets[i].x + n.x, m_dragBlockOffsets[i].y + n.y};
            lastDelta = {to.x - b.m_x, to.y - b.m_y};
            b.m_x = to.x;
            b.m_y = to.y;
            ops_->MoveBlock(lastDelta.x, lastDelta.y, m_sel.m_selBlocks[i], true);
        }
    }
    for (int i : m_sel.m_selWires) {
        CWire& w = *d.m_wireList.At(i);
        const int from = LastBlockByLabel(d.m_blockList, w.m_strFrom);
        const int to = LastBlockByLabel(d.m_blockList, w.m_strTo);
        if (from < 0 || to < 0 || d.m_blockList.At(from)->m_bSelected == 0 || d.m_blockList.At(to)->m_bSelected == 0) continue;
        for (std::size_t k = 0; k < w.m_route.size() && k < 2; ++k) {
            w.m_route[k].x += lastDelta.x;
            w.m_route[k].y += lastDelta.y;
        }
    }
    if (m_sel.m_selComments.size() == m_dragCommentOffsets.size()) {
        for (std::size_t i = 0; i < m_sel.m_selComments.size(); ++i) {
            CTextLabel& c = *d.m_commentList.At(m_sel.m_selComments[i]);
            c.m_x = m_dragCommentOffsets[i].x + n.x;
            c.m_y = m_dragCommentOffsets[i].y + n.y;
        }
    }
    host_.Repaint();
}

void EditorController::dragSegment(const ViewPort& vp, const MappedPoint& p)
{
    CWire* w = diagram().m_wireList.At(m_nDragWire);
    if (w == nullptr || w->m_route.size() < 2) return;
    LogicalPoint& r0 = w->m_route[0];
    LogicalPoint& r1 = w->m_route[1];
    if (r0.x == r1.x) {
        host_.SetCursorShape(CursorVertical);
        const int x = m_segOffsets[0].x + p.diagram.x;
        const int lo = std::min(m_dragWords[0], m_dragWords[2]);
        const int hi = std::max(m_dragWords[0], m_dragWords[2]);
        if (x >= lo && x <= hi) {
            r0.x = m_segOffsets[0].x + p.diagram.x;
            r1.x = m_segOffsets[1].x + p.diagram.x;
        }
    } else if (r0.y == r1.y) {
        host_.SetCursorShape(CursorHorizontal);
        const int y = m_segOffsets[0].y + p.diagram.y;
        // The segment stays above the bottom of the last page, 2 units clear of it.
        if (y > 2 && y < vp.pages * PageHeight - 2) {
            r0.y = y;
            r1.y = m_segOffsets[1].y + p.diagram.y;
        }
    }
}

bool EditorController::selectionMoved()
{
    // The press point plus each offset recorded at the press is where the object was.
    const Diagram& d = diagram();
    const auto movedFrom = [this](LogicalPoint offset, int x, int y) {
        return offset.x + m_ptLastClick.x != x || offset.y + m_ptLastClick.y != y;
    };
    if (m_sel.m_selBlocks.size() == m_dragBlockOffsets.size())
        for (std::size_t i = 0; i < m_sel.m_selBlocks.size(); ++i)
            if (const CItemBase* b = d.m_blockList.At(m_sel.m_selBlocks[i]); b && movedFrom(m_dragBlockOffsets[i], b->m_x, b->m_y))
                return true;
    if (m_sel.m_selComments.size() == m_dragCommentOffsets.size())
        for (std::size_t i = 0; i < m_sel.m_selComments.size(); ++i)
            if (const CTextLabel* c = d.m_commentList.At(m_sel.m_selComments[i]); c && movedFrom(m_dragCommentOffsets[i], c->m_x, c->m_y))
                return true;
    return false;
}

void EditorController::LButtonUp(const ViewPort& vp, LogicalPoint client)
{
    if (m_bPanelMode || m_bMonitoring) return;
    const MappedPoint p = MapClientPoint(vp, client);
    if (m_bSimulating) {
        simulationRelease(p);
        return;
    }
    dropStaleSelection();
    if (!m_bToolArmed && m_nTool != ToolSplitWire) {
        if (m_bMoved) {
            ops_->FinishMove(m_sel, selectionMoved());
            m_bMoved = false;
        } else if (m_bSegmentDrag) {
            m_bSegmentDrag = false;
            doc_.PushUndo();
            doc_.m_bModified = true;
        } else if (m_bWireEndDrag) {
            if (m_nHoverPinId >= 1) {
                const int i = FirstPinIndexById(diagram().m_linkList, m_nHoverPinId);
                m_bWireEndDrag = false;
                ops_->DropWireEnd(m_sel, m_nDragWire, m_nDragWireEnd, i);
            } else {
                m_bWireEndDrag = false;
            }
        } else if (m_bRubberBand) {
            endRubberBand(p);
        }
    }
    m_bRubberBand = false;
    host_.Repaint();
    m_rcDrag = {p.canvas, p.canvas};
}

void EditorController::endRubberBand(const MappedPoint& p)
{
    m_ptDragEnd = p.diagram;
    if (m_ptDragEnd == m_ptDragStart) return;
    const LogicalRect rc{m_ptDragStart.x, m_ptDragStart.y, m_ptDragEnd.x, m_ptDragEnd.y};
    Diagram& d = diagram();
    for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) {
        const CItemBase& b = *d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
        if (b.m_bSelected == 0 && b.IntersectsRect(rc)) SelectBlock(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < d.m_commentList.Count(); ++i) {
        const CTextLabel& c = *d.m_commentList.At(static_cast<std::ptrdiff_t>(i));
        if (c.m_bSelected == 0 && c.IntersectsRect(rc)) SelectComment(static_cast<int>(i));
    }
    const CPinList pins = d.m_linkList;
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w.m_bSelected == 0 && w.InRect(rc, pins)) SelectWire(static_cast<int>(i));
    }
}

// ---- clicks while simulating ----------------------------------------------------------

namespace {

bool IsSwitchable(int type) { return type == 2 || type == 6 || type == 8 || type == 9; }

} // namespace

void EditorController::simulationHover(const MappedPoint& p)
{
    m_nHoverBlock = diagram().m_blockList.HitTest(p.diagram.x, p.diagram.y);
    const CItemBase* b = diagram().m_blockList.At(m_nHoverBlock);
    if (b == nullptr) return;
    if (IsSwitchable(b->m_nType)) host_.SetCursorShape(CursorToggle);
    else if (b->m_nType == 4) host_.SetCursorShape(CursorHsInput);
}

void EditorController::monitorPress(const MappedPoint& p)
{
    const CItemBase* b = diagram().m_blockList.At(diagram().m_blockList.HitTest(p.diagram.x, p.diagram.y));
    if (b == nullptr || (b->m_nType != 2 && b->m_nType != 8) || !forceBit) return;
    forceBit(b->m_strLabel, b->m_nValue == 0 ? 1 : 0);
}

void EditorController::simulationPress(const MappedPoint& p)
{
    const int index = diagram().m_blockList.HitTest(p.diagram.x, p.diagram.y);
    const CItemBase* b = diagram().m_blockList.At(index);
    if (b == nullptr) {
        if (sim_ != nullptr) sim_->CloseValueDialog();
        return;
    }
    if (b->m_nType == 4) {
        doc_.m_bModified = true;
        host_.SetCursorShape(CursorHsInput);
        if (sim_ != nullptr) sim_->OpenHsValueDialog(index, p.client);
    } else if (IsSwitchable(b->m_nType)) {
        host_.SetCursorShape(CursorToggle);
    }
}

void EditorController::simulationRelease(const MappedPoint& p)
{
    CItemBase* b = diagram().m_blockList.At(diagram().m_blockList.HitTest(p.diagram.x, p.diagram.y));
    if (b == nullptr) return;
    if (b->m_nType == 4) {
        host_.SetCursorShape(CursorHsInput);
        return;
    }
    if (!IsSwitchable(b->m_nType)) return;
    host_.SetCursorShape(CursorToggle);
    if (b->m_bHeld != 0 || b->m_strLabel.empty()) return;
    const int n = ParseLabelNumber(std::string_view(b->m_strLabel).substr(b->m_strLabel.size() - 1));
    // Models without the expansion bit have no inputs I7, I8, IB and IC to switch.
    if (b->m_nType == 2 && (doc_.m_nModelCode & 0x10) == 0 && (n == 7 || n == 8 || n == 11 || n == 12)) return;
    b->m_nPrevValue = b->m_nValue;
    b->m_nValue = b->m_nValue == 0 ? 1 : 0;
    if (auto* in = dynamic_cast<CInput*>(b)) in->m_bUserSet = 1;
    else if (auto* x = dynamic_cast<CX*>(b)) x->m_bUserSet = 1;
    else if (auto* m = dynamic_cast<CMarker*>(b)) m->m_bUserSet = 1;
    else if (auto* nm = dynamic_cast<CNMarker*>(b)) nm->m_bUserSet = 1;
    static constexpr char kinds[] = {'I', 0, 0, 0, 'X', 0, 'M', 'N'};
    if (sim_ != nullptr) sim_->OperandSwitched(kinds[b->m_nType - 2], n, b->m_nValue);
    host_.Repaint();
}

// ---- right button and double click -------------------------------------------------

void EditorController::RButtonDown(const ViewPort& vp, LogicalPoint client, bool rightOnly)
{
    if (m_bPanelMode || !rightOnly || m_bMonitoring || m_bSimulating) return;
    prepare(vp);
    const MappedPoint p = MapClientPoint(vp, client);
    if (!InCanvasArea(vp, CanvasArea::ContextMenu, p.canvas)) return;
    m_nHoverBlock = -1;
    if (m_nTool == ToolSplitWire || m_bToolArmed) {
        host_.SelectPointerTool();
        return;
    }
    m_ptContext = p.diagram;
    Diagram& d = diagram();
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
    if (m_bPanelMode || m_bMonitoring || m_nTool == ToolSplitWire) return;
    prepare(vp);
    const MappedPoint p = MapClientPoint(vp, client);
    ClearSelection();
    m_nHoverBlock = -1;
    Diagram& d = diagram();
    const int b = d.m_blockList.HitTest(p.diagram.x, p.diagram.y);
    if (b >= 0) SelectBlock(b);
    const int c = d.m_commentList.HitTest(p.diagram.x, p.diagram.y);
    if (c >= 0) SelectComment(c);
    host_.Repaint();
    if (c >= 0) {
        editSelectedTextLabel();
    } else if (b >= 0) {
        const int type = d.m_blockList.At(b)->m_nType;
        if (m_bSimulating && (type == 2 || type == 3 || type == 4 || type == 6)) return;
        host_.EditBlockParameters(b);
    }
}

void EditorController::editSelectedTextLabel()
{
    if (m_sel.m_selComments.empty()) return;
    CTextLabel* c = diagram().m_commentList.At(m_sel.m_selComments.front());
    if (c == nullptr) return;
    std::string text = c->m_strText;
    if (!host_.AskText(text) || text == c->m_strText) return;
    c->m_strText = text;
    recordEdit();
}

} // namespace dorvik
