/*
 * Puts a window around GlyphEditor: a slot view that draws and selects, and a dialog with a text
 * field and buttons. Both work on the one editor_ object, which the view holds by reference. The
 * editor sends no signals, so each handler that changes it must also ask the view to repaint. OK
 * and Cancel only close the dialog with their result; neither copies the glyphs back to the array
 * passed in.
 */
#include "diagram/dialogs/screens/GlyphEditorDialog.h"

#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenStrings.h"
#include "diagram/model/StringIds.h"
#include "platform/LineEditRule.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dorvik {

namespace {
QString text(const platform::StringTable& s, int id) { return QString::fromStdString(s.text(id)); }
} // namespace

GlyphSlotsView::GlyphSlotsView(GlyphEditor& editor, QWidget* parent, bool largeFonts)
    : QWidget(parent), editor_(editor), large_(largeFonts)
{
    // Without tracking, move events come only while a button is down, and the pointer would not
    // change shape when merely passing over a slot.
    setMouseTracking(true);
    // Left and top margins, two rows of 20 slots at SlotRect's spacing, then a margin of 10 and 6:
    // 540 by 84 here, 465 by 70 for normal fonts. The numbers must change together with those in
    // SlotRect.
    if (large_) setFixedSize(50 + 24 * 20 + 10, 30 + 24 * 2 + 6);
    else setFixedSize(15 + 22 * 20 + 10, 20 + 22 * 2 + 6);
}

// Painting, clicking and the pointer shape all take their geometry from here, so they agree. Slot
// 27 is column 7 of row 1: at (169,42) with normal fonts, at (218,54) with large ones. The cells
// are 20 wide and the spacing is 22 or 24, so a gap remains that belongs to no slot.
QRect GlyphSlotsView::SlotRect(int slot, bool largeFonts)
{
    if (largeFonts) return {50 + 24 * (slot % 20), 30 + 24 * (slot / 20), 20, 20};
    return {15 + 22 * (slot % 20), 20 + 22 * (slot / 20), 20, 20};
}

void GlyphSlotsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int s = 0; s < static_cast<int>(UserGlyphCount); ++s) {
        const QRect cell = SlotRect(s, large_);
        p.drawImage(cell.topLeft(), GlyphPicture(editor_.Glyphs()[static_cast<std::size_t>(s)], QSize(20, 20),
                                                 QPoint(2, 2)));
    }
    const QRect cur = SlotRect(editor_.Slot(), large_);
    // The cursor is a bar over the lowest two pixel rows of the cell, drawn after the glyphs so
    // that they do not cover it.
    p.fillRect(QRect(cur.x(), cur.y() + 18, 20, 2), blink_ ? Qt::black : Qt::white);
}

void GlyphSlotsView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // A click in a gap or margin matches no slot and leaves the cursor where it was.
    for (int s = 0; s < static_cast<int>(UserGlyphCount); ++s)
        if (SlotRect(s, large_).contains(pt)) {
            editor_.SelectSlot(s);
            break;
        }
    update();
}

void GlyphSlotsView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    bool over = false;
    for (int s = 0; s < static_cast<int>(UserGlyphCount) && !over; ++s) over = SlotRect(s, large_).contains(pt);
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

GlyphEditorDialog::GlyphEditorDialog(const std::array<UserGlyph, UserGlyphCount>& glyphs, const GlyphFont* font,
                                     bool traditional, const std::filesystem::path& big5Table,
                                     const platform::StringTable& strings, platform::MessageSink& messages,
                                     QWidget* parent, bool largeFonts)
    : QDialog(parent), editor_(glyphs, font, traditional, big5Table), messages_(messages)
{
    setWindowTitle(text(strings, StrGlyphEditorTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The view keeps a reference to editor_, which is already built by the initializer list.
    slots_ = new GlyphSlotsView(editor_, this, largeFonts);
    edit_ = new QLineEdit(this);
    clear_ = new QPushButton(text(strings, StrGlyphClear), this);
    fetch_ = new QPushButton(text(strings, StrGlyphFetch), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(text(strings, StrButtonOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(text(strings, StrButtonCancel), QDialogButtonBox::RejectRole);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text(strings, StrGlyphText), this));
    row->addWidget(edit_, 1);
    row->addWidget(fetch_);
    row->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(slots_);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // The edit takes no more than the relay's 48 bytes: of a change too long, what fits,
    // keeping the edit's undo.
    platform::SetEditRule(edit_, [this](const QString& held, const QString& offered, int cursor) {
        return platform::TakeWhatFits(held, offered, cursor,
                                      [this](const QString& text) { return editor_.FitsEdit(text.toStdString()); });
    });
    connect(fetch_, &QPushButton::clicked, this, &GlyphEditorDialog::OnFetchText);
    connect(clear_, &QPushButton::clicked, this, &GlyphEditorDialog::OnClear);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &GlyphEditorDialog::OnTimer);
    // The dialog owns the timer as its parent, so the 400 ms ticks end with the dialog.
    timer->start(400);
    // Enter in the text field then fetches the typed characters instead of closing the dialog
    // through OK.
    fetch_->setDefault(true);
}

void GlyphEditorDialog::OnTimer() { slots_->Blink(); }

void GlyphEditorDialog::OnClear()
{
    // The editor moves on after clearing, so pressing the button repeatedly empties one slot after
    // another.
    editor_.ClearSlot();
    slots_->update();
}

void GlyphEditorDialog::OnFetchText()
{
    if (editor_.Fetch(edit_->text().toStdString()) == GlyphFetchResult::ShortTable) {
        platform::Message m;
        m.textId = StrFileMissing;
        messages_.show(m);
    }
    // The field is emptied whatever the fetch returned, ready for the next characters; the slot
    // cursor already stands after the last glyph placed.
    edit_->clear();
    slots_->update();
}

} // namespace dorvik
