// Quillon: the team members answer the questionnaire one after the other.
#include "application.h"
#include "team0.h"
#include "teamglobal.h"

int main(int argc, char *argv[])
{
    platform::ProgramInfo info;
    info.command = QStringLiteral("quillon");
    info.desktopFile = QStringLiteral("de.orvane.Quillon");
    info.title = QStringLiteral("Ermittlung Quillon Orvane");
    info.description = QStringLiteral("Quillon: Fragebogen zum Profil eines Projektteams. Die Teammitglieder "
                                      "beantworten nacheinander 32 Aussagen; das Team wird in einer Datei "
                                      "gespeichert.");
    info.fileHelp = QStringLiteral("Gespeicherte Ermittlung (z. B. TEAM.dat), die fortgesetzt wird.");
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, &Tteam0frm::ContinueAtStart);
}
