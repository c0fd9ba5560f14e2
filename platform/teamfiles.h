// Where team files are looked for and proposed, shared by both programs: a
// trainer who saved a team in Quillon finds it in Verrant's open dialog, and
// the next survey is proposed in the same folder.
#pragma once

#include "prompts.h"

#include <QString>

namespace platform {

// The name filters of every team-file dialog: the data files first, so the
// list shows no pictures or reports, and everything as the second choice.
inline constexpr const char *kTeamFileFilter = "Teamdateien (*.dat);;Alle Dateien (*)";
inline constexpr const char *kTeamFileSuffix = "dat";
// The name both programs propose for a team file, as they always have: the
// open dialogs show it, and a new survey takes it where it is free.
inline constexpr const char *kUsualTeamFileName = "TEAM.dat";

// The folder of the last team file either program opened or saved, as long
// as it still exists; else the user's documents folder (else the home
// folder, where a desktop has no documents folder). Where the settings file
// (or its lock) is something other than a regular file, a FIFO say, it is
// never opened: the default folder is used, and a note saying so
// (SettingsIgnoredNote) goes to standard error each time.
QString TeamFileFolder();
// "<program>: Die Einstellungsdatei „<path>“ ist keine gewöhnliche Datei
// ...", on one line.
QString SettingsIgnoredNote(const QString &path);

// Remembers the folder of `path` for TeamFileFolder(), across runs and for
// both programs; nothing, where TeamFileFolder() would not read the file.
void RememberTeamFile(const QString &path);

// The name of the last team file either program opened or saved, where it
// is still a file in TeamFileFolder(); else kUsualTeamFileName. What the
// open dialog proposes, so that the team of the last debriefing is opened
// again with Enter, and no other team by a slip.
QString LastTeamFileName();
// The name a new survey proposes in `folder`: kUsualTeamFileName where it is
// free, else the first free of "TEAM-2.dat", "TEAM-3.dat"... so that
// confirming the proposal never replaces another team. Anything at a name
// (a file, a folder, a link, also a dangling one) takes it.
QString NextFreeTeamFileName(const QString &folder);

// A dialog for team files, starting in TeamFileFolder() with `fileName`
// proposed (empty: none).
FileDialogSettings TeamFileDialogSettings(const QString &fileName);

}  // namespace platform
