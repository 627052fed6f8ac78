/*
 * Shows the state of a CoilEditModel as a Qt dialog and passes the user's actions back to it. A
 * signal handler typically calls one model method and then Sync(), which copies the model's state
 * into the widgets, so the window makes no decisions about coils itself. Widgets common to all
 * kinds sit in one map by control identifier, and each parameter page in the stack has a map of
 * its own. While the model asks for it, a timer drives the live values along the same path.
 */
#include "ladder/params/CoilOutEdit.h"

#include "ladder/params/CoilPageWidgets.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/ParamWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace selvan {

namespace {
// String numbers of the window's own captions.
constexpr int TitleText = 5101;
constexpr int NumberText = 5102;
constexpr int FunctionText = 5105;
constexpr int FunctionNames = 5106;   // coil, set, reset, pulse: 5106..5109
constexpr int ModeCaptionText = 5110;

int kindName(char letter)
{
    switch (letter) {
    case 'Q': return 5116;
    case 'Y': return 5117;
    case 'M': return 5118;
    case 'T': return 5119;
    case 'C': return 5120;
    case 'R': return 5121;
    case 'G': return 5122;
    case 'H': return 5126;
    case 'P': return 5127;
    case 'L': return 5128;
    // Also the name of the blank kind, which BuildCommon() passes as a space.
    default: return 5129;
    }
}
} // namespace

CoilOutEdit::CoilOutEdit(CoilEditContext context, int tab, int number, int function, bool editExisting,
                         QWidget* parent)
    : QDialog(parent), model_(context, tab, number, function, editExisting)
{
    setObjectName(QStringLiteral("CoilOutEdit"));
    setWindowTitle(ResourceText(context.Strings, TitleText));
    // This has to come first: it creates the tab bar and installs the dialog's layout, which is
    // fetched again below to append the remaining parts.
    BuildCommon(context.Strings);
    BuildPages(context.Strings);
    PictureRule::TellThrough(this, context.Messages);

    repaired_ = new QLabel(ResourceText(context.Strings, ParamText::RecordRepaired), this);
    repaired_->setObjectName(QStringLiteral("RecordRepaired"));
    repaired_->setWordWrap(true);
    repaired_->setStyleSheet(QStringLiteral("QLabel { color: #8a5a00; background: #fff4d6; "
                                            "border: 1px solid #e0c070; padding: 4px; }"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CoilOutEdit::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CoilOutEdit::reject);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(line);
    layout->addWidget(stack_, 1);
    layout->addWidget(repaired_);
    layout->addWidget(buttons);

    live_.setInterval(400);
    connect(&live_, &QTimer::timeout, this, [this] {
        // Tick() changes only the model; without the Sync() after it the new values would not
        // appear.
        model_.Tick();
        Sync();
    });
    // Connected only after the tabs exist. Adding the first tab to a bar emits currentChanged, and
    // SelectTab() would then replace the number and function the dialog was opened with.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        model_.SelectTab(i);
        Sync();
    });
    // The widgets are still in their initial state here; this first call also starts the live
    // timer when the model wants it.
    Sync();
    // In a read-only dialog the number list is disabled and cannot take the focus, so Qt's default
    // applies.
    if (QWidget* list = control(CoilCtl::Number); list && list->isEnabled()) list->setFocus();
}

void CoilOutEdit::BuildCommon(const platform::StringTable& strings)
{
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("c101"));
    tabs_->setExpanding(false);
    for (const auto& caption : model_.TabCaptions()) {
        const int i = tabs_->addTab(QString::fromStdString(caption));
        // A caption of three characters is the quoted space of the blank kind; the others are the
        // kind letter alone.
        tabs_->setTabToolTip(i, ResourceText(strings, kindName(caption.size() == 3 ? ' ' : caption[0])));
    }

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    numberCaption_ = new QLabel(ResourceText(strings, NumberText), this);
    grid->addWidget(numberCaption_, 0, 0);
    auto* numberRow = new QHBoxLayout;
    auto* letter = MakeLabel(common_, CoilCtl::KindLetter, this);
    StyleKindLetter(letter);
    numberRow->addWidget(letter);
    auto* number = MakeCombo(common_, CoilCtl::Number, this, [this](int i) {
        model_.Select(CoilCtl::Number, i);
        Sync();
    });
    // Editable, so that a number can be typed as well as chosen. NoInsert below keeps Enter from
    // adding the typed text to the list, whose positions stand for block numbers.
    number->setEditable(true);
    NoInlineCompletion(number);
    number->setInsertPolicy(QComboBox::NoInsert);
    number->setMinimumContentsLength(3);
    connect(number, &QComboBox::editTextChanged, this,
            [this](const QString& t) { model_.SetText(CoilCtl::Number, t.toStdString()); });
    numberRow->addWidget(number);
    numberRow->addWidget(MakeLabel(common_, CoilCtl::NumberHint, this));
    numberRow->addStretch(1);
    grid->addLayout(numberRow, 0, 1);

    functionCaption_ = new QLabel(ResourceText(strings, FunctionText), this);
    grid->addWidget(functionCaption_, 1, 0);
    auto* functions = new QHBoxLayout;
    for (int f = 0; f < 4; ++f) {
        // Counts on the four function identifiers being consecutive, 116 to 119, in the order of
        // the caption strings.
        const int id = CoilCtl::FunctionPlain + f;
        auto* radio = new QRadioButton(ResourceText(strings, FunctionNames + f), this);
        radio->setObjectName(QStringLiteral("c%1").arg(id));
        // clicked is emitted for the user's action only, not when Sync() sets the check mark, so
        // the update does not come back as a new choice.
        connect(radio, &QRadioButton::clicked, this, [this, id] {
            model_.Click(id);
            Sync();
        });
        common_[id] = radio;
        functions->addWidget(radio);
    }
    functions->addStretch(1);
    grid->addLayout(functions, 1, 1);

    modeCaption_ = new QLabel(ResourceText(strings, ModeCaptionText), this);
    grid->addWidget(modeCaption_, 2, 0);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(MakeCombo(common_, CoilCtl::Mode, this, [this](int i) {
        model_.Select(CoilCtl::Mode, i);
        Sync();
    }));
    modeRow->addWidget(MakeLabel(common_, CoilCtl::ModeHint, this));
    modeRow->addStretch(1);
    grid->addLayout(modeRow, 2, 1);
    auto* description = MakeLabel(common_, CoilCtl::ModeText, this);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines is kept at all times, so the controls below do not jump when a shorter
    // description replaces a longer one.
    description->setMinimumHeight(description->fontMetrics().lineSpacing() * 3);
    description->setMinimumWidth(420);
    grid->addWidget(description, 3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addSpacing(4);
    layout->addLayout(grid);
}

void CoilOutEdit::BuildPages(const platform::StringTable& strings)
{
    stack_ = new QStackedWidget(this);
    // The key '0' stands for the empty page shared by the kinds without a page of their own, and
    // the space for the blank kind. The keys must cover every result of PageKey(), because Sync()
    // looks the page up with at(), which throws on a missing key.
    for (const char key : std::string_view("TCGRPL0 ")) {
        Page& page = pages_[key];
        switch (key) {
        case 'T': page.Widget = BuildTimerPage(page.Widgets, strings); break;
        case 'C': page.Widget = BuildCounterPage(page.Widgets, strings); break;
        case 'G': page.Widget = BuildComparatorPage(page.Widgets); break;
        case 'R': page.Widget = BuildClockPage(page.Widgets); break;
        case 'P': page.Widget = BuildPwmPage(page.Widgets, strings); break;
        case 'L': page.Widget = BuildLinkPage(page.Widgets); break;
        case ' ': page.Widget = BuildNoCoilPage(strings); break;
        // Created without a parent; the stack takes ownership when the page is added.
        default: page.Widget = new QWidget; break;
        }
        page.Widget->setObjectName(QStringLiteral("page%1").arg(key == ' ' ? QChar('_') : QChar(key)));
        stack_->addWidget(page.Widget);
    }
}

char CoilOutEdit::PageKey(char kind)
{
    // H, Q, Y and M end up on the empty page.
    return std::string_view("TCGRPL ").find(kind) == std::string_view::npos ? '0' : kind;
}

QWidget* CoilOutEdit::control(int id) const
{
    // Common widgets win. Otherwise only the page of the current kind is searched, since the same
    // identifier can belong to a different widget on another page.
    if (const auto it = common_.find(id); it != common_.end()) return it->second;
    const auto page = pages_.find(PageKey(model_.Kind()));
    if (page == pages_.end()) return nullptr;
    const auto it = page->second.Widgets.find(id);
    return it == page->second.Widgets.end() ? nullptr : it->second;
}

void CoilOutEdit::Sync()
{
    {
        // Setting the index would otherwise emit currentChanged and call SelectTab(), which resets
        // number and function.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(model_.Tab());
        tabs_->setEnabled(model_.TabsEnabled());
    }
    const Page& page = pages_.at(PageKey(model_.Kind()));
    stack_->setCurrentWidget(page.Widget);
    for (const auto& [id, widget] : common_) ShowControlState(widget, model_.Control(id));
    // Only the visible page is refreshed. The others may be out of date, which does no harm
    // because every change of tab is followed by a Sync().
    for (const auto& [id, widget] : page.Widgets) ShowControlState(widget, model_.Control(id));
    // These captions have no identifier in the model, so each follows the visibility of the
    // control it describes.
    numberCaption_->setVisible(model_.Control(CoilCtl::Number).Visible);
    functionCaption_->setVisible(model_.Control(CoilCtl::FunctionPlain).Visible);
    modeCaption_->setVisible(model_.Control(CoilCtl::Mode).Visible);
    repaired_->setVisible(model_.RecordRepaired());

    // Starting an active QTimer restarts its interval, so it is started only when idle; otherwise
    // frequent user actions could keep putting off the next tick.
    if (model_.TimerRunning() && !live_.isActive()) live_.start();
    if (!model_.TimerRunning()) live_.stop();
    // Taking the request clears it. If it stayed set, the next Sync() would pull the focus back to
    // that field.
    if (const int focus = model_.TakeFocusRequest()) FocusField(focus);
}

void CoilOutEdit::FocusField(int id)
{
    QWidget* widget = control(id);
    // Null when the current page has no widget for the identifier.
    if (!widget) return;
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
    // A combo box has a line edit only when it is editable, hence the second test.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
}

void CoilOutEdit::accept()
{
    if (!model_.Ok()) {
        // Shows what the refusal left in the model and moves the focus to the field at fault.
        Sync();
        return;
    }
    live_.stop();
    QDialog::accept();
}

void CoilOutEdit::reject()
{
    // Escape and closing the window arrive here too. Ok() is not called, so the model writes no
    // record.
    live_.stop();
    QDialog::reject();
}

} // namespace selvan
