// Names that survive the editor and the file, exclusions that follow their
// player, a team's name from its own file only, players left without a
// button, long names on buttons and the length of the drop-down lists.

#include "teams_fixture.h"

#include "gym/gym_board.h"
#include "platform/screen_size.h"
#include "teams/shirt_number_field.h"
#include "widgets/glyph_button.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace teamstest;

namespace {

// Opens Edit Players, lets edit change the rows and presses OK; true when
// the editor closed (else it is cancelled).
bool EditAndOk(TForm1& f, const std::function<void(TPlayersForm&)>& edit)
{
    bool closed = false;
    WhenModalOpens([&] {
        edit(*f.PlayersForm);
        f.PlayersForm->OKBtn->click();
        closed = !f.PlayersForm->isVisible();
        if (!closed) {
            msgbox::ScriptAnswers({msgbox::Answer::Yes}); // the changed form: close without saving
            f.PlayersForm->CancelBtn->click();
        }
    });
    f.EditStaffFile1Click();
    return closed;
}

} // namespace

class TestNamesAndButtons : public QObject {
    Q_OBJECT
private slots:
    void init() { testsupport::QuietPlatform(); }

    // What the editor cannot keep as typed it refuses, naming the row and
    // the field; the file stays as it was.
    void editorRefusesWhatCannotBeKept_data()
    {
        QTest::addColumn<int>("column"); // 0 name, 1 No., 2 weight
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma") << 0 << "Smith, John"
                               << "Row 2: the player's name \"Smith, John\" cannot hold \",\".";
        QTest::newRow("semicolon") << 0 << "A;B"
                                   << "Row 2: the player's name \"A;B\" cannot hold \";\".";
        QTest::newRow("equals") << 0 << "A=B"
                                << "Row 2: the player's name \"A=B\" cannot hold \"=\".";
        QTest::newRow("star") << 0 << "Star*Player"
                              << "Row 2: the player's name \"Star*Player\" cannot hold \"*\".";
        QTest::newRow("parenthesis") << 0 << "Smith (jnr)"
                                     << "Row 2: the player's name \"Smith (jnr)\" cannot hold \"(\".";
        QTest::newRow("euro sign") << 0 << QString::fromUtf8("\u20acuro")
                                   << QString::fromUtf8(
                                          "Row 2: the player's name \"\u20acuro\" cannot hold \"\u20ac\".");
        QTest::newRow("sign beyond Windows-1252")
            << 0 << QString::fromUtf8("Ann \u263a")
            << QString::fromUtf8("Row 2: the player's name \"Ann \u263a\" cannot hold \"\u263a\".");
        QTest::newRow("number") << 1 << "1,"
                                << "Row 2: the No. \"1,\" cannot hold \",\".";
        QTest::newRow("weight") << 2 << "7="
                                << "Row 2: the weight \"7=\" cannot hold \"=\".";
    }
    void editorRefusesWhatCannotBeKept()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60"}));
        auto f = Start();
        const QByteArray before = folder.Read("SquadPlayers.txt");
        const bool closed = EditAndOk(*f, [&](TPlayersForm& e) {
            const auto edits = column == 0 ? e.PlayersEdit : column == 1 ? e.NoEdit : e.WeightEdit;
            edits[1]->setText(text);
        });
        QVERIFY(!closed);
        // The refusal, then Cancel's question over the changed window.
        QCOMPARE(msgbox::History().size(), std::size_t(2));
        QCOMPARE(msgbox::History()[1].Title, QString("Confirmation"));
        QCOMPARE(msgbox::History()[0].Title, QString("Error"));
        QVERIFY2(msgbox::History()[0].Text.startsWith(message), qPrintable(msgbox::History()[0].Text));
        QCOMPARE(folder.Read("SquadPlayers.txt"), before);
    }

    // Letters of Windows-1252 stay, through the file, the buttons and the
    // editor; a corrected spelling keeps the player's results.
    void namesSurviveTheEditor()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt",
                     PlayersFile("Squad", {"Ann Smith, 7, 52,  01/01/2026, 3:1 100 20.00", "Bob, 8, 60"}));
        auto f = Start();
        QVERIFY(EditAndOk(*f, [](TPlayersForm& e) {
            e.PlayersEdit[0]->setText("Anne Smith");
            e.PlayersEdit[1]->setText(QString::fromUtf8("Jos\u00e9 Ruiz"));
            e.PlayersEdit[2]->setText(QString::fromUtf8("Zo\u00eb \u0152rsted"));
        }));
        QCOMPARE(folder.Read("SquadPlayers.txt"),
                 PlayersFile("Squad", {"Anne Smith               , 7 , 52  ,  01/01/2026, 3:1 100 20.00",
                                       QString::fromLatin1("Jos\xe9 Ruiz                , 8 , 60  "),
                                       QString::fromLatin1("Zo\xeb \x8crsted               ,   ,    ")}));
        QCOMPARE(ShownPlayers(*f), QStringList({"Anne Smith", QString::fromUtf8("Jos\u00e9 Ruiz"),
                                                QString::fromUtf8("Zo\u00eb \u0152rsted")}));
        QStringList shown;
        WhenModalOpens([&] {
            for (int r = 0; r < 3; ++r)
                shown << f->PlayersForm->PlayersEdit[std::size_t(r)]->text();
            f->PlayersForm->CancelBtn->click();
        });
        f->EditStaffFile1Click();
        QCOMPARE(shown, ShownPlayers(*f));
    }

    // A name Windows-1252 lacks: the editor takes it, the file turns UTF-8
    // behind the byte-order mark, the button and the gym's tile show it, and
    // a run's result is saved onto its line.
    void namesBeyondWindows1252()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt",
                     PlayersFile("Squad", {"Ann Smith, 7, 52,  01/01/2026, 3:1 100 20.00", "Bob, 8, 60"}));
        auto f = Start();
        const QString lukasz = QString::fromUtf8("\u0141ukasz Dvo\u0159\u00e1k");
        QVERIFY(EditAndOk(*f, [&](TPlayersForm& e) { e.PlayersEdit[1]->setText(lukasz); }));
        const QByteArray head = "\xEF\xBB\xBFTEAM = Squad       ;TEAM NAME\r\n\r\n\r\n"
                                "Ann Smith                , 7 , 52  ,  01/01/2026, 3:1 100 20.00\r\n";
        const QByteArray line = lukasz.toUtf8() + QByteArray(12, ' ') + ", 8 , 60  ";
        QCOMPARE(folder.Read("SquadPlayers.txt"), head + line + "\r\n\r\n\r\n");
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann Smith", lukasz}));

        f->StartGymTestClick();
        RecordOn(*f, 2, 5, 2, 30, 30.5f);
        QVERIFY2(f->PlayerButtons[1]->text().startsWith(lukasz + " 5:2"), qPrintable(f->PlayerButtons[1]->text()));
        QCOMPARE(TileCaption(GymTiles(f->Roster).at(1)), "8 " + lukasz.toStdString());
        f->SaveClick();
        const QByteArray saved = folder.Read("SquadPlayers.txt");
        QVERIFY2(saved.startsWith(head + line + ",  " + Today().toUtf8() + ", 5:2 "), saved.constData());
    }

    // After a player is removed the others move up a button; the grey mark
    // stays with the player it was given to.
    void exclusionsFollowThePlayer()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Ann, 7, 52", "Bob, 8, 60", "Cy, 9, 70"}));
        auto f = Start();
        f->DutyMouseDown(f->PlayerButtons[2]); // Cy
        QVERIFY(EditAndOk(*f, [](TPlayersForm& e) { e.PlayersEdit[0]->clear(); }));
        QCOMPARE(ShownPlayers(*f), QStringList({"Bob", "Cy"}));
        QCOMPARE(f->PlayerButtons[0]->FontColor(), WindowTextColor());
        QCOMPARE(f->PlayerButtons[1]->FontColor(), QColor(0x80, 0x80, 0x80));
        QVERIFY(!f->PlayerButtons[1]->HasGlyph());
        QCOMPARE(f->PlayerButtons[2]->FontColor(), WindowTextColor());
        RecordOn(*f, 1, 2, 1, 9, 20.0f);
        RecordOn(*f, 2, 2, 1, 9, 20.0f);
        QCOMPARE(ShownPlayers(*f), QStringList({"Bob 2:1", "Cy"}));
    }

    // A script's TEAM setting names no team: the editor shows the team's
    // own name, and OK keeps the team's file.
    void scriptTeamSettingRenamesNothing()
    {
        testsupport::ProgramFolder folder;
        folder.Write("Juniors Script.txt", folder.Read("Standard Beeptest Script.txt") + "TEAM = Juniors\r\n");
        folder.Write("SquadPlayers.txt", "Ann, 7, 52\r\n"); // no team line: the list's name
        auto f = Start();
        const int script = f->ScriptFileCombo->findText("Juniors Script");
        QVERIFY(script >= 0);
        f->ScriptFileCombo->setCurrentIndex(script);
        f->ScriptFileComboChange();
        QCOMPARE(f->Settings.TeamName, std::string("JUNIORS"));
        QString shownName;
        QVERIFY(EditAndOk(*f, [&](TPlayersForm& e) { shownName = e.TeamEdit->text(); }));
        QCOMPARE(shownName, QString("Squad"));
        QVERIFY(QFile::exists(folder.File("SquadPlayers.txt")));
        QVERIFY(!QFile::exists(folder.File("JUNIORSPlayers.txt")));
    }

    // Players without a button are named once as the team loads; the
    // editor keeps the players it has no row for.
    void playersWithoutAButton()
    {
        testsupport::ProgramFolder folder;
        QStringList players;
        for (int i = 1; i <= 45; ++i)
            players << QString("P%1, %1, 70").arg(i, 2, 10, QChar('0'));
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", players));
        environment::ScreenFake screen(QSize(1024, 768));
        auto f = Start();
        QCOMPARE(ShownPlayers(*f).size(), 30);
        QCOMPARE(msgbox::History().size(), std::size_t(1));
        QCOMPARE(msgbox::History()[0].Title, QString("Warning"));
        QVERIFY(msgbox::History()[0].Text.endsWith(
            ":\rP31, P32, P33, P34, P35, P36, P37, P38, P39, P40, P41, P42, P43, P44, P45"));

        QVERIFY(EditAndOk(*f, [](TPlayersForm& e) { e.WeightEdit[0]->setText("71"); }));
        const QByteArray file = folder.Read("SquadPlayers.txt");
        QVERIFY(!file.contains('*'));
        for (int i = 1; i <= 45; ++i)
            QVERIFY(file.contains("\r\n" + QString("P%1").arg(i, 2, 10, QChar('0')).toLatin1()));
        QCOMPARE(msgbox::History().size(), std::size_t(2)); // said again as the team reloads
    }

    // A long name is shortened on its button, the result never; the tool
    // tip shows both whole.
    void longNameKeepsTheResultInView()
    {
        testsupport::ProgramFolder folder;
        folder.Write("SquadPlayers.txt", PlayersFile("Squad", {"Bartholomew Fotheringham, 7, 52"}));
        auto f = Start();
        RecordOn(*f, 1, 12, 10, 140, 55.0f);
        TBitBtnWithColor* button = f->PlayerButtons[0];
        const QString caption = "Bartholomew Fotheringham 12:10";
        QCOMPARE(button->text(), caption);
        // The shirt number stands at the left, beside the caption.
        QCOMPARE(button->Badge(), QString("7"));
        const int room = button->CaptionRoom();
        QVERIFY(room > 0 && room < button->width() - QFontMetrics(button->font()).horizontalAdvance("7"));
        const QString shown = button->ShownCaption(room);
        QVERIFY2(shown.endsWith(QString::fromUtf8("\u2026 12:10")), qPrintable(shown));
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(shown) <= room);
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(button, &tip);
        QCOMPARE(button->toolTip(), caption);
    }

    // The closed script list shows each supplied name whole, the shirt-number
    // field beside it keeps clear of it and of the logo, on the narrowest
    // screen the layout serves and on a common one.
    void scriptNamesReadWhole_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024") << QSize(1024, 768);
        QTest::newRow("1280") << QSize(1280, 1024);
    }
    void scriptNamesReadWhole()
    {
        QFETCH(QSize, screen);
        environment::ScreenFake fake(screen);
        testsupport::ProgramFolder folder;
        auto f = Start();
        f->show();
        QComboBox* list = f->ScriptFileCombo;
        QVERIFY(list->count() >= 4);
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.currentText = list->currentText();
            const QRect text =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
            QVERIFY2(list->fontMetrics().horizontalAdvance(list->currentText()) <= text.width(),
                     qPrintable(list->currentText()));
        }
        const QRect field = f->ShirtNumberEdit->geometry();
        QVERIFY(field.left() > list->geometry().right());
        QVERIFY(field.right() < f->Image2->geometry().left());
        QVERIFY(QFontMetrics(f->ShirtNumberEdit->font()).horizontalAdvance(f->ShirtNumberEdit->placeholderText()) <
                field.width());
    }

    // The drop-down lists show at most 30 entries.
    void dropDownShowsThirty()
    {
        testsupport::ProgramFolder folder;
        for (int i = 1; i <= 48; ++i)
            folder.Write(QString("Team%1Players.txt").arg(i, 2, 10, QChar('0')), PlayersFile("T", {"Ann, 1, 50"}));
        auto f = Start();
        f->show();
        for (QComboBox* combo : {f->TeamCombo, f->ScriptFileCombo}) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            QCOMPARE(combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo), 0);
        }
        f->TeamCombo->showPopup();
        QAbstractItemView* view = f->TeamCombo->view();
        const int rows = view->viewport()->height() / view->sizeHintForRow(0);
        QVERIFY2(rows <= 30 && rows >= 29, qPrintable(QString::number(rows)));
        f->TeamCombo->hidePopup();
    }
};

QTEST_MAIN(TestNamesAndButtons)
#include "test_names_and_buttons.moc"
