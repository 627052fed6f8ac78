/*
 * Carries out the commands that replace, load, save or change the model of the program in the
 * shared tables. A load runs from the save prompt through the Open fields and StopBeforeLoad to
 * ReadProgramFile, which copies those fields to the current name only after the file was read.
 * Saves end in WriteProgramTo, which takes over the name only after the file was written. Both
 * then clear Modified and refresh the recent list, while the host is told what the editor, preview
 * and status bar must show.
 */
#include "ladder/app/FileCommands.h"

#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/ProgramFile.h"

#include <filesystem>
#include <system_error>

namespace selvan {

namespace {

using platform::Message;
using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Shows the wait dialog for as long as it lives.
class WaitDialog {
public:
    // Closing in the destructor takes the dialog down on an early return too.
    explicit WaitDialog(FileCommandDialogs& dialogs) : dialogs_(dialogs) { dialogs_.ShowWaitDialog(); }
    ~WaitDialog() { dialogs_.CloseWaitDialog(); }
    WaitDialog(const WaitDialog&) = delete;
    WaitDialog& operator=(const WaitDialog&) = delete;

private:
    FileCommandDialogs& dialogs_;
};

// A directory that cannot be read gives an empty string instead of an exception.
std::string workingDirectory()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

// The file of a recent entry: "<name>.lqd" in its directory, or, when that does not
// exist, the one file there whose name is "<name>" with ".lqd" in another letter case.
std::string recentFileName(const std::string& directory, const std::string& baseName)
{
    std::string exact = baseName + std::string(ProgramExtension);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(JoinPath(directory, exact)), ec)) return exact;
    // For the base name "pump", a file "pump.LQD" matches, but "PUMP.lqd" does not, because the
    // base name is compared with its letter case. With no match, or a directory that cannot be
    // opened, the exact name is returned, and the reader then reports the failure.
    std::string match;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == exact.size() && HasProgramExtension(name) && ProgramBaseName(name) == baseName) {
            if (!match.empty()) return exact; // more than one: no guess
            match = name;
        }
    }
    return match.empty() ? exact : match;
}

} // namespace

// A code without a case of its own still gets a text, so the status bar does not go blank for it.
std::string ModelNameText(int modelCode)
{
    switch (modelCode) {
    case 0: return " KDV-M1";
    case 4: return " KDV-M2";
    case 8: return " KDV-M3";
    case 16: return " KDV-M4";
    case 20: return " KDV-M5";
    case 24: return " KDV-M6";
    default: return " KDV-Mx";
    }
}

FileCommands::FileCommands(ProgramTables& tables, RecentFiles& recent, const platform::StringTable& strings,
                           platform::MessageSink& messages, FileCommandHost& host, FileCommandDialogs& dialogs,
                           std::filesystem::path installDir)
    : t_(tables), recent_(recent), strings_(strings), messages_(messages), host_(host), dialogs_(dialogs),
      installDir_(std::move(installDir))
{
}

void FileCommands::CloseFindIfOpen()
{
    if (t_.Mode.FindOpen || t_.Mode.ReplaceOpen) host_.EditorCloseFind();
}

// True means the caller may go on to replace the program: nothing was modified, the user declined
// to save, or the save reached its file. False means the user wanted to save and the check, the
// Save As dialog or the write did not go through; the caller must then leave the program alone.
// QuietNew drops the question for New only, not for Open.
bool FileCommands::SavePrompt(PromptKind kind)
{
    if (!t_.Mode.ProgramOpen || !t_.Mode.Modified) return true;
    if (kind == PromptKind::New && t_.Mode.QuietNew) return true;
    CloseFindIfOpen();
    Message question;
    question.textId = kind == PromptKind::New ? FileString::SaveBeforeNew : FileString::SaveBeforeOpen;
    question.captionId = kind == PromptKind::New ? FileString::SaveBeforeNewCaption : FileString::SaveBeforeOpenCaption;
    question.icon = MessageIcon::Question;
    question.buttons = MessageButtons::YesNo;
    question.beep = true;
    if (messages_.show(question) != MessageAnswer::Yes) return true;
    if (!host_.CheckProgram()) {
        t_.Mode.CtrlDown = false;
        return false;
    }
    // Replacing the program is safe only when it reached its file.
    return CmFileSave();
}

// Returns false only when the save prompt holds the command back. Cancelling the model dialog does
// not stop it, as its result is not looked at here. ReadProgramFile also comes this way, with
// FromReader set, to get an editor without being asked for a model.
bool FileCommands::CmFileNew()
{
    if (t_.Mode.PreviewOpen) host_.PreviewClose();
    if (!SavePrompt(PromptKind::New)) return false;
    if (!FromReader && !t_.Mode.QuietNew) CmModelType();

    {
        // The inner block ends the wait dialog's life before the command returns.
        WaitDialog wait(dialogs_);
        ResetForNewProgram(t_, workingDirectory());
        host_.ResetRunStates();
        NewProgram = true;
        // The timer is started once; later New commands find the flag set and leave it running.
        if (!Timer9104Running) {
            host_.StartTickTimer();
            Timer9104Running = true;
        }
        // The empty program's block defaults, blank grid and junction glyphs; the
        // editor repeats them with its panel texts when it sets up the new program.
        LoadDefaultParams(t_);
        RebuildJunctions(t_);
        if (!t_.Mode.EditorCreated) {
            // Set before the call, so that whatever runs inside CreateEditor already finds the
            // editor marked as created.
            t_.Mode.EditorCreated = true;
            host_.CreateEditor();
        } else {
            host_.ResetEditor();
        }
        host_.ShowFileName(t_.CurrentFileName);
        host_.ShowModeText(strings_.text(FileString::ModeEdit));
        ShowModelName();
    }
    t_.Mode.CtrlDown = false;
    return true;
}

// These fields hold only a candidate: the current name in the tables stays until the file has been
// read.
void FileCommands::SetOpenPath(const ProgramPath& path)
{
    OpenFullPath = path.FullPath;
    OpenFileName = path.FileName;
    OpenBaseName = path.BaseName;
    OpenDirectory = path.Directory;
}

void FileCommands::CmFileOpen()
{
    if (SavePrompt(PromptKind::Open)) {
        const FileChoice choice = dialogs_.ChooseOpenFile();
        if (choice.result == FileChoice::Result::Ok) {
            SetOpenPath(SplitProgramPath(choice.path));
            StopBeforeLoad();
            ReadProgramFile();
        } else if (choice.result == FileChoice::Result::Error) {
            ReportDialogError(choice.errorCode, FileString::OpenErrorCaption);
        }
    }
    t_.Mode.CtrlDown = false;
}

// A new program that was not loaded from a file has to be given a name through Save As; otherwise
// the current name is written again. NewProgram is cleared only after a successful write, so a
// cancelled first save asks for a name again next time.
bool FileCommands::CmFileSave()
{
    t_.Mode.HasFileName = false;
    CloseFindIfOpen();
    bool written = false;
    if (host_.CheckProgram()) {
        if (NewProgram && !t_.Mode.LoadedFromFile)
            written = CmFileSaveAs();
        else
            written = WriteProgramFile();
        if (written) {
            NewProgram = false;
            dialogs_.ShowSavedDialog();
        }
    }
    t_.Mode.CtrlDown = false;
    return written;
}

// A dialog error is reported and the dialog is shown again; only a choice or a cancel ends the
// loop. A failed write returns false without asking for another name.
bool FileCommands::CmFileSaveAs()
{
    t_.Mode.HasFileName = false;
    if (!host_.CheckProgram()) return false;
    for (;;) {
        const FileChoice choice = dialogs_.ChooseSaveFile();
        if (choice.result == FileChoice::Result::Ok) {
            // A name typed with another suffix gets ".lqd" too, so that the recent lists
            // and the Open dialog find the file under the name they record.
            std::string chosen = choice.path;
            // "pump.txt" becomes "pump.txt.lqd"; a name that already has the extension is left as
            // it is.
            if (!HasProgramExtension(chosen)) chosen += ProgramExtension;
            const ProgramPath path = SplitProgramPath(chosen);
            const bool written = WriteProgramTo(path.Directory, path.FileName, path.BaseName);
            if (written) host_.ShowFileName(t_.CurrentFileName);
            return written;
        }
        if (choice.result == FileChoice::Result::Cancel) return false;
        ReportDialogError(choice.errorCode, FileString::SaveAsErrorCaption);
    }
}

// An entry out of range or an empty slot does nothing.
void FileCommands::CmRecentFile(int entry)
{
    if (entry < 0 || entry >= RecentFileCount) return;
    const auto k = static_cast<std::size_t>(entry);
    if (recent_.RecentNames[k].empty()) return;
    // Taken before the save prompt, whose save moves the current file to the front.
    const std::string baseName = recent_.RecentNames[k];
    const std::string directory = recent_.RecentDirs[k];
    // A modified program is not replaced without asking, as in Open.
    if (!SavePrompt(PromptKind::Open)) return;
    WaitDialog wait(dialogs_);
    OpenBaseName = baseName;
    OpenDirectory = directory;
    OpenFileName = recentFileName(OpenDirectory, OpenBaseName);
    OpenFullPath = JoinPath(OpenDirectory, OpenFileName);
    StopBeforeLoad();
    if (!ReadProgramFile()) {
        // An entry whose file has gone leaves the list; the reader has said why.
        std::error_code error;
        // The entry goes only when the file system clearly says the file is missing. A damaged
        // file, or a place that cannot be queried, keeps its entry.
        if (!std::filesystem::exists(OpenFullPath, error) && !error && RemoveRecent(recent_, baseName, directory)) {
            WriteRecentLists(installDir_, recent_);
            host_.SetRecentMenuItems(BuildRecentMenuItems(recent_, false));
        }
    }
    host_.EditorRefresh();
}

// Both modes work on the program about to be replaced, so each is announced and ended first. Busy
// is held from the notice until EndMonitor has returned.
void FileCommands::StopBeforeLoad()
{
    if (t_.Mode.ProgramOpen) CloseFindIfOpen();
    const auto stop = [this](int textId) {
        Message m;
        m.textId = textId;
        m.captionId = FileString::StopCaption;
        m.beep = true;
        t_.Mode.Busy = true;
        messages_.show(m);
        host_.EndMonitor();
        t_.Mode.Busy = false;
    };
    if (t_.Mode.SimulationMode) stop(FileString::StopSimulation);
    // Read after the first stop is over, so a flag that EndMonitor has cleared by then brings no
    // second notice.
    if (t_.Mode.MonitorMode) stop(FileString::StopMonitor);
}

// The dialog writes the model code itself, so the old one is taken beforehand for the comparison.
// OK ends a simulation or monitor even when the model stays the same, but only a changed model
// marks an open program as modified.
void FileCommands::CmModelType()
{
    const int before = t_.ModelCode();
    if (dialogs_.RunModelDialog()) {
        StopBeforeLoad();
        if (t_.Mode.ProgramOpen && t_.ModelCode() != before) {
            ShowModelName();
            t_.Mode.Modified = true;
        }
    }
    if (t_.Mode.ProgramOpen) host_.EditorRefresh();
}

void FileCommands::CmClearComments()
{
    if (t_.CommentRowCount() == 0) return;
    Message question;
    question.textId = FileString::ClearComments;
    question.captionId = FileString::SaveBeforeNewCaption;
    question.icon = MessageIcon::Question;
    question.buttons = MessageButtons::YesNo;
    if (messages_.show(question) != MessageAnswer::Yes) return;
    // The row flags, the texts and the row count describe the same comments and have to be cleared
    // together.
    t_.CommentRowFlags.fill(0);
    for (auto& row : t_.CommentTexts)
        for (auto& line : row) line.clear();
    t_.setting(Setting::CommentRowCount) = 0;
    t_.Mode.Modified = true;
    if (t_.Mode.LadderView) host_.EditorScrollHome();
    if (t_.Mode.PreviewOpen) host_.PreviewRebuild();
}

void FileCommands::ShowModelName()
{
    host_.ShowModelText(platform::formatMessageText(strings_.text(FileString::ModelFormat), {ModelNameText(t_.ModelCode())}));
}

void FileCommands::ReportDialogError(int errorCode, int captionId)
{
    Message m;
    m.textId = FileString::DialogError;
    m.captionId = captionId;
    m.icon = MessageIcon::Warning;
    m.args = {std::to_string(errorCode)};
    messages_.show(m);
}

void FileCommands::ReportReadFailure(int textId, bool beep, const std::string& detail)
{
    Message m;
    m.textId = textId;
    m.args = {detail};
    m.captionId = FileString::ReadCaption;
    m.icon = MessageIcon::Information;
    m.beep = beep;
    messages_.show(m);
}

// For something other than a regular file, such as a directory, the text is built from its kind;
// otherwise the file routine's own detail is used.
std::string FileCommands::FileProblem(const ProgramFileResult& r, const std::string& file) const
{
    if (r.fileKind == platform::FileKind::Regular) return r.detail;
    return platform::NotRegularFileText(r.fileKind, file, strings_, FileString::NotRegular);
}

// Without an editor, New runs first to create one; it does not touch the Open fields, so the path
// to load survives. On failure the current name, LastFilePath and the recent list are not updated.
bool FileCommands::ReadProgramFile()
{
    if (!t_.Mode.EditorCreated) {
        FromReader = true;
        CmFileNew();
        FromReader = false;
    }
    CloseFindIfOpen();

    const ProgramFileResult r = LoadProgramFile(OpenFullPath, t_);
    if (!r) {
        // The file and the reason: the open failure's text names both, a damaged file's
        // only where it is damaged.
        if (r.error == ProgramFileError::CannotOpen)
            ReportReadFailure(FileString::CannotOpen, true, FileProblem(r, OpenFullPath));
        else
            ReportReadFailure(FileString::NotProgramFile, false, OpenFullPath + ": " + r.detail);
        return false;
    }
    RebuildJunctions(t_);
    ShowModelName();
    t_.CurrentFileName = OpenFileName;
    t_.CurrentBaseName = OpenBaseName;
    t_.CurrentDirectory = OpenDirectory;
    LastFilePath = OpenFullPath;
    UpdateRecentFiles();
    t_.setting(Setting::PrintFirstLine) = 1;
    t_.setting(Setting::PrintLastLine) = LadderLineCount;
    t_.Mode.Modified = false;
    host_.RenderTextScreens();
    host_.ShowFileName(t_.CurrentFileName);

    host_.EditorProgramLoaded();
    if (t_.Mode.LadderView) host_.EditorScrollHome();
    if (t_.Mode.PreviewOpen) host_.PreviewRebuild();
    return true;
}

bool FileCommands::WriteProgramFile()
{
    t_.Mode.HasFileName = false;
    return WriteProgramTo(t_.CurrentDirectory, t_.CurrentFileName, t_.CurrentBaseName);
}

// HasFileName was set to false by the callers and turns true only here, after the write, so it
// stays false when a save is refused, cancelled or fails.
bool FileCommands::WriteProgramTo(const std::string& directory, const std::string& fileName, const std::string& baseName)
{
    const std::string path = JoinPath(directory, fileName);
    const ProgramFileResult r = SaveProgramFile(path, t_);
    if (!r) {
        // The program stays modified, its name and the recent lists stay as they were.
        Message m;
        m.textId = FileString::SaveFailed;
        m.captionId = FileString::SaveAsErrorCaption;
        m.icon = MessageIcon::Warning;
        m.beep = true;
        m.args = {FileProblem(r, path)};
        messages_.show(m);
        return false;
    }
    t_.Mode.HasFileName = true;
    t_.CurrentDirectory = directory;
    t_.CurrentFileName = fileName;
    t_.CurrentBaseName = baseName;
    LastFilePath = path;
    t_.Mode.Modified = false;
    UpdateRecentFiles();
    return true;
}

// Works from the current base name and directory, so both must be set before the call. The lists
// are written to disk before the menu is rebuilt.
void FileCommands::UpdateRecentFiles()
{
    PutRecentFirst(recent_, t_.CurrentBaseName, t_.CurrentDirectory);
    WriteRecentLists(installDir_, recent_);
    const std::vector<RecentMenuItem> items = BuildRecentMenuItems(recent_, false);
    host_.SetRecentMenuItems(items);
}

// Goes straight to the reader, with no save prompt and no StopBeforeLoad. The refresh and the
// clearing of OpenAtStart follow even when the file could not be read.
void FileCommands::OpenHandOffProgram(const ProgramPath& path)
{
    SetOpenPath(path);
    t_.CurrentDirectory = path.Directory;
    ReadProgramFile();
    host_.EditorRefresh();
    t_.Mode.OpenAtStart = false;
}

} // namespace selvan
