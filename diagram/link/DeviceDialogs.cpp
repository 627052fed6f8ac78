/*
 * Builds the device dialogs in code and links them to the relay commands. OnOK gathers the fields
 * and passes them to an Apply function, and the dialog closes only when that returns Close, so a
 * failed exchange leaves what was typed on the screen; the clock dialog instead writes through the
 * session and then closes. The change-password and clock dialogs already talk to the relay in
 * their constructors. The station search advances one station per timer step. The busy window only
 * shows text while connect runs.
 */
#include "diagram/link/DeviceDialogs.h"

#include "diagram/link/LinkTexts.h"
#include "platform/LineEditRule.h"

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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvik {

namespace {

QString textOf(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }
// An id is unique only within its dialog: 1009 is the year in the clock dialog and an offset in
// the analog dialog. A lookup by object name must therefore start from the right dialog.
void name(QWidget* w, int id) { w->setObjectName(QStringLiteral("Control%1").arg(id)); }

// A field of up to `digits` characters of the pattern.
QLineEdit* field(int id, int digits, const QString& pattern, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    name(e, id);
    e->setMaxLength(digits);
    // The edit owns the validator, so it needs no deletion. It filters what the user types but not
    // setText, so values set in code must already fit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    return e;
}

QLineEdit* digitField(int id, int digits, QWidget* parent)
{
    // The pattern allows zero digits, so a field can be emptied before a new value is typed;
    // handlers and OnOK must cope with empty text.
    return field(id, digits, QStringLiteral("[0-9]{0,%1}").arg(digits), parent);
}

QLineEdit* hiddenField(QLineEdit* e)
{
    e->setEchoMode(QLineEdit::Password);
    return e;
}

// OK and Cancel; OK runs `ok`, Cancel rejects.
template <class D>
QDialogButtonBox* okCancel(D* dialog, void (D::*ok)())
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Control1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Control2"));
    // OK goes to the dialog's own handler and not to QDialog::accept, so the handler decides
    // whether the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, ok);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Empty text counts as 0.
int numberOf(const QLineEdit* e) { return e->text().toInt(); }

} // namespace

// ---- language ------------------------------------------------------------------------

CDeviceLanguageDlg::CDeviceLanguageDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CDeviceLanguageDlg"));
    setWindowTitle(textOf(strings, StrLanguageTitle));
    // The diagram counts languages from 1 and the buttons from 0, so OnOK adds the 1 back. A
    // stored value outside 1..7 selects the nearest end: 0 gives the first button and 9 the last.
    m_nLanguage = std::clamp(session_.Settings().Language(), 1, 7) - 1;
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(textOf(strings, StrLanguageFirst + i), this);
        b->setObjectName(QStringLiteral("Control1285_%1").arg(i));
        group->addButton(b, i);
        b->setChecked(i == m_nLanguage);
        layout->addWidget(b);
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    // idClicked fires for the user's clicks and not for the setChecked calls above, so the
    // starting value is not touched by building the buttons.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_nLanguage = id; });
    layout->addWidget(okCancel(this, &CDeviceLanguageDlg::OnOK));
}

void CDeviceLanguageDlg::OnOK()
{
    if (ApplyDeviceLanguage(session_, m_nLanguage + 1) == DialogEnd::Close) accept();
}

// ---- password of a relay that has one ------------------------------------------------

CChangePasswordDlg::CChangePasswordDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CChangePasswordDlg"));
    setWindowTitle(textOf(strings, StrPasswordTitle));
    // This pattern lets a sign stand anywhere; the handler below holds it to the first place.
    old_ = hiddenField(field(1275, 4, QStringLiteral("[-+0-9]{0,4}"), this));
    new_ = hiddenField(digitField(1276, 4, this));
    // textEdited is not sent for setText, so putting the old text back does not call this handler
    // again. After "4", typing a minus returns the field to "4".
    connect(old_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (OldPasswordTextAllowed(text.toStdString())) oldText_ = text;
        else old_->setText(oldText_);
    });
    auto* form = new QFormLayout;
    form->addRow(textOf(strings, StrOldPassword), old_);
    form->addRow(textOf(strings, StrNewPassword), new_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, &CChangePasswordDlg::OnOK));
    // Asks the relay while the dialog is being built, so the link must be up by then. A failed
    // read counts as no password: the old field is disabled and OnOK skips the unlocking step.
    m_bPasswordSet = OpenChangePassword(session_).value_or(false);
    old_->setEnabled(m_bPasswordSet);
}

void CChangePasswordDlg::OnOK()
{
    // An empty field is sent as password 0.
    const int oldValue = PasswordValue(old_->text().toStdString());
    const int newValue = PasswordValue(new_->text().toStdString());
    if (ApplyChangePassword(session_, m_bPasswordSet, oldValue, newValue) == DialogEnd::Close) accept();
}

// ---- password of a relay that has none -----------------------------------------------

CSetPasswordDlg::CSetPasswordDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CSetPasswordDlg"));
    setWindowTitle(textOf(strings, StrPasswordTitle));
    // Five digits are allowed, one more than a password has, so that the fifth reaches the handler
    // and is cut there: 12345 turns into 1234.
    edit_ = hiddenField(digitField(1324, 5, this));
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const long long typed = text.toLongLong();
        if (typed > 9999) edit_->setText(QString::number(SetPasswordEdit(typed)));
    });
    auto* form = new QFormLayout;
    form->addRow(textOf(strings, StrNewPassword), edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, &CSetPasswordDlg::OnOK));
}

void CSetPasswordDlg::OnOK()
{
    if (ApplySetPassword(session_, PasswordValue(edit_->text().toStdString())) == DialogEnd::Close) accept();
}

// ---- password prompt -----------------------------------------------------------------

CPasswordDlg::CPasswordDlg(LinkSession& session, PasswordPromptMode mode, const platform::StringTable& strings,
                           QWidget* parent)
    : QDialog(parent), session_(session), mode_(mode)
{
    setObjectName(QStringLiteral("CPasswordDlg"));
    setWindowTitle(textOf(strings, StrPasswordTitle));
    edit_ = hiddenField(digitField(1274, 4, this));
    none_ = new QCheckBox(textOf(strings, StrNoPassword), this);
    name(none_, 1273);
    // Going on without the password is possible only before a write; before a read the box stays
    // unticked and a password is always sent.
    none_->setEnabled(mode_ == PasswordPromptMode::Write);
    connect(none_, &QCheckBox::toggled, this, [this](bool on) {
        m_bNoPassword = on;
        edit_->setEnabled(!on);
    });
    auto* form = new QFormLayout;
    form->addRow(textOf(strings, StrPassword), edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(none_);
    layout->addWidget(okCancel(this, &CPasswordDlg::OnOK));
}

void CPasswordDlg::OnOK()
{
    const PasswordPromptResult r =
        ApplyPasswordPrompt(session_, mode_, m_bNoPassword, PasswordValue(edit_->text().toStdString()));
    // Without a usable answer the typed password stays in the field for another attempt.
    if (r.end == DialogEnd::StayOpen) return;
    (mode_ == PasswordPromptMode::Read ? m_bAcceptedRead : m_bAccepted) = r.accepted;
    // The typed password has done its work: it is not kept.
    edit_->clear();
    // Accepts even when the relay refused the password. The caller must look at m_bAcceptedRead or
    // m_bAccepted, not at the dialog's result.
    accept();
}

// ---- clock ---------------------------------------------------------------------------

CDeviceClockDlg::CDeviceClockDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CDeviceClockDlg"));
    setWindowTitle(textOf(strings, StrClockTitle));
    weekday_ = new QComboBox(this);
    name(weekday_, 1006);
    for (int i = 0; i < 7; ++i) weekday_->addItem(textOf(strings, StrWeekdayFirst + i));
    // Ids, labels and fields_ all follow the order of ClockEditField, because the index is cast to
    // that type below. Reordering one of them alone would apply one field's rule to another.
    static constexpr std::array<int, 5> ids = {1009, 1015, 1014, 1278, 1013};
    static constexpr std::array<int, 5> labels = {StrClockYear, StrClockMonth, StrClockDay, StrClockHour,
                                                  StrClockMinute};
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = digitField(ids[i], 2, this);
        const auto f = static_cast<ClockEditField>(i);
        // What the clock's rules make of a value typed (a month past 12 becomes 1) is a
        // step of the field's own undo.
        platform::SetEditRule(fields_[i], platform::ShapeRule(QStringLiteral("[0-9]{0,2}"), [this, f](const QString&,
                                                                                                     const QString& t) {
                                  if (t.isEmpty()) return t;   // the user is about to type the value
                                  // The rule works on a copy, so clock_ changes only in edited().
                                  DeviceClock c = clock_;
                                  c.g_nRtcWeekday = weekday_->currentIndex();
                                  // Same order as fields_, so one index picks both the edit and
                                  // the part of the clock it fills.
                                  int* parts[] = {&c.g_nRtcYear, &c.g_nRtcMonth, &c.g_nRtcDay, &c.g_nRtcHour,
                                                  &c.g_nRtcMinute};
                                  // Every part is needed, since the limit for a day depends on the
                                  // month and year. The field being typed in is then overwritten
                                  // from t, the text under judgement.
                                  for (std::size_t k = 0; k < fields_.size(); ++k) *parts[k] = numberOf(fields_[k]);
                                  *parts[static_cast<std::size_t>(f)] = t.toInt();
                                  c = ClockEdit(c, f);
                                  const QString shown = QString::number(*parts[static_cast<std::size_t>(f)]);
                                  // Text that is not the plain form of its number is replaced as
                                  // well: "07" becomes "7", and "13" as a month becomes "1".
                                  return shown == t ? t : shown;
                              }));
        // The rule above answers for this field only; edited() carries the change on to the day
        // and the weekday.
        connect(fields_[i], &QLineEdit::textEdited, this, [this, f] { edited(f); });
        form->addRow(textOf(strings, labels[i]), fields_[i]);
    }
    form->addRow(textOf(strings, StrClockWeekday), weekday_);
    // A clock that is not set or reads out of range is said so here, not in a box.
    unknown_ = new QLabel(textOf(strings, StrClockUnknown), this);
    unknown_->setObjectName(QStringLiteral("ClockUnknown"));
    unknown_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unknown_);
    layout->addLayout(form);
    layout->addWidget(okCancel(this, &CDeviceClockDlg::OnOK));
    // The read has to come before g_clock is copied. If it fails, the notice appears and the
    // dialog still opens with what g_clock holds, so a clock can be set from here.
    unknown_->setVisible(!session_.ReadDeviceClock());
    clock_ = session_.g_clock;
    showClock(clock_);
}

QLineEdit* CDeviceClockDlg::field(ClockEditField f) const { return fields_.at(static_cast<std::size_t>(f)); }

void CDeviceClockDlg::showClock(const DeviceClock& c)
{
    const int values[5] = {c.g_nRtcYear, c.g_nRtcMonth, c.g_nRtcDay, c.g_nRtcHour, c.g_nRtcMinute};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const QString t = QString::number(values[i]);
        // Fields that already show the right number are left alone, which spares the one being
        // typed in from a needless rewrite.
        if (fields_[i]->text() != t) platform::ShowRuledText(fields_[i], t);
    }
    weekday_->setCurrentIndex(c.g_nRtcWeekday);
}

void CDeviceClockDlg::edited(ClockEditField f)
{
    // clock_ keeps its last value while the field is empty, and OnOK sends that value if nothing
    // else is typed. Reading the field here would give 0 and, for a month, turn it into 1 at once.
    if (field(f)->text().isEmpty()) return;   // the user is about to type the value
    DeviceClock c = clock_;
    // Taken from the box so that an edit of hour or minute keeps a weekday picked by hand; an edit
    // of the date replaces it with the computed one.
    c.g_nRtcWeekday = weekday_->currentIndex();
    c.g_nRtcYear = numberOf(fields_[0]);
    c.g_nRtcMonth = numberOf(fields_[1]);
    c.g_nRtcDay = numberOf(fields_[2]);
    c.g_nRtcHour = numberOf(fields_[3]);
    c.g_nRtcMinute = numberOf(fields_[4]);
    clock_ = ClockEdit(c, f);
    showClock(clock_);
}

void CDeviceClockDlg::OnOK()
{
    // ClockEdit checks the time only for the field it is told about, so the date, the hour and the
    // minute each need a call of their own.
    DeviceClock c = ClockEdit(clock_, ClockEditField::Day);
    c.g_nRtcHour = ClockEdit(clock_, ClockEditField::Hour).g_nRtcHour;
    c.g_nRtcMinute = ClockEdit(clock_, ClockEditField::Minute).g_nRtcMinute;
    // The box has the last word over the weekday the date rule computed, so a choice made by hand
    // is what the relay gets.
    c.g_nRtcWeekday = weekday_->currentIndex();
    session_.WriteDeviceClock(c);
    accept();
}

// ---- system settings -----------------------------------------------------------------

CDeviceSettingsDlg::CDeviceSettingsDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CDeviceSettingsDlg"));
    setWindowTitle(textOf(strings, StrSettingsTitle));
    const DiagramLinkSettings& doc = session_.Settings();
    // Copies from the diagram, not read from the relay; they only fill the widgets.
    const SystemSettings sys = doc.System();
    const ExpansionSettings exp = doc.Expansion();

    auto* current = digitField(1305, 2, this);
    current->setText(QString::number(doc.StationNumber()));
    current->setReadOnly(true);
    // Room for three digits lets a number above the limit be typed and corrected in view: 100
    // becomes 99.
    newId_ = digitField(1004, 3, this);
    newId_->setText(QString::number(doc.StationNumber()));
    // A station out of range falls back, as a step of the field's own undo.
    platform::SetEditRule(newId_, platform::ShapeRule(QStringLiteral("[0-9]{0,3}"), [](const QString&, const QString& text) {
                              if (text.isEmpty()) return text;
                              const int v = NewStationEdit(text.toInt());
                              return v == text.toInt() ? text : QString::number(v);
                          }));
    auto* form = new QFormLayout;
    form->addRow(textOf(strings, StrCurrentStation), current);
    form->addRow(textOf(strings, StrNewStation), newId_);

    auto* modeBox = new QGroupBox(textOf(strings, StrModeGroup), this);
    auto* modeLayout = new QHBoxLayout(modeBox);
    auto* modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(textOf(strings, StrModeFirst + i), modeBox);
        b->setObjectName(QStringLiteral("Control1306_%1").arg(i));
        modeGroup->addButton(b, i);
        // Modes count from 1 and buttons from 0. A stored mode outside 1..3 ticks no button, and
        // values() then hands it back unchanged.
        b->setChecked(sys.m_nSysMode == i + 1);
        modeLayout->addWidget(b);
        modes_[static_cast<std::size_t>(i)] = b;
    }
    auto check = [this](int id, int text, bool ticked, const platform::StringTable& s) {
        auto* c = new QCheckBox(textOf(s, text), this);
        name(c, id);
        c->setChecked(ticked);
        return c;
    };
    option1_ = check(1328, StrOption1, sys.m_bSysOption1 != 0, strings);
    // Shown inverted: the box is ticked when the flag is 0, and likewise for expOption_ below.
    // values() turns both back, so the two places must change together.
    option2_ = check(1314, StrOption2, sys.m_bSysOption2 == 0, strings);
    retain_ = check(1329, StrRetainCounters, sys.m_bRetainCounters != 0, strings);
    expOption_ = check(1330, StrExpOption, exp.m_bExpOption == 0, strings);
    units_ = new QComboBox(this);
    name(units_, 1331);
    for (int i = 0; i < 4; ++i) units_->addItem(textOf(strings, StrExpUnitsFirst + i));
    // A stored number outside 0..3 shows the nearest entry, and OK then sends that entry.
    units_->setCurrentIndex(std::clamp(exp.m_nExpUnits, 0, 3));
    // Without expansion inputs the two widgets are only greyed; values() still reads them, so what
    // they show is sent along.
    const bool expansion = doc.HasExpansionInputs();
    units_->setEnabled(expansion);
    expOption_->setEnabled(expansion);
    auto* unitsRow = new QFormLayout;
    unitsRow->addRow(textOf(strings, StrExpUnits), units_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(modeBox);
    for (QCheckBox* c : {option1_, option2_, retain_, expOption_}) layout->addWidget(c);
    layout->addLayout(unitsRow);
    layout->addWidget(okCancel(this, &CDeviceSettingsDlg::OnOK));
}

// Gives null for an id that is not one of the four boxes.
QCheckBox* CDeviceSettingsDlg::check(int id) const
{
    switch (id) {
    case 1328: return option1_;
    case 1314: return option2_;
    case 1329: return retain_;
    case 1330: return expOption_;
    default: return nullptr;
    }
}

DeviceSettingsValues CDeviceSettingsDlg::values() const
{
    DeviceSettingsValues v;
    // The limit is applied again here, and an emptied field gives station 0.
    v.station = NewStationEdit(newId_->text().toInt());
    // Starts from the diagram's mode, which stands if no button is ticked.
    int mode = session_.Settings().System().m_nSysMode;
    for (int i = 0; i < 3; ++i)
        if (modes_[static_cast<std::size_t>(i)]->isChecked()) mode = i + 1;
    v.system.m_nSysMode = mode;
    v.system.m_bSysOption1 = option1_->isChecked() ? 1 : 0;
    v.system.m_bSysOption2 = option2_->isChecked() ? 0 : 1;
    v.system.m_bRetainCounters = retain_->isChecked() ? 1 : 0;
    v.expansion.m_bExpOption = expOption_->isChecked() ? 0 : 1;
    // A combo box with no selection reports -1, which becomes 0.
    v.expansion.m_nExpUnits = std::max(0, units_->currentIndex());
    return v;
}

void CDeviceSettingsDlg::OnOK()
{
    if (ApplyDeviceSettings(session_, values()) == DialogEnd::Close) accept();
}

// ---- analog channels -----------------------------------------------------------------

CAnalogSettingsDlg::CAnalogSettingsDlg(LinkSession& session, const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("CAnalogSettingsDlg"));
    setWindowTitle(textOf(strings, StrAnalogTitle));
    static constexpr std::array<int, 4> gainIds = {1307, 1008, 1010, 1012};
    static constexpr std::array<int, 4> offsetIds = {1308, 1009, 1011, 1013};
    const AnalogChannels channels = session_.Settings().Analog();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(textOf(strings, StrAnalogGain), this), 0, 1);
    grid->addWidget(new QLabel(textOf(strings, StrAnalogOffset), this), 0, 2);
    for (std::size_t i = 0; i < 4; ++i) {
        // gainValues_ and offsetTexts_ hold what OnOK will send; the widgets themselves are not
        // read again.
        gainValues_[i] = channels[i].m_nAnaGain;
        offsetTexts_[i] = QString::fromStdString(AnalogOffsetText(channels[i]));
        gains_[i] = digitField(gainIds[i], 3, this);
        gains_[i]->setText(QString::number(gainValues_[i]));
        offsets_[i] = field(offsetIds[i], 3, QStringLiteral("[-+0-9]{0,3}"), this);
        offsets_[i]->setText(offsetTexts_[i]);
        platform::SetEditRule(offsets_[i], platform::ShapeRule(QStringLiteral("[-+0-9]{0,3}"),
                                                               [](const QString& held, const QString& text) {
                                                                   // Refused text is replaced by what the field held:
                                                                   // after "+5", typing a 6 would make 56, beyond the
                                                                   // limit of 50, so "+5" stays.
                                                                   return AnalogOffsetTextAllowed(text.toStdString()) ? text : held;
                                                               }));
        connect(gains_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // An emptied gain keeps its last number, and OK sends it.
            if (text.isEmpty()) return;
            gainValues_[i] = AnalogGainEdit(gainValues_[i], text.toInt());
            if (text.toInt() != gainValues_[i]) gains_[i]->setText(QString::number(gainValues_[i]));
        });
        // Unlike the gain, an emptied offset is stored as empty and is sent as +0.
        connect(offsets_[i], &QLineEdit::textEdited, this, [this, i](const QString& text) { offsetTexts_[i] = text; });
        const std::string label =
            platform::formatMessageText(strings.text(StrAnalogChannel), {std::to_string(i + 1)});
        // Row 0 holds the column headings, so channel i stands in row i + 1.
        grid->addWidget(new QLabel(QString::fromStdString(label), this), static_cast<int>(i) + 1, 0);
        grid->addWidget(gains_[i], static_cast<int>(i) + 1, 1);
        grid->addWidget(offsets_[i], static_cast<int>(i) + 1, 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(okCancel(this, &CAnalogSettingsDlg::OnOK));
}

void CAnalogSettingsDlg::OnOK()
{
    AnalogChannels channels;
    for (std::size_t i = 0; i < 4; ++i)
        channels[i] = AnalogFromTexts(gainValues_[i], offsetTexts_[i].toStdString());
    // After a failure part way, the channels already accepted are in the diagram while the dialog
    // keeps all four texts.
    if (ApplyAnalogSettings(session_, channels) == DialogEnd::Close) accept();
}

// ---- station search ------------------------------------------------------------------

CIdSearchDlg::CIdSearchDlg(LinkSession& session, int low, int high, bool quiet, const platform::StringTable& strings,
                           WindowUpkeep& upkeep, QWidget* parent)
    : QDialog(parent), strings_(strings), upkeep_(upkeep), search_(session, low, high, quiet)
{
    setObjectName(QStringLiteral("CIdSearchDlg"));
    setWindowTitle(textOf(strings, StrSearchTitle));
    trying_ = new QLabel(this);
    trying_->setObjectName(QStringLiteral("SearchTrying"));
    trying_->setMinimumWidth(280);
    progress_ = new QProgressBar(this);
    name(progress_, 1327);
    progress_->setRange(0, search_.ProgressRange());
    progress_->setValue(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        // The timer stops first, so no further step can start on a cancelled search.
        timer_.stop();
        search_.Cancel();
        reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(trying_);
    layout->addWidget(progress_);
    layout->addWidget(buttons);
    showTrying();
    // Each step starts the next one itself, so two steps cannot overlap however long a station
    // takes to answer.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CIdSearchDlg::OnStep);
    timer_.start(300);
}

void CIdSearchDlg::showTrying()
{
    // NextId is asked for only while the search runs; after the end the last text stays.
    if (search_.state() != IdSearch::State::Running) return;
    trying_->setText(QString::fromStdString(
        platform::formatMessageText(strings_.text(StrSearchTrying), {std::to_string(search_.NextId())})));
}

void CIdSearchDlg::OnStep()
{
    // Position and text are set before the step for the station about to be tried, and again after
    // it for the outcome.
    progress_->setValue(search_.ProgressPosition());
    showTrying();
    // The step holds the thread while the station is tried: the dialog is on the screen,
    // with what it tries, first.
    upkeep_.ShowDrawn(*this);
    const IdSearch::State s = search_.Step();
    progress_->setValue(search_.ProgressPosition());
    if (s == IdSearch::State::Running) {
        showTrying();
        // The pause of 80 ms returns control to the event loop, so a click on Cancel is handled
        // between two stations.
        timer_.start(80);
        return;
    }
    timer_.stop();
    // Anything but Found ends in reject, so an accepted dialog means that a station answered.
    if (s == IdSearch::State::Found) accept();
    else reject();
}

// The window flags give a title bar without a close button, so the user cannot end connect by
// closing this window. It is not modal and has no buttons of its own.
CConnectBusyDlg::CConnectBusyDlg(WindowUpkeep& upkeep, const platform::StringTable& strings, QWidget* view)
    : QDialog(view, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), upkeep_(upkeep), view_(view),
      text_(new QLabel(this)), bar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("ConnectBusy"));
    setWindowTitle(textOf(strings, StrPortTitle));
    setModal(false);
    bar_->setRange(0, 0);   // busy: connect has no steps to count
    bar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    text_->setMinimumWidth(320);
    layout->addWidget(text_);
    layout->addWidget(bar_);
}

void CConnectBusyDlg::ShowText(const QString& text)
{
    text_->setText(text);
    // The size must follow the new text before the position is worked out, because the centring
    // uses width() and height().
    adjustSize();
    // Without a view the window stays wherever it is.
    if (view_) {
        // Centred across the view, a third of its height above its middle.
        const QPoint origin = view_->mapToGlobal(QPoint(0, 0));
        // For a view of 800 by 600 and a window of 320 by 90, the corner lies 400 - 160 = 240
        // right of and 300 - 30 = 270 below the view's corner.
        move(origin.x() + view_->width() / 2 - width() / 2, origin.y() + view_->height() / 2 - height() / 3);
    }
    // Drawn at once, since the text would otherwise wait for the event loop while connect holds
    // the thread.
    upkeep_.ShowDrawn(*this);
}

QString CConnectBusyDlg::text() const { return text_->text(); }

} // namespace dorvik
