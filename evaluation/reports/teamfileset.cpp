#include "teamfileset.h"

#include "datafile.h"
#include "membername.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace verrant {

namespace {

// Which file a name leads to: its device and inode, so that a relative and
// an absolute name, a symbolic link and a hard link (which no path can tell
// apart) all count as the file they are. A name that leads nowhere is known
// by its absolute path; reading it fails anyway.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    QString path;  // only where stat() failed

    bool operator==(const FileIdentity &) const = default;
};

FileIdentity IdentityOf(const QString &path)
{
    struct stat found { };
    if (::stat(QFile::encodeName(path).constData(), &found) != 0)
        return {0, 0, QFileInfo(path).absoluteFilePath()};
    return {found.st_dev, found.st_ino, {}};
}

}  // namespace

TeamFileSet ReadTeamFiles(const QStringList &paths)
{
    TeamFileSet set;
    QList<FileIdentity> seen;
    for (const QString &path : paths) {
        const FileIdentity identity = IdentityOf(path);
        if (seen.contains(identity)) {
            set.unusable.append({path,
                                 QStringLiteral("Die Datei ist schon einmal angegeben (auch unter einem anderen "
                                                "Namen); ihre Teammitglieder zählen nur einmal.")});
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

bool SameFile(const QString &a, const QString &b) { return IdentityOf(a) == IdentityOf(b); }

QString UnusableFilesText(const QList<UnusableFile> &unusable)
{
    QStringList lines{unusable.size() == 1 ? QStringLiteral("Diese Datei lässt sich nicht verwenden:")
                                           : QStringLiteral("Diese Dateien lassen sich nicht verwenden:")};
    for (const UnusableFile &file : unusable)
        lines << QStringLiteral("%1\n%2").arg(teamGLOBAL::ShownText(QDir::toNativeSeparators(file.path)), file.reason);
    return lines.join(QStringLiteral("\n\n"));
}

}  // namespace verrant
