#pragma once
// Placeholder until the teams room lands.
#include <QDialog>
class TForm1;
class TPlayersForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlayersForm(TForm1* owner);
};
