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
    QStringList said = ScoreLines();
    if (const QString note = AverageNote(); !note.isEmpty())
        said << note;
    return said.join(QStringLiteral(", "));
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

namespace {

QString NoAnswerText() { return QStringLiteral("Keine Aussage beantwortet"); }

// "Teammitglied 2 (Anna)", or without the brackets for a member with no name.
QString MemberTitle(int m)
{
    const QString name = teamGLOBAL::MemberName(teamGLOBAL::teamData.member(m));
    const QString title = QStringLiteral("Teammitglied %1").arg(m);
    return name.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, name);
}

QString MemberCompleteness(int m)
{
    const int answered = teamGLOBAL::AnsweredCount(teamGLOBAL::teamData.member(m));
    return answered == 0 ? NoAnswerText() : teamGLOBAL::AnsweredText(answered);
}

}  // namespace

QStringList ScoreLines()
{
    QStringList lines;
    for (Dimension pole : {Dimension::Dauer, Dimension::Naehe, Dimension::Wechsel, Dimension::Distanz})
        lines << QStringLiteral("%1 %2").arg(teamGLOBAL::DimensionName(pole)).arg(ScoreOf(pole));
    return lines;
}

QString AverageNote()
{
    if (teamGLOBAL::currentMember != 0)
        return {};
    const int count = teamGLOBAL::teamData.count;
    if (count == 0)
        return QStringLiteral("Kein Teammitglied");
    return count == 1 ? QStringLiteral("Durchschnitt von 1 Teammitglied")
                      : QStringLiteral("Durchschnitt von %1 Teammitgliedern").arg(count);
}

QStringList CompletenessLines()
{
    using namespace teamGLOBAL;
    if (currentMember >= 1)
        return {MemberCompleteness(currentMember)};
    QStringList open;
    for (int m = 1; m <= std::min<int>(teamData.count, kMaxMembers); ++m)
        if (AnsweredCount(teamData.member(m)) < kSlots)
            open << QStringLiteral("%1: %2").arg(MemberTitle(m), MemberCompleteness(m));
    if (open.isEmpty())
        return teamData.count == 0 ? QStringList() : QStringList{QStringLiteral("Alle Fragebögen vollständig")};
    open.prepend(QStringLiteral("Nicht vollständig beantwortet:"));
    return open;
}

}  // namespace verrant1
