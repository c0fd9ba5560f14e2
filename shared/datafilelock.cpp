#include "datafilelock.h"

#include "messages.h"
#include "safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace teamGLOBAL {

using safefile::Descriptor;
using safefile::SameFile;

namespace {

constexpr qint64 kLockContentsMax = 4096;  // three short lines
constexpr mode_t kLockFileMode = 0644;     // readable, so that other users' programs see who holds it
// Rounds of making, looking at and removing a lock before giving up; each
// extra round follows a race with another program at the same lock.
constexpr int kLockAttempts = 3;
// A program looking at a new lock holds a shared flock on it for a moment;
// the maker waits that long, never longer.
constexpr int kFlockTries = 100;
constexpr std::chrono::milliseconds kFlockPause(1);
constexpr int kProcessNameLength = 15;  // what the kernel keeps of a process name
// A program takes its turn at a folder's locks for a moment only (see
// FolderTurn); one kept waiting longer has been stopped, or the folder is
// locked by some other program, and the lock goes on without its turn.
constexpr std::chrono::seconds kTurnWait(2);
// An older Quillon makes its lock empty and writes it a moment later: an
// empty lock that nobody holds is looked at again once after this pause
// before it counts as damaged.
constexpr std::chrono::milliseconds kUnfinishedLockPause(50);

// Who wrote a lock: process id, program name and host, one per line, as
// Qt's QLockFile writes them too. An empty host means this machine.
struct Owner {
    qint64 pid = 0;
    QByteArray program;
    QString host;
};

std::optional<Owner> ParseOwner(const QByteArray &contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    constexpr int kOwnerLines = 3;
    if (lines.size() < kOwnerLines)
        return std::nullopt;
    bool isNumber = false;
    const qint64 pid = lines[0].toLongLong(&isNumber);
    if (!isNumber || pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    return Owner{pid, lines[1], QString::fromUtf8(lines[2])};
}

// The owner written in an open lock file, read without waiting.
std::optional<Owner> ReadOwner(int fd)
{
    QByteArray contents(kLockContentsMax, Qt::Uninitialized);
    const ssize_t got = ::read(fd, contents.data(), std::size_t(contents.size()));
    return got > 0 ? ParseOwner(contents.left(got)) : std::nullopt;
}

QByteArray OwnContents()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

// A process id is reused after a crash or a restart: only a running
// process of the same program counts.
bool ProcessRuns(const Owner &owner)
{
    if (::kill(pid_t(owner.pid), 0) != 0 && errno != EPERM)
        return false;
    QFile name(QStringLiteral("/proc/%1/comm").arg(owner.pid));
    if (owner.program.isEmpty() || !name.open(QIODevice::ReadOnly))
        return true;
    return name.readAll().trimmed() == owner.program.left(kProcessNameLength);
}

// Whether another open file holds an flock on `fd`'s file.
bool FlockHeldElsewhere(int fd, int operation)
{
    if (::flock(fd, operation | LOCK_NB) == 0)
        return false;
    return errno == EWOULDBLOCK;  // no flock on this file system: nothing to tell
}

enum class Seen {
    Nothing,  // nothing there (any more)
    Stale,    // left by a program that no longer runs here
    Judged,   // the finding's result says what
};

bool IsEmptyFile(int fd)
{
    struct stat opened { };
    return ::fstat(fd, &opened) == 0 && opened.st_size == 0;
}

enum class EmptyLock { LookAgain, Damaged };

// Looks at the lock's name without opening anything but a regular file,
// and that without waiting for anything but the pause before a second look
// at an empty lock.
Seen Inspect(const QByteArray &lock, LockFinding *finding, EmptyLock empty = EmptyLock::LookAgain)
{
    struct stat named { };
    if (::lstat(lock.constData(), &named) != 0) {
        finding->result = LockResult::Impossible;
        return errno == ENOENT ? Seen::Nothing : Seen::Judged;
    }
    if (!S_ISREG(named.st_mode)) {
        finding->result = LockResult::NotAFile;
        finding->mode = named.st_mode;
        return Seen::Judged;
    }
    Descriptor file(::open(lock.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        finding->result = LockResult::Damaged;
        return errno == ENOENT ? Seen::Nothing : Seen::Judged;
    }
    if (FlockHeldElsewhere(file.get(), LOCK_SH)) {
        finding->result = LockResult::HeldElsewhere;
        const std::optional<Owner> holder = ReadOwner(file.get());
        finding->holder = holder ? holder->pid : 0;
        return Seen::Judged;
    }
    const std::optional<Owner> owner = ReadOwner(file.get());
    if (!owner && empty == EmptyLock::LookAgain && IsEmptyFile(file.get())) {
        file.reset();
        std::this_thread::sleep_for(kUnfinishedLockPause);
        return Inspect(lock, finding, EmptyLock::Damaged);
    }
    if (!owner) {
        finding->result = LockResult::Damaged;
        return Seen::Judged;
    }
    if (!owner->host.isEmpty() && owner->host != QSysInfo::machineHostName()) {
        finding->result = LockResult::OtherHost;
        finding->host = owner->host;
        return Seen::Judged;
    }
    if (ProcessRuns(*owner)) {
        finding->result = LockResult::HeldElsewhere;
        finding->holder = owner->pid;
        return Seen::Judged;
    }
    return Seen::Stale;
}

// Whether the name still leads to the open file `fd`.
bool StillAtName(int fd, const QByteArray &name)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && SameFile(opened, named);
}

bool RemoveName(const QByteArray &name) { return ::unlink(name.constData()) == 0 || errno == ENOENT; }

// Removes what sits at the lock's name: the name only (never what a link
// points to), a folder only when empty, a regular file only while nobody
// holds it. A regular file is held while it is removed, and looked for
// again once held: the one removed is the one judged, never a new lock that
// took its place meanwhile.
bool RemoveLock(const QByteArray &lock)
{
    struct stat named { };
    if (::lstat(lock.constData(), &named) != 0)
        return errno == ENOENT;
    if (S_ISDIR(named.st_mode))
        return ::rmdir(lock.constData()) == 0;
    if (S_ISREG(named.st_mode)) {
        const Descriptor file(::open(lock.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (file.valid() && (FlockHeldElsewhere(file.get(), LOCK_EX) || !StillAtName(file.get(), lock)))
            return false;  // taken meanwhile
        return RemoveName(lock);
    }
    return RemoveName(lock);
}

// A new lock file made at its name, then held and written: for a moment it
// is there empty and unheld. -1 with errno (EEXIST when something is at the
// name).
int CreateLockInPlace(const QByteArray &lock)
{
    Descriptor file(::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode));
    if (!file.valid())
        return -1;
    bool held = false;
    for (int tries = 0; !held && tries < kFlockTries; ++tries) {
        held = !FlockHeldElsewhere(file.get(), LOCK_EX);
        if (!held)
            std::this_thread::sleep_for(kFlockPause);
    }
    const QByteArray contents = OwnContents();
    if (!held || ::write(file.get(), contents.constData(), std::size_t(contents.size())) != contents.size()
        || !StillAtName(file.get(), lock)) {
        const int why = held ? errno : EEXIST;
        if (held)
            ::unlink(lock.constData());
        errno = why;
        return -1;
    }
    return file.release();
}

// A new lock file made without a name, held and written, then linked to
// its name in one step: no program ever sees it empty or unheld, older
// Quillons neither, and none can take it for damaged or remove it. -1 with
// errno: EEXIST when something is at the name, another reason where the
// file system or a missing /proc cannot do it this way.
int LinkLock(const QByteArray &lock)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(lock)).absolutePath());
    Descriptor file(::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, kLockFileMode));
    const QByteArray contents = OwnContents();
    if (!file.valid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0
        || ::write(file.get(), contents.constData(), std::size_t(contents.size())) != contents.size())
        return -1;
    // Linking a descriptor itself needs a privilege; its name under /proc does not.
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(file.get());
    if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, lock.constData(), AT_SYMLINK_FOLLOW) != 0)
        return -1;
    return file.release();
}

// A new lock file for this program, held; -1 with errno (EEXIST when
// something is at the name).
int CreateLock(const QByteArray &lock)
{
    const int fd = LinkLock(lock);
    if (fd >= 0 || errno == EEXIST)
        return fd;
    return CreateLockInPlace(lock);
}

std::atomic<int> turnsTaken{0};

std::unique_ptr<DataFileLock> AcquireInTurn(const QString &lockFile, bool takeOver, LockFinding *found)
{
    const QByteArray lock = QFile::encodeName(lockFile);
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (const int fd = CreateLock(lock); fd >= 0) {
            found->result = LockResult::Held;
            return std::make_unique<DataFileLock>(lockFile, fd);
        }
        if (errno != EEXIST) {
            found->result = LockResult::Impossible;
            return nullptr;
        }
        switch (Inspect(lock, found)) {
        case Seen::Nothing:
            break;
        case Seen::Stale:
            RemoveLock(lock);
            break;
        case Seen::Judged:
            if (!takeOver || found->result == LockResult::HeldElsewhere || found->result == LockResult::Impossible)
                return nullptr;
            RemoveLock(lock);
            break;
        }
    }
    // Given up: a program that holds the lock by now keeps it. Anything
    // else still there cannot go, such as a folder with files in it: the
    // file goes unprotected, as where no lock can be made.
    if (Inspect(lock, found) == Seen::Judged && found->result == LockResult::HeldElsewhere)
        return nullptr;
    found->result = LockResult::Impossible;
    return nullptr;
}

std::unique_ptr<DataFileLock> Acquire(const QString &lockFile, bool takeOver, LockFinding *found)
{
    const FolderTurn turn(QFileInfo(lockFile).absolutePath());
    return AcquireInTurn(lockFile, takeOver, found);
}

std::unique_ptr<DataFileLock> Lock(const QString &dataFile, bool takeOver, LockResult *result, LockFinding *finding)
{
    LockFinding found;
    found.lockFile = LockFileName(dataFile);
    std::unique_ptr<DataFileLock> lock = Acquire(found.lockFile, takeOver, &found);
    *result = found.result;
    if (finding)
        *finding = found;
    return lock;
}

bool IsOwnFile(const QString &path, const DataFileLock *ownLock)
{
    return ownLock && ownLock->fileName() == LockFileName(path);
}

// A lock that cannot tell whether its program still runs: the user judges.
bool IsDoubtful(LockResult result)
{
    return result == LockResult::Damaged || result == LockResult::OtherHost || result == LockResult::NotAFile;
}

// What the user is about to do, in the question about a doubtful lock.
QString ActionWord(LockPurpose purpose)
{
    return purpose == LockPurpose::Saving ? QStringLiteral("speichern") : QStringLiteral("öffnen");
}

QString DoubtfulLockQuestion(const LockFinding &finding, LockPurpose purpose)
{
    switch (finding.result) {
    case LockResult::OtherHost:
        return messages::OtherHostLockQuestion(finding.lockFile, finding.host, ActionWord(purpose));
    case LockResult::NotAFile:
        return messages::NoFileLockQuestion(finding.lockFile, finding.mode, ActionWord(purpose));
    default:
        return messages::DamagedLockQuestion(finding.lockFile, ActionWord(purpose));
    }
}

}  // namespace

// Quillons take turns at the locks of one folder: looking at a lock's name,
// removing what is there and making the new lock all happen while holding
// an flock on the folder itself, the one file at that place nobody removes
// or replaces. Without turns, two programs taking over one damaged lock each
// removed the lock the other had just made, and a program read another's
// lock in the moment between its making and its writing, and took it for
// damaged. A holder keeps its lock file's own flock; the turn lasts only
// while locks are made. Older Quillons take no turns.
FolderTurn::FolderTurn(const QString &folder)
    : m_folder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    ++turnsTaken;
    // A folder that cannot be opened for reading, or whose file system
    // has no flock, is locked without turns.
    const auto until = std::chrono::steady_clock::now() + kTurnWait;
    while (m_folder.valid() && FlockHeldElsewhere(m_folder.get(), LOCK_EX) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kFlockPause);
}

int FolderTurnsTaken() { return turnsTaken; }

std::unique_ptr<DataFileLock> LockDataFile(const QString &dataFile, const FolderTurn &, LockResult *result)
{
    LockFinding found;
    found.lockFile = LockFileName(dataFile);
    std::unique_ptr<DataFileLock> lock = AcquireInTurn(found.lockFile, false, &found);
    *result = found.result;
    return lock;
}

bool RemoveUnheldLock(const QString &lockFile, const FolderTurn &)
{
    const QByteArray lock = QFile::encodeName(lockFile);
    LockFinding finding;
    switch (Inspect(lock, &finding)) {
    case Seen::Nothing:
        return true;
    case Seen::Stale:
        return RemoveLock(lock);
    case Seen::Judged:
        return finding.result == LockResult::Damaged && RemoveLock(lock);
    }
    return false;
}

DataFileLock::DataFileLock(QString fileName, int fd) : m_fileName(std::move(fileName)), m_fd(fd) { }

DataFileLock::~DataFileLock()
{
    // Removed only while the name still is this lock: someone who took it
    // over meanwhile keeps theirs.
    const QByteArray name = QFile::encodeName(m_fileName);
    if (StillAtName(m_fd, name))
        ::unlink(name.constData());
    ::close(m_fd);
}

QString LockFileName(const QString &dataFile)
{
    const QFileInfo given(dataFile);
    const QString canonical = given.canonicalFilePath();  // empty while the file does not exist
    const QFileInfo file(canonical.isEmpty() ? given.absoluteFilePath() : canonical);
    return file.dir().filePath(safefile::CompanionName(file.fileName(), QStringLiteral(".lock")));
}

std::unique_ptr<DataFileLock> LockDataFile(const QString &dataFile, LockResult *result, LockFinding *finding)
{
    return Lock(dataFile, false, result, finding);
}

std::unique_ptr<DataFileLock> TakeOverLock(const QString &dataFile, LockResult *result)
{
    return Lock(dataFile, true, result, nullptr);
}

LockOutcome LockAskingUser(const QString &dataFile, LockPurpose purpose, const DataFileLock *ownLock,
                           std::unique_ptr<DataFileLock> *lock, const LockDialogue &user)
{
    if (IsOwnFile(dataFile, ownLock))
        return LockOutcome::GoOn;
    LockResult locked = LockResult::Impossible;
    LockFinding finding;
    *lock = Lock(dataFile, false, &locked, &finding);
    if (IsDoubtful(locked)) {
        if (!user.ask(DoubtfulLockQuestion(finding, purpose)))
            return LockOutcome::Declined;
        *lock = Lock(dataFile, true, &locked, &finding);  // Held, HeldElsewhere or Impossible
    }
    if (locked != LockResult::HeldElsewhere)
        return LockOutcome::GoOn;
    user.refuseHeld(finding.holder);
    return LockOutcome::HeldElsewhere;
}

}  // namespace teamGLOBAL
