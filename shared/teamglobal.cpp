#include "teamglobal.h"

#include "membername.h"

namespace teamGLOBAL {

namespace {

// The state as the program has it at start, in one place for the
// definitions below and for ResetProgramState.
constexpr TTeamData kStartTeamData{};
constexpr bool kStartFirstActivation = false;
constexpr std::uint8_t kStartCurrentMember = 0;
constexpr bool kStartSaveGraphics = false;

}  // namespace

TTeamData teamData = kStartTeamData;
QString teamFileName;
bool firstActivation = kStartFirstActivation;
std::uint8_t currentMember = kStartCurrentMember;
bool saveGraphics = kStartSaveGraphics;

void ResetAnswers() { ResetAnswers(teamData); }

void ResetProgramState()
{
    teamData = kStartTeamData;
    teamFileName = QString();
    firstActivation = kStartFirstActivation;
    currentMember = kStartCurrentMember;
    saveGraphics = kStartSaveGraphics;
    SetNamesHidden(false);
}

}  // namespace teamGLOBAL
