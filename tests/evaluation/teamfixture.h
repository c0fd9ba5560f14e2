// Test helpers for Verrant: a clean teamGLOBAL state and members whose
// answers add up to chosen dimension sums.
#pragma once

#include <QList>

#include <array>

namespace verranttest {

// teamGLOBAL as at program start: zeroed record, every answer unanswered.
void ResetTeamState();

// Answers for all 32 slots.
QList<int> AllAnswers(int value);
// Answers whose per-dimension sums are `sums` (Dauer, Nähe, Wechsel,
// Distanz; each 0..16); the rest of each dimension's slots say "eher nicht".
QList<int> AnswersWithSums(const std::array<int, 4> &sums);
// Everything unanswered except the given (slot, value) pairs.
QList<int> AnswersAt(const QList<std::pair<int, int>> &slotValues);

// Puts `answers` into member m of teamGLOBAL::teamData.
void SetAnswers(int m, const QList<int> &answers);

}  // namespace verranttest
