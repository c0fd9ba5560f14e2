// "verrant --scores": the score table of several data files.
#pragma once

#include "batchlines.h"

#include <QStringList>

namespace verrant {

// "verrant --scores": the score table of all files as CSV text to `table`
// (the byte order mark and the header once, then each readable file's
// rows), a German line on `failed` for each file that cannot be read. The
// other files are still done; returns 0 when every file was read, 1
// otherwise.
int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed);

}  // namespace verrant
