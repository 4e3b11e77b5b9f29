#pragma once
// A programme of the given steps, e.g. {{'R', 8}, {'S', 4}}, and nothing after
// them.

#include "definitions/programme.h"

#include <initializer_list>
#include <utility>

namespace testsupport {

inline TestProgramme Programme(std::initializer_list<std::pair<char, int>> steps)
{
    TestProgramme programme;
    SetDefaultProgramme(programme);
    programme.Steps[0] = ProgrammeStep{};
    int i = 0;
    for (const auto& [kind, value] : steps)
        programme.Steps[std::size_t(i++)] = ProgrammeStep{kind, value};
    return programme;
}

} // namespace testsupport
