// A team name typed into the editor: a name the check accepts must come back
// from its file name and its team line exactly as typed.

#include "platform/utf8_text.h"
#include "teams/players_file.h"
#include "teams/team_names.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!TeamNameProblem(name, {"Tigers", "Lions"}).isEmpty())
        return 0;
    const std::string bytes = utf8::Bytes(name);
    const std::string line = TeamLine(bytes);
    LineFields fields;
    ClassifyPlayersLine(fields, line);
    if (!IsTeamLine(fields, line) || fields[1] != bytes)
        std::abort(); // the team line would read back differently
    const QString file = PlayersFileNameOf(name);
    if (!IsPlayersFileName(file) || TeamNameOfFile(file) != name)
        std::abort(); // the list would show another name
    return 0;
}
