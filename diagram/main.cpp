// Dorvik: the function-block-diagram program of the logic relay.
#include "diagram/app/DorvikApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvik"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    dorvik::DorvikApplication app;
    // The names on the command line as the bytes they are (the application object has
    // taken Qt's own options out): a name that is not UTF-8 names its file all the same.
    return app.run({argv + 1, argv + argc});
}
