#pragma once
// The statistics window: the chart of a team's saved results.

#include <QDialog>

class TForm1;
class QPushButton;

class TVelmoraStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TVelmoraStatisticsWindow(TForm1* owner);
    QPushButton* OKButton = nullptr;

private:
    TForm1* owner_;
};
