#include "diagram/dialogs/screens/ScreenEditorDialog.h"

#include "diagram/dialogs/ItemViewClicks.h"
#include "diagram/dialogs/screens/GlyphEditorDialog.h"
#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenStrings.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/MessageDialogs.h"
#include "diagram/model/StringIds.h"
#include "lcd/LcdCharacters.h"
#include "lcd/LcdTextEntry.h"
#include "platform/LineEditRule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <optional>

namespace dorvik {

namespace {

QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }

// The small picture of a block kind in the block list, 48 x 16: the kind's letters in a
// frame, filled for the second form of a kind (timers of modes 2, 3 and 6, mode-7
// counters, comparators of one input).
QIcon BlockListIcon(int image)
{
    struct Picture {
        int image;
        const char* letters;
        bool filled;
    };
    static constexpr std::array<Picture, 11> pictures{{{0, "T", false}, {1, "T", true}, {2, "C", false},
                                                       {3, "C", true}, {4, "RTC", false}, {5, "G", true},
                                                       {6, "G", false}, {9, "I", false}, {13, "M", false},
                                                       {14, "N", false}, {17, "X", false}}};
    QPixmap pixmap(48, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    for (const Picture& pic : pictures) {
        if (pic.image != image) continue;
        const QRect frame(8, 1, 31, 13);
        p.setPen(Qt::black);
        if (pic.filled) p.fillRect(frame, QColor(40, 40, 120));
        p.drawRect(frame);
        p.setPen(pic.filled ? Qt::white : Qt::black);
        QFont font = p.font();
        font.setPixelSize(10);
        font.setBold(true);
        p.setFont(font);
        p.drawText(frame, Qt::AlignCenter, QString::fromLatin1(pic.letters));
    }
    return QIcon(pixmap);
}

// The width a list needs to show each of `entries` whole: the widest entry as the list's
// own items draw it, its frame and room for a vertical scroll bar. The list is left empty.
int ListWidthFor(QListWidget& list, const QIcon& icon, const QStringList& entries)
{
    list.clear();
    for (const QString& entry : entries) list.addItem(new QListWidgetItem(icon, entry));
    int widest = 0;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, list.sizeHintForIndex(list.model()->index(row, 0)).width());
    list.clear();
    return widest + 2 * list.frameWidth() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
}

} // namespace

ScreenEditorDialog::ScreenEditorDialog(const Diagram& diagram, const CModelInfo* model,
                                       const ScreenEditorSupport& support, QWidget* parent)
    : QDialog(parent), support_(support), editor_(diagram, model, support.renderer)
{
    const platform::StringTable& s = *support.strings;
    setWindowTitle(text(s, StrScreenEditorTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // With large fonts the preview and the palettes take their larger layout and the
    // controls round them grow in step.
    const double k = support.largeFonts ? 1.2 : 1.0;
    const auto at = [k](int v) { return static_cast<int>(v * k); };
    const auto place = [at](QWidget* w, int x, int y, int width, int height) {
        w->setGeometry(at(x), at(y), at(width), at(height));
    };

    canvas_ = new ScreenCanvas(editor_, support.glyphFont, support.builtinGlyphs, this, support.largeFonts);
    canvas_->move(0, 0);

    auto* choice = new QLabel(text(s, StrScreenChoice), this);
    place(choice, 12, 8, 156, 18);
    combo_ = new QComboBox(this);
    place(combo_, 12, 28, 156, 24);
    for (const std::string& name : editor_.ScreenNames()) combo_->addItem(QString::fromStdString(name));

    shown_ = new QCheckBox(text(s, StrScreenShown), this);
    place(shown_, 12, 150, 170, 20);
    rowField_ = new QCheckBox(text(s, StrScreenRowField), this);
    place(rowField_, 12, 172, 170, 20);
    fixedRow_ = new QCheckBox(text(s, StrScreenFixedRow), this);
    place(fixedRow_, 12, 204, 170, 20);
    fixedText_ = new QLineEdit(this);
    place(fixedText_, 12, 226, 110, 24);
    applyText_ = new QPushButton(text(s, StrScreenApplyText), this);
    place(applyText_, 126, 226, 56, 24);
    auto* clear = new QPushButton(text(s, StrScreenClear), this);
    place(clear, 12, 262, 110, 26);

    auto* blocksLabel = new QLabel(text(s, StrScreenBlocks), this);
    blocks_ = new QListWidget(this);
    blocks_->setIconSize(QSize(48, 16));
    const auto blockEntry = [&s](const std::string& label, int modeStringId) {
        QString entry = QString::fromStdString(label);
        if (modeStringId) entry += QLatin1Char(' ') + text(s, modeStringId);
        return entry;
    };
    auto* valuesLabel = new QLabel(text(s, StrScreenValues), this);
    values_ = new QListWidget(this);
    const auto valueText = [&s](const ValueEntry& e) {
        return e.stringId ? text(s, e.stringId) : QString::fromStdString(e.literal);
    };
    // Both lists are as wide as the longest entry they can hold in this language and
    // font, so that every mode name and value name shows whole: each mode of each block
    // type, besides the rows of this diagram.
    QStringList blockEntries;
    QStringList valueEntries;
    for (const ItemType type : {ItemType::Input, ItemType::X, ItemType::Marker, ItemType::NMarker})
        for (const bool rows : {true, false})
            for (const ValueEntry& e : ScreenEditor::ValueEntriesOf(static_cast<int>(type), -1, rows))
                valueEntries << valueText(e);
    for (const ItemTypeInfo& type : AllItemTypes())
        for (std::size_t mode = 0; mode < type.modeNames.size(); ++mode) {
            blockEntries << blockEntry("B99", type.modeNames[mode]);
            for (const bool rows : {true, false})
                for (const ValueEntry& e : ScreenEditor::ValueEntriesOf(type.type, static_cast<int>(mode), rows))
                    valueEntries << valueText(e);
        }
    const std::vector<ScreenEditor::BlockRow> blockRows = editor_.BlockRows();
    for (const ScreenEditor::BlockRow& row : blockRows) blockEntries << blockEntry(row.label, row.modeStringId);
    const int blocksWidth = std::max(at(140), ListWidthFor(*blocks_, BlockListIcon(0), blockEntries));
    const int valuesWidth = std::max(at(140), ListWidthFor(*values_, QIcon(), valueEntries));
    const int blocksX = at(190);
    const int valuesX = blocksX + blocksWidth + at(8);
    const int buttonsX = valuesX + valuesWidth + at(12);
    blocksLabel->setGeometry(blocksX, at(8), blocksWidth, at(18));
    blocks_->setGeometry(blocksX, at(28), blocksWidth, at(196));
    valuesLabel->setGeometry(valuesX, at(8), valuesWidth, at(18));
    values_->setGeometry(valuesX, at(28), valuesWidth, at(196));
    for (const ScreenEditor::BlockRow& row : blockRows)
        blocks_->addItem(new QListWidgetItem(BlockListIcon(row.image), blockEntry(row.label, row.modeStringId)));

    auto* group = new QButtonGroup(this);
    const std::array<int, 3> pageTexts{StrPageCharacters, StrPageBuiltin, StrPageUser};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(text(s, pageTexts[static_cast<std::size_t>(i)]), this);
        place(radio, 190, 232 + 22 * i, 140, 20);
        group->addButton(radio, i);
        pages_[static_cast<std::size_t>(i)] = radio;
    }
    pages_[0]->setChecked(true);
    // The user glyph page is offered on a Chinese system only; both glyph pages need the
    // glyph font.
    pages_[2]->setVisible(support.language != DisplayLanguage::English);
    pages_[1]->setEnabled(support.glyphFont != nullptr);
    pages_[2]->setEnabled(support.glyphFont != nullptr);
    glyphButton_ = new QPushButton(text(s, StrEditUserGlyphs), this);
    glyphButton_->setGeometry(valuesX, at(232), at(140), at(26));
    glyphButton_->hide();
    auto* analog = analogButton_ = new QPushButton(text(s, StrAnalogSettings), this);
    analog->setGeometry(valuesX, at(266), at(140), at(26));
    analog->setEnabled(static_cast<bool>(support.analogSettings));

    auto* ok = new QPushButton(text(s, StrButtonOk), this);
    ok->setGeometry(buttonsX, at(20), at(88), at(28));
    ok->setDefault(true);
    auto* cancel = new QPushButton(text(s, StrButtonCancel), this);
    cancel->setGeometry(buttonsX, at(56), at(88), at(28));
    setFixedSize(std::max(at(590), buttonsX + at(100)), at(440));

    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (syncing_ || index < 0) return;
        editor_.SelectScreen(index);
        SyncControls();
        canvas_->update();
    });
    connect(shown_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) editor_.SetShown(on);
    });
    connect(rowField_, &QCheckBox::toggled, this, [this](bool on) {
        if (syncing_) return;
        editor_.SetRowField(on);
        FillValueList();
    });
    connect(fixedRow_, &QCheckBox::toggled, this, [this](bool on) {
        if (syncing_) return;
        editor_.SetFixedRow(on);
        SyncControls();
        canvas_->update();
    });
    platform::SetEditRule(fixedText_, [this](const QString& held, const QString& offered, int cursor) {
        return TakeFixedText(held, offered, cursor);
    });
    connect(fixedText_, &QLineEdit::textChanged, this, &ScreenEditorDialog::OnFixedTextEdited);
    connect(applyText_, &QPushButton::clicked, this, [this] {
        editor_.ApplyFixedText();
        canvas_->update();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        editor_.ClearScreen();
        canvas_->update();
    });
    HoldStillUnderClicks(*blocks_);
    HoldStillUnderClicks(*values_);
    blockInView_ = new CurrentRowInView(*blocks_);
    connect(blocks_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        editor_.SelectBlock(row);
        FillValueList();
    });
    connect(values_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item || !item->isSelected()) return;
        editor_.InsertValue(values_->row(item));
        canvas_->update();
        blockInView_->Keep();
        values_->setFocus();
    });
    connect(group, &QButtonGroup::idClicked, this, &ScreenEditorDialog::OnPage);
    connect(glyphButton_, &QPushButton::clicked, this, &ScreenEditorDialog::OnEditUserGlyphs);
    connect(analog, &QPushButton::clicked, this, [this] {
        if (support_.analogSettings && support_.analogSettings(this)) analogChanged_ = true;
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(canvas_, &ScreenCanvas::previewClicked, this, &ScreenEditorDialog::Refresh);
    connect(canvas_, &ScreenCanvas::paletteClicked, this, &ScreenEditorDialog::Refresh);

    blink_ = new QTimer(this);
    connect(blink_, &QTimer::timeout, this, &ScreenEditorDialog::OnTimer);
    blink_->start(400);
    SyncControls();
    canvas_->lower();
}

ScreenEditorDialog::~ScreenEditorDialog() = default;

void ScreenEditorDialog::ShowScreenOf(const CItemBase* block)
{
    if (!block) return;
    const std::vector<std::string> names = editor_.ScreenNames();
    for (std::size_t i = 0; i < names.size() && editor_.TextDisplayCount() > 0; ++i)
        if (names[i] == block->m_strLabel) combo_->setCurrentIndex(static_cast<int>(i));
}

void ScreenEditorDialog::SyncControls()
{
    syncing_ = true;
    combo_->setCurrentIndex(editor_.CurrentScreen());
    shown_->setChecked(editor_.Shown());
    rowField_->setChecked(editor_.RowField());
    fixedRow_->setChecked(editor_.FixedRow());
    fixedText_->setEnabled(editor_.FixedRow());
    applyText_->setEnabled(editor_.FixedRow());
    syncing_ = false;
}

void ScreenEditorDialog::FillValueList()
{
    const platform::StringTable& s = *support_.strings;
    values_->clear();
    for (const ValueEntry& e : editor_.ValueEntries())
        values_->addItem(e.stringId ? text(s, e.stringId) : QString::fromStdString(e.literal));
    // The block list shows its selected row; after a click on the list, once the click
    // (a double click) is over, so that the row stays under the pointer until then.
    blockInView_->Keep();
}

// After a press into the preview or the palette: the lists show what the editor selected.
void ScreenEditorDialog::Refresh()
{
    syncing_ = true;
    rowField_->setChecked(editor_.RowField());
    blocks_->setCurrentRow(editor_.SelectedBlock());
    if (editor_.SelectedBlock() < 0) blocks_->clearSelection();
    syncing_ = false;
    FillValueList();
    if (editor_.SelectedValue() >= 0) {
        values_->setCurrentRow(editor_.SelectedValue());
        values_->setFocus();
    }
}

// The fixed text takes the characters a display cell shows, each as the code that shows
// it ("é" as 133, never as the byte 0xE9), up to 11: each character as the user sees it
// is the display's own (an "e" and a combining accent are "é") or else its compatibility
// form (a full-width "Ａ" is "A", a half-width katakana the one its cell shows). A paste
// longer than the free cells puts in what fits, and a message names what was left out;
// a paste into a full text says so the same way, while a key typed there is refused
// without a word. An edit that brings a character no cell shows is refused, and a
// message names it as it was typed, saying what the user can do instead. The field's
// own undo keeps each step.
platform::EditTaken ScreenEditorDialog::TakeFixedText(const QString& held, const QString& offered, int cursor)
{
    const lcd::LcdTextTake take = lcd::TakeLcdText(held, offered, cursor, ScreenColumns - 1);
    platform::EditTaken taken{take.text, take.cursor, {}};
    int text = 0;
    QString named;
    if (!take.refused.isEmpty()) {
        // The user glyph page is offered on a Chinese system only: elsewhere the message
        // does not send the user there.
        text = pages_[2]->isVisibleTo(this) ? StrFixedTextNoCell : StrFixedTextNoCellPlain;
        named = take.refused;
    } else if (!take.leftOut.isEmpty() && !platform::ChangeIsOneKey(fixedText_)) {
        text = StrFixedTextLeftOut;
        named = take.leftOut;
    }
    if (text != 0) {
        taken.notice = [this, text, named = platform::NameTyped(named)] {
            CMessageDlg message;
            message.m_nText = text;
            message.m_args = {named.toStdString()};
            message.DoModal(*support_.messages);
        };
    }
    return taken;
}

void ScreenEditorDialog::OnFixedTextEdited(const QString& now)
{
    std::string codes;
    for (const char32_t c : now.toUcs4())
        if (const auto code = lcd::LcdCodeOfChar(c)) codes += static_cast<char>(*code);
    editor_.SetFixedText(codes);
}

void ScreenEditorDialog::OnPage(int page)
{
    editor_.SetPage(static_cast<PalettePage>(page));
    glyphButton_->setVisible(page == 2);
    canvas_->update();
}

void ScreenEditorDialog::OnTimer() { canvas_->Blink(); }

void ScreenEditorDialog::OnEditUserGlyphs()
{
    if (glyphRunner_) {
        glyphRunner_(*this);
    } else {
        GlyphEditorDialog dlg(editor_.UserGlyphs(), support_.glyphFont,
                              support_.language == DisplayLanguage::Traditional, support_.big5Table,
                              *support_.strings, *support_.messages, this, support_.largeFonts);
        if (dlg.exec() == QDialog::Accepted) editor_.TakeGlyphEdit(dlg.editor().Glyphs(), dlg.editor().Changed());
    }
    canvas_->update();
}

void ScreenEditorDialog::closeEvent(QCloseEvent* event)
{
    if (!editor_.AskOnClose()) {
        QDialog::closeEvent(event);
        return;
    }
    CYesNoCancelDlg ask;
    ask.m_nText = StrScreensChanged;
    ask.DoModal(*support_.messages);
    switch (ask.m_nResult) {
    case 2: // yes: written back as OK does
        event->accept();
        accept();
        break;
    case 1: // no
        event->accept();
        reject();
        break;
    default: event->ignore(); break;
    }
}

bool OpenScreenEditor(CMirelPCDoc& doc, const CItemBase* block, const ScreenEditorSupport& support, QWidget* parent)
{
    ScreenEditorDialog dlg(doc.m_diagram, doc.Model(), support, parent);
    dlg.ShowScreenOf(block);
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (dlg.AnalogSettingsChanged()) doc.m_bModified = true;
    if (!ok) return false;
    dlg.editor().WriteBack(doc.m_diagram);
    doc.PushUndo();
    doc.m_bModified = true;
    return true;
}

} // namespace dorvik
