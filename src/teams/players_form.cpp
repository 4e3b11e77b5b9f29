/*
 * Builds the players editor dialog, fills it from the team's players file and writes that file
 * back on OK. Every showing runs FormActivate, which either clears each field for a new team or
 * reads the file through InitialisePlayersForm, remembering per row the line index and name it was
 * filled from. It then snapshots all texts, so reject can tell whether the coach changed anything.
 * OKBtnClick checks the team name and the rows, then writes a new file or rereads and rewrites the
 * existing one, and reports renamed players through Done. The input is asked of InputSource afresh
 * at each step; no member keeps it.
 */
#include "teams/players_form.h"

#include "definitions/line_fields.h"
#include "platform/diagnostic_log.h"
#include "platform/errors.h"
#include "platform/file_check.h"
#include "platform/fonts.h"
#include "platform/locale_facts.h"
#include "platform/safe_replace.h"
#include "platform/text_file.h"
#include "platform/utf8_text.h"
#include "teams/players_file.h"
#include "teams/players_file_text.h"
#include "teams/team_names.h"
#include "widgets/error_guard.h"
#include "widgets/message_box.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>

namespace {

constexpr int ClientWidth = 575; // the birth and sex columns beside the weight
constexpr int ClientHeight = 687;
constexpr int ContentHeight = 1073; // down to the foot of the scrolling panel
constexpr int PlayerNameWidth = 25; // the characters of a name a players file keeps

// Every edit is 21 pixels high; a maxLength of 0 keeps Qt's default limit, which the team and name
// fields use, so overlong names reach LongNamesAccepted instead of being stopped while typed.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int left, int top, int width, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 21);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The label is sized to its text, so only its top-left corner is given.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TPlayersForm::TPlayersForm(QWidget* parent, DiagnosticLog& log, LineFields& fields)
    : QDialog(parent), log_(log), fields_(fields)
{
    setObjectName("PlayersForm");
    setWindowTitle("Players Form");
    // A fixed dialog border without system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(fonts::WindowFont());
    setFixedSize(ClientWidth, ClientHeight);
    move(12, 17);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setGeometry(0, 0, ClientWidth, ClientHeight);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox->verticalScrollBar()->setTracking(true); // scrolls while dragged
    auto* content = new QWidget;
    content->setObjectName("PlayersContent");
    // Narrowed by the scroll bar's width: the vertical bar is always shown and the horizontal one
    // never, so the columns fit without sideways scrolling.
    content->setFixedSize(ClientWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent), ContentHeight);

    Label1 = MakeLabel(content, "Label1", "Team Name", 40, 16);
    TeamEdit = MakeEdit(content, "TeamEdit", 40, 32, 289, 0);
    Label2 = MakeLabel(content, "Label2", "Players", 40, 88);
    Label3 = MakeLabel(content, "Label3", "No.", 272, 88);
    Label4 = MakeLabel(content, "Label4", "Weight (kg)", 344, 88);
    BornLabel = MakeLabel(content, "BornLabel", "Born", 416, 88);
    SexLabel = MakeLabel(content, "SexLabel", "Sex", 510, 88);
    // Row r (1-based) sits 24 pixels below the one before: row 1 at 104, row 40 at 104 + 24 × 39 =
    // 1040, its foot at 1061.
    for (int r = 1; r <= RosterSize; ++r) {
        const int top = 104 + 24 * (r - 1);
        const auto i = std::size_t(r - 1);
        PlayersEdit[i] = MakeEdit(content, QString("PlayersEdit%1").arg(r), 40, top, 217, 0);
        // The limits follow the file's fixed-width fields, two characters of No. and three of
        // weight; the born field holds at most yyyy-mm-dd.
        NoEdit[i] = MakeEdit(content, QString("NoEdit%1").arg(r), 272, top, 57, 2);
        WeightEdit[i] = MakeEdit(content, QString("WeightEdit%1").arg(r), 344, top, 57, 3);
        BornEdit[i] = MakeEdit(content, QString("BornEdit%1").arg(r), 416, top, 84, 10);
        BornEdit[i]->setToolTip("Birth date (yyyy-mm-dd) or year (yyyy); optional");
        BornEdit[i]->setPlaceholderText("yyyy-mm-dd");
        SexEdit[i] = MakeEdit(content, QString("SexEdit%1").arg(r), 510, top, 30, 1);
        SexEdit[i]->setToolTip("M or F; optional");
        // Accepts one M or F in either case, or nothing.
        SexEdit[i]->setValidator(new QRegularExpressionValidator(QRegularExpression("[MmFf]?"), SexEdit[i]));
    }

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", content);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setGeometry(352, 12, 77, 27);
    // Enter in a field moves on; it never closes the window.
    OKBtn->setAutoDefault(false);
    OKBtn->setToolTip("Update Players File");
    CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", content);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(352, 52, 77, 27);
    CancelBtn->setAutoDefault(false);

    // Never shown, yet its changes still reach StartStageChanged; stages run from 1 to 20,
    // starting at 1.
    StartStageSpinEdit = new QSpinBox(content);
    StartStageSpinEdit->setObjectName("StartStageSpinEdit");
    StartStageSpinEdit->setGeometry(216, 72, 41, 22);
    StartStageSpinEdit->setRange(1, 20);
    StartStageSpinEdit->setValue(1);
    StartStageSpinEdit->hide();

    PanelForExtendedScrolling = new QWidget(content);
    PanelForExtendedScrolling->setObjectName("PanelForExtendedScrolling");
    // It ends at 1064 + 9 = 1073, the content's height, just below the 40th row's foot at 1061, so
    // scrolling reaches past the last row.
    PanelForExtendedScrolling->setGeometry(128, 1064, 185, 9);

    ScrollBox->setWidget(content);

    // Team name, then along each row (name, No., weight, born, sex) and down,
    // OK, Cancel.
    QWidget* previous = TeamEdit;
    for (std::size_t i = 0; i < RosterSize; ++i) {
        for (QLineEdit* edit : {PlayersEdit[i], NoEdit[i], WeightEdit[i], BornEdit[i], SexEdit[i]}) {
            setTabOrder(previous, edit);
            previous = edit;
        }
    }
    setTabOrder(previous, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // OK runs inside Guarded, so whatever OKBtnClick throws, such as the IoError for a file that
    // already exists, is left to Guarded.
    connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded(this, [this] { OKBtnClick(); }); });
    // Cancel goes through the overridden reject, so it asks before dropping changes, as Escape
    // does.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    connect(StartStageSpinEdit, &QSpinBox::valueChanged, this, [this] { StartStageSpinEditChange(); });
}

void TPlayersForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Back to the top before filling, so each showing starts at the team name whatever was
    // scrolled to last time.
    ScrollBox->verticalScrollBar()->setValue(0);
    Guarded(this, [this] { FormActivate(); });
}

PlayersEditorInput TPlayersForm::Input() const
{
    // Without an InputSource the input is empty: NewTeam false and no file path, so the window
    // starts empty.
    return InputSource ? InputSource() : PlayersEditorInput();
}

void TPlayersForm::Tell(const PlayersEditorOutcome& outcome)
{
    // Nothing is told when no Done receiver is set.
    if (Done)
        Done(outcome);
}

void TPlayersForm::FormActivate()
{
    // What the coach types goes where he expects it: the team's name for a
    // new team, the first player's name otherwise.
    if (Input().NewTeam) {
        TeamEdit->clear();
        for (int i = 0; i < RosterSize; ++i) {
            PlayersEdit[std::size_t(i)]->clear();
            NoEdit[std::size_t(i)]->clear();
            WeightEdit[std::size_t(i)]->clear();
            BornEdit[std::size_t(i)]->clear();
            SexEdit[std::size_t(i)]->clear();
        }
        TeamEdit->setFocus(Qt::OtherFocusReason);
    } else {
        shownTexts_.clear(); // a failed fill leaves nothing to compare
        InitialisePlayersForm();
        PlayersEdit[0]->setFocus(Qt::OtherFocusReason);
    }
    // Taken after the fill, so reject compares against what the coach was shown; for a new team
    // that is the cleared window.
    shownTexts_ = Texts();
}

QStringList TPlayersForm::Texts() const
{
    // The team name, then five texts per row, row by row; only whole lists are compared, so the
    // order just has to stay the same.
    QStringList texts{TeamEdit->text()};
    for (std::size_t i = 0; i < RosterSize; ++i)
        texts << PlayersEdit[i]->text() << NoEdit[i]->text() << WeightEdit[i]->text() << BornEdit[i]->text()
              << SexEdit[i]->text();
    return texts;
}

void TPlayersForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter goes on to the next field; on a button it presses it.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else if (qobject_cast<QLineEdit*>(focusWidget()))
            focusNextChild();
        // Accepted every time, so QDialog never sees Enter and no default button fires.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TPlayersForm::LongNamesAccepted()
{
    QString cut;
    for (std::size_t i = 0; i < RosterSize; ++i) {
        const QString name = PlayersEdit[i]->text().trimmed();
        // Trimmed first, so leading or trailing blanks never count toward the 25 characters.
        if (name.size() > PlayerNameWidth)
            cut += "\r" + name + "  ->  " + name.left(PlayerNameWidth);
    }
    if (cut.isEmpty())
        return true;
    // The default answer is No, so anything but an explicit Yes keeps the window open with the
    // names as typed.
    return msgbox::Confirm(
               this,
               QString("A players file keeps %1 characters of a name. These names would be cut:").arg(PlayerNameWidth) +
                   cut + "\rSave them cut?",
               msgbox::Yes | msgbox::No | msgbox::DefaultNo) == msgbox::Answer::Yes;
}

void TPlayersForm::InitialisePlayersForm()
{
    const PlayersEditorInput input = Input();
    // The team's own name, from its file: never a script's TEAM setting.
    TeamEdit->setText(utf8::Text(input.TeamName));
    for (int i = 0; i < RosterSize; ++i) {
        PlayersEdit[std::size_t(i)]->clear();
        NoEdit[std::size_t(i)]->clear();
        WeightEdit[std::size_t(i)]->clear();
        BornEdit[std::size_t(i)]->clear();
        SexEdit[std::size_t(i)]->clear();
    }
    // -1 marks a row filled from no line; RewritePlayersLines then finds that row's line by name
    // alone.
    rowLine_.fill(-1);
    rowName_.fill(std::string());
    if (input.FilePath.isEmpty())
        return; // no team yet: the window starts empty
    LineFields& fields = fields_;
    int r = 1;
    // Checked before reading, and again in UpdatePlayersFile before writing.
    RequireOwnPlayersFile(input.FilePath);
    const std::vector<std::string> lines = ReadPlayersFileLines(input.FilePath);
    // The details are read once from all lines, then looked up per player by both name and No.
    const std::vector<NamedPlayerDetails> details = ReadPlayerDetails(lines);
    // Only player lines take rows, in file order; once r passes RosterSize, later players are
    // never shown.
    for (std::size_t n = 0; n < lines.size() && r <= RosterSize; ++n) {
        if (ClassifyPlayersLine(fields, lines[n]) != PlayersLineKind::Player)
            continue;
        const auto i = std::size_t(r - 1);
        // The index into the lines as read here; a rewrite trusts it only while a fresh read still
        // gives this line the name kept in rowName_.
        rowLine_[i] = int(n);
        rowName_[i] = fields[0];
        PlayersEdit[i]->setText(utf8::Text(fields[0]));
        NoEdit[i]->setText(utf8::Text(fields[1]));
        WeightEdit[i]->setText(utf8::Text(fields[2]));
        const PlayerDetails own = DetailsOfPlayer(details, fields[0], fields[1]);
        BornEdit[i]->setText(QString::fromStdString(own.Born));
        SexEdit[i]->setText(QString::fromStdString(SexLetter(own.Sex)));
        LogWrite(log_, "   PlayersCount:" + IntToText(r));
        for (std::size_t f = 0; f < fields.Count(); ++f)
            LogWrite(log_, ">" + fields[f] + "<");
        LogEndLine(log_);
        ++r; // players after the 40th have no row and stay as they are
    }
}

PlayerRows TPlayersForm::Rows() const
{
    const bool newTeam = Input().NewTeam;
    PlayerRows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Name, No. and weight are trimmed of blanks; an empty name marks a row that is no player.
        rows[i].Name = TrimSpaces(utf8::Bytes(PlayersEdit[i]->text()));
        rows[i].Number = TrimSpaces(utf8::Bytes(NoEdit[i]->text()));
        rows[i].Weight = TrimSpaces(utf8::Bytes(WeightEdit[i]->text()));
        // A new team has no old lines, so every row's OldLine is -1, whatever rowLine_ still holds
        // from an earlier showing that was not cleared.
        rows[i].OldLine = newTeam ? -1 : rowLine_[i];
        rows[i].OldName = rowName_[i];
        // An unreadable birth turns empty here, but RowsProblem has already refused it for every
        // named row before OK writes anything.
        rows[i].Details.Born = StoredBirth(utf8::Bytes(BornEdit[i]->text())).value_or(std::string());
        rows[i].Details.Sex = SexOfLetter(utf8::Bytes(SexEdit[i]->text()));
    }
    return rows;
}

QString TPlayersForm::RowsProblem() const
{
    // Only the first problem is reported, in row order, and within a row: name, No., weight
    // characters, weight digits, birth.
    for (std::size_t i = 0; i < RosterSize; ++i) {
        if (PlayersEdit[i]->text().trimmed().isEmpty())
            continue; // not a player: No. and weight are ignored
        const std::pair<const char*, QLineEdit*> fieldsOfRow[] = {
            {"the player's name", PlayersEdit[i]}, {"the No.", NoEdit[i]}, {"the weight", WeightEdit[i]}};
        for (const auto& [what, edit] : fieldsOfRow) {
            const QString text = edit->text();
            // The text is checked as typed, untrimmed; the first character a reader would drop is
            // quoted in the message.
            const QString bad = utf8::Text(FirstUnkeptCharacter(utf8::Bytes(text)));
            if (!bad.isEmpty())
                return QString("Row %1: %2 \"%3\" cannot hold \"%4\". The players file keeps letters, digits, "
                               "blanks and ' + - . / : _ only; \",\" \";\" \"=\" and \"*\" would change how the "
                               "line reads back.")
                    .arg(i + 1)
                    .arg(what, text, bad);
        }
        // Reached only once all three texts hold kept characters.
        const std::string weightProblem = WeightProblem(utf8::Bytes(WeightEdit[i]->text()));
        if (!weightProblem.empty())
            return QString("Row %1: ").arg(i + 1) + utf8::Text(weightProblem) + ".";
        if (!StoredBirth(utf8::Bytes(BornEdit[i]->text())))
            return QString("Row %1: the birth \"%2\" is neither a year (2012) nor a date written year-month-day "
                           "(2012-03-04). Leave it empty when it is not known.")
                .arg(i + 1)
                .arg(BornEdit[i]->text());
    }
    return {};
}

void TPlayersForm::OKBtnClick()
{
    const PlayersEditorInput input = Input();
    const QString name = TeamEdit->text();
    // With no team in the list the window makes a new one.
    const bool newTeam = input.NewTeam || input.FilePath.isEmpty();
    // A name kept as it is need not differ from the others.
    const QStringList others = newTeam || name != input.ListName ? input.OtherTeams : QStringList();
    // The team name is checked first and the rows only when it is fine; either problem stops OK
    // with the window still open.
    QString problem = TeamNameProblem(name, others);
    if (problem.isEmpty())
        problem = RowsProblem();
    if (!problem.isEmpty()) {
        msgbox::Error(this, problem);
        return;
    }
    // Asked only when everything else is valid, so a No leaves the window open to shorten the
    // names.
    if (!LongNamesAccepted())
        return;
    // The file name follows the typed name for new and existing teams alike; UpdatePlayersFile
    // moves an existing team's file to it.
    const QString fileName = PlayersFileNameOf(name);
    if (newTeam) {
        const QString path = input.ProgramFolder + fileName;
        // A new team never overwrites a file: a file of that name already on disk throws before
        // anything is written.
        if (filecheck::Exists(path))
            throw IoError("File exists", QDir::toNativeSeparators(path).toStdString());
        textfile::SafeReplace(path, PlayersFileContent(NewTeamLines(utf8::Bytes(name), Rows())));
    } else {
        UpdatePlayersFile();
    }
    PlayersEditorOutcome outcome{true, fileName, name, {}};
    // Rows() is read again from the window, unchanged since the write; a rename is a row filled
    // from an old line whose old and new names are both non-empty and differ.
    for (const PlayerRow& row : Rows()) {
        if (!newTeam && row.OldLine >= 0 && !row.OldName.empty() && !row.Name.empty() && row.Name != row.OldName)
            outcome.Renamed.push_back({row.OldName, row.Name});
    }
    Tell(outcome);
    // accept rather than reject, so the changed-window question is not asked after a save.
    accept();
}

void TPlayersForm::UpdatePlayersFile()
{
    LogLine(log_, "TPlayersForm.UpdatePlayersFile ");
    const PlayersEditorInput input = Input();
    // OKBtnClick never gets here without a path, since an empty path makes a new team; the check
    // covers a direct call.
    if (input.FilePath.isEmpty())
        throw IoError("File not found");
    const QString oldPath = input.FilePath;
    RequireOwnPlayersFile(oldPath);
    // The file is read afresh rather than reusing the lines the window was filled from, so lines
    // changed since then are kept; rows find their old lines through the names recorded at fill
    // time.
    const std::vector<std::string> lines = RewritePlayersLines(
        ReadPlayersFileLines(oldPath), utf8::Bytes(TeamEdit->text()), Rows(), environment::Locale().DateSeparator);
    // The target path comes from the typed team name, which may differ from the old file's, so
    // renaming the team moves its file.
    textfile::SafeReplaceRenamed(oldPath, input.ProgramFolder + PlayersFileNameOf(TeamEdit->text()),
                                 PlayersFileContent(lines));
}

void TPlayersForm::CancelBtnClick()
{
    // An outcome with Written false tells Done the window was cancelled; QDialog::reject is called
    // directly so the override's question is not asked twice.
    Tell(PlayersEditorOutcome{});
    QDialog::reject();
}

// Cancel, Escape: a changed window is dropped only when the coach says so.
void TPlayersForm::reject()
{
    // No question when nothing was recorded to compare, as after a failed fill, or when nothing
    // changed; any answer but Yes keeps the window open.
    if (!shownTexts_.isEmpty() && Texts() != shownTexts_ &&
        msgbox::Confirm(this, "You have changed the players of this team. Close without saving the changes?",
                        msgbox::Yes | msgbox::No | msgbox::DefaultNo) != msgbox::Answer::Yes)
        return;
    CancelBtnClick();
}

void TPlayersForm::StartStageSpinEditChange()
{
    if (StartStageChanged)
        StartStageChanged(StartStageSpinEdit->value());
}
