#include "teamglobal.h"

namespace teamGLOBAL {

TTeamData teamData{};
QString teamFileName;
bool firstActivation = false;
std::uint8_t currentMember = 0;
bool saveGraphics = false;

void ResetAnswers() { ResetAnswers(teamData); }

}  // namespace teamGLOBAL
