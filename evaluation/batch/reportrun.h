// "verrant --report": a team report beside each data file or in one folder.
#pragma once

#include "batchlines.h"

#include <QStringList>

namespace verrant {

// "verrant --report": for each data file, its report as a PDF beside it, or
// in `folder` when one is given (made for the first report that can be
// written, never when none can). Two data files of the same name from
// different folders would share a report there, so each of those reports
// gets its folder's name in front ("team-a-TEAM-Bericht.pdf"). A report
// whose name still leads to one this run has written is refused, as the
// picture export does. Each written report's path goes to `written`, each
// failure to `failed` on one German line; returns 0
// when every report was written, 1 otherwise.
int WriteReports(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed);

}  // namespace verrant
