/*
 * Builds the main window around a single QMdiArea, its central widget; the title is read once, at
 * construction, from the application's strings.
 */
#include "ladder/app/MyFrame.h"

#include "ladder/app/MyApp.h"

#include <QMdiArea>
#include <QStatusBar>

namespace selvan {

MyFrame::MyFrame(MyApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), client_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("SelvanFrame"));
    setWindowTitle(QString::fromStdString(app_.strings().text(1001)));
    client_->setObjectName(QStringLiteral("MyEditClient"));
    setCentralWidget(client_);
    statusBar();
}

} // namespace selvan
