#include "teamtable.h"

#include "catalogue.h"
#include "teamfixture.h"
#include "teamglobal.h"

namespace verranttest {

namespace {

// Answers with the given sums where the last `unanswered` slots of the
// questionnaire stay open. The sums must fit the slots still answered.
QList<int> AnswersOf(const TableMember &member)
{
    QList<int> answers = AnswersWithSums(member.sums);
    for (int k = teamGLOBAL::kSlots; k > teamGLOBAL::kSlots - member.unanswered; --k) {
        Q_ASSERT(answers[k - 1] == 0);
        answers[k - 1] = teamGLOBAL::kNotAnswered;
    }
    return answers;
}

}  // namespace

int TableTeam::answered(int member) const { return teamGLOBAL::kSlots - members.at(member - 1).unanswered; }

std::array<int, 4> TableTeam::teamScores() const
{
    std::array<int, 4> scores{};
    for (const TableMember &member : members)
        for (std::size_t d = 0; d < scores.size(); ++d)
            scores[d] += member.sums[d];
    for (int &score : scores)
        score /= int(members.size());
    return scores;
}

const QList<TableTeam> &TeamTable()
{
    // On every half axis the members' corners lie at least two apart, so no
    // diamond hides another's corner in the team chart.
    static const QList<TableTeam> table{
        {"one member", QStringLiteral("eins.dat"), {{QStringLiteral("Jürgen Weiß"), {16, 2, 9, 5}, 0}}},
        {"two members, open questions, an empty name",
         QStringLiteral("zwei.dat"),
         {{QStringLiteral("Anna \"Anni\" Lena"), {3, 12, 7, 14}, 0}, {QString(), {10, 6, 2, 8}, 9}}},
        {"three members, one who answered nothing",
         QStringLiteral("drei.dat"),
         {{QStringLiteral("Zoë; Müller"), {13, 4, 16, 2}, 0},
          {QStringLiteral("Ömer \"Öm\" Çelik"), {5, 13, 3, 11}, 6},
          {QStringLiteral("Ärger Übel"), {0, 0, 0, 0}, 32}}},
    };
    return table;
}

TeamRecord TableRecord(const TableTeam &team)
{
    TeamRecord record;
    record.setCount(int(team.members.size()));
    for (int m = 1; m <= int(team.members.size()); ++m) {
        const TableMember &member = team.members[m - 1];
        record.setAnswers(m, AnswersOf(member)).setNameFromText(m, member.name).setDone(m, 1);
    }
    return record;
}

bool SaveTableTeam(const TableTeam &team, const QString &path) { return TableRecord(team).writeTo(path); }

}  // namespace verranttest
