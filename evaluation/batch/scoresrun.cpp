#include "scoresrun.h"

#include "batchlines.h"
#include "scoretable.h"
#include "teamglobal.h"

namespace verrant {

int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed)
{
    table(kByteOrderMark + ScoresCsvHeader());
    bool allRead = true;
    for (const QString &file : files) {
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &reason)) {
            failed(UnreadableFile(file, reason));
            allRead = false;
            continue;
        }
        table(ScoresCsvLines(file, ScoreRows(teamGLOBAL::teamData)));
    }
    return allRead ? 0 : 1;
}

}  // namespace verrant
