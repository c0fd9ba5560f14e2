/*
 * Turns the command line into an Options value, or into an error message with the help text on
 * stderr. QCommandLineParser first deals with help and unknown options, then the numbers are
 * checked against their lower limits and the measure names against MeasureNames. The first number
 * that fails sets the message, and an unknown measure name replaces it.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace bench {

namespace {

// Despite the name, `least` may be 0. `number` is overwritten even on failure (text that is no
// number leaves 0), so its value counts only when this returns true.
bool PositiveNumber(const QString &text, int least, int *number)
{
    bool ok = false;
    *number = text.toInt(&ok);
    return ok && *number >= least;
}

}  // namespace

// Both the help text of --measures and the check of its values read this list, so a name added
// here is listed and accepted at once.
QStringList MeasureNames()
{
    return {QStringLiteral("startup"),       QStringLiteral("chart"),  QStringLiteral("snapshot"),
            QStringLiteral("questionnaire"), QStringLiteral("memory"), QStringLiteral("growth"),
            QStringLiteral("datafile"),      QStringLiteral("export"), QStringLiteral("report"),
            QStringLiteral("costs")};
}

std::optional<Options> ParseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Benchmarks of Quillon and Verrant against baselines doing the "
                                                    "same work, measured in the same run."));
    parser.addHelpOption();
    // An option that is not given yields the default text declared here, which is then parsed into
    // Options. This text therefore decides, not the initialiser in the struct; a new default has
    // to be changed in both, and in the description.
    const QCommandLineOption repetitions(QStringLiteral("repetitions"),
                                         QStringLiteral("How often every event runs (default 150)."),
                                         QStringLiteral("N"), QStringLiteral("150"));
    const QCommandLineOption warmUps(QStringLiteral("warm-ups"),
                                     QStringLiteral("Unmeasured repetitions first (default 1)."), QStringLiteral("N"),
                                     QStringLiteral("1"));
    const QCommandLineOption exportRounds(QStringLiteral("export-rounds"),
                                          QStringLiteral("Rounds of the batch export, one per half (default 2)."),
                                          QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption countedRuns(
        QStringLiteral("counted-runs"),
        QStringLiteral("Runs of each side under callgrind for the instruction table, at least 2, one per half; "
                       "0: no instruction table (default 4)."),
        QStringLiteral("N"), QStringLiteral("4"));
    const QCommandLineOption samples(QStringLiteral("samples"), QStringLiteral("Write every sample to FILE.json."),
                                     QStringLiteral("FILE.json"));
    const QCommandLineOption measures(
        QStringLiteral("measures"),
        QStringLiteral("Only these measures, comma-separated: %1.").arg(MeasureNames().join(QStringLiteral(", "))),
        QStringLiteral("LIST"));
    parser.addOptions({repetitions, warmUps, exportRounds, countedRuns, samples, measures});
    parser.process(app);  // --help and unknown options end the program here

    Options options;
    options.samplesFile = parser.value(samples);
    // Left unset, the list stays empty, which Options::wants takes as every measure. Empty parts
    // are dropped, so "chart,,memory" gives two names; spaces are kept, so "chart, memory" is
    // refused for " memory".
    if (parser.isSet(measures))
        options.measures = parser.value(measures).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString wrong;
    // The chain stops at the first bad value and leaves the later numbers at their initialisers,
    // which does no harm because the options are then not returned.
    if (!PositiveNumber(parser.value(repetitions), 1, &options.repetitions))
        wrong = QStringLiteral("--repetitions needs a number of at least 1");
    else if (!PositiveNumber(parser.value(warmUps), 0, &options.warmUps))
        wrong = QStringLiteral("--warm-ups needs a number of at least 0");
    else if (!PositiveNumber(parser.value(exportRounds), 2, &options.exportRounds))
        wrong = QStringLiteral("--export-rounds needs a number of at least 2, one per half");
    else if (!PositiveNumber(parser.value(countedRuns), 0, &options.countedRuns) || options.countedRuns == 1)
        wrong = QStringLiteral("--counted-runs needs 0 or a number of at least 2, one per half");
    for (const QString &measure : options.measures)
        if (!MeasureNames().contains(measure))
            wrong = QStringLiteral("no measure \"%1\"").arg(measure);
    // Checked once at the end, so a bad number and a bad name both end here, with the help on
    // stderr and standard output left alone.
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "%s\n%s", qPrintable(wrong), qPrintable(parser.helpText()));
        return std::nullopt;
    }
    return options;
}

}  // namespace bench
