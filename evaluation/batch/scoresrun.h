// "verrant --scores": the score table of several data files.
#pragma once

#include "batchlines.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace verrant {

// A table's CSV rows of one data file's team.
using RowsOfTeam = std::function<QString(const QString &dataFile, const teamGLOBAL::TTeamData &team)>;

// Every per-file table (scores, answers): the byte order mark and `header`
// once, then each readable file's rows, a German line on `failed` for each
// file that cannot be read. The other files are still done; returns 0 when
// every file was read, 1 otherwise.
int WriteTableOfFiles(const QStringList &files, const QString &header, const RowsOfTeam &rowsOf, const LineSink &table,
                      const LineSink &failed);

// "verrant --scores": the score table of all files as CSV text to `table`,
// by WriteTableOfFiles.
int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed);

}  // namespace verrant
