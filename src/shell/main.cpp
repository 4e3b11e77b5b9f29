#include "platform/file_size_signal.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    // A save under a file-size limit fails with an error, not a dead program.
    platform_signals::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Korvalindesset");
    QGuiApplication::setDesktopFileName("org.korvalindesset.Korvalindesset"); // its icon on Wayland

    ApplicationWindows windows = CreateApplicationWindows();
    // A start-up that fails (files missing, another copy on the folder) ends
    // the program with status 1, once its message is answered.
    QObject::connect(
        windows.Form1, &TForm1::TerminateRequested, &app, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (windows.Form1->RestoreWindowPlace()) {
        windows.Form1->show();
    } else {
        // Without a window manager a maximise request is ignored: give the
        // window the screen's free area first.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            windows.Form1->setGeometry(screen->availableGeometry());
        windows.Form1->showMaximized();
    }
    const int result = app.exec();
    delete windows.Form1;
    return result;
}
