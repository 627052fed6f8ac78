#pragma once
// The file commands of Selvan's client window as operations over the program tables:
// New, Open, Save, Save As, the recent files, the model command, Clear comment rows,
// the model name in the status bar, and the program file's read and write with the
// recent-list update that goes with them. The windows and dialogs are reached through
// FileCommandHost and FileCommandDialogs; messages go to the MessageSink by number.
#include "ladder/app/FileCommandHost.h"
#include "ladder/app/FilePaths.h"
#include "ladder/app/RecentFiles.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/ProgramTables.h"

#include "platform/FileAccess.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <filesystem>
#include <string>

namespace selvan {

// Text numbers of the file commands' messages.
namespace FileString {
constexpr int ModeEdit = 1001;             // mode pane after File New
constexpr int SaveBeforeNew = 1002;
constexpr int SaveBeforeNewCaption = 1003;
constexpr int SaveBeforeOpen = 1004;
constexpr int SaveBeforeOpenCaption = 1005;
constexpr int DialogError = 1008;          // "%d": the file dialog's error code
constexpr int OpenErrorCaption = 1009;
constexpr int CannotOpen = 1010;
constexpr int ReadCaption = 1011;
constexpr int SaveAsErrorCaption = 1014;
constexpr int NotProgramFile = 1015;
constexpr int SaveFailed = 1017;           // "%s": what the file system said
constexpr int StopCaption = 1016;
constexpr int StopSimulation = 1020;
constexpr int StopMonitor = 1021;
constexpr int ModelFormat = 1025;          // "%s": the model text
constexpr int ClearComments = 1046;
constexpr int NotRegularFolder = 1050;     // "%s": the file, which is a folder
constexpr int NotRegularPipe = 1051;       // ... a named pipe
constexpr int NotRegularDevice = 1052;     // ... a device
constexpr int NotRegularOther = 1053;      // ... anything else that is not a regular file
constexpr platform::NotRegularFileTexts NotRegular{NotRegularFolder, NotRegularPipe, NotRegularDevice, NotRegularOther};
} // namespace FileString

// The model text of the status bar: " KDV-M1" for 0, " KDV-M2" for 4, " KDV-M3" for 8,
// " KDV-M4" for 16, " KDV-M5" for 20, " KDV-M6" for 24, " KDV-Mx" for any other code.
std::string ModelNameText(int modelCode);

class FileCommands {
public:
    FileCommands(ProgramTables& tables, RecentFiles& recent, const platform::StringTable& strings,
                 platform::MessageSink& messages, FileCommandHost& host, FileCommandDialogs& dialogs,
                 std::filesystem::path installDir);

    // Command 101. False when the save prompt abandoned it.
    bool CmFileNew();
    // Command 102.
    void CmFileOpen();
    // Command 103; true when the program was written.
    bool CmFileSave();
    // Command 104; true when the program was written.
    bool CmFileSaveAs();
    // Commands 890..897: entry 0..7 of the recent lists.
    void CmRecentFile(int entry);
    // Command 201.
    void CmModelType();
    // Command 206.
    void CmClearComments();

    void ShowModelName();
    // Before every read and after the model dialog: closes find, ends a simulation
    // or a monitor with a notice.
    void StopBeforeLoad();

    // Reads OpenFullPath (Open* set by the caller). Creates the program through File
    // New first when no editor exists. True when the program was read.
    bool ReadProgramFile();
    // Writes the program to CurrentDirectory / CurrentFileName. True when written.
    bool WriteProgramFile();
    // Moves the current file to the front of the recent lists, rewrites the list
    // files and rebuilds the File menu's recent items.
    void UpdateRecentFiles();

    // The start-up hand-off: reads the named program and refreshes the editor.
    void OpenHandOffProgram(const ProgramPath& path);

    const std::filesystem::path& installDir() const { return installDir_; }

    // Client state of the file commands.
    bool NewProgram = false;               // File New ran and no save reached the file since
    bool FromReader = false;               // the reader runs File New itself: no model dialog
    bool Timer9104Running = false;
    std::string OpenFullPath;
    std::string OpenFileName;
    std::string OpenBaseName;
    std::string OpenDirectory;
    std::string LastFilePath;

private:
    enum class PromptKind { New, Open };
    // The question before a modified program is replaced. True: go on.
    bool SavePrompt(PromptKind kind);
    // Writes to directory/fileName; on success the program takes that name.
    bool WriteProgramTo(const std::string& directory, const std::string& fileName, const std::string& baseName);
    void SetOpenPath(const ProgramPath& path);
    void CloseFindIfOpen();
    void ReportReadFailure(int textId, bool beep, const std::string& detail);
    // What the file system refused of `file`: a name that is not a regular file in the
    // program's texts, anything else as the system said it.
    std::string FileProblem(const ProgramFileResult& r, const std::string& file) const;
    void ReportDialogError(int errorCode, int captionId);

    ProgramTables& t_;
    RecentFiles& recent_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    FileCommandHost& host_;
    FileCommandDialogs& dialogs_;
    std::filesystem::path installDir_;
};

} // namespace selvan
