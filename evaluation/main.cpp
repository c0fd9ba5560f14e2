// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "export.h"
#include "scorefile.h"
#include "teamglobal.h"
#include "verrant.h"

#include <cstdio>

namespace {

// Paths and messages in the terminal's encoding, with no control character
// a file's name could smuggle in to steer the terminal; the CSV table is
// UTF-8 whatever the terminal says, as spreadsheets expect it.
void PrintLine(std::FILE *stream, const QString &line)
{
    std::fputs(qPrintable(teamGLOBAL::ShownText(line) + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

void PrintUtf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void ToOutput(const QString &line) { PrintLine(stdout, line); }
void ToError(const QString &line) { PrintLine(stderr, line); }

}  // namespace

int main(int argc, char *argv[])
{
    platform::ProgramInfo info;
    info.command = QStringLiteral("verrant");
    info.desktopFile = QStringLiteral("de.orvane.Verrant");
    info.title = QStringLiteral("Quillon-Auswertung");
    info.description = QStringLiteral("Verrant: Auswertung einer Quillon-Ermittlung. Zeigt das Profil jedes "
                                      "Teammitglieds und des Gesamtteams als Diagramm.\n"
                                      "Ohne Fenster (auch ohne Bildschirm):\n"
                                      "  verrant --export DATEI...                 Diagramme als JPEG-Bilder\n"
                                      "  verrant --report DATEI... [-o ORDNER]     Bericht als PDF je Datei\n"
                                      "  verrant --scores DATEI... [-o DATEI.csv]  Punkte aller Teams als "
                                      "CSV-Tabelle");
    info.fileHelp = QStringLiteral("Datei der Ermittlung (z. B. TEAM.dat); wird ohne Dateiauswahl geöffnet.");
    info.exportFiles = [](const QStringList &files) { return verrant::ExportCharts(files, ToOutput, ToError); };
    info.reportFiles = [](const QStringList &files, const QString &folder) {
        return verrant::WriteReports(files, folder, ToOutput, ToError);
    };
    info.scoreFiles = [](const QStringList &files, const QString &table) {
        return table.isEmpty() ? verrant::WriteScoresTable(files, PrintUtf8, ToError)
                               : verrant::WriteScoresFile(files, table, ToOutput, ToError);
    };
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, &Tverrantfrm::OpenAtStart);
}
