#pragma once
// What a saved result says about a young player: his age on the test's
// date, the VO2 max estimate that fits that age, and for the standard 20 m
// test the health zone it falls in.
//
// Players aged 6 to 17 get the junior equation of the paper that defined
// the 20 m test (definitions/vo2max_juniors.h) on the standard 20 m test;
// everyone else, and every other test, keeps the estimate recorded with the
// result. A result without a test tag was saved before results named their
// test, with the standard test.

#include "definitions/vo2max_juniors.h"
#include "teams/player_details.h"

#include <QDate>
#include <optional>
#include <string>

// The tag of the standard 20 m test's script; a result without a tag was
// run with it.
inline constexpr const char* StandardTestTag = "Standard_Beeptest_Script";

// True for the tests run at the standard 20 m speeds: no tag (older
// results), the standard script and the published-table script.
bool IsStandardTwentyMetreTest(const std::string& tag);

enum class EstimateSource {
    None,     // no figure: the result names no VO2 max, or the junior
              // equation has no completed stage to work from
    Recorded, // the program's own estimate, saved with the result
    Junior,   // the 1988 junior equation for the player's age
};

struct AgeAwareEstimate {
    std::optional<int> Age; // on the test's date
    EstimateSource Source = EstimateSource::None;
    std::optional<double> Vo2;
    std::optional<HealthZone> Zone;
};

// The estimate for one result: stageLap "9:4", recordedVo2 with a point or
// a comma ("45.20"), tag its test tag, date the test's date (invalid when
// unreadable: no age then).
AgeAwareEstimate EstimateForResult(const std::string& stageLap, const std::string& recordedVo2, const std::string& tag,
                                   const PlayerDetails& details, const QDate& date);

// The estimate's name as the CSV and the report give it: "junior 20 m
// (1988)", "recorded", or empty.
std::string EstimateSourceName(EstimateSource source);
