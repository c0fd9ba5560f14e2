#include "teamfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace platform {

namespace {

// One settings file for both programs, whatever each program's own name:
// the remembered folder is the trainer's, not one program's.
constexpr const char *kSettingsOrganisation = "Orvane";
constexpr const char *kSettingsApplication = "Quillon";
constexpr const char *kLastFolderKey = "Teamdateien/LetzterOrdner";
constexpr const char *kLastFileKey = "Teamdateien/LetzteDatei";

// "TEAM.dat", then "TEAM-2.dat": the first team of a folder keeps the
// usual name.
constexpr int kFirstNumberedTeamFile = 2;

bool NameTaken(const QDir &folder, const QString &name)
{
    const QFileInfo entry(folder.filePath(name));
    return entry.exists() || entry.isSymLink();
}

// QSettings' own file for the organisation and application, named here so
// that it can be looked at before QSettings opens it. Named this way,
// QSettings reads this one file alone, not also the organisation's and the
// system's files it would fall back to, which nothing here writes.
QString SettingsFilePath()
{
    return QStringLiteral("%1/%2/%3.conf")
        .arg(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
             QLatin1String(kSettingsOrganisation), QLatin1String(kSettingsApplication));
}

// QSettings locks the file for a write with this companion, which it reads
// when it is there already.
QString SettingsLockPath() { return SettingsFilePath() + QStringLiteral(".lock"); }

// Whether something is at `path`, following links, that is no regular file
// (a FIFO, a device, a folder): opening it could wait for a writer that
// never comes, or read without end. stat() opens nothing.
bool NotARegularFileAt(const QString &path)
{
    struct stat found { };
    return ::stat(QFile::encodeName(path).constData(), &found) == 0 && !S_ISREG(found.st_mode);
}

// The shared settings, or nothing (after a note on standard error) when
// their file or its lock is no regular file; then nothing is remembered and
// the default folder is used.
std::optional<QSettings> SharedSettings()
{
    for (const QString &path : {SettingsFilePath(), SettingsLockPath()}) {
        if (NotARegularFileAt(path)) {
            std::fprintf(stderr, "%s\n", qPrintable(SettingsIgnoredNote(path)));
            return std::nullopt;
        }
    }
    return std::make_optional<QSettings>(SettingsFilePath(), QSettings::IniFormat);
}

// Sets `key` to `value` unless it holds it already; true when it was set.
bool SetWhereChanged(QSettings &settings, const char *key, const QString &value)
{
    const QString name = QString::fromLatin1(key);
    if (settings.value(name).toString() == value)
        return false;
    settings.setValue(name, value);
    return true;
}

QString DefaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

}  // namespace

QString SettingsIgnoredNote(const QString &path)
{
    return QStringLiteral("%1: Die Einstellungsdatei „%2“ ist keine gewöhnliche Datei (etwa eine FIFO oder ein "
                          "Gerät) und wird nicht geöffnet; der zuletzt benutzte Ordner gilt in diesem Lauf nicht.")
        .arg(QCoreApplication::applicationName(), path);
}

QString TeamFileFolder()
{
    const std::optional<QSettings> settings = SharedSettings();
    const QString remembered = settings ? settings->value(QString::fromLatin1(kLastFolderKey)).toString() : QString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return DefaultFolder();
}

void RememberTeamFile(const QString &path)
{
    if (path.isEmpty())
        return;
    std::optional<QSettings> settings = SharedSettings();
    if (!settings)
        return;
    const QFileInfo file(path);
    // Each start opens the team it remembered: rewriting the same values
    // would cost a lock, two disk syncs and a rename before the first box.
    const bool folderChanged = SetWhereChanged(*settings, kLastFolderKey, file.absolutePath());
    const bool nameChanged = SetWhereChanged(*settings, kLastFileKey, file.fileName());
    if (folderChanged || nameChanged)
        settings->sync();
}

QString LastTeamFileName()
{
    const std::optional<QSettings> settings = SharedSettings();
    const QString remembered = settings ? settings->value(QString::fromLatin1(kLastFileKey)).toString() : QString();
    if (!remembered.isEmpty() && QFileInfo(QDir(TeamFileFolder()).filePath(remembered)).isFile())
        return remembered;
    return QString::fromLatin1(kUsualTeamFileName);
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
