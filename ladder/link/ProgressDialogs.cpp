#include "ladder/link/ProgressDialogs.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvan {

SPEEDDialog::SPEEDDialog(QWidget* parent, bool caption)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | (caption ? Qt::WindowTitleHint : Qt::WindowFlags()))
{
    setObjectName(QStringLiteral("SPEEDDialog"));
    setModal(false);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("Control101"));
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Control102"));
    gauge_->setMinimumWidth(text_->fontMetrics().averageCharWidth() * 44);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(gauge_);
}

void SPEEDDialog::Open(const QString& text, int steps)
{
    // A box that is up already (the next phase of a transfer) is re-captioned in place:
    // it is not hidden and shown again, and it is drawn once, whole, with the gauge at 0
    // (the gauge's own repaint on its new value is held back, as in Step).
    const bool shown = isVisible();
    const bool held = gauge_->testAttribute(Qt::WA_UpdatesDisabled);
    gauge_->setAttribute(Qt::WA_UpdatesDisabled, true);
    setWindowTitle(text);
    text_->setText(text);
    gauge_->setRange(0, steps > 0 ? steps : 1);
    gauge_->setValue(0);
    gauge_->setAttribute(Qt::WA_UpdatesDisabled, held);
    steps_ = 0;
    if (!shown) {
        show();
        raise();
    } else if (text_->sizeHint().width() > text_->width()) {
        layout()->activate();   // a wider caption widens the box before it is drawn
    }
    repaint();
    painted_.start();
}

bool SPEEDDialog::Step()
{
    if (steps_ < gauge_->maximum()) ++steps_;
    // A transfer steps the gauge before each of some 300 frames: it is drawn at most
    // every repaint interval, and when it is full. The gauge's own repaint on a new value
    // is held back (it judges by whole pixels and misses the blended end of the bar), so
    // that a step draws the gauge once, whole.
    if (steps_ != gauge_->maximum() && painted_.isValid() && painted_.elapsed() < repaintInterval_.count())
        return false;
    const bool held = gauge_->testAttribute(Qt::WA_UpdatesDisabled);
    gauge_->setAttribute(Qt::WA_UpdatesDisabled, true);
    gauge_->setValue(steps_);
    gauge_->setAttribute(Qt::WA_UpdatesDisabled, held);
    if (!held) gauge_->repaint();
    painted_.start();
    return true;
}

void SPEEDDialog::ShowText(const QString& text)
{
    text_->setText(text);
    text_->repaint();
}

SPEED2Dialog::SPEED2Dialog(std::function<void()> cancel, const QString& cancelText, QWidget* parent)
    : SPEEDDialog(parent, true), cancel_(std::move(cancel))
{
    setObjectName(QStringLiteral("SPEED2Dialog"));
    // The search lets queued input run between its tries: only this box takes it, so
    // that no other command starts inside the search.
    setWindowModality(Qt::ApplicationModal);
    auto* button = new QPushButton(cancelText, this);
    button->setObjectName(QStringLiteral("Control2"));
    connect(button, &QPushButton::clicked, this, [this] { cancel_(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void SPEED2Dialog::done(int)
{
    // Hidden while the search goes on, the box would leave no way to cancel it, and the
    // window it keeps out would take commands inside the search.
    cancel_();
}

} // namespace selvan
