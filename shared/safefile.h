// Reading and replacing files whose names may sit in a folder other people
// can write to: nothing is followed, opened or replaced that the user did
// not choose, nothing waits on a FIFO or a device, and a file is only ever
// replaced whole.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <utility>

namespace safefile {

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }
    void reset();

private:
    int m_fd;
};

// Whether two stat results describe the same file.
bool SameFile(const struct stat &a, const struct stat &b);

// The longest name one folder entry can have on the file systems in use.
inline constexpr int kNameMax = 255;

// A hidden name beside `fileName` for something that belongs to it
// (".TEAM.dat.lock" for "TEAM.dat" and ".lock"). Where that would be longer
// than a name may be, the name is cut at a whole character and a short hash
// of the full name keeps such names apart. `fileName` has no folder.
QString CompanionName(const QString &fileName, const QString &suffix);

// What a symbolic link at the name means to a writer.
enum class LinkAtName {
    Replace,      // the link itself is replaced; what it points to is never touched
    WriteTarget,  // the link stays; the regular file it leads to is replaced
};

// When the folder's entry for the new file goes to the disk.
enum class FolderSync {
    Now,    // before ReplaceFile returns
    Later,  // by the caller, once for several files of one folder (SyncFolderOf)
};

struct ReplaceRules {
    LinkAtName link = LinkAtName::Replace;
    QString what;  // the file's role in messages, with its article: "Die Grafik"
    FolderSync folderSync = FolderSync::Now;
};

// Puts the folder entries of `path`'s folder on the disk (renames into it
// included). False when that fails.
bool SyncFolderOf(const QString &path);

// Replaces what is at `path` (per `rules.link`) with a new regular file
// holding `bytes`, or creates it. The bytes go to a hidden temporary file in
// the same folder, which reaches the disk before it is renamed over the old
// name, so the name holds either the old or the whole new file, also after
// a crash. A temporary left by a killed writer is removed first; one that
// another writer is filling right now makes this write fail. Refused: a
// FIFO, device, socket or folder at the name (or behind a followed link), a
// dangling followed link and a file without any write permission bit (a
// read-only file is a rule of its owner, whoever runs the program). A
// replaced file's permissions carry over. On failure nothing at the name
// has changed and `errorText` says why in German.
bool ReplaceFile(const QString &path, QByteArrayView bytes, const ReplaceRules &rules, QString *errorText);

// Removes a temporary that ReplaceFile's writer left behind at `path` when
// killed: one no living writer holds (by its flock). True when nothing is
// there any more; false while a writer fills it, or where it cannot go.
bool RemoveLeftTemporary(const QString &path);

// Whether another open file holds an flock on the regular file at `path`,
// as a living writer or lock holder does: asked without waiting and
// without opening anything else. False where nothing is there.
bool IsFlockedElsewhere(const QString &path);

// Opens `path` (a link is followed) for reading when it is a regular file,
// without waiting for anything and without opening anything else (opening
// some devices has effects of its own). Returns the descriptor, or -1 with
// the German reason in `errorText`.
int OpenRegularFile(const QString &path, const QString &what, QString *errorText);

}  // namespace safefile
