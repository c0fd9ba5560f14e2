/*
 * Builds the CSV table of single answers: a header, then one line per shown member of each file.
 * WriteAnswersTable passes the header and AnswersCsvLines, as the callback for one file's team, to
 * WriteTableOfFiles, which the score table's code provides.
 */
#include "answersrun.h"

#include "scoresrun.h"
#include "scoretable.h"
#include "teamglobal.h"

namespace verrant {

namespace {

// A statement's column: its answer as stored, nothing for an open one.
QString AnswerField(const teamGLOBAL::TTeamMember &member, int statement)
{
    const int answer = member.answer(teamGLOBAL::SlotOfStatement(statement));
    // A negative answer means open. It becomes an empty field, so it cannot be taken for the
    // stored answer 0.
    return answer < 0 ? QString() : QString::number(answer);
}

}  // namespace

QString AnswersCsvHeader()
{
    QStringList columns{QStringLiteral("Datei"), QStringLiteral("Teammitglied"), QStringLiteral("Name")};
    for (int statement = 1; statement <= teamGLOBAL::kStatements; ++statement)
        columns << QStringLiteral("%1. %2").arg(statement).arg(teamGLOBAL::StatementText(statement));
    return CsvLine(columns);
}

QString AnswersCsvLines(const QString &dataFile, const teamGLOBAL::TTeamData &team)
{
    QString lines;
    for (int m = 1; m <= teamGLOBAL::ShownMembers(team); ++m) {
        const teamGLOBAL::TTeamMember &member = team.member(m);
        QStringList fields{dataFile, QString::number(m), teamGLOBAL::ShownMemberName(member)};
        // Same order and range as the loop in AnswersCsvHeader; the columns match their headings
        // only while both agree.
        for (int statement = 1; statement <= teamGLOBAL::kStatements; ++statement)
            fields << AnswerField(member, statement);
        lines += CsvLine(fields);
    }
    return lines;
}

int WriteAnswersTable(const QStringList &files, const LineSink &table, const LineSink &failed)
{
    return WriteTableOfFiles(files, AnswersCsvHeader(), AnswersCsvLines, table, failed);
}

}  // namespace verrant
