#pragma once
// The team selected in the main window's team list and its players file.

#include <QString>
#include <string>

class TForm1;

// The index in TeamFiles of the selected team; -1 when the selection is
// "Add New Team" or nothing.
int SelectedTeamFile(const TForm1& form);
// The full path of TeamFiles[index]; throws IoError when that file is a
// link, since a team is never read or written through one.
QString TeamFilePath(const TForm1& form, int index);
// The same for a players file named fileName in the program folder.
QString TeamFilePath(const TForm1& form, const std::string& fileName);
// Selects the team whose file is fileName, else the first team whose name
// equals teamName ignoring case. Returns false when there is none.
bool SelectTeam(TForm1& form, const QString& fileName, const QString& teamName);
