// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "export.h"
#include "teamglobal.h"
#include "verrant.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    platform::ProgramInfo info;
    info.command = QStringLiteral("verrant");
    info.desktopFile = QStringLiteral("de.orvane.Verrant");
    info.title = QStringLiteral("Quillon-Auswertung");
    info.description = QStringLiteral("Verrant: Auswertung einer Quillon-Ermittlung. Zeigt das Profil jedes "
                                      "Teammitglieds und des Gesamtteams als Diagramm.\n"
                                      "Mit --export werden die Diagramme ohne Fenster gespeichert: "
                                      "verrant --export DATEI...");
    info.fileHelp = QStringLiteral("Datei der Ermittlung (z. B. TEAM.dat); wird ohne Dateiauswahl geöffnet.");
    info.exportFiles = [](const QStringList &files) {
        return verrant::ExportCharts(files, [](const QString &line) {
            std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
        }, [](const QString &line) {
            std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
        });
    };
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, &Tverrantfrm::OpenAtStart);
}
