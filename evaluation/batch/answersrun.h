// "verrant --answers": the answers themselves, for a trainer who looks
// further than the four scores (where does the team disagree?).
#pragma once

#include "batchlines.h"
#include "teamdata.h"

#include <QString>
#include <QStringList>

namespace verrant {

// The header: file, member, name, then one column per statement in the
// questionnaire's order, headed by its number and text ("4. Ich halte …").
QString AnswersCsvHeader();
// One line per shown member of `team`: the file as given, the member's
// number and name, then for statement n the answer in its slot
// (SlotOfStatement(n)) as 0, 1 or 2, empty where it is open.
QString AnswersCsvLines(const QString &dataFile, const teamGLOBAL::TTeamData &team);

// The table of all files as CSV text to `table` (byte order mark and header
// once), through the score table's guard (CsvLine); a German line on
// `failed` for each file that cannot be read, the others still done.
// Returns 0 when every file was read, 1 otherwise.
int WriteAnswersTable(const QStringList &files, const LineSink &table, const LineSink &failed);

}  // namespace verrant
