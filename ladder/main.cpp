// Selvan: the ladder-diagram program of the logic relay.
#include "ladder/app/SelvanApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvan"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    selvan::SelvanApplication app;
    // selvan [program.lqd]: the program to open at start, named by the bytes the command
    // line holds (the application object has taken Qt's own options out), so that a name
    // that is not UTF-8 names its file all the same.
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') continue;
        app.setStartProgram(argv[i]);
        break;
    }
    return app.run();
}
