// The players editor: its controls, filling it from the team's file, the
// team-name checks, and what OK writes for an existing and a new team.

#include "teams_fixture.h"

#include "platform/ansi_text.h"
#include "teams/team_names.h"
#include "widgets/error_guard.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

using namespace teamstest;

namespace {

// Team header line, blank lines, then three player rows of name padded to 25 characters, shirt
// number, weight, date and result; "Smith (jnr)" is shown in the editor as "Smith jnr" (see
// fillAndCancel and okRewritesTheTeam).
const QByteArray TigersFile = "TEAM = Tigers       ;TEAM NAME\r\n\r\n\r\n"
                              "Ann Smith                , 7 , 52 ,  12/03/2026, 9:4 1520 45.20\r\n"
                              "Bob Jones                , 12, 80 ,  12/03/2026, 7:2 1100 38.50\r\n"
                              "Smith (jnr)              , 9 , 75 ,  12/03/2026, 10:1 1740 48.10\r\n"
                              "\r\n\r\n";

// Lists files and folders in the program folder without "." and "..", so nameChecks can prove that
// a refused OK created or removed nothing.
QStringList FolderEntries(const testsupport::ProgramFolder& folder)
{
    return QDir(folder.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Rows are numbered from 1 as the coach sees them, so r must be 1 to the roster size: r = 1 fills
// index 0. Birth and sex are left as they are.
void SetRow(TPlayersForm* editor, int r, const QString& name, const QString& number, const QString& weight)
{
    editor->PlayersEdit[std::size_t(r - 1)]->setText(name);
    editor->NoEdit[std::size_t(r - 1)]->setText(number);
    editor->WeightEdit[std::size_t(r - 1)]->setText(weight);
}

} // namespace

// Each slot builds its own program folder and its own started program, so no slot depends on
// another's files or windows.
class TestPlayersForm : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every test function.
    void init() { testsupport::QuietPlatform(); }

    // Fixed size, titles, geometry, lengths and tab order of the editor.
    void controls()
    {
        testsupport::ProgramFolder folder;
        auto f = Start();
        TPlayersForm* e = f->PlayersForm;
        QCOMPARE(e->windowTitle(), QString("Players Form"));
        QCOMPARE(e->size(), QSize(575, 687));
        // Neither a close button nor minimise/maximise buttons in the title bar.
        QVERIFY(!(e->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(e->Label1->text(), QString("Team Name"));
        QCOMPARE(e->Label4->text(), QString("Weight (kg)"));
        QCOMPARE(e->TeamEdit->geometry(), QRect(40, 32, 289, 21));
        // Rows are 24 pixels apart from y = 104: row 40 sits at 104 + 39 × 24 = 1040.
        QCOMPARE(e->PlayersEdit[39]->geometry(), QRect(40, 1040, 217, 21));
        QCOMPARE(e->NoEdit[0]->geometry(), QRect(272, 104, 57, 21));
        QCOMPARE(e->WeightEdit[1]->geometry(), QRect(344, 128, 57, 21));
        // The number takes at most 2 characters and the weight at most 3.
        QCOMPARE(e->NoEdit[5]->maxLength(), 2);
        QCOMPARE(e->WeightEdit[5]->maxLength(), 3);
        QCOMPARE(e->OKBtn->geometry(), QRect(352, 12, 77, 27));
        QVERIFY(!e->OKBtn->isDefault() && !e->OKBtn->autoDefault()); // Enter never closes the window
        QCOMPARE(e->OKBtn->toolTip(), QString("Update Players File"));
        QVERIFY(e->CancelBtn->toolTip().isEmpty());
        // The start-stage spin box exists but is hidden, ranged 1 to 20.
        QVERIFY(e->StartStageSpinEdit->isHidden());
        QCOMPARE(e->StartStageSpinEdit->minimum(), 1);
        QCOMPARE(e->StartStageSpinEdit->maximum(), 20);
        // The panel's bottom, 1064 + 9 = 1073, equals the scrolled widget's height below, so the
        // last row can be scrolled fully into view.
        QCOMPARE(e->PanelForExtendedScrolling->geometry(), QRect(128, 1064, 185, 9));
        QCOMPARE(e->ScrollBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(e->ScrollBox->widget()->height(), 1073);

        QCOMPARE(e->BornEdit[1]->geometry(), QRect(416, 128, 84, 21));
        QCOMPARE(e->SexEdit[1]->geometry(), QRect(510, 128, 30, 21));

        // Team name, each row's name, number, weight, birth and sex, OK,
        // Cancel.
        QList<QWidget*> expected{e->TeamEdit};
        // Expected tab order: team name, then the five fields of each row in turn, then OK and
        // Cancel.
        for (std::size_t r = 0; r < RosterSize; ++r)
            expected << e->PlayersEdit[r] << e->NoEdit[r] << e->WeightEdit[r] << e->BornEdit[r] << e->SexEdit[r];
        expected << e->OKBtn << e->CancelBtn;
        QWidget* w = e->TeamEdit;
        // Walks the focus chain from the team name, skipping widgets that take no focus, are
        // disabled or hidden, or are not in the list, so only the relative order of the listed
        // widgets is checked.
        for (int i = 1; i < expected.size(); ++i) {
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled() || w->isHidden() || !expected.contains(w))
                w = w->nextInFocusChain();
            QCOMPARE(w, expected[i]);
        }

        // The spin box value reaches the main form's StartStage at once, without OK.
        e->StartStageSpinEdit->setValue(5);
        QCOMPARE(f->StartStage, 5);
    }

    // Edit Players fills the rows from the selected team's file; Cancel
    // writes nothing and the buttons show the team again.
    void fillAndCancel()
    {
        testsupport::ProgramFolder folder;
        QByteArray file = TigersFile;
        // Adds P4 to P41, so the file holds 41 players against the editor's 40 rows.
        for (int i = 4; i <= 41; ++i)
            file += "P" + QByteArray::number(i) + ", 1, 60\r\n";
        folder.Write("TigersPlayers.txt", file);
        auto f = Start();
        QStringList names;
        QString weight;
        // Runs while the editor is open; the values are read here and checked after the window has
        // closed.
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            names << e->TeamEdit->text();
            for (QLineEdit* edit : e->PlayersEdit)
                names << edit->text();
            weight = e->WeightEdit[2]->text();
            // A changed row makes Cancel ask; the scripted Yes closes without saving.
            e->PlayersEdit[0]->setText("Changed");
            msgbox::ScriptAnswers({msgbox::Answer::Yes}); // close without saving
            e->CancelBtn->click();
        });
        f->EditStaffFile1Click();
        // names[0] is the team name and names[k] is row k, so names[40] is row 40, holding P40;
        // P41 is shown nowhere.
        QCOMPARE(names.mid(0, 4), QStringList({"Tigers", "Ann Smith", "Bob Jones", "Smith jnr"}));
        QCOMPARE(names[39], QString("P39"));
        QCOMPARE(names[40], QString("P40")); // players after the 40th have no row
        QCOMPARE(weight, QString("75"));
        // Cancel left the file byte for byte as written.
        QCOMPARE(folder.Read("TigersPlayers.txt"), file);
        QCOMPARE(ShownPlayers(*f).first(), QString("Ann Smith"));
        f->FormClose();
        // One log line per row with all fields of the line.
        const QByteArray log = folder.Read("test.txt");
        // After the row's own fields come 196 empty ones: 392 '<' with "<<" replaced by "><" give
        // 196 "><" pairs.
        QVERIFY(log.contains("   PlayersCount:1>Ann Smith<>7<>52<>12/03/2026<>9:4 1520 45.20<" +
                             QByteArray(196 * 2, '<').replace("<<", "><") + "\r\n"));
    }

    // A new team typed from the keyboard at once: the team name has the
    // focus, a blank stays in it, Tab runs along each row, Enter moves on
    // and never closes; a name too long for the file is cut only when the
    // coach agrees.
    void newTeamByKeyboard()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        auto f = Start();
        QStringList focus;
        QStringList texts;
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            // Records the focused widget's object name before typing, then types the keys and
            // presses the finishing key in that same widget.
            auto type = [e, &focus](const QString& keys, Qt::Key then) {
                QWidget* w = e->focusWidget();
                focus << (w ? w->objectName() : QString());
                QTest::keyClicks(w, keys);
                QTest::keyClick(w, then);
            };
            type("Hawks United", Qt::Key_Tab);
            type("Ann Ball", Qt::Key_Tab);
            type("7", Qt::Key_Tab);
            type("58", Qt::Key_Tab);
            // Typed as "2012-3-4", stored in the file as 2012-03-04.
            type("2012-3-4", Qt::Key_Tab);
            // Only "F" is kept.
            type("fx", Qt::Key_Tab); // one letter, M or F
            // 29 characters: the file keeps 25, "Bartholomew Fitzgerald-Sm". Return moves to the
            // next field.
            type("Bartholomew Fitzgerald-Smythe", Qt::Key_Return);
            type("12", Qt::Key_Return);
            focus << e->focusWidget()->objectName();
            QVERIFY(e->isVisible());
            // No to the cut question: the window stays open and nothing is written.
            msgbox::ScriptAnswers({msgbox::Answer::No});
            e->OKBtn->click();
            QVERIFY(e->isVisible());
            texts = BoxTexts();
            // Enter on the focused OK presses it.
            msgbox::ScriptAnswers({msgbox::Answer::Yes});
            e->OKBtn->setFocus();
            QTest::keyClick(e->focusWidget(), Qt::Key_Return);
        });
        // Picking "Add New Team" in the team list and handling the change opens the editor on an
        // empty new team.
        f->TeamCombo->setCurrentIndex(f->TeamCombo->findText("Add New Team"));
        f->TeamComboChange();
        // Eight typed fields plus the focus after the last Return, which moved on to row 2's
        // weight.
        QCOMPARE(focus, QStringList({"TeamEdit", "PlayersEdit1", "NoEdit1", "WeightEdit1", "BornEdit1", "SexEdit1",
                                     "PlayersEdit2", "NoEdit2", "WeightEdit2"}));
        QCOMPARE(texts,
                 QStringList({"Confirmation: A players file keeps 25 characters of a name. These names would be "
                              "cut:\rBartholomew Fitzgerald-Smythe  ->  Bartholomew Fitzgerald-Sm\rSave them cut?"}));
        // No is the default, so Enter on that question never cuts names.
        QCOMPARE(msgbox::History()[0].Buttons, msgbox::Yes | msgbox::No | msgbox::DefaultNo);
        // Only Ann has a PLAYER line; row 2's blank weight is written as blanks, and the cut name
        // fills the 25-character column exactly.
        QCOMPARE(folder.Read("Hawks UnitedPlayers.txt"), QByteArray("TEAM = Hawks United       ;TEAM NAME\r\n"
                                                                    "PLAYER = Ann Ball; 7; 2012-03-04; F\r\n\r\n\r\n"
                                                                    "Ann Ball                 , 7 , 58 \r\n"
                                                                    "Bartholomew Fitzgerald-Sm, 12,    \r\n\r\n\r\n"));
    }

    // A weight is whole kilograms: anything else is refused at OK with the
    // row and the reason, and nothing is written.
    void weightTakesDigitsOnly()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        auto f = Start();
        QStringList texts;
        bool openAfterRefusal = false;
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            e->WeightEdit[1]->setFocus();
            // Selecting the old weight "80" makes the typed "70o" replace it.
            e->WeightEdit[1]->selectAll();
            QTest::keyClicks(e->focusWidget(), "70o");
            e->OKBtn->setFocus();
            // Enter on the focused OK presses it; the bad weight refuses it and keeps the window
            // open.
            QTest::keyClick(e->focusWidget(), Qt::Key_Return);
            openAfterRefusal = e->isVisible();
            texts = BoxTexts();
            e->WeightEdit[1]->setFocus();
            // Backspace removes the trailing "o", leaving "70", and the second OK saves.
            QTest::keyClick(e->focusWidget(), Qt::Key_Backspace);
            e->OKBtn->setFocus();
            QTest::keyClick(e->focusWidget(), Qt::Key_Return);
        });
        f->EditStaffFile1Click();
        QVERIFY(openAfterRefusal);
        QCOMPARE(texts, QStringList({"Error: Row 2: the weight \"70o\" is not a number: type the weight in whole "
                                     "kilograms, digits only (e.g. 70)."}));
        // Only Bob's weight changed; his date and result stay on the line.
        QVERIFY(folder.Read("TigersPlayers.txt").contains("\r\nBob Jones                , 12, 70  ,  12/03/2026"));
    }

    // Cancel and Escape on a changed window ask first; an unchanged one
    // closes at once. Editing an existing team starts in its first name.
    void cancelAsks()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        auto f = Start();
        QString focus;
        bool openAfterNo = false;
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            // An existing team opens with the focus in row 1's name.
            focus = e->focusWidget()->objectName();
            // One typed letter is enough to count the window as changed.
            QTest::keyClicks(e->focusWidget(), "x");
            msgbox::ScriptAnswers({msgbox::Answer::No});
            // Escape asks like Cancel; No keeps the window open.
            QTest::keyClick(e->focusWidget(), Qt::Key_Escape);
            openAfterNo = e->isVisible();
            msgbox::ScriptAnswers({msgbox::Answer::Yes});
            e->CancelBtn->click();
        });
        f->EditStaffFile1Click();
        QCOMPARE(focus, QString("PlayersEdit1"));
        QVERIFY(openAfterNo);
        // Two identical questions: one for Escape, one for Cancel.
        QCOMPARE(BoxTexts(), QStringList(2, "Confirmation: You have changed the players of this team. Close without "
                                            "saving the changes?"));
        QCOMPARE(folder.Read("TigersPlayers.txt"), TigersFile);
        msgbox::ClearHistory();
        // Opened again unchanged, Cancel closes without any box.
        WhenModalOpens([&] { f->PlayersForm->CancelBtn->click(); });
        f->EditStaffFile1Click();
        QVERIFY(msgbox::History().empty());
        QCOMPARE(folder.Read("TigersPlayers.txt"), TigersFile);
    }

    // Birth and sex: shown from the team's PLAYER lines (players of one name
    // by their shirt numbers), refused when the birth is no year or date,
    // written back on PLAYER lines while the player lines stay as they were.
    void birthAndSex()
    {
        testsupport::ProgramFolder folder;
        // The two Sam Lee PLAYER lines are listed 5 before 4, while the player rows are 4 then 5,
        // so birth and sex must be matched by shirt number.
        folder.Write("LionsPlayers.txt", "TEAM = Lions       ;TEAM NAME\r\n"
                                         "PLAYER = Sam Lee; 5; 2013-01-02; F\r\n"
                                         "PLAYER = Sam Lee; 4; 2012; M\r\n\r\n\r\n"
                                         "Sam Lee                  , 4 , 50 ,  12/03/2026, 9:4 1520 45.20\r\n"
                                         "Sam Lee                  , 5 , 51 \r\n\r\n\r\n");
        auto f = Start();
        QStringList shown;
        QStringList boxes;
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            for (std::size_t r = 0; r < 3; ++r)
                shown << e->BornEdit[r]->text() + "|" + e->SexEdit[r]->text();
            // A day/month/year birth is refused; only a year or a year-month-day date is taken.
            e->BornEdit[2]->setText("31/12/2014");
            SetRow(e, 3, "Kim", "6", "40");
            // Refused: one error box naming row 3, and nothing written.
            e->OKBtn->click(); // refused
            boxes = BoxTexts();
            e->BornEdit[2]->setText("2014-12-31");
            e->BornEdit[0]->setText("2012-07-08");
            // An emptied sex leaves an empty field after the last "; " on that PLAYER line.
            e->SexEdit[1]->clear();
            e->OKBtn->click();
        });
        f->EditStaffFile1Click();
        // Row 1 (shirt 4) gets 2012|M and row 2 (shirt 5) gets 2013-01-02|F; the empty row 3 shows
        // nothing.
        QCOMPARE(shown, QStringList({"2012|M", "2013-01-02|F", "|"}));
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains("Row 3: the birth \"31/12/2014\" is neither a year"), qPrintable(boxes[0]));
        // PLAYER lines are written again in row order with the new row added, and each player row
        // keeps its date and result.
        QCOMPARE(folder.Read("LionsPlayers.txt"),
                 QByteArray("TEAM = Lions       ;TEAM NAME\r\n"
                            "PLAYER = Sam Lee; 4; 2012-07-08; M\r\n"
                            "PLAYER = Sam Lee; 5; 2013-01-02; \r\n"
                            "PLAYER = Kim; 6; 2014-12-31; \r\n\r\n\r\n"
                            "Sam Lee                  , 4 , 50  ,  12/03/2026, 9:4 1520 45.20\r\n"
                            "Sam Lee                  , 5 , 51  \r\n"
                            "Kim                      , 6 , 40 \r\n\r\n\r\n"));
    }

    // OK on an existing team: renamed team, changed, removed and cleaned-up
    // players; every result stays in the file.
    void okRewritesTheTeam()
    {
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        folder.Write("LionsPlayers.txt", PlayersFile("Lions", {"Leo, 1, 60"}));
        auto f = Start();
        // Index 1 is Tigers, sorted after Lions.
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            e->TeamEdit->setText("Tigers B");
            SetRow(e, 1, "Ann Smith", "8", "53");
            // Emptying row 2 removes Bob: he ends up after the closing blank lines, marked with
            // '*', with his results kept.
            SetRow(e, 2, "", "", "");
            // Row 5 filled while row 4 stays empty: Cy is written right after Smith jnr, with no
            // gap.
            SetRow(e, 5, "Cy", "3", "70");
            e->OKBtn->click();
        });
        f->EditStaffFile1Click();
        // The rename writes the new file and deletes the old one.
        QVERIFY(!QFile::exists(folder.File("TigersPlayers.txt")));
        QCOMPARE(folder.Read("Tigers BPlayers.txt"),
                 QByteArray("TEAM = Tigers B       ;TEAM NAME\r\n\r\n\r\n"
                            "Ann Smith                , 8 , 53  ,  12/03/2026, 9:4 1520 45.20\r\n"
                            "Smith jnr                , 9 , 75  ,  12/03/2026, 10:1 1740 48.10\r\n"
                            "Cy                       , 3 , 70 \r\n"
                            "\r\n\r\n"
                            "*Bob Jones                , 12, 80 ,  12/03/2026, 7:2 1100 38.50\r\n"));
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Lions", "Tigers B", "Add New Team"}));
        QCOMPARE(f->TeamCombo->currentText(), QString("Tigers B"));
        QCOMPARE(ShownPlayers(*f), QStringList({"Ann Smith", "Smith jnr", "Cy"}));
        QCOMPARE(folder.Read("LionsPlayers.txt"), PlayersFile("Lions", {"Leo, 1, 60"}));
        // A plain rename and edit raise no box.
        QVERIFY(msgbox::History().empty());
    }

    // Which team names OK takes, for an existing team (Tigers) and a new one.
    void nameChecks_data()
    {
        QTest::addColumn<bool>("newTeam");
        QTest::addColumn<QString>("name");
        // The error box text expected at OK, or empty when OK saves.
        QTest::addColumn<QString>("message"); // empty: saved
        // Name of the saved file, or empty when nothing is written.
        QTest::addColumn<QString>("file");    // the file written
        const QString taken = TeamNameTakenMessage, unusable = TeamNameUnusableMessage;
        QTest::newRow("keep the name") << false << "Tigers" << QString() << "TigersPlayers.txt";
        // A change of case in the team's own name is accepted as a rename, not as a clash with
        // itself.
        QTest::newRow("own name in other case") << false << "TIGERS" << QString() << "TIGERSPlayers.txt";
        QTest::newRow("empty") << false << "" << QString(TeamNameEmptyMessage) << "";
        QTest::newRow("another team") << false << "Lions" << taken << "";
        QTest::newRow("another team in other case") << false << "lions" << taken << "";
        // A new team clashes with an existing one whatever the case.
        QTest::newRow("new team named like a team") << true << "tigers" << taken << "";
        QTest::newRow("new team named Add New Team")
            << true << "Add New Team" << QString(TeamNameReservedMessage) << "";
        QTest::newRow("path separator") << true << "x/../Tigers" << unusable << "";
        QTest::newRow("a dot: a hidden file") << true << "." << QString(TeamNameDotsMessage) << "";
        QTest::newRow("a blank") << true << " " << QString(TeamNameBlankMessage) << "";
        QTest::newRow("too long") << true << QString(300, 'x') << QString(TeamNameLongMessage) << "";
        QTest::newRow("a separator") << false << "Tigers, B" << QString(TeamNameSeparatorMessage) << "";
        QTest::newRow("colon") << false << "C:" << unusable << "";
        QTest::newRow("new team") << true << "Pumas" << QString() << "PumasPlayers.txt";
        // Letters beyond Windows-1252 name the file as they are; the file is
        // UTF-8 behind its byte-order mark.
        QTest::newRow("new team beyond Windows-1252")
            << true << QString::fromUtf8("Drużyna Łódź") << QString() << QString::fromUtf8("Drużyna ŁódźPlayers.txt");
        QTest::newRow("renamed beyond Windows-1252")
            << false << QString::fromUtf8("Тигры") << QString() << QString::fromUtf8("ТигрыPlayers.txt");
    }
    // Drives the editor without opening it modally: the mode is set and FormActivate refills the
    // window before the name is typed.
    void nameChecks()
    {
        QFETCH(bool, newTeam);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, file);
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        folder.Write("LionsPlayers.txt", PlayersFile("Lions", {"Leo, 1, 60"}));
        auto f = Start();
        f->TeamCombo->setCurrentIndex(1);
        f->TeamComboChange();
        const QStringList before = FolderEntries(folder);
        TPlayersForm* e = f->PlayersForm;
        f->NewTeamMode = newTeam;
        e->FormActivate();
        e->TeamEdit->setText(name);
        SetRow(e, 1, "Ann Smith", "7", "52");
        e->OKBtn->click();
        // A refusal shows exactly one error box, leaves the folder as it was, rejects the dialog
        // and keeps the mode.
        if (!message.isEmpty()) {
            QCOMPARE(BoxTexts(), QStringList({"Error: " + message}));
            QCOMPARE(FolderEntries(folder), before);
            QCOMPARE(e->result(), int(QDialog::Rejected));
            QCOMPARE(f->NewTeamMode, newTeam);
            return;
        }
        QVERIFY(msgbox::History().empty());
        QCOMPARE(e->result(), int(QDialog::Accepted));
        // A successful save leaves new-team mode.
        QVERIFY(!f->NewTeamMode);
        QCOMPARE(f->TeamCombo->currentText() + "Players.txt", file);
        const QByteArray start =
            ansi::IsAnsi(name) ? "TEAM = " + name.toLatin1() : "\xEF\xBB\xBFTEAM = " + name.toUtf8();
        QVERIFY(folder.Read(file).startsWith(start + "       ;TEAM NAME\r\n\r\n\r\nAnn Smith"));
        // The Tigers file remains when a new team was added or the name was kept; any other rename
        // removes it.
        QCOMPARE(QFile::exists(folder.File("TigersPlayers.txt")), newTeam || file == "TigersPlayers.txt");
    }

    // A rename or a new team never overwrites another team's file, even one
    // that appeared after the list was built; the window stays open.
    void neverOverwritesAnotherTeam_data()
    {
        QTest::addColumn<bool>("newTeam");
        QTest::newRow("rename") << false;
        QTest::newRow("new team") << true;
    }
    void neverOverwritesAnotherTeam()
    {
        QFETCH(bool, newTeam);
        testsupport::ProgramFolder folder;
        folder.Write("TigersPlayers.txt", TigersFile);
        auto f = Start();
        // Written after Start, so the team list built at start does not know Pumas.
        folder.Write("PumasPlayers.txt", PlayersFile("Pumas", {"Pam, 2, 50"}));
        // A directory with a team file's name must block the name just as a file does.
        QDir(folder.Path()).mkdir("JaguarsPlayers.txt");
        TPlayersForm* e = f->PlayersForm;
        f->NewTeamMode = newTeam;
        // Each name is tried in turn on the same editor; history is cleared so each attempt must
        // give exactly one "File exists" box.
        for (const QString& name : QStringList{"Pumas", "Jaguars"}) {
            msgbox::ClearHistory();
            e->FormActivate();
            e->TeamEdit->setText(name);
            SetRow(e, 1, "Zed", "1", "1");
            e->OKBtn->click();
            QCOMPARE(msgbox::History().size(), std::size_t(1));
            QCOMPARE(msgbox::History()[0].Title, QString(ProgramTitle));
            QVERIFY(msgbox::History()[0].Text.startsWith("File exists"));
            QCOMPARE(e->result(), int(QDialog::Rejected));
            QCOMPARE(f->NewTeamMode, newTeam);
        }
        // Neither the clashing file nor the team being edited was touched, and the directory is
        // still a directory.
        QCOMPARE(folder.Read("PumasPlayers.txt"), PlayersFile("Pumas", {"Pam, 2, 50"}));
        QCOMPARE(folder.Read("TigersPlayers.txt"), TigersFile);
        QVERIFY(QFileInfo(folder.File("JaguarsPlayers.txt")).isDir());
    }

    // With no team at all, Edit Players makes the first one.
    void firstTeamFromEditPlayers()
    {
        // An empty program folder: no team file exists yet.
        testsupport::ProgramFolder folder;
        auto f = Start();
        WhenModalOpens([&] {
            TPlayersForm* e = f->PlayersForm;
            e->TeamEdit->setText("Owls");
            // Only row 3 is filled; the empty rows before it leave no lines, so Olly is the file's
            // only player.
            SetRow(e, 3, "Olly", "5", "62");
            e->OKBtn->click();
        });
        f->EditStaffFile1Click();
        QCOMPARE(folder.Read("OwlsPlayers.txt"), PlayersFile("Owls", {"Olly                     , 5 , 62 "}));
        // The new team joins the list ahead of "Add New Team", and its player is shown on the main
        // form.
        QCOMPARE(ComboEntries(f->TeamCombo), QStringList({"Owls", "Add New Team"}));
        QCOMPARE(ShownPlayers(*f), QStringList({"Olly"}));
    }
};

// Builds the test program's main around this class.
QTEST_MAIN(TestPlayersForm)
#include "test_players_form.moc"
