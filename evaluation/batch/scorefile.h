// "verrant --scores DATEI... -o DATEI.csv": the score table in a file the
// user names instead of on standard output.
#pragma once

#include "batchlines.h"
#include "scoresrun.h"

#include <QString>
#include <QStringList>

namespace verrant {

// Writes the table WriteScoresTable gives, byte for byte (UTF-8 with its
// byte order mark, semicolons, CR LF), to `path` through the careful
// writer: the name holds the old file or the whole table, never a part. A
// symbolic link at the name is followed to the regular file it leads to,
// as the shell's ">" would; a FIFO, device, socket or folder at the name or
// behind the link, a dangling link, a file without write permission and
// one of the data files being read are refused. The table's path goes to
// `written` once it is in place; each unreadable data file and a refused
// table get a German line on `failed`. Returns 0 when every file was read
// and the table written, 1 otherwise.
// `makeTable` gives the table (WriteScoresTable, or another table of the
// same files) and its status.
using ScoresTableMaker = std::function<int(const QStringList &, const LineSink &, const LineSink &)>;
int WriteScoresFile(const QStringList &files, const QString &path, const LineSink &written, const LineSink &failed,
                    const ScoresTableMaker &makeTable = WriteScoresTable);

}  // namespace verrant
