// Quillon: the team members answer the questionnaire one after the other.
#include "application.h"
#include "quilloncommandline.h"
#include "team0.h"
#include "teamglobal.h"

int main(int argc, char *argv[])
{
    platform::ProgramInfo info;
    info.command = quillon::kCommand;
    info.desktopFile = QStringLiteral("de.orvane.Quillon");
    info.title = QStringLiteral("Ermittlung Quillon Orvane");
    info.windowlessOptions = quillon::WindowlessOptions();
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, quillon::PlanStart, &Tteam0frm::ContinueAtStart);
}
