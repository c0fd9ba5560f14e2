#include "recovery.h"

#include "datafile.h"
#include "membername.h"
#include "messages.h"
#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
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
constexpr const char *kOriginPattern = "recovery-*.origin";
// What a killed program leaves beside its copy besides the copy: the
// temporaries of a write (of a copy, or of an earlier version's origin
// file) and the copy's lock.
constexpr const char *kTemporaryPattern = ".recovery-*.tmp";
constexpr const char *kLockPattern = ".recovery-*.lock";
// The names in the copies are other people's: the folder is the user's alone.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kModeBits = 07777;
// Far more than any path: a larger file beside a copy is no file of ours.
constexpr qint64 kOriginMaxBytes = 64 * 1024;
// In a copy, what follows the record: this mark, then the survey's data
// file in UTF-8 (nothing for a new survey). A copy of exactly one record is
// an earlier version's.
constexpr QByteArrayView kOriginMark("\nQuillon-Datei:");

const QString kWhat = QStringLiteral("Die Sicherungskopie");

bool Fail(QString *errorText, const QString &why)
{
    if (errorText)
        *errorText = why;
    return false;
}

QString CannotMakeFolder(const QString &folder)
{
    return QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(folder);
}

QString ForeignFolder(const QString &folder)
{
    return QStringLiteral("Der Ordner „%1“ gehört einem anderen Benutzer; in diesem Lauf wird keine Sicherungskopie "
                          "angelegt.")
        .arg(folder);
}

QString NoFolder(const QString &folder)
{
    return QStringLiteral("„%1“ ist kein Ordner, sondern eine Verknüpfung oder eine Datei; in diesem Lauf wird keine "
                          "Sicherungskopie angelegt.")
        .arg(folder);
}

QString FolderStaysOpen(const QString &folder, int error)
{
    return QStringLiteral(
               "Der Ordner „%1“ lässt sich nicht für andere Benutzer sperren (%2); in diesem Lauf wird keine "
               "Sicherungskopie angelegt.")
        .arg(folder, messages::SystemReason(error));
}

QString OriginFileOf(const QString &copyFile)
{
    return copyFile.chopped(int(qstrlen(kCopySuffix))) + QLatin1String(kOriginSuffix);
}

QString CopyFileOf(const QString &originFile)
{
    return originFile.chopped(int(qstrlen(kOriginSuffix))) + QLatin1String(kCopySuffix);
}

bool IsOwn(const QFileInfo &file) { return file.ownerId() == uint(::geteuid()); }

// The user's own regular files in `folder` whose names fit `pattern`.
QFileInfoList OwnFiles(const QString &folder, const char *pattern, QDir::SortFlags order = QDir::NoSort)
{
    QFileInfoList own =
        QDir(folder).entryInfoList({QLatin1String(pattern)}, QDir::Files | QDir::Hidden | QDir::NoSymLinks, order);
    own.removeIf([](const QFileInfo &file) { return !IsOwn(file); });
    return own;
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

// The origin file of an earlier version's copy.
QString ReadOriginFile(const QString &copyFile)
{
    const QString origin = OriginFileOf(copyFile);
    if (!QFileInfo::exists(origin) || !IsOwn(QFileInfo(origin)))
        return {};
    return QString::fromUtf8(ReadSmallFile(origin, kOriginMaxBytes).value_or(QByteArray()));
}

struct CopyContents {
    TTeamData team{};
    QString originalFile;  // as the copy names it, checked by nobody yet
};

// What a copy holds, when it is one the questionnaire can go on with.
std::optional<CopyContents> ReadCopy(const QString &copyFile)
{
    const std::optional<QByteArray> bytes =
        ReadSmallFile(copyFile, teamGLOBAL::kRecordSize + kOriginMark.size() + kOriginMaxBytes);
    CopyContents read;
    if (!bytes || !teamGLOBAL::DecodeTeamRecord(*bytes, read.team) || !teamGLOBAL::RecordIsSound(read.team))
        return std::nullopt;
    const QByteArrayView tail = QByteArrayView(*bytes).sliced(teamGLOBAL::kRecordSize);
    if (tail.isEmpty())
        read.originalFile = ReadOriginFile(copyFile);
    else if (tail.startsWith(kOriginMark))
        read.originalFile = QString::fromUtf8(tail.sliced(kOriginMark.size()));
    return read;
}

// The copy's data file, used only when it is a team file: whoever could
// put a name into the copy must not decide what the survey is saved over.
// Only read, never locked: it is locked once the user restores the survey.
QString UsableOrigin(const QString &named)
{
    TTeamData scratch{};
    if (named.isEmpty() || QDir::isRelativePath(named) || !teamGLOBAL::ReadUsableTeamRecord(named, scratch))
        return {};
    return named;
}

int MembersDone(const TTeamData &team)
{
    int done = 0;
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        done += team.member(member).done != 0 ? 1 : 0;
    return done;
}

bool RemoveFile(const QString &path) { return QFile::remove(path) || !QFileInfo::exists(path); }

bool RemoveFiles(const QString &copyFile)
{
    const bool copyGone = RemoveFile(copyFile);
    return RemoveFile(OriginFileOf(copyFile)) && copyGone;
}

// What programs killed while writing left and nobody holds: temporaries
// and locks, held by their writers as long as these live, and origin files
// without their copy, which an earlier version wrote just before the copy
// and which go once no program holds that copy's lock. Found without a
// turn at the folder's locks, so that a folder with nothing to remove
// never waits for one.
struct Leftovers {
    QStringList temporaries;
    QStringList locks;
    QStringList origins;

    bool isEmpty() const { return temporaries.isEmpty() && locks.isEmpty() && origins.isEmpty(); }
};

QStringList UnheldFiles(const QString &folder, const char *pattern)
{
    QStringList unheld;
    for (const QFileInfo &file : OwnFiles(folder, pattern))
        if (!safefile::IsFlockedElsewhere(file.absoluteFilePath()))
            unheld.append(file.absoluteFilePath());
    return unheld;
}

Leftovers FindLeftovers(const QString &folder)
{
    Leftovers found{UnheldFiles(folder, kTemporaryPattern), UnheldFiles(folder, kLockPattern), {}};
    for (const QFileInfo &origin : OwnFiles(folder, kOriginPattern)) {
        const QString copy = CopyFileOf(origin.absoluteFilePath());
        if (!QFileInfo::exists(copy) && !safefile::IsFlockedElsewhere(teamGLOBAL::LockFileName(copy)))
            found.origins.append(origin.absoluteFilePath());
    }
    return found;
}

// Each looked at again within the turn: a writer may have come meanwhile.
void RemoveLeftovers(const Leftovers &leftovers, const teamGLOBAL::FolderTurn &turn)
{
    for (const QString &temporary : leftovers.temporaries)
        safefile::RemoveLeftTemporary(temporary);
    for (const QString &lock : leftovers.locks)
        teamGLOBAL::RemoveUnheldLock(lock, turn);
    for (const QString &origin : leftovers.origins)
        if (!QFileInfo::exists(teamGLOBAL::LockFileName(CopyFileOf(origin))))
            QFile::remove(origin);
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
    const QByteArray name = QFile::encodeName(folder);
    if (!QDir().mkpath(QFileInfo(folder).absolutePath())
        || (::mkdir(name.constData(), kFolderMode) != 0 && errno != EEXIST))
        return Fail(errorText, CannotMakeFolder(folder));
    return FolderIsOwn(folder, errorText);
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

bool FolderIsOwn(const QString &folder, QString *errorText)
{
    const safefile::Descriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid())
        return Fail(errorText, errno == ENOENT ? CannotMakeFolder(folder) : NoFolder(folder));
    struct stat status { };
    if (::fstat(opened.get(), &status) != 0)
        return Fail(errorText, messages::SystemReason(errno));
    if (status.st_uid != ::geteuid())
        return Fail(errorText, ForeignFolder(folder));
    if ((status.st_mode & kModeBits) != kFolderMode && ::fchmod(opened.get(), kFolderMode) != 0)
        return Fail(errorText, FolderStaysOpen(folder, errno));
    return true;
}

LeftCopies::LeftCopies(QString folder) : m_folder(std::move(folder)) { }

// Copies not offered yet whose lock no living program holds.
QFileInfoList LeftCopies::Candidates() const
{
    QFileInfoList candidates = OwnFiles(m_folder, kCopyPattern, QDir::Time);
    candidates.removeIf([this](const QFileInfo &copy) {
        return m_offered.contains(copy.absoluteFilePath())
            || safefile::IsFlockedElsewhere(teamGLOBAL::LockFileName(copy.absoluteFilePath()));
    });
    return candidates;
}

std::optional<LeftCopy> LeftCopies::Next()
{
    if (!FolderIsOwn(m_folder))
        return std::nullopt;
    const QFileInfoList candidates = Candidates();
    const Leftovers leftovers = m_cleared ? Leftovers() : FindLeftovers(m_folder);
    m_cleared = true;
    if (candidates.isEmpty() && leftovers.isEmpty())
        return std::nullopt;  // all held by running programs: no turn to wait for
    const teamGLOBAL::FolderTurn turn(m_folder);
    RemoveLeftovers(leftovers, turn);
    for (const QFileInfo &found : candidates) {
        LeftCopy copy;
        copy.file = found.absoluteFilePath();
        LockResult locked = LockResult::Impossible;
        copy.lock = teamGLOBAL::LockDataFile(copy.file, turn, &locked);
        if (locked != LockResult::Held)
            continue;  // its program still runs, or nobody can tell
        const std::optional<CopyContents> contents = ReadCopy(copy.file);
        if (!contents) {
            RemoveFiles(copy.file);  // nothing in it can be restored
            continue;
        }
        copy.originalFile = UsableOrigin(contents->originalFile);
        copy.written = found.lastModified();
        copy.membersDone = MembersDone(contents->team);
        m_offered.append(copy.file);
        return copy;
    }
    return std::nullopt;
}

std::optional<LeftCopy> FindLeftCopy(const QString &folder) { return LeftCopies(folder).Next(); }

bool Discard(LeftCopy &copy)
{
    const bool gone = RemoveFiles(copy.file);
    copy.lock.reset();
    return gone;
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
    QByteArray contents(reinterpret_cast<const char *>(&team), teamGLOBAL::kRecordSize);
    contents += kOriginMark;
    contents += originalFile.toUtf8();
    const safefile::ReplaceRules rules{safefile::LinkAtName::Replace, kWhat};
    if (!safefile::ReplaceFile(m_file, contents, rules, errorText))
        return false;
    QFile::remove(OriginFileOf(m_file));  // an earlier version's, of an adopted copy
    return true;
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
