/*
 * Adds up a team's answers per dimension and puts the results into German text. MemberScores sums
 * one member, AverageScores adds such sums up and divides them, and ScoresOf chooses between the
 * two by the view; the text functions start from these scores and from the answered counts. Most
 * functions work on their arguments alone. The last three share dimensionScore, which
 * ComputeScores overwrites and AddMemberScores adds to, so its content depends on the order of
 * calls.
 */
#include "scoring.h"

#include "teamglobal.h"

#include <QStringList>

#include <algorithm>

namespace chart {

using teamGLOBAL::Dimension;
using teamGLOBAL::TTeamData;

namespace {

void AddTo(Scores &scores, const Scores &more)
{
    for (std::size_t d = 0; d < scores.size(); ++d)
        scores[d] = std::uint16_t(scores[d] + more[d]);
}

// The members a team view takes in, the same that have their own views.
int MembersOf(const TTeamData &team) { return teamGLOBAL::ShownMembers(team); }

QString NoAnswerText() { return QStringLiteral("Keine Aussage beantwortet"); }

// "Teammitglied 2 (Anna)", or without the brackets for a member with no name.
QString MemberTitle(const TTeamData &team, int m)
{
    const QString name = teamGLOBAL::ShownMemberName(team.member(m));
    const QString title = teamGLOBAL::MemberCaption(m);
    // Both places are filled in one call, so a name that itself holds "%1" stays as it is.
    return name.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, name);
}

QString MemberCompleteness(const TTeamData &team, int m)
{
    const int answered = teamGLOBAL::AnsweredCount(team.member(m));
    return answered == 0 ? NoAnswerText() : teamGLOBAL::AnsweredText(answered);
}

}  // namespace

Scores MemberScores(const teamGLOBAL::TTeamMember &member)
{
    Scores scores{};
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        const std::int32_t answer = member.answer(k);
        // Must be tested before the cast: -1 would become 65535 and, by wrapping round, take one
        // off the sum.
        if (answer >= 0)
            scores[std::size_t(teamGLOBAL::DimensionOfSlot(k))] += std::uint16_t(answer);
    }
    return scores;
}

Scores AverageScores(std::span<const teamGLOBAL::TTeamMember> members)
{
    Scores sums{};
    // No member: nothing to add and nothing to divide by, so the profile
    // stays empty.
    if (members.empty())
        return sums;
    for (const teamGLOBAL::TTeamMember &member : members)
        AddTo(sums, MemberScores(member));
    // Divided once, after adding: 5, 5 and 4 give 14 / 3 = 4, while dividing each member's score
    // first would give 1 + 1 + 1 = 3.
    for (std::uint16_t &score : sums)
        score = std::uint16_t(score / unsigned(members.size()));
    return sums;
}

Scores ScoresOf(const TTeamData &team, int view)
{
    if (view >= 1)
        return MemberScores(team.member(view));
    // A size of 0 is a team that was never sized: no member to average.
    return AverageScores(std::span(team.members).first(std::size_t(MembersOf(team))));
}

QStringList ScoreLines(const Scores &scores)
{
    QStringList lines;
    // The order of the lines comes from kDimensionOrder, the score from the enumerator's value, so
    // the two orders may differ.
    for (const Dimension pole : teamGLOBAL::kDimensionOrder)
        lines << QStringLiteral("%1 %2").arg(teamGLOBAL::DimensionName(pole)).arg(scores[std::size_t(pole)]);
    return lines;
}

QString AverageNote(const TTeamData &team, int view)
{
    if (view != 0)
        return {};
    const int count = MembersOf(team);
    if (count == 0)
        return QStringLiteral("Kein Teammitglied");
    return count == 1 ? QStringLiteral("Durchschnitt von 1 Teammitglied")
                      : QStringLiteral("Durchschnitt von %1 Teammitgliedern").arg(count);
}

QStringList CompletenessLines(const TTeamData &team, int view)
{
    if (view >= 1)
        return {MemberCompleteness(team, view)};
    QStringList open;
    for (int m = 1; m <= MembersOf(team); ++m)
        if (teamGLOBAL::AnsweredCount(team.member(m)) < teamGLOBAL::kSlots)
            open << QStringLiteral("%1: %2").arg(MemberTitle(team, m), MemberCompleteness(team, m));
    // No open member can also mean no member at all, which must not be reported as complete.
    if (open.isEmpty())
        return MembersOf(team) == 0 ? QStringList() : QStringList{QStringLiteral("Alle Fragebögen vollständig")};
    // Added last, because the test above relies on the list holding members only.
    open.prepend(QStringLiteral("Nicht vollständig beantwortet:"));
    return open;
}

QString ScoresText(const TTeamData &team, int view)
{
    QStringList said = ScoreLines(ScoresOf(team, view));
    // With 32 slots, four dimensions and a highest answer of 2, "Dauer 12" becomes "Dauer 12 von
    // 16".
    for (QString &score : said)
        score += QStringLiteral(" von %1").arg(kHighestScore);
    if (const QString note = AverageNote(team, view); !note.isEmpty())
        said << note;
    return said.join(QStringLiteral(", "));
}

Scores dimensionScore{};

std::uint16_t ScoreOf(Dimension dimension) { return dimensionScore[std::size_t(dimension)]; }

// Neither resets nor divides: a second call for the same member counts it twice.
void AddMemberScores(int m) { AddTo(dimensionScore, MemberScores(teamGLOBAL::teamData.member(m))); }

void ComputeScores() { dimensionScore = ScoresOf(teamGLOBAL::teamData, teamGLOBAL::currentMember); }

}  // namespace chart
