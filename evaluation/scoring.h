// The four dimension scores of one profile: a member's own sums, or the
// team's sums divided by the team size. No window is needed for this, so
// the tests and the chart window share one piece of code.
#pragma once

#include "catalogue.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace verrant1 {

// One unsigned 16-bit score per dimension, indexed by teamGLOBAL::Dimension
// (Dauer, Nähe, Wechsel, Distanz). Recomputed from zero for every chart.
using Scores = std::array<std::uint16_t, teamGLOBAL::kDimensions>;
extern Scores dimensionScore;

// The score of one dimension, for readable call sites.
std::uint16_t ScoreOf(teamGLOBAL::Dimension dimension);

// Adds member m's answers to dimensionScore: every answer of 0 or more adds
// its value to its slot's dimension; "not answered" (-1) adds nothing.
void AddMemberScores(int m);

// What the chart window's scores text says, on one line, as a screen reader
// is told it: "Dauer 12, Nähe 4, Wechsel 11, Distanz 9", in the team view
// followed by what the scores average.
QString ScoresText();

// dimensionScore for teamGLOBAL::currentMember: the member's own sums, or
// for 0 (whole team) the sums over members 1..count divided by count with
// the remainder dropped. Every member counts in the divisor, filled in or
// not. A team of size 0 gives zeros.
void ComputeScores();

// What the chart window writes beside the chart, computed from
// dimensionScore and teamGLOBAL::currentMember, so that a reader never has
// to count ticks:
// the four scores, one line a pole ("Dauer 12", "Nähe 4", "Wechsel 11",
// "Distanz 9");
QStringList ScoreLines();
// in the team view what they average ("Durchschnitt von 3
// Teammitgliedern"), empty in a member's view;
QString AverageNote();
// how complete the answers are: a member's "30 von 32 beantwortet" (or that
// there are none); for the team a heading and one entry per member with
// open statements, or that all are complete.
QStringList CompletenessLines();

}  // namespace verrant1
