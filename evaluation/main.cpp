// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "combinedreport.h"
#include "export.h"
#include "groupedbatch.h"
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

// --combine and --compare, with --report or --scores.
int GroupedFiles(const platform::StartRequest &request)
{
    using Grouping = platform::StartRequest::Grouping;
    if (request.grouping == Grouping::Compare)
        return verrant::WriteComparisonFile(request.files, request.output, request.labels, ToOutput, ToError);
    if (request.batch == platform::StartRequest::Batch::Report)
        return verrant::WriteCombinedReportFile(request.files, request.output, ToOutput, ToError);
    if (request.output.isEmpty())
        return verrant::WriteCombinedScoresTable(request.files, PrintUtf8, ToError);
    return verrant::WriteScoresFile(request.files, request.output, ToOutput, ToError,
                                    verrant::WriteCombinedScoresTable);
}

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
                                      "CSV-Tabelle\n"
                                      "  verrant --report --combine DATEI... [-o BERICHT.pdf]\n"
                                      "      ein Bericht, in dem die Teammitglieder aller Dateien ein Team bilden "
                                      "(höchstens %1)\n"
                                      "  verrant --report --compare FRÜHER.dat SPÄTER.dat [-o BERICHT.pdf] "
                                      "[--label \"März;Oktober\"]\n"
                                      "      Vergleich zweier Ermittlungen desselben Teams")
                           .arg(verrant::kMostCombinedMembers);
    info.fileHelp = QStringLiteral("Datei der Ermittlung (z. B. TEAM.dat); wird ohne Dateiauswahl geöffnet.");
    info.exportFiles = [](const QStringList &files) { return verrant::ExportCharts(files, ToOutput, ToError); };
    info.reportFiles = [](const QStringList &files, const QString &folder) {
        return verrant::WriteReports(files, folder, ToOutput, ToError);
    };
    info.scoreFiles = [](const QStringList &files, const QString &table) {
        return table.isEmpty() ? verrant::WriteScoresTable(files, PrintUtf8, ToError)
                               : verrant::WriteScoresFile(files, table, ToOutput, ToError);
    };
    info.groupedFiles = GroupedFiles;
    info.combineHelp = QStringLiteral("Mit --report oder --scores: Die Teammitglieder aller DATEIen bilden ein "
                                      "Team (höchstens %1): ein Bericht (-o BERICHT.pdf oder ORDNER; sonst "
                                      "TEAM-kombiniert-Bericht.pdf neben der ersten Datei) bzw. eine Zeile mehr "
                                      "in der Tabelle. Mehr Teammitglieder werden abgelehnt, das Diagramm wäre "
                                      "nicht mehr lesbar.")
                           .arg(verrant::kMostCombinedMembers);
    info.compareHelp = QStringLiteral("Mit --report: Vergleicht zwei Ermittlungen desselben Teams, FRÜHER.dat "
                                      "und SPÄTER.dat, in einem Bericht (-o BERICHT.pdf oder ORDNER; sonst "
                                      "TEAM-Vergleich.pdf neben der späteren Datei). Die Daten der Dateien "
                                      "benennen die Ermittlungen.");
    info.labelHelp = QStringLiteral("Mit --compare: Namen der beiden Ermittlungen statt der Dateidaten, durch "
                                    "ein Semikolon getrennt, z. B. \"März;Oktober\".");
    info.startChecks = {teamGLOBAL::CodePageProblem};
    return platform::RunProgram(argc, argv, info, &Tverrantfrm::OpenAtStart);
}
