#include "diagram/link/CComPortDlg.h"

#include "diagram/link/DeviceDialogModels.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/MessageDialogs.h"
#include "platform/LineEditRule.h"
#include "relaylink/SerialPortPaths.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvik {

namespace {

QString textOf(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }
void name(QWidget* w, const QString& n) { w->setObjectName(n); }
void name(QWidget* w, int id) { w->setObjectName(QStringLiteral("Control%1").arg(id)); }

// What the port list says of a device path that the system's port list leaves out: a
// serial port that is there (a pseudo-terminal, an adapter the list does not know, one
// held open by this program's own link) by its path without "/dev/"; anything else by
// why it is none, as the refusal to open it says.
QString UnlistedDeviceState(const QString& path, const platform::StringTable& strings)
{
    switch (relaylink::ProbeSerialDevice(QFile::encodeName(path).toStdString())) {
    case relaylink::SerialOpenError::None:
        return path.startsWith(QStringLiteral("/dev/")) ? path.mid(5) : path;
    case relaylink::SerialOpenError::NotSerial: return textOf(strings, StrPortNotSerial);
    case relaylink::SerialOpenError::PermissionDenied: return textOf(strings, StrPortNoAccess);
    default: return textOf(strings, StrPortNoDevice);
    }
}

QLineEdit* numberField(int id, int value, QWidget* parent)
{
    auto* e = new QLineEdit(QString::number(value), parent);
    name(e, id);
    e->setMaxLength(3);
    return e;
}

} // namespace

CComPortDlg::CComPortDlg(relaylink::QtSerialLine& line, LinkFlags& flags, platform::SettingsStore& settings,
                         const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), line_(line), flags_(flags), settings_(settings), strings_(strings), messages_(messages)
{
    setObjectName(QStringLiteral("CComPortDlg"));
    setWindowTitle(textOf(strings, StrPortTitle));
    // The ports' devices as the settings file holds them now: it may have been edited
    // since Dorvik started (the message of a port that does not open says to set it there).
    settings_.reload();

    // The devices present, offered to every port.
    const QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    auto* portBox = new QGroupBox(textOf(strings, StrPortGroup), this);
    auto* grid = new QGridLayout(portBox);
    grid->addWidget(new QLabel(textOf(strings, StrPortDevice), portBox), 0, 1);
    // The dialog is as wide as it opens, whatever is typed or stored as a device: a device
    // field shows about 24 characters and scrolls, and a port's state is said in a column
    // as wide as the longest of the dialog's own texts and the present devices' names
    // (16 to 40 characters), a longer one cut short in the middle with its whole text
    // as the tooltip.
    const QFontMetrics metrics = portBox->fontMetrics();
    int stateWidth = 0;
    for (const int id : {StrPortNotSerial, StrPortNoAccess, StrPortNoDevice})
        stateWidth = std::max(stateWidth, metrics.horizontalAdvance(textOf(strings, id)));
    for (const QSerialPortInfo& info : present)
        stateWidth = std::max(stateWidth, metrics.horizontalAdvance(info.description().isEmpty() ? info.portName()
                                                                                               : info.description()));
    stateWidth = std::clamp(stateWidth, 16 * metrics.averageCharWidth(), 40 * metrics.averageCharWidth());
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < relaylink::SerialPortCount; ++i) {
        auto* radio = new QRadioButton(QString::fromStdString(relaylink::portName(i + 1)), portBox);
        name(radio, QStringLiteral("Control1011_%1").arg(i));
        group->addButton(radio, i);
        auto* device = new QComboBox(portBox);
        name(device, QStringLiteral("PortDevice%1").arg(i + 1));
        device->setEditable(true);
        device->setInsertPolicy(QComboBox::NoInsert);
        device->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        device->setMinimumContentsLength(24);
        const QString current = QString::fromStdString(relaylink::devicePathForPort(settings_, i + 1));
        device->addItem(current);
        for (const QSerialPortInfo& info : present) {
            if (info.systemLocation() == current) {
                device->setItemText(0, current);
                device->setItemData(0, info.description(), Qt::ToolTipRole);
                continue;
            }
            device->addItem(info.systemLocation());
            device->setItemData(device->count() - 1, info.description(), Qt::ToolTipRole);
        }
        device->setCurrentIndex(0);
        auto* state = new QLabel(portBox);
        name(state, QStringLiteral("PortState%1").arg(i + 1));
        state->setFixedWidth(stateWidth);
        auto showState = [state, device, &strings, present, stateWidth] {
            const auto say = [state, stateWidth](const QString& text) {
                state->setText(state->fontMetrics().elidedText(text, Qt::ElideMiddle, stateWidth));
                state->setToolTip(text);
            };
            const QString path = device->currentText();
            for (const QSerialPortInfo& info : present)
                if (info.systemLocation() == path) {
                    say(info.description().isEmpty() ? info.portName() : info.description());
                    return;
                }
            say(UnlistedDeviceState(path, strings));
        };
        showState();
        connect(device, &QComboBox::currentTextChanged, state, showState);
        grid->addWidget(radio, i + 1, 0);
        grid->addWidget(device, i + 1, 1);
        grid->addWidget(state, i + 1, 2);
        ports_[static_cast<std::size_t>(i)] = radio;
        devices_[static_cast<std::size_t>(i)] = device;
    }
    ports_[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nPort = id; });

    auto* searchBox = new QGroupBox(textOf(strings, StrSearchGroup), this);
    none_ = new QRadioButton(textOf(strings, StrSearchNone), searchBox);
    name(none_, 1332);
    auto_ = new QRadioButton(textOf(strings, StrSearchAuto), searchBox);
    name(auto_, 1333);
    none_->setChecked(true);
    low_ = numberField(1003, m_choice.m_nLowId, searchBox);
    high_ = numberField(1007, m_choice.m_nHighId, searchBox);
    low_->setEnabled(false);
    high_->setEnabled(false);
    connect(none_, &QRadioButton::clicked, this, [this] { m_choice.m_nSearchMode = 0; });
    connect(auto_, &QRadioButton::clicked, this, [this] {
        m_choice.m_nSearchMode = 1;
        low_->setEnabled(true);
        high_->setEnabled(true);
    });
    // A station out of the range falls back to the one before it, as one undo step of
    // the field's, and what the field could undo stays.
    const auto rangeRule = [this](bool high) {
        return [this, high](const QString& held, const QString& offered, int cursor) -> platform::EditTaken {
            if (!platform::IsWholeNumberTyped(offered, -99, 999)) return {held, static_cast<int>(held.size()), {}};
            bool ok = false;
            const int typed = offered.toInt(&ok);
            if (!ok) return {offered, cursor, {}};   // nothing or a minus sign yet
            const int value = high ? HighIdEdit(m_choice.m_nHighId, typed) : LowIdEdit(m_choice.m_nLowId, typed);
            if (value == typed) return {offered, cursor, {}};
            const QString before = QString::number(value);
            return {before, static_cast<int>(before.size()), {}};
        };
    };
    platform::SetEditRule(low_, rangeRule(false));
    platform::SetEditRule(high_, rangeRule(true));
    connect(low_, &QLineEdit::textEdited, this, [this] { rangeEdited(low_, m_choice.m_nLowId, false); });
    connect(high_, &QLineEdit::textEdited, this, [this] { rangeEdited(high_, m_choice.m_nHighId, true); });
    auto* searchLayout = new QGridLayout(searchBox);
    searchLayout->addWidget(none_, 0, 0, 1, 4);
    searchLayout->addWidget(auto_, 1, 0, 1, 4);
    searchLayout->addWidget(new QLabel(textOf(strings, StrSearchFrom), searchBox), 2, 0);
    searchLayout->addWidget(low_, 2, 1);
    searchLayout->addWidget(new QLabel(textOf(strings, StrSearchTo), searchBox), 2, 2);
    searchLayout->addWidget(high_, 2, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Control1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Control1141"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CComPortDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &CComPortDlg::OnCancelPort);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(portBox);
    layout->addWidget(searchBox);
    layout->addWidget(buttons);
}

void CComPortDlg::rangeEdited(QLineEdit* edit, int& value, bool high)
{
    const QString text = edit->text();
    if (text.isEmpty() || text == QLatin1String("-")) return;
    bool ok = false;
    const int typed = text.toInt(&ok);
    if (!ok) return;
    // The field's rule let through only what the range takes.
    value = high ? HighIdEdit(value, typed) : LowIdEdit(value, typed);
}

void CComPortDlg::OnOK()
{
    // Every port keeps the device chosen for it.
    for (int i = 0; i < relaylink::SerialPortCount; ++i) {
        const std::string chosen = devices_[static_cast<std::size_t>(i)]->currentText().trimmed().toStdString();
        if (!chosen.empty() && chosen != relaylink::devicePathForPort(settings_, i + 1))
            relaylink::setDevicePathForPort(settings_, i + 1, chosen);
    }
    const int port = m_nPort + 1;
    if (line_.isOpen()) {
        CMessageDlg dlg;
        dlg.m_nText = StrPortInUse;
        dlg.DoModal(messages_);
    } else if (const relaylink::SerialOpenResult r = line_.openPort(settings_, port, true); r) {
        m_bOpened = true;
    } else {
        CMessageDlg dlg;
        dlg.m_nText = StrPortOpenFailed;
        dlg.m_args = {relaylink::portName(port)};
        dlg.m_strDetail = relaylink::SerialOpenMessage(r, strings_, StrSerialPortFirst);
        dlg.DoModal(messages_);
    }
    done(QDialog::Accepted);
}

void CComPortDlg::OnCancelPort()
{
    if (flags_.m_bConnected) {
        line_.close();
        flags_.m_bConnected = false;
        m_bOpened = false;
    }
    done(QDialog::Rejected);
}

} // namespace dorvik
