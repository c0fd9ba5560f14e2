// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrantcommandline.h"

int main(int argc, char *argv[])
{
    platform::ProgramInfo info;
    info.command = verrant::kCommand;
    info.desktopFile = QStringLiteral("de.orvane.Verrant");
    info.title = QStringLiteral("Quillon-Auswertung");
    info.windowlessOptions = verrant::WindowlessOptions();
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, verrant::PlanStart, &Tverrantfrm::OpenAtStart);
}
