#include "quilloncommandline.h"

namespace quillon {

platform::StartPlan PlanStart(const QStringList &arguments)
{
    platform::CommandLine commandLine(
        kCommand,
        QStringLiteral("Quillon: Fragebogen zum Profil eines Projektteams. Die "
                       "Teammitglieder beantworten nacheinander 32 Aussagen; das "
                       "Team wird in einer Datei gespeichert."),
        QStringLiteral("Gespeicherte Ermittlung (z. B. TEAM.dat), die fortgesetzt wird."));
    if (const std::optional<platform::StartPlan> ended = commandLine.Parse(arguments))
        return *ended;
    return commandLine.ForWindow(commandLine.Parser().positionalArguments());
}

}  // namespace quillon
