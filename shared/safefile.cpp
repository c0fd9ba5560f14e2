#include "safefile.h"

#include "messages.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

namespace {

constexpr int kHashCharacters = 16;    // of a SHA-1 in hex: plenty to keep names in one folder apart
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kWriteBits = 0222;
// Tries at making the temporary; each retry follows a race with another
// writer of the same file, which then wins.
constexpr int kCreateAttempts = 3;

bool Fail(QString *errorText, const QString &why)
{
    if (errorText)
        *errorText = why;
    return false;
}

// Where a UTF-8 name may be cut: never before a continuation byte.
QByteArray CutAtCharacter(const QByteArray &name, qsizetype maxBytes)
{
    qsizetype end = std::min(maxBytes, name.size());
    while (end > 0 && end < name.size() && (uchar(name[end]) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

struct FolderAndName {
    QByteArray folder;
    QByteArray name;
};

FolderAndName Split(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The temporary beside a file has a fixed name, so that one left by a killed
// writer is found at the next save; a writer holds an flock on its
// temporary from creation to rename, which tells a living writer's from a
// dead one's. Anything else at the name (a link, a FIFO) was put there by
// someone else and is removed: removing a name never touches what a link
// points to. Fails with EBUSY while a living writer holds the temporary.
bool ClearLeftover(const char *name)
{
    struct stat named { };
    if (::lstat(name, &named) != 0)
        return errno == ENOENT;
    if (S_ISDIR(named.st_mode))
        return ::rmdir(name) == 0;
    if (!S_ISREG(named.st_mode))
        return ::unlink(name) == 0 || errno == ENOENT;
    const Descriptor leftover(::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!leftover.valid())
        return errno == ENOENT;
    struct stat opened { };
    // A file system without flock cannot tell; there the name is taken.
    const bool writerAlive = ::flock(leftover.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (writerAlive || ::fstat(leftover.get(), &opened) != 0 || !SameFile(opened, named)) {
        errno = EBUSY;
        return false;
    }
    return ::unlink(name) == 0 || errno == ENOENT;
}

// A new, empty temporary held under flock; -1 with errno on failure.
int CreateTemporary(const char *name)
{
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (!ClearLeftover(name))
            return -1;
        Descriptor file(::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another writer may have cleared the new file away in the moment
        // before the flock; then it is made again.
        struct stat opened { };
        struct stat named { };
        const bool locked = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (locked && ::fstat(file.get(), &opened) == 0 && ::lstat(name, &named) == 0 && SameFile(opened, named))
            return file.release();
    }
    errno = EBUSY;
    return -1;
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Writes the temporary beside `target` and renames it over `target`'s name.
// The calls name both files by their whole paths, as a trace of them shows.
bool WriteAndRename(const QString &shownPath, const QByteArray &target, QByteArrayView bytes,
                    std::optional<mode_t> keptMode, FolderSync folderSync, QString *errorText)
{
    const auto [folderPath, name] = Split(target);
    const QString folderText = QFile::decodeName(folderPath);
    const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return Fail(errorText, errno == ENOENT ? messages::MissingFolder(folderText) : messages::SystemReason(errno));
    const QByteArray temporary =
        folderPath + '/' + QFile::encodeName(CompanionName(QFile::decodeName(name), QStringLiteral(".tmp")));
    const Descriptor file(CreateTemporary(temporary.constData()));
    if (!file.valid())
        return Fail(errorText,
                    errno == EBUSY ? messages::BeingSavedElsewhere(shownPath)
                                   : messages::FolderReason(errno, folderText));

    QString why;
    if (!WriteAll(file.get(), bytes) || (keptMode && ::fchmod(file.get(), *keptMode) != 0)
        || ::fdatasync(file.get()) != 0)
        why = messages::SystemReason(errno);
    else if (::rename(temporary.constData(), target.constData()) != 0)
        why = messages::FolderReason(errno, folderText);
    if (!why.isEmpty()) {
        ::unlink(temporary.constData());  // still under this writer's flock
        return Fail(errorText, why);
    }
    // The rename reaches the disk with the folder; the file is in place
    // either way, so a failure here changes nothing for the user.
    if (folderSync == FolderSync::Now)
        ::fsync(folder.get());
    return true;
}

}  // namespace

void Descriptor::reset()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
}

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString CompanionName(const QString &fileName, const QString &suffix)
{
    const QByteArray name = QFile::encodeName(fileName);
    const QByteArray tail = QFile::encodeName(suffix);
    const QByteArray plain = '.' + name + tail;
    if (plain.size() <= kNameMax)
        return QFile::decodeName(plain);
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(kHashCharacters);
    const qsizetype room = kNameMax - 2 - kHashCharacters - tail.size();  // 2: the dot and the '~'
    return QFile::decodeName('.' + CutAtCharacter(name, room) + '~' + hash + tail);
}

bool ReplaceFile(const QString &path, QByteArrayView bytes, const ReplaceRules &rules, QString *errorText)
{
    QByteArray target = QFile::encodeName(path);
    std::optional<mode_t> keptMode;
    struct stat status { };
    if (::lstat(target.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode) && rules.link == LinkAtName::WriteTarget) {
            struct stat behind { };
            if (::stat(target.constData(), &behind) != 0)
                return Fail(errorText,
                            errno == ENOENT ? messages::DanglingLink(rules.what, path) : messages::SystemReason(errno));
            if (!S_ISREG(behind.st_mode))
                return Fail(errorText, messages::LinkToNoRegularFile(rules.what, path, behind.st_mode));
            const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(target.constData(), nullptr),
                                                                       &std::free);
            if (!resolved)
                return Fail(errorText, messages::SystemReason(errno));
            target = resolved.get();
            status = behind;
        }
        if (S_ISREG(status.st_mode)) {
            if ((status.st_mode & kWriteBits) == 0)
                return Fail(errorText, messages::ReadOnlyFile(rules.what, path));
            keptMode = status.st_mode & kPermissionBits;
        } else if (!S_ISLNK(status.st_mode)) {
            return Fail(errorText, messages::NotARegularFile(rules.what, path, status.st_mode));
        }
    } else if (errno != ENOENT) {
        return Fail(errorText, messages::SystemReason(errno));
    }
    return WriteAndRename(path, target, bytes, keptMode, rules.folderSync, errorText);
}

bool RemoveLeftTemporary(const QString &path) { return ClearLeftover(QFile::encodeName(path).constData()); }

bool IsFlockedElsewhere(const QString &path)
{
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened { };
    if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return false;
    return ::flock(file.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

bool SyncFolderOf(const QString &path)
{
    const QByteArray folderPath = Split(QFile::encodeName(path)).folder;
    const Descriptor folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.valid() && ::fsync(folder.get()) == 0;
}

int OpenRegularFile(const QString &path, const QString &what, QString *errorText)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status { };
    struct stat atName { };
    const bool isLink = ::lstat(name.constData(), &atName) == 0 && S_ISLNK(atName.st_mode);
    if (::stat(name.constData(), &status) != 0) {
        const int why = errno;
        Fail(errorText,
             why != ENOENT ? messages::SystemReason(why)
                 : isLink  ? messages::DanglingLink(what, path)
                           : messages::MissingFile(path));
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(errorText,
             isLink ? messages::LinkToNoRegularFile(what, path, status.st_mode)
                    : messages::NotARegularFile(what, path, status.st_mode));
        return -1;
    }
    // Without waiting, and asked again of the open file: something swapped
    // in since the look above is refused all the same.
    Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        Fail(errorText, messages::SystemReason(errno));
        return -1;
    }
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        Fail(errorText, messages::NotARegularFile(what, path, status.st_mode));
        return -1;
    }
    return file.release();
}

}  // namespace safefile
