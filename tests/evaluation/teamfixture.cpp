#include "teamfixture.h"

#include "catalogue.h"
#include "teamglobal.h"

namespace verranttest {

void ResetTeamState()
{
    using namespace teamGLOBAL;
    teamData = TTeamData{};
    ResetAnswers();
    teamFileName.clear();
    firstActivation = false;
    currentMember = 0;
    saveGraphics = false;
}

QList<int> AllAnswers(int value) { return QList<int>(teamGLOBAL::kSlots, value); }

QList<int> AnswersWithSums(const std::array<int, 4> &sums)
{
    QList<int> answers(teamGLOBAL::kSlots, 0);
    std::array<int, 4> left = sums;
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        int &rest = left[std::size_t(teamGLOBAL::DimensionOfSlot(k))];
        const int value = rest >= 2 ? 2 : rest;
        answers[k - 1] = value;
        rest -= value;
    }
    return answers;
}

QList<int> AnswersAt(const QList<std::pair<int, int>> &slotValues)
{
    QList<int> answers = AllAnswers(teamGLOBAL::kNotAnswered);
    for (const auto &[slot, value] : slotValues)
        answers[slot - 1] = value;
    return answers;
}

void SetAnswers(int m, const QList<int> &answers)
{
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k)
        teamGLOBAL::teamData.member(m).answer(k) = answers.at(k - 1);
}

}  // namespace verranttest
