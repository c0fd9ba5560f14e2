// The four dimension scores of one profile: a member's own sums, or the
// team's sums divided by the team size, and the texts that go with them.
// Every function here takes the team and the view it is asked about
// (a member 1..count, or 0 for the whole team); only the design's entry
// points, ComputeScores and AddMemberScores, read the program's state.
#pragma once

#include "catalogue.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <span>

#include "teamdata.h"

namespace chart {

// One unsigned 16-bit score per dimension, indexed by teamGLOBAL::Dimension
// (Dauer, Nähe, Wechsel, Distanz).
using Scores = std::array<std::uint16_t, teamGLOBAL::kDimensions>;

// The highest score a member can reach on a dimension: each of its
// statements answered "in hohem Maße".
inline constexpr int kHighestScore = teamGLOBAL::kSlots / teamGLOBAL::kDimensions * teamGLOBAL::kHighestAnswer;

// A member's own sums: every answer of 0 or more adds its value to its
// slot's dimension; "not answered" (-1) adds nothing.
Scores MemberScores(const teamGLOBAL::TTeamMember &member);

// The scores of `view` in `team`: the member's own sums, or for 0 (whole
// team) the sums over the shown members (1..count, at most 3:
// teamGLOBAL::ShownMembers) divided by their number with the remainder
// dropped. Every shown member counts in the divisor, filled in or not. A
// team of size 0 gives zeros.
Scores ScoresOf(const teamGLOBAL::TTeamData &team, int view);

// The average the team view shows, over `members`: each dimension's sums
// over all of them divided by their number with the remainder dropped;
// every member counts in the divisor, filled in or not. No member gives
// zeros. The team view takes its shown members; a report of several files
// takes all their members.
Scores AverageScores(std::span<const teamGLOBAL::TTeamMember> members);

// What the chart window writes beside the chart, so that a reader never has
// to count ticks:
// the four scores, one line a pole ("Dauer 12", "Nähe 4", "Wechsel 11",
// "Distanz 9");
QStringList ScoreLines(const Scores &scores);
// in the team view what they average ("Durchschnitt von 3
// Teammitgliedern"), empty in a member's view;
QString AverageNote(const teamGLOBAL::TTeamData &team, int view);
// how complete the answers are: a member's "30 von 32 beantwortet" (or that
// there are none); for the team a heading and one entry per member with
// open statements, or that all are complete.
QStringList CompletenessLines(const teamGLOBAL::TTeamData &team, int view);

// What the chart window's scores text says, on one line, as a screen reader
// is told it: "Dauer 12 von 16, Nähe 4 von 16, …", each score with the
// range it lies in (the picture shows the range, the window's lines do
// not), in the team view followed by what the scores average.
QString ScoresText(const teamGLOBAL::TTeamData &team, int view);

// The design's entry points, on the program's state: dimensionScore holds
// the scores of the chart last computed.
extern Scores dimensionScore;

// The score of one dimension in dimensionScore, for readable call sites.
std::uint16_t ScoreOf(teamGLOBAL::Dimension dimension);

// Adds member m of teamGLOBAL::teamData to dimensionScore.
void AddMemberScores(int m);

// dimensionScore for teamGLOBAL::currentMember of teamGLOBAL::teamData,
// recomputed from zero (ScoresOf).
void ComputeScores();

}  // namespace chart
