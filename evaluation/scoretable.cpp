/*
 * Collects the scores of every member and of the whole team, and writes such rows as
 * semicolon-separated text. The scores come from the shared computation, which works on the global
 * currentMember and dimensionScore, so each view is selected, computed and copied in turn. Header
 * and data lines are built separately and must keep the same eight columns in the same order.
 */
#include "scoretable.h"

#include "teamglobal.h"

#include <QRegularExpression>

#include <algorithm>

namespace verrant {

namespace {

// The same count the questionnaire and the chart window show.
int AnsweredBy(int member) { return teamGLOBAL::AnsweredCount(teamGLOBAL::teamData.member(member)); }

// The scores of one view, by the same computation the chart window runs.
verrant1::Scores ScoresOfView(int member)
{
    // ComputeScores reads this global to choose the view, 0 being the team. The result is returned
    // as a copy because the next run clears dimensionScore.
    teamGLOBAL::currentMember = std::uint8_t(member);
    verrant1::ComputeScores();
    return verrant1::dimensionScore;
}

const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

QList<ScoreRow> ScoreRows()
{
    // Put back at the end, since ScoresOfView changes it for each row and an open chart relies on
    // it.
    const std::uint8_t shownBefore = teamGLOBAL::currentMember;
    const int count = std::min<int>(teamGLOBAL::teamData.count, teamGLOBAL::kMaxMembers);
    QList<ScoreRow> rows;
    ScoreRow team;
    for (int member = 1; member <= count; ++member) {
        ScoreRow row;
        row.member = member;
        row.name = teamGLOBAL::MemberName(teamGLOBAL::teamData.member(member));
        row.scores = ScoresOfView(member);
        row.answered = AnsweredBy(member);
        row.questions = teamGLOBAL::kSlots;
        team.answered += row.answered;
        team.questions += row.questions;
        rows << row;
    }
    // The team's scores are averages with the remainder dropped, not totals like its answered
    // count: member sums 10, 11 and 14 give 35 / 3 = 11.
    team.scores = ScoresOfView(0);
    rows << team;
    teamGLOBAL::currentMember = shownBefore;
    return rows;
}

QString ViewName(const ScoreRow &row)
{
    return row.member >= 1 ? QStringLiteral("Teammitglied %1").arg(row.member) : QStringLiteral("Gesamtteam");
}

QString CsvField(const QString &text)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[;\"\r\n]"));
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, so a;"b" becomes "a;""b""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(';')) + kLineEnd;
}

QString ScoresCsvHeader()
{
    QStringList columns{QStringLiteral("Datei"), QStringLiteral("Teammitglied"), QStringLiteral("Name")};
    // The order of the Dimension index, in which ScoresCsvLines writes row.scores.
    for (const auto dimension : {teamGLOBAL::Dimension::Dauer, teamGLOBAL::Dimension::Naehe,
                                 teamGLOBAL::Dimension::Wechsel, teamGLOBAL::Dimension::Distanz})
        columns << teamGLOBAL::DimensionName(dimension);
    columns << QStringLiteral("Beantwortet");
    return CsvLine(columns);
}

QString ScoresCsvLines(const QString &dataFile, const QList<ScoreRow> &rows)
{
    QString lines;
    for (const ScoreRow &row : rows) {
        // The file name is repeated on each line, so rows of several files can share one header.
        QStringList fields{dataFile, row.member >= 1 ? QString::number(row.member) : ViewName(row), row.name};
        for (const std::uint16_t score : row.scores)
            fields << QString::number(score);
        fields << QString::number(row.answered);
        lines += CsvLine(fields);
    }
    return lines;
}

}  // namespace verrant
