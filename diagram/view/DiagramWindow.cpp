#include "diagram/view/DiagramWindow.h"

#include "diagram/model/DorvikPictures.h"

#include <QCloseEvent>

namespace dorvik {

DiagramWindow::DiagramWindow(std::unique_ptr<CMirelPCDoc> doc, const platform::StringTable& strings,
                         std::function<bool(DiagramWindow&)> closeCheck, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc)), closeCheck_(std::move(closeCheck))
{
    setAttribute(Qt::WA_DeleteOnClose);
    view_ = new DiagramView(*doc_, strings, this);
    setWidget(view_);
    setWindowTitle(QString::fromStdString(doc_->m_strTitle));
    setWindowIcon(ApplicationIcon());
}

DiagramWindow::~DiagramWindow() = default;

void DiagramWindow::ActivateFrame()
{
    showMaximized();
    view_->setFocus();
}

void DiagramWindow::CloseWithoutAsking()
{
    closing_ = true;
    close();
}

void DiagramWindow::closeEvent(QCloseEvent* event)
{
    if (!closing_ && closeCheck_ && !closeCheck_(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace dorvik
