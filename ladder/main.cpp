// Selvan: the ladder-diagram program of the logic relay.
#include "ladder/app/SelvanApplication.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvan"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    selvan::SelvanApplication app;
    // selvan [program.lqd]: the program to open at start.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QLatin1Char('-'))) continue;
        app.setStartProgram(arguments[i].toStdString());
        break;
    }
    return app.run();
}
