/*
 * Drives three dialogs of the diagram program (page count, program information and block list)
 * through their own widgets, then checks what reached the view, the returned data or the listed
 * rows. The page count and block list tests start the application through the fixture, whose
 * message recorder keeps each question in shown and replies from answers; the program information
 * test builds its dialog alone. Replies and timers have to be in place before the step that needs
 * them, because the question or the modal dialog comes up inside that call.
 */
#include "ShellFixture.h"
#include "Shots.h"

#include "diagram/view/DiagramWindow.h"
#include "diagram/app/MainWindow.h"
#include "diagram/model/Commands.h"
#include "diagram/dialogs/BlockListDialog.h"
#include "diagram/dialogs/DiagramDialogs.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/StringIds.h"
#include "diagram/sim/tests/ModeNameCases.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace dorvik;

TEST_F(ShellFixture, PageCountBelowTheUsedPagesAsksFirst)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramView& view = app->frame()->Children().front()->View();
    view.SetPageCount(4);
    // Blocks up to page 3.
    CPageCountDlg dlg(view.Pages(), [&view](int pages) { view.SetPageCount(pages); }, 3, app->strings(), messages);
    // The list index is the page count minus one, so 4 pages stand at index 3.
    EXPECT_EQ(dlg.pageList()->currentIndex(), 3);
    dlg.pageList()->setCurrentIndex(2); // 3 pages: no question
    EXPECT_TRUE(messages.shown.empty());
    // The reply is set first because the question is asked while setCurrentIndex() runs, and the
    // refusal has already moved the list back when it returns.
    messages.answers = {platform::MessageAnswer::Cancel};
    dlg.pageList()->setCurrentIndex(1); // 2 pages: asked, refused
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrFewerPages);
    EXPECT_EQ(dlg.pageList()->currentIndex(), 3); // back to the larger of 4 and 3
    messages.answers = {platform::MessageAnswer::Ok};
    dlg.pageList()->setCurrentIndex(0);
    EXPECT_EQ(dlg.pageList()->currentIndex(), 0);
    dlg.accept();
    EXPECT_EQ(view.Pages(), 1);
    // The height is the page height times the pages times the zoom: 680 * 1 * 0.8 = 544.
    EXPECT_EQ(view.GetScrollSize().height, 544);
}

TEST_F(ShellFixture, PageCountCommandShowsOneDialogPerView)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramView& view = app->frame()->Children().front()->View();
    app->frame()->action(cmd::PageCount)->trigger();
    // A QPointer turns null once its dialog is destroyed, which is how the test sees that the
    // second command replaced the first dialog.
    QPointer<CPageCountDlg> first = view.m_dlgPageCount;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    first->pageList()->setCurrentIndex(7);
    SaveShot(*first, "dorvik-pages");
    app->frame()->action(cmd::PageCount)->trigger();
    // deleteLater() only posts an event, so it is delivered here by hand; until then the replaced
    // dialog would still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_TRUE(view.m_dlgPageCount);
    view.m_dlgPageCount->pageList()->setCurrentIndex(7);
    view.m_dlgPageCount->accept();
    EXPECT_EQ(view.Pages(), 8);
    EXPECT_TRUE(messages.shown.empty());
}

// Each information field holds so many bytes (a Chinese character two): a full field
// takes nothing more; a paste takes what fits of it, as one step that Ctrl+Z undoes,
// and the field's earlier steps still undo after it.
TEST(ProgramInfoDialog, OverlongChangesTakeWhatFitsAndKeepTheUndoSteps)
{
    platform::StringTable strings;
    strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik/strings-en.txt");
    ProgramInfo info;
    info.texts[4] = "2026-12-14";
    info.printOperands = false;
    CProgramInfoDlg dlg(info, strings);
    dlg.show();
    SaveShot(dlg, "dorvik-info");
    // A field gets the keyboard focus from setFocus() only while its window is the active one.
    QApplication::setActiveWindow(&dlg);
    QLineEdit* date = dlg.textEdit(4);
    date->setText(QString(25, QLatin1Char('x')));
    EXPECT_EQ(date->text().size(), 25);
    date->setFocus();
    date->setCursorPosition(25);
    QTest::keyClick(date, Qt::Key_Y); // a 26th character is not taken
    EXPECT_EQ(date->text(), QString(25, QLatin1Char('x')));
    const auto paste = [](QLineEdit* edit, int at, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        // Selected text would be replaced by the paste and free room in the field, so nothing may
        // be selected.
        edit->deselect();
        edit->setCursorPosition(at);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    };
    paste(date, 3, QStringLiteral("far too long for a full field"));
    EXPECT_EQ(date->text(), QString(25, QLatin1Char('x')));

    // Field 4 holds 25 bytes: "2026-" uses 5, so 20 characters of the paste fit. After "Date: " 19
    // bytes remain, which take nine Chinese characters (18 bytes); the last byte stays free, as
    // half a character is never taken. Field 3 holds 110: 2 + 54 * 2.
    const struct {
        int field;
        QString typed;
        QString pasted;
        QString taken;
    } cases[] = {
        {4, "2026-", "12-14 and a remark on the date", "2026-12-14 and a remark o"},
        {4, "Date: ", "二〇二六年十二月十四日", "Date: 二〇二六年十二月十"},
        {5, "", QString(40, QLatin1Char('9')), QString(25, QLatin1Char('9'))},
        {0, "Pump ", QString(80, QLatin1Char('p')), "Pump " + QString(65, QLatin1Char('p'))},
        {3, "AB", QString(120, QChar(u'泵')), "AB" + QString(54, QChar(u'泵'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit* edit = dlg.textEdit(c.field);
        edit->setFocus();
        // setText() also clears the field's undo history, so field 4 starts afresh in its second
        // case.
        edit->setText(QString());
        // The extra "!" and its removal leave an edit in the history before the paste, which the
        // second Ctrl+Z below must still find.
        QTest::keyClicks(edit, c.typed + "!");
        QTest::keyClick(edit, Qt::Key_Backspace);
        ASSERT_EQ(edit->text(), c.typed);
        paste(edit, static_cast<int>(c.typed.size()), c.pasted);
        EXPECT_EQ(edit->text(), c.taken);
        // The limit counts two bytes for a Chinese character, but the text returned is UTF-8 with
        // three, so it can be longer than the field's limit.
        EXPECT_EQ(dlg.Info().texts[static_cast<std::size_t>(c.field)], c.taken.toStdString());
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.typed) << "Ctrl+Z after the paste";
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), c.typed + "!") << "the backspace before it";
    }
    dlg.textEdit(3)->setText(QString(110, QLatin1Char('r')));
    dlg.textEdit(4)->setText(QString(25, QLatin1Char('x')));
    const ProgramInfo out = dlg.Info();
    EXPECT_EQ(out.texts[3].size(), 110u);
    EXPECT_EQ(out.texts[4], std::string(25, 'x'));
    EXPECT_TRUE(out.printDiagram);
    EXPECT_FALSE(out.printOperands);
}

// Diagram > Block List names every timer, counter, clock switch and comparator by what
// its mode does, in the words the block's dialog and the printout use.
TEST_F(ShellFixture, TheBlockListNamesEachModeForWhatItDoes)
{
    ASSERT_TRUE(app->InitInstance({}));
    Diagram& d = app->frame()->Children().front()->Document().m_diagram;
    std::vector<std::string> expected;
    int n = 0;
    for (const test::ModeName& name : test::ModeNames) {
        auto block = MakeBlock(name.type);
        ++n;
        // Labels have two digits, B09 and then B10.
        const std::string label = (n < 10 ? "B0" : "B") + std::to_string(n);
        block->SetLabel(label);
        // Each class keeps a mode member of its own, so the cast that succeeds decides where the
        // mode is stored.
        if (auto* t = dynamic_cast<CTimer*>(block.get())) t->m_nMode = name.mode;
        if (auto* c = dynamic_cast<CCounter*>(block.get())) c->m_nMode = name.mode;
        if (auto* r = dynamic_cast<CRTC*>(block.get())) r->m_nMode = name.mode;
        if (auto* g = dynamic_cast<CComparator*>(block.get())) g->m_nMode = name.mode;
        // The pins depend on the mode and are made while the block is still owned here; the Append
        // below moves it away.
        ASSERT_TRUE(MakeBlockPins(*block, name.mode, d.m_linkList));
        d.m_blockList.Append(std::move(block));
        expected.push_back(label + " " + std::string(name.en));
    }
    std::vector<std::string> listed;
    bool opened = false;
    // A timer of the test's own, gone with the test should the list never open.
    QTimer inspect;
    inspect.setSingleShot(true);
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<BlockListDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, so opened stays false and the test itself stops
        // at the check after the trigger.
        ASSERT_NE(dlg, nullptr);
        opened = true;
        for (int row = 0; row < dlg->list()->count(); ++row) listed.push_back(dlg->list()->item(row)->text().toStdString());
        dlg->reject();
    });
    // Started before the command because trigger() does not return while the modal list is open;
    // the timer fires in the dialog's own event loop, reads the rows and closes it.
    inspect.start(0);
    // The blocks went straight into the list, so the commands are brought up to date first; a
    // disabled action ignores trigger().
    app->frame()->UpdateCommands();
    app->frame()->action(cmd::BlockList)->trigger();
    ASSERT_TRUE(opened);
    // Sorting both sides leaves the row order out of the check, while a missing, extra or repeated
    // row still fails it.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}
