/*
 * Makes one PDF per team member of each data file and sums the outcome up in an exit status.
 * ReadUsableTeamFile fills the shared teamGLOBAL::teamData, from which a file's handouts are made
 * before the next read replaces it. RunOutputs remembers what was written, so that a later handout
 * cannot take an earlier one's place.
 */
#include "handoutrun.h"

#include "messages.h"
#include "runoutputs.h"
#include "teamglobal.h"

#include <QDate>
#include <QDir>

namespace verrant {

namespace {

const QString kCannotSaveHandout = QStringLiteral("Der Handzettel lässt sich nicht speichern");
const QString kNoMember = QStringLiteral("Die Datei enthält kein Teammitglied, für das ein Handzettel gemacht werden "
                                         "könnte");

}  // namespace

int WriteHandouts(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed,
                  HandoutNaming naming)
{
    // Without a folder there is nothing to make, so MakeOutputFolder is never called with an empty
    // name.
    bool folderReady = folder.isEmpty();
    RunOutputs outputs;
    bool allWritten = true;
    for (const QString &file : files) {
        QString unreadable;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &unreadable)) {
            failed(UnreadableFile(file, unreadable));
            allWritten = false;
            continue;
        }
        const QList<Handout> handouts = MakeHandouts(teamGLOBAL::teamData, file, QDate::currentDate(), naming);
        if (handouts.isEmpty()) {
            failed(FileMessage(file, kNoMember));
            allWritten = false;
        }
        for (const Handout &handout : handouts) {
            const QString path = HandoutPath(handout, folder);
            QString reason = outputs.Conflict(path);
            if (!reason.isEmpty()) {
                failed(FileFailure(path, kCannotSaveHandout, reason));
                allWritten = false;
                continue;
            }
            // Ends the whole run, since every further handout would need the same folder.
            if (!folderReady && !MakeOutputFolder(folder, &reason)) {
                failed(CannotMakeFolder(folder, reason));
                return 1;
            }
            folderReady = true;
            if (!WriteHandout(handout, path, &reason)) {
                failed(FileFailure(path, kCannotSaveHandout, reason));
                allWritten = false;
                continue;
            }
            // Registered only after a successful write: a failed handout does not block a later
            // one of the same name.
            outputs.Written(path, file);
            written(path);
        }
    }
    return allWritten ? 0 : 1;
}

}  // namespace verrant
