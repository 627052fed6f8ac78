// The diagram's editing through the real window: connecting and splitting with the
// mouse on the view, the Edit menu's and the context menu's commands with the
// program's clipboard, and one Ctrl+Z taking back each of these actions.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/dialogs/BlockDialogs.h"
#include "diagram/dialogs/DiagramDialogs.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/tests/RandomEdits.h"
#include "diagram/editor/Selection.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QDialog>
#include <QFile>

#include <algorithm>
#include <climits>
#include <functional>

namespace dorvik {
namespace {

class EditCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShowMainWindow();
        view().SetContextMenuRunner([this](QMenu&) { return menuChoice; });
    }

    MainWindow& frame() { return *app->frame(); }
    DiagramView& view() { return *frame().ActiveView(); }
    CMirelPCDoc& doc() { return view().GetDocument(); }
    Diagram& d() { return doc().m_diagram; }
    std::size_t Steps() { return doc().History().Current(); }
    void Command(int command)
    {
        QAction* a = frame().action(command);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
    }

    QPoint At(LogicalPoint p) { const LogicalPoint c = ToClient(view().Port(), p); return {c.x, c.y}; }
    void Move(LogicalPoint p) { QTest::mouseMove(view().viewport(), At(p)); }
    void Press(LogicalPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(view().viewport(), b, {}, At(p)); }
    void Release(LogicalPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(view().viewport(), b, {}, At(p)); }
    void Click(LogicalPoint p) { Move(p); Press(p); Release(p); }
    void Drag(LogicalPoint from, LogicalPoint to)
    {
        Move(from);
        Press(from);
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Move(to);
        Release(to);
    }
    void RightClick(LogicalPoint p, int choice)
    {
        menuChoice = choice;
        Press(p, Qt::RightButton);
        Release(p, Qt::RightButton);
    }
    void Undo()
    {
        view().setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }

    void Place(int type, int x, int y)
    {
        view().Editor().OnBlockTool(type);
        Click({x, y});
        Command(cmd::ToolSelect);
    }
    // The place of the first pin of a block in one direction (input pin n).
    LogicalPoint PinOf(const std::string& label, bool output, const std::string& number = "1")
    {
        for (const CPin& p : d().m_linkList.Pins())
            if (p.m_strLabel == label && p.IsOutput() == output && (output || p.PinNumber == number)) return {p.m_x, p.m_y};
        ADD_FAILURE() << "no pin of " << label;
        return {};
    }
    const CPin& InputOf(const std::string& label)
    {
        const auto& pins = d().m_linkList.Pins();
        return *std::find_if(pins.begin(), pins.end(), [&](const CPin& p) { return p.m_strLabel == label && !p.IsOutput(); });
    }
    // Two presses of the connect tool, the first on `from`, the second on `to`, with the
    // pointer moved between them as a user drags the rubber line.
    void Connect(LogicalPoint from, LogicalPoint to)
    {
        Command(cmd::ToolConnect);
        Click(from);
        Move({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Click(to);
        Command(cmd::ToolSelect);
    }
    // A point on wire `index` that no block covers, as its route is drawn now.
    LogicalPoint OnWire(int index)
    {
        view().RenderDiagram();
        const CWire& w = *d().m_wireList.At(index);
        const CPin* s = d().m_linkList.FindLastById(w.m_nStartPin);
        const CPin* e = d().m_linkList.FindLastById(w.m_nEndPin);
        const std::vector<LogicalPoint> points = {{s->m_x, s->m_y}, w.m_route.at(0), w.m_route.at(1), {e->m_x, e->m_y}};
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            for (int t = 1; t < 10; ++t) {
                const LogicalPoint p{points[k].x + (points[k + 1].x - points[k].x) * t / 10,
                                     points[k].y + (points[k + 1].y - points[k].y) * t / 10};
                if (d().m_blockList.HitTest(p.x, p.y) < 0 && d().m_wireList.HitTest(p.x, p.y, d().m_linkList) == index)
                    return p;
            }
        ADD_FAILURE() << "no free point on wire " << index;
        return {};
    }
    LogicalPoint Inside(const std::string& label)
    {
        const CItemBase& b = *d().m_blockList.At(d().m_blockList.FindLabel(label));
        return {b.m_x + 20, b.m_y + 10};
    }
    int WireTo(const std::string& label)
    {
        for (std::size_t i = 0; i < d().m_wireList.Count(); ++i)
            if (d().m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_strTo == label) return static_cast<int>(i);
        return -1;
    }
    int WireFrom(const std::string& label)
    {
        for (std::size_t i = 0; i < d().m_wireList.Count(); ++i)
            if (d().m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_strFrom == label) return static_cast<int>(i);
        return -1;
    }
    // An input I01 at (100, 100) wired to an output Q01 at (600, 300).
    void InputWiredToOutput()
    {
        Place(2, 100, 100);
        Place(5, 600, 300);
        Connect(PinOf("I01", true), PinOf("Q01", false));
        ASSERT_EQ(d().m_wireList.Count(), 1u);
    }
    // The wire's split pair: I01 -> 101 | 102 -> Q01.
    void SplitTheWire()
    {
        Command(cmd::ToolSplit);
        Click(OnWire(0));
        Command(cmd::ToolSelect);
        ASSERT_EQ(d().m_blockList.Count(), 4u);
    }

    // The page count chosen in the Pages dialog, with nothing beyond it to ask about.
    void SetPages(int pages)
    {
        Command(cmd::PageCount);
        ASSERT_NE(view().m_dlgPageCount, nullptr);
        view().m_dlgPageCount->pageList()->setCurrentIndex(pages - 1);
        view().m_dlgPageCount->accept();
        ASSERT_EQ(d().m_nPages, pages);
    }

    // The first block, comment or route point of the diagram that lies off the canvas of
    // its page count, named; empty when everything lies on it.
    std::string OffCanvas()
    {
        const auto off = [&](int x, int y) { return x < 0 || x >= PageWidth || y < 0 || y >= d().m_nPages * PageHeight; };
        const auto at = [](int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
        for (const CItemBase& b : d().m_blockList)
            if (off(b.m_x, b.m_y)) return "block " + b.m_strLabel + at(b.m_x, b.m_y);
        for (const CTextLabel& c : d().m_commentList)
            if (off(c.m_x, c.m_y)) return "comment " + c.m_strText + at(c.m_x, c.m_y);
        for (const CWire& w : d().m_wireList)
            for (const LogicalPoint& pt : w.m_route)
                if (off(pt.x, pt.y)) return "the route of " + w.m_strFrom + " to " + w.m_strTo + at(pt.x, pt.y);
        return {};
    }

    int menuChoice = 0;
};

bool HasDark(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 100) return true;
    return false;
}

// A placing tool places where it is pressed, whether or not the mouse moved there first
// (a press where the pointer already rests, the tool chosen meanwhile); a press off the
// place a block may take places nothing. The connect tool takes the pins pressed on.
TEST_F(EditCommands, ToolsActWherePressedWithoutAMoveBeforeIt)
{
    view().Editor().OnBlockTool(2);
    Press({100, 100});
    Release({100, 100});
    ASSERT_EQ(d().m_blockList.Count(), 1u) << "placed without a move before the press";
    EXPECT_EQ(d().m_blockList.At(0)->m_strLabel, "I01");
    // Moved over a place a block may take, then pressed off the canvas without a move.
    Move({600, 300});
    Press({-400, -400});
    Release({-400, -400});
    EXPECT_EQ(d().m_blockList.Count(), 1u) << "placed where the last move was, not where pressed";
    Command(cmd::ToolSelect);

    // The comment tool likewise, its text typed in the dialog the press opens.
    Command(cmd::ToolText);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TextInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>()->setText("pump");
        dlg->accept();
    });
    Press({300, 450});
    Release({300, 450});
    Command(cmd::ToolSelect);
    ASSERT_EQ(d().m_commentList.Count(), 1u) << "the comment placed without a move before the press";
    EXPECT_EQ(d().m_commentList.At(0)->m_strText, "pump");

    // The connect tool likewise takes the pins pressed on.
    Place(5, 600, 300);
    const LogicalPoint from = PinOf("I01", true);
    const LogicalPoint to = PinOf("Q01", false);
    Command(cmd::ToolConnect);
    Press(from);
    Release(from);
    Press(to);
    Release(to);
    Command(cmd::ToolSelect);
    ASSERT_EQ(d().m_wireList.Count(), 1u) << "connected without a move before each press";
    EXPECT_EQ(d().m_wireList.At(0)->m_strFrom, "I01");
    EXPECT_EQ(d().m_wireList.At(0)->m_strTo, "Q01");
}

TEST_F(EditCommands, ConnectingByMouseLinksAndDrawsTheWireAndALoopIsRefused)
{
    Place(24, 200, 200); // B01
    Place(24, 500, 300); // B02
    const std::size_t placed = Steps();

    // Clicked from the input end: the rules take either order.
    Connect(PinOf("B02", false, "1"), PinOf("B01", true));
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    const CWire& w = *d().m_wireList.At(0);
    EXPECT_EQ(w.m_strFrom, "B01");
    EXPECT_EQ(w.m_strTo, "B02");
    const CPin& in = InputOf("B02");
    EXPECT_EQ(in.m_bConnected, 1);
    EXPECT_EQ(in.DriverLabel, "B01");
    EXPECT_EQ(d().m_linkList.FindLastById(w.m_nStartPin)->FanOut, 1);
    EXPECT_EQ(Steps(), placed + 1);
    // The wire is drawn: its first stretch leaves the output to the right.
    const LogicalPoint out = PinOf("B01", true);
    const QImage image = view().RenderDiagram();
    const QPoint c = At({out.x + 12, out.y});
    EXPECT_TRUE(HasDark(image, QRect(c.x() - 1, c.y() - 1, 3, 3)));

    // B02 back into B01 would close a loop: the diagram stays as it was.
    const CPinList pinsBefore = d().m_linkList;
    Connect(PinOf("B02", true), PinOf("B01", false, "1"));
    EXPECT_EQ(d().m_wireList.Count(), 1u);
    ASSERT_EQ(d().m_linkList.Count(), pinsBefore.Count());
    for (std::size_t i = 0; i < pinsBefore.Count(); ++i) {
        const CPin& now = *d().m_linkList.At(static_cast<std::ptrdiff_t>(i));
        const CPin& was = *pinsBefore.At(static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(now.m_bConnected, was.m_bConnected) << i;
        EXPECT_EQ(now.FanOut, was.FanOut) << i;
    }
    // The press that ends a connection is one step whatever its outcome.
    EXPECT_EQ(Steps(), placed + 2);
    Undo();
    EXPECT_EQ(d().m_wireList.Count(), 1u);
    Undo();
    EXPECT_EQ(d().m_wireList.Count(), 0u);
    EXPECT_EQ(InputOf("B02").m_bConnected, 0);
    EXPECT_EQ(d().m_blockList.Count(), 2u);
}

TEST_F(EditCommands, SplitToolSplitsAWireAndRejoinsThePairFromEachOfItsParts)
{
    InputWiredToOutput();
    // Each part of a pair a press of the split tool re-joins it from.
    const std::vector<std::pair<const char*, std::function<LogicalPoint()>>> targets = {
        {"first block", [this] { return Inside("101"); }},
        {"second block", [this] { return Inside("102"); }},
        {"wire into the first block", [this] { return OnWire(WireTo("101")); }},
        {"wire out of the second block", [this] { return OnWire(WireFrom("102")); }},
    };
    for (const auto& [what, target] : targets) {
        SCOPED_TRACE(what);
        const std::size_t before = Steps();
        SplitTheWire();
        EXPECT_EQ(Steps(), before + 1);
        ASSERT_EQ(d().m_wireList.Count(), 2u);
        EXPECT_EQ(InputOf("Q01").DriverLabel, "102");
        EXPECT_EQ(d().m_blockList.At(d().m_blockList.FindLabel("101"))->m_strComment, "Q01/1");

        Command(cmd::ToolSplit);
        Click(target());
        Command(cmd::ToolSelect);
        EXPECT_EQ(Steps(), before + 2);
        ASSERT_EQ(d().m_blockList.Count(), 2u);
        ASSERT_EQ(d().m_wireList.Count(), 1u);
        EXPECT_EQ(d().m_wireList.At(0)->m_strFrom, "I01");
        EXPECT_EQ(InputOf("Q01").DriverLabel, "I01");

        Undo(); // the pair is back
        EXPECT_EQ(d().m_blockList.Count(), 4u);
        EXPECT_EQ(InputOf("Q01").DriverLabel, "102");
        Undo(); // the plain wire
        EXPECT_EQ(d().m_blockList.Count(), 2u);
        EXPECT_EQ(InputOf("Q01").DriverLabel, "I01");
        EXPECT_EQ(Steps(), before);
    }
}

TEST_F(EditCommands, CopyAndPasteASplitPairFromTheMenusAndTheContextMenu)
{
    InputWiredToOutput();
    SplitTheWire();
    EXPECT_FALSE(frame().action(cmd::Copy)->isEnabled());
    EXPECT_FALSE(frame().action(cmd::Paste)->isEnabled());
    Command(cmd::SelectAll);
    Command(cmd::Copy);
    EXPECT_EQ(d().m_blockList.Count(), 4u);
    const std::size_t copied = Steps();

    // Paste: new names, the pair re-linked between the new blocks, all of it selected.
    Command(cmd::Paste);
    EXPECT_EQ(Steps(), copied + 1);
    ASSERT_EQ(d().m_blockList.Count(), 8u);
    ASSERT_EQ(d().m_wireList.Count(), 4u);
    EXPECT_EQ(InputOf("Q02").DriverLabel, "104");
    EXPECT_EQ(d().m_blockList.At(d().m_blockList.FindLabel("103"))->m_strComment, "Q02/1");
    EXPECT_EQ(d().m_blockList.At(d().m_blockList.FindLabel("I02"))->m_x, 150);
    EXPECT_EQ(view().Editor().m_sel.m_selBlocks.size(), 4u);
    EXPECT_EQ(view().Editor().m_sel.m_selWires.size(), 2u);
    Undo();
    EXPECT_EQ(d().m_blockList.Count(), 4u);
    EXPECT_EQ(d().m_wireList.Count(), 2u);
    EXPECT_EQ(Steps(), copied);

    // Paste here from the canvas's context menu: the contents' top-left corner at the
    // right press.
    RightClick({300, 500}, cmd::PasteHere);
    EXPECT_EQ(Steps(), copied + 1);
    ASSERT_EQ(d().m_blockList.Count(), 8u);
    int left = INT_MAX, top = INT_MAX;
    for (int i : view().Editor().m_sel.m_selBlocks) {
        left = std::min(left, d().m_blockList.At(i)->m_x);
        top = std::min(top, d().m_blockList.At(i)->m_y);
    }
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 500);
    Undo();
    EXPECT_EQ(d().m_blockList.Count(), 4u);

    // Cut from a block's context menu takes the pair wired to it; the clipboard is the
    // program's: a second diagram pastes what the first one cut.
    RightClick(Inside("I01"), cmd::Cut);
    EXPECT_EQ(Steps(), copied + 1);
    ASSERT_EQ(d().m_blockList.Count(), 1u);
    EXPECT_EQ(InputOf("Q01").m_bConnected, 0);
    Undo();
    EXPECT_EQ(d().m_blockList.Count(), 4u);
    EXPECT_EQ(Steps(), copied);
    CMirelPCDoc& first = doc();
    app->OnNewDiagram();
    ASSERT_NE(&doc(), &first);
    Command(cmd::Paste);
    ASSERT_EQ(d().m_blockList.Count(), 1u);
    EXPECT_EQ(d().m_blockList.At(0)->m_strLabel, "I01");
}

// The steps of a wire whose middle runs far above its blocks, aligned with them and a
// comment to the bottom of a two-page diagram, copied, deleted and pasted here at the
// top-left of page 1: the top-left corner of the blocks and the comment lands on the
// point (not that of the route, which would put them on page 2), the wire's route is
// brought onto the canvas, and Save and Save As write the diagram.
TEST_F(EditCommands, WhatPasteHereMakesIsSaved)
{
    frame().resize(1280, 1700); // both pages in sight
    SetPages(2);
    Place(2, 600, 60);    // I01
    Place(24, 100, 1200); // B01
    Connect(PinOf("I01", true), PinOf("B01", false, "1"));
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    // The wire runs back to the left: its middle segment, horizontal, dragged to the top.
    view().RenderDiagram();
    const std::vector<LogicalPoint>& route = d().m_wireList.At(0)->m_route;
    ASSERT_EQ(route.size(), 2u);
    ASSERT_EQ(route[0].y, route[1].y);
    Drag({(route[0].x + route[1].x) / 2, route[0].y}, {300, 10});
    ASSERT_LT(d().m_wireList.At(0)->m_route.at(0).y, 20);
    ASSERT_TRUE(view().Editor().Edit().PlaceComment({40, 500}, "pump"));

    Command(cmd::SelectAll);
    Command(cmd::AlignBottom);
    ASSERT_EQ(d().m_blockList.At(0)->m_y, 1200);
    ASSERT_GT(d().m_commentList.At(0)->m_y, 1100);
    Command(cmd::Copy);
    Command(cmd::Delete);
    ASSERT_EQ(d().m_blockList.Count(), 0u);
    ASSERT_EQ(d().m_commentList.Count(), 0u);
    const LogicalPoint point = MapClientPoint(view().Port(), ToClient(view().Port(), {2, 2})).diagram;
    RightClick({2, 2}, cmd::PasteHere);
    ASSERT_EQ(d().m_blockList.Count(), 2u);
    ASSERT_EQ(d().m_commentList.Count(), 1u);
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    LogicalPoint corner{INT_MAX, INT_MAX};
    const auto take = [&](int x, int y) { corner = {std::min(corner.x, x), std::min(corner.y, y)}; };
    for (const CItemBase& b : d().m_blockList) take(b.m_x, b.m_y);
    for (const CTextLabel& c : d().m_commentList) take(c.m_x, c.m_y);
    EXPECT_EQ(corner, point) << "the top-left corner of the blocks and the comment lands on the point";
    EXPECT_EQ(d().m_commentList.At(0)->m_x, point.x);
    EXPECT_EQ(OffCanvas(), "");

    for (const int command : {cmd::FileSave, cmd::FileSaveAs}) {
        SCOPED_TRACE(command);
        saveAnswer = userDir.filePath(command == cmd::FileSave ? QStringLiteral("pasted.vfx") : QStringLiteral("again.vfx"));
        doc().m_bModified = true;
        Command(command);
        for (const platform::Message& m : messages.shown) {
            std::string said;
            for (const std::string& arg : m.args) said += arg + " ";
            ADD_FAILURE() << "message " << m.textId << ": " << said << m.appendedText;
        }
        messages.shown.clear();
        EXPECT_TRUE(QFile::exists(saveAnswer));
        EXPECT_FALSE(doc().m_bModified);
    }
}

// Paste counts the pages the wires it leaves run on: a wire between two blocks on page 1
// whose middle runs on page 8 (as a file may hold it), copied with its blocks and
// pasted, leaves the diagram its 8 pages, every route point on them.
TEST_F(EditCommands, PasteKeepsThePagesItsWiresRunOn)
{
    SetPages(8);
    Place(2, 600, 60);   // I01
    Place(24, 100, 300); // B01
    Connect(PinOf("I01", true), PinOf("B01", false, "1"));
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    d().m_wireList.At(0)->m_route = {{660, 5400}, {100, 5400}};
    Command(cmd::SelectAll);
    Command(cmd::Copy);
    for (int paste = 0; paste < 2; ++paste) {
        SCOPED_TRACE(paste);
        Command(cmd::Paste);
        ASSERT_EQ(d().m_wireList.Count(), static_cast<std::size_t>(paste + 2));
        EXPECT_EQ(d().m_nPages, 8);
        EXPECT_EQ(OffCanvas(), "");
    }
}

// A file whose wire routes run below its last page (as a paste that counted the pages
// by the blocks alone saved it) opens with pages enough for them: the routes keep their
// shape, a point past the right edge comes onto it, and nothing else changes.
TEST_F(EditCommands, ADiagramWhoseRoutesRunBelowItsPagesOpensWithThePagesTheyNeed)
{
    Place(2, 600, 60);   // I01
    Place(24, 100, 300); // B01
    Connect(PinOf("I01", true), PinOf("B01", false, "1"));
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    d().m_wireList.At(0)->m_route = {{1095, 3000}, {100, 3000}}; // on page 5
    ASSERT_EQ(d().m_nPages, 1);
    saveAnswer = userDir.filePath(QStringLiteral("below.vfx"));
    Command(cmd::FileSaveAs);
    ASSERT_TRUE(QFile::exists(saveAnswer));
    frame().ActiveChild()->CloseWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app->setFileChooser([this] { return saveAnswer; });
    Command(cmd::FileOpen);
    ASSERT_NE(frame().ActiveChild(), nullptr);
    EXPECT_EQ(d().m_nPages, 5);
    ASSERT_EQ(d().m_blockList.Count(), 2u);
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    EXPECT_EQ(d().m_wireList.At(0)->m_route, (std::vector<LogicalPoint>{{PageWidth - 1, 3000}, {100, 3000}}));
    EXPECT_EQ(OffCanvas(), "");
    EXPECT_FALSE(doc().m_bModified);
    EXPECT_EQ(view().GetScrollSize(), DiagramScrollSize(5, view().m_fZoom));
    EXPECT_TRUE(messages.shown.empty());
}

// The page count dialog asks before it leaves anything of the diagram beyond the last
// page: a comment, or a wire's middle, on page 3 asks at 2 pages.
TEST_F(EditCommands, FewerPagesThanTheCommentsOrWiresUseAreAskedAbout)
{
    struct Case {
        const char* what;
        std::function<void()> beyond; // puts something on page 3
    };
    const Case cases[] = {
        {"a comment", [&] { ASSERT_TRUE(view().Editor().Edit().PlaceComment({100, 1500}, "pump")); }},
        {"a wire's middle", [&] {
             Place(2, 600, 60);   // I01
             Place(24, 100, 300); // B01
             Connect(PinOf("I01", true), PinOf("B01", false, "1"));
             ASSERT_EQ(d().m_wireList.Count(), 1u);
             d().m_wireList.At(0)->m_route = {{660, 1500}, {100, 1500}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->OnNewDiagram();
        SetPages(4);
        c.beyond();
        messages.shown.clear();
        messages.answers = {platform::MessageAnswer::Cancel};
        Command(cmd::PageCount);
        view().m_dlgPageCount->pageList()->setCurrentIndex(2); // 3 pages: nothing asked
        EXPECT_TRUE(messages.shown.empty());
        view().m_dlgPageCount->pageList()->setCurrentIndex(1); // 2 pages: asked, declined
        ASSERT_LE(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.empty() ? 0 : messages.shown[0].textId, StrFewerPages);
        view().m_dlgPageCount->accept();
        EXPECT_EQ(d().m_nPages, 4);
        EXPECT_EQ(OffCanvas(), "");
    }
}

// The edits keep the whole of each block on the canvas, its pins with it, also when
// asked to put it past the right or the bottom edge; the wires at those pins keep their
// route points on the canvas and meet their pins.
TEST_F(EditCommands, TheRoutePointsOfWhatAnEditMakesStayOnTheCanvas)
{
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<std::pair<std::string, LogicalPoint>> blocks; // where the edit puts them
    };
    const Case cases[] = {
        {"Align Right puts an output wired back to the left at the right edge",
         [&] {
             Place(24, 200, 200);  // B01
             Place(24, 900, 400);  // B02
             Place(24, 1050, 550); // B03, held at 1090 - 61 with its output pin: the others go there
             Connect(PinOf("B02", true), PinOf("B01", false, "1"));
             Drag({100, 100}, {1080, 640});
             Command(cmd::AlignRight);
         },
         {{"B01", {1029, 200}}, {"B02", {1029, 400}}, {"B03", {1029, 550}}}},
        {"a block placed across the bottom edge stands on the page, its inputs with it",
         [&] {
             Place(2, 100, 300);  // I01
             Place(24, 600, 640); // B01, held at 680 - 60
             Connect(PinOf("I01", true), PinOf("B01", false, "3"));
         },
         {{"I01", {100, 300}}, {"B01", {600, 620}}}},
        {"a drag at zoom 1 to the right edge of an output wired back to the left",
         [&] {
             Command(cmd::ZoomIn);
             Place(24, 200, 200); // B01
             Place(24, 600, 400); // B02
             Connect(PinOf("B02", true), PinOf("B01", false, "1"));
             Drag({550, 350}, {700, 500}); // B02 alone in a rubber band
             Drag({620, 410}, {1085, 410});
         },
         {{"B01", {200, 200}}, {"B02", {1029, 400}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->OnNewDiagram();
        c.edit();
        ASSERT_EQ(d().m_wireList.Count(), 1u);
        for (const auto& [label, at] : c.blocks) {
            const CItemBase& b = *d().m_blockList.At(d().m_blockList.FindLabel(label));
            EXPECT_EQ((LogicalPoint{b.m_x, b.m_y}), at) << label;
        }
        EXPECT_EQ(OffCanvas(), "");
    }
}

// Select All dragged out of the window past its right edge, and again past its bottom
// edge, at the first zoom and three zoom-in steps up: the drag stops where the whole of
// every block (its square and its pins) still lies on the canvas, and every wire still
// meets its pins, a forward one and one wired back to the left alike.
TEST_F(EditCommands, ASelectAllDragOutOfTheWindowKeepsEverythingWhollyOnTheCanvas)
{
    for (const int zoomSteps : {0, 3}) {
        for (const bool right : {true, false}) {
            SCOPED_TRACE(std::to_string(zoomSteps) + " zoom steps, out past the " + (right ? "right" : "bottom"));
            app->OnNewDiagram();
            Place(2, 100, 100);  // I01
            Place(24, 700, 200); // B01
            Place(24, 300, 400); // B02
            Connect(PinOf("I01", true), PinOf("B01", false, "1"));
            Connect(PinOf("B01", true), PinOf("B02", false, "2")); // back to the left
            ASSERT_EQ(d().m_wireList.Count(), 2u);
            for (int k = 0; k < zoomSteps; ++k) Command(cmd::ZoomIn);
            Command(cmd::SelectAll);
            const QPoint from = At(Inside("I01"));
            const QPoint out = right ? QPoint(view().viewport()->width() + 400, from.y())
                                     : QPoint(from.x(), view().viewport()->height() + 400);
            QTest::mouseMove(view().viewport(), from);
            QTest::mousePress(view().viewport(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(view().viewport(), from + (out - from) * step / 8);
            QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, out);
            // The drag went as far as the canvas lets the selection go.
            const CItemBase& b01 = *d().m_blockList.At(d().m_blockList.FindLabel("B01"));
            const CItemBase& b02 = *d().m_blockList.At(d().m_blockList.FindLabel("B02"));
            if (right) EXPECT_EQ(b01.m_x + BlockSize + 1, PageWidth);
            else EXPECT_EQ(b02.m_y + BlockSize, PageHeight);
            EXPECT_EQ(editor::test::Misplaced(d()), "");
        }
    }
}

TEST_F(EditCommands, AlignCommandsLineUpTheSelectionInOneStep)
{
    Place(24, 200, 200); // B01
    Place(24, 500, 300); // B02
    Connect(PinOf("B01", true), PinOf("B02", false, "1"));
    Click({700, 600});
    EXPECT_FALSE(frame().action(cmd::AlignTop)->isEnabled());
    struct Case {
        int command;
        LogicalPoint b01, b02;
    };
    const Case cases[] = {
        {cmd::AlignTop, {200, 200}, {500, 200}},
        {cmd::AlignBottom, {200, 300}, {500, 300}},
        {cmd::AlignLeft, {200, 200}, {200, 300}},
        {cmd::AlignRight, {500, 200}, {500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Drag({100, 100}, {650, 450}); // both blocks in a rubber band
        ASSERT_EQ(view().Editor().m_sel.m_selBlocks.size(), 2u);
        const std::size_t before = Steps();
        Command(c.command);
        EXPECT_EQ(Steps(), before + 1);
        const CItemBase& b01 = *d().m_blockList.At(0);
        const CItemBase& b02 = *d().m_blockList.At(1);
        EXPECT_EQ((LogicalPoint{b01.m_x, b01.m_y}), c.b01);
        EXPECT_EQ((LogicalPoint{b02.m_x, b02.m_y}), c.b02);
        // The pins went with the blocks.
        EXPECT_EQ(PinOf("B02", true).y, c.b02.y + 30);
        Undo();
        EXPECT_EQ((LogicalPoint{d().m_blockList.At(1)->m_x, d().m_blockList.At(1)->m_y}), (LogicalPoint{500, 300}));
        EXPECT_EQ(PinOf("B02", true).y, 330);
        EXPECT_EQ(Steps(), before);
    }
}


// A control of the modal dialog open now, by its number.
template <class Control>
Control* DialogControl(const char* id)
{
    QWidget* dlg = QApplication::activeModalWidget();
    return dlg ? dlg->findChild<Control*>(QString::fromLatin1(id)) : nullptr;
}

// Types into a field of the open dialog as a user does: all of it selected, erased, typed.
void TypeInto(const char* id, const QString& text)
{
    auto* e = DialogControl<QLineEdit>(id);
    ASSERT_NE(e, nullptr) << id;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
}

// Acts on the modal dialog once it is open: the mouse events that open it may run the
// event loop before it is there. The poll goes with `owner`.
void WhenADialogOpens(QObject& owner, std::function<void(QDialog&)> act)
{
    auto* poll = new QTimer(&owner);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dlg == nullptr) return;
        poll->stop();
        poll->deleteLater();
        act(*dlg);
    });
    poll->start();
}

// Whatever the placement dialog of a timer, counter, clock switch or comparator was
// given reaches the placed block: its settings and comment, and the current values and
// count the text under the block shows and its dialog shows again.
TEST_F(EditCommands, EveryValueOfAPlacementDialogReachesThePlacedBlock)
{
    struct Case {
        const char* what;
        int type;
        std::function<void()> fill;            // typed into the placement dialog before OK
        std::vector<std::string> shown;        // lines of the text under the placed block
        std::string comment;
        std::pair<const char*, QString> again; // a field of the dialog opened on the block, as shown
    };
    const Case cases[] = {
        {"timer",
         20,
         [] {
             TypeInto("1008", "0500");
             TypeInto("1007", "2");
             TypeInto("1093", "pump");
         },
         {"mode: 1", "Cur Value1: 2.00", "Pre Value1: 5.00"},
         "pump",
         {"1007", "02.00"}},
        {"timer timing twice",
         20,
         [] {
             DialogControl<QComboBox>("1002")->setCurrentIndex(6);
             DialogControl<QComboBox>("1009")->setCurrentIndex(1);
             TypeInto("1008", "0300");
             TypeInto("1007", "1.5");
             TypeInto("1011", "0250");
             TypeInto("1004", "12.5");
         },
         {"mode: 7", "Cur Value1: 1.50", "Pre Value1: 3.00", "Cur Value2: 12.5", "Pre Value2: 25.0"},
         "",
         {"1004", "012.5"}},
        {"counter",
         21,
         [] {
             TypeInto("1007", "000012");
             TypeInto("1100", "4");
             TypeInto("1093", "parts");
         },
         {"mode: 1", "Cur Value: 4", "Pre Value: 12"},
         "parts",
         {"1100", "4"}},
        {"comparator",
         23,
         [] {
             TypeInto("1008", "0250");
             TypeInto("1102", "1.5");
             TypeInto("1007", "4");
             TypeInto("1093", "level");
         },
         {"mode: 1", "Cur Value1: 1.50", "Cur Value2: 4.00", "Ref Value: 2.50"},
         "level",
         {"1102", "1.500000"}},
        {"clock switch",
         22,
         [] {
             DialogControl<QComboBox>("1006")->setCurrentIndex(1);
             DialogControl<QComboBox>("1009")->setCurrentIndex(5);
             TypeInto("1007", "7");
             TypeInto("1010", "30");
             TypeInto("1135", "18");
             TypeInto("1012", "5");
             TypeInto("1093", "shop");
         },
         {"mode: 1", "On : 7:30", "Off: 18:5"},
         "shop",
         {"1135", "18"}},
    };
    int x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool filled = false;
        WhenADialogOpens(view(), [&](QDialog& dlg) {
            c.fill();
            QTest::mouseClick(dlg.findChild<QAbstractButton*>(QStringLiteral("1")), Qt::LeftButton);
            filled = dlg.result() == QDialog::Accepted;
            if (!filled) dlg.reject();
        });
        const std::size_t count = d().m_blockList.Count();
        Place(c.type, x, 300);
        x += 200;
        ASSERT_TRUE(filled);
        ASSERT_EQ(d().m_blockList.Count(), count + 1);
        const CItemBase& placed = *d().m_blockList.At(static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(placed.m_strComment, c.comment);
        const std::string text = placed.ParamText(std::as_const(view().RunState()).Of(placed), view().RunState().Modes());
        for (const std::string& line : c.shown) EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << " in\n" << text;

        QString again;
        WhenADialogOpens(view(), [&](QDialog& dlg) {
            if (auto* field = dlg.findChild<QLineEdit*>(QString::fromLatin1(c.again.first))) again = field->text();
            dlg.reject();
        });
        const LogicalPoint inside = Inside(placed.m_strLabel);
        QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, At(inside));
        EXPECT_EQ(again, c.again.second);
    }
}

// Where every block, pin and wire route stands, in list order.
std::vector<std::string> Places(const Diagram& d)
{
    std::vector<std::string> out;
    const auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
    for (const CItemBase& b : d.m_blockList) out.push_back(b.m_strLabel + at(b.m_x, b.m_y));
    for (const CPin& p : d.m_linkList) out.push_back(p.m_strLabel + "/" + std::to_string(p.m_nId) + at(p.m_x, p.m_y));
    for (const CWire& w : d.m_wireList) {
        std::string route = w.m_strFrom + ">" + w.m_strTo;
        for (const LogicalPoint& r : w.m_route) route += at(r.x, r.y);
        out.push_back(route);
    }
    return out;
}

// A change of the lists or of the selection between the press and the release ends
// the drag: the moves after it move nothing and the release records nothing.
TEST_F(EditCommands, ADragEndsWhenTheListsOrTheSelectionChangeBeforeItsRelease)
{
    struct Case {
        const char* what;
        std::function<void()> before; // before the press
        std::function<void()> during; // between the press and the release
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"Delete", nothing, [&] { Command(cmd::Delete); }},
        {"Cut", nothing, [&] { Command(cmd::Cut); }},
        {"Paste", [&] { Click(Inside("Q01")); Command(cmd::Copy); }, [&] { Command(cmd::Paste); }},
        {"Select All", nothing, [&] { Command(cmd::SelectAll); }},
        {"Undo", nothing, [&] { Command(cmd::Undo); }},
        {"Redo", [&] { Command(cmd::Undo); }, [&] { Command(cmd::Redo); }},
        {"a dialog that records an edit", nothing,
         [&] {
             QTimer::singleShot(0, [] {
                 auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                 ASSERT_NE(dlg, nullptr);
                 dlg->accept();
             });
             Command(cmd::ScreenEditor);
         }},
        {"an upload", nothing,
         [&] {
             UploadedProgram read;
             read.diagram.Restore(d().TakeSnapshot());
             InstallUploadedProgram(doc(), doc().m_nModelIndex, std::move(read), messages);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->OnNewDiagram();
        InputWiredToOutput(); // I01 first in the list, wired to Q01
        Place(24, 300, 500);  // B01
        Connect(PinOf("I01", true), PinOf("B01", false, "1"));
        c.before();
        Click({900, 600});
        Move(Inside("I01"));
        Press(Inside("I01"));
        Move({Inside("I01").x + 10, Inside("I01").y + 10});
        c.during();
        const std::vector<std::string> places = Places(d());
        const std::size_t steps = Steps();
        Move({400, 400});
        Move({450, 420});
        Release({450, 420});
        EXPECT_EQ(Places(d()), places);
        EXPECT_EQ(Steps(), steps);
        frame().ActiveChild()->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A drag that a change ends before its release keeps what it moved as one step of its
// own and marks the diagram modified: the moves after it move nothing, Undo puts the
// blocks back where the press found them, and closing asks whether to save. A change
// that goes back through the history (Undo) takes the drag back with it.
TEST_F(EditCommands, ADragEndedByAChangeIsOneStepAndMarksTheDiagramModified)
{
    struct Case {
        const char* what;
        std::function<void()> before; // before the press
        std::function<void()> during; // between the press and the release
        std::size_t changeSteps = 0;  // the steps the change records itself
        bool undone = false;          // the change took the drag back
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"Select All", nothing, [&] { Command(cmd::SelectAll); }},
        {"Find Block", nothing, [&] { view().ShowFoundBlock(d().m_blockList.FindLabel("Q01")); }},
        {"Delete All Texts", nothing, [&] { Command(cmd::DeleteAllTexts); }, 1},
        {"the page count", [&] { Command(cmd::PageCount); },
         [&] {
             ASSERT_TRUE(view().m_dlgPageCount);
             view().m_dlgPageCount->pageList()->setCurrentIndex(2);
             view().m_dlgPageCount->accept();
             ASSERT_EQ(d().m_nPages, 3);
         }},
        {"Undo", nothing, [&] { Command(cmd::Undo); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->OnNewDiagram();
        InputWiredToOutput(); // I01 wired to Q01
        Place(24, 300, 500);  // B01
        ASSERT_TRUE(view().Editor().Edit().PlaceComment({700, 600}, "note"));
        c.before();
        doc().m_bModified = false; // as if just saved
        const std::vector<std::string> pressed = Places(d());
        const std::size_t steps = Steps();
        Move(Inside("I01"));
        Press(Inside("I01"));
        Move({Inside("I01").x + 40, Inside("I01").y + 30});
        const std::vector<std::string> moved = Places(d());
        ASSERT_NE(moved, pressed);
        c.during();
        Move({500, 450});
        Release({500, 450});
        if (c.undone) {
            EXPECT_EQ(Places(d()), pressed);
            EXPECT_EQ(Steps(), steps);
            Command(cmd::Redo);
            EXPECT_EQ(Places(d()), moved);
        } else {
            EXPECT_EQ(Places(d()), moved);
            EXPECT_EQ(Steps(), steps + 1 + c.changeSteps);
        }
        EXPECT_TRUE(doc().m_bModified);
        messages.answers = {platform::MessageAnswer::Cancel};
        const std::size_t shown = messages.shown.size();
        ASSERT_FALSE(frame().ActiveChild()->close());
        ASSERT_EQ(messages.shown.size(), shown + 1);
        EXPECT_EQ(messages.shown.back().textId, StrSaveChanges);
        if (!c.undone) {
            for (std::size_t k = 0; k < c.changeSteps; ++k) Command(cmd::Undo);
            EXPECT_EQ(Places(d()), moved) << "the change's own steps undone";
            Command(cmd::Undo);
            EXPECT_EQ(Places(d()), pressed);
        }
        frame().ActiveChild()->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A dragged wire segment that a change of the selection ends is one step, and a window
// closed while a drag holds the mouse asks whether to save what the drag moved.
TEST_F(EditCommands, ASegmentDragEndedBySelectAllAndADragEndedByClosingAreKept)
{
    InputWiredToOutput();
    Place(24, 300, 500); // B01
    Connect(PinOf("I01", true), PinOf("B01", false, "1"));
    view().RenderDiagram(); // the wires get their routes
    doc().m_bModified = false;
    const CWire& w = *d().m_wireList.At(0);
    ASSERT_EQ(w.m_route.at(0).x, w.m_route.at(1).x) << "a vertical middle segment";
    const LogicalPoint middle{w.m_route[0].x, (w.m_route[0].y + w.m_route[1].y) / 2};
    const std::vector<std::string> pressed = Places(d());
    std::size_t steps = Steps();
    Move(middle);
    Press(middle);
    Move({middle.x + 30, middle.y});
    const std::vector<std::string> moved = Places(d());
    ASSERT_NE(moved, pressed);
    Command(cmd::SelectAll);
    Move({middle.x + 60, middle.y});
    Release({middle.x + 60, middle.y});
    EXPECT_EQ(Places(d()), moved);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_TRUE(doc().m_bModified);
    Command(cmd::Undo);
    EXPECT_EQ(Places(d()), pressed);

    // Closed with the block still held: the question comes, and cancelling it keeps the
    // window with the move recorded; the release after it records nothing more.
    doc().m_bModified = false;
    Click({900, 600});
    steps = Steps();
    Move(Inside("B01"));
    Press(Inside("B01"));
    Move({Inside("B01").x + 50, Inside("B01").y});
    const std::vector<std::string> dragged = Places(d());
    messages.answers = {platform::MessageAnswer::Cancel};
    const std::size_t shown = messages.shown.size();
    ASSERT_FALSE(frame().ActiveChild()->close());
    ASSERT_EQ(messages.shown.size(), shown + 1);
    EXPECT_EQ(messages.shown.back().textId, StrSaveChanges);
    EXPECT_EQ(Steps(), steps + 1);
    Move({600, 700});
    Release({600, 700});
    EXPECT_EQ(Places(d()), dragged);
    EXPECT_EQ(Steps(), steps + 1);
}

// A wire deleted while its middle segment is dragged: the other wire stays as it is.
TEST_F(EditCommands, ASegmentDragEndsWhenItsWireIsDeleted)
{
    InputWiredToOutput();
    Place(24, 300, 500); // B01
    Connect(PinOf("I01", true), PinOf("B01", false, "1"));
    view().RenderDiagram(); // the wires get their routes
    const CWire& w = *d().m_wireList.At(0);
    ASSERT_EQ(w.m_route.at(0).x, w.m_route.at(1).x) << "a vertical middle segment";
    const LogicalPoint middle{w.m_route[0].x, (w.m_route[0].y + w.m_route[1].y) / 2};
    Move(middle);
    Press(middle);
    ASSERT_TRUE(std::holds_alternative<gesture::SegmentDrag>(view().Editor().CurrentGesture()));
    Command(cmd::Delete);
    ASSERT_EQ(d().m_wireList.Count(), 1u);
    const std::vector<std::string> places = Places(d());
    const std::size_t steps = Steps();
    Move({middle.x + 30, middle.y});
    Release({middle.x + 30, middle.y});
    EXPECT_EQ(Places(d()), places);
    EXPECT_EQ(Steps(), steps);
}

// Whatever changes the page count, the view's scroll range follows: the lowest page
// can be scrolled into sight.
TEST_F(EditCommands, TheScrollRangeFollowsThePageCountWhateverChangedIt)
{
    const auto pagesInSight = [&] {
        const ScrollSize size = view().GetScrollSize();
        EXPECT_EQ(size.height, static_cast<int>(static_cast<float>(PageHeight * d().m_nPages) * view().m_fZoom));
        EXPECT_EQ(view().verticalScrollBar()->maximum(), std::max(0, size.height - view().viewport()->height()))
            << d().m_nPages << " pages";
    };
    // Fifteen markers and a gate that feed nothing: arranged, each takes a row of its own.
    for (int k = 0; k < 15; ++k) Place(8, 100 + 60 * (k % 5), 100 + 100 * (k / 5));
    Place(24, 500, 400); // B01
    ASSERT_EQ(d().m_nPages, 1);
    const auto pageCount = [&](int index) {
        Command(cmd::PageCount);
        ASSERT_NE(view().m_dlgPageCount, nullptr);
        view().m_dlgPageCount->pageList()->setCurrentIndex(index);
        view().m_dlgPageCount->accept();
    };
    const auto pasteOnPage5 = [&] {
        Click(Inside("B01"));
        Command(cmd::Copy);
        view().verticalScrollBar()->setValue(4 * PageHeight);
        RightClick({600, 4 * PageHeight + 100}, cmd::PasteHere);
    };
    const auto upload = [&] {
        UploadedProgram read;
        read.diagram.Restore(d().TakeSnapshot());
        InstallUploadedProgram(doc(), doc().m_nModelIndex, std::move(read), messages);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"Auto Arrange", [&] { Command(cmd::AutoArrange); }},
        {"Undo", [&] { Command(cmd::Undo); }},
        {"Redo", [&] { Command(cmd::Redo); }},
        {"the page count dialog", [&] { pageCount(7); }},
        {"Paste here", pasteOnPage5},
        {"an upload", upload},
        {"Undo of the upload", [&] { Command(cmd::Undo); }},
    };
    int pages = d().m_nPages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NE(d().m_nPages, pages) << "the case changes the page count";
        pages = d().m_nPages;
        pagesInSight();
    }
}

// A palette shown or hidden (the palette commands, the tools that hide them) leaves the
// diagram where it is on the screen, whether the page fits the window or is scrolled.
TEST_F(EditCommands, TheDiagramStaysInPlaceWhenThePalettesShowOrHide)
{
    const auto pageOnScreen = [&] {
        for (int k = 0; k < 3; ++k) QCoreApplication::processEvents(); // the frame lays out its bars
        return view().viewport()->mapToGlobal(At({0, 0}));
    };
    InputWiredToOutput(); // a wire for the split tool
    for (const int pages : {1, 8}) {
        SCOPED_TRACE(pages);
        view().SetPageCount(pages);
        view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
        const QPoint page = pageOnScreen();
        for (const int command :
             {cmd::PaletteA, cmd::ToolConnect, cmd::PaletteB, cmd::ToolSplit, cmd::PaletteC, cmd::PaletteC}) {
            Command(command);
            EXPECT_EQ(pageOnScreen(), page) << command;
        }
        EXPECT_FALSE(frame().palette(2)->isVisible());
        Command(cmd::PaletteB);
        ASSERT_TRUE(frame().palette(1)->isVisible());
        EXPECT_EQ(pageOnScreen(), page);
        Command(cmd::ToolSelect);
    }
}

} // namespace
} // namespace dorvik

namespace dorvik {
namespace {

// The Edit menu's own Undo item, found in the menu bar.
QAction* EditMenuUndo(MainWindow& frame)
{
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(frame.action(cmd::Undo))) return frame.action(cmd::Undo);
    return nullptr;
}

// Edit > Undo reaches every step of a long history back to the new diagram: the 33rd
// and the 10,000th undo work like the first. Each undo clears the selection and the
// hover caption and marks the document modified.
TEST_F(EditCommands, EditMenuUndoesTenThousandDragsBackToTheNewDiagram)
{
    Place(24, 200, 200); // B01
    ASSERT_EQ(d().m_blockList.Count(), 1u);
    const int x0 = d().m_blockList.At(0)->m_x;
    const std::size_t start = Steps();
    constexpr int drags = 10000;
    // Drag k leaves the block at x0 + 10 * (k % 50): every state tells its drag modulo 50.
    Selection dragged;
    editor::SelectBlock(d(), dragged, 0);
    for (int k = 1; k <= drags; ++k) {
        ASSERT_TRUE(editor::MoveSelection(d(), dragged, x0 + 10 * (k % 50) - d().m_blockList.At(0)->m_x, 0));
        doc().PushUndo();
    }
    ASSERT_EQ(Steps(), start + drags);
    QAction* undo = EditMenuUndo(frame());
    ASSERT_NE(undo, nullptr);
    frame().UpdateCommands();
    for (int k = drags - 1; k >= 0; --k) {
        const bool checked = k == drags - 1 || k == drags - 33 || k == 0;
        if (checked) {
            view().Editor().SelectBlock(0);
            view().Editor().HoverState().block = 0;
            doc().m_bModified = false;
        }
        ASSERT_TRUE(undo->isEnabled()) << "undo " << drags - k;
        undo->trigger(); // the window updates its commands after each
        ASSERT_EQ(d().m_blockList.At(0)->m_x, x0 + 10 * (k % 50)) << "undo " << drags - k;
        if (checked) {
            EXPECT_TRUE(view().Editor().m_sel.Empty());
            EXPECT_EQ(d().m_blockList.At(0)->m_bSelected, 0);
            EXPECT_EQ(view().Editor().HoverState().block, -1);
            EXPECT_TRUE(doc().m_bModified);
        }
    }
    EXPECT_EQ(Steps(), start);
    // Down to the placement and the new diagram before it.
    for (std::size_t k = start; k > 0; --k) undo->trigger();
    EXPECT_EQ(d().m_blockList.Count(), 0u);
    frame().UpdateCommands();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(frame().action(cmd::Redo)->isEnabled());
}

} // namespace
} // namespace dorvik
