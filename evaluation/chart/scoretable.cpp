#include "scoretable.h"

#include "teamglobal.h"

#include <algorithm>

namespace verrant {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// A field with one of them is quoted, its quotes doubled.
constexpr char kCharactersThatNeedQuotes[] = ";\"\r\n";

// What a spreadsheet takes for the start of a formula (or of a command, in
// older ones) when a cell begins with it.
const QString kFormulaStarts = QStringLiteral("=+-@\t\r");

// What a spreadsheet may pass over before it looks for a formula, and what
// a reader does not see in front of one: spaces of every kind (also the
// no-break space), control and formatting characters (the soft hyphen, the
// zero-width ones), and U+FFFD, which stands for one of those in a shown
// name.
bool PassedOver(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
        || c == QChar::ReplacementCharacter;
}

// Whether the text starts like a formula, also after characters a
// spreadsheet passes over.
bool StartsLikeFormula(const QString &text)
{
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        return true;
    const auto first = std::find_if_not(text.cbegin(), text.cend(), PassedOver);
    return first != text.cend() && kFormulaStarts.contains(*first);
}

}  // namespace

QList<ScoreRow> ScoreRows(const teamGLOBAL::TTeamData &team)
{
    return ScoreRows(std::span(team.members).first(std::size_t(teamGLOBAL::ShownMembers(team))));
}

QList<ScoreRow> ScoreRows(std::span<const teamGLOBAL::TTeamMember> members)
{
    QList<ScoreRow> rows;
    ScoreRow whole;
    for (std::size_t i = 0; i < members.size(); ++i) {
        ScoreRow row;
        row.member = int(i) + 1;
        row.name = teamGLOBAL::ShownMemberName(members[i]);
        row.scores = chart::MemberScores(members[i]);
        // The same count the questionnaire and the chart window show.
        row.answered = teamGLOBAL::AnsweredCount(members[i]);
        row.questions = teamGLOBAL::kSlots;
        whole.answered += row.answered;
        whole.questions += row.questions;
        rows << row;
    }
    whole.scores = chart::AverageScores(members);
    rows << whole;
    return rows;
}

QString ViewName(const ScoreRow &row)
{
    return row.member >= 1 ? teamGLOBAL::MemberCaption(row.member) : QStringLiteral("Gesamtteam");
}

QString CsvField(const QString &text)
{
    // The apostrophe makes the cell plain text in every spreadsheet, which
    // shows it as it is: a name such as "=cmd|' /C calc'!A0" is never run.
    const QString field = teamGLOBAL::ShownText(StartsLikeFormula(text) ? QLatin1Char('\'') + text : text);
    // A plain scan: a regular expression per field was most of the cost of
    // a long --scores run.
    const QLatin1String special(kCharactersThatNeedQuotes);
    if (std::none_of(field.cbegin(), field.cend(), [special](QChar c) { return special.contains(c); }))
        return field;
    QString quoted = field;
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
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        columns << teamGLOBAL::DimensionName(dimension);
    columns << QStringLiteral("Beantwortet");
    return CsvLine(columns);
}

QString ScoresCsvLines(const QString &dataFile, const QList<ScoreRow> &rows)
{
    QString lines;
    for (const ScoreRow &row : rows) {
        QStringList fields{dataFile, row.member >= 1 ? QString::number(row.member) : ViewName(row), row.name};
        for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
            fields << QString::number(row.scores[std::size_t(dimension)]);
        fields << QString::number(row.answered);
        lines += CsvLine(fields);
    }
    return lines;
}

}  // namespace verrant
