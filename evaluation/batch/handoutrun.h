// "verrant --handouts": a handout per member of each data file.
#pragma once

#include "batchlines.h"
#include "handout.h"

#include <QString>
#include <QStringList>

namespace verrant {

// For each data file, one handout PDF per shown member (HandoutPath),
// beside the file or in `folder` (made for the first handout that can be
// written). A handout whose name leads to one this run has written (two
// members whose names are made the same, the same file given twice) is
// refused, as every run does; a file without members is told as such.
// Each written handout's path goes to
// `written`, each failure to `failed` on one German line; returns 0 when
// every handout was written, 1 otherwise.
int WriteHandouts(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed,
                  HandoutNaming naming = HandoutNaming::WithName);

}  // namespace verrant
