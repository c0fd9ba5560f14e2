/*
 * Turns the arguments into a start plan: the window with its files, a refusal, or a batch function
 * that writes the questionnaire. The parser knows the options one by one; PlanStart adds the rules
 * on which may stand together. Planning writes no file: that happens when the plan's batch
 * function is called, and its result is 0 for success or 1 for failure.
 */
#include "quilloncommandline.h"

#include "messages.h"
#include "paperquestionnaire.h"
#include "teamglobal.h"

#include <QCommandLineOption>
#include <QDir>

#include <cstdio>

namespace quillon {

namespace {

// Without dashes, as QCommandLineOption takes names. The help and the refusals spell the option
// out themselves, so a new name must be changed there too.
const QString kPaperName = QStringLiteral("fragebogen");
const QString kOutputName = QStringLiteral("o");

QCommandLineOption PaperOption()
{
    return QCommandLineOption(kPaperName,
                              QStringLiteral("Schreibt ohne Fenster den Fragebogen zum Ausdrucken als "
                                             "PDF-Datei (A4, höchstens zwei Seiten): für Teammitglieder, "
                                             "die auf Papier antworten. Ohne -o heißt die Datei %1 im "
                                             "aktuellen Ordner; eine Datei dieses Namens wird ersetzt.")
                                  .arg(paper::kFileName));
}

// The third argument, the value's name, is what makes -o take a value; without it -o would be a
// mere switch.
QCommandLineOption OutputOption()
{
    return QCommandLineOption(kOutputName,
                              QStringLiteral("Mit --fragebogen: die PDF-Datei, in die der Fragebogen kommt."),
                              QStringLiteral("DATEI.pdf"));
}

// The path in the terminal's encoding, without a control character a file
// name could smuggle in to steer the terminal.
void PrintLine(std::FILE *stream, const QString &line)
{
    std::fputs(qPrintable(teamGLOBAL::ShownText(line) + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

int WritePaperQuestionnaire(const QString &path)
{
    QString reason;
    if (!paper::WriteQuestionnaire(path, &reason)) {
        // All three texts go into one arg call, so a path containing "%3" is printed as it is and
        // not filled with the reason.
        PrintLine(stderr,
                  QStringLiteral("%1: %2: %3")
                      .arg(kCommand, path, messages::WithReasonOnOneLine(paper::CannotSave(), reason)));
        return 1;
    }
    PrintLine(stdout, QStringLiteral("Fragebogen gespeichert: %1").arg(QDir::toNativeSeparators(path)));
    return 0;
}

}  // namespace

QStringList WindowlessOptions() { return {kPaperName}; }

platform::StartPlan PlanStart(const QStringList &arguments)
{
    platform::CommandLine commandLine(
        kCommand,
        QStringLiteral("Quillon: Fragebogen zum Profil eines Projektteams. Die "
                       "Teammitglieder beantworten nacheinander 32 Aussagen; das "
                       "Team wird in einer Datei gespeichert.\n"
                       "Ohne Fenster (auch ohne Bildschirm):\n"
                       "  quillon --fragebogen [-o DATEI.pdf]   Fragebogen zum Ausdrucken als PDF"),
        QStringLiteral("Gespeicherte Ermittlung (z. B. TEAM.dat), die fortgesetzt wird."));
    QCommandLineParser &parser = commandLine.Parser();
    parser.addOptions({PaperOption(), OutputOption()});
    // A plan returned here is final; the options are looked at only when there is none.
    if (const std::optional<platform::StartPlan> ended = commandLine.Parse(arguments))
        return *ended;
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(kPaperName)) {
        // Refused, because the window would otherwise open and the named file never be written.
        if (parser.isSet(kOutputName))
            return commandLine.Refusal(QStringLiteral("-o gilt nur mit --fragebogen"));
        return commandLine.ForWindow(files);
    }
    // "quillon --fragebogen TEAM.dat" ends here, so a survey's file is not mistaken for the
    // output.
    if (!files.isEmpty())
        return commandLine.Refusal(QStringLiteral("--fragebogen nimmt keine DATEI, die Ausgabe nennt -o"));
    // isSet tells a missing -o, which means the default name, from -o with an empty value, which
    // is refused below.
    const QString path = parser.isSet(kOutputName) ? parser.value(kOutputName) : paper::kFileName;
    // An empty name would quietly mean the default further on.
    if (path.isEmpty())
        return commandLine.Refusal(QStringLiteral("-o braucht einen Namen"));
    platform::StartPlan plan;
    // The path is captured by value because the function outlives this call.
    plan.batch = [path] { return WritePaperQuestionnaire(path); };
    return plan;
}

}  // namespace quillon
