#include "ShellFixture.h"
#include "Shots.h"

#include "diagram/view/DiagramWindow.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/BlockDialogBinder.h"
#include "diagram/dialogs/NameGridDialog.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DorvikPictures.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"

#include <map>

#include <QAction>
#include <QTimer>
#include <QLineEdit>
#include <QDialog>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

using namespace dorvik;

TEST_F(ShellFixture, StartsWithANewDiagramOfTheChosenModel)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    EXPECT_EQ(modelQuestions, 1);
    ASSERT_EQ(frame.Children().size(), 1u);
    DiagramWindow& child = *frame.Children().front();
    EXPECT_EQ(child.Document().m_nModelIndex, 4);
    EXPECT_EQ(child.Document().m_nModelCode, 16);
    EXPECT_EQ(child.Document().m_strTitle, "Diagram1");
    EXPECT_TRUE(child.isMaximized());
    EXPECT_TRUE(frame.windowTitle().endsWith(QStringLiteral(" - [Diagram1]")));
    // Bars of an open diagram; the start bar is down.
    EXPECT_FALSE(frame.startBar()->isVisible());
    EXPECT_TRUE(frame.topBar1()->isVisible());
    EXPECT_TRUE(frame.editBar()->isVisible());
    EXPECT_FALSE(frame.palette(0)->isVisible());
    EXPECT_TRUE(frame.statusBar()->isVisible());
    // Status panes.
    EXPECT_EQ(frame.paneText(0), QStringLiteral("Diagram1"));
    EXPECT_EQ(frame.paneText(1), QStringLiteral(" Relay:*.*"));
    EXPECT_EQ(frame.paneText(3), QStringLiteral(" Offline"));
    EXPECT_EQ(frame.paneText(4), QStringLiteral(" Model:") + QString::fromStdString(child.Document().Model()->m_strName));
    EXPECT_TRUE(frame.paneText(6).isEmpty());
    // Commands of parts still to come are there but disabled; this part's are enabled.
    EXPECT_TRUE(frame.action(cmd::NewDiagram)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::ZoomIn)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::ChangeModel)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::Simulation)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::DeviceMonitor)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::DeviceConnect)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::FileOpen)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::FileSaveAs)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::Undo)->isEnabled()); // a new diagram has nothing to undo
    EXPECT_FALSE(frame.action(cmd::Redo)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::BlockList)->isEnabled()); // no block to list
    EXPECT_TRUE(frame.action(cmd::NameTable)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::LanguageEnglish)->isChecked());
    EXPECT_TRUE(frame.action(cmd::LanguageSimplified)->isEnabled());
    // Delete all texts: enabled while the diagram has comments, one undo step.
    EXPECT_FALSE(frame.action(cmd::DeleteAllTexts)->isEnabled());
    child.Document().m_diagram.m_commentList.Append(CTextLabel{});
    frame.UpdateCommands();
    ASSERT_TRUE(frame.action(cmd::DeleteAllTexts)->isEnabled());
    frame.action(cmd::DeleteAllTexts)->trigger();
    EXPECT_EQ(child.Document().m_diagram.m_commentList.Count(), 0u);
    EXPECT_TRUE(child.Document().CanUndo());
    EXPECT_TRUE(child.Document().m_bModified);
    child.Document().ResetUndoHistory(); // back to the new diagram, so that closing asks nothing
    child.Document().m_bModified = false;
    frame.UpdateCommands();
    // One palette at a time, each with its default tool.
    frame.action(cmd::PaletteA)->trigger();
    EXPECT_EQ(child.View().Editor().Tool(), 2);
    frame.action(cmd::PaletteC)->trigger();
    EXPECT_FALSE(frame.palette(0)->isVisible());
    EXPECT_TRUE(frame.palette(2)->isVisible());
    EXPECT_EQ(child.View().Editor().Tool(), 20);
    EXPECT_TRUE(frame.action(32901)->isChecked());
    QTest::qWait(20);
    SaveShot(frame, "dorvik-main");

    // Zoom changes the scroll size of the view.
    DiagramView& view = child.View();
    EXPECT_EQ(view.GetScrollSize(), (ScrollSize{872, 544}));
    frame.action(cmd::ZoomIn)->trigger();
    EXPECT_EQ(view.GetScrollSize().width, 1090); // x1.25
    view.SetPageCount(8);
    frame.action(cmd::ZoomReset)->trigger();
    EXPECT_EQ(view.GetScrollSize(), (ScrollSize{872, 4352}));

    // Closing the last diagram brings the start bar back.
    child.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.Children().empty());
    EXPECT_TRUE(frame.startBar()->isVisible());
    EXPECT_FALSE(frame.topBar1()->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(frame.action(cmd::FileClose)->isEnabled());
    EXPECT_FALSE(frame.windowTitle().contains(QStringLiteral("Diagram1")));
    QTest::qWait(20);
    SaveShot(frame, "dorvik-empty");
    EXPECT_TRUE(frame.close());
}

// A status pane set to the text it shows, as each poll of a monitored relay sets the state
// pane, is neither drawn again nor laid out again, nor is the bar; a new text is drawn.
TEST_F(ShellFixture, StatusPanesSetToTheTextTheyShowAreNotDrawnAgain)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    const platform::StringTable& s = app->strings();
    frame.SetStatusText(2, s.text(StrStateEdit));
    QTest::qWait(20);
    struct Redraws final : QObject {
        std::map<QObject*, int> of;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint || e->type() == QEvent::LayoutRequest) ++of[o];
            return false;
        }
    } redraws;
    QStatusBar* bar = frame.statusBar();
    bar->installEventFilter(&redraws);
    for (QWidget* w : bar->findChildren<QWidget*>()) w->installEventFilter(&redraws);
    for (int i = 0; i < 3; ++i) {
        frame.SetStatusText(2, s.text(StrStateEdit));
        frame.SetStatusText(3, s.text(StrOffline));
        QCoreApplication::processEvents();
    }
    QTest::qWait(20);
    EXPECT_TRUE(redraws.of.empty()) << redraws.of.size() << " widgets drawn or laid out again for the same texts";
    frame.SetStatusText(2, s.text(StrStateRunning));
    QTest::qWait(20);
    EXPECT_TRUE(frame.paneText(2).endsWith(QString::fromStdString(s.text(StrStateRunning))));
    EXPECT_FALSE(redraws.of.empty()) << "a new text is drawn";
}

TEST_F(ShellFixture, EveryStartRegistersTheDiagramFileType)
{
    ASSERT_TRUE(app->InitInstance({}));
    QFile entry(userDir.filePath(QStringLiteral("applications/dorvik.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=\"") + QCoreApplication::applicationFilePath() + QStringLiteral("\" %f")));
    EXPECT_TRUE(QFile::exists(userDir.filePath(QStringLiteral("mime/packages/dorvik.xml"))));
    EXPECT_TRUE(QFile::exists(userDir.filePath(QStringLiteral("icons/hicolor/64x64/apps/dorvik.png"))));
}

// The program's picture is drawn once, for the application: the main window and every
// diagram window show that one icon.
TEST_F(ShellFixture, WindowsShowTheApplicationIcon)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    ASSERT_EQ(frame.Children().size(), 1u);
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32, 32).toImage(), ApplicationIcon().pixmap(32, 32).toImage());
    EXPECT_EQ(frame.windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(frame.Children().front()->windowIcon().cacheKey(), icon.cacheKey());
}

TEST_F(ShellFixture, CancelledModelQuestionMakesNoDiagram)
{
    answer.reset();
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(app->frame()->Children().empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellFixture, MissingTextsEndTheStartWithAMessage)
{
    settings.setValue("LanguageName", "Hurvel_Korean.dll");
    EXPECT_FALSE(app->InitInstance({}));
    EXPECT_EQ(app->frame(), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrFileMissing);
    // The message is still readable: the English texts stand in.
    EXPECT_NE(app->strings().text(StrFileMissing), "[62104]");
}

TEST_F(ShellFixture, NewDiagramNeedsBothModelFiles)
{
    ASSERT_TRUE(app->InitInstance({}));
    QTemporaryDir empty;
    app->setModelDir(empty.path().toStdString());
    app->OnNewDiagram();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrFileMissing);
    EXPECT_EQ(app->frame()->Children().size(), 1u);
    EXPECT_EQ(modelQuestions, 1);
}

TEST_F(ShellFixture, ModelChangeOffersModelsAndMarksTheDiagram)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramWindow& child = *app->frame()->Children().front();
    // OK on the current model changes nothing.
    answer = 0;
    app->OnChangeModel();
    ASSERT_TRUE(lastChoice);
    EXPECT_EQ(lastChoice->Count(), 8);
    EXPECT_FALSE(child.Document().m_bModified);
    answer = 6;
    app->OnChangeModel();
    EXPECT_EQ(child.Document().m_nModelIndex, 6);
    EXPECT_EQ(child.Document().m_nModelCode, 48);
    EXPECT_TRUE(child.Document().m_bModified);
    EXPECT_EQ(app->lastView(), &child.View());
    EXPECT_TRUE(app->frame()->paneText(4).endsWith(QString::fromStdString(child.Document().Model()->m_strName)));
    // A model without expansion inputs drops the expansion units.
    child.Document().m_diagram.m_settings.m_nExpUnits = 2;
    answer = 0;
    app->OnChangeModel();
    EXPECT_EQ(child.Document().m_nModelIndex, 0);
    EXPECT_EQ(child.Document().m_diagram.m_settings.m_nExpUnits, 0);

    // Closing asks to save; cancel keeps the window, no discards the changes.
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(child.close());
    EXPECT_EQ(messages.shown.back().textId, StrSaveChanges);
    // Yes on an untitled diagram asks for a name; a cancelled name keeps the window.
    messages.answers = {platform::MessageAnswer::Yes};
    EXPECT_FALSE(child.close());
    ASSERT_EQ(saveSuggestions.size(), 1u);
    EXPECT_EQ(saveSuggestions[0].toStdString(), child.Document().m_strTitle);
    // A file that cannot be written says so with its name and keeps the diagram modified.
    saveAnswer = userDir.filePath(QStringLiteral("missing/folder/d.vfx"));
    messages.answers = {platform::MessageAnswer::Yes};
    EXPECT_FALSE(child.close());
    EXPECT_EQ(messages.shown.back().textId, StrDiagramUnwritable);
    ASSERT_FALSE(messages.shown.back().args.empty());
    EXPECT_NE(messages.shown.back().args[0].find("missing/folder/d.vfx"), std::string::npos);
    EXPECT_TRUE(child.Document().m_bModified);
    messages.answers = {platform::MessageAnswer::No};
    EXPECT_TRUE(app->frame()->close());
}

TEST_F(ShellFixture, LanguageChoiceIsStoredForTheNextStart)
{
    ASSERT_TRUE(app->InitInstance({}));
    messages.answers = {platform::MessageAnswer::Cancel};
    app->OnLanguage(cmd::LanguageSimplified);
    EXPECT_FALSE(settings.value("LanguageName"));
    app->OnLanguage(cmd::LanguageSimplified);
    EXPECT_EQ(settings.value("LanguageName"), "Hurvel_Simplified.dll");
    // The running program keeps its language and its check mark.
    EXPECT_TRUE(app->frame()->action(cmd::LanguageEnglish)->isChecked());
    EXPECT_FALSE(app->frame()->action(cmd::LanguageSimplified)->isChecked());
}

TEST_F(ShellFixture, HelpOpensTheShippedPage)
{
    ASSERT_TRUE(app->InitInstance({}));
    app->OnHelp();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("dorvik/help/index.html")));
    EXPECT_TRUE(messages.shown.empty());

    // Without a web browser the page is not called missing: its place is shown.
    app->setUrlOpener([](const QUrl&) { return false; });
    app->OnHelp();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 62250);
    EXPECT_EQ(messages.shown[0].appendedText, opened[0].toLocalFile().toStdString());
}

TEST_F(ShellFixture, PaletteToolPlacesADeletedBlockThatUndoBringsBack)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    DiagramView& view = child.View();
    const Diagram& d = child.Document().m_diagram;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    frame.action(cmd::PaletteB)->trigger(); // the AND gate tool
    const auto at = [&view](int x, int y) {
        const LogicalPoint p = ToClient(view.Port(), {x, y});
        return QPoint(p.x, p.y);
    };
    QTest::mouseMove(view.viewport(), at(200, 200));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(200, 200));
    ASSERT_EQ(d.m_blockList.Count(), 1u);
    EXPECT_EQ(d.m_blockList.At(0)->m_nType, 24);
    EXPECT_TRUE(frame.action(cmd::Undo)->isEnabled());

    frame.action(cmd::ToolSelect)->trigger();
    EXPECT_FALSE(frame.palette(1)->isVisible());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(220, 220));
    EXPECT_EQ(view.Editor().m_sel.m_selBlocks.size(), 1u);
    view.setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(d.m_blockList.Count(), 0u);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(d.m_blockList.Count(), 1u);
    EXPECT_EQ(d.m_blockList.At(0)->m_bSelected, 0);
    EXPECT_TRUE(view.Editor().m_sel.Empty());
    EXPECT_TRUE(child.Document().m_bModified);
}

// Every block tool of the menus and palettes places its type with a click on the
// diagram, on a model that offers every kind of block; the blocks with settings ask for
// their mode first.
TEST_F(ShellFixture, EveryBlockToolPlacesItsTypeWithAClick)
{
    answer = 7;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    DiagramView& view = frame.ActiveChild()->View();
    const Diagram& d = frame.ActiveChild()->Document().m_diagram;
    ASSERT_FALSE(BlockTools.empty());
    for (std::size_t i = 0; i < BlockTools.size(); ++i) {
        const BlockTool& tool = BlockTools[i];
        SCOPED_TRACE(::testing::Message() << "type " << tool.itemType);
        QAction* a = frame.action(tool.command);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_TRUE(a->isChecked());
        const LogicalPoint at = ToClient(view.Port(), {120 + 90 * static_cast<int>(i % 8), 100 + 110 * static_cast<int>(i / 8)});
        QTest::mouseMove(view.viewport(), QPoint(at.x, at.y));
        // The mode question of a block with settings is answered when it comes up.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->accept();
        });
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(at.x, at.y));
        ASSERT_EQ(d.m_blockList.Count(), i + 1);
        EXPECT_EQ(d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_nType, tool.itemType);
    }
    QApplication::processEvents();
    for (DiagramWindow* child : frame.Children()) child->CloseWithoutAsking();
}

TEST_F(ShellFixture, NameTableShowsOneGridPerDiagramAndMarksIt)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramWindow& child = *app->frame()->Children().front();
    app->OnNameTable();
    app->OnNameTable();
    EXPECT_TRUE(child.Document().m_bModified);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(child.View().findChildren<NameGridDialog*>().size(), 1);
}

TEST_F(ShellFixture, DoubleClickedBlockOpensItsDialogAndRecordsTheEdit)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramWindow& child = *app->frame()->Children().front();
    CMirelPCDoc& doc = child.Document();
    auto gate = MakeBlock(24);
    gate->SetLabel("B01");
    doc.m_diagram.m_blockList.Append(std::move(gate));
    // The parameter dialog is modal: type a comment into it and press OK.
    QTimer::singleShot(0, [&] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>(QStringLiteral("1093"))->setText(QStringLiteral("gate"));
        static_cast<QDialog*>(dlg)->accept();
    });
    auto* hooks = child.findChild<BlockDialogBinder*>();
    ASSERT_NE(hooks, nullptr);
    static_cast<DiagramDialogHooks*>(hooks)->EditBlockParameters(0);
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_strComment, "gate");
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_TRUE(doc.m_bModified);
}

// After a block dialog closes with Escape the diagram has the focus again, so Ctrl+S
// saves at once; and the frame's keys work also from another window of the program.
TEST_F(ShellFixture, FocusComesBackToTheDiagramAndTheKeysWorkFromEveryWindow)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    frame.activateWindow();
    DiagramWindow& child = *frame.Children().front();
    DiagramView& view = child.View();
    auto gate = MakeBlock(24);
    gate->SetLabel("B01");
    child.Document().m_diagram.m_blockList.Append(std::move(gate));
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    auto* hooks = child.findChild<BlockDialogBinder*>();
    ASSERT_NE(hooks, nullptr);
    view.clearFocus();
    static_cast<DiagramDialogHooks*>(hooks)->EditBlockParameters(0);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == &view || view.isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveSuggestions.size(), 1u) << "Ctrl+S reached the save command";

    // A window of its own (as the simulation panels are) with the focus on a button.
    QDialog panel(&child);
    auto* button = new QPushButton(QStringLiteral("x"), &panel);
    panel.show();
    panel.activateWindow();
    button->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(button, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saveSuggestions.size(), 2u);
    panel.close();
    QApplication::processEvents();
    focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == &view || (focus && view.isAncestorOf(focus)));
}

namespace {

// The drop-down menu of the menu bar whose title is the string.
QMenu* MenuTitled(MainWindow& frame, int title, const platform::StringTable& strings)
{
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == QString::fromStdString(strings.text(title))) return a->menu();
    return nullptr;
}

// The Window menu's entries for the open diagrams (the entries after the arrangements):
// their texts, and which one is checked.
struct WindowList {
    QStringList texts;
    int checked = -1;
    std::vector<QAction*> actions;
};

WindowList WindowEntries(QMenu& menu)
{
    WindowList list;
    bool pastSeparator = false;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            pastSeparator = true;
            continue;
        }
        if (!pastSeparator || !a->isVisible()) continue;
        if (a->isChecked()) list.checked = static_cast<int>(list.texts.size());
        list.texts.push_back(a->text());
        list.actions.push_back(a);
    }
    return list;
}

} // namespace

// Dorvik with three new diagrams, Diagram1 to Diagram3, the last one active.
class ThreeDiagrams : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(app->InitInstance({}));
        frame = app->frame();
        frame->resize(1280, 800);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        app->OnNewDiagram();
        app->OnNewDiagram();
        ASSERT_EQ(frame->Children().size(), 3u);
    }
    std::string Active() const
    {
        DiagramWindow* w = frame->ActiveChild();
        return w ? w->Document().m_strTitle : std::string();
    }
    QMenu& WindowMenu() const
    {
        QMenu* menu = MenuTitled(*frame, StrMenuWindow, app->strings());
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // The Window menu's diagram entries, "|" between them.
    std::string Listed() const { return WindowEntries(WindowMenu()).texts.join(QLatin1Char('|')).toStdString(); }
    void CloseActive()
    {
        frame->ActiveChild()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MainWindow* frame = nullptr;
};

// The Window menu lists every open diagram, numbered in the order they were opened, with
// the active one checked; an entry brings its diagram to the top; a closed diagram leaves
// the list.
TEST_F(ThreeDiagrams, TheWindowMenuListsTheOpenDiagramsWithTheActiveOneChecked)
{
    EXPECT_EQ(Listed(), "&1 Diagram1|&2 Diagram2|&3 Diagram3");
    EXPECT_EQ(WindowEntries(WindowMenu()).checked, 2);
    const WindowList list = WindowEntries(WindowMenu());
    ASSERT_EQ(list.actions.size(), 3u);
    list.actions[0]->trigger();
    EXPECT_EQ(Active(), "Diagram1");
    EXPECT_TRUE(frame->ActiveChild()->isMaximized());
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - [Diagram1]")));
    EXPECT_EQ(WindowEntries(WindowMenu()).checked, 0);

    // After the arrangements an entry keeps them; a minimized diagram comes back.
    frame->action(cmd::WindowTile)->trigger();
    frame->Children()[1]->showMinimized();
    list.actions[1]->trigger();
    EXPECT_EQ(Active(), "Diagram2");
    EXPECT_FALSE(frame->ActiveChild()->isMinimized());
    EXPECT_FALSE(frame->Children()[2]->isMaximized());
    EXPECT_EQ(WindowEntries(WindowMenu()).checked, 1);

    // The others are numbered again when one closes; the list follows the active one.
    CloseActive();
    ASSERT_EQ(frame->Children().size(), 2u);
    EXPECT_EQ(Listed(), "&1 Diagram1|&2 Diagram3");
    const WindowList after = WindowEntries(WindowMenu());
    EXPECT_EQ(after.texts.value(after.checked).mid(3).toStdString(), Active());

    // A name with an ampersand shows it, not a mnemonic.
    frame->Children().front()->Document().m_strTitle = "R&D";
    frame->OnTitleChanged();
    EXPECT_EQ(Listed(), "&1 R&&D|&2 Diagram3");
    for (DiagramWindow* child : frame->Children()) child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Listed(), "");
}

// Ctrl+Tab (and Ctrl+F6) goes on to the next diagram in the list, round to the first
// again, so that pressing it again and again visits every one; Ctrl+Shift+Tab goes back.
TEST_F(ThreeDiagrams, CtrlTabGoesThroughAllTheDiagramsNotTheLastTwoOnly)
{
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame, key, modifiers);
        QApplication::processEvents();
        return Active();
    };
    ASSERT_EQ(Active(), "Diagram3");
    EXPECT_EQ(press(Qt::Key_Tab, Qt::ControlModifier), "Diagram1");
    EXPECT_EQ(press(Qt::Key_Tab, Qt::ControlModifier), "Diagram2");
    EXPECT_EQ(press(Qt::Key_Tab, Qt::ControlModifier), "Diagram3");
    EXPECT_EQ(press(Qt::Key_F6, Qt::ControlModifier), "Diagram1");
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), "Diagram3");
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), "Diagram2");
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral(" - [Diagram2]")));
    EXPECT_EQ(frame->paneText(0), "Diagram2");
    // The diagram that comes up takes the keys.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && frame->ActiveChild()->isAncestorOf(focus));
    // With one diagram left the keys change nothing.
    CloseActive();
    CloseActive();
    ASSERT_EQ(frame->Children().size(), 1u);
    const std::string last = Active();
    EXPECT_EQ(press(Qt::Key_Tab, Qt::ControlModifier), last);
}
