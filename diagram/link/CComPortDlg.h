#pragma once
// The port dialog of connect: COM1..COM8, each with the device it stands for (the shared
// setting "COMn=" in the group "[SerialPorts]", which Selvan reads too; by default a
// built-in port or a USB adapter) and a choice among
// the serial devices present; whether to search the relay's station number and over
// which range. OK opens the chosen port at 19200 8N1 with RTS held on.
#include "diagram/link/DeviceCommands.h"
#include "diagram/link/LinkSession.h"
#include "platform/Messages.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "relaylink/qt/QtSerialLine.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dorvik {

class CComPortDlg : public QDialog {
    Q_OBJECT
public:
    CComPortDlg(relaylink::QtSerialLine& line, LinkFlags& flags, platform::SettingsStore& settings,
                const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent = nullptr);

    int m_nPort = 0;                  // 0..7: COM1..COM8
    bool m_bOpened = false;
    PortChoice choice() const { return m_choice; }

    QRadioButton* port(int index) const { return ports_.at(static_cast<std::size_t>(index)); }
    QComboBox* device(int index) const { return devices_.at(static_cast<std::size_t>(index)); }
    QLineEdit* lowId() const { return low_; }
    QLineEdit* highId() const { return high_; }
    QRadioButton* autoSearch() const { return auto_; }

    void OnOK();
    void OnCancelPort();

private:
    void rangeEdited(QLineEdit* edit, int& value, bool high);

    relaylink::QtSerialLine& line_;
    LinkFlags& flags_;
    platform::SettingsStore& settings_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    PortChoice m_choice;
    std::array<QRadioButton*, 8> ports_{};
    std::array<QComboBox*, 8> devices_{};
    QRadioButton* none_;
    QRadioButton* auto_;
    QLineEdit* low_;
    QLineEdit* high_;
};

} // namespace dorvik
