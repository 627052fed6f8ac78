#pragma once
// What the file commands need of the windows around them. FileCommandDialogs are the
// dialogs the user answers (the shell shows them as Qt dialogs); FileCommandHost is
// what the commands tell the editor, the preview, the simulation, the text-screen
// renderer and the status bar. Tests fake both and record the calls.
#include "ladder/app/RecentFiles.h"

#include <span>
#include <string>

namespace selvan {

struct FileChoice {
    enum class Result { Ok, Cancel, Error };
    Result result = Result::Cancel;
    std::string path;                  // the chosen full path (Ok)
    int errorCode = 0;                 // the dialog's own error code (Error)

    static FileChoice ok(std::string p) { return {Result::Ok, std::move(p), 0}; }
    static FileChoice cancel() { return {}; }
    static FileChoice error(int code) { return {Result::Error, {}, code}; }
};

class FileCommandDialogs {
public:
    virtual ~FileCommandDialogs() = default;
    // The open dialog: filter string 1006, default extension "lqd", the file must exist.
    virtual FileChoice ChooseOpenFile() = 0;
    // The save dialog: filter string 1006, default extension "lqd", asks before it
    // lets an existing file be overwritten.
    virtual FileChoice ChooseSaveFile() = 0;
    // The model dialog (TypeDialog), modal; it writes ModelCode and the sixth device
    // option itself. True when it was closed with OK.
    virtual bool RunModelDialog() = 0;
    // The modeless wait dialog shown while File New resets and a recent file is read.
    virtual void ShowWaitDialog() = 0;
    virtual void CloseWaitDialog() = 0;
    // The modal notice that follows every save that reached the file.
    virtual void ShowSavedDialog() = 0;
};

class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;

    // The editor window. CreateEditor makes the single editor (first File New): it
    // sets the screen size and RowsPerPage, places the window and applies the view
    // that LadderView names. ResetEditor places it again and sends it ecNewProgram.
    virtual void CreateEditor() = 0;
    virtual void ResetEditor() = 0;
    virtual void EditorRefresh() = 0;          // ecRefresh
    virtual void EditorProgramLoaded() = 0;    // ecProgramLoaded
    virtual void EditorScrollHome() = 0;       // ecScrollHome
    virtual void EditorCloseFind() = 0;        // ecCloseFind

    // The print preview.
    virtual void PreviewRebuild() = 0;         // pvRebuild
    virtual void PreviewClose() = 0;           // pvClose

    // Other subsystems.
    virtual bool CheckProgram() = 0;           // false: refused (it has told the user why)
    virtual void EndMonitor() = 0;             // ends a simulation or a monitor (CmEndMonitor)
    virtual void RenderTextScreens() = 0;      // TextScreenImage from TextScreens
    virtual void ResetRunStates() = 0;         // link run state, password clear choice, panel notice count
    virtual void StartTickTimer() = 0;         // timer 9104, every 400 ms

    // The status bar and the File menu.
    virtual void ShowFileName(const std::string& text) = 0;
    virtual void ShowModeText(const std::string& text) = 0;
    virtual void ShowModelText(const std::string& text) = 0;
    virtual void SetRecentMenuItems(std::span<const RecentMenuItem> items) = 0;
};

} // namespace selvan
