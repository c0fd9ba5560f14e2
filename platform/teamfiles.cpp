#include "teamfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

// One settings file for both programs, whatever each program's own name:
// the remembered folder is the trainer's, not one program's.
constexpr const char *kSettingsOrganisation = "Orvane";
constexpr const char *kSettingsApplication = "Quillon";
constexpr const char *kLastFolderKey = "Teamdateien/LetzterOrdner";

// "TEAM.dat", then "TEAM-2.dat": the first team of a folder keeps the
// usual name.
constexpr int kFirstNumberedTeamFile = 2;

bool NameTaken(const QDir &folder, const QString &name)
{
    const QFileInfo entry(folder.filePath(name));
    return entry.exists() || entry.isSymLink();
}

QSettings SharedSettings()
{
    return QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

QString DefaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

}  // namespace

QString TeamFileFolder()
{
    const QString remembered = SharedSettings().value(QString::fromLatin1(kLastFolderKey)).toString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return DefaultFolder();
}

void RememberTeamFile(const QString &path)
{
    if (path.isEmpty())
        return;
    QSettings settings = SharedSettings();
    settings.setValue(QString::fromLatin1(kLastFolderKey), QFileInfo(path).absolutePath());
    settings.sync();
}

QString NextFreeTeamFileName(const QString &folder)
{
    const QDir dir(folder);
    const QFileInfo usual(QString::fromLatin1(kUsualTeamFileName));
    QString name = usual.fileName();
    for (int number = kFirstNumberedTeamFile; NameTaken(dir, name); ++number)
        name = QStringLiteral("%1-%2.%3").arg(usual.completeBaseName()).arg(number).arg(usual.suffix());
    return name;
}

FileDialogSettings TeamFileDialogSettings(const QString &fileName)
{
    FileDialogSettings settings;
    settings.fileName = fileName;
    settings.initialFolder = TeamFileFolder();
    settings.filter = QString::fromLatin1(kTeamFileFilter);
    settings.defaultSuffix = QString::fromLatin1(kTeamFileSuffix);
    return settings;
}

}  // namespace platform
