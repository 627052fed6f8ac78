#pragma once
// ClientArea: the MDI client of Selvan's main window and the application's controller.
// Every menu command, toolbar and palette button, keyboard shortcut and application timer
// ends here; the client opens dialogs and windows, sets the mode flags and drives the
// editor with editor codes.
#include "ladder/app/ClientTimers.h"
#include "ladder/app/CloseCheck.h"
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/FileCommandHost.h"
#include "ladder/app/FileCommands.h"
#include "ladder/app/ProgramFileDialogs.h"
#include "ladder/app/RecentFiles.h"
#include "ladder/link/DeviceLinkState.h"
#include "ladder/print/FilePrintDialog.h"
#include "ladder/print/PrintPreviewWindow.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/sim/SimulationRun.h"
#include "relaylink/qt/QtSerialLine.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QKeyEvent;

namespace selvan {

class SelvanApplication;
class MainWindow;
class DeviceOperations;
class QtDeviceUi;

class ClientArea : public QMdiArea,
                   private CloseServices,
                   private FileCommandHost,
                   private FileCommandDialogs,
                   private ClientRequestPoster,
                   private ClientRequestHandler,
                   private MonitorPoller,
                   private SimulationHost,
                   private PreviewServices {
    Q_OBJECT
public:
    ClientArea(SelvanApplication& app, MainWindow& frame);
    ~ClientArea() override;

    // Runs once the frame is complete: texts of the client, the recent-file lists, and
    // the program that the start-up hand-off names.
    void SetupWindow();

    // ---- commands ----
    // The action of a command id (menu item, toolbar or palette button); null if none.
    QAction* action(int id) const;
    // A handler for the command exists in this build.
    bool hasHandler(int id) const;
    // The command may run now: it has a handler and its enabler agrees.
    bool isCommandEnabled(int id) const;
    // Runs a command when it is enabled.
    void runCommand(int id);
    // Enables, disables and checks every action for the current state, when anything the
    // states follow has changed since they were last set.
    void updateCommandStates();
    // How many times the actions' states have been set so far.
    int commandStateUpdates() const { return commandStateUpdates_; }

    // ---- keys (virtual-key codes) ----
    void EvKeyDown(int key);
    void EvKeyUp(int key);

    // ---- timers ----
    void EvTimer(int id);
    QTimer& timer(int id);

    // ---- closing ----
    // Whether the application may close (asks to save a modified program).
    bool CanClose();
    // Closes the preview and the editor while the main window is still whole; the main
    // window's destructor calls it.
    void closeChildWindows();

    // ---- editor ----
    // Sends an editor code to the editor; nothing while no editor exists.
    void sendEditor(EditorCode code);
    // Moves and sizes the editor window for the client area and the palette.
    void placeEditor();
    // The editor and its MDI window; null before the first File New.
    EditorWindow* editor() const;
    QMdiSubWindow* editorWindow() const { return editorWindow_; }

    // ---- printing and the print preview ----
    // Sends a PreviewCode to the preview while one is open (PreviewHwnd); else nothing.
    void sendPreview(PreviewCode code);
    // The preview and its MDI window; null while no preview is open.
    PrintPreviewWindow* preview() const { return preview_; }
    QMdiSubWindow* previewWindow() const { return previewWindow_; }
    // Replaces the system print dialog (tests); an empty chooser restores it.
    void setPrinterChooser(PrinterChooser chooser) { printerChooser_ = std::move(chooser); }
    // Runs each print dialog in place of its modal loop (tests): the hook gets the dialog,
    // may work its controls, and returns when the dialog has ended.
    void setPrintDialogHook(std::function<void(QDialog&)> hook) { printDialogHook_ = std::move(hook); }

    // ---- file commands ----
    FileCommands& fileCommands() { return *files_; }
    const RecentFiles& recentFiles() const { return recent_; }
    const std::filesystem::path& installDir() const { return installDir_; }
    // Replaces the file, model and notice dialogs (tests); null restores the Qt ones.
    void setFileDialogs(FileCommandDialogs* dialogs) { dialogsOverride_ = dialogs; }

    // ---- device link ----
    DeviceOperations& device() { return *device_; }
    DeviceLinkState& linkState() { return linkState_; }
    relaylink::QtSerialLine& serialLine() { return serialLine_; }

    // Texts the link command shows in the status bar's link pane.
    const QString& linkOnText() const { return linkOnText_; }
    const QString& linkOffText() const { return linkOffText_; }

protected:
    // The main window's keys go to EvKeyDown and EvKeyUp; in the program's own tool
    // windows only the main menu's shortcuts are taken.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A window of the program's own, not modal, outside the main window: a simulation
    // input window, find or replace, a progress box.
    bool isToolWindow(const QWidget* window) const;
    // A key in such a window: true when it was a shortcut, taken from the window.
    bool toolWindowKey(const QKeyEvent& keyEvent);
    void createActions();
    // Points the editor channel at the editor; at nothing once the editor is gone, and
    // while a timer's tick runs with the preview as the active window.
    void aimEditorChannel();
    void closeFind();
    QString text(int id) const;
    FileCommandDialogs& dialogs() { return dialogsOverride_ ? *dialogsOverride_ : qtDialogs_; }

    // Handlers of the client's own commands.
    void CmExit();
    void CmPanelView();
    void CmLadderView();
    void CmTool(int id);
    void CmViewToggle(int id);
    void CmPalette();
    void CmTextScreens();
    void CmHelp();
    void CmAbout();
    void CmEndMonitor();
    void CmSymbolList();
    void CmPrintTitle();
    void CmPageLayout(bool keepRange = false);
    void CmPrint();
    int runPrintDialog(QDialog& dialog);
    const lcd::LcdGlyphPictures& glyphPictures();
    void onSubWindowActivated(QMdiSubWindow* window);
    void CmSimulationStart();
    void CmRun();
    void CmStop();

    // CloseServices.
    bool checkProgramRefuses() override;
    void saveProgram() override;
    void closeEditor() override;
    void stopTimers() override;

    // FileCommandHost.
    void CreateEditor() override;
    void ResetEditor() override;
    void EditorRefresh() override { sendEditor(EditorCode::ecRefresh); }
    void EditorProgramLoaded() override { sendEditor(EditorCode::ecProgramLoaded); }
    void EditorScrollHome() override { sendEditor(EditorCode::ecScrollHome); }
    void EditorCloseFind() override { sendEditor(EditorCode::ecCloseFind); }
    void PreviewRebuild() override { sendPreview(PreviewCode::pvRebuild); }
    void PreviewClose() override { sendPreview(PreviewCode::pvClose); }
    bool CheckProgram() override;
    void EndMonitor() override { CmEndMonitor(); }
    void RenderTextScreens() override;
    void ResetRunStates() override;
    void StartTickTimer() override;
    void ShowFileName(const std::string& text) override;
    void ShowModeText(const std::string& text) override;
    void ShowModelText(const std::string& text) override;
    void SetRecentMenuItems(std::span<const RecentMenuItem> items) override;

    // FileCommandDialogs: the Qt dialogs, or the replacement of a test.
    FileChoice ChooseOpenFile() override { return dialogs().ChooseOpenFile(); }
    FileChoice ChooseSaveFile() override { return dialogs().ChooseSaveFile(); }
    bool RunModelDialog() override { return dialogs().RunModelDialog(); }
    void ShowWaitDialog() override { dialogs().ShowWaitDialog(); }
    void CloseWaitDialog() override { dialogs().CloseWaitDialog(); }
    void ShowSavedDialog() override { dialogs().ShowSavedDialog(); }

    // ClientRequestPoster / ClientRequestHandler: requests of the editor's hub run from
    // the event loop, after the hub has returned.
    void Post(ClientRequest request) override;
    void EvEditorRequest(ClientRequest request) override;
    // The panel view's keyboard focus among its switches and knobs goes back to none.
    void ResetPanelFocus();

    // MonitorPoller.
    void PollMonitor() override;
    bool PollUnderWay() const override;
    void ResumePoll() override;
    void createDevice();

    // SimulationHost (CheckProgram and RenderTextScreens serve both hosts).
    void SendEditor(EditorCode code) override { sendEditor(code); }
    void StartSimulationTimers() override;
    void StopSimulationTimers() override;
    void ShowRunModeText(int stringId) override;
    void FocusMainWindow() override;
    bool TellRelay(bool run) override;

    // PreviewServices (SendEditor above serves it too).
    void RestorePalette() override;

    SelvanApplication& app_;
    MainWindow& frame_;
    std::map<int, QAction*> actions_;
    std::filesystem::path installDir_;
    RecentFiles recent_;
    ProgramFileDialogs qtDialogs_;
    FileCommandDialogs* dialogsOverride_ = nullptr;
    std::unique_ptr<FileCommands> files_;
    EditorChannel channel_;
    bool ticksPaused_ = false;   // a timer's tick is on its way while the preview is the active window
    ClientTimers timers_;
    SimulationRun simulation_;
    QTimer tickTimer_;
    QTimer secondTimer_;
    QTimer minuteTimer_;
    QMetaObject::Connection idleUpdate_;   // the command states, each time the event loop goes idle
    // What the actions' states were last set for: the enablers' and check marks' inputs
    // and the editor's parts (the commands that need a part wait for it).
    struct CommandStateInputs {
        CommandInputs inputs;
        EditorFeatures parts;
        bool operator==(const CommandStateInputs&) const = default;
    };
    std::optional<CommandStateInputs> shownStates_;
    int commandStateUpdates_ = 0;
    relaylink::QtSerialLine serialLine_;
    DeviceLinkState linkState_;
    std::unique_ptr<QtDeviceUi> deviceUi_;
    std::unique_ptr<DeviceOperations> device_;
    // The child windows go away with their MDI windows (closed by their own close button,
    // by a command or with the client): guarded pointers, null once a window is gone.
    QPointer<EditorWindow> editor_;
    QPointer<QMdiSubWindow> editorWindow_;
    QPointer<PrintPreviewWindow> preview_;
    QPointer<QMdiSubWindow> previewWindow_;
    std::unique_ptr<lcd::LcdGlyphPictures> glyphPictures_;
    PrinterChooser printerChooser_;
    std::function<void(QDialog&)> printDialogHook_;
    QString linkOnText_;
    QString linkOffText_;
};

} // namespace selvan
