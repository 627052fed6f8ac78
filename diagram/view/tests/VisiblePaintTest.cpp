// A repaint draws only what reaches into the visible part of the view: the pixels it
// shows are those of a paint of the whole diagram, at every zoom and scroll position,
// for the exposed part of a paint event too, and an object lying outside with a part
// reaching in (a text, a handle, a wire's route, a junction dot) is still drawn.
#include "diagram/editor/Linking.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"
#include "diagram/view/DiagramPainter.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/EditorController.h"
#include "diagram/view/Junctions.h"
#include "EditorFixture.h"
#include "PaintSamples.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace dorvik {
namespace {

// A rectangle holding every pixel any object could reach: nothing is left out.
const QRect Everything(QPoint(-(1 << 28), -(1 << 28)), QPoint(1 << 28, 1 << 28));

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return std::numeric_limits<int>::max();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// The same paint as the view's, of everything, into an image of the client size.
QImage PaintAll(DiagramView& view)
{
    const ViewPort vp = view.Port();
    const Diagram& d = view.GetDocument().m_diagram;
    DiagramOverlay overlay;
    overlay.hoverBlock = view.Editor().HoverState().block;
    overlay.run = &view.RunState();
    QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
    QPainter p(&image);
    PaintDiagram(p, d, vp, overlay, JunctionDots(d.m_linkList, d.m_wireList, d.Canvas()), view.Pictures(), Everything,
                 [&view](const std::string& text) { return view.CommentTextSize(text); });
    p.end();
    return image;
}

void SelectSome(CMirelPCDoc& doc)
{
    Diagram& d = doc.m_diagram;
    for (std::size_t i = 0; i < d.m_blockList.Count(); i += 7) d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_bSelected = 1;
    for (std::size_t i = 0; i < d.m_wireList.Count(); i += 9) d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_bSelected = 1;
    for (std::size_t i = 0; i < d.m_commentList.Count(); i += 2) d.m_commentList.At(static_cast<std::ptrdiff_t>(i))->m_bSelected = 1;
}

TEST(VisiblePaint, ViewShowsThePixelsOfAFullPaintAtEveryZoomAndScroll)
{
    struct Port {
        float zoom;
        double scrollX; // share of the scroll range
        double scrollY;
    };
    const Port ports[] = {
        {3.0f, 0.0, 0.0}, {3.0f, 1.0, 1.0}, {3.0f, 0.37, 0.61}, {4.0f, 0.5, 0.2},  {1.5f, 0.83, 0.29},
        {0.8f, 0.0, 0.0}, {0.8f, 1.0, 1.0}, {0.8f, 0.44, 0.5},  {0.24f, 0.0, 0.0}, {0.5f, 0.3, 0.7},
    };
    const std::function<std::unique_ptr<CMirelPCDoc>()> documents[] = {
        painttest::AnnotatedFullDocument,
        [] {
            auto doc = transfertest::RealisticDocument();
            doc->m_diagram.m_nPages = doc->m_diagram.HighestUsedPage();
            return doc;
        },
    };
    for (const auto& make : documents) {
        const auto doc = make();
        SelectSome(*doc);
        platform::StringTable strings;
        const DiagramModes modes;
        DiagramView view(*doc, modes, strings);
        view.resize(1000, 700);
        view.show();
        view.Editor().HoverState().block = 5;
        for (const Port& port : ports) {
            view.SetZoom(port.zoom);
            QScrollBar& across = *view.horizontalScrollBar();
            QScrollBar& down = *view.verticalScrollBar();
            across.setValue(static_cast<int>(port.scrollX * across.maximum()));
            down.setValue(static_cast<int>(port.scrollY * down.maximum()));
            SCOPED_TRACE(testing::Message() << "zoom " << port.zoom << " scroll " << across.value() << "," << down.value());
            const QImage shown = view.RenderDiagram();
            const QImage full = PaintAll(view);
            EXPECT_EQ(DifferentPixels(shown, full), 0);
            // The exposed part of a paint event: at the corners, inside, across objects.
            const int w = shown.width();
            const int h = shown.height();
            const QRect client(0, 0, w, h);
            for (const QRect& area : {QRect(0, 0, w / 3, h / 4), QRect(w * 2 / 5 + 11, h * 3 / 8, 211, 97),
                                      QRect(3, h - 60, w - 3, 60), QRect(w - 150, 0, 150, h), QRect(w / 2, h / 2, 1, 1)}) {
                ASSERT_TRUE(client.contains(area));
                EXPECT_EQ(DifferentPixels(view.RenderDiagram(area), full.copy(area)), 0)
                    << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
            }
        }
    }
}

// The regions of a widget's paints.
struct PaintRecorder final : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// What the screen shows of the view's client area: its window's backing store as last
// flushed, on the offscreen platform.
QImage ClientOnScreen(DiagramView& view)
{
    QWidget* top = view.window();
    QWindow* window = top->windowHandle();
    const QImage screen = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return screen.copy(QRect(view.viewport()->mapTo(top, QPoint(0, 0)), view.viewport()->size()));
}

// Scrolls the view so that the block lies in the middle, as far as the scroll bars go.
void ScrollToMiddle(DiagramView& view, const CItemBase& b)
{
    const LogicalPoint at = ToClient(view.Port(), {b.m_x, b.m_y});
    QScrollBar& across = *view.horizontalScrollBar();
    QScrollBar& down = *view.verticalScrollBar();
    across.setValue(across.value() + at.x - view.viewport()->width() / 2);
    down.setValue(down.value() + at.y - view.viewport()->height() / 2);
}

long long AreaOf(const QRegion& r)
{
    long long area = 0;
    for (const QRect& part : r) area += static_cast<long long>(part.width()) * part.height();
    return area;
}

// A read of a monitored relay that changes one block's value, preset or state (and the
// power flow of its wire) draws that block and wire again, and only them: the paint's
// region lies around them, and the screen then shows what a paint of the whole view
// shows, at every zoom and scroll position. A read that changes nothing draws nothing.
TEST(VisiblePaint, RunChangesRepaintOnlyTheAreasOfWhatChanged)
{
    auto doc = transfertest::RealisticDocument();
    Diagram& d = doc->m_diagram;
    d.m_nPages = d.HighestUsedPage();
    ASSERT_GT(d.m_wireList.Count(), 0u);
    platform::StringTable strings;
    const DiagramModes modes;
    DiagramView view(*doc, modes, strings);
    view.resize(1000, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    DiagramRunState& run = view.RunState();
    run.SetModes(0, 1);
    const auto block = [&](const std::string& label) -> CItemBase& { return *d.m_blockList.At(d.m_blockList.FindLabel(label)); };
    // The first wire and the block its power comes from.
    CWire& wire = *d.m_wireList.At(0);
    const CItemBase* source = nullptr;
    for (const CPin& pin : d.m_linkList.Pins())
        if (pin.m_nId == wire.m_nStartPin) source = &block(pin.m_strLabel);
    ASSERT_NE(source, nullptr);
    struct Change {
        const char* what;
        std::string label;                // the block changed, shown in the middle of the view
        std::function<void(int)> apply;   // the change to its n-th value
        bool wire = false;                // the first wire's power flow changes with it
    };
    const Change changes[] = {
        {"a timer's current value", "B03", [&](int n) { run.Of(block("B03")).m_fCurrent1 = 0.1f * static_cast<float>(n); }},
        {"a counter's count", "B05", [&](int n) { run.Of(block("B05")).m_nCount = 7 * n; }},
        {"a counter's preset", "B05", [&](int n) { BlockAs<CCounter>(&block("B05"))->m_nPreset = 250 + n; }},
        {"a block's state and its wire's power flow", source->m_strLabel,
         [&](int) {
             const int on = run.Of(*source).m_nValue == 0 ? 1 : 0;
             run.Of(*source).m_nValue = on;
             run.Wire(wire).m_nValue = on;
         },
         true},
    };
    PaintRecorder paints;
    view.viewport()->installEventFilter(&paints);
    int n = 0;
    for (const float zoom : {0.8f, 2.0f, 0.3f}) {
        for (const Change& c : changes) {
            view.SetZoom(zoom);
            const CItemBase& b = block(c.label);
            ScrollToMiddle(view, b);
            view.viewport()->update();
            QApplication::processEvents();
            view.RepaintRunChanges();
            QApplication::processEvents();
            SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom << " scroll " << view.horizontalScrollBar()->value()
                                            << "," << view.verticalScrollBar()->value());
            const QImage before = ClientOnScreen(view);
            ASSERT_EQ(DifferentPixels(before, view.RenderDiagram()), 0);

            paints.regions.clear();
            view.RepaintRunChanges();
            QApplication::processEvents();
            EXPECT_TRUE(paints.regions.empty()) << "nothing changed, something drawn";

            c.apply(++n);
            view.RepaintRunChanges();
            QApplication::processEvents();
            ASSERT_EQ(paints.regions.size(), 1u);
            const QRegion painted = paints.regions.front();
            const QImage after = ClientOnScreen(view);
            EXPECT_EQ(DifferentPixels(after, view.RenderDiagram()), 0) << "the screen shows what a whole paint shows";
            EXPECT_GT(DifferentPixels(after, before), 0) << "the change is shown";
            // Around the block (and the wire): its body, its lines of values, nothing far.
            const ViewPort vp = view.Port();
            const LogicalPoint corner = ToClient(vp, {b.m_x, b.m_y});
            const int unit = static_cast<int>(std::ceil(zoom * 60.0f));
            const QRect body(QPoint(corner.x, corner.y), QSize(unit, unit));
            const QRect around = body.adjusted(-4 * unit, -2 * unit, 8 * unit, 4 * unit);
            if (!c.wire) {
                EXPECT_TRUE(QRegion(around).contains(painted.boundingRect())) << "painted far from the block";
            }
            EXPECT_LT(AreaOf(painted), static_cast<long long>(vp.clientWidth) * vp.clientHeight / 4);
        }
    }
    view.viewport()->removeEventFilter(&paints);
}

// Out of sight (its window shows the panel in its place) the view draws nothing for a
// read; back in sight it shows the values read meanwhile, and a read after that draws
// what changed since.
TEST(VisiblePaint, RunChangesReadOutOfSightShowAsTheViewComesBack)
{
    auto doc = transfertest::RealisticDocument();
    Diagram& d = doc->m_diagram;
    d.m_nPages = d.HighestUsedPage();
    platform::StringTable strings;
    const DiagramModes modes;
    QStackedWidget faces;
    auto* view = new DiagramView(*doc, modes, strings);
    faces.addWidget(view);
    faces.addWidget(new QWidget);
    faces.resize(1000, 700);
    faces.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&faces));
    DiagramRunState& run = view->RunState();
    run.SetModes(0, 1);
    const CItemBase& timer = *d.m_blockList.At(d.m_blockList.FindLabel("B03"));
    view->SetZoom(2.0f);
    ScrollToMiddle(*view, timer);
    QApplication::processEvents();
    view->RepaintRunChanges();
    QApplication::processEvents();
    const QImage before = ClientOnScreen(*view);
    PaintRecorder paints;
    view->viewport()->installEventFilter(&paints);

    faces.setCurrentIndex(1);
    run.Of(timer).m_fCurrent1 = 1.5f;
    view->RepaintRunChanges();
    QApplication::processEvents();
    EXPECT_TRUE(paints.regions.empty()) << "drawn out of sight";
    faces.setCurrentIndex(0);
    QApplication::processEvents();
    const QImage back = ClientOnScreen(*view);
    EXPECT_EQ(DifferentPixels(back, view->RenderDiagram()), 0) << "the screen shows what a whole paint shows";
    EXPECT_GT(DifferentPixels(back, before), 0) << "the value read out of sight is not shown";

    run.Of(timer).m_fCurrent1 = 0.0f;
    view->RepaintRunChanges();
    QApplication::processEvents();
    EXPECT_EQ(DifferentPixels(ClientOnScreen(*view), view->RenderDiagram()), 0) << "a read after it is not shown";
    EXPECT_EQ(DifferentPixels(ClientOnScreen(*view), before), 0);
    view->viewport()->removeEventFilter(&paints);
}

// Small diagrams in which one object lies outside the visible rectangle with a part
// reaching into it.
CItemBase& PutBlock(Diagram& d, int type, const std::string& label, int x, int y)
{
    auto block = MakeBlock(type);
    block->SetLabel(label);
    block->m_x = x;
    block->m_y = y;
    block->m_nPins = PinCountOf(type, 0).value_or(0);
    EXPECT_TRUE(MakeBlockPins(*block, 0, d.m_linkList));
    d.m_blockList.Append(std::move(block));
    return *d.m_blockList.At(static_cast<std::ptrdiff_t>(d.m_blockList.Count() - 1));
}

CWire& LinkBlocks(Diagram& d, const std::string& from, const std::string& to)
{
    int out = -1;
    int in = -1;
    const auto& pins = d.m_linkList.Pins();
    for (std::size_t i = 0; i < pins.size(); ++i) {
        if (pins[i].m_strLabel == from && pins[i].IsOutput() && out < 0) out = static_cast<int>(i);
        if (pins[i].m_strLabel == to && !pins[i].IsOutput() && in < 0) in = static_cast<int>(i);
    }
    EXPECT_TRUE(editor::AddLink(d, out, in));
    return *d.m_wireList.At(static_cast<std::ptrdiff_t>(d.m_wireList.Count() - 1));
}

TEST(VisiblePaint, ObjectOutsideWithAPartReachingInIsDrawn)
{
    // The visible rectangle covers (300, 200) to (500, 400) of the diagram; each case
    // puts one object just outside it.
    struct Case {
        const char* what;
        std::function<void(Diagram&, std::vector<LogicalPoint>&)> add;
    };
    const Case cases[] = {
        {"the comment over a block on the left",
         [](Diagram& d, auto&) { PutBlock(d, 24, "B01", 180, 300).SetComment("a comment much wider than its block, reaching right"); }},
        {"the label of a block below", [](Diagram& d, auto&) { PutBlock(d, 24, "B01", 350, 408); }},
        {"the values under a timer above", [](Diagram& d, auto&) { PutBlock(d, 20, "B01", 350, 132); }},
        {"a handle of a selected block on the right",
         [](Diagram& d, auto&) { PutBlock(d, 24, "B01", 503, 300).m_bSelected = 1; }},
        {"a wire whose blocks lie on both sides",
         [](Diagram& d, auto&) {
             PutBlock(d, 2, "I01", 100, 230);
             PutBlock(d, 24, "B01", 620, 330);
             LinkBlocks(d, "I01", "B01");
         }},
        {"the route squares of a selected wire on the right",
         [](Diagram& d, auto&) {
             PutBlock(d, 2, "I01", 520, 230);
             PutBlock(d, 24, "B01", 620, 330);
             CWire& w = LinkBlocks(d, "I01", "B01");
             w.m_route = {{503, 0}, {503, 0}};
             w.m_bSelected = 1;
         }},
        {"a junction dot on the left", [](Diagram&, auto& dots) { dots.push_back({298, 300}); }},
        {"a selected comment on the right",
         [](Diagram& d, auto&) {
             CTextLabel c;
             c.m_strText = "note";
             c.m_x = 505;
             c.m_y = 300;
             c.m_bSelected = 1;
             d.m_commentList.Append(c);
         }},
        {"a comment of many lines above",
         [](Diagram& d, auto&) {
             CTextLabel c;
             c.m_strText = "one\ntwo\nthree\nfour\nfive\nsix";
             c.m_x = 350;
             c.m_y = 120;
             d.m_commentList.Append(c);
         }},
    };
    for (const float zoom : {1.0f, 2.5f}) {
        const ViewPort vp{1600, 1100, 0, 0, zoom, 1};
        const LogicalPoint tl = ToClient(vp, {300, 200});
        const LogicalPoint br = ToClient(vp, {500, 400});
        const QRect visible(QPoint(tl.x, tl.y), QPoint(br.x - 1, br.y - 1));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom);
            const auto paint = [&](bool withObject, const QRect& area) {
                test::EditorFixture f;
                std::vector<LogicalPoint> dots;
                if (withObject) c.add(f.d(), dots);
                const QFont font = DiagramFont(zoom);
                const auto measure = [&](const std::string& text) {
                    const QRect r = QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop,
                                                                  QString::fromStdString(text));
                    return LogicalPoint{r.width(), r.height()};
                };
                for (const LogicalPoint& dot : JunctionDots(f.d().m_linkList, f.d().m_wireList, f.d().Canvas())) dots.push_back(dot);
                BlockPictures pictures;
                QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
                QPainter p(&image);
                PaintDiagram(p, f.d(), vp, DiagramOverlay{}, dots, pictures, area, measure);
                p.end();
                return image.copy(visible);
            };
            const QImage culled = paint(true, visible);
            const QImage full = paint(true, Everything);
            // The case is sound only when the object does show inside.
            ASSERT_GT(DifferentPixels(full, paint(false, Everything)), 0);
            EXPECT_EQ(DifferentPixels(culled, full), 0);
        }
    }
}

TEST(VisiblePaint, ObjectsWhollyOutsideAreNotDrawn)
{
    test::EditorFixture f;
    PutBlock(f.d(), 24, "B01", 100, 100).SetComment("far away");
    CTextLabel c;
    c.m_strText = "far away too";
    c.m_x = 100;
    c.m_y = 400;
    f.d().m_commentList.Append(c);
    const ViewPort vp{1200, 800, 0, 0, 1.0f, 1};
    const auto measure = [](const std::string& t) { return LogicalPoint{8 * static_cast<int>(t.size()), 16}; };
    BlockPictures pictures;
    const auto inkInLeftHalf = [&](const QRect& visible) {
        // Outside the visible rectangle the paint leaves the pixels as they were.
        QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        PaintDiagram(p, f.d(), vp, DiagramOverlay{}, {}, pictures, visible, measure);
        p.end();
        const CentringOffsets o = OffsetsOf(vp);
        for (int y = o.offY + 10; y < 600; ++y)
            for (int x = o.offX + 10; x < 400; ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(inkInLeftHalf(Everything));
    EXPECT_FALSE(inkInLeftHalf(QRect(1150, 0, 50, 800)));
}

TEST(VisiblePaint, CommentsAreMeasuredAgainWhenTheirTextOrTheZoomChanges)
{
    CMirelPCDoc doc;
    CTextLabel c;
    c.m_strText = "short";
    c.m_x = 100;
    c.m_y = 100;
    doc.m_diagram.m_commentList.Append(c);
    platform::StringTable strings;
    const DiagramModes modes;
    DiagramView view(doc, modes, strings);
    view.resize(1200, 800);
    view.show();
    view.SetZoom(1.0f);
    const auto width = [&] {
        const LogicalRect r = doc.m_diagram.m_commentList.At(0)->HitRect();
        return r.right - r.left;
    };
    const int shortAtOne = width();
    EXPECT_GT(shortAtOne, 0);
    // A comment changed by another part of the program: it says so, the view measures.
    doc.m_diagram.m_commentList.At(0)->m_strText = "a much longer text than before";
    view.RenderDiagram();
    EXPECT_EQ(width(), shortAtOne); // a paint measures nothing
    view.MeasureComments();
    const int longAtOne = width();
    EXPECT_GT(longAtOne, 3 * shortAtOne);
    // The hit rectangle is in diagram units: the same text at twice the zoom keeps it.
    view.SetZoom(2.0f);
    EXPECT_EQ(width(), longAtOne);
    view.SetZoom(1.0f);
    doc.m_diagram.m_commentList.At(0)->m_strText = "short";
    view.MeasureComments();
    EXPECT_EQ(width(), shortAtOne);
}

} // namespace
} // namespace dorvik
