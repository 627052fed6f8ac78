// Dorvik: the function-block-diagram program of the logic relay.
#include "diagram/app/DorvikApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvik"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    dorvik::DorvikApplication app;
    return app.run(QApplication::arguments().mid(1));
}
