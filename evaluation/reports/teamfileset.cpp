#include "teamfileset.h"

#include "datafile.h"

#include <QDir>
#include <QFileInfo>

namespace verrant {

namespace {

// The same file under two names (a relative and an absolute one, a link).
QString Identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

TeamFileSet ReadTeamFiles(const QStringList &paths)
{
    TeamFileSet set;
    QStringList seen;
    for (const QString &path : paths) {
        const QString identity = Identity(path);
        if (seen.contains(identity)) {
            set.unusable.append({path,
                                 QStringLiteral("Die Datei ist schon einmal angegeben; ihre "
                                                "Teammitglieder zählen nur einmal.")});
            continue;
        }
        TeamFile file{path, {}};
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamRecord(path, file.team, &reason)) {
            set.unusable.append({path, reason});
            continue;
        }
        seen << identity;
        set.usable.append(file);
    }
    return set;
}

QString UnusableFilesText(const QList<UnusableFile> &unusable)
{
    QStringList lines{unusable.size() == 1 ? QStringLiteral("Diese Datei lässt sich nicht verwenden:")
                                           : QStringLiteral("Diese Dateien lassen sich nicht verwenden:")};
    for (const UnusableFile &file : unusable)
        lines << QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(file.path), file.reason);
    return lines.join(QStringLiteral("\n\n"));
}

}  // namespace verrant
