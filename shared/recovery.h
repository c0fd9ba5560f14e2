// The recovery copy: after every member, the questionnaire keeps the whole
// team in the user's state folder, so that a crash, a power cut or a killed
// program loses none of the answers given so far. The copy is a data file
// like any other (one 2116-byte record); the data file the survey belongs
// to, when there is one, is named in a small file beside it.
//
// Each running questionnaire writes a copy of its own and holds its lock for
// as long as it runs, so two programs never share a copy, and a program
// never offers or removes a copy whose program still runs.
#pragma once

#include "datafilelock.h"
#include "teamglobal.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace recovery {

// Where the copies are kept: "quillon" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state).
QString RecoveryFolder();

// A copy left behind by a questionnaire that no longer runs, locked by this
// program while it is offered.
struct LeftCopy {
    QString file;
    QString originalFile;  // the survey's data file; empty for a survey never saved
    QDateTime written;     // when the copy was last written
    int membersDone = 0;   // members whose answers the copy holds
    std::unique_ptr<teamGLOBAL::DataFileLock> lock;
};

// The newest copy in `folder` that no running questionnaire holds, or
// nothing. A copy that holds no usable team is removed on the way; a copy
// another questionnaire holds, here or on another machine, is left alone.
std::optional<LeftCopy> FindLeftCopy(const QString &folder = RecoveryFolder());

// "Eine nicht gespeicherte Ermittlung von 15.12.2026 14:05 mit 2
// Teammitgliedern wiederherstellen?"
QString RestoreQuestion(const LeftCopy &copy);

// Removes a copy the user chose not to restore.
void Discard(LeftCopy &copy);

// This program's copy. It is written after every member and kept until
// Remove(): ending the program any other way leaves it for the next start.
class RecoveryCopy {
public:
    explicit RecoveryCopy(QString folder = RecoveryFolder());

    // Goes on with a copy restored from a left one: later writes replace it,
    // under its name and its lock, so it is never without a copy.
    void Adopt(LeftCopy &&copy);

    // Replaces the copy with `team` and names `originalFile` (may be empty)
    // beside it. On failure `errorText` says why in German; a copy written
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
