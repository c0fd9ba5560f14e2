#include "teamfixture.h"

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

void SetAnswers(int m, const QList<int> &answers)
{
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k)
        teamGLOBAL::teamData.member(m).answer(k) = answers.at(k - 1);
}

}  // namespace verranttest
