#include "shell/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Korvalindesset");
    QApplication::setApplicationDisplayName("Korvalindesset");

    ApplicationWindows windows = CreateApplicationWindows();
    QObject::connect(windows.Form1, &TForm1::TerminateRequested, &app, &QApplication::quit, Qt::QueuedConnection);
    windows.Form1->showMaximized();
    const int result = app.exec();
    delete windows.Form1;
    return result;
}
