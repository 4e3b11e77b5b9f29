#pragma once
// The players editor: a team's name and up to 40 players (name, No.,
// weight, and optionally birth date or year and sex). It edits the team its input names, or a new one, and writes the
// team's players file on OK. It knows nothing of the main window: it takes
// its input from InputSource whenever it is filled or OK is clicked, and
// tells Done what it wrote (or that it was cancelled).

#include "teams/players_rewrite.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct LineFields;
struct DiagnosticLog;

// What the editor works on.
struct PlayersEditorInput {
    QString ProgramFolder;  // ends in the path separator
    bool NewTeam = false;   // a new team: the window starts empty
    std::string TeamName;   // the team's own name (its file's team line), 8-bit
    QString ListName;       // the team's entry in the team list
    QString FilePath;       // the team's players file; empty when there is no team
    QStringList OtherTeams; // the entries of the teams a new name must not repeat
};

// What the editor did.
struct PlayersEditorOutcome {
    bool Written = false; // OK wrote a players file; false: cancelled
    QString FileName;     // the file written, in the program folder
    QString TeamName;     // the name typed
    // Players whose name was edited: (old name, new name), 8-bit. What
    // follows a player by name (his mark as not taking part) follows him.
    std::vector<std::pair<std::string, std::string>> Renamed;
};

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

class TPlayersForm : public QDialog {
    Q_OBJECT
public:
    // The trace goes to log; fields is the shared field table of the line
    // reader. Both outlive the window.
    TPlayersForm(QWidget* parent, DiagnosticLog& log, LineFields& fields);

    std::function<PlayersEditorInput()> InputSource;
    std::function<void(const PlayersEditorOutcome&)> Done;
    // The start stage chosen in the window, as it changes.
    std::function<void(std::int32_t)> StartStageChanged;

    // Fills the window each time it is shown.
    void FormActivate();
    void InitialisePlayersForm();
    void OKBtnClick();
    void CancelBtnClick();
    // Rewrites the selected team's file from the window.
    void UpdatePlayersFile();
    void StartStageSpinEditChange();

    // The rows as 8-bit texts.
    PlayerRows Rows() const;

    QScrollArea* ScrollBox = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TeamEdit = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLineEdit*, RosterSize> PlayersEdit{};
    std::array<QLineEdit*, RosterSize> NoEdit{};
    std::array<QLineEdit*, RosterSize> WeightEdit{};
    QLabel* BornLabel = nullptr;
    QLabel* SexLabel = nullptr;
    std::array<QLineEdit*, RosterSize> BornEdit{}; // yyyy or yyyy-mm-dd
    std::array<QLineEdit*, RosterSize> SexEdit{};  // M, F or empty
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QSpinBox* StartStageSpinEdit = nullptr;
    QWidget* PanelForExtendedScrolling = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter moves to the next field; only Escape (Cancel) and the buttons
    // close the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Every text of the window, to tell whether the coach changed any.
    QStringList Texts() const;
    // Names longer than a players file keeps: the coach may let them be cut
    // or go back to them. False when he goes back.
    bool LongNamesAccepted();
    // Why the rows cannot be written as typed (a character a reader would
    // drop or split at), or an empty text.
    QString RowsProblem() const;

    PlayersEditorInput Input() const;
    void Tell(const PlayersEditorOutcome& outcome);

    DiagnosticLog& log_;
    LineFields& fields_;
    // Per row, the old line it was filled from and that line's name.
    std::array<int, RosterSize> rowLine_{};
    std::array<std::string, RosterSize> rowName_;
    QStringList shownTexts_; // as the window was filled
};
