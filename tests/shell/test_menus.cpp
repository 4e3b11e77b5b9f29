#include "platform/shell_opener.h"
#include "shell/information_window.h"
#include "shell/main_window.h"
#include "statistics/statistics_window.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Closes the next modal window with its OK button once it is shown, and
// tells which window it was.
QString CloseNextModal()
{
    auto title = std::make_shared<QString>();
    QTimer::singleShot(0, [title] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            *title = modal->windowTitle();
            if (auto* ok = modal->findChild<QPushButton*>())
                ok->click();
        }
    });
    return {};
}

}  // namespace

class TestMenus : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    void menuBarEntries()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        QStringList entries;
        for (QAction* a : {f->EditStaffFile1, f->Statistics1, f->Save, f->Exit1, f->Contents1, f->About1}) {
            entries << a->text();
            QVERIFY(a->isEnabled());
            QVERIFY(a->shortcut().isEmpty());
        }
        QCOMPARE(entries, (QStringList{"Edit Players", "Team Statistics", "Save Results", "Exit",
                                       "Display Help File (PDF)", "About"}));
    }

    void modalWindowsAskForARepaint()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();

        CloseNextModal();
        f->About1Click();
        QVERIFY(f->RepaintRequested);
        QCOMPARE(f->InformationWindow->ProductName->text(), QString("Product Name     Korvalindesset"));
        QCOMPARE(f->InformationWindow->Version->text(), QString("Version               4.0"));
        QVERIFY(f->InformationWindow->Comments->text().startsWith("VO2 Max table courtesy of Department"));

        f->RepaintRequested = false;
        CloseNextModal();
        f->Statistics1Click();
        QVERIFY(f->RepaintRequested);
        QVERIFY(!f->StatisticsWindow->isVisible());
    }

    void helpDocument()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->Contents1Click();
        QCOMPARE(shell::Requests().size(), std::size_t(1));
        QCOMPARE(shell::Requests()[0], folder.File("BeepTestHelpFile.pdf"));
    }

    void exitClosesInOrder()
    {
        testsupport::ProgramFolder folder;
        std::unique_ptr<TForm1> f(CreateApplicationWindows().Form1);
        f->FormActivate();
        f->show();
        f->Run.Running = true;
        f->Run.Paused = true;
        f->BeepTimer->start();
        f->GfxTimer->start();
        f->RestTimer->start();
        f->Exit1Click();
        QVERIFY(!f->isVisible());
        QVERIFY(!f->Run.Running && !f->Run.Paused);
        for (QTimer* t : {f->BeepTimer, f->MinuteTimer, f->GfxTimer, f->RestTimer})
            QVERIFY(!t->isActive());
        const QByteArray log = folder.Read("test.txt");
        const qsizetype exit = log.indexOf("\n\r\n\rINTO Exit1Click\r\n");
        const qsizetype closing = log.indexOf("\n\r\n\rClosing BeepTest\r\n");
        QVERIFY(exit > 0);
        QVERIFY(closing > exit);
        QVERIFY(log.endsWith("Closing BeepTest\r\n"));
    }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
