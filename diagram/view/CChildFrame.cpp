/*
 * Ties a document, its view and an MDI window together, and lets a callback refuse the closing.
 */
#include "diagram/view/CChildFrame.h"

#include "diagram/model/DorvikPictures.h"

#include <QCloseEvent>

namespace dorvik {

CChildFrame::CChildFrame(std::unique_ptr<CMirelPCDoc> doc, const platform::StringTable& strings,
                         std::function<bool(CChildFrame&)> closeCheck, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc)), closeCheck_(std::move(closeCheck))
{
    // An accepted close deletes the frame, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new CMirelPCView(*doc_, strings, this);
    setWidget(view_);
    setWindowTitle(QString::fromStdString(doc_->m_strTitle));
    setWindowIcon(ApplicationIcon());
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::ActivateFrame()
{
    showMaximized();
    view_->setFocus();
}

void CChildFrame::CloseWithoutAsking()
{
    // Must be set before close(), which runs closeEvent at once and would otherwise ask the
    // callback.
    closing_ = true;
    close();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!closing_ && closeCheck_ && !closeCheck_(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace dorvik
