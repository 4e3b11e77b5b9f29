/*
 * Builds the coach's correction dialog for one player: a stage box (1 to 21), a lap box (0 to
 * 999), a check line, and OK, Clear result and Cancel. Every change of either box runs Check,
 * which looks the pair up in the run's course. When the pair is on the course, Check works out the
 * result a click at that point would record and enables OK. When it is not, Check shows the
 * course's reason in red and disables OK. OK and Clear both accept the dialog and differ only in
 * Chosen(); Cancel leaves it at Cancelled.
 */
#include "teams/result_dialog.h"

#include "platform/fonts.h"
#include "platform/locale_facts.h"
#include "platform/number_text.h"
#include "platform/utf8_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdlib>

TResultDialog::TResultDialog(QWidget* parent, const RunCourse& course, const std::string& player,
                             const std::optional<RecordedResult>& current)
    : QDialog(parent), course_(course)
{
    setObjectName("ResultDialog");
    setWindowTitle("Result of " + utf8::Text(player));
    setFont(fonts::WindowFont());

    StageEdit = new QSpinBox(this);
    StageEdit->setObjectName("StageEdit");
    StageEdit->setRange(1, 21);
    LapEdit = new QSpinBox(this);
    LapEdit->setObjectName("LapEdit");
    LapEdit->setRange(0, 999);
    CheckLabel = new QLabel(this);
    CheckLabel->setObjectName("CheckLabel");
    CheckLabel->setWordWrap(true);
    CheckLabel->setMinimumWidth(300);

    OKBtn = new QPushButton("OK", this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    ClearBtn = new QPushButton("Clear result", this);
    ClearBtn->setObjectName("ClearBtn");
    // Clear and Cancel never become the default on focus, so Enter in a spin box presses OK.
    ClearBtn->setAutoDefault(false);
    // There is something to clear only when a result was recorded in this run.
    ClearBtn->setEnabled(current.has_value());
    CancelBtn = new QPushButton("Cancel", this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Stage", this), 0, 0);
    grid->addWidget(StageEdit, 0, 1);
    grid->addWidget(new QLabel("Lap", this), 1, 0);
    grid->addWidget(LapEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(ClearBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(current ? "Result " + QString::fromStdString(current->Score) + " recorded in this run."
                                         : QString("No result recorded in this run."),
                                 this));
    layout->addLayout(grid);
    layout->addWidget(CheckLabel);
    layout->addLayout(buttons);

    // Starts from the result recorded, or from where the run ended.
    std::int32_t stage = 1;
    int lap = 0;
    if (current) {
        // The score is "stage:lap", so "9:4" gives stage 9, lap 4. Without a colon the whole score
        // is read as the stage and the lap is 0. Text that is not a number reads as 0, which the
        // stage box raises to its minimum of 1.
        const std::size_t colon = current->Score.find(':');
        stage = std::int32_t(std::atoi(current->Score.substr(0, colon).c_str()));
        lap = colon == std::string::npos ? 0 : std::atoi(current->Score.substr(colon + 1).c_str());
    } else if (!course.Points().empty()) {
        const CoursePoint end = course.EndPoint();
        stage = end.Stage;
        lap = int(numtext::RoundHalfEven(end.LapInStage));
    }
    StageEdit->setValue(stage);
    LapEdit->setValue(lap);
    // The values are set before the boxes are connected, so this one call brings the check line
    // and OK up to the starting values.
    Check();

    connect(StageEdit, &QSpinBox::valueChanged, this, [this] { Check(); });
    connect(LapEdit, &QSpinBox::valueChanged, this, [this] { Check(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        chosen_ = Choice::Set;
        accept();
    });
    connect(ClearBtn, &QPushButton::clicked, this, [this] {
        chosen_ = Choice::Cleared;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TResultDialog::Check()
{
    const RunCourse::Lookup found = course_.Find(StageEdit->value(), LapEdit->value());
    OKBtn->setEnabled(found.Point.has_value());
    QPalette palette = CheckLabel->palette();
    // Red marks a stage and lap the course does not have; black marks a result that can be set.
    palette.setColor(QPalette::WindowText, found.Point ? QColor(Qt::black) : QColor(0xC0, 0, 0));
    CheckLabel->setPalette(palette);
    if (!found.Point) {
        CheckLabel->setText(QString::fromStdString(found.Problem));
        return;
    }
    const CoursePoint& p = *found.Point;
    // result_ changes only for a point on the course. A failed check leaves the previous result,
    // but OK is then disabled, so Choice::Set always goes with a result worked out here.
    result_ = ResultAt(p.Stage, p.LapInStage, p.TotalLaps, p.Vo2Max, course_.LapDistance(), course_.TestTag());
    // Only the text shown takes the locale's decimal separator; result_.Vo2 keeps its own form.
    CheckLabel->setText(
        QString::fromStdString(result_.Score + "   " + result_.Distance + " m   VO2 max " +
                               numtext::WithDecimalSeparator(result_.Vo2, environment::Locale().DecimalSeparator)));
}
