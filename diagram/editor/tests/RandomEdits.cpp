#include "RandomEdits.h"

#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ViewGeometry.h"

#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace dorvik::editor::test {

namespace {

// The history as whole snapshots, one per edit, every block cloned on each push.
class PlainHistory {
public:
    explicit PlainHistory(const Diagram& d) { entries_.push_back(d.TakeSnapshot()); }
    void Push(const Diagram& d)
    {
        entries_.resize(current_ + 1);
        entries_.push_back(d.TakeSnapshot());
        ++current_;
    }
    bool Undo(Diagram& d) { return current_ > 0 && Restore(d, --current_); }
    bool Redo(Diagram& d) { return current_ + 1 < entries_.size() && Restore(d, ++current_); }
    std::size_t Current() const { return current_; }
    std::size_t Last() const { return entries_.size() - 1; }

private:
    bool Restore(Diagram& d, std::size_t index)
    {
        d.Restore(entries_[index]);
        return true;
    }
    std::vector<DiagramSnapshot> entries_;
    std::size_t current_ = 0;
};

// A model that offers eight of every kind, so that long runs keep placing blocks of
// each kind.
CModelInfo RandomEditModel()
{
    CModelInfo m;
    m.m_strName = "random edits";
    m.m_nInputs = m.m_nAnalogInputs = m.m_nOutputs = m.m_nXInputs = m.m_nYOutputs = 8;
    m.m_nLinks = m.m_nTextDisplays = m.m_nMarkers = m.m_nNMarkers = m.m_nPwm = m.m_nShift = 8;
    m.m_nRtc = m.m_nTimers = m.m_nCounters = m.m_nComparators = m.m_nHsInputs = 8;
    return m;
}

// An empty diagram with the name pool of that model.
Diagram EmptyDiagram()
{
    Diagram d;
    d.m_pNamePool = std::make_unique<CNamePool>(RandomEditModel());
    return d;
}

constexpr std::array PlacedTypes = {2, 3, 5, 8, 9, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 28, 29, 30, 31};
// Every zoom the view offers: from its first one, each zoom-in step x 1.25 while below
// 4.16 and each zoom-out step x 0.8 while above 0.2402, the product taken in double
// precision and kept as a float, as the view keeps it.
const std::vector<float>& Zooms()
{
    static const std::vector<float> zooms = [] {
        std::vector<float> z{DefaultZoom};
        for (float in = DefaultZoom; in < 4.16f;) z.push_back(in = static_cast<float>(static_cast<double>(in) * 1.25));
        for (float out = DefaultZoom; out > 0.2402f;) z.push_back(out = static_cast<float>(static_cast<double>(out) * 0.8));
        return z;
    }();
    return zooms;
}

} // namespace

std::string Misplaced(const Diagram& d)
{
    const LogicalRect canvas = CanvasOf(d.m_nPages);
    const auto on = [&](const LogicalRect& r) {
        return r.left >= canvas.left && r.top >= canvas.top && r.right <= canvas.right && r.bottom <= canvas.bottom;
    };
    const auto at = [](const LogicalRect& r) {
        return " at (" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
               std::to_string(r.bottom) + ")";
    };
    const std::string pages = " lies off the canvas of " + std::to_string(d.m_nPages) + " pages";
    for (const CItemBase& b : d.m_blockList)
        if (const LogicalRect area = BlockArea(b, d.m_linkList); !on(area)) return "block " + b.m_strLabel + at(area) + pages;
    for (const CTextLabel& c : d.m_commentList)
        if (const LogicalRect area = CommentArea(c); !on(area)) return "comment " + c.m_strText + at(area) + pages;
    for (const CWire& w : d.m_wireList) {
        const std::string wire = "the wire " + w.m_strFrom + " to " + w.m_strTo;
        for (const LogicalPoint& pt : w.m_route)
            if (!on(PointArea(pt))) return "a route point of " + wire + at(PointArea(pt)) + pages;
        // Drawn from its start pin through its route to its end pin, it runs across and
        // down only: every segment meets the next where the one ends.
        const auto path = w.RoutedPath(d.m_linkList, d.Canvas());
        if (!path) continue;
        const std::vector<LogicalPoint>& p = path->points;
        for (std::size_t k = 0; k + 1 < p.size(); ++k)
            if (p[k].x != p[k + 1].x && p[k].y != p[k + 1].y)
                return wire + " does not meet its pins: its segment from (" + std::to_string(p[k].x) + ", " +
                       std::to_string(p[k].y) + ") to (" + std::to_string(p[k + 1].x) + ", " + std::to_string(p[k + 1].y) +
                       ") runs aslant";
    }
    return {};
}

namespace {

class Runner {
public:
    explicit Runner(std::uint32_t seed) : rng_(seed)
    {
        doc_.m_diagram = EmptyDiagram();
        models_.push_back(RandomEditModel());
        doc_.ResetUndoHistory();
    }

    RandomEditRun Run(int steps, RandomEditWatch* watch)
    {
        RandomEditRun run;
        if (watch) watch->Attach(doc_);
        for (int n = 0; n < steps; ++n) {
            const std::size_t current = doc_.History().Current(), last = doc_.History().Last();
            const std::string step = Step();
            ++run.steps;
            const History& h = doc_.History();
            if (h.Current() == current + 1 && h.Last() == h.Current()) {
                if (!std::exchange(arranged_, false)) plain_.Push(doc_.m_diagram);
                reference_.Restore(doc_.m_diagram.TakeSnapshot());
                ++run.pushes;
            } else if (h.Current() != current || h.Last() != last) {
                if (step == "undo" || step == "redo") {
                    (step == "undo" ? run.undos : run.redos) += 1;
                    if (!(step == "undo" ? plain_.Undo(reference_) : plain_.Redo(reference_)))
                        return Fail(run, step, "the plain history could not move");
                } else {
                    return Fail(run, step, "more than one entry recorded");
                }
            } else if (step != "undo" && step != "redo") {
                // Not recorded (the page count): the reference follows the diagram.
                reference_.m_nPages = doc_.m_diagram.m_nPages;
            }
            if (h.Current() != plain_.Current() || h.Last() != plain_.Last())
                return Fail(run, step, "the histories' positions differ");
            const std::vector<std::uint8_t> bytes = WriteVfx(doc_.m_diagram, 0);
            if (bytes != WriteVfx(reference_, 0)) return Fail(run, step, "the diagrams differ");
            // Whatever an edit makes, a save accepts: the file reads back.
            VfxContent read;
            if (const VfxStatus st = ReadVfx(bytes, models_, read); !st)
                return Fail(run, step, "the diagram does not read back: " + st.error);
            // And it lies wholly on the pages the diagram shows, every wire meeting its pins.
            if (const std::string off = Misplaced(doc_.m_diagram); !off.empty()) return Fail(run, step, off);
            if (watch)
                if (const std::string failure = watch->Check(doc_); !failure.empty()) return Fail(run, step, failure);
        }
        return run;
    }

private:
    using History = UndoHistory;

    RandomEditRun Fail(RandomEditRun run, const std::string& step, const std::string& what)
    {
        run.failure = "step " + std::to_string(run.steps) + " (" + step + "): " + what;
        return run;
    }

    int Pick(int count) { return count <= 0 ? -1 : std::uniform_int_distribution<int>(0, count - 1)(rng_); }
    Diagram& d() { return doc_.m_diagram; }
    int Blocks() { return static_cast<int>(d().m_blockList.Count()); }
    LogicalPoint AnyPoint() { return {20 + Pick(900), 20 + Pick(560)}; }
    float AnyZoom() { return Zooms()[static_cast<std::size_t>(Pick(static_cast<int>(Zooms().size())))]; }
    // A point where the view takes a press at some zoom: mostly on the first page, now
    // and then near the right or the bottom edge of the canvas, up to `right` and
    // `bottom` canvas pixels short of them (the block placing area ends 25 and 30
    // pixels short, the text area 15 and 10, the context menu's at the edges).
    LogicalPoint PressPoint(int right, int bottom)
    {
        if (Pick(3) != 0) return AnyPoint();
        const float z = AnyZoom();
        const auto units = [z](double pixels) { return static_cast<int>(pixels / z); };
        const int width = units(std::floor(PageWidth * z) - right);
        const int height = units(std::floor(d().m_nPages * PageHeight * z) - bottom);
        const int x = Pick(2) == 0 ? width - 1 - Pick(80) : Pick(width);
        const int y = Pick(2) == 0 ? height - 1 - Pick(80) : Pick(height);
        return {std::max(x, 0), std::max(y, 0)};
    }
    void SelectSome(int most)
    {
        ClearSelection(d(), sel_);
        for (int k = 0, n = 1 + Pick(most); k < n && Blocks() > 0; ++k) SelectBlock(d(), sel_, Pick(Blocks()));
        if (Pick(3) == 0 && d().m_wireList.Count() > 0)
            SelectWire(d(), sel_, Pick(static_cast<int>(d().m_wireList.Count())));
        if (Pick(3) == 0 && d().m_commentList.Count() > 0)
            SelectComment(d(), sel_, Pick(static_cast<int>(d().m_commentList.Count())));
    }

    std::string Step()
    {
        if (burst_ > 0) {
            --burst_;
            return UndoOrRedo(Pick(4) == 0 ? !burstUndo_ : burstUndo_);
        }
        switch (Pick(17)) {
        case 0:
        case 1: {
            const int type = PlacedTypes[static_cast<std::size_t>(Pick(static_cast<int>(PlacedTypes.size())))];
            editor_.PlaceBlock(type, PressPoint(25, 30), [](CItemBase&) { return true; });
            return "place";
        }
        case 2: {
            const auto& pins = d().m_linkList.Pins();
            if (pins.size() < 2) return "connect";
            const CPin a = pins[static_cast<std::size_t>(Pick(static_cast<int>(pins.size())))];
            const CPin b = pins[static_cast<std::size_t>(Pick(static_cast<int>(pins.size())))];
            editor_.Connect(a, b);
            return "connect";
        }
        case 3:
            editor_.SplitToolClick(Pick(2) == 0 ? Pick(Blocks()) : -1, Pick(static_cast<int>(d().m_wireList.Count())));
            return "split";
        case 4:
            SelectSome(3);
            editor_.Copy(clip_);
            if (editor_.CanPaste(clip_)) {
                if (Pick(2) == 0) editor_.Paste(clip_);
                else editor_.PasteAtPoint(clip_, PressPoint(0, 0));
            }
            return "paste";
        case 5:
            SelectSome(2);
            if (editor_.CanDelete()) editor_.Delete();
            return "delete";
        case 6: {
            // As the view drags the selection at some zoom: pressed on a selected block
            // (or anywhere), moved up to a page's height in pixels of that zoom (now and
            // then far out of the window) and held on the canvas.
            SelectSome(Pick(4) == 0 ? 100 : 1);
            const CItemBase* pressed = sel_.m_selBlocks.empty() ? nullptr : d().m_blockList.At(sel_.m_selBlocks.front());
            const LogicalPoint press = pressed ? LogicalPoint{pressed->m_x + 10, pressed->m_y + 10} : AnyPoint();
            const float z = AnyZoom();
            SelectionDrag drag(d(), sel_, press);
            const int reach = Pick(3) == 0 ? 700 : 60;
            for (int move = 0, moves = 1 + Pick(3); move < moves; ++move) {
                const auto units = [&](int pixels) { return static_cast<int>(pixels / z); };
                const LogicalPoint to{press.x + units(Pick(2 * reach + 1) - reach), press.y + units(Pick(2 * reach + 1) - reach)};
                drag.MoveWithin(d().m_nPages, to);
            }
            editor_.FinishMove(drag.Moved());
            return "drag";
        }
        case 7:
            SelectSome(4);
            if (editor_.CanAlign()) editor_.Align(static_cast<AlignEdge>(Pick(4)));
            return "align";
        case 8:
            // As the editor's AutoArrange, with the reference recorded where it records
            // the step: the multi-input wires are adjusted after it.
            if (Pick(4) == 0 && editor_.CanAutoArrange() && AutoArrange(d(), sink_)) {
                ClearSelection(d(), sel_);
                doc_.PushUndo();
                plain_.Push(d());
                AdjustMultiInputWires(d());
                arranged_ = true;
            }
            return "arrange";
        case 9: {
            // A parameter edit as the block dialog ends it: the words changed, then a step.
            if (Blocks() == 0) return "parameters";
            CItemBase& b = *d().m_blockList.At(Pick(Blocks()));
            b.SetComment("c" + std::to_string(Pick(100)));
            if (auto* t = dynamic_cast<CTimer*>(&b)) t->m_fPreset1 = static_cast<float>(Pick(1000)) / 10.0f;
            if (auto* c = dynamic_cast<CCounter*>(&b)) c->m_nPreset = Pick(9999);
            doc_.PushUndo();
            return "parameters";
        }
        case 10:
            if (Pick(2) == 0 || d().m_commentList.Count() == 0) editor_.PlaceComment(PressPoint(15, 10), "n" + std::to_string(Pick(50)));
            else editor_.EditComment(Pick(static_cast<int>(d().m_commentList.Count())), "e" + std::to_string(Pick(50)));
            return "comment";
        case 11: {
            // As the page count dialog takes it: a count below the highest page the
            // diagram uses is asked about first, and declined here.
            const int pages = 1 + Pick(8);
            if (pages >= d().HighestUsedPage()) editor_.SetPageCount(pages);
            return "pages";
        }
        case 12: {
            // The middle segment of a wire dragged, as the view drags it.
            const int wire = Pick(static_cast<int>(d().m_wireList.Count()));
            const CWire* w = d().m_wireList.At(wire);
            if (!w || w->m_route.size() < 2) return "segment";
            const LogicalPoint press{(w->m_route[0].x + w->m_route[1].x) / 2, (w->m_route[0].y + w->m_route[1].y) / 2};
            SegmentDrag drag(d(), wire, press);
            const LogicalPoint to = Pick(2) == 0 ? PressPoint(0, 0) : LogicalPoint{press.x + Pick(201) - 100, press.y + Pick(201) - 100};
            if (drag.MoveTo(to, d().m_nPages) != SegmentDrag::Axis::None) editor_.FinishSegmentDrag();
            return "segment";
        }
        case 13: {
            // One end of a wire dropped on a pin, as the view drops it.
            const int wires = static_cast<int>(d().m_wireList.Count());
            const int pins = static_cast<int>(d().m_linkList.Count());
            if (wires == 0 || pins == 0) return "wire end";
            editor_.DropWireEnd(Pick(wires), Pick(2), Pick(pins));
            return "wire end";
        }
        default:
            // A few undos or redos in a row, as a user steps back and forth.
            burst_ = Pick(5);
            burstUndo_ = Pick(2) != 0;
            return UndoOrRedo(burstUndo_);
        }
    }

    std::string UndoOrRedo(bool undo)
    {
        if (undo) doc_.OnEditUndo();
        else doc_.OnEditRedo();
        ClearSelection(d(), sel_);
        return undo ? "undo" : "redo";
    }

    std::mt19937 rng_;
    CMirelPCDoc doc_;
    Selection sel_;
    platform::RecordingMessageSink sink_;
    // Comments measured as the view measures them, 8 by 16 units a character, so that
    // their whole text is held on the canvas.
    DiagramEditor editor_{doc_, sel_, sink_, [](CTextLabel& c) {
                              c.SetMeasured({c.m_x, c.m_y}, {8 * static_cast<int>(c.m_strText.size()), 16}, 1.0f,
                                            {8 * static_cast<int>(c.m_strText.size()), 16});
                          }};
    DiagramClipboard clip_;
    PlainHistory plain_{EmptyDiagram()};
    Diagram reference_;
    int burst_ = 0; // undos or redos still to come in a row
    bool burstUndo_ = true;
    bool arranged_ = false; // the step pushed the plain history itself
    std::vector<CModelInfo> models_; // the table a read of the diagram's file takes
};

} // namespace

RandomEditRun RunRandomEdits(std::uint32_t seed, int steps, RandomEditWatch* watch)
{
    Runner runner(seed);
    return runner.Run(steps, watch);
}

} // namespace dorvik::editor::test
