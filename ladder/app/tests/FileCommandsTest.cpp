/*
 * Runs the file commands against real program tables and real files in temporary directories,
 * while the editor host and the dialogs are fakes. A test puts dialog choices and message answers
 * in place first, calls a command, and then checks the tables, the shown messages, the files on
 * disk and the call log. Both fakes write to the same log, so the order between dialog and host
 * calls can be checked too. They also hold the tables the commands work on, because some of their
 * calls must change mode flags or the model as well as being logged.
 */
#include "ladder/app/FileCommands.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"
#include "tests/support/NamedPipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

using namespace selvan;
using namespace selvan::testing;
using platform::MessageAnswer;

namespace {

// Records every call in one log, in order.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string c) { calls.push_back(std::move(c)); }
    // The whole entry is compared, so a call logged with its text must be asked for with it, as in
    // "file pane: plant.lqd".
    bool has(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
    long count(const std::string& c) const { return std::count(calls.begin(), calls.end(), c); }
};

class FakeHost : public FileCommandHost {
public:
    FakeHost(CallLog& log, ProgramTables& t) : log_(log), t_(t) {}
    // Set to false to make CheckProgram refuse, which shows what a command leaves undone after a
    // failed check.
    bool checkPasses = true;
    std::vector<RecentMenuItem> menu;

    void CreateEditor() override { log_.add("CreateEditor"); }
    void ResetEditor() override { log_.add("ResetEditor"); }
    void EditorRefresh() override { log_.add("ecRefresh"); }
    void EditorProgramLoaded() override { log_.add("ecProgramLoaded"); }
    void EditorScrollHome() override { log_.add("ecScrollHome"); }
    void EditorCloseFind() override { log_.add("ecCloseFind"); }
    void PreviewRebuild() override { log_.add("pvRebuild"); }
    void PreviewClose() override { log_.add("pvClose"); t_.Mode.PreviewOpen = false; }
    bool CheckProgram() override { log_.add("CheckProgram"); return checkPasses; }
    void EndMonitor() override
    {
        // Busy is logged as it stands during the call. StopBeforeLoad has cleared it again by the
        // time it returns, so the log is where a test can see that it was set: to_string turns
        // true into "busy=1".
        log_.add("EndMonitor busy=" + std::to_string(t_.Mode.Busy));
        // Both modes are switched off here, as the test of StopBeforeLoad calls it twice: with
        // SimulationMode still set, the second call would not show the monitor case alone.
        t_.Mode.SimulationMode = false;
        t_.Mode.MonitorMode = false;
    }
    void RenderTextScreens() override { log_.add("RenderTextScreens"); }
    void ResetRunStates() override { log_.add("ResetRunStates"); }
    void StartTickTimer() override { log_.add("StartTickTimer"); }
    void ShowFileName(const std::string& text) override { log_.add("file pane: " + text); }
    void ShowModeText(const std::string& text) override { log_.add("mode pane: " + text); }
    void ShowModelText(const std::string& text) override { log_.add("model pane: " + text); }
    void SetRecentMenuItems(std::span<const RecentMenuItem> items) override
    {
        log_.add("recent menu");
        // Copied, because a span does not own its items and they may be gone once the command
        // returns.
        menu.assign(items.begin(), items.end());
    }

private:
    CallLog& log_;
    ProgramTables& t_;
};

class FakeDialogs : public FileCommandDialogs {
public:
    FakeDialogs(CallLog& log, ProgramTables& t) : log_(log), t_(t) {}
    // Choices are handed out from the front, one per dialog shown. Assign the queue before calling
    // the command.
    std::deque<FileChoice> openChoices;
    std::deque<FileChoice> saveChoices;
    bool modelOk = true;
    int modelChoice = 0;

    FileChoice ChooseOpenFile() override { log_.add("open dialog"); return next(openChoices); }
    FileChoice ChooseSaveFile() override { log_.add("save dialog"); return next(saveChoices); }
    bool RunModelDialog() override
    {
        log_.add("model dialog");
        // The model is written only on OK, so a cancelled dialog leaves the old code in the
        // tables.
        if (modelOk) t_.setting(Setting::ModelCode) = modelChoice;
        return modelOk;
    }
    void ShowWaitDialog() override { log_.add("wait dialog"); }
    void CloseWaitDialog() override { log_.add("wait dialog closed"); }
    void ShowSavedDialog() override { log_.add("saved dialog"); }

private:
    // An empty queue answers as a cancelled dialog. A test that wants a cancel therefore queues
    // nothing, and a command that asks again after a dialog error gets a cancel once the queue has
    // run out.
    static FileChoice next(std::deque<FileChoice>& q)
    {
        if (q.empty()) return FileChoice::cancel();
        // The choice is copied before pop_front destroys it, and front() on an empty deque would
        // be undefined, hence the check above.
        FileChoice c = q.front();
        q.pop_front();
        return c;
    }
    CallLog& log_;
    ProgramTables& t_;
};

// Gives each test its own tables, log, fakes and directories, so nothing carries over from one
// test to the next. The editor does not exist until a test runs New or reads a program.
class FileCommandsTest : public ::testing::Test {
protected:
    FileCommandsTest()
        : t(std::make_unique<ProgramTables>()), host(log, *t), dialogs(log, *t),
          commands(*t, recent, strings, messages, host, dialogs, userDir.path())
    {
        InitStartValues(*t);
        strings.set(1001, "Edit");
        // There is no blank after the colon because the model names bring their own: "Model:%s"
        // with " KDV-M5" gives "Model: KDV-M5".
        strings.set(1025, "Model:%s");
    }

    // A program file in the work directory, written from a program with a marker.
    std::filesystem::path programFile(const std::string& name, int model = 20)
    {
        // Separate tables are used, so writing the file does not disturb the program held by the
        // test.
        auto p = std::make_unique<ProgramTables>();
        InitStartValues(*p);
        ResetForNewProgram(*p, "/");
        LoadDefaultParams(*p);
        p->setting(Setting::ModelCode) = model;
        // The file's own name is the marker: after a load, input symbol 1 tells which file was
        // read.
        p->symbol(SymbolKind::I, 1) = name;
        const std::filesystem::path file = work / name;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(SaveProgramFile(file, *p));
        return file;
    }

    // Brings a test to the state after New: editor created, empty program open, log empty. The
    // model dialog is cancelled, which does not stop New. modelOk stays false afterwards, so a
    // test that needs the dialog to succeed must set it again.
    void startProgram()
    {
        dialogs.modelOk = false;
        ASSERT_TRUE(commands.CmFileNew());
        log.calls.clear();
    }

    std::vector<int> shownTexts() const
    {
        std::vector<int> ids;
        for (const auto& m : messages.shown) ids.push_back(m.textId);
        return ids;
    }

    // Takes the recent file lists. It is separate from the directory for programs, so the list
    // files do not show up among the programs there.
    TempDir userDir;
    TempDir work;
    CallLog log;
    std::unique_ptr<ProgramTables> t;
    RecentFiles recent;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    FakeHost host;
    FakeDialogs dialogs;
    // Declared last because members are constructed in declaration order, and the constructor
    // hands the commands the tables, lists, strings, sink and fakes above. Moving it up would pass
    // members that are not yet constructed.
    FileCommands commands;
};

} // namespace

// Compares the whole log, so an added, missing or moved call fails the test. The model is asked
// for before the wait dialog opens, and the wait dialog closes last, after the three panes are
// set.
TEST_F(FileCommandsTest, FirstNewCreatesTheEditorAndTheEmptyProgram)
{
    dialogs.modelChoice = 16;
    ASSERT_TRUE(commands.CmFileNew());
    const std::vector<std::string> expected = {
        "model dialog", "wait dialog", "ResetRunStates", "StartTickTimer", "CreateEditor",
        "file pane: None.lqd", "mode pane: Edit", "model pane: Model: KDV-M4", "wait dialog closed"};
    EXPECT_EQ(log.calls, expected);
    EXPECT_TRUE(t->Mode.ProgramOpen);
    EXPECT_TRUE(t->Mode.EditorCreated);
    EXPECT_TRUE(commands.NewProgram);
    EXPECT_EQ(t->ModelCode(), 16);
    EXPECT_EQ(t->CurrentFileName, "None.lqd");
    EXPECT_EQ(t->CurrentBaseName, "None");
    // No directory has been chosen yet, so the new program gets the process's current one.
    EXPECT_EQ(t->CurrentDirectory, std::filesystem::current_path().string());
    EXPECT_EQ(t->block(BlockKind::C, 3), DefaultBlockRecord(BlockKind::C, 3));
    EXPECT_EQ(t->LadderGrid[0], ' ');
    EXPECT_EQ(t->LadderGrid[2], 0);   // junction glyphs rebuilt: an empty line has none

    // With the editor already there, a second New resets it. Creating it again or starting the
    // tick timer a second time would be wrong.
    log.calls.clear();
    ASSERT_TRUE(commands.CmFileNew());
    EXPECT_TRUE(log.has("ResetEditor"));
    EXPECT_FALSE(log.has("CreateEditor"));
    EXPECT_FALSE(log.has("StartTickTimer"));
}

TEST_F(FileCommandsTest, NewOnAModifiedProgram)
{
    startProgram();
    t->symbol(SymbolKind::Q, 1) = "LAMP";
    t->Mode.Modified = true;
    t->Mode.FindOpen = true;

    // Yes, but the program check refuses: nothing is reset.
    messages.answers = {MessageAnswer::Yes};
    host.checkPasses = false;
    // Set so that the check below can show that a refused New clears it as well.
    t->Mode.CtrlDown = true;
    EXPECT_FALSE(commands.CmFileNew());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1002);
    EXPECT_EQ(messages.shown[0].captionId, 1003);
    EXPECT_TRUE(messages.shown[0].beep);
    EXPECT_TRUE(log.has("ecCloseFind"));
    EXPECT_EQ(t->symbol(SymbolKind::Q, 1), "LAMP");
    EXPECT_FALSE(t->Mode.CtrlDown);

    // No: reset without saving.
    messages.answers = {MessageAnswer::No};
    // checkPasses is still false, so success here also shows that a failing program check does not
    // hold up New when the answer is No.
    EXPECT_TRUE(commands.CmFileNew());
    // The log was not cleared in between, so this covers both calls: the refused check came before
    // any save dialog.
    EXPECT_FALSE(log.has("save dialog"));
    EXPECT_TRUE(t->symbol(SymbolKind::Q, 1).empty());
    EXPECT_FALSE(t->Mode.Modified);
}

TEST_F(FileCommandsTest, SavePromptGoesOnOnlyWhenTheFileWasWritten)
{
    startProgram();
    t->symbol(SymbolKind::Q, 1) = "LAMP";
    t->Mode.Modified = true;

    // Yes, then the Save As dialog is cancelled: the program stays.
    messages.answers = {MessageAnswer::Yes};
    // No save choice is queued, so the fake cancels Save As.
    EXPECT_FALSE(commands.CmFileNew());
    EXPECT_TRUE(log.has("save dialog"));
    EXPECT_EQ(t->symbol(SymbolKind::Q, 1), "LAMP");
    EXPECT_TRUE(t->Mode.Modified);

    // Yes, then the write fails: the program stays, and so for Open.
    const std::filesystem::path locked = work / "locked";
    std::filesystem::create_directory(locked);
    // Read and search rights stay and write is taken away, so the directory can be looked into but
    // no file can be created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Root is not held back by permission bits and the save would succeed, so the test needs an
    // ordinary user's rights or is skipped.
    WithoutRootRights user;
    if (!user.active()) GTEST_SKIP() << "cannot act as an ordinary user here";
    messages.answers = {MessageAnswer::Yes};
    dialogs.saveChoices = {FileChoice::ok((locked / "plant.lqd").string())};
    log.calls.clear();
    commands.CmFileOpen();
    // Open saves the old program first. As that failed, the user must not even be asked for
    // another file.
    EXPECT_FALSE(log.has("open dialog"));
    EXPECT_EQ(t->symbol(SymbolKind::Q, 1), "LAMP");
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(messages.shown.back().textId, FileString::SaveFailed);
}

TEST_F(FileCommandsTest, SaveNewProgramAsksForANameOnceThenSavesInPlace)
{
    startProgram();
    t->Mode.Modified = true;
    const std::string path = (work / "plant.lqd").string();
    // The first dialog fails with code 12 and the second returns the path, which gives one message
    // with argument "12" and two "save dialog" entries.
    dialogs.saveChoices = {FileChoice::error(12), FileChoice::ok(path)};
    t->Mode.CtrlDown = true;

    EXPECT_TRUE(commands.CmFileSave());
    // A dialog error is reported and the dialog shown again.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1008);
    EXPECT_EQ(messages.shown[0].captionId, 1014);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"12"});
    EXPECT_EQ(log.count("save dialog"), 2);
    EXPECT_TRUE(log.has("saved dialog"));
    EXPECT_TRUE(log.has("file pane: plant.lqd"));
    EXPECT_FALSE(commands.NewProgram);
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_FALSE(t->Mode.CtrlDown);
    EXPECT_TRUE(t->Mode.HasFileName);
    EXPECT_EQ(t->CurrentFileName, "plant.lqd");
    EXPECT_EQ(t->CurrentBaseName, "plant");
    EXPECT_EQ(t->CurrentDirectory, work.path().string());
    EXPECT_EQ(commands.LastFilePath, path);
    // The file must hold exactly the bytes that the tables encode to now, after the save has
    // updated them.
    EXPECT_EQ(readBytes(path), EncodeProgramFile(*t));
    // One line per list position, with empty lines for unused ones. The name is stored without its
    // extension, and its directory goes to the same line of the second file.
    EXPECT_EQ(readText(userDir / "lastfile.cpu"), "plant\n\n\n\n\n\n\n\n");
    EXPECT_EQ(readText(userDir / "lastfile.dir"), work.path().string() + "\n\n\n\n\n\n\n\n");
    ASSERT_EQ(host.menu.size(), 1u);
    // In menu texts of this style the & makes the digit after it the access key.
    EXPECT_EQ(host.menu[0].text, "&1 " + path);

    // The program now has a name, so Save writes to it without asking. The save queue is used up,
    // so a dialog shown here would be cancelled and the save would return false.
    log.calls.clear();
    t->symbol(SymbolKind::I, 2) = "NEW";
    t->Mode.Modified = true;
    EXPECT_TRUE(commands.CmFileSave());
    EXPECT_FALSE(log.has("save dialog"));
    EXPECT_TRUE(log.has("saved dialog"));
    EXPECT_EQ(readBytes(path), EncodeProgramFile(*t));
}

TEST_F(FileCommandsTest, CancelledSaveAsKeepsTheProgramNew)
{
    startProgram();
    t->Mode.Modified = true;
    EXPECT_FALSE(commands.CmFileSave());
    EXPECT_TRUE(commands.NewProgram);
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_FALSE(t->Mode.HasFileName);
    EXPECT_FALSE(log.has("saved dialog"));

    // The program check comes before the dialog: when it refuses, no name is asked for.
    host.checkPasses = false;
    log.calls.clear();
    EXPECT_FALSE(commands.CmFileSave());
    EXPECT_FALSE(log.has("save dialog"));
}

TEST_F(FileCommandsTest, FailedSaveKeepsOldFileModifiedAndRecentLists)
{
    startProgram();
    const std::filesystem::path dir = work / "plc";
    std::filesystem::create_directory(dir);
    dialogs.saveChoices = {FileChoice::ok((dir / "plant.lqd").string())};
    // A good save comes first, so there is an old file, a name and a recent entry for the failed
    // save to leave alone.
    ASSERT_TRUE(commands.CmFileSave());
    const std::vector<std::uint8_t> oldBytes = readBytes(dir / "plant.lqd");
    const std::string oldList = readText(userDir / "lastfile.cpu");
    const RecentFiles oldRecent = recent;

    // The file itself is writable by everyone and only its directory is closed. Overwriting in
    // place would thus succeed, so the failure expected below means that saving needs write rights
    // in the directory.
    std::filesystem::permissions(dir / "plant.lqd", std::filesystem::perms::all);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    t->symbol(SymbolKind::I, 1) = "CHANGED";
    t->Mode.Modified = true;
    log.calls.clear();
    {
        // The block limits how long the reduced rights last: the guard ends with it, before the
        // files are read back below.
        WithoutRootRights user;
        if (!user.active()) GTEST_SKIP() << "cannot act as an ordinary user here";
        EXPECT_FALSE(commands.CmFileSave());
    }
    EXPECT_TRUE(t->Mode.Modified);
    // A failed save leaves this flag down, although the first save had a name and CurrentFileName
    // still holds it, as the last check shows.
    EXPECT_FALSE(t->Mode.HasFileName);
    EXPECT_FALSE(log.has("saved dialog"));
    // The log was cleared just before the failed save, so the menu update of the first save does
    // not count here.
    EXPECT_FALSE(log.has("recent menu"));
    EXPECT_EQ(readBytes(dir / "plant.lqd"), oldBytes);
    EXPECT_EQ(readText(userDir / "lastfile.cpu"), oldList);
    EXPECT_EQ(recent.RecentNames, oldRecent.RecentNames);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().textId, FileString::SaveFailed);
    EXPECT_EQ(messages.shown.back().captionId, 1014);
    ASSERT_EQ(messages.shown.back().args.size(), 1u);
    EXPECT_NE(messages.shown.back().args[0].find("plant.lqd"), std::string::npos);

    // A failed Save As keeps the program's name.
    dialogs.saveChoices = {FileChoice::ok((dir / "other.lqd").string())};
    {
        WithoutRootRights user;
        // No check of active() is needed: the test would have been skipped above if the rights
        // could not be dropped.
        EXPECT_FALSE(commands.CmFileSaveAs());
    }
    EXPECT_EQ(t->CurrentFileName, "plant.lqd");
}

TEST_F(FileCommandsTest, OpenReadsTheFileAndTellsTheEditor)
{
    startProgram();
    const std::filesystem::path file = programFile("press");
    t->Mode.PreviewOpen = true;
    t->Mode.CtrlDown = true;
    // Any value but 1, so that the 1 expected below must come from the load.
    t->setting(Setting::PrintFirstLine) = 5;
    dialogs.openChoices = {FileChoice::ok(file.string())};
    commands.CmFileOpen();

    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "press");
    EXPECT_EQ(t->ModelCode(), 20);
    EXPECT_TRUE(t->Mode.LoadedFromFile);
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_FALSE(t->Mode.CtrlDown);
    EXPECT_EQ(t->setting(Setting::PrintFirstLine), 1);
    EXPECT_EQ(t->CurrentFileName, "press");
    EXPECT_EQ(t->CurrentDirectory, work.path().string());
    EXPECT_EQ(commands.OpenFullPath, file.string());
    EXPECT_EQ(recent.RecentNames[0], "press");
    // Only the end of the log is fixed. The model pane, the recent menu and the text screens come
    // before the editor is told of the program; pvRebuild is there because the preview is open.
    // Model code 20 gives "KDV-M5".
    const std::vector<std::string> tail = {"model pane: Model: KDV-M5", "recent menu", "RenderTextScreens",
                                           "file pane: press", "ecProgramLoaded", "ecScrollHome", "pvRebuild"};
    ASSERT_GE(log.calls.size(), tail.size());
    // Builds a vector from the last seven entries; the size check before it keeps the iterator
    // from going back past the beginning.
    EXPECT_EQ(std::vector<std::string>(log.calls.end() - static_cast<std::ptrdiff_t>(tail.size()), log.calls.end()), tail);

    // In the panel view no scroll reset is sent.
    t->Mode.LadderView = false;
    t->Mode.PreviewOpen = false;
    log.calls.clear();
    dialogs.openChoices = {FileChoice::ok(file.string())};
    commands.CmFileOpen();
    EXPECT_TRUE(log.has("ecProgramLoaded"));
    EXPECT_FALSE(log.has("ecScrollHome"));
}

TEST_F(FileCommandsTest, OpenFailures)
{
    startProgram();
    t->symbol(SymbolKind::I, 1) = "MINE";
    writeText(work / "text.lqd", "this is not a program");

    // The reader's reports name the file and what was wrong with it.
    const std::string none = (work / "none.lqd").string();
    const std::string text = (work / "text.lqd").string();
    struct Case { const char* name; FileChoice choice; int text; int caption; bool beep; std::string arg; };
    // Each failure has its own text: a missing file gives the system's reason with a beep, a wrong
    // header gives the reader's reason without one, and a dialog error gives only its code.
    const Case cases[] = {
        {"missing file", FileChoice::ok(none), 1010, 1011, true, "Cannot open " + none + ": No such file or directory"},
        {"not a program file", FileChoice::ok(text), 1015, 1011, false, text + ": header is not \"LVX17 Ver:3.00\""},
        {"dialog error", FileChoice::error(3), 1008, 1009, false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, because exactly one message is expected per failure.
        messages.shown.clear();
        dialogs.openChoices = {c.choice};
        commands.CmFileOpen();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, c.text);
        EXPECT_EQ(messages.shown[0].captionId, c.caption);
        EXPECT_EQ(messages.shown[0].beep, c.beep);
        EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{c.arg});
        // A failed open must leave the program in memory untouched, whichever way it failed.
        EXPECT_EQ(t->symbol(SymbolKind::I, 1), "MINE");
        EXPECT_FALSE(t->Mode.LoadedFromFile);
        EXPECT_EQ(recent.count(), 0);
    }
}

TEST_F(FileCommandsTest, ReadWithoutEditorRunsNewWithoutModelDialog)
{
    const std::filesystem::path file = programFile("pump.lqd");
    // ReadProgramFile takes its path from these fields, so a caller fills all four before the
    // call.
    commands.OpenFullPath = file.string();
    commands.OpenFileName = "pump.lqd";
    commands.OpenBaseName = "pump";
    commands.OpenDirectory = work.path().string();
    // startProgram() was not run, so reading has to create the editor itself. The model dialog is
    // left out, since the file brings its own model code.
    ASSERT_TRUE(commands.ReadProgramFile());
    EXPECT_FALSE(log.has("model dialog"));
    EXPECT_TRUE(log.has("CreateEditor"));
    EXPECT_FALSE(commands.FromReader);
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "pump.lqd");
    EXPECT_EQ(t->CurrentFileName, "pump.lqd");
}

TEST_F(FileCommandsTest, HandOffProgramOpensAtStart)
{
    const std::filesystem::path file = programFile("plant.lqd");
    // This flag works once: opening the program clears it.
    t->Mode.OpenAtStart = true;
    commands.OpenHandOffProgram(SplitProgramPath(file.string()));
    EXPECT_TRUE(log.has("CreateEditor"));
    EXPECT_FALSE(log.has("model dialog"));
    EXPECT_EQ(log.calls.back(), "ecRefresh");
    EXPECT_FALSE(t->Mode.OpenAtStart);
    EXPECT_EQ(t->CurrentDirectory, work.path().string());
    EXPECT_EQ(t->CurrentBaseName, "plant");
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "plant.lqd");
    EXPECT_EQ(recent.RecentNames[0], "plant");
}

TEST_F(FileCommandsTest, RecentFileAsksBeforeReplacingAModifiedProgram)
{
    startProgram();
    programFile("a.lqd");
    programFile("b.lqd");
    // Each name goes to the front, so after "b" and then "a" the list is a, b and entry 1 is "b".
    // Names are given without the extension, which is added when the file is looked up.
    for (const char* name : {"b", "a"}) ASSERT_TRUE(PutRecentFirst(recent, name, work.path().string()));
    t->symbol(SymbolKind::Q, 1) = "LAMP";
    t->Mode.Modified = true;

    // Yes and a cancelled Save As: nothing is read.
    messages.answers = {MessageAnswer::Yes};
    commands.CmRecentFile(1);
    EXPECT_EQ(messages.shown.at(0).textId, 1004);
    EXPECT_EQ(t->symbol(SymbolKind::Q, 1), "LAMP");
    EXPECT_FALSE(log.has("ecProgramLoaded"));

    // No: entry 1 ("b") is read and moves to the front.
    messages.answers = {MessageAnswer::No};
    commands.CmRecentFile(1);
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "b.lqd");
    EXPECT_EQ(t->CurrentFileName, "b.lqd");
    EXPECT_EQ(recent.RecentNames[0], "b");
    EXPECT_EQ(recent.RecentNames[1], "a");
    EXPECT_EQ(log.calls.back(), "wait dialog closed");
    EXPECT_TRUE(log.has("ecRefresh"));

    // An unmodified program is replaced without a question; empty entries do nothing.
    messages.shown.clear();
    // The load above moved "b" to the front, so the list is now b, a and the same index 1 means
    // "a".
    commands.CmRecentFile(1);
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "a.lqd");
    commands.CmRecentFile(5);
    commands.CmRecentFile(8);
    commands.CmRecentFile(-1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileCommandsTest, RecentFileThatHasGoneLeavesTheList)
{
    startProgram();
    programFile("kept.lqd");
    ASSERT_TRUE(PutRecentFirst(recent, "kept", work.path().string()));
    ASSERT_TRUE(PutRecentFirst(recent, "gone", work.path().string()));
    // Entry 0 is "gone", which was put in last and has no file behind it.
    commands.CmRecentFile(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1010);
    EXPECT_EQ(messages.shown[0].args,
              std::vector<std::string>{"Cannot open " + (work / "gone.lqd").string() + ": No such file or directory"});
    EXPECT_EQ(recent.count(), 1);
    EXPECT_EQ(recent.RecentNames[0], "kept");
    // Reads the lists back from disk, to show that the removal was written and not only made in
    // memory.
    RecentFiles written;
    ReadRecentLists(userDir.path(), written);
    EXPECT_EQ(written.RecentNames, recent.RecentNames);

    // A file that is there but not readable as a program stays in the list.
    writeText(work / "damaged.lqd", "not a program");
    ASSERT_TRUE(PutRecentFirst(recent, "damaged", work.path().string()));
    messages.shown.clear();
    commands.CmRecentFile(0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1015);
    EXPECT_EQ(recent.RecentNames[0], "damaged");
    EXPECT_EQ(recent.count(), 2);
}

TEST_F(FileCommandsTest, ANameWithAnotherSuffixIsSavedWithTheProgramExtension)
{
    startProgram();
    t->symbol(SymbolKind::I, 1) = "PUMP";
    dialogs.saveChoices = {FileChoice::ok((work / "pump.v2").string())};
    ASSERT_TRUE(commands.CmFileSaveAs());
    // The suffix ".v2" is kept as part of the name and the program extension is added after it,
    // not put in its place.
    EXPECT_EQ(t->CurrentFileName, "pump.v2.lqd");
    EXPECT_TRUE(std::filesystem::exists(work / "pump.v2.lqd"));
    EXPECT_FALSE(std::filesystem::exists(work / "pump.v2"));
    ASSERT_EQ(recent.RecentNames[0], "pump.v2");

    // Found again from the recent list.
    t->symbol(SymbolKind::I, 1) = "";
    // The recent entry is "pump.v2", and the lookup must add ".lqd" to it. Taking ".v2" for an
    // extension would miss the file. The symbol was emptied first, so "PUMP" can only come from
    // the file.
    commands.CmRecentFile(0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "PUMP");
}

TEST_F(FileCommandsTest, RecentFileWithExtensionInCapitals)
{
    startProgram();
    programFile("PLANT.LQD");
    dialogs.openChoices = {FileChoice::ok((work / "PLANT.LQD").string())};
    commands.CmFileOpen();
    ASSERT_EQ(recent.RecentNames[0], "PLANT");
    t->symbol(SymbolKind::I, 1) = "";
    // The list holds just "PLANT", so the spelling of the extension is lost. Where file names are
    // case-sensitive, the lookup must still find "PLANT.LQD", and OpenFullPath must carry the name
    // as it is on disk.
    commands.CmRecentFile(0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "PLANT.LQD");
    EXPECT_EQ(commands.OpenFullPath, (work / "PLANT.LQD").string());
}

TEST_F(FileCommandsTest, StopBeforeLoadEndsSimulationAndMonitor)
{
    startProgram();
    t->Mode.SimulationMode = true;
    t->Mode.FindOpen = true;
    commands.StopBeforeLoad();
    EXPECT_EQ(shownTexts(), std::vector<int>{1020});
    EXPECT_EQ(messages.shown[0].captionId, 1016);
    EXPECT_TRUE(messages.shown[0].beep);
    // The find window is closed first. EndMonitor then runs with Busy set, and Busy is released
    // afterwards.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ecCloseFind", "EndMonitor busy=1"}));
    EXPECT_FALSE(t->Mode.Busy);

    // Cleared by hand, because the fake's EditorCloseFind only logs the call.
    t->Mode.FindOpen = false;
    t->Mode.MonitorMode = true;
    commands.StopBeforeLoad();
    EXPECT_EQ(shownTexts(), (std::vector<int>{1020, 1021}));
    EXPECT_FALSE(t->Mode.MonitorMode);
}

TEST_F(FileCommandsTest, ClearCommentRows)
{
    startProgram();
    // Without comment rows there is nothing to lose, so no question is asked.
    commands.CmClearComments();
    EXPECT_TRUE(messages.shown.empty());

    t->CommentRowFlags[0] = 1;
    t->CommentRowFlags[5] = 1;
    t->CommentTexts[5][2] = "note";
    // The count has to agree with the flags: two are set, for rows 0 and 5.
    t->setting(Setting::CommentRowCount) = 2;
    t->Mode.PreviewOpen = true;
    messages.answers = {MessageAnswer::No};
    commands.CmClearComments();
    EXPECT_EQ(t->CommentRowCount(), 2);
    EXPECT_FALSE(t->Mode.Modified);

    commands.CmClearComments();
    EXPECT_EQ(messages.shown.back().textId, 1046);
    EXPECT_EQ(messages.shown.back().captionId, 1003);
    EXPECT_EQ(t->CommentRowCount(), 0);
    EXPECT_EQ(t->CommentRowFlags[5], 0);
    EXPECT_TRUE(t->CommentTexts[5][2].empty());
    EXPECT_TRUE(t->Mode.Modified);
    // The log has run since startProgram(), so one pair of entries also proves that the empty and
    // the refused call did not touch the editor or the preview.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ecScrollHome", "pvRebuild"}));
}

TEST_F(FileCommandsTest, ModelCommand)
{
    // No program: the model changes, nothing else.
    dialogs.modelChoice = 8;
    // The fixture alone has no program open, so there is nothing to mark as modified and no editor
    // to refresh.
    commands.CmModelType();
    EXPECT_EQ(t->ModelCode(), 8);
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_EQ(log.calls, std::vector<std::string>{"model dialog"});

    startProgram();
    // startProgram() left the model dialog set to cancel.
    dialogs.modelOk = true;
    dialogs.modelChoice = 24;
    commands.CmModelType();
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"model dialog", "model pane: Model: KDV-M6", "ecRefresh"}));

    // Cancelled, or the same model: not modified, but refreshed.
    t->Mode.Modified = false;
    log.calls.clear();
    // modelChoice is still 24, the model already set, so OK changes nothing. The next call is
    // cancelled; both still refresh, which makes two.
    commands.CmModelType();
    dialogs.modelOk = false;
    commands.CmModelType();
    EXPECT_FALSE(t->Mode.Modified);
    EXPECT_EQ(log.count("ecRefresh"), 2);
}

TEST(ModelName, TextPerModelCode)
{
    // Codes without a name of their own, such as 1 and 52, fall back to "KDV-Mx". The leading
    // blank belongs to the result, as the pane text has none.
    const std::pair<int, const char*> rows[] = {{0, " KDV-M1"},  {4, " KDV-M2"},  {8, " KDV-M3"}, {16, " KDV-M4"},
                                                {20, " KDV-M5"}, {24, " KDV-M6"}, {1, " KDV-Mx"}, {52, " KDV-Mx"}};
    for (const auto& [model, text] : rows) EXPECT_EQ(ModelNameText(model), text) << model;
}

// A recent entry, the Open dialog or a save that names a named pipe is refused at once,
// saying what the name is, in the program's texts: nothing waits for a writer, and the
// pipe and the open program stay as they were.
TEST_F(FileCommandsTest, ANamedPipeIsRefusedWithItsKind)
{
    strings.set(FileString::NotRegularPipe, "%s is a named pipe");
    startProgram();
    t->symbol(SymbolKind::I, 1) = "KEPT";
    // Opening a pipe for reading normally blocks until a writer appears, so a command that opened
    // it like a plain file would hang the test.
    const lrt::test::NamedPipe pipe(work / "pipe.lqd");
    ASSERT_TRUE(pipe.made());
    const std::string expected = pipe.path().string() + " is a named pipe";

    ASSERT_TRUE(PutRecentFirst(recent, "pipe", work.path().string()));
    commands.CmRecentFile(0);
    dialogs.openChoices = {FileChoice::ok(pipe.path().string())};
    commands.CmFileOpen();
    // One message from the recent entry and one from the Open dialog: both ways in must refuse
    // alike.
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const platform::Message& m : messages.shown) {
        EXPECT_EQ(m.textId, FileString::CannotOpen);
        EXPECT_EQ(m.args, std::vector<std::string>{expected});
    }
    EXPECT_EQ(pipe.readersReleased(), 0);
    EXPECT_EQ(t->symbol(SymbolKind::I, 1), "KEPT");
    EXPECT_EQ(recent.RecentNames[0], "pipe"); // still there: the name is not gone

    messages.shown.clear();
    dialogs.saveChoices = {FileChoice::ok(pipe.path().string())};
    EXPECT_FALSE(commands.CmFileSaveAs());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, FileString::SaveFailed);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{expected});
    // Success of the refusal is not enough: a save that puts a new file in place of the old name
    // would have turned the pipe into a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.path()));
}

// A program whose file name takes the file system's whole 255 bytes opens and is saved
// again under its own name.
TEST_F(FileCommandsTest, AProgramWithTheLongestFileNameIsSavedInPlace)
{
    startProgram();
    // 251 letters and the 4 bytes of ".lqd" make 255. Saving by way of a helper file named by
    // adding to this name would go over the limit and fail.
    const std::string name = std::string(251, 'p') + ".lqd";
    const std::filesystem::path file = programFile(name);
    ASSERT_TRUE(std::filesystem::exists(file));
    dialogs.openChoices = {FileChoice::ok(file.string())};
    commands.CmFileOpen();
    ASSERT_EQ(t->CurrentFileName, name);
    t->symbol(SymbolKind::Q, 1) = "SAVED";
    t->Mode.Modified = true;
    // On failure the message's argument is printed as the reason; the check for an empty list
    // keeps back() from being called on it.
    EXPECT_TRUE(commands.CmFileSave()) << (messages.shown.empty() ? "" : messages.shown.back().args.at(0));
    EXPECT_TRUE(messages.shown.empty());
    auto reread = std::make_unique<ProgramTables>();
    InitStartValues(*reread);
    ASSERT_TRUE(LoadProgramFile(file, *reread));
    EXPECT_EQ(reread->symbol(SymbolKind::Q, 1), "SAVED");
    // Counts the directory's entries: the program is the only one, so saving left no helper file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.path()), std::filesystem::directory_iterator()), 1);
}
