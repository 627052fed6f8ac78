#include "diagram/link/TransferProgressDlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dorvik {

CTransferProgressDlg::CTransferProgressDlg(const platform::StringTable& strings, QWidget* view)
    : QDialog(view, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), strings_(strings), view_(view),
      caption_(new QLabel(this)), bar_(new QProgressBar(this))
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
    if (isVisible()) {
        activateWindow();
        return;
    }
    adjustSize();
    if (view_) {
        // A third of the way across the view, a fifth of its height above its bottom.
        const QPoint origin = view_->mapToGlobal(QPoint(0, 0));
        move(origin.x() + view_->width() / 3, origin.y() + view_->height() - view_->height() / 5);
    }
    show();
}

void CTransferProgressDlg::SetCaption(int textId)
{
    caption_->setText(QString::fromStdString(strings_.text(textId)));
}

void CTransferProgressDlg::SetRange(int low, int high) { bar_->setRange(low, high); }

void CTransferProgressDlg::SetPos(int pos)
{
    bar_->setValue(pos);
    // The transfer holds the thread, and no event may run inside it (a timer could start
    // another exchange): the dialog paints its step at once instead.
    if (isVisible()) {
        caption_->repaint();
        bar_->repaint();
    }
}

QString CTransferProgressDlg::caption() const { return caption_->text(); }

} // namespace dorvik
