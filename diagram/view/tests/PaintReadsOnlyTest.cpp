// Painting and printing read the diagram and write nothing into it: the view's paint at
// any zoom and scroll, of the whole client area or an exposed part, and the composition
// of every printed page leave every field of every block, wire and comment, and the bytes
// of the diagram file, as they were: also for a wire that has no route yet, a route not
// level with its pins, a block moved onto another page and a comment whose text changed,
// none of them settled or measured since.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/PrintPages.h"
#include "diagram/print/PrintPlan.h"
#include "diagram/view/DiagramPainter.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/Junctions.h"
#include "PaintSamples.h"
#include "platform/StringTable.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <sstream>

namespace dorvik {
namespace {

// Every field of the diagram's objects that a paint could touch, as text.
std::string Fields(const Diagram& d)
{
    std::ostringstream out;
    for (const CItemBase& b : d.m_blockList) {
        out << "block " << b.m_nType << ' ' << b.m_strLabel << ' ' << b.m_strComment << " [" << b.m_strParam << "] "
            << b.m_x << ',' << b.m_y << " page " << b.m_nPage << " pins " << b.m_nPins << " sel " << b.m_bSelected
            << " scale " << b.m_fScale << '\n';
    }
    for (const CWire& w : d.m_wireList) {
        out << "wire " << w.m_strFrom << ':' << w.m_nStartPin << " -> " << w.m_strTo << ':' << w.m_nEndPin << " route";
        for (const LogicalPoint& r : w.m_route) out << ' ' << r.x << ',' << r.y;
        out << " sel " << w.m_bSelected << '\n';
    }
    for (const CTextLabel& c : d.m_commentList) {
        out << "comment " << c.m_x << ',' << c.m_y << ' ' << c.m_strText << " rect " << c.m_rcText.left << ','
            << c.m_rcText.top << ',' << c.m_rcText.right << ',' << c.m_rcText.bottom << " zoom " << c.m_fZoom
            << " units " << c.m_textUnits.x << ',' << c.m_textUnits.y << " page " << c.m_nPage << " sel "
            << c.m_bSelected << '\n';
    }
    for (const CPin& p : d.m_linkList.Pins()) out << "pin " << p.m_nId << ' ' << p.m_x << ',' << p.m_y << ' ' << p.FanOut << '\n';
    return out.str();
}

// The first line in which two field dumps differ, both versions; empty when they agree.
std::string FirstChange(const std::string& now, const std::string& before)
{
    std::istringstream a(now);
    std::istringstream b(before);
    std::string x;
    std::string y;
    while (true) {
        const bool more = static_cast<bool>(std::getline(a, x));
        const bool moreBefore = static_cast<bool>(std::getline(b, y));
        if (!more && !moreBefore) return {};
        if (x != y || more != moreBefore) return "now: " + x + "\nbefore: " + y;
    }
}

// The annotated full program with what only an edit settles left unsettled.
std::unique_ptr<CMirelPCDoc> UnsettledDocument()
{
    auto doc = painttest::AnnotatedFullDocument();
    Diagram& d = doc->m_diagram;
    d.Settle();
    // A wire with no route, one whose route of the first kind is not level with its pins.
    d.m_wireList.At(0)->m_route.clear();
    for (std::size_t i = 1; i < d.m_wireList.Count(); ++i) {
        CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w.m_route.size() == 2 && w.m_route[0].x == w.m_route[1].x) {
            w.m_route[0].y += 17;
            w.m_route[1].y -= 9;
            w.m_bSelected = 1;
            break;
        }
    }
    // A block moved onto the next page.
    d.m_blockList.At(2)->m_y += PageHeight;
    d.m_blockList.At(3)->m_bSelected = 1;
    d.m_commentList.At(1)->m_bSelected = 1;
    return doc;
}

TEST(PaintReadsOnly, ViewPaintsLeaveTheDiagramAndItsFileAsTheyWere)
{
    const auto doc = UnsettledDocument();
    Diagram& d = doc->m_diagram;
    platform::StringTable strings;
    const DiagramModes modes;
    DiagramView view(*doc, modes, strings);
    view.resize(1000, 700);
    view.show();
    // A function block with values not yet shown under it.
    for (const CItemBase& b : d.m_blockList)
        if (const auto* t = dynamic_cast<const CTimer*>(&b)) {
            view.RunState().Of(*t).m_fCurrent1 = 1.5f;
            break;
        }
    for (const float zoom : {3.0f, 0.8f, 0.24f}) {
        view.SetZoom(zoom);
        // What the zoom change measured is the diagram's; a comment changed since is not.
        d.m_commentList.At(0)->m_strText = "changed since it was measured";
        const std::string fields = Fields(d);
        const std::vector<std::uint8_t> bytes = WriteVfx(d, doc->m_nModelIndex);
        for (const double share : {0.0, 0.5, 1.0}) {
            view.horizontalScrollBar()->setValue(static_cast<int>(share * view.horizontalScrollBar()->maximum()));
            view.verticalScrollBar()->setValue(static_cast<int>(share * view.verticalScrollBar()->maximum()));
            (void)view.RenderDiagram();
            (void)view.RenderDiagram(QRect(100, 80, 300, 200));
            view.viewport()->repaint();
        }
        QImage image(1000, 700, QImage::Format_RGB32);
        QPainter p(&image);
        PaintDiagram(p, d, view.Port(), DiagramOverlay{}, JunctionDots(d.m_linkList, d.m_wireList, d.Canvas()), view.Pictures());
        p.end();
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        EXPECT_EQ(FirstChange(Fields(d), fields), "");
        EXPECT_TRUE(WriteVfx(d, doc->m_nModelIndex) == bytes);
    }
}

TEST(PaintReadsOnly, PrintedPagesLeaveTheDiagramAndItsFileAsTheyWere)
{
    const auto doc = UnsettledDocument();
    const Diagram& d = doc->m_diagram;
    const std::string fields = Fields(d);
    const std::vector<std::uint8_t> bytes = WriteVfx(d, doc->m_nModelIndex);
    platform::StringTable strings;
    PrintSource source{d, strings};
    source.junctions = JunctionsByPage(JunctionDots(d.m_linkList, d.m_wireList, d.Canvas()));
    const PrintPlan plan = MakePrintPlan(d, doc->Model());
    const PrintGeometry g = MakePrintGeometry(3300, 2300);
    std::size_t ops = 0;
    for (int page = 1; page <= plan.pageCount(); ++page) ops += ComposePrintPage(source, plan, g, page).ops.size();
    EXPECT_GT(ops, 0u);
    EXPECT_EQ(FirstChange(Fields(d), fields), "");
    EXPECT_TRUE(WriteVfx(d, doc->m_nModelIndex) == bytes);
}

// What a paint shows of a wire is the path it has once routed, and the edit that settles
// the diagram stores that route: the next paint shows the same.
TEST(PaintReadsOnly, AWireIsDrawnAlongTheRouteTheNextEditStores)
{
    auto doc = UnsettledDocument();
    Diagram& d = doc->m_diagram;
    platform::StringTable strings;
    const DiagramModes modes;
    DiagramView view(*doc, modes, strings);
    view.resize(1000, 700);
    view.show();
    view.SetZoom(0.8f);
    const QImage before = view.RenderDiagram();
    ASSERT_TRUE(d.m_wireList.At(0)->m_route.empty());
    doc->PushUndo();
    EXPECT_EQ(d.m_wireList.At(0)->m_route.size(), 2u);
    EXPECT_EQ(view.RenderDiagram(), before);
}

} // namespace
} // namespace dorvik
