#pragma once
// The device dialogs: the relay menu language, the two password dialogs, the password
// prompt before a transfer, the relay clock, the system settings, the analog channels
// and the station search. Each is a thin view over the link's headless rules and
// commands; its OK sends through the link session and closes unless a failed exchange
// keeps it open. Passwords are typed hidden. Controls are named "Control<id>".
#include "diagram/link/DeviceCommands.h"
#include "diagram/link/DeviceDialogModels.h"
#include "diagram/link/IdSearch.h"
#include "diagram/link/LinkSession.h"
#include "diagram/link/WindowUpkeep.h"
#include "platform/StringTable.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace dorvik {

class CDeviceLanguageDlg : public QDialog {
    Q_OBJECT
public:
    CDeviceLanguageDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    int m_nLanguage = 0;            // radio index 0..6
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
    void OnOK();

private:
    LinkSession& session_;
    std::array<QRadioButton*, 7> buttons_{};
};

// The password of a relay that has one: the old password (offered only when the relay's
// program has one) and the new one.
class CChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    CChangePasswordDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    bool m_bPasswordSet = false;
    QLineEdit* oldPassword() const { return old_; }
    QLineEdit* newPassword() const { return new_; }
    void OnOK();

private:
    LinkSession& session_;
    QLineEdit* old_;
    QLineEdit* new_;
    QString oldText_;
};

// The password of a relay that has none.
class CSetPasswordDlg : public QDialog {
    Q_OBJECT
public:
    CSetPasswordDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    QLineEdit* password() const { return edit_; }
    void OnOK();

private:
    LinkSession& session_;
    QLineEdit* edit_;
};

// The relay's password before a write (mode Write: may go on without it, which clears
// the relay) or a read and monitoring (mode Read).
class CPasswordDlg : public QDialog {
    Q_OBJECT
public:
    CPasswordDlg(LinkSession& session, PasswordPromptMode mode, const platform::StringTable& strings,
                 QWidget* parent = nullptr);
    bool m_bAccepted = false;        // write
    bool m_bAcceptedRead = false;    // read and monitoring
    bool m_bNoPassword = false;
    QCheckBox* noPassword() const { return none_; }
    QLineEdit* password() const { return edit_; }
    void OnOK();

private:
    LinkSession& session_;
    PasswordPromptMode mode_;
    QCheckBox* none_;
    QLineEdit* edit_;
};

class CDeviceClockDlg : public QDialog {
    Q_OBJECT
public:
    CDeviceClockDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    DeviceClock clock() const { return clock_; }
    QLineEdit* field(ClockEditField f) const;
    QComboBox* weekday() const { return weekday_; }
    // Shown when the relay's clock is not set or could not be read.
    QLabel* unknownNotice() const { return unknown_; }
    void OnOK();

private:
    void edited(ClockEditField f);
    void showClock(const DeviceClock& c);

    LinkSession& session_;
    DeviceClock clock_;
    QLabel* unknown_;
    QComboBox* weekday_;
    std::array<QLineEdit*, 5> fields_{};   // year, month, day, hour, minute
};

class CDeviceSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CDeviceSettingsDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    QLineEdit* newStation() const { return newId_; }
    QRadioButton* mode(int index) const { return modes_.at(static_cast<std::size_t>(index)); }
    QCheckBox* check(int id) const;
    QComboBox* units() const { return units_; }
    DeviceSettingsValues values() const;
    void OnOK();

private:
    LinkSession& session_;
    QLineEdit* newId_;
    std::array<QRadioButton*, 3> modes_{};
    QCheckBox* option1_;     // 1328
    QCheckBox* option2_;     // 1314, ticked when the option is 0
    QCheckBox* retain_;      // 1329
    QCheckBox* expOption_;   // 1330, ticked when the option is 0
    QComboBox* units_;       // 1331
};

class CAnalogSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CAnalogSettingsDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent = nullptr);
    QLineEdit* gain(int channel) const { return gains_.at(static_cast<std::size_t>(channel)); }
    QLineEdit* offset(int channel) const { return offsets_.at(static_cast<std::size_t>(channel)); }
    void OnOK();

private:
    LinkSession& session_;
    std::array<QLineEdit*, 4> gains_{};
    std::array<QLineEdit*, 4> offsets_{};
    std::array<int, 4> gainValues_{};
    std::array<QString, 4> offsetTexts_{};
};

// The station search with its progress bar and the station number it tries: a step
// every 80 ms after a first 300 ms.
class CIdSearchDlg : public QDialog {
    Q_OBJECT
public:
    CIdSearchDlg(LinkSession& session, int low, int high, bool quiet, const platform::StringTable& strings,
                 WindowUpkeep& upkeep, QWidget* parent = nullptr);
    std::optional<int> found() const { return search_.Found(); }
    IdSearch& search() { return search_; }
    // One step as the timers run it.
    void OnStep();
    QLabel* trying() const { return trying_; }

private:
    // The number the next step tries, drawn before its frame goes.
    void showTrying();

    const platform::StringTable& strings_;
    WindowUpkeep& upkeep_;
    IdSearch search_;
    QLabel* trying_;
    QProgressBar* progress_;
    QTimer timer_;
};

// The box of connect while it waits for the relay: what it tries, over a busy bar. It has
// no buttons; it goes before the station search's dialog or a message comes, and when
// connect ends.
class CConnectBusyDlg : public QDialog {
    Q_OBJECT
public:
    CConnectBusyDlg(WindowUpkeep& upkeep, const platform::StringTable& strings, QWidget* view);
    // Comes up with `text`, centred over the view, and is on the screen, drawn, when it
    // returns.
    void ShowText(const QString& text);
    QString text() const;

private:
    WindowUpkeep& upkeep_;
    QWidget* view_;
    QLabel* text_;
    QProgressBar* bar_;
};

} // namespace dorvik
