// Batch export: every chart picture of a data file without anyone clicking
// through the views ("verrant --export DATEI...").
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace verrant {

using LineSink = std::function<void(const QString &line)>;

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

// "verrant --report": for each data file, its report as a PDF beside it, or
// in `folder` when one is given (made for the first report that can be
// written, never when none can). Two data files of the same name from
// different folders would share a report there, so each of those reports
// gets its folder's name in front ("team-a-TEAM-Bericht.pdf"). A report
// whose name still leads to one this run has written is refused, as with
// ExportCharts. Paths and failures go out as with ExportCharts; returns 0
// when every report was written, 1 otherwise.
int WriteReports(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed);

// "verrant --scores": the score table of all files as CSV text to `table`
// (the byte order mark and the header once, then each readable file's
// rows), a German line on `failed` for each file that cannot be read. The
// other files are still done; returns 0 when every file was read, 1
// otherwise.
int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed);

}  // namespace verrant
