#pragma once
// MyEditClient: the MDI client of Selvan's main window and the application's controller.
// Every menu command, toolbar and palette button, keyboard shortcut and application timer
// ends here; the client opens dialogs and windows, sets the mode flags and drives the
// editor with editor codes.
#include "ladder/app/CloseCheck.h"

#include <QMdiArea>
#include <QString>
#include <QTimer>

#include <array>
#include <map>

class QAction;

namespace selvan {

class MyApp;
class MyFrame;

class MyEditClient : public QMdiArea, private CloseServices {
    Q_OBJECT
public:
    // Timer numbers of the client.
    static constexpr int TickTimer = 9104;      // 400 ms, from the first File New
    static constexpr int SecondTimer = 9105;    // 1000 ms, while simulating
    static constexpr int MinuteTimer = 9106;    // 60000 ms, while simulating

    MyEditClient(MyApp& app, MyFrame& frame);
    ~MyEditClient() override;

    // ---- commands ----
    // The action of a command id (menu item, toolbar or palette button); null if none.
    QAction* action(int id) const;
    // A handler for the command exists in this build.
    bool hasHandler(int id) const;
    // The command may run now: it has a handler and its enabler agrees.
    bool isCommandEnabled(int id) const;
    // Runs a command when it is enabled.
    void runCommand(int id);
    // Enables, disables and checks every action for the current state.
    void updateCommandStates();

    // ---- keys (virtual-key codes) ----
    void EvKeyDown(int key);
    void EvKeyUp(int key);

    // ---- timers ----
    void EvTimer(int id);
    QTimer& timer(int id);
    // Starts timer 9104 unless it runs.
    void startTickTimer();
    // Starts 9105 and 9106 unless they run; stops them.
    void startSimulationTimers();
    void stopSimulationTimers();

    // ---- closing ----
    // Whether the application may close (asks to save a modified program).
    bool CanClose();

    // ---- editor ----
    // Sends an editor code to the editor; nothing while no editor exists.
    void sendEditor(int code);
    // Moves and sizes the editor window for the client area and the palette.
    void placeEditor();
    // The editor's MDI window, or null before the first File New.
    QMdiSubWindow* editorWindow() const { return editorWindow_; }

    // Texts the link command shows in the status bar's link pane.
    const QString& linkOnText() const { return linkOnText_; }
    const QString& linkOffText() const { return linkOffText_; }
    const std::array<QString, 10>& deviceErrorTexts() const { return deviceErrorTexts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void createActions();
    void SetupWindow();
    void closeFind();
    QString text(int id) const;

    // Handlers.
    void CmExit();
    void CmViewToggle(int id);
    void CmPalette();
    void CmHelp();
    void CmAbout();

    // CloseServices.
    bool checkProgramRefuses() override;
    void saveProgram() override;
    void closeEditor() override;
    void stopTimers() override;

    MyApp& app_;
    MyFrame& frame_;
    std::map<int, QAction*> actions_;
    QTimer tickTimer_;
    QTimer secondTimer_;
    QTimer minuteTimer_;
    QTimer enablerTimer_;
    QMdiSubWindow* editorWindow_ = nullptr;
    QString linkOnText_;
    QString linkOffText_;
    std::array<QString, 10> deviceErrorTexts_;
};

} // namespace selvan
