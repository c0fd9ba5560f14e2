// The recovery copy: after every member, the questionnaire keeps the whole
// team in the user's state folder, so that a crash, a power cut or a killed
// program loses none of the answers given so far. The copy is a data file
// like any other (one 2116-byte record), followed by the name of the data
// file the survey belongs to, written with it in one go. A copy of an
// earlier version is the record alone, with that name in a small ".origin"
// file beside it; it is restored all the same.
//
// The folder holds other people's names: it is the user's own and nobody
// else's (mode 0700), or no copy is kept or offered at all. Files in it
// that belong to another user are left alone.
//
// Each running questionnaire writes a copy of its own and holds its lock for
// as long as it runs, so two programs never share a copy, and a program
// never offers or removes a copy whose program still runs.
#pragma once

#include "datafilelock.h"
#include "teamglobal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <memory>
#include <optional>

namespace recovery {

// Where the copies are kept: "quillon" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state).
QString RecoveryFolder();

// Whether `folder` can hold copies: a folder (no link) of the user's own,
// closed to everybody else; one that is open to others is closed. False
// with the German reason in `errorText` otherwise, also when it is missing.
bool FolderIsOwn(const QString &folder, QString *errorText = nullptr);

// A copy left behind by a questionnaire that no longer runs, locked by this
// program while it is offered.
struct LeftCopy {
    QString file;
    // The survey's data file: empty for a survey never saved, and where the
    // name the copy gives leads to no team file (then it is restored as a
    // new survey, so that nothing else is ever saved over).
    QString originalFile;
    QDateTime written;    // when the copy was last written
    int membersDone = 0;  // members whose answers the copy holds
    std::unique_ptr<teamGLOBAL::DataFileLock> lock;
};

// The copies left in a folder, offered one after the other for one start
// of the program.
class LeftCopies {
public:
    explicit LeftCopies(QString folder = RecoveryFolder());

    // The newest copy that no running questionnaire holds and that was not
    // offered before, or nothing; a copy that stays after its offer (one
    // that cannot be removed) never comes again. A copy that holds no
    // usable team is removed on the way; a copy another questionnaire
    // holds, here or on another machine, is left alone. The first call also
    // removes what killed programs left and nobody holds: half-written
    // temporaries, locks, origin files without their copy. All of it in one
    // turn at the folder's locks, however many copies there are, and in none
    // where every copy is held by a running program.
    std::optional<LeftCopy> Next();

private:
    QFileInfoList Candidates() const;

    QString m_folder;
    QStringList m_offered;
    bool m_cleared = false;
};

// The newest copy left in `folder`: LeftCopies(folder).Next().
std::optional<LeftCopy> FindLeftCopy(const QString &folder = RecoveryFolder());

// Removes a copy the user chose not to restore. False when it stays.
bool Discard(LeftCopy &copy);

// This program's copy. It is written after every member and kept until
// Remove(): ending the program any other way leaves it for the next start.
class RecoveryCopy {
public:
    explicit RecoveryCopy(QString folder = RecoveryFolder());

    // Goes on with a copy restored from a left one: later writes replace it,
    // under its name and its lock, so it is never without a copy.
    void Adopt(LeftCopy &&copy);

    // Replaces the copy with `team` and `originalFile` (may be empty) in one
    // file. The first write makes the folder, or refuses one that is not
    // the user's own. On failure `errorText` says why in German; a copy written
    // earlier stays as it was.
    bool Write(const teamGLOBAL::TTeamData &team, const QString &originalFile, QString *errorText = nullptr);

    // The survey is saved or deliberately dropped: the copy goes.
    void Remove();

    // The copy's path; empty while none was written or adopted.
    const QString &fileName() const { return m_file; }

private:
    QString m_folder;
    QString m_file;
    std::unique_ptr<teamGLOBAL::DataFileLock> m_lock;
};

}  // namespace recovery
