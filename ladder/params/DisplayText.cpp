/*
 * Runs the editor window for the text screens: one tab per screen, a preview, a character palette,
 * field lists and a fixed first row. The constructor builds the widgets in buildWindow, then
 * SetupWindow fills and connects them. User actions change model_, after which refreshPreview or
 * showScreenState brings the window up to date. The model's edits reach the program tables in
 * CmOk, while CmCancel leaves them unwritten. Both stop the blink timer and end the dialog with
 * their own result code.
 */
#include "ladder/params/DisplayText.h"

#include "ladder/params/AngDispDialog.h"
#include "ladder/params/ParamTexts.h"
#include "ladder/params/TextScreenViews.h"
#include "ladder/program/ShellText.h"
#include "lcd/LcdTextEntry.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace selvan {

namespace {

constexpr int TitleText = 15000;
constexpr int FieldsGroupText = 15126;
constexpr int PaletteGroupText = 15127;
constexpr int CursorText = 15129;
constexpr int CloseQuestionText = 1042;
constexpr int CloseCaptionText = 1003;

const QColor LcdInk(0x1d, 0x26, 0x1a);
const QColor LcdPaper(0xc3, 0xd0, 0xa4);

QString ControlName(int id) { return QStringLiteral("Control%1").arg(id); }

// The tab text of screen i (0..14): "H1".."H9", "HA".."HF".
QString ScreenName(int i) { return QStringLiteral("H%1").arg(i + 1, 0, 16).toUpper(); }

} // namespace

// Keeps references to the tables, strings and messages, so all three must outlive the dialog.
// buildWindow has to come before SetupWindow, which uses the widgets it creates.
DisplayText::DisplayText(ProgramTables& tables, const platform::StringTable& strings,
                         platform::MessageSink& messages, int templateId, QWidget* parent)
    : QDialog(parent), tables_(tables), strings_(strings), messages_(messages),
      largeFonts_(templateId == TemplateLarge), model_(tables), lcdGlyphs_(LcdInk, LcdPaper),
      paletteGlyphs_(Qt::black, Qt::white)
{
    setObjectName(QStringLiteral("DisplayText"));
    setWindowTitle(text(TitleText));
    buildWindow(TextScreenEditorGridsFor(largeFonts_));
    SetupWindow();
}

DisplayText::~DisplayText() = default;

QString DisplayText::text(int id) const { return shellText(strings_, id); }

// Creates and lays out the widgets without filling the lists or tabs. Many captions are found by
// adding the control's identifier to 15000, so changing an identifier also changes which string is
// shown.
void DisplayText::buildWindow(const TextScreenEditorGrids& grids)
{
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(ControlName(TabsId));
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);

    lcd_ = new LcdPreviewView(model_, grids, lcdGlyphs_, this);
    palette_ = new CharPaletteView(grids, paletteGlyphs_, this);

    cursorLabel_ = new QLabel(this);
    cursorLabel_->setObjectName(QStringLiteral("CursorPosition"));
    modeBox_ = new QCheckBox(text(15000 + ModeBoxId), this);
    modeBox_->setObjectName(ControlName(ModeBoxId));
    rowFieldsBox_ = new QCheckBox(text(15000 + RowFieldsBoxId), this);
    rowFieldsBox_->setObjectName(ControlName(RowFieldsBoxId));

    auto* fields = new QGroupBox(text(FieldsGroupText), this);
    auto* fieldForm = new QFormLayout(fields);
    fieldForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (int i = 0; i < FieldListCount; ++i) {
        const int id = FieldListControlId[static_cast<std::size_t>(i)];
        auto* list = new QComboBox(fields);
        list->setObjectName(ControlName(id));
        list->setMinimumContentsLength(12);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lists_[static_cast<std::size_t>(i)] = list;
        fieldForm->addRow(text(15000 + id), list);
    }

    auto* fixedLabel = new QLabel(text(15000 + FixedRowEditId), this);
    fixedRowEdit_ = new QLineEdit(this);
    fixedRowEdit_->setObjectName(ControlName(FixedRowEditId));
    // The rule first: Enter, which the dialog's filter takes, stays the dialog's.
    platform::SetEditRule(fixedRowEdit_, [this](const QString& held, const QString& offered, int cursor) {
        return TakeFixedRow(held, offered, cursor);
    });
    // Qt calls the filter installed last first, so the dialog's filter sees a key press before any
    // filter that SetEditRule has put on the edit.
    fixedRowEdit_->installEventFilter(this);
    fixedLabel->setBuddy(fixedRowEdit_);
    fixedRowButton_ = new QPushButton(text(15000 + FixedRowButtonId), this);
    fixedRowButton_->setObjectName(ControlName(FixedRowButtonId));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one instead of OK.
    fixedRowButton_->setAutoDefault(false);
    clearButton_ = new QPushButton(text(15000 + ClearButtonId), this);
    clearButton_->setObjectName(ControlName(ClearButtonId));
    clearButton_->setAutoDefault(false);
    scalingButton_ = new QPushButton(text(15000 + ScalingButtonId), this);
    scalingButton_->setObjectName(ControlName(ScalingButtonId));
    scalingButton_->setAutoDefault(false);

    // The screen: preview and its options on the left, the field lists on the right,
    // the fixed first row and the screen buttons below.
    auto* left = new QVBoxLayout;
    left->addWidget(lcd_, 0, Qt::AlignLeft);
    left->addWidget(cursorLabel_);
    left->addSpacing(6);
    left->addWidget(modeBox_);
    left->addWidget(rowFieldsBox_);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addSpacing(12);
    top->addWidget(fields, 1);

    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(fixedLabel);
    fixedRow->addWidget(fixedRowEdit_, 1);
    fixedRow->addWidget(fixedRowButton_);
    fixedRow->addSpacing(16);
    fixedRow->addWidget(clearButton_);
    fixedRow->addWidget(scalingButton_);

    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::StyledPanel);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(top);
    pageLayout->addLayout(fixedRow);

    auto* characters = new QGroupBox(text(PaletteGroupText), this);
    auto* characterLayout = new QHBoxLayout(characters);
    characterLayout->addWidget(palette_, 0, Qt::AlignHCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    // OK and Cancel go to the dialog's own handlers, which stop the timer and choose the result
    // code, and not to QDialog's accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &DisplayText::CmOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &DisplayText::CmCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(page);
    layout->addSpacing(10);
    layout->addWidget(characters);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Fills the tabs and lists before connecting them, so that adding entries does not call into the
// model. The last call shows the state of the current screen.
void DisplayText::SetupWindow()
{
    for (int i = 0; i < TextScreenCount; ++i) tabs_->addTab(ScreenName(i));
    tabs_->setCurrentIndex(0);
    for (int i = 0; i < FieldListCount; ++i) {
        QComboBox* list = lists_[static_cast<std::size_t>(i)];
        // ChooseListItem receives the entry's index, so the entries must stay in the order
        // ListItems gives them.
        for (const FieldListItem& item : ListItems(model_.Lists(), static_cast<FieldList>(i)))
            list->addItem(QString::fromStdString(item.text));
        // A combo box selects its first entry when it is filled; -1 leaves it with nothing chosen
        // until the user picks a field.
        list->setCurrentIndex(-1);
        // activated is also emitted when the current entry is picked again, so the same field can
        // be chosen twice in a row.
        connect(list, &QComboBox::activated, this, [this, i](int item) {
            model_.ChooseListItem(static_cast<FieldList>(i), item);
            refreshPreview();
        });
    }

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        model_.SelectScreen(index);
        showScreenState();
    });
    // clicked is used because setChecked does not emit it. With toggled, showScreenState would
    // flip the model's option again whenever it updated the box. The box takes its final state
    // from the model.
    connect(modeBox_, &QCheckBox::clicked, this, [this] {
        model_.ToggleMode1();
        showScreenState();
    });
    connect(rowFieldsBox_, &QCheckBox::clicked, this, [this] {
        model_.ToggleRowFields();
        showScreenState();
    });
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        model_.ClearScreen();
        refreshPreview();
    });
    connect(fixedRowButton_, &QPushButton::clicked, this, &DisplayText::CmFixedRow);
    connect(scalingButton_, &QPushButton::clicked, this, &DisplayText::CmAnalogScaling);
    connect(lcd_, &CellGridView::cellClicked, this, [this](int column, int row) {
        model_.ClickLcdCell(GridCell{column, row});
        refreshPreview();
    });
    connect(palette_, &CellGridView::cellClicked, this, [this](int column, int row) {
        model_.ClickPaletteCell(GridCell{column, row});
        refreshPreview();
    });

    blinkTimer_.setInterval(BlinkPeriodMs);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { EvTimer(BlinkTimerId); });
    blinkTimer_.start();
    showScreenState();
}

// Needed when the screen or one of its two options has changed, because both boxes belong to the
// current screen. For changes to the cells alone, refreshPreview is enough.
void DisplayText::showScreenState()
{
    const int screen = model_.CurrentScreen();
    modeBox_->setChecked(model_.Mode1(screen));
    rowFieldsBox_->setChecked(model_.RowFields(screen));
    refreshPreview();
}

void DisplayText::refreshPreview()
{
    const TextCell cursor = model_.Cursor();
    // The model counts from 0 and the label from 1, row first: row 0, column 4 is shown as 1 and
    // 5.
    cursorLabel_->setText(QString::fromStdString(platform::formatMessageText(
        strings_.text(CursorText), {std::to_string(cursor.row + 1), std::to_string(cursor.column + 1)})));
    lcd_->update();
}

// The fixed row takes the characters a display cell shows, each as the code that shows
// it, up to its cells: each character as the user sees it is the display's own (an "e"
// and a combining accent are "é") or else its compatibility form (a full-width "Ａ" is
// "A", a half-width katakana the one its cell shows). A paste longer than the free cells
// puts in what fits, and a message names what was left out; a paste into a full row says
// so the same way, while a key typed there is refused without a word. An edit (typed,
// pasted, dropped) that brings any other character is refused whole: the text before it
// stays, with the field's undo steps, and a message names the character as it was typed.
platform::EditTaken DisplayText::TakeFixedRow(const QString& held, const QString& offered, int cursor)
{
    // Works on the text held before the edit and the text offered by it, and returns the text to
    // keep with its cursor. FixedRowCapacity limits how many cells the result may fill.
    const lcd::LcdTextTake take = lcd::TakeLcdText(held, offered, cursor, FixedRowCapacity);
    platform::EditTaken taken{take.text, take.cursor, {}};
    // A refused character is reported ahead of text that did not fit, so one edit gives at most
    // one message.
    if (!take.refused.isEmpty()) {
        // The notice is called after this function has returned, so it holds its own copy of the
        // text instead of a reference to the local take.
        taken.notice = [this, typed = take.refused] { RefuseCharacter(typed); };
    } else if (!take.leftOut.isEmpty() && !platform::ChangeIsOneKey(fixedRowEdit_)) {
        taken.notice = [this, named = platform::NameTyped(take.leftOut)] {
            messages_.show(ParamText::Notice(FixedRowLeftOutText, {named.toStdString()}));
        };
    }
    return taken;
}

// Shared by the edit rule and CmFixedRow, so a character is refused with the same message while
// editing and when the row is applied.
void DisplayText::RefuseCharacter(const QString& typed)
{
    messages_.show(ParamText::Notice(FixedRowRefusedText, {platform::NameTyped(typed).toStdString()}));
}

void DisplayText::CmFixedRow()
{
    // Composing first joins a letter and its combining accent into one code point, so the pair is
    // looked up as a single character.
    const FixedRowCodes codes =
        FixedRowCodesOf(fixedRowEdit_->text().normalized(QString::NormalizationForm_C).toStdU32String());
    if (codes.refused) {
        // The refused character is one UTF-32 code point; fromUcs4 also handles those that need
        // two QChar units. Returning here leaves the model's fixed row untouched.
        RefuseCharacter(QString::fromUcs4(&*codes.refused, 1));
        return;
    }
    if (model_.ApplyFixedRow(codes.codes)) refreshPreview();
}

// Runs at each blink period. Only the preview is repainted, since the cursor has not moved and its
// label stays right.
void DisplayText::EvTimer(int id)
{
    if (id != BlinkTimerId) return;
    model_.ToggleBlink();
    lcd_->update();
}

// This dialog is given the program tables themselves, not model_, so it works outside the screen
// edits that CmOk writes back. exec blocks until it is closed.
void DisplayText::CmAnalogScaling()
{
    AngDispDialog scaling(tables_, strings_, this);
    scaling.exec();
}

// The write-back comes before done, while the dialog is still running. It is the one place here
// where the model's edits are stored in the tables.
void DisplayText::CmOk()
{
    model_.WriteBack(tables_);
    blinkTimer_.stop();
    done(ResultOk);
}

void DisplayText::CmCancel()
{
    blinkTimer_.stop();
    done(ResultCancel);
}

// Escape reaches a QDialog through reject, so it takes the same path as the Cancel button: the
// timer stops and the result is ResultCancel, without the question that closeEvent asks.
void DisplayText::reject() { CmCancel(); }

// Handles the window's close button. Unchanged screens close at once as a cancel; otherwise Yes
// stores the edits, No drops them, and any other answer keeps the dialog open.
void DisplayText::closeEvent(QCloseEvent* event)
{
    if (!model_.Modified()) {
        CmCancel();
        event->accept();
        return;
    }
    platform::Message question;
    question.textId = CloseQuestionText;
    question.captionId = CloseCaptionText;
    question.icon = platform::MessageIcon::Question;
    question.buttons = platform::MessageButtons::YesNoCancel;
    question.defaultAnswer = platform::MessageAnswer::No;
    switch (messages_.show(question)) {
    case platform::MessageAnswer::Yes: CmOk(); break;
    case platform::MessageAnswer::No: CmCancel(); break;
    // Ignoring the event keeps the window open, and the return skips the accept below, which would
    // close it after all.
    default: event->ignore(); return;
    }
    event->accept();
}

bool DisplayText::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the fixed-row edit applies the row instead of closing the dialog.
    if (watched == fixedRowEdit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmFixedRow();
            // Returning true stops the key here; otherwise it could go on to the dialog and press
            // its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace selvan
