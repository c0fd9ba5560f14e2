// The mark a running questionnaire leaves beside a data file while it
// edits it: a hidden lock file (".TEAM.dat.lock" for "TEAM.dat") holding the
// program's process id, name and host, and held with flock for as long as
// the program keeps the file.
#pragma once

#include "safefile.h"

#include <QString>

#include <functional>
#include <memory>

#include <sys/types.h>

namespace teamGLOBAL {

class DataFileLock {
public:
    DataFileLock(QString fileName, int fd);
    ~DataFileLock();  // releases the lock and removes its file
    DataFileLock(const DataFileLock &) = delete;
    DataFileLock &operator=(const DataFileLock &) = delete;

    const QString &fileName() const { return m_fileName; }
    bool isLocked() const { return m_fd >= 0; }

private:
    QString m_fileName;
    int m_fd;
};

// Where a running questionnaire marks a data file as being edited: a hidden
// lock file beside it (".TEAM.dat.lock" for "TEAM.dat"; shortened with a
// hash where the name is too long for that). Two spellings of one existing
// file, or a link to it, give the same lock.
QString LockFileName(const QString &dataFile);

enum class LockResult {
    Held,           // this program holds the lock now
    HeldElsewhere,  // a program running on this machine holds it
    Damaged,        // a lock file that says nothing usable: empty, garbage or unreadable
    OtherHost,      // left by a program on another machine, which may still run there
    NotAFile,       // a folder, FIFO, device, socket or link sits at the lock's name
    Impossible,     // no lock can be made at all (a read-only folder): the file goes unprotected
};

// What was found at a lock's name, for the question to the user.
struct LockFinding {
    LockResult result = LockResult::Impossible;
    QString lockFile;
    QString host;       // OtherHost: the machine named in the lock
    mode_t mode = 0;    // NotAFile: what sits there
    qint64 holder = 0;  // HeldElsewhere: the holding process, 0 when the lock does not tell
};

// Marks `dataFile` as being edited by this program; the mark lasts as long
// as the returned lock (null unless `*result` is Held). A lock left behind by
// a program that no longer runs on this machine is taken over. Only the life
// of the holding process counts, never the lock's age: a survey may stay
// open for hours. Nothing here waits on what sits at the lock's name: it is
// looked at without opening anything but a regular file. Programs locking
// in one folder take turns for the moment that takes, so that of two
// taking over one lock at once exactly one gets it and the other finds it
// held. An empty lock is looked at twice, a moment apart: an older Quillon
// writes its lock just after making it. Damaged, OtherHost and NotAFile are
// for the user to judge (TakeOverLock).
std::unique_ptr<DataFileLock> LockDataFile(const QString &dataFile, LockResult *result, LockFinding *finding = nullptr);

// A turn at the locks of one folder (see LockDataFile), for a program that
// looks at many locks there in one go: it waits for the turn once, instead
// of once for every lock. Only a short while, as for a single lock: a turn
// not given by then goes on without it.
class FolderTurn {
public:
    explicit FolderTurn(const QString &folder);

private:
    safefile::Descriptor m_folder;  // the turn ends when it closes
};

// How many turns this program has taken so far, each possibly after a wait:
// what a scan of a folder costs, counted rather than timed.
int FolderTurnsTaken();

// LockDataFile within a turn already taken at the folder of `dataFile`'s
// lock.
std::unique_ptr<DataFileLock> LockDataFile(const QString &dataFile, const FolderTurn &turn, LockResult *result);

// Removes the lock file `lockFile` when no program holds it: nobody holds
// its flock, and it names no program that still runs here (it may be empty
// or damaged). A lock of another machine's program stays. True when it has
// gone.
bool RemoveUnheldLock(const QString &lockFile, const FolderTurn &turn);

// Removes whatever lock sits at `dataFile`'s lock name, unless a program on
// this machine holds it, and locks the file for this program. The user has
// decided that the lock found is no longer in use. `*result` is Held,
// HeldElsewhere, or Impossible (nothing could be put there; a folder with
// something in it is never emptied).
std::unique_ptr<DataFileLock> TakeOverLock(const QString &dataFile, LockResult *result);

// What the user is about to do with the data file; the question about a
// doubtful lock names it.
enum class LockPurpose { Continuing, Saving };

// The user's side of locking, given by the window: this unit has no widgets.
struct LockDialogue {
    // Puts `question` to the user with "&Ja" and "&Nein", "&Nein" being the
    // safe answer since the file may still be open elsewhere; true for "&Ja".
    std::function<bool(const QString &question)> ask;
    // Tells the user that another program running on this machine has the
    // file; `holder` is its process id, 0 when the lock does not tell.
    std::function<void(qint64 holder)> refuseHeld;
};

enum class LockOutcome {
    GoOn,           // locked for this program, its own file already, or no lock possible (unprotected)
    HeldElsewhere,  // the dialogue's refuseHeld has told the user
    Declined,       // the user answered "&Nein"; the lock found stays as it was
};

// Locks `dataFile` before this program continues or saves it. Another
// questionnaire continuing the same file would save over this one's answers,
// or this one over its: the first to open a file keeps it, and saving onto a
// file another running questionnaire has continued is refused. The file
// this program continued (`ownLock`, may be null) is its own and needs no
// second lock; any other is locked into `*lock` (null when none was made)
// for as long as that lives, so that nobody takes it during the save. A lock
// that cannot tell whether its program still runs (Damaged, OtherHost,
// NotAFile) is put to the user and taken over on "&Ja".
LockOutcome LockAskingUser(const QString &dataFile, LockPurpose purpose, const DataFileLock *ownLock,
                           std::unique_ptr<DataFileLock> *lock, const LockDialogue &user);

}  // namespace teamGLOBAL
