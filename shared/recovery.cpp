#include "recovery.h"

#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>

#include <unistd.h>

namespace recovery {

using teamGLOBAL::DataFileLock;
using teamGLOBAL::LockResult;
using teamGLOBAL::TTeamData;

namespace {

constexpr const char *kProgramFolder = "quillon";
// The copies are named after the process and the moment it wrote its
// first copy, so a later process with the same id never meets an old name.
constexpr const char *kCopyPattern = "recovery-*.dat";
constexpr const char *kCopySuffix = ".dat";
constexpr const char *kOriginSuffix = ".origin";
// The names in the copies are other people's: the folder is the user's alone.
constexpr QFile::Permissions kFolderPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// Far more than any path: a larger file beside a copy is no file of ours.
constexpr qint64 kOriginMaxBytes = 64 * 1024;

const QString kWhat = QStringLiteral("Die Sicherungskopie");

QString OriginFileOf(const QString &copyFile)
{
    return copyFile.chopped(int(qstrlen(kCopySuffix))) + QLatin1String(kOriginSuffix);
}

// At most `maxBytes` of a regular file, without waiting on anything else
// that might sit at the name; nothing when it cannot be read.
std::optional<QByteArray> ReadSmallFile(const QString &path, qint64 maxBytes)
{
    const safefile::Descriptor fd(safefile::OpenRegularFile(path, kWhat, nullptr));
    if (!fd.valid())
        return std::nullopt;
    QByteArray bytes(maxBytes, Qt::Uninitialized);
    qint64 got = 0;
    while (got < maxBytes) {
        const ssize_t now = ::read(fd.get(), bytes.data() + got, std::size_t(maxBytes - got));
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0)
            return std::nullopt;
        if (now == 0)
            break;
        got += now;
    }
    bytes.truncate(got);
    return bytes;
}

// The team a copy holds, when it is one the questionnaire can go on with.
std::optional<TTeamData> ReadCopy(const QString &copyFile)
{
    const std::optional<QByteArray> bytes = ReadSmallFile(copyFile, teamGLOBAL::kRecordSize);
    TTeamData team{};
    if (!bytes || !teamGLOBAL::DecodeTeamRecord(*bytes, team) || !teamGLOBAL::RecordIsSound(team))
        return std::nullopt;
    return team;
}

QString ReadOrigin(const QString &copyFile)
{
    const QString origin = OriginFileOf(copyFile);
    if (!QFileInfo::exists(origin))
        return {};
    return QString::fromUtf8(ReadSmallFile(origin, kOriginMaxBytes).value_or(QByteArray()));
}

int MembersDone(const TTeamData &team)
{
    int done = 0;
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        done += team.member(member).done != 0 ? 1 : 0;
    return done;
}

void RemoveFiles(const QString &copyFile)
{
    QFile::remove(copyFile);
    QFile::remove(OriginFileOf(copyFile));
}

QString NewCopyName(const QString &folder)
{
    static int madeBefore = 0;  // copies this process named already
    return QDir(folder).filePath(QStringLiteral("recovery-%1-%2-%3%4")
                                     .arg(qint64(::getpid()))
                                     .arg(QDateTime::currentMSecsSinceEpoch())
                                     .arg(++madeBefore)
                                     .arg(QLatin1String(kCopySuffix)));
}

bool MakeFolder(const QString &folder, QString *errorText)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (QDir().mkpath(folder) && QFile::setPermissions(folder, kFolderPermissions))
        return true;
    if (errorText)
        *errorText = QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(folder);
    return false;
}

}  // namespace

QString RecoveryFolder()
{
    // A relative XDG_STATE_HOME is to be ignored, as the XDG rules say.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QLatin1String(kProgramFolder));
}

std::optional<LeftCopy> FindLeftCopy(const QString &folder)
{
    const QFileInfoList copies =
        QDir(folder).entryInfoList({QLatin1String(kCopyPattern)}, QDir::Files | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo &found : copies) {
        LeftCopy copy;
        copy.file = found.absoluteFilePath();
        LockResult locked = LockResult::Impossible;
        copy.lock = teamGLOBAL::LockDataFile(copy.file, &locked);
        if (locked != LockResult::Held)
            continue;  // its program still runs, or nobody can tell
        const std::optional<TTeamData> team = ReadCopy(copy.file);
        if (!team) {
            RemoveFiles(copy.file);  // nothing in it can be restored
            continue;
        }
        copy.originalFile = ReadOrigin(copy.file);
        copy.written = found.lastModified();
        copy.membersDone = MembersDone(*team);
        return copy;
    }
    return std::nullopt;
}

QString RestoreQuestion(const LeftCopy &copy)
{
    const QString members = copy.membersDone == 1 ? QStringLiteral("1 Teammitglied")
                                                  : QStringLiteral("%1 Teammitgliedern").arg(copy.membersDone);
    const QString when = QLocale(QLocale::German, QLocale::Germany)
                             .toString(copy.written.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm"));
    return QStringLiteral("Eine nicht gespeicherte Ermittlung von %1 mit %2 wiederherstellen?").arg(when, members);
}

void Discard(LeftCopy &copy)
{
    RemoveFiles(copy.file);
    copy.lock.reset();
}

RecoveryCopy::RecoveryCopy(QString folder) : m_folder(std::move(folder)) { }

void RecoveryCopy::Adopt(LeftCopy &&copy)
{
    m_file = copy.file;
    m_lock = std::move(copy.lock);
}

bool RecoveryCopy::Write(const TTeamData &team, const QString &originalFile, QString *errorText)
{
    if (m_file.isEmpty()) {
        if (!MakeFolder(m_folder, errorText))
            return false;
        m_file = NewCopyName(m_folder);
        // Held before the copy exists, so no other program ever sees it unheld.
        LockResult locked = LockResult::Impossible;
        m_lock = teamGLOBAL::LockDataFile(m_file, &locked);
    }
    const safefile::ReplaceRules rules{safefile::LinkAtName::Replace, kWhat};
    const QString origin = OriginFileOf(m_file);
    if (originalFile.isEmpty())
        QFile::remove(origin);
    else if (ReadOrigin(m_file) != originalFile
             && !safefile::ReplaceFile(origin, originalFile.toUtf8(), rules, errorText))
        return false;
    const QByteArrayView record(reinterpret_cast<const char *>(&team), teamGLOBAL::kRecordSize);
    return safefile::ReplaceFile(m_file, record, rules, errorText);
}

void RecoveryCopy::Remove()
{
    if (m_file.isEmpty())
        return;
    RemoveFiles(m_file);
    m_lock.reset();
    m_file.clear();
}

}  // namespace recovery
