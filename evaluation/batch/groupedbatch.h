// "verrant --report --combine", "--report --compare" and
// "--scores --combine": reports and tables over several team files at once.
#pragma once

#include "batchlines.h"

#include <QString>
#include <QStringList>

namespace verrant {

// The files a comparison takes: the earlier and the later survey.
inline constexpr int kComparedFiles = 2;
// What a comparison of any other number of files is told.
QString ComparedFilesRule();
// What a comparison of a survey with itself is told: the same name twice,
// or two names of one file (a link, a hard link).
QString SelfComparison(const QString &earlier, const QString &later);

// One report in which the members of all `files` form one team, at
// CombinedReportPath. Each file that cannot be used gets a German line on
// `failed` and the report is made from the others; more than twelve members
// in all are refused. Returns 0 when every file was used and the report
// written, 1 otherwise.
int WriteCombinedReportFile(const QStringList &files, const QString &output, const LineSink &written,
                            const LineSink &failed);

// The comparison of the earlier survey `files[0]` with the later one
// `files[1]`, at ComparisonPath; `labels` ("März;Oktober") names them
// instead of the files' dates. Exactly kComparedFiles files, both usable;
// returns 0 when the comparison was written, 1 otherwise, 2 for another
// number of files or labels that are not two.
int WriteComparisonFile(const QStringList &files, const QString &output, const QString &labels, const LineSink &written,
                        const LineSink &failed, const QStringList &pairs = {});

// The score table of all files, then one row for all members as one team.
int WriteCombinedScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed);

}  // namespace verrant
