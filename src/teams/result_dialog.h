#pragma once
// The coach's correction of one player's result of the run just ended: the
// stage and lap he got to, checked against the run's course, with the
// distance and VO2 max worked out as a click at that moment would record
// them; or the result taken away.

#include "run/run_course.h"
#include "teams/recorded_results.h"

#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QSpinBox;

class TResultDialog : public QDialog {
    Q_OBJECT
public:
    TResultDialog(QWidget* parent, const RunCourse& course, const std::string& player,
                  const std::optional<RecordedResult>& current);

    enum class Choice { Cancelled, Set, Cleared };
    Choice Chosen() const { return chosen_; }
    // The result set (Choice::Set).
    const RecordedResult& Result() const { return result_; }

    QSpinBox* StageEdit = nullptr;
    QSpinBox* LapEdit = nullptr;
    QLabel* CheckLabel = nullptr; // distance and VO2 max, or why the result is not possible
    QPushButton* OKBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void Check();

    const RunCourse& course_;
    Choice chosen_ = Choice::Cancelled;
    RecordedResult result_;
};
