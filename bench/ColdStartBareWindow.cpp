// The floor of bench_cold_start: a Qt Widgets program that does nothing but show one
// empty main window the size of Selvan's and Dorvik's (the screen's available area,
// maximized). It is built with the programs' compiler flags and linked against the same
// Qt libraries, so that the loader does the same work for it; what the programs take
// beyond its figure is their own start.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

int main(int argc, char* argv[])
{
    QApplication qapp(argc, argv);
    QMainWindow window;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
