#include "diagram/link/TransferProgressDlg.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QRegion>
#include <QVBoxLayout>

namespace dorvik {

CTransferProgressDlg::CTransferProgressDlg(const platform::StringTable& strings, QWidget* view, WindowUpkeep& upkeep)
    : QDialog(view, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), strings_(strings), view_(view),
      upkeep_(upkeep), caption_(new QLabel(this)), bar_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TransferProgress"));
    setWindowTitle(QString::fromStdString(strings.text(StrTransferTitle)));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    caption_->setMinimumWidth(320);
    layout->addWidget(caption_);
    layout->addWidget(bar_);
}

void CTransferProgressDlg::Show()
{
    painted_.invalidate();   // the first step after showing is painted
    if (isVisible()) {
        activateWindow();
        return;
    }
    // It comes up with its first position: what it showed last time is not shown.
    showing_ = true;
}

void CTransferProgressDlg::SetCaption(int textId)
{
    caption_->setText(QString::fromStdString(strings_.text(textId)));
}

void CTransferProgressDlg::SetRange(int low, int high)
{
    bar_->setRange(low, high);
    painted_.invalidate();   // a new step of the transfer: its first position is painted
}

void CTransferProgressDlg::SetPos(int pos)
{
    if (showing_) {
        showing_ = false;
        bar_->setValue(pos);
        adjustSize();
        if (view_) {
            // A third of the way across the view, a fifth of its height above its bottom.
            const QPoint origin = view_->mapToGlobal(QPoint(0, 0));
            move(origin.x() + view_->width() / 3, origin.y() + view_->height() - view_->height() / 5);
        }
        upkeep_.ShowDrawn(*this);
        shown_ = Shown{caption_->text(), pos, bar_->minimum(), bar_->maximum()};
        painted_.start();
        return;
    }
    if (!isVisible()) {
        bar_->setValue(pos);
        return;
    }
    // The transfer holds the thread, and no command, timer or notifier may run inside it
    // (a timer could start another exchange): the dialog paints its step itself. A
    // transfer sets some 500 positions; painting each would cost more than the frames' own
    // work, so the bar moves at most every RepaintInterval, and when it is full.
    if (pos < bar_->maximum() && painted_.isValid() && painted_.elapsed() < RepaintInterval.count()) return;
    // What changed is drawn, and nothing else: the caption when its text is new, the bar
    // when its position or range is. The bar's own repaint on a new value is held back
    // (it judges by whole pixels and misses the blended end of the bar), so that the bar
    // is drawn once, whole.
    const bool held = bar_->testAttribute(Qt::WA_UpdatesDisabled);
    bar_->setAttribute(Qt::WA_UpdatesDisabled, true);
    bar_->setValue(pos);
    bar_->setAttribute(Qt::WA_UpdatesDisabled, held);
    const Shown now{caption_->text(), pos, bar_->minimum(), bar_->maximum()};
    const bool captionChanged = now.caption != shown_.caption;
    const bool barChanged = now.pos != shown_.pos || now.low != shown_.low || now.high != shown_.high;
    // A new caption is laid out before it is drawn, so that it is drawn once; what changed
    // is drawn in one paint of the dialog.
    if (captionChanged && layout()) layout()->activate();
    QRegion changed;
    if (captionChanged) changed += caption_->geometry();
    if (barChanged) changed += bar_->geometry();
    if (!changed.isEmpty()) repaint(changed);
    shown_ = now;
    painted_.start();
    upkeep_.Keep();   // what the window system asks to have drawn again (an uncovered part)
}

void CTransferProgressDlg::Hide()
{
    showing_ = false;
    hide();
}

QString CTransferProgressDlg::caption() const { return caption_->text(); }

} // namespace dorvik
