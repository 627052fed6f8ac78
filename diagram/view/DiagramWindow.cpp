/*
 * Holds one document and a stack of faces, with the diagram view as the first, and shows one face
 * at a time. The view gets references to the window's document and modes, so a mode set on the
 * window reaches it without a call. Closing passes through closeEvent, which asks closeCheck_
 * unless CloseWithoutAsking has set closing_.
 */
#include "diagram/view/DiagramWindow.h"

#include <QCloseEvent>
#include <QStackedWidget>

namespace dorvik {

DiagramWindow::DiagramWindow(std::unique_ptr<CMirelPCDoc> doc, const platform::StringTable& strings,
                         std::function<bool(DiagramWindow&)> closeCheck, QWidget* parent)
    : QMdiSubWindow(parent), doc_(std::move(doc)), closeCheck_(std::move(closeCheck))
{
    setAttribute(Qt::WA_DeleteOnClose);
    faces_ = new QStackedWidget(this);
    view_ = new DiagramView(*doc_, modes_, strings, faces_);
    faces_->addWidget(view_);
    setWidget(faces_);
    UpdateTitle();
    // The icon is the application's, as the main window's: not drawn again for each window.
}

DiagramWindow::~DiagramWindow() = default;

void DiagramWindow::UpdateTitle() { setWindowTitle(QString::fromStdString(doc_->m_strTitle)); }

void DiagramWindow::ActivateFrame()
{
    showMaximized();
    faces_->currentWidget()->setFocus();
}

void DiagramWindow::CloseWithoutAsking()
{
    closing_ = true;
    close();
}

void DiagramWindow::ShowFace(QWidget* face)
{
    QWidget* shown = face != nullptr ? face : view_;
    // A face shown before is already in the stack and is only brought forward.
    if (faces_->indexOf(shown) < 0) faces_->addWidget(shown);
    faces_->setCurrentWidget(shown);
    shown->setFocus();
}

QWidget* DiagramWindow::ShownFace() const { return faces_->currentWidget(); }

void DiagramWindow::closeEvent(QCloseEvent* event)
{
    // With no closeCheck_ given, the window closes unasked.
    if (!closing_ && closeCheck_ && !closeCheck_(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace dorvik
