/*
 * Turns the command line into a StartRequest and then into a plan: an exit status at once, a batch
 * to run later, or a window with or without a file. ReadCommandLine declares the options and has
 * them parsed, after which ReadBatch and ReadGrouping check which of them go together. RunBatch
 * sets the global hiding of names before it picks the run, with combined and compared requests
 * going through RunGrouped. Written paths and tables go to standard output, failures to standard
 * error.
 */
#include "verrantcommandline.h"

#include "answersrun.h"
#include "batchlines.h"
#include "combinedreport.h"
#include "comparison.h"
#include "exportrun.h"
#include "groupedbatch.h"
#include "handoutrun.h"
#include "reportrun.h"
#include "scorefile.h"
#include "scoresrun.h"
#include "teamglobal.h"

#include <QCommandLineOption>

#include <cstdio>

namespace verrant {

namespace {

using Batch = StartRequest::Batch;
using Grouping = StartRequest::Grouping;

// Option names without their dashes, as QCommandLineOption takes them. Declaring and querying an
// option use the same constant, so the two cannot drift apart.
const QString kExportName = QStringLiteral("export");
const QString kReportName = QStringLiteral("report");
const QString kScoresName = QStringLiteral("scores");
const QString kOutputName = QStringLiteral("o");
const QString kCombineName = QStringLiteral("combine");
const QString kCompareName = QStringLiteral("compare");
const QString kLabelName = QStringLiteral("label");
const QString kPairName = QStringLiteral("pair");
const QString kHandoutsName = QStringLiteral("handouts");
const QString kAnswersName = QStringLiteral("answers");
const QString kAnonymousName = QStringLiteral("anonym");

QString Description()
{
    // The %1 is filled from kMostCombinedMembers, so the help follows when that limit changes.
    return QStringLiteral("Verrant: Auswertung einer Quillon-Ermittlung. Zeigt das Profil jedes "
                          "Teammitglieds und des Gesamtteams als Diagramm.\n"
                          "Ohne Fenster (auch ohne Bildschirm):\n"
                          "  verrant --export DATEI...                 Diagramme als JPEG-Bilder\n"
                          "  verrant --report DATEI... [-o ORDNER]     Bericht als PDF je Datei\n"
                          "  verrant --scores DATEI... [-o DATEI.csv]  Punkte aller Teams als "
                          "CSV-Tabelle\n"
                          "  verrant --answers DATEI... [-o DATEI.csv] die Antworten selbst als "
                          "CSV-Tabelle\n"
                          "  verrant --handouts DATEI... [-o ORDNER]   ein Handzettel (PDF) je "
                          "Teammitglied\n"
                          "  verrant --report --combine DATEI... [-o BERICHT.pdf]\n"
                          "      ein Bericht, in dem die Teammitglieder aller Dateien ein Team bilden "
                          "(höchstens %1)\n"
                          "  verrant --report --compare FRÜHER.dat SPÄTER.dat [-o BERICHT.pdf] "
                          "[--label \"März;Oktober\"] [--pair \"Jürgen Groß=Jürgen Gross\"]\n"
                          "      Vergleich zweier Ermittlungen desselben Teams")
        .arg(kMostCombinedMembers);
}

const QString kFileHelp = QStringLiteral("Datei der Ermittlung (z. B. TEAM.dat); wird ohne Dateiauswahl geöffnet.");

// Ties a mode to the option that selects it, so ReadBatch can find the mode in one loop. A new
// mode needs an entry in BatchOptions, its name in WindowlessOptions and a case in RunBatch.
struct BatchOption {
    Batch batch;
    QCommandLineOption option;
};

QList<BatchOption> BatchOptions()
{
    // The order here is also the order in which ReadBatch names options that exclude each other.
    return {
        {Batch::Export,
         QCommandLineOption(kExportName,
                            QStringLiteral("Schreibt ohne Fenster alle Diagramme jeder DATEI als "
                                           "JPEG-Bilder neben die Datei (TEAM1.jpg, TEAM2.jpg, ..., "
                                           "TEAM-gesamt.jpg) und nennt jedes Bild. Was derselbe Aufruf "
                                           "schon geschrieben hat, wird nie ersetzt: Ergeben zwei "
                                           "DATEIen denselben Namen (TEAM.dat und TEAM.bak), wird er "
                                           "für die spätere abgelehnt (Exit-Status 1)."))},
        {Batch::Report,
         QCommandLineOption(kReportName,
                            QStringLiteral("Schreibt ohne Fenster zu jeder DATEI einen Bericht als "
                                           "PDF neben die Datei (TEAM-Bericht.pdf): Teamdiagramm, "
                                           "Punktetabelle und eine Seite je Teammitglied. Ein Bericht, "
                                           "den derselbe Aufruf schon geschrieben hat, wird nie "
                                           "ersetzt, sondern für die spätere DATEI abgelehnt "
                                           "(Exit-Status 1)."))},
        {Batch::Scores,
         QCommandLineOption(kScoresName,
                            QStringLiteral("Schreibt die Punkte aller DATEIen als CSV-Tabelle "
                                           "(UTF-8, Semikolon) auf die Standardausgabe oder mit -o in "
                                           "eine Datei: eine Zeile je Teammitglied und je Team. Felder, "
                                           "die mit =, +, -, @, Tabulator oder Wagenrücklauf beginnen (auch "
                                           "nach Leerzeichen oder unsichtbaren Zeichen), bekommen einen "
                                           "Apostroph davor (keine Formel)."))},
        {Batch::Handouts,
         QCommandLineOption(kHandoutsName,
                            QStringLiteral("Schreibt ohne Fenster zu jedem Teammitglied jeder DATEI einen "
                                           "Handzettel als PDF (TEAM-1-Name.pdf) neben die Datei oder mit -o in "
                                           "einen ORDNER: nur die Raute und die Werte dieses Teammitglieds und "
                                           "was die vier Werte bedeuten. Ein Handzettel, den derselbe Aufruf schon "
                                           "geschrieben hat, wird nie ersetzt (Exit-Status 1)."))},
        {Batch::Answers,
         QCommandLineOption(kAnswersName,
                            QStringLiteral("Schreibt die Antworten aller DATEIen als CSV-Tabelle (UTF-8, "
                                           "Semikolon) auf die Standardausgabe oder mit -o in eine Datei: eine "
                                           "Zeile je Teammitglied, eine Spalte je Aussage in der Reihenfolge des "
                                           "Fragebogens (0 eher nicht, 1 teilweise, 2 in hohem Maße, leer: offen), "
                                           "die Aussagen als Kopfzeile."))},
    };
}

// One letter for "where the output goes": a folder for the reports, a file
// for the one table.
QCommandLineOption OutputOption()
{
    // The last argument, the value's name, is what makes the parser expect a value after -o.
    // Options declared without one, such as --combine, are plain switches.
    return QCommandLineOption(kOutputName,
                              QStringLiteral("Wohin die Ausgabe geht. Mit --report oder --handouts: der "
                                             "ORDNER für die Berichte oder Handzettel statt neben den Dateien "
                                             "(wird angelegt, sobald einer hineinkommt). "
                                             "Mit --scores oder --answers: die DATEI für die CSV-Tabelle statt "
                                             "der Standardausgabe (wird ersetzt)."),
                              QStringLiteral("ZIEL"));
}

QCommandLineOption CombineOption()
{
    return QCommandLineOption(kCombineName,
                              QStringLiteral("Mit --report oder --scores: Die Teammitglieder aller DATEIen "
                                             "bilden ein Team (höchstens %1): ein Bericht (-o BERICHT.pdf oder "
                                             "ORDNER; sonst TEAM-kombiniert-Bericht.pdf neben der ersten Datei) "
                                             "bzw. eine Zeile mehr in der Tabelle. Mehr Teammitglieder werden "
                                             "abgelehnt, das Diagramm wäre nicht mehr lesbar.")
                                  .arg(kMostCombinedMembers));
}

QCommandLineOption AnonymousOption()
{
    return QCommandLineOption(kAnonymousName,
                              QStringLiteral("Ohne Namen: Berichte, Bilder, Tabellen und Handzettel nennen die "
                                             "Teammitglieder nur „Teammitglied 1“ bis „Teammitglied n“, für "
                                             "Besprechungen, in denen einzelne Ergebnisse vertraulich bleiben."));
}

QCommandLineOption CompareOption()
{
    return QCommandLineOption(kCompareName,
                              QStringLiteral("Mit --report: Vergleicht zwei Ermittlungen desselben Teams, "
                                             "FRÜHER.dat und SPÄTER.dat, in einem Bericht (-o BERICHT.pdf oder "
                                             "ORDNER; sonst TEAM-Vergleich.pdf neben der späteren Datei). Die "
                                             "Daten der Dateien benennen die Ermittlungen."));
}

QCommandLineOption LabelOption()
{
    return QCommandLineOption(kLabelName,
                              QStringLiteral("Mit --compare: Namen der beiden Ermittlungen statt der "
                                             "Dateidaten, durch ein Semikolon getrennt, z. B. \"März;Oktober\"."),
                              QStringLiteral("FRÜHER;SPÄTER"));
}

QCommandLineOption PairOption()
{
    // Each --pair carries one assignment. ReadGrouping therefore fetches them with values(), which
    // returns all of them, where value() would return just the last.
    return QCommandLineOption(kPairName,
                              QStringLiteral("Mit --compare: Ordnet ein Teammitglied der früheren einem der späteren "
                                             "Ermittlung zu, deren Namen verschieden geschrieben sind, z. B. "
                                             "\"Jürgen Groß=Jürgen Gross\"; mehrmals angebbar. Ohne --pair werden "
                                             "gleiche Namen zugeordnet, auch bei anderer Groß- und "
                                             "Kleinschreibung, ß/ss, Umlauten und Akzenten."),
                              QStringLiteral("FRÜHER=SPÄTER"));
}

// --combine, --compare, --label and --pair into `request`; what is wrong
// with them, or an empty text.
QString ReadGrouping(const QCommandLineParser &parser, StartRequest *request)
{
    // Relies on ReadBatch having set the batch, the files and `anonymous` in `request`, since the
    // checks below compare the options with them.
    const bool combine = parser.isSet(kCombineName);
    const bool compare = parser.isSet(kCompareName);
    if (combine && compare)
        return QStringLiteral("--combine und --compare gehen nicht zusammen");
    if (combine) {
        // Also refuses --combine without any batch option, because the batch is then Batch::None.
        if (request->batch != Batch::Report && request->batch != Batch::Scores)
            return QStringLiteral("--combine gilt nur mit --report oder --scores");
        request->grouping = Grouping::Combine;
    }
    if (compare) {
        if (request->batch != Batch::Report)
            return QStringLiteral("--compare gilt nur mit --report");
        // Told before any file is read. No file at all was already refused in ReadBatch, so this
        // catches one file, or three and more.
        if (request->files.size() != kComparedFiles)
            return ComparedFilesRule();
        request->grouping = Grouping::Compare;
    }
    if (parser.isSet(kLabelName)) {
        // Looks at the grouping set above, so the --compare block has to come first. The text
        // itself is not split here: WriteComparisonFile does that and refuses labels that are not
        // two names.
        if (request->grouping != Grouping::Compare)
            return QStringLiteral("--label gilt nur mit --compare");
        request->labels = parser.value(kLabelName);
    }
    // A comparison matches the members of the two surveys by their names, which hidden names would
    // make impossible.
    if (request->grouping == Grouping::Compare && request->anonymous)
        return QStringLiteral("--anonym gilt nicht mit --compare: %1").arg(HiddenNamesCannotBeMatched());
    if (parser.isSet(kPairName)) {
        if (request->grouping != Grouping::Compare)
            return QStringLiteral("--pair gilt nur mit --compare");
        request->pairs = parser.values(kPairName);
        // Only the form is checked and the parsed pair dropped, so that a slip ends the start
        // before any file is read. WriteComparisonFile parses the texts again for its own use, and
        // whether the names occur in the surveys is decided there too.
        for (const QString &pair : std::as_const(request->pairs))
            if (!ParsePair(pair))
                return QStringLiteral("--pair braucht zwei Namen, durch = getrennt, z. B. \"Jürgen Groß=Jürgen "
                                      "Gross\"; nicht: „%1“")
                    .arg(pair);
    }
    return {};
}

// The batch mode and -o into `request`; what is wrong, or an empty text.
QString ReadBatch(const QCommandLineParser &parser, const QList<BatchOption> &batches, StartRequest *request)
{
    // Collects every batch option that is set, so that the refusal can name them all: "--report
    // --export" gives "--export und --report gehen nicht zusammen", in the order of BatchOptions.
    // With two set, request->batch holds the last match, but the request is refused anyway.
    QStringList chosen;
    for (const BatchOption &batch : batches) {
        if (parser.isSet(batch.option)) {
            request->batch = batch.batch;
            chosen << QStringLiteral("--") + batch.option.names().constFirst();
        }
    }
    if (chosen.size() > 1)
        return QStringLiteral("%1 gehen nicht zusammen").arg(chosen.join(QStringLiteral(" und ")));
    // Must be filled before ReadGrouping, which counts the files for --compare.
    request->files = parser.positionalArguments();
    if (parser.isSet(kOutputName)) {
        // The picture export takes no target, since its pictures go beside their data files, and a
        // window writes no batch output. Ignoring -o there would leave the user looking for a file
        // in the wrong place.
        if (request->batch == Batch::None || request->batch == Batch::Export)
            return QStringLiteral("-o gilt nur mit --report oder --handouts (ORDNER), --scores oder --answers "
                                  "(DATEI.csv)");
        // Given several times, the last -o counts, as QCommandLineParser::value returns the last
        // value.
        request->output = parser.value(kOutputName);
        // An empty name would quietly mean "no -o" further on.
        if (request->output.isEmpty())
            return QStringLiteral("-o braucht einen Namen");
    }
    // Any batch other than None was set in the loop above, so `chosen` has an entry here. A start
    // without a batch may come without files, because the window can open empty.
    if (request->batch != Batch::None && request->files.isEmpty())
        return QStringLiteral("%1 braucht mindestens eine DATEI").arg(chosen.constFirst());
    // Set before ReadGrouping, which refuses it together with --compare.
    request->anonymous = parser.isSet(kAnonymousName);
    return ReadGrouping(parser, request);
}

// Paths and messages in the terminal's encoding, with no control character
// a file's name could smuggle in to steer the terminal; the CSV table is
// UTF-8 whatever the terminal says, as spreadsheets expect it.
void PrintLine(std::FILE *stream, const QString &line)
{
    // The line end is added after ShownText has dealt with the control characters in the text.
    // Flushing each line shows progress while a long run goes on, and keeps paths and failures in
    // order when both streams lead to the same place.
    std::fputs(qPrintable(teamGLOBAL::ShownText(line) + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

void PrintUtf8(const QString &text)
{
    // Written by its byte count and not through qPrintable, which would convert the text to the
    // local encoding and could lose characters of a name.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void ToOutput(const QString &path) { PrintLine(stdout, WrittenLine(path)); }
void ToError(const QString &line) { PrintLine(stderr, line); }

// --combine and --compare, with --report or --scores.
int RunGrouped(const StartRequest &request)
{
    // Comes first because a comparison also has Batch::Report and would otherwise be taken for a
    // combined report.
    if (request.grouping == Grouping::Compare)
        return WriteComparisonFile(request.files, request.output, request.labels, ToOutput, ToError, request.pairs);
    if (request.batch == Batch::Report)
        return WriteCombinedReportFile(request.files, request.output, ToOutput, ToError);
    // ReadGrouping lets --combine through only with --report or --scores, so what is left here is
    // the score table.
    if (request.output.isEmpty())
        return WriteCombinedScoresTable(request.files, PrintUtf8, ToError);
    // WriteScoresFile collects what the table function sends and then replaces the file. When the
    // members cannot be combined, the file still gets the rows of the single teams and the status
    // is 1.
    return WriteScoresFile(request.files, request.output, ToOutput, ToError, WriteCombinedScoresTable);
}

}  // namespace

// Kept by hand beside BatchOptions: the same five names, to be extended together.
QStringList WindowlessOptions() { return {kExportName, kReportName, kScoresName, kHandoutsName, kAnswersName}; }

// An empty optional means "go on" and `request` is complete; a value is the exit status to end
// with, and `out` and `err` then hold the texts to print. `request` may be half filled in that
// case and must not be run.
std::optional<int> ReadCommandLine(const QStringList &arguments, StartRequest *request, QString *out, QString *err)
{
    platform::CommandLine commandLine(kCommand, Description(), kFileHelp);
    QCommandLineParser &parser = commandLine.Parser();
    const QList<BatchOption> batches = BatchOptions();
    // All options have to be declared before Parse, as the parser rejects those it does not know.
    for (const BatchOption &batch : batches)
        parser.addOption(batch.option);
    parser.addOptions(
        {OutputOption(), CombineOption(), CompareOption(), LabelOption(), PairOption(), AnonymousOption()});

    // Every early end passes through here, so the texts and the status come from the same plan.
    auto end = [&](const platform::StartPlan &plan) {
        *out = plan.out;
        *err = plan.err;
        return plan.finished;
    };
    if (const std::optional<platform::StartPlan> ended = commandLine.Parse(arguments))
        return end(*ended);
    if (const QString wrong = ReadBatch(parser, batches, request); !wrong.isEmpty())
        return end(commandLine.Refusal(wrong));
    if (request->batch == Batch::None) {
        // ForWindow gets all the files named and either ends the start or leaves at most one to
        // open. The list is cut down to that file, and an empty name becomes an empty list, which
        // PlanStart reads as a window without a file.
        const platform::StartPlan window = commandLine.ForWindow(request->files);
        if (window.finished)
            return end(window);
        request->files = window.file.isEmpty() ? QStringList() : QStringList{window.file};
    }
    return std::nullopt;
}

int RunBatch(const StartRequest &request)
{
    // Global state that has to be set before any report, table or picture is made. It is set to
    // false as well, so an earlier value does not linger.
    teamGLOBAL::SetNamesHidden(request.anonymous);
    // Must come before the switch, which looks at the batch alone and would make one report per
    // file for "--report --combine".
    if (request.grouping != Grouping::EachFile)
        return RunGrouped(request);
    switch (request.batch) {
    case Batch::Export:
        return ExportCharts(request.files, ToOutput, ToError);
    case Batch::Report:
        return WriteReports(request.files, request.output, ToOutput, ToError);
    case Batch::Scores:
        return request.output.isEmpty() ? WriteScoresTable(request.files, PrintUtf8, ToError)
                                        : WriteScoresFile(request.files, request.output, ToOutput, ToError);
    case Batch::Handouts:
        // A handout's file name can carry the member's name too ("TEAM-1-Name.pdf"), so --anonym
        // has to choose the naming besides hiding the names in the content.
        return WriteHandouts(request.files, request.output, ToOutput, ToError,
                             request.anonymous ? HandoutNaming::Anonymous : HandoutNaming::WithName);
    case Batch::Answers:
        // The careful writer is the same as for the scores; only the function that makes the table
        // differs.
        return request.output.isEmpty()
            ? WriteAnswersTable(request.files, PrintUtf8, ToError)
            : WriteScoresFile(request.files, request.output, ToOutput, ToError, WriteAnswersTable);
    // Named without a default branch, so that a compiler can warn when a new mode has no case.
    // PlanStart makes no batch for None.
    case Batch::None:
        break;
    }
    return 0;
}

platform::StartPlan PlanStart(const QStringList &arguments)
{
    StartRequest request;
    platform::StartPlan plan;
    plan.finished = ReadCommandLine(arguments, &request, &plan.out, &plan.err);
    // Neither a batch nor a file is set in this case, so the plan holds just the status and its
    // texts.
    if (plan.finished)
        return plan;
    // The batch runs after this function has returned, so the lambda keeps its own copy of the
    // request; a reference would point to a local that is gone. RunBatch hides the names itself,
    // which is why only a window start does so below.
    if (request.batch != Batch::None)
        plan.batch = [request] { return RunBatch(request); };
    else if (!request.files.isEmpty())
        plan.file = request.files.constFirst();
    // The window opens with the names hidden, as its check box then shows.
    if (request.batch == Batch::None)
        teamGLOBAL::SetNamesHidden(request.anonymous);
    return plan;
}

}  // namespace verrant
