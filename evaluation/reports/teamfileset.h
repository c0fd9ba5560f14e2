// Several team files read for one report: the teams that can be used, and
// each file that cannot with the reason, so that a report is still made
// from the others and the user learns what was left out. No widgets; the
// program's own team (teamData) is never touched.
#pragma once

#include "teamdata.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace verrant {

struct TeamFile {
    QString path;  // as given
    teamGLOBAL::TTeamData team{};
};

struct UnusableFile {
    QString path;
    QString reason;  // German, a whole sentence
};

struct TeamFileSet {
    QList<TeamFile> usable;  // in the order given
    QList<UnusableFile> unusable;
};

// Reads every file the way the main window reads one. A file named a second
// time (under any name: a link, a hard link, another spelling of its path;
// told by device and inode) is left out the second time: its members would
// count twice.
TeamFileSet ReadTeamFiles(const QStringList &paths);

// Whether the two names lead to one and the same file, as ReadTeamFiles
// tells it.
bool SameFile(const QString &a, const QString &b);

// For a box in the window: the files left out, each with its reason.
QString UnusableFilesText(const QList<UnusableFile> &unusable);

}  // namespace verrant
