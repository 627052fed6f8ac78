#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NamedPipe.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <cerrno>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <fstream>
#include <system_error>

using namespace dorvik;

namespace {
std::vector<char> contents(const QString& file)
{
    std::ifstream in(file.toStdString(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// While it lives, files' permission bits hold for the test process as they do for a user:
// root's power to read and write any file is set aside, and taken up again at the end.
// A process without that power (not root) is left as it is.
class PermissionBitsHold {
public:
    PermissionBitsHold()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~PermissionBitsHold()
    {
        if (changed_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsHold(const PermissionBitsHold&) = delete;
    PermissionBitsHold& operator=(const PermissionBitsHold&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// The names in a folder, hidden ones included.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// The frame's title and the diagram window's follow the name a diagram is saved under,
// each time, also while the window is maximized (where the frame shows both).
TEST_F(ShellFixture, EveryTitleFollowsTheNameADiagramIsSavedUnder)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    DiagramWindow& first = *frame.Children().front();
    ASSERT_TRUE(first.isMaximized());
    const QString program = QString::fromStdString(app->strings().text(StrAppTitle));
    EXPECT_EQ(frame.windowTitle(), program + QStringLiteral(" - [Diagram1]"));
    for (const char* name : {"edit43.vfx", "edit44.vfx"}) {
        saveAnswer = userDir.filePath(QString::fromLatin1(name));
        frame.action(cmd::FileSaveAs)->trigger();
        ASSERT_EQ(first.Document().m_strTitle, name);
        EXPECT_EQ(first.windowTitle(), QString::fromLatin1(name));
        EXPECT_EQ(frame.windowTitle(), program + QStringLiteral(" - [") + QString::fromLatin1(name) + QLatin1Char(']'));
        EXPECT_EQ(frame.paneText(0), QString::fromLatin1(name));
    }
    // A second diagram saved: its own titles change, the first window's stays.
    app->OnNewDiagram();
    DiagramWindow* second = frame.ActiveChild();
    ASSERT_NE(second, &first);
    saveAnswer = userDir.filePath(QStringLiteral("other.vfx"));
    frame.action(cmd::FileSave)->trigger();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("other.vfx"));
    EXPECT_EQ(frame.windowTitle(), program + QStringLiteral(" - [other.vfx]"));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("edit44.vfx"));
}

// New, Save (asks for a name), Save again (does not), Open from the menu and from the
// recent-file list, with the real diagram file.
TEST_F(ShellFixture, DiagramIsSavedOpenedAndRememberedThroughTheMenus)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    CMirelPCDoc& doc = child.Document();
    auto block = MakeBlock(24);
    block->m_strLabel = "B01";
    doc.m_diagram.m_blockList.Append(std::move(block));
    doc.m_diagram.m_nPages = 5;
    doc.PushUndo();
    doc.m_bModified = true;
    frame.UpdateCommands();
    EXPECT_TRUE(frame.action(cmd::Undo)->isEnabled());

    saveAnswer = userDir.filePath(QStringLiteral("press")); // the extension is added
    frame.action(cmd::FileSave)->trigger();
    ASSERT_EQ(saveSuggestions.size(), 1u);
    const QString saved = userDir.filePath(QStringLiteral("press.vfx"));
    ASSERT_TRUE(QFile::exists(saved)) << messages.shown.size();
    EXPECT_FALSE(doc.m_bModified);
    EXPECT_EQ(doc.m_strTitle, "press.vfx");
    EXPECT_EQ(frame.paneText(0), QStringLiteral("press.vfx"));
    EXPECT_TRUE(frame.windowTitle().endsWith(QStringLiteral("[press.vfx]")));
    EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{saved.toStdString()});

    // A titled diagram is written at once.
    doc.m_diagram.m_nPages = 6;
    doc.m_bModified = true;
    frame.action(cmd::FileSave)->trigger();
    EXPECT_EQ(saveSuggestions.size(), 1u);
    EXPECT_FALSE(doc.m_bModified);
    const std::vector<char> first = contents(saved);

    // Save As asks again and writes the same diagram under the new name.
    saveAnswer = userDir.filePath(QStringLiteral("copy.vfx"));
    frame.action(cmd::FileSaveAs)->trigger();
    EXPECT_EQ(contents(saveAnswer), first);
    EXPECT_EQ(app->RecentFiles().front(), saveAnswer.toStdString());
    child.CloseWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Open: the diagram as saved, nothing to undo.
    app->setFileChooser([&] { return saved; });
    frame.action(cmd::FileOpen)->trigger();
    ASSERT_NE(frame.ActiveChild(), nullptr);
    CMirelPCDoc& opened = frame.ActiveChild()->Document();
    EXPECT_EQ(opened.m_diagram.m_nPages, 6);
    EXPECT_EQ(opened.m_diagram.m_blockList.Count(), 1u);
    EXPECT_FALSE(frame.action(cmd::Undo)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::Redo)->isEnabled());
    EXPECT_EQ(frame.ActiveView()->GetScrollSize(), DiagramScrollSize(6, frame.ActiveView()->m_fZoom));

    // An edit and its undo from the Edit menu.
    opened.m_diagram.m_blockList.Clear();
    opened.PushUndo();
    frame.UpdateCommands();
    frame.action(cmd::Undo)->trigger();
    EXPECT_EQ(opened.m_diagram.m_blockList.Count(), 1u);
    EXPECT_TRUE(opened.m_bModified);
    EXPECT_TRUE(frame.action(cmd::Redo)->isEnabled());
    frame.action(cmd::Redo)->trigger();
    EXPECT_EQ(opened.m_diagram.m_blockList.Count(), 0u);

    // The recent-file list, most recent first, opens its files from the menu.
    ASSERT_NE(frame.recentMenu(), nullptr);
    const QList<QAction*> recent = frame.recentMenu()->actions();
    ASSERT_GE(recent.size(), 3);
    EXPECT_TRUE(recent[0]->isVisible());
    EXPECT_TRUE(recent[1]->isVisible());
    EXPECT_FALSE(recent[2]->isVisible());
    EXPECT_TRUE(recent[0]->text().endsWith(saved));
    recent[1]->trigger();
    EXPECT_EQ(frame.ActiveChild()->Document().m_strTitle, "copy.vfx");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellFixture, DamagedDiagramIsRefusedNamingTheFileAndTheReason)
{
    ASSERT_TRUE(app->InitInstance({}));
    const QString file = userDir.filePath(QStringLiteral("broken.vfx"));
    std::ofstream(file.toStdString(), std::ios::binary) << "\x0bKDV Ver:0.3 and nothing more";
    app->setFileChooser([&] { return file; });
    app->frame()->action(cmd::FileOpen)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrDiagramUnreadable);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{file.toStdString()});
    EXPECT_FALSE(messages.shown[0].appendedText.empty());
    EXPECT_EQ(app->frame()->Children().size(), 1u);
    EXPECT_TRUE(app->RecentFiles().empty());
}

TEST_F(ShellFixture, HandOffOpensOnlyDiagramFiles)
{
    RecordingFileFormat format;
    format.modelDir = app->modelDir();
    app->setDiagramFileFormat(&format);
    std::ofstream(userDir.filePath(QStringLiteral("curfile.ini")).toStdString(), std::ios::binary)
        << "1\n/plant/press.lqd\n";
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_TRUE(format.reads.empty());
    EXPECT_FALSE(QFile::exists(userDir.filePath(QStringLiteral("curfile.ini"))));
}

TEST_F(ShellFixture, ModelChangeOffersOnlyModelsThatHoldTheBlocks)
{
    answer = 7;
    ASSERT_TRUE(app->InitInstance({}));
    CMirelPCDoc& doc = app->frame()->ActiveChild()->Document();
    auto link = MakeBlock(13);
    link->m_strLabel = "L01";
    doc.m_diagram.m_blockList.Append(std::move(link));
    answer = 0;
    app->OnChangeModel();
    ASSERT_TRUE(lastChoice);
    EXPECT_EQ(lastChoice->Count(), 2); // only the two models with data links
    EXPECT_EQ(doc.m_nModelIndex, 6);
}

TEST_F(ShellFixture, SaveAndUndoWaitWhileTheDiagramRuns)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramView& view = *frame.ActiveView();
    view.GetDocument().PushUndo();
    frame.UpdateCommands();
    EXPECT_TRUE(frame.action(cmd::FileSave)->isEnabled());
    EXPECT_TRUE(frame.action(cmd::Undo)->isEnabled());
    DiagramWindow& child = *frame.ActiveChild();
    using Switch = void (DiagramWindow::*)(bool);
    for (Switch mode : {&DiagramWindow::SetSimulating, &DiagramWindow::SetMonitoring, &DiagramWindow::SetPanelView}) {
        (child.*mode)(true);
        frame.UpdateCommands();
        EXPECT_FALSE(frame.action(cmd::Undo)->isEnabled());
        EXPECT_EQ(frame.action(cmd::FileSave)->isEnabled(), mode == &DiagramWindow::SetPanelView);
        (child.*mode)(false);
    }
}

TEST_F(ShellFixture, CommandLineOpensADiagramNamedRelativeToTheStartFolder)
{
    {
        CMirelPCDoc doc;
        doc.m_diagram.m_nPages = 2;
        ASSERT_TRUE(doc.WriteFile(userDir.filePath(QStringLiteral("line.vfx")).toStdString()));
    }
    const QString before = QDir::currentPath();
    QDir::setCurrent(userDir.path());
    const bool started = app->InitInstance({"line.vfx"});
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    EXPECT_EQ(modelQuestions, 0);
    ASSERT_EQ(app->frame()->Children().size(), 1u);
    const CMirelPCDoc& doc = app->frame()->Children().front()->Document();
    EXPECT_EQ(doc.m_strPathName, userDir.filePath(QStringLiteral("line.vfx")).toStdString());
    EXPECT_EQ(doc.m_diagram.m_nPages, 2);
    EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{doc.m_strPathName});
}

// A named pipe on the command line, in the recent list or as the name to save under is
// refused at once with what it is: nothing waits for a writer, and the other diagram,
// modified and never saved, stays open as it was.
TEST_F(ShellFixture, ANamedPipeIsRefusedAtOnceAndTheOpenDiagramStays)
{
    const lrt::test::NamedPipe pipe(userDir.filePath(QStringLiteral("pipe.vfx")).toStdString());
    ASSERT_TRUE(pipe.made());
    const std::string file = pipe.path().string();
    const std::string reason = file + " is a named pipe (FIFO), not a file.";
    ASSERT_TRUE(app->InitInstance({file}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrDiagramUnreadable);
    EXPECT_EQ(messages.shown[0].appendedText, reason);

    MainWindow& frame = *app->frame();
    app->OnFileNew();
    ASSERT_EQ(frame.Children().size(), 1u);
    CMirelPCDoc& doc = frame.Children().front()->Document();
    doc.m_diagram.m_nPages = 3;
    doc.m_bModified = true;
    settings.setValue("Recent File List/File1", file);
    frame.UpdateRecentFiles();
    frame.recentMenu()->actions().front()->trigger();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].textId, StrDiagramUnreadable);
    EXPECT_EQ(messages.shown[1].appendedText, reason);

    saveAnswer = QString::fromStdString(file);
    frame.action(cmd::FileSaveAs)->trigger();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[2].textId, StrDiagramUnwritable);
    EXPECT_EQ(messages.shown[2].appendedText, reason);
    EXPECT_EQ(pipe.readersReleased(), 0);
    ASSERT_EQ(frame.Children().size(), 1u);
    EXPECT_EQ(&frame.Children().front()->Document(), &doc);
    EXPECT_EQ(doc.m_diagram.m_nPages, 3);
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.path()));
}

// A diagram whose file name is not UTF-8 (a name from another encoding) opens from the
// command line, is saved under that same name and reopens from the recent list.
TEST_F(ShellFixture, ADiagramWhoseNameIsNotUtf8OpensIsSavedAndReopens)
{
    const std::string file = userDir.path().toStdString() + "/pr\xfc" "fung.vfx";
    {
        CMirelPCDoc doc;
        doc.m_diagram.m_nPages = 2;
        ASSERT_TRUE(doc.WriteFile(file));
    }
    ASSERT_TRUE(app->InitInstance({file}));
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].appendedText;
    MainWindow& frame = *app->frame();
    ASSERT_EQ(frame.Children().size(), 1u);
    CMirelPCDoc& doc = frame.Children().front()->Document();
    EXPECT_EQ(doc.m_strPathName, file);
    EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{file});
    doc.m_diagram.m_nPages = 5;
    doc.m_bModified = true;
    frame.action(cmd::FileSave)->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(saveSuggestions.empty());
    EXPECT_EQ(app->RecentFiles(), std::vector<std::string>{file});
    frame.Children().front()->CloseWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frame.recentMenu()->actions().front()->trigger();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_NE(frame.ActiveChild(), nullptr);
    EXPECT_EQ(frame.ActiveChild()->Document().m_strPathName, file);
    EXPECT_EQ(frame.ActiveChild()->Document().m_diagram.m_nPages, 5);
}

// A diagram whose file name takes the file system's whole 255 bytes is saved, opened and
// saved again under its own name.
TEST_F(ShellFixture, ADiagramWithTheLongestFileNameIsSavedInPlace)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    const QString file = userDir.filePath(QString(251, QLatin1Char('d')) + QStringLiteral(".vfx"));
    saveAnswer = file;
    frame.action(cmd::FileSaveAs)->trigger();
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].appendedText;
    frame.Children().front()->CloseWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    app->setFileChooser([&] { return file; });
    frame.action(cmd::FileOpen)->trigger();
    ASSERT_NE(frame.ActiveChild(), nullptr);
    CMirelPCDoc& doc = frame.ActiveChild()->Document();
    doc.m_diagram.m_nPages = 4;
    doc.m_bModified = true;
    frame.action(cmd::FileSave)->trigger();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].appendedText;
    EXPECT_FALSE(doc.m_bModified);
    CMirelPCDoc reread;
    ASSERT_TRUE(reread.ReadFile(file.toStdString(), {app->modelDir(), "Hurvel.dll"}));
    EXPECT_EQ(reread.m_diagram.m_nPages, 4);
}

// A save of a diagram that outgrows the file-size limit (ulimit -f) is a failed write, as
// on a full disk: the program says why and runs on with the diagram still modified, the
// earlier file stays whole, nothing is left beside it, and the next save once there is
// room writes the diagram. The save runs in a child process, as the limit's signal ends
// a program that does not take the refused write as an error.
TEST_F(ShellFixture, ASaveBeyondTheFileSizeLimitFailsAsOnAFullDisk)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    CMirelPCDoc& doc = frame.Children().front()->Document();
    const QString folder = userDir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/press.vfx");
    saveAnswer = file;
    frame.action(cmd::FileSave)->trigger();
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].appendedText;
    const std::vector<char> earlier = contents(file);
    ASSERT_FALSE(earlier.empty());
    for (int i = 1; i <= 12; ++i) {
        auto block = MakeBlock(24);
        block->m_strLabel = "B" + std::to_string(100 + i).substr(1);
        block->m_x = 60 * i;
        doc.m_diagram.m_blockList.Append(std::move(block));
    }
    doc.m_bModified = true;

    const auto saveUnderTheLimit = [&] {
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        lrt::test::LimitFileSizeFromHereOn(static_cast<rlim_t>(earlier.size()));
        frame.action(cmd::FileSave)->trigger();
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(messages.shown.size(), 1u);
        if (messages.shown.size() == 1u) {
            EXPECT_EQ(messages.shown[0].textId, StrDiagramUnwritable);
            EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{file.toStdString()});
            const std::string& why = messages.shown[0].appendedText;
            EXPECT_NE(why.find(file.toStdString()), std::string::npos) << why;
            EXPECT_NE(why.find(std::generic_category().message(EFBIG)), std::string::npos) << why;
        }
        EXPECT_TRUE(doc.m_bModified);
        EXPECT_EQ(contents(file), earlier);
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("press.vfx")});

        messages.shown.clear();
        frame.action(cmd::FileSave)->trigger();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(doc.m_bModified);
        EXPECT_GT(contents(file).size(), earlier.size());
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("press.vfx")});
        lrt::test::EndChildWithItsChecks();
    };
    EXPECT_EXIT(saveUnderTheLimit(), ::testing::ExitedWithCode(0), "");
}

// A save whose written file cannot be read back (here a diagram file the user may write
// but not read, whose bits the new file takes) is refused, and what the message says
// names the file the user saves, never the hidden file the save wrote beside it.
TEST_F(ShellFixture, ASaveThatDoesNotReadBackNamesTheSavedFile)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    CMirelPCDoc& doc = frame.Children().front()->Document();
    const QString folder = userDir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/press.vfx");
    saveAnswer = file;
    frame.action(cmd::FileSave)->trigger();
    ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].appendedText;
    const std::vector<char> earlier = contents(file);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    doc.m_diagram.m_nPages = 4;
    doc.m_bModified = true;
    {
        const PermissionBitsHold hold;
        frame.action(cmd::FileSave)->trigger();
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrDiagramUnwritable);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{file.toStdString()});
    const std::string& why = messages.shown[0].appendedText;
    EXPECT_NE(why.find(file.toStdString()), std::string::npos) << why;
    EXPECT_NE(why.find(std::generic_category().message(EACCES)), std::string::npos) << why;
    EXPECT_EQ(why.find(".lrt-"), std::string::npos) << why;
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("press.vfx")});
}
