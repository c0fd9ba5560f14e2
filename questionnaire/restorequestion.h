// The question that offers a survey a run left without saving: which team
// it is, so that the trainer can tell it from others before restoring it.
#pragma once

#include "teamdata.h"

#include <QDateTime>
#include <QString>

namespace restorequestion {

// "Eine nicht gespeicherte Ermittlung wiederherstellen?" and below it the
// survey's file ("Datei: Team Süd.dat im Ordner …", or "Datei: keine, neue
// Ermittlung" for `originalFile` empty), when the copy was written, and the
// members done by caption and name.
QString RestoreQuestion(const QString &originalFile, const QDateTime &written, const teamGLOBAL::TTeamData &team);

// The team a recovery copy holds, for the question; an empty team (no
// member done) where the copy cannot be read.
teamGLOBAL::TTeamData CopiedTeam(const QString &copyFile);

}  // namespace restorequestion
