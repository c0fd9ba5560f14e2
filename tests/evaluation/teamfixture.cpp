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

}  // namespace verranttest
