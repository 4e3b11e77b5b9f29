#pragma once
// The players editor: a team's name and up to 40 players (name, No.,
// weight). It edits the selected team, or a new one while the main window's
// NewTeamMode is set, and writes the team's players file on OK.

#include "teams/players_rewrite.h"

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;
class TForm1;

class TPlayersForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlayersForm(TForm1* owner);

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
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QSpinBox* StartStageSpinEdit = nullptr;
    QWidget* PanelForExtendedScrolling = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Why the rows cannot be written as typed (a character a reader would
    // drop or split at), or an empty text.
    QString RowsProblem() const;

    TForm1* owner_;
    // Per row, the old line it was filled from and that line's name.
    std::array<int, RosterSize> rowLine_{};
    std::array<std::string, RosterSize> rowName_;
};
