/*
 * Builds the controls of one analog channel and passes their clicks on as the box's own signals,
 * without changing a value itself. The owner reacts to a signal and then calls ShowValue or
 * ShowState to bring the display up to date. Qt's parent links own all the controls, so there is
 * nothing to delete. The on and off boxes are optional, and their null pointers mark a channel
 * without them.
 */
#include "ladder/sim/AnalogChannelBox.h"

#include "ladder/sim/SimDialogBase.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace selvan {

namespace {
QPushButton* makeButton(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(SimDialogBase::ControlName("Button", id));
    // Inside a dialog a push button is auto-default, and Enter would press it. With tab focus
    // only, a mouse click leaves the keyboard focus where it was.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
} // namespace

AnalogChannelBox::AnalogChannelBox(const SimAnaInControls& ids, bool withBoxes, const AnalogChannelTexts& texts,
                                   QWidget* parent)
    : QGroupBox(texts.title, parent), edit_(new QLineEdit(this)), mark_(new QLabel(this)),
      cursor_(makeButton(texts.cursor, ids.cursorButton, this)), down_(makeButton(texts.down, ids.downButton, this)),
      up_(makeButton(texts.up, ids.upButton, this))
{
    // The edit and the mark share one fixed-width font, so a caret at character 2 of the mark
    // stands under character 2 of the value.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(fixed.pointSizeF() * 1.25);
    edit_->setObjectName(SimDialogBase::ControlName("Edit", ids.edit));
    edit_->setReadOnly(true);
    edit_->setFocusPolicy(Qt::NoFocus);
    edit_->setFont(fixed);
    edit_->setTextMargins(4, 0, 0, 0);
    edit_->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0.00 V")) + 20);
    mark_->setObjectName(SimDialogBase::ControlName("Mark", ids.cursorMark));
    mark_->setFont(fixed);
    // Under the edit's text: its frame, its margin and the line edit's own inset.
    mark_->setContentsMargins(4 + 2 + 1, 0, 0, 0);
    mark_->setStyleSheet(QStringLiteral("color: #c00000;"));

    auto* grid = new QGridLayout(this);
    // Without this the layout's default gap would separate the mark from the digit it points at.
    grid->setVerticalSpacing(0);
    grid->addWidget(edit_, 0, 0);
    grid->addWidget(mark_, 1, 0);
    for (QPushButton* b : {down_, up_}) b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    auto* steps = new QHBoxLayout;
    steps->setSpacing(4);
    steps->addWidget(cursor_);
    steps->addWidget(down_);
    steps->addWidget(up_);
    grid->addLayout(steps, 0, 1);
    connect(cursor_, &QPushButton::clicked, this, &AnalogChannelBox::CursorClicked);
    connect(down_, &QPushButton::clicked, this, &AnalogChannelBox::DownClicked);
    connect(up_, &QPushButton::clicked, this, &AnalogChannelBox::UpClicked);

    if (withBoxes) {
        on_ = new QCheckBox(texts.on, this);
        off_ = new QCheckBox(texts.off, this);
        on_->setObjectName(SimDialogBase::ControlName("Box", ids.onBox));
        off_->setObjectName(SimDialogBase::ControlName("Box", ids.offBox));
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(on_);
        boxes->addWidget(off_);
        boxes->addStretch(1);
        grid->addLayout(boxes, 1, 1);
        // The clicked signal is used because setChecked does not emit it, so ShowState cannot
        // trigger these signals in turn.
        connect(on_, &QCheckBox::clicked, this, &AnalogChannelBox::OnClicked);
        connect(off_, &QCheckBox::clicked, this, &AnalogChannelBox::OffClicked);
    }
}

void AnalogChannelBox::ShowValue(const QString& value, const QString& mark)
{
    edit_->setText(value);
    mark_->setText(mark);
}

void AnalogChannelBox::ShowState(bool on)
{
    if (!on_) return;
    // A click has already toggled its own box; setting both restores the rule that exactly one is
    // checked.
    on_->setChecked(on);
    off_->setChecked(!on);
}

void AnalogChannelBox::SetPresent(bool present)
{
    for (QWidget* w : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(cursor_), static_cast<QWidget*>(down_),
                       static_cast<QWidget*>(up_), static_cast<QWidget*>(mark_)})
        w->setEnabled(present);
    if (on_) {
        on_->setEnabled(present);
        off_->setEnabled(present);
    }
    // The mark is cleared but not brought back when the channel returns; that takes another
    // ShowValue.
    if (!present) mark_->setText(QString());
}

} // namespace selvan
