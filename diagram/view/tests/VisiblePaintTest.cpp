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

#include <QFontMetrics>
#include <QScrollBar>

#include <gtest/gtest.h>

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
        QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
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
