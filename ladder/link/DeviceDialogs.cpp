/*
 * Builds the modal forms through which the user picks a port, a station number with settings,
 * passwords, the clock and a menu language. Each constructor creates its controls, fills them from
 * its arguments and wires the buttons to done(), with 1 for the accepting button and 2 for Cancel.
 * The caller reads that code first and then the result the dialog holds. Two dialogs write through
 * references instead: the port choice stores into the tables at each click, and the clock dialog
 * changes the SimClock it was given. Where input can be refused, the dialog shows a message,
 * returns the focus to the field and stays open.
 */
#include "ladder/link/DeviceDialogs.h"

#include "ladder/editor/EditorTexts.h"
#include "ladder/link/DeviceTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cstdio>

namespace selvan {

namespace {

QString textOf(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

void name(QWidget* w, int id) { w->setObjectName(QStringLiteral("Control%1").arg(id)); }

// A field for up to `digits` decimal digits.
QLineEdit* digitField(int id, int digits, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    name(e, id);
    e->setMaxLength(digits);
    // For two digits the pattern is [0-9]{0,2}. An empty field passes too, so whoever reads the
    // text has to give empty a meaning. The field owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 3));
    return e;
}

QLineEdit* passwordField(int id, QWidget* parent)
{
    // Four digits at most, so the number read back lies in 0..9999.
    QLineEdit* e = digitField(id, 4, parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QString twoDigits(int v)
{
    char b[8];
    // Pads to at least two places: 7 gives "07", 12 gives "12". A longer number is not cut to two,
    // only to the seven characters the buffer holds.
    std::snprintf(b, sizeof b, "%02d", v);
    return QString::fromLatin1(b);
}

// Refused input: the warning beep and the text with caption 1011, as every dialog does.
void refuse(platform::MessageSink& messages, int textId, std::vector<std::string> args = {})
{
    messages.show(EditorNotice(textId, std::move(args)));
}

} // namespace

// ---- COMMDialog ---------------------------------------------------------------------

COMMDialog::COMMDialog(ProgramTables& tables, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), tables_(tables)
{
    setObjectName(QStringLiteral("COMMDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::PortTitle));
    auto* group = new QGroupBox(textOf(strings, DeviceLabel::PortGroup), this);
    auto* grid = new QGridLayout(group);
    // The control ids of COM1..COM8 in order; 106 is left out because Disconnect uses it.
    static constexpr int ids[8] = {102, 103, 104, 105, 107, 108, 109, 110};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), group);
        name(b, ids[i]);
        // The ticks follow the stored setting through UpdateChecks. In an auto-exclusive group Qt
        // refuses to untick the checked button, so a setting outside 1..8 could not clear them
        // all.
        b->setAutoExclusive(false);
        // clicked comes from the user's clicks, not from setChecked, so the setChecked calls in
        // UpdateChecks do not lead back into CmPort.
        connect(b, &QRadioButton::clicked, this, [this, i] { CmPort(i + 1); });
        // Fills the grid column by column: COM1..COM4 on the left, COM5..COM8 on the right. For i
        // = 5 (COM6) that is row 1, column 1.
        grid->addWidget(b, i % 4, i / 4);
        ports_[static_cast<std::size_t>(i)] = b;
    }
    auto* connectButton = new QPushButton(textOf(strings, DeviceLabel::Connect), this);
    name(connectButton, 1);
    connectButton->setDefault(true);
    auto* disconnectButton = new QPushButton(textOf(strings, DeviceLabel::Disconnect), this);
    name(disconnectButton, Disconnect);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(connectButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(disconnectButton, QDialogButtonBox::ActionRole);
    connect(connectButton, &QPushButton::clicked, this, [this] { done(1); });
    // An ActionRole button raises neither accepted nor rejected in the button box, so its own
    // click has to close the dialog.
    connect(disconnectButton, &QPushButton::clicked, this, [this] { done(Disconnect); });
    // Cancel closes with 2, while QDialog's own reject(), which Esc calls, closes with 0.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    UpdateChecks();
    // The ticks are already set, so the disabled buttons still show the stored port. Enter now
    // goes to disconnect, as connect is disabled.
    if (tables_.Mode.Linked) {
        for (QRadioButton* b : ports_) b->setEnabled(false);
        connectButton->setEnabled(false);
        disconnectButton->setDefault(true);
    }
}

void COMMDialog::CmPort(int portNumber)
{
    // Takes effect at once in the program tables, before any button closes the dialog; Cancel does
    // not put the earlier port back.
    tables_.setting(Setting::PortNumber) = portNumber;
    UpdateChecks();
}

void COMMDialog::UpdateChecks()
{
    const int port = tables_.setting(Setting::PortNumber);
    for (int i = 0; i < 8; ++i) ports_[static_cast<std::size_t>(i)]->setChecked(port == i + 1);
}

// ---- IDNumDialog --------------------------------------------------------------------

IDNumDialog::IDNumDialog(const IdDialogSetup& setup, const platform::StringTable& strings,
                         platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), options_(setup.options)
{
    setObjectName(QStringLiteral("IDNumDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::StationTitle));

    auto* current = digitField(104, 2, this);
    current->setText(twoDigits(setup.currentStation));
    current->setReadOnly(true);
    newNumber_ = digitField(101, 2, this);
    newNumber_->setText(twoDigits(setup.currentStation));
    auto* search = new QPushButton(textOf(strings, DeviceLabel::Search), this);
    name(search, Search);
    search->setEnabled(setup.searchEnabled);
    // Closes without passing through CmOk, so result_ is not filled and a number typed so far is
    // not handed over.
    connect(search, &QPushButton::clicked, this, [this] { done(Search); });
    auto* form = new QFormLayout;
    form->addRow(textOf(strings, DeviceLabel::CurrentStation), current);
    auto* newRow = new QHBoxLayout;
    newRow->addWidget(newNumber_);
    newRow->addStretch();
    newRow->addWidget(search);
    auto* newLabel = new QLabel(textOf(strings, DeviceLabel::NewStation), this);
    newLabel->setBuddy(newNumber_);
    form->addRow(newLabel, newRow);

    auto* roleGroup = new QGroupBox(textOf(strings, DeviceLabel::RoleGroup), this);
    auto* roleLayout = new QHBoxLayout(roleGroup);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(textOf(strings, DeviceLabel::RoleFirst + i), roleGroup);
        name(b, 108 + i);
        // As with the ports, UpdateChecks alone decides the ticks, and a role value outside 1..3
        // shows none.
        b->setAutoExclusive(false);
        b->setEnabled(setup.roleEnabled && setup.changesEnabled);
        connect(b, &QRadioButton::clicked, this, [this, i] { CmOption(0, i + 1); });
        roleLayout->addWidget(b);
        roles_[static_cast<std::size_t>(i)] = b;
    }
    // Indexed by option minus 1, not by rising id: option [2] is control 114 and option [3] is
    // control 113.
    static constexpr int checkIds[4] = {111, 114, 113, 118};
    auto* settings = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(textOf(strings, DeviceLabel::SettingFirst + i), this);
        name(c, checkIds[i]);
        // The last box stands for option [4], which depends on the expansion setting as the units
        // below do.
        const bool expansion = i == 3;
        c->setEnabled(setup.changesEnabled && (!expansion || setup.expansionEnabled));
        // Passes the option's value at the time of the click, not the box's new tick, because a
        // tick does not mean 1 for each option. Option [1] at 0 shows ticked; a click makes it 1,
        // and UpdateChecks then shows it unticked.
        connect(c, &QCheckBox::clicked, this, [this, i] { CmOption(i + 1, options_[static_cast<std::size_t>(i + 1)]); });
        settings->addWidget(c);
        checks_[static_cast<std::size_t>(i)] = c;
    }
    units_ = new QComboBox(this);
    name(units_, 116);
    for (int i = 0; i < 4; ++i) units_->addItem(QString::number(i));
    // Items 0..3 stand at the index of the same number, so index and option value are
    // interchangeable. Set before the connection below, so this does not run the handler.
    units_->setCurrentIndex(options_[5]);
    units_->setEnabled(setup.changesEnabled && setup.expansionEnabled);
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Qt reports -1 when no item is selected; that must not get into the options.
        if (index >= 0) options_[5] = index;
    });
    auto* unitsRow = new QFormLayout;
    unitsRow->addRow(textOf(strings, DeviceLabel::Units), units_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Control1"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(setup.changesEnabled);
    connect(buttons, &QDialogButtonBox::accepted, this, &IDNumDialog::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(roleGroup);
    layout->addLayout(settings);
    layout->addLayout(unitsRow);
    layout->addWidget(buttons);
    // Has to come after both loops, since it goes through all the role and check box pointers.
    UpdateChecks();
    newNumber_->setFocus();
    newNumber_->selectAll();
}

void IDNumDialog::CmOption(int option, int value)
{
    // Option [5] is not handled here: the units box stores it directly.
    if (option < 0 || option > 4) return;
    options_[static_cast<std::size_t>(option)] = ToggledOption(option, value);
    UpdateChecks();
}

void IDNumDialog::UpdateChecks()
{
    for (int i = 0; i < 3; ++i) roles_[static_cast<std::size_t>(i)]->setChecked(options_[0] == i + 1);
    for (int i = 0; i < 4; ++i) checks_[static_cast<std::size_t>(i)]->setChecked(OptionTicked(i + 1, options_[static_cast<std::size_t>(i + 1)]));
}

void IDNumDialog::CmOk()
{
    // "7" gives 7 and an empty field gives 0, so OK on an emptied field chooses station 0.
    const auto number = ParseStationNumber(newNumber_->text().toStdString());
    if (!number) {
        refuse(messages_, DeviceText::BadStationNumber);
        newNumber_->clear();
        newNumber_->setFocus();
        return;
    }
    // The result is filled only on this path, and before done(), so that chosen() is complete when
    // the caller gets code 1.
    result_.newStation = *number;
    result_.options = options_;
    done(1);
}

// ---- PASSDialog ---------------------------------------------------------------------

PASSDialog::PASSDialog(bool clearOffered, const platform::StringTable& strings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PASSDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::PasswordTitle));
    auto* prompt = new QLabel(textOf(strings, DeviceLabel::PasswordPrompt), this);
    password_ = passwordField(101, this);
    prompt->setBuddy(password_);
    clear_ = new QCheckBox(textOf(strings, DeviceLabel::ClearInstead), this);
    name(clear_, 102);
    clear_->setEnabled(clearOffered);
    // toggled also reports changes made by code, so the field follows the box either way.
    // Disabling keeps the typed digits, and entry() still returns them beside the tick.
    connect(clear_, &QCheckBox::toggled, this, [this](bool on) { password_->setEnabled(!on); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(password_);
    layout->addWidget(clear_);
    layout->addWidget(buttons);
    password_->setFocus();
}

PasswordEntry PASSDialog::entry() const
{
    // The password travels as a number: "0042" becomes 42, and an empty field gives 0 just as
    // "0000" does.
    return {password_->text().toInt(), clear_->isChecked()};
}

// ---- WRITEPASSDialog ----------------------------------------------------------------

WRITEPASSDialog::WRITEPASSDialog(bool relayHasPassword, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WRITEPASSDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::NewPasswordTitle));
    auto* form = new QFormLayout;
    // Without a password on the relay current_ stays null, and that null is what entry() and the
    // focus choice test.
    if (relayHasPassword) {
        current_ = passwordField(101, this);
        form->addRow(textOf(strings, DeviceLabel::CurrentPassword), current_);
    }
    // The new password takes id 101 when it stands alone and moves to 102 when the current one
    // occupies 101.
    fresh_ = passwordField(relayHasPassword ? 102 : 101, this);
    form->addRow(textOf(strings, DeviceLabel::NewPassword), fresh_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    (current_ ? current_ : fresh_)->setFocus();
}

NewPasswordEntry WRITEPASSDialog::entry() const
{
    // A current password of 0 can mean that none was asked for, that the field was left empty, or
    // that zeros were typed.
    return {current_ ? current_->text().toInt() : 0, fresh_->text().toInt()};
}

// ---- RTCSetDialog -------------------------------------------------------------------

RTCSetDialog::RTCSetDialog(SimClock& clock, bool linked, const LocalClock& localClock,
                           const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent)
    : QDialog(parent), clock_(clock), linked_(linked), localClock_(localClock), messages_(messages)
{
    setObjectName(QStringLiteral("RTCSetDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::ClockTitle));
    year_ = digitField(105, 2, this);
    month_ = digitField(106, 2, this);
    day_ = digitField(107, 2, this);
    hour_ = digitField(108, 2, this);
    minute_ = digitField(109, 2, this);
    auto* form = new QFormLayout;
    // The order must match the label texts, which are taken from ClockFirst upwards.
    QLineEdit* fields[5] = {year_, month_, day_, hour_, minute_};
    for (int i = 0; i < 5; ++i) {
        fields[i]->setEnabled(linked_);
        form->addRow(textOf(strings, DeviceLabel::ClockFirst + i), fields[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &RTCSetDialog::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        timer_.stop();
        done(2);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Fills the fields right away; when not linked, the first tick comes only after a full
    // interval.
    ShowClock();
    if (!linked_) {
        timer_.setInterval(TimerMs);
        connect(&timer_, &QTimer::timeout, this, &RTCSetDialog::EvTimer);
        timer_.start();
    }
}

QLineEdit* RTCSetDialog::field(ClockField f) const
{
    // ClockField::None has no field and gives nullptr, so callers that use the result must rule it
    // out first, as CmOk does.
    switch (f) {
    case ClockField::Year: return year_;
    case ClockField::Month: return month_;
    case ClockField::Day: return day_;
    case ClockField::Hour: return hour_;
    case ClockField::Minute: return minute_;
    default: return nullptr;
    }
}

void RTCSetDialog::ShowClock()
{
    year_->setText(twoDigits(clock_.Year));
    month_->setText(twoDigits(clock_.Month));
    day_->setText(twoDigits(clock_.Day));
    hour_->setText(twoDigits(clock_.Hour));
    // The clock keeps the minute as two separate digits: tens 4 and units 7 show as "47".
    minute_->setText(QStringLiteral("%1%2").arg(clock_.MinuteTens).arg(clock_.MinuteUnits));
}

void RTCSetDialog::EvTimer()
{
    // Writes into the caller's SimClock itself, so the time copied so far stays there even after
    // Cancel. The copy comes first because ShowClock reads the fields from that clock.
    CopyLocalTimeIntoSimClock(localClock_.Now(), clock_);
    ShowClock();
}

void RTCSetDialog::CmOk()
{
    // Nothing to check or store here: the fields are disabled and the ticks have already written
    // the clock.
    if (!linked_) {
        timer_.stop();
        done(1);
        return;
    }
    // An empty field reads as 0 and goes through the same check as a typed 0.
    const ClockEntry entry{year_->text().toInt(), month_->text().toInt(), day_->text().toInt(), hour_->text().toInt(),
                           minute_->text().toInt()};
    const ClockEntryCheck check = CheckClockEntry(entry);
    if (check.field != ClockField::None) {
        // A nonzero days count becomes the message's single argument: 30 is passed as "30". With 0
        // the text gets no arguments.
        refuse(messages_, check.textId, check.days ? std::vector<std::string>{std::to_string(check.days)}
                                                   : std::vector<std::string>{});
        // Not null here, because a field other than None was reported.
        QLineEdit* f = field(check.field);
        f->setFocus();
        f->selectAll();
        return;
    }
    // Reached only by a checked entry, so a refused one leaves the clock as it was.
    StoreClockEntry(clock_, entry);
    timer_.stop();
    done(1);
}

// ---- LangSetDialog ------------------------------------------------------------------

LangSetDialog::LangSetDialog(int language, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), chosen_(language)
{
    setObjectName(QStringLiteral("LangSetDialog"));
    setWindowTitle(textOf(strings, DeviceLabel::LanguageTitle));
    auto* layout = new QVBoxLayout(this);
    // Here the group itself keeps the choice exclusive, unlike the hand-set ticks of the port and
    // role buttons. Its ids are the language indexes 0..6.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(textOf(strings, DeviceLabel::LanguageFirst + i), this);
        name(b, 102 + i);
        // A language outside 0..6 ticks no button, and chosen_ keeps that value until the user
        // clicks one.
        b->setChecked(i == language);
        group->addButton(b, i);
        layout->addWidget(b);
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    // Changes chosen_ at the click, before OK, so chosen() counts only when the dialog closed with
    // 1.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { chosen_ = id; });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(1); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(2); });
    layout->addWidget(buttons);
}

} // namespace selvan
