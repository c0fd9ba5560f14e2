/*
 * Sends a CSV table to a sink piece by piece, the header first and then the rows of each readable
 * file, so rows already sent stay when a later file fails.
 */
#include "scoresrun.h"

#include "batchlines.h"
#include "scoretable.h"
#include "teamglobal.h"

namespace verrant {

int WriteTableOfFiles(const QStringList &files, const QString &header, const RowsOfTeam &rowsOf, const LineSink &table,
                      const LineSink &failed)
{
    table(kByteOrderMark + header);
    bool allRead = true;
    for (const QString &file : files) {
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &reason)) {
            failed(UnreadableFile(file, reason));
            allRead = false;
            continue;
        }
        // The rows must be made now, because the next ReadUsableTeamFile fills the same teamData
        // again.
        table(rowsOf(file, teamGLOBAL::teamData));
    }
    return allRead ? 0 : 1;
}

int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed)
{
    return WriteTableOfFiles(
        files, ScoresCsvHeader(),
        [](const QString &file, const teamGLOBAL::TTeamData &team) { return ScoresCsvLines(file, ScoreRows(team)); },
        table, failed);
}

}  // namespace verrant
