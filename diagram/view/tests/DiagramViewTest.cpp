// The diagram view on Qt's offscreen platform: the pictures, the painted canvas and a
// whole editing session with the mouse.
#include "diagram/model/Commands.h"
#include "diagram/model/VfxFile.h"
#include "diagram/view/BlockPictures.h"
#include "diagram/view/DiagramLabels.h"
#include "diagram/view/DiagramPainter.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/FindBlockDialog.h"
#include "EditorFixture.h"
#include "PaintSamples.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// Saves a picture of the widget when LRT_SHOT_DIR names a folder.
void SaveShot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("LRT_SHOT_DIR");
    if (!dir.isEmpty()) w.grab().save(QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

bool HasDark(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

TEST(BlockPictures, EveryPictureIsDrawnAtItsSizeAndKept)
{
    BlockPictures pictures;
    for (const PictureRef& ref : AllBlockPictures()) {
        const QImage& image = pictures.Picture(ref.id);
        ASSERT_FALSE(image.isNull()) << ref.id;
        EXPECT_EQ(image.size(), QSize(ref.width, ref.height)) << ref.id;
        EXPECT_TRUE(HasDark(image, image.rect())) << ref.id;
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << ref.id; // white corners keep the page
    }
    EXPECT_EQ(pictures.CachedCount(), static_cast<int>(AllBlockPictures().size()));
    pictures.Picture(205);
    EXPECT_EQ(pictures.CachedCount(), static_cast<int>(AllBlockPictures().size()));
    EXPECT_TRUE(pictures.Picture(9999).isNull());
    // The states differ: normal, simulation and monitor pictures of an input.
    EXPECT_NE(BlockPictures::Draw(205), BlockPictures::Draw(534));
    EXPECT_NE(BlockPictures::Draw(534), BlockPictures::Draw(601));
}

// A picture scaled once for a zoom holds the pixels the painter gives when it scales the
// picture into the block's square as it combines it with a white page.
TEST(BlockPictures, ScaledPicturesAreThoseThePainterScales)
{
    BlockPictures pictures;
    for (const PictureRef& ref : AllBlockPictures()) {
        for (const float zoom : {0.24f, 0.8f, 1.0f, 1.5625f, 3.0f, 4.768f}) {
            const QSize size(static_cast<int>(zoom * static_cast<float>(ref.width == 48 && ref.height == 24 ? 48 : 60)),
                             static_cast<int>(zoom * static_cast<float>(ref.height == 24 ? 24 : 60)));
            QImage page(size, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter p(&page);
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.drawImage(QRect(QPoint(0, 0), size), pictures.Picture(ref.id));
            p.end();
            EXPECT_TRUE(pictures.Scaled(ref.id, size) == page) << ref.id << " at " << zoom;
        }
    }
}

// The pictures are combined with what lies under them by the painter's raster operation,
// or, into an image without a clip, pixel by pixel by the painter's rule: both give the
// same pixels, at every zoom, over text and wires, and for blocks cut by the image edge.
TEST(BlockPictures, PicturesCombinedDirectlyMatchThePaintersRasterOperation)
{
    const auto doc = painttest::AnnotatedFullDocument();
    Diagram& d = doc->m_diagram;
    d.Settle();
    for (std::size_t i = 0; i < d.m_blockList.Count(); i += 5) d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_bSelected = 1;
    BlockPictures pictures;
    for (const float zoom : {3.0f, 1.0f, 0.8f, 0.24f}) {
        const ViewPort vp{900, 600, 37, 23, zoom, d.m_nPages};
        const auto paint = [&](bool clipped) {
            QImage image(vp.clientWidth, vp.clientHeight, QImage::Format_RGB32);
            QPainter p(&image);
            if (clipped) p.setClipRect(image.rect()); // the painter's own path
            PaintDiagram(p, d, vp, DiagramOverlay{}, {}, pictures);
            p.end();
            return image;
        };
        EXPECT_TRUE(paint(false) == paint(true)) << "zoom " << zoom;
    }
}

TEST(BlockPictures, DrawnBlocksKeepWhatLiesUnderTheirWhiteParts)
{
    // A comment under a block stays readable through the picture's white parts.
    test::EditorFixture f;
    auto gate = std::make_unique<CAnd>();
    gate->SetLabel("B01");
    gate->m_x = 100;
    gate->m_y = 100;
    f.doc.m_diagram.m_blockList.Append(std::move(gate));
    CTextLabel comment;
    comment.m_strText = "||||||||||||||||";
    comment.m_x = 60;
    comment.m_y = 150; // under the lower part of the body, left of the symbol
    f.doc.m_diagram.m_commentList.Append(comment);
    const ViewPort vp{1200, 800, 0, 0, 1.0f, 1}; // framed: comments are drawn before blocks
    BlockPictures pictures;
    QImage with(1200, 800, QImage::Format_RGB32);
    {
        QPainter p(&with);
        PaintDiagram(p, f.doc.m_diagram, vp, DiagramOverlay{}, {}, pictures);
    }
    f.doc.m_diagram.m_commentList.Clear();
    QImage without(1200, 800, QImage::Format_RGB32);
    {
        QPainter p(&without);
        PaintDiagram(p, f.doc.m_diagram, vp, DiagramOverlay{}, {}, pictures);
    }
    // Inside the block's body, the comment's strokes still darken the output.
    const LogicalPoint body = ToClient(vp, {112, 152});
    const QRect inside(body.x, body.y, 20, 10);
    int darker = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) darker += qGray(with.pixel(x, y)) < qGray(without.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(darker, 10);
}

struct ViewFixture : test::EditorFixture {
    platform::StringTable strings;
    DiagramView view{doc, modes, strings};
    std::vector<int> commands;

    ViewFixture()
    {
        view.resize(1200, 800);
        view.show();
        QObject::connect(&view, &DiagramView::commandRequested, [this](int c) { commands.push_back(c); });
    }
    QPoint Client(int x, int y)
    {
        const LogicalPoint p = ToClient(view.Port(), {x, y});
        return {p.x, p.y};
    }
    // The mouse as QTest drives it: a move while the left button is down carries it.
    void Move(int x, int y, bool = false) { QTest::mouseMove(view.viewport(), Client(x, y)); }
    void Press(int x, int y) { QTest::mousePress(view.viewport(), Qt::LeftButton, {}, Client(x, y)); }
    void Release(int x, int y) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, Client(x, y)); }
    void Drag(int x0, int y0, int x1, int y1)
    {
        Press(x0, y0);
        Move((x0 + x1) / 2, (y0 + y1) / 2, true);
        Move(x1, y1, true);
        Release(x1, y1);
    }
};

TEST(DiagramView, CanvasIsCentredWhiteWithGreyMarginsAndPageLines)
{
    ViewFixture f;
    f.doc.m_diagram.m_nPages = 1;
    f.view.SetZoom(0.5f);
    const QImage one = f.view.RenderDiagram();
    const CentringOffsets o = OffsetsOf(f.view.Port());
    EXPECT_GT(o.offX, 0);
    EXPECT_GT(o.offY, 0);
    EXPECT_EQ(one.pixel(2, 2), qRgb(128, 128, 128));
    EXPECT_EQ(one.pixel(o.offX + 100, o.offY + 100), qRgb(255, 255, 255));
    EXPECT_EQ(qGray(one.pixel(o.offX - 1, o.offY + 100)), 0); // the outline
    // Three pages: lines at each page bottom.
    f.view.SetPageCount(2);
    f.Place(24, 500, 640); // a block across the page line
    const QImage two = f.view.RenderDiagram();
    SaveShot(f.view, "dorvik-view-pages");
    const CentringOffsets o2 = OffsetsOf(f.view.Port());
    EXPECT_LT(qGray(two.pixel(o2.offX + 200, o2.offY + 340)), 60);
    EXPECT_EQ(two.pixel(o2.offX + 200, o2.offY + 300), qRgb(255, 255, 255));
}

TEST(DiagramView, MouseSessionEditsTheDiagramObject)
{
    ViewFixture f;
    Diagram& d = f.doc.m_diagram;
    // Place an input and an output.
    f.view.Editor().OnBlockTool(2);
    f.Move(100, 100);
    f.Press(100, 100);
    f.Release(100, 100);
    f.view.Editor().OnBlockTool(5);
    f.Move(400, 200);
    f.Press(400, 200);
    f.Release(400, 200);
    ASSERT_EQ(d.m_blockList.Count(), 2u);
    EXPECT_EQ(d.m_blockList.At(0)->m_strLabel, "I01");
    EXPECT_EQ(d.m_blockList.At(1)->m_strLabel, "Q01");
    EXPECT_EQ(d.m_linkList.Count(), 3u); // the input's output, the output's output and input
    EXPECT_EQ(f.doc.History().Current(), 2u);

    // Connect the input's output pin (160, 130) to the output's input pin (400, 230).
    f.view.Editor().OnToolConnect();
    f.Move(160, 130);
    f.Press(160, 130);
    f.Move(400, 230);
    {
        // The hovered pin is framed in blue, the rubber line runs to the pointer.
        const QImage connecting = f.view.RenderDiagram();
        SaveShot(f.view, "dorvik-view-connect");
        const LogicalPoint corner = ToClient(f.view.Port(), {392, 222});
        EXPECT_EQ(connecting.pixel(corner.x, corner.y + 5), qRgb(0, 0, 255));
    }
    f.Press(400, 230);
    ASSERT_EQ(d.m_wireList.Count(), 1u);
    EXPECT_EQ(d.m_wireList.At(0)->m_strFrom, "I01");
    EXPECT_EQ(d.m_linkList.At(2)->m_bConnected, 1);
    EXPECT_EQ(f.doc.History().Current(), 3u);

    // Drag the output block 100 units down; its pin follows and the wire with it.
    f.view.Editor().OnToolSelect();
    f.Drag(420, 220, 420, 320);
    EXPECT_EQ(d.m_blockList.At(1)->m_y, 300);
    EXPECT_EQ(d.m_linkList.At(2)->m_y, 330);
    EXPECT_EQ(f.doc.History().Current(), 4u);
    const QImage shot = f.view.RenderDiagram();
    SaveShot(f.view, "dorvik-view-session");
    const LogicalPoint wireMid = ToClient(f.view.Port(), {280, 330});
    EXPECT_TRUE(HasDark(shot, QRect(wireMid.x + 2, wireMid.y - 1, 3, 3)));

    // Rubber band around both blocks.
    f.Drag(50, 50, 500, 420);
    EXPECT_EQ(f.view.Editor().m_sel.m_selBlocks.size(), 2u);
    EXPECT_EQ(f.view.Editor().m_sel.m_selWires.size(), 1u);

    // Delete them, then undo.
    f.view.OnEditDelete();
    EXPECT_EQ(d.m_blockList.Count(), 0u);
    EXPECT_EQ(d.m_wireList.Count(), 0u);
    EXPECT_EQ(d.m_linkList.Count(), 0u);
    ASSERT_TRUE(f.doc.OnEditUndo());
    f.view.OnDiagramReplaced();
    EXPECT_EQ(d.m_blockList.Count(), 2u);
    EXPECT_EQ(d.m_wireList.Count(), 1u);
    EXPECT_EQ(d.m_blockList.At(1)->m_y, 300);
    EXPECT_TRUE(f.view.Editor().m_sel.Empty());
    EXPECT_EQ(d.m_blockList.At(0)->m_bSelected, 0);
    // The name pool follows the restored blocks after undo of a deletion.
    EXPECT_EQ(f.doc.NamePool()->FreeCount(NameKind::I), 11);
}

TEST(DiagramView, EveryBlockKindIsDrawnAtItsPlace)
{
    ViewFixture f;
    int n = 0;
    for (int type = 2; type <= 31; ++type) {
        const int x = 40 + (n % 10) * 105;
        const int y = 60 + (n / 10) * 200;
        f.Place(type, x, y);
        ++n;
    }
    ASSERT_EQ(f.doc.m_diagram.m_blockList.Count(), 30u);
    f.view.Editor().HoverState().block = 5;
    const QImage image = f.view.RenderDiagram();
    SaveShot(f.view, "dorvik-view-blocks");
    for (const CItemBase& b : f.doc.m_diagram.m_blockList) {
        const LogicalPoint at = ToClient(f.view.Port(), {b.m_x, b.m_y});
        const int side = static_cast<int>(60 * f.view.m_fZoom);
        EXPECT_TRUE(HasDark(image, QRect(at.x, at.y, side, side))) << b.m_nType;
        const LogicalPoint label = ToClient(f.view.Port(), {b.m_x, b.m_y - 16});
        EXPECT_TRUE(HasDark(image, QRect(label.x, label.y, side, 12))) << b.m_nType;
    }
}

TEST(DiagramView, ZoomStepsAndPanelModeGate)
{
    ViewFixture f;
    for (int i = 0; i < 8; ++i) f.view.OnZoomIn();
    EXPECT_NEAR(f.view.m_fZoom, 4.768, 0.001);
    EXPECT_FALSE(f.view.CanZoomIn());
    f.view.OnZoomReset();
    f.modes.panelView = true;
    f.view.OnZoomIn();
    EXPECT_FLOAT_EQ(f.view.m_fZoom, 0.8f);
    EXPECT_FALSE(f.view.CanZoomOut());
}

TEST(DiagramView, FindDialogSelectsMatchesInOrderAndSaysWhenNoneIsLeft)
{
    ViewFixture f;
    platform::RecordingMessageSink sink;
    f.view.SetMessageSink(&sink);
    for (int y : {300, 100, 200}) {
        auto b = std::make_unique<CAnd>();
        b->m_y = y;
        b->SetLabel("B0" + std::to_string(y / 100));
        b->SetComment("pump");
        f.doc.m_diagram.m_blockList.Append(std::move(b));
    }
    CFindBlockDlg dlg(f.view, f.strings);
    dlg.byCommentButton()->click();
    dlg.commentEdit()->setText(QStringLiteral("pump"));
    const std::vector<int> expected = {1, 2, 0};
    for (int index : expected) {
        dlg.findNextButton()->click();
        EXPECT_EQ(f.view.Editor().m_sel.m_selBlocks, (std::vector<int>{index}));
    }
    EXPECT_TRUE(sink.shown.empty());
    dlg.findNextButton()->click();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(f.view.Editor().m_sel.m_selBlocks, (std::vector<int>{0}));
    dlg.upButton()->click();
    dlg.findNextButton()->click();
    EXPECT_EQ(f.view.Editor().m_sel.m_selBlocks, (std::vector<int>{0}));
}

// A comment held against the right or the bottom edge of the canvas at one zoom (by a
// drag, a paste or an alignment) stays wholly on the canvas at every zoom the view
// shows, its text as drawn (the rectangle its selection handles frame) never past the
// edge; and a file saved and opened again in a view at another zoom keeps it where it
// was, with the same size.
TEST(DiagramView, ACommentHeldAtAnEdgeStaysOnTheCanvasAtEveryZoom)
{
    enum class Held { DragRight, DragDown, Paste, AlignRight };
    struct Case {
        Held how;
        int step; // zoom steps from the default zoom: in when above 0, out when below
        const char* text;
    };
    const Case cases[] = {
        {Held::DragRight, 0, "pump valve"},  {Held::DragRight, 1, "pump valve"},
        {Held::DragRight, 2, "main pump valve 2"}, {Held::DragRight, -2, "pump valve"},
        {Held::DragRight, 5, "M"},           {Held::DragDown, 1, "pump\nvalve"},
        {Held::DragDown, -3, "pump valve"},  {Held::DragDown, 3, "pump"},
        {Held::Paste, 1, "pump valve"},      {Held::Paste, -1, "pump\nvalve"},
        {Held::AlignRight, 1, "pump valve"}, {Held::AlignRight, 4, "main valve"},
    };
    const auto zoomTo = [](DiagramView& view, int step) {
        view.OnZoomReset();
        for (int k = 0; k < step; ++k) view.OnZoomIn();
        for (int k = 0; k > step; --k) view.OnZoomOut();
    };
    // The comment's text as the view shows it (client pixels, scroll added back) past
    // the canvas's right or bottom edge, in pixels; 0 when on it.
    const auto overhang = [](DiagramView& view, const CTextLabel& c) {
        const ViewPort vp = view.Port();
        const LogicalPoint corner = CommentOutputCorner(vp, {c.m_x, c.m_y});
        const LogicalPoint size = view.CommentTextSize(c.m_strText);
        const double right = corner.x + vp.scrollX + size.x - CanvasRight(vp);
        const double bottom = corner.y + vp.scrollY + size.y - CanvasBottom(vp);
        return std::max({0.0, right, bottom});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "held by way " << static_cast<int>(c.how) << " at " << c.step
                                        << " zoom steps from the default, " << c.text);
        ViewFixture f;
        editor::DiagramClipboard clipboard;
        f.view.SetClipboard(&clipboard);
        if (c.how == Held::AlignRight) f.Place(2, 1020, 100);
        zoomTo(f.view, c.step);
        CTextLabel comment;
        comment.m_strText = c.text;
        comment.m_x = c.how == Held::Paste ? 1060 : 700;
        comment.m_y = 400;
        f.d().m_commentList.Append(comment);
        f.view.MeasureComments();
        f.view.Editor().OnToolSelect();
        switch (c.how) {
        case Held::DragRight:
        case Held::DragDown: {
            // The far corner of the canvas in sight, the comment under the pointer.
            f.view.horizontalScrollBar()->setValue(f.view.horizontalScrollBar()->maximum());
            f.view.verticalScrollBar()->setValue(f.view.verticalScrollBar()->maximum());
            f.Press(703, 403);
            const QPoint pressed = f.Client(703, 403);
            const QPoint far = c.how == Held::DragRight ? QPoint(f.view.viewport()->width() - 1, pressed.y())
                                                        : QPoint(pressed.x(), f.view.viewport()->height() - 1);
            QTest::mouseMove(f.view.viewport(), far);
            QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, {}, far);
            break;
        }
        case Held::Paste:
            f.view.Editor().SelectComment(0);
            ASSERT_TRUE(f.view.RunEditCommand(cmd::Copy));
            ASSERT_TRUE(f.view.RunEditCommand(cmd::Paste));
            break;
        case Held::AlignRight:
            f.view.Editor().SelectBlock(0);
            f.view.Editor().SelectComment(0);
            ASSERT_TRUE(f.view.RunEditCommand(cmd::AlignRight));
            break;
        }
        const auto last = [](Diagram& d) -> const CTextLabel& {
            return *d.m_commentList.At(static_cast<std::ptrdiff_t>(d.m_commentList.Count()) - 1);
        };
        const CTextLabel& held = last(f.d());
        const LogicalRect area = held.HitRect();
        if (c.how == Held::DragDown) EXPECT_EQ(area.bottom, PageHeight) << "held against the edge";
        else EXPECT_EQ(area.right, PageWidth) << "held against the edge";
        const LogicalPoint at{held.m_x, held.m_y};

        for (int show = -6; show <= 8; ++show) {
            zoomTo(f.view, show);
            EXPECT_EQ(overhang(f.view, held), 0.0) << "shown at zoom " << f.view.m_fZoom;
            EXPECT_EQ(held.HitRect(), area) << "shown at zoom " << f.view.m_fZoom;
        }

        // Saved, and opened in a view at another zoom.
        const std::vector<std::uint8_t> bytes = WriteVfx(f.d(), f.doc.m_nModelIndex);
        VfxContent read;
        ASSERT_TRUE(ReadVfx(bytes, f.doc.Tables().models, read));
        test::EditorFixture other;
        DiagramView view(other.doc, other.modes, f.strings);
        view.resize(900, 700);
        view.show();
        zoomTo(view, c.step + 3);
        other.d().m_commentList = std::move(read.diagram.m_commentList);
        other.doc.ResetUndoHistory(); // as the document does when it has read a file
        ASSERT_EQ(other.d().m_commentList.Count(), f.d().m_commentList.Count());
        for (std::size_t i = 0; i < f.d().m_commentList.Count(); ++i) {
            const CTextLabel& was = *f.d().m_commentList.At(static_cast<std::ptrdiff_t>(i));
            const CTextLabel& opened = *other.d().m_commentList.At(static_cast<std::ptrdiff_t>(i));
            EXPECT_EQ((LogicalPoint{opened.m_x, opened.m_y}), (LogicalPoint{was.m_x, was.m_y}));
            EXPECT_EQ(opened.HitRect(), was.HitRect());
        }
        const CTextLabel& opened = last(other.d());
        EXPECT_EQ((LogicalPoint{opened.m_x, opened.m_y}), at);
        EXPECT_EQ(overhang(view, opened), 0.0);
    }
}

// The two simulation cursors are shown, each a picture of its own with its hot spot at
// the arrow's tip; the plain pointer has none.
TEST(DiagramView, SimulationCursorsAreShown)
{
    const auto toggle = DiagramCursor(CursorToggle);
    const auto hs = DiagramCursor(CursorHsInput);
    ASSERT_TRUE(toggle && hs);
    EXPECT_EQ(toggle->shape(), Qt::BitmapCursor);
    EXPECT_EQ(hs->shape(), Qt::BitmapCursor);
    EXPECT_FALSE(toggle->pixmap().isNull());
    EXPECT_EQ(toggle->hotSpot(), QPoint(0, 0));
    EXPECT_NE(toggle->pixmap().toImage(), hs->pixmap().toImage());
    EXPECT_FALSE(DiagramCursor(0).has_value());
    EXPECT_EQ(DiagramCursor(CursorText)->shape(), Qt::IBeamCursor);
}

} // namespace
} // namespace dorvik
