/*
 * Drives the editor's main window through commands, key events and files on disk, then reads the
 * outcome back from the menu actions, status panes, program tables and saved files. What start()
 * reads (startProgram, the hand-off file, the recent lists) has to be in place before it is
 * called. Answers to questions are queued in messages.answers and dialogs.saveChoices before the
 * command that asks them, and the questions asked are found afterwards in messages.shown and the
 * dialogs counters. Tests that open a real modal dialog queue a zero timer first, which works the
 * dialog from inside its own event loop.
 */
#include "ShellFixture.h"

#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/FileCommands.h"
#include "ladder/app/RecentFiles.h"
#include "ladder/app/TypeDialog.h"
#include "ladder/params/DisplayText.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/VirtualKeys.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NamedPipe.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <set>

using namespace selvan;
using namespace selvan::test;

namespace {

// Collects the enabled commands by trying the ids 1 to 999. Ids without an action are passed over,
// and so are separators, because the recent list's separator is an action with an id too. An id of
// 1000 or more would go unnoticed here.
std::set<int> enabledActions(ClientArea& client)
{
    std::set<int> on;
    for (int id = 1; id < 1000; ++id)
        if (QAction* a = client.action(id); a && !a->isSeparator() && a->isEnabled()) on.insert(id);
    return on;
}

// Key events go to the widget with the focus, as they would from a keyboard. No widget has it
// while the window is not active, and the fallback then takes the keys. Ask again after a command
// that may move the focus, such as File New.
QWidget* keyTarget(QWidget& fallback)
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : &fallback;
}

// A valid program file with model `model` at `path`.
void writeProgram(const std::string& path, int model)
{
    ProgramTables t;
    InitStartValues(t);
    ResetForNewProgram(t, "/");
    // The model is stored after the reset, so that nothing the reset writes can replace it.
    t.setting(Setting::ModelCode) = model;
    for (auto& screen : t.TextScreens) screen.fill(' ');
    // A failed assertion here returns from this helper only; the calling test records the failure
    // but runs on.
    ASSERT_TRUE(SaveProgramFile(path, t));
}

// Converts the path to UTF-8. A name that is not valid UTF-8 has to use the std::string overload,
// which passes the bytes on unchanged.
void writeProgram(const QString& path, int model) { writeProgram(path.toStdString(), model); }

} // namespace

// The enabled set is compared whole, so a command that becomes available too early fails the test
// just as a missing one does.
TEST_F(ShellTest, WithoutAProgramOnlyTheProgramFreeCommandsAreOffered)
{
    start();
    // The link command (308) connects without a program; the recent items wait for a list.
    EXPECT_EQ(enabledActions(client()), (std::set<int>{101, 102, 108, 308, 890, 891, 892, 893, 894, 895, 896, 897, 901, 902}));
    EXPECT_TRUE(client().action(cmd::Monitor)->isVisible());   // visible, only disabled
    EXPECT_TRUE(frame->elementPalette()->isVisible());
    // Toolbar buttons are plain command buttons; the check marks belong to the menu.
    for (QAction* a : frame->mainToolbar()->actions()) EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::FileName), "None.lqd");
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Model), "Model: KDV-Mx");
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Station), "ID: 00");
}

TEST_F(ShellTest, FileNewCreatesTheEditorStartsTheTickAndEnablesEditing)
{
    start();
    client().runCommand(cmd::FileNew);
    EXPECT_EQ(dialogs.modelRuns, 1);
    ASSERT_NE(client().editor(), nullptr);
    EXPECT_EQ(client().editorWindow()->windowTitle(), "Editor");
    EXPECT_TRUE(client().timer(TickTimerId).isActive());
    EXPECT_TRUE(tables().Mode.ProgramOpen);
    EXPECT_GE(tables().RowsPerPage(), 1);
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Mode), "Edit");
    // The states are read right after the command, with no call to updateCommandStates(), so
    // running File New must itself leave them up to date. The ids below are a sample, not the
    // complete set.
    const std::set<int> on = enabledActions(client());
    for (int id : {104, 201, 203, 206, 309, 401, 402, 403, 406}) EXPECT_TRUE(on.count(id)) << id;
    EXPECT_FALSE(on.count(cmd::FileSave));   // nothing changed yet

    // The editor fills the client area, below the palette's room.
    const QRect area = client().viewport()->rect();
    // The margin is two pixels on each side. QRect::right() is the last column inside the
    // rectangle, so in an area 800 wide it is 799; an editor ending at 797 leaves columns 798 and
    // 799 free, matching columns 0 and 1 on the left.
    const QRect editor = client().editorWindow()->geometry();
    EXPECT_EQ(editor.topLeft(), QPoint(2, 2));
    EXPECT_EQ(editor.right(), area.right() - 2);
    EXPECT_EQ(editor.bottom(), area.bottom() - 2);
}

// The same keys are sent twice, first with nothing changed and then with Modified set, so the flag
// alone decides whether the save dialog is asked for.
TEST_F(ShellTest, CtrlSActsOnlyWhenModified)
{
    start();
    client().runCommand(cmd::FileNew);
    QWidget* target = keyTarget(*frame);
    QTest::keyPress(target, Qt::Key_Control);
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveAsked, 0);
    QTest::keyRelease(target, Qt::Key_Control);

    tables().Mode.Modified = true;
    const QString file = home.path() + "/plant.lqd";
    // The choice is queued before the keys are sent, because the save asks for it while the key is
    // still being handled. With the queue empty, Save As counts as cancelled.
    dialogs.saveChoices.push_back(FileChoice::ok(file.toStdString()));
    QTest::keyPress(target, Qt::Key_Control);
    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control);
    EXPECT_EQ(dialogs.saveAsked, 1);   // a new program is saved under a name
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(tables().Mode.Modified);
    // The release of Control arrives after the save has been through its dialog. The flag must
    // still be cleared by it, or it would go on reporting a key that nobody holds.
    EXPECT_FALSE(tables().Mode.CtrlDown);
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::FileName), "plant.lqd");
    EXPECT_EQ(dialogs.savedNotices, 1);
}

TEST_F(ShellTest, KeysGoToTheEditorAndCtrlNRunsNewOnce)
{
    start();
    client().runCommand(cmd::FileNew);
    ASSERT_EQ(dialogs.modelRuns, 1);
    QWidget* target = keyTarget(*frame);
    QTest::keyPress(target, Qt::Key_Right);
    // The tables hold the program's own virtual key codes, not Qt's: Qt::Key_Right goes in and
    // vk::Right is stored.
    EXPECT_EQ(tables().LastKey, vk::Right);
    QTest::keyRelease(target, Qt::Key_Right);

    QTest::keyPress(target, Qt::Key_Control);
    EXPECT_EQ(tables().LastKey, vk::Control);
    QTest::keyPress(target, Qt::Key_N, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_N, Qt::ControlModifier);
    QTest::keyRelease(target, Qt::Key_Control);
    // One run comes from the command at the top and one from the keys. A count of 3 would mean
    // that the press of N was handled twice, or its release as well.
    EXPECT_EQ(dialogs.modelRuns, 2);   // File New ran once more, with its model dialog
    EXPECT_FALSE(tables().Mode.CtrlDown);
}

TEST_F(ShellTest, AProgramNamedOnTheCommandLineOpensAtStart)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + "/work"));
    writeProgram(home.path() + "/work/press.lqd", 16);
    // Named relative to the working directory, as the start script passes it on.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    startProgram = "work/press.lqd";
    start();
    // The working directory belongs to the whole process, so it is put back before the checks
    // below, where a failed assertion would leave the test early. By now start() must have
    // resolved the relative name.
    QDir::setCurrent(before);
    ASSERT_NE(client().editor(), nullptr);
    EXPECT_EQ(tables().ModelCode(), 16);
    EXPECT_EQ(tables().CurrentFileName, "press.lqd");
    // The directory is stored as an absolute path although the name was given as a relative one,
    // so later saves do not depend on the working directory.
    EXPECT_EQ(tables().CurrentDirectory, (home.path() + "/work").toStdString());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::FileName), "press.lqd");
}

TEST_F(ShellTest, AMissingProgramNamedOnTheCommandLineIsReportedByName)
{
    startProgram = (home.path() + "/none.lqd").toStdString();
    start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1010);
    ASSERT_EQ(messages.shown[0].args.size(), 1u);
    // The message must carry both the full path and the system's reason, so the two are looked for
    // separately within the one argument.
    EXPECT_NE(messages.shown[0].args[0].find((home.path() + "/none.lqd").toStdString()), std::string::npos);
    EXPECT_NE(messages.shown[0].args[0].find("No such file"), std::string::npos);
}

// A named pipe named on the command line is refused with what it is, at once: the
// window comes up with the message instead of waiting for a writer for good.
TEST_F(ShellTest, ANamedPipeNamedOnTheCommandLineIsRefusedAtOnce)
{
    const lrt::test::NamedPipe pipe((home.path() + "/pipe.lqd").toStdString());
    ASSERT_TRUE(pipe.made());
    startProgram = pipe.path().string();
    // Opening a FIFO for reading normally waits until a writer opens it, so the program has to
    // find out what kind of file this is without such a waiting open.
    start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1010);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{pipe.path().string() + " is a named pipe (FIFO), not a file."});
    EXPECT_EQ(pipe.readersReleased(), 0);
}

// A program whose file name is not UTF-8 (a name from another encoding) opens from the
// command line, is saved under that same name and reopens from the recent list.
TEST_F(ShellTest, AProgramWhoseNameIsNotUtf8OpensIsSavedAndReopens)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + "/work"));
    // The literal is split because a hex escape takes in all the hex digits that follow it:
    // written in one piece, the f of "fung" would become part of the escape. The byte 0xFC cannot
    // occur in valid UTF-8.
    const std::string name = "pr\xfc" "fung.lqd";
    const std::string file = (home.path() + "/work/").toStdString() + name;
    writeProgram(file, 16);
    startProgram = file;
    start();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(tables().CurrentFileName, name);
    tables().symbol(SymbolKind::Q, 1) = "SAVED";
    tables().Mode.Modified = true;
    client().runCommand(cmd::FileSave);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(dialogs.saveAsked, 0);
    const std::filesystem::path folder = (home.path() + "/work").toStdString();
    // One entry in the folder shows that the save went to the very same bytes as a name. A name
    // converted on the way would have left a second file beside the first.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    // The symbol is emptied in memory, so the value checked at the end can only have come from the
    // file. With Modified off, reopening has no changes to ask about.
    tables().symbol(SymbolKind::Q, 1).clear();
    tables().Mode.Modified = false;
    client().runCommand(cmd::RecentFileFirst);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(tables().CurrentFileName, name);
    EXPECT_EQ(tables().symbol(SymbolKind::Q, 1), "SAVED");
}

// A save of a program that outgrows the file-size limit (ulimit -f) is a failed write, as
// on a full disk: the program says why and runs on with the program still modified, the
// earlier file stays whole, nothing is left beside it, and the next save once there is
// room writes the program. The save runs in a child process, as the limit's signal ends
// a program that does not take the refused write as an error.
TEST_F(ShellTest, ASaveBeyondTheFileSizeLimitFailsAsOnAFullDisk)
{
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning up to the death test, instead of continuing from a bare fork. The setup below
    // therefore runs in the child as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString folder = home.path() + "/work";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/plant.lqd";
    writeProgram(file, 16);
    // A file that cannot be opened reads as empty, which differs from the earlier contents, so a
    // lost file fails the comparisons too.
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Hidden entries are listed as well, so a temporary file left behind under a dot name would
    // show up.
    const auto entries = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QByteArray earlier = contents();
    // With at least 3 bytes, half the size is at least 1, so the limit is above zero and still
    // below the size of the file: 3 bytes give a limit of 1, and 1000 bytes give 500.
    ASSERT_GT(earlier.size(), 2);
    startProgram = file.toStdString();
    start();
    ASSERT_TRUE(messages.shown.empty());
    tables().symbol(SymbolKind::Q, 1) = "SAVED";
    tables().Mode.Modified = true;

    const auto saveUnderTheLimit = [&] {
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        lrt::test::LimitFileSizeFromHereOn(static_cast<rlim_t>(earlier.size() / 2));
        // Only this command runs under the limit. The limit covers any regular file the process
        // writes, so it is lifted before the checks, whose failure messages may themselves be
        // going to a file.
        client().runCommand(cmd::FileSave);
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(messages.shown.size(), 1u);
        // A condition instead of an assertion: an assertion would return from the lambda, and the
        // child would then not reach the call that ends it.
        if (messages.shown.size() == 1u) {
            EXPECT_EQ(messages.shown[0].textId, FileString::SaveFailed);
            const std::string why = messages.shown[0].args.empty() ? std::string() : messages.shown[0].args[0];
            EXPECT_NE(why.find(file.toStdString()), std::string::npos) << why;
            EXPECT_NE(why.find(std::generic_category().message(EFBIG)), std::string::npos) << why;
        }
        EXPECT_TRUE(tables().Mode.Modified);
        EXPECT_EQ(contents(), earlier);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("plant.lqd")});

        messages.shown.clear();
        client().runCommand(cmd::FileSave);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(tables().Mode.Modified);
        // The contents must differ now, because the symbol set before the first attempt is not in
        // the earlier file. This shows that the refused save lost nothing in memory.
        EXPECT_NE(contents(), earlier);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("plant.lqd")});
        // The parent process sees only how the child ends, not its individual checks, so the child
        // has to finish here with an exit code; the parent accepts 0.
        lrt::test::EndChildWithItsChecks();
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ShellTest, ARecentProgramWhoseFileHasGoneLeavesTheFileMenu)
{
    ASSERT_TRUE(QDir().mkpath(home.path() + "/work"));
    writeProgram(home.path() + "/work/kept.lqd", 0);
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    RecentFiles lists;
    // Each name is put at the front, so "gone" ends up ahead of "kept". Names are stored without
    // their extension and apart from their directory. Only kept.lqd was written to disk.
    for (const char* name : {"kept", "gone"}) ASSERT_TRUE(PutRecentFirst(lists, name, (home.path() + "/work").toStdString()));
    ASSERT_TRUE(WriteRecentLists(dataDir().toStdString(), lists));
    start();
    ASSERT_EQ(frame->recentItemTexts().size(), 2);
    client().runCommand(cmd::RecentFileFirst);   // "gone"
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1010);
    const std::string gone = (home.path() + "/work/gone.lqd").toStdString();
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"Cannot open " + gone + ": No such file or directory"});
    // The failed open takes its entry out of the menu at once, without a restart, and the
    // remaining program moves up to first place.
    const QStringList recent = frame->recentItemTexts();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_TRUE(recent[0].endsWith("/work/kept.lqd"));
}

TEST_F(ShellTest, TheHandOffOpensAProgramAtStart)
{
    const QString program = home.path() + "/work/plant.lqd";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/work"));
    writeProgram(program, 16);
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QFile handOff(dataDir() + "/curfile.ini");
    ASSERT_TRUE(handOff.open(QIODevice::WriteOnly));
    // The hand-off has two lines, a 1 and then the full path of the program.
    handOff.write("1\n" + program.toUtf8() + "\n");
    // Closing writes out what QFile has buffered; otherwise start() could find the file still
    // empty.
    handOff.close();

    start();
    ASSERT_NE(client().editor(), nullptr);
    EXPECT_EQ(tables().ModelCode(), 16);
    EXPECT_EQ(tables().CurrentFileName, "plant.lqd");
    EXPECT_EQ(tables().CurrentDirectory, (home.path() + "/work").toStdString());
    EXPECT_FALSE(tables().Mode.OpenAtStart);
    EXPECT_EQ(dialogs.modelRuns, 0);   // no model dialog for a program read from a file
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::FileName), "plant.lqd");
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Model), "Model: KDV-M4");
    EXPECT_TRUE(QFile::exists(dataDir() + "/curfile.ini"));   // left in place
    // The program is the first recent item, built as at start.
    const QStringList recent = frame->recentItemTexts();
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0], "&1. " + home.path() + "/work/plant.lqd");
    EXPECT_TRUE(client().action(cmd::RecentFileFirst)->isEnabled());
}

TEST_F(ShellTest, RecentItemsStandBeforeExitWithTheirSeparator)
{
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QFile names(dataDir() + "/lastfile.cpu");
    QFile dirs(dataDir() + "/lastfile.dir");
    ASSERT_TRUE(names.open(QIODevice::WriteOnly) && dirs.open(QIODevice::WriteOnly));
    // The two files run in parallel: line n of the names belongs to line n of the directories, so
    // "a" and "/x" give /x/a.lqd. Both have eight lines, and the five empty ones must not produce
    // items.
    names.write("a\nb & c\nd\n\n\n\n\n\n");
    dirs.write("/x\n/y\n/z\n\n\n\n\n\n");
    names.close();
    dirs.close();

    start();
    QMenu* file = frame->subMenu(0);
    QList<QAction*> items = file->actions();
    // indexOf() gives -1 when the action is not in the menu. The check for at least 4 catches that
    // and also makes sure that the three items and the separator can be reached by counting back
    // from Exit.
    const int exit = static_cast<int>(items.indexOf(client().action(cmd::Exit)));
    ASSERT_GE(exit, 4);
    EXPECT_EQ(items[exit - 1], client().action(cmd::RecentSeparator));
    EXPECT_EQ(items[exit - 4]->text(), "&1. /x/a.lqd");
    // Qt reads a single ampersand in a menu text as the mark of the shortcut letter, so the one in
    // the file name is doubled to be shown as itself.
    EXPECT_EQ(items[exit - 3]->text(), "&2. /y/b && c.lqd");
    EXPECT_EQ(items[exit - 2]->text(), "&3. /z/d.lqd");
    EXPECT_EQ(items[exit - 4], client().action(890));
}

TEST_F(ShellTest, ACancelledSaveAsOnCloseKeepsTheWindow)
{
    start();
    client().runCommand(cmd::FileNew);
    tables().Mode.Modified = true;
    // Yes leads on to Save As, since the new program has no name yet. No file choice is queued, so
    // that dialog is cancelled, and the cancel must travel back through the close: the window
    // stays, the changes stay marked, and the tick timer keeps running.
    messages.answers = {platform::MessageAnswer::Yes};   // save the changes
    EXPECT_FALSE(frame->close());                        // Save As is cancelled
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(dialogs.saveAsked, 1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1002);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_TRUE(tables().Mode.Modified);
    EXPECT_NE(client().editor(), nullptr);
    EXPECT_TRUE(client().timer(TickTimerId).isActive());
    EXPECT_FALSE(tables().Mode.Busy);

    messages.answers = {platform::MessageAnswer::No};    // leave without saving
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(client().timer(TickTimerId).isActive());
}

TEST_F(ShellTest, ViewTogglesAndThePalette)
{
    start();
    client().runCommand(cmd::FileNew);
    client().runCommand(cmd::ViewIoStatus);
    EXPECT_FALSE(tables().Mode.ViewOption401);
    EXPECT_FALSE(client().action(cmd::ViewIoStatus)->isChecked());
    client().runCommand(cmd::ViewIoStatus);
    EXPECT_TRUE(client().action(cmd::ViewIoStatus)->isChecked());

    const int heightWithPalette = client().editorWindow()->height();
    client().runCommand(cmd::ViewPalette);
    // Hiding the palette and resizing the editor may depend on posted events, so these are handled
    // before the height is measured.
    QApplication::processEvents();
    EXPECT_FALSE(frame->elementPalette()->isVisible());
    EXPECT_FALSE(client().action(cmd::ViewPalette)->isChecked());
    EXPECT_GT(client().editorWindow()->height(), heightWithPalette);

    client().runCommand(cmd::LadderView);   // the ladder view shows the palette again
    QApplication::processEvents();
    EXPECT_TRUE(frame->elementPalette()->isVisible());
    EXPECT_EQ(client().editorWindow()->height(), heightWithPalette);
}

TEST_F(ShellTest, TheTickTimerDrivesTheEditorHub)
{
    start();
    client().runCommand(cmd::FileNew);
    const int blink = app->panelState().PanelBlinkPhase;
    // The tick is delivered by a direct call, so the test need not wait for the timer. A single
    // tick must already change the blink phase.
    client().EvTimer(TickTimerId);
    EXPECT_NE(static_cast<int>(app->panelState().PanelBlinkPhase), blink);
}

TEST_F(ShellTest, F1OpensTheShippedHelpThroughTheDesktop)
{
    start();
    QTest::keyClick(keyTarget(*frame), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].isLocalFile());
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("help/index.html"));
    EXPECT_TRUE(messages.shown.empty());

    // Without a web browser the user is told where the page is.
    app->setUrlOpener([](const QUrl&) { return false; });
    QTest::keyClick(keyTarget(*frame), Qt::Key_F1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1047);
    // The replaced opener records nothing, so opened[0] is still the page from the first key
    // press. Both presses must lead to the same file.
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{QFileInfo(opened[0].toLocalFile()).absoluteFilePath().toStdString()});
}

TEST_F(ShellTest, EditorPartsOfferTheirCommandsOnlyOnceTheyExist)
{
    start();
    client().runCommand(cmd::FileNew);
    EXPECT_TRUE(client().action(cmd::Find)->isEnabled());      // this build's editor has find and the tools
    EXPECT_TRUE(client().action(cmd::PanelView)->isEnabled());  // and the device-panel view
    // A default EditorFeatures has none of the parts. No event loop runs here, so the states have
    // to be updated by an explicit call after such a change.
    client().editor()->setFeatures(EditorFeatures{});
    client().updateCommandStates();
    EXPECT_FALSE(client().action(cmd::ToolFirst)->isEnabled());
    EXPECT_FALSE(client().action(cmd::Find)->isEnabled());
    EXPECT_FALSE(client().action(cmd::PanelView)->isEnabled());

    EditorFeatures parts;
    parts.mouseTools = parts.panelView = true;
    client().editor()->setFeatures(parts);
    client().updateCommandStates();
    EXPECT_TRUE(client().action(cmd::ToolFirst)->isEnabled());
    EXPECT_FALSE(client().action(cmd::ToolP)->isEnabled());   // model 0 has no PWM output
    client().runCommand(cmd::ToolFirst + 4);                   // timer T
    // Tools are numbered from 1 while the commands are offset from ToolFirst by 0, so ToolFirst +
    // 4 selects tool 5.
    EXPECT_EQ(app->editorState().CurrentTool, 5);

    client().runCommand(cmd::PanelView);
    EXPECT_FALSE(tables().Mode.LadderView);
    // isVisibleTo(frame) asks whether the palette would show whenever the frame does, so the
    // answer does not depend on the frame itself being on screen.
    EXPECT_FALSE(frame->elementPalette()->isVisibleTo(frame));
    EXPECT_TRUE(client().action(cmd::PanelView)->isChecked());
    EXPECT_FALSE(client().action(cmd::ToolFirst)->isEnabled());   // no editing in the panel view
    client().runCommand(cmd::LadderView);
    EXPECT_TRUE(tables().Mode.LadderView);
    EXPECT_TRUE(frame->elementPalette()->isVisibleTo(frame));
}

// The event loop wakes often while the relay is monitored, with nothing the commands'
// states follow changed: the states are set again only after such a change, and every
// change still shows at the next wake-up, whoever made it (the program tables, the
// palette closed by its own button, an editor without a part).
TEST_F(ShellTest, CommandStatesAreSetAgainOnlyWhenWhatTheyFollowHasChanged)
{
    start();
    client().runCommand(cmd::FileNew);
    // Runs the event loop through a dozen idle wake-ups (each then goes idle again).
    const auto wakeUps = [] {
        QEventLoop loop;
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (++ticks == 12) loop.quit();
        });
        tick.start(2);
        loop.exec();
    };
    // A first round lets the changes left over from File New show up, so the count taken next is a
    // steady baseline.
    wakeUps();
    const int settled = client().commandStateUpdates();
    wakeUps();
    EXPECT_EQ(client().commandStateUpdates(), settled) << "the states were set at idle wake-ups";
    ASSERT_FALSE(client().action(cmd::FileSave)->isEnabled());

    tables().Mode.Modified = true;
    wakeUps();
    EXPECT_TRUE(client().action(cmd::FileSave)->isEnabled());
    // One change seen over a dozen wake-ups must cost exactly one update, not one for each
    // wake-up.
    EXPECT_EQ(client().commandStateUpdates(), settled + 1);

    ASSERT_TRUE(client().action(cmd::ViewPalette)->isChecked());
    // The palette is hidden directly on the frame, without the command, so nothing but the wake-up
    // check can bring the check mark up to date.
    frame->setPaletteVisible(false);
    wakeUps();
    EXPECT_FALSE(client().action(cmd::ViewPalette)->isChecked());

    ASSERT_TRUE(client().action(cmd::Find)->isEnabled());
    client().editor()->setFeatures(EditorFeatures{});
    wakeUps();
    EXPECT_FALSE(client().action(cmd::Find)->isEnabled());
    // Three updates for three changes: the Modified flag, the palette and the editor's features.
    EXPECT_EQ(client().commandStateUpdates(), settled + 3);
}

TEST_F(ShellTest, TheModelCommandStoresTheModelAndTheEditorsPanelLayout)
{
    start();
    client().runCommand(cmd::FileNew);
    client().setFileDialogs(nullptr);   // the real model dialog
    // The timer is queued before the command because runCommand() does not return while the modal
    // dialog is open; it fires in the dialog's own event loop. The assertion inside leaves only
    // the lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TypeDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->modelList()->setCurrentIndex(4);   // model 16, a wide model with four analog inputs
        dialog->CmOk();
    });
    client().runCommand(cmd::ModelType);
    EXPECT_EQ(tables().ModelCode(), 16);
    EXPECT_TRUE(tables().Mode.Modified);
    // The choice must reach the editor's panel layout as well as the program tables, or the panel
    // would be drawn for the previous model.
    EXPECT_EQ(app->editorState().Layout.WideShiftX, -90);
    EXPECT_EQ(app->editorState().Layout.AnalogShiftX, 95);
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Model), "Model: KDV-M4");
}

TEST_F(ShellTest, TheTextScreenCommandWritesOnOkAndRendersTheScreens)
{
    start();
    EXPECT_FALSE(client().isCommandEnabled(cmd::TextScreens));   // no program yet
    client().runCommand(cmd::FileNew);
    client().updateCommandStates();
    ASSERT_TRUE(client().action(cmd::TextScreens)->isEnabled());

    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<DisplayText*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->fixedRowEdit()->setText("Ignored");
        editor->fixedRowButton()->click();
        editor->CmCancel();
    });
    client().runCommand(cmd::TextScreens);
    EXPECT_FALSE(tables().Mode.Modified);
    // Cancel must drop the row that was already entered in the dialog: the screen still starts
    // with a blank and the program does not count as changed.
    EXPECT_EQ(tables().textScreen(1)[0], ' ');

    bool busyWhileOpen = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<DisplayText*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // Busy is sampled while the dialog is open, as it is already off again once the command
        // returns. Capturing the local by reference works because the lambda runs before
        // runCommand() returns.
        busyWhileOpen = tables().Mode.Busy;
        editor->fixedRowEdit()->setText("Hello");
        editor->fixedRowButton()->click();
        editor->CmOk();
    });
    client().runCommand(cmd::TextScreens);
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(tables().Mode.Busy);
    EXPECT_TRUE(tables().Mode.Modified);
    EXPECT_EQ(tables().textScreen(1)[0], 0xF3);
    const auto& image = tables().TextScreenImage[0];
    // Twelve characters are compared: one leading blank, the five letters and six blanks of
    // padding.
    EXPECT_EQ(std::string(image.begin(), image.begin() + 12), " Hello      ");
}
