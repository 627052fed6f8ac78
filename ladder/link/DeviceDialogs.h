#pragma once
// The device dialogs of Selvan: the port choice, the station number and settings, the
// program password, the password command, the relay clock and the relay's menu
// language. Each works on copies and hands its result back; the device operations
// decide what reaches the tables and the relay. Controls are named "Control<id>".
#include "ladder/link/DeviceDialogModels.h"
#include "ladder/link/DeviceUi.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/SimClock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace selvan {

// The port choice: COM1..COM8, connect (closes with 1), disconnect (106), Cancel (2).
// While linked only disconnect and Cancel are offered.
class COMMDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int Disconnect = 106;
    COMMDialog(ProgramTables& tables, const platform::StringTable& strings, QWidget* parent = nullptr);
    void CmPort(int portNumber);
    void UpdateChecks();

private:
    ProgramTables& tables_;
    std::array<QRadioButton*, 8> ports_{};
};

// The station number and the six settings.
class IDNumDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int Search = 103;
    IDNumDialog(const IdDialogSetup& setup, const platform::StringTable& strings, platform::MessageSink& messages,
                QWidget* parent = nullptr);
    const IdDialogResult& chosen() const { return result_; }
    QLineEdit* newNumber() const { return newNumber_; }
    void CmOk();
    void CmOption(int option, int value);

private:
    void UpdateChecks();

    platform::MessageSink& messages_;
    std::array<int, 6> options_{};
    IdDialogResult result_;
    QLineEdit* newNumber_;
    std::array<QRadioButton*, 3> roles_{};
    std::array<QCheckBox*, 4> checks_{};     // options [1]..[4]
    QComboBox* units_;
};

// The relay's program password before a transfer; optionally erase the relay instead.
class PASSDialog : public QDialog {
    Q_OBJECT
public:
    PASSDialog(bool clearOffered, const platform::StringTable& strings, QWidget* parent = nullptr);
    PasswordEntry entry() const;
    QLineEdit* password() const { return password_; }
    QCheckBox* clearInstead() const { return clear_; }

private:
    QLineEdit* password_;
    QCheckBox* clear_;
};

// The password command: the new password, and the current one when the relay has one.
class WRITEPASSDialog : public QDialog {
    Q_OBJECT
public:
    WRITEPASSDialog(bool relayHasPassword, const platform::StringTable& strings, QWidget* parent = nullptr);
    NewPasswordEntry entry() const;
    QLineEdit* current() const { return current_; }
    QLineEdit* fresh() const { return fresh_; }

private:
    QLineEdit* current_ = nullptr;
    QLineEdit* fresh_;
};

// The relay clock. Not linked: the fields follow the computer's clock every 400 ms and
// so does SimClock; OK closes. Linked: the fields are edited and OK checks and stores them.
class RTCSetDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int TimerId = 9109;
    static constexpr int TimerMs = 400;
    RTCSetDialog(SimClock& clock, bool linked, const LocalClock& localClock, const platform::StringTable& strings,
                 platform::MessageSink& messages, QWidget* parent = nullptr);
    void CmOk();
    void EvTimer();
    QLineEdit* field(ClockField f) const;
    bool timerRunning() const { return timer_.isActive(); }

private:
    void ShowClock();

    SimClock& clock_;
    bool linked_;
    const LocalClock& localClock_;
    platform::MessageSink& messages_;
    QTimer timer_;
    QLineEdit* year_;
    QLineEdit* month_;
    QLineEdit* day_;
    QLineEdit* hour_;
    QLineEdit* minute_;
};

// The language of the relay's own menus, 0..6.
class LangSetDialog : public QDialog {
    Q_OBJECT
public:
    LangSetDialog(int language, const platform::StringTable& strings, QWidget* parent = nullptr);
    int chosen() const { return chosen_; }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

private:
    int chosen_;
    std::array<QRadioButton*, 7> buttons_{};
};

} // namespace selvan
