#pragma once
// What the device operations need from the windows around them: the serial port, the
// device dialogs, the progress and search boxes, the status bar and the editor. The
// Qt shell implements it with real windows; tests record the calls and answer them.
#include "ladder/program/MessageCodes.h"

#include <array>
#include <optional>
#include <string>

namespace selvan {

enum class PortOpenResult { Opened, OpenFailed, ConfigureFailed };

// The status-bar panes that the device operations write.
enum class DevicePane { Station, Link, Mode, Version };

// What the station and settings dialog hands back on OK.
struct IdDialogResult {
    int newStation = 0;                                // 0..99
    std::array<int, 6> options{};                      // the accepted option values
};

// What the program password dialog hands back on OK.
struct PasswordEntry {
    int password = 0;                                  // 0..9999
    bool clearInstead = false;                         // erase the relay's program instead
};

// What the password command's dialog hands back on OK.
struct NewPasswordEntry {
    int current = 0;                                   // the relay's password (when it has one)
    int fresh = 0;                                     // the new password, 0 for none
};

class DeviceUi {
public:
    virtual ~DeviceUi() = default;

    // ---- serial port ----
    // Opens port 1..8; on failure `detail` may say what the user can do about it.
    virtual PortOpenResult OpenPort(int portNumber, std::string& detail) = 0;
    virtual void ClosePort() = 0;

    // ---- modal dialogs ----
    // The port choice: 1 connect, 106 disconnect, anything else nothing.
    virtual int RunPortDialog() = 0;
    // The station number and settings: 1 OK (result filled), 103 search, 2 Cancel.
    virtual int RunIdDialog(IdDialogResult& result) = 0;
    // The relay's program password; nullopt on Cancel. `clearOffered`: the box that
    // erases the relay's program instead may be ticked.
    virtual std::optional<PasswordEntry> RunPasswordDialog(bool clearOffered) = 0;
    // The password command: the relay's current one (when `relayHasPassword`) and the new one.
    virtual std::optional<NewPasswordEntry> RunNewPasswordDialog(bool relayHasPassword) = 0;
    // The clock dialog on SimClock (it follows the PC clock while not linked, and stores
    // the checked entry into SimClock on OK while linked); true on OK.
    virtual bool RunClockDialog() = 0;
    // The relay menu language dialog, opened on DeviceLanguage: the chosen index 0..6
    // on OK, nullopt on Cancel.
    virtual std::optional<int> RunLanguageDialog() = 0;

    // ---- boxes ----
    virtual void ShowConnecting(bool shown) = 0;
    // The transfer progress box: caption and number of steps; stepped before each frame.
    // Opening it while it is open re-captions it and restarts its gauge at 0 (the phases
    // of one transfer); it stays on the screen until closed.
    virtual void ProgressOpen(const std::string& text, int steps) = 0;
    virtual void ProgressStep() = 0;
    virtual void ProgressClose() = 0;
    // The station search box; its Cancel clears ScanContinue (during PumpMessages).
    virtual void SearchOpen(const std::string& caption, int steps) = 0;
    virtual void SearchText(const std::string& text) = 0;
    virtual void SearchStep() = 0;
    virtual void SearchClose() = 0;
    // Lets queued user input run (the search box's Cancel among it).
    virtual void PumpMessages() = 0;

    // ---- main window ----
    virtual void ShowPane(DevicePane pane, const std::string& text) = 0;
    // The model pane and the panel picture for ModelCode.
    virtual void AdoptModel(int modelCode) = 0;
    virtual void SendEditor(EditorCode code) = 0;
    // Closes the print preview when it is open (a program read changes what it shows).
    virtual void ClosePreview() = 0;
    // The program check; false when it found faults (and reported them).
    virtual bool CheckProgram() = 0;
    // File New without questions, for a connect without a program.
    virtual void NewProgramQuietly() = 0;
    // Stops the simulation's second and minute timers (monitoring takes over).
    virtual void StopSimulationTimers() = 0;
    // A message box or dialog of the program is up (modal): the monitor poll neither
    // starts nor speaks meanwhile.
    virtual bool DialogUp() const { return false; }
};

} // namespace selvan
