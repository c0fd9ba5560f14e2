// The scores of a whole team in one table: a row per member and one for the
// team, each with how many questions were answered. The report prints it,
// and "verrant --scores" writes it as CSV for spreadsheets.
#pragma once

#include "scoring.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace verrant {

struct ScoreRow {
    int member = 0;          // 1..count; 0 for the whole team
    QString name;            // the member's name; empty for the team
    chart::Scores scores{};  // as the chart of that view shows them
    int answered = 0;        // answers given (not "not answered")
    int questions = 0;       // answers asked for: 32 per member
};

// The rows of `team`: its shown members (teamGLOBAL::ShownMembers) in order, then the team (its scores
// the team chart's, its counts the sums). Scored by the chart's own scoring.
QList<ScoreRow> ScoreRows(const teamGLOBAL::TTeamData &team);
// The same for any members, numbered from 1 in the order given, the last
// row their average (AverageScores): a team made of several files.
QList<ScoreRow> ScoreRows(std::span<const teamGLOBAL::TTeamMember> members);

// The caption of a row's view: "Teammitglied 2", "Gesamtteam".
QString ViewName(const ScoreRow &row);

// CSV as German spreadsheets read it: fields separated by semicolons, lines
// ended by CR LF, and a field that holds a semicolon, a quote or a line
// break put in double quotes with its quotes doubled. A field that starts
// with "=", "+", "-", "@", a tab or a carriage return, also after spaces
// (the no-break space too) or invisible characters (a soft hyphen, a
// zero-width space), gets an apostrophe in front, so that no spreadsheet
// takes it for a formula; control and formatting characters show as U+FFFD
// (teamGLOBAL::ShownText). The one guard of every table the programs write.
QString CsvField(const QString &text);
QString CsvLine(const QStringList &fields);
// The header line and the lines of one data file's rows.
QString ScoresCsvHeader();
QString ScoresCsvLines(const QString &dataFile, const QList<ScoreRow> &rows);
// Marks the text as UTF-8 for spreadsheets that would take it for their
// own code page otherwise.
inline constexpr QChar kByteOrderMark(QChar::ByteOrderMark);

}  // namespace verrant
