// Batch export: every chart picture of a data file without anyone clicking
// through the views ("verrant --export DATEI...").
#pragma once

#include "batchlines.h"

#include <QList>
#include <QStringList>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace verrant {

// The views the main window offers for `team`: the shown members (its
// buttons stop at 3), then the whole team (0).
QList<int> ViewsOfTeam(const teamGLOBAL::TTeamData &team);

// For each data file, writes the picture of every view beside it under the
// name "S&chließen" gives it, painted by the chart window itself (shown on
// whatever platform Qt runs on, offscreen in batch mode), so the pixels are
// those of the window's own snapshot. Each written picture's path goes to
// `written`; each file that cannot be read and each picture that cannot be
// written gets a German line on `failed`, and the other files are still
// done. A picture whose name leads to a file this run has already written
// (two data files with the same stem in one folder, "TEAM.dat" and
// "TEAM.bak") is not written but refused with a German line. Returns 0 when
// everything was written, 1 otherwise.
int ExportCharts(const QStringList &files, const LineSink &written, const LineSink &failed);

}  // namespace verrant
