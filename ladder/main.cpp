// Selvan: the ladder-diagram program of the logic relay.
#include "ladder/app/SelvanApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvan"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    selvan::SelvanApplication app;
    return app.run();
}
