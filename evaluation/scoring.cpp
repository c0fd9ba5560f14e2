#include "scoring.h"

#include "teamglobal.h"

#include <QStringList>

#include <algorithm>

namespace verrant1 {

using teamGLOBAL::Dimension;

Scores dimensionScore{};

std::uint16_t ScoreOf(Dimension dimension) { return dimensionScore[std::size_t(dimension)]; }

QString ScoresText()
{
    QStringList scores;
    for (Dimension pole : {Dimension::Dauer, Dimension::Naehe, Dimension::Wechsel, Dimension::Distanz})
        scores << QStringLiteral("%1 %2").arg(teamGLOBAL::DimensionName(pole)).arg(ScoreOf(pole));
    return scores.join(QStringLiteral(", "));
}

void AddMemberScores(int m)
{
    const teamGLOBAL::TTeamMember &member = teamGLOBAL::teamData.member(m);
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        const std::int32_t answer = member.answer(k);
        if (answer >= 0)
            dimensionScore[std::size_t(teamGLOBAL::DimensionOfSlot(k))] += std::uint16_t(answer);
    }
}

void ComputeScores()
{
    dimensionScore.fill(0);
    if (teamGLOBAL::currentMember >= 1) {
        AddMemberScores(teamGLOBAL::currentMember);
        return;
    }
    const int count = teamGLOBAL::teamData.count;
    // A size of 0 is a team that was never sized: nothing to add and nothing
    // to divide by, so the team profile stays empty. Sizes above 12 are
    // refused when the file is opened; the limit here only keeps this
    // function inside the record if it is ever called with one.
    if (count == 0)
        return;
    for (int m = 1; m <= std::min(count, teamGLOBAL::kMaxMembers); ++m)
        AddMemberScores(m);
    for (std::uint16_t &score : dimensionScore)
        score = std::uint16_t(score / unsigned(count));
}

}  // namespace verrant1
