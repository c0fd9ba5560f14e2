// The benchmark harness: every measure (one file each, see measures.h) next
// to its baseline in the same run, the table at the end, exit code 0 only
// when every target holds over the whole run and in both its halves.
#include "application.h"
#include "inprocess.h"
#include "instructions.h"
#include "measures.h"
#include "moment.h"
#include "options.h"
#include "runner.h"
#include "workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace bench;

std::vector<MeasureSet> ChosenMeasures(const Options &options, const Workspace &workspace, InProcessVerrant &verrant)
{
    std::vector<MeasureSet> sets;
    const auto add = [&](const char *name, const auto &make) {
        if (options.wants(QLatin1String(name)))
            sets.push_back(make());
    };
    add("startup", [&] { return StartupMeasures(workspace); });
    add("chart", [&] { return ChartMeasures(verrant); });
    add("snapshot", [&] { return SnapshotMeasures(verrant, workspace); });
    add("questionnaire", [&] { return QuestionnaireMeasures(workspace); });
    add("memory", [&] { return MemoryMeasures(workspace); });
    add("growth", [&] { return GrowthMeasures(workspace); });
    add("datafile", [&] { return DataFileMeasures(workspace); });
    add("export", [&] { return ExportMeasures(workspace, options.exportRounds); });
    add("report", [&] { return ReportMeasures(workspace); });
    add("costs", [&] { return CostMeasures(workspace); });
    return sets;
}

// The cores this process (and so every child and the X server, started
// under the same taskset) may run on, as "12,13,14".
QString CoresOfThisProcess()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return QStringLiteral("unknown");
    QStringList numbers;
    for (int core = 0; core < CPU_SETSIZE; ++core)
        if (CPU_ISSET(core, &cores))
            numbers << QString::number(core);
    return numbers.join(QLatin1Char(','));
}

// Runs the events of all sets, then what each set runs once, and gives the
// table's rows and legend.
QList<Row> RunAll(const std::vector<MeasureSet> &sets, const Options &options, const QString &load, QStringList *legend)
{
    std::vector<Event> events;
    for (const MeasureSet &set : sets)
        events.insert(events.end(), set.events.begin(), set.events.end());
    // Warm-up: each event unmeasured first, so that the first measured ones
    // find the same caches (files, fonts, the X server's) as the later ones.
    const Results warmUp = RunInterleaved(events, options.warmUps);
    for (const auto &[event, error] : warmUp.errors)
        std::fprintf(stderr, "warm-up of %s failed: %s\n", qPrintable(event), qPrintable(error));
    const Results results = RunInterleaved(events, options.repetitions);
    if (!options.samplesFile.isEmpty())
        WriteSamples(options.samplesFile, results, load);

    QList<Row> rows;
    for (const MeasureSet &set : sets) {
        for (const Comparison &comparison : set.comparisons)
            rows << Compare(results, comparison);
        if (set.summary)
            rows << set.summary(results);
        if (set.once)
            rows << set.once();
        *legend << set.legend;
    }
    return rows;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (!platform::DisplayAvailable()) {
        std::fputs("quillon_bench needs a display: run it through scripts/bench.sh\n", stderr);
        return 2;
    }
    const std::int64_t runStart = NowNs();
    const QString load = LoadAverage();
    QApplication app(argc, argv);
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung")))
        return 2;
    const std::optional<Options> options = ParseOptions(app);
    if (!options)
        return 2;
    std::printf("Load average at start (1, 5, 15 min): %s on %ld processors; this run on cores %s\n", qPrintable(load),
                sysconf(_SC_NPROCESSORS_ONLN), qPrintable(CoresOfThisProcess()));
    std::fflush(stdout);

    const Workspace workspace;
    // Quillon keeps a recovery copy of answers not yet saved, and offers it
    // at its next start; the measured runs end without saving, so their
    // copies stay in the run's own folder and are gone with it, instead of
    // greeting the next run (or the user) with a question.
    qputenv("XDG_STATE_HOME", QFile::encodeName(workspace.stateFolder()));
    QString why = QStringLiteral("cannot make a temporary folder with the team file");
    InProcessVerrant verrant(workspace);
    // The child programs' file dialogs open in the working folder: a small
    // one that stays the same from run to run.
    if (!workspace.ready() || !QDir::setCurrent(workspace.path()) || !verrant.Start(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }

    QStringList legend{QStringLiteral("%1 repetitions, each event once per repetition in a shuffled order; medians; "
                                      "the interval is a bootstrap over the repetitions; Halves: the ratio in the "
                                      "first and the second half of the run, the target must hold in both.")
                           .arg(options->repetitions),
                       QStringLiteral("Baselines, measured in the same run:")};
    const QList<Row> rows = RunAll(ChosenMeasures(*options, workspace, verrant), *options, load, &legend);
    legend << QStringLiteral("Seen: the window exposed, its content drawn, flushed, and the X server through with it.");
    std::printf("\n%s", qPrintable(FormatTable(rows, legend)));
    std::fflush(stdout);
    QStringList countLegend;
    const QList<Row> countRows =
        options->countedRuns > 0 ? InstructionRows(workspace, options->countedRuns, &countLegend) : QList<Row>{};
    if (!countRows.isEmpty())
        std::printf("\nInstructions (callgrind), program / baseline:\n%s",
                    qPrintable(FormatTable(countRows, countLegend)));
    std::printf("Load average at start: %s; at the end: %s; the run took %.0f s\n", qPrintable(load),
                qPrintable(LoadAverage()), double(NowNs() - runStart) / 1e9);
    std::fflush(stdout);
    const auto holds = [](const Row &row) { return row.holds; };
    return std::all_of(rows.cbegin(), rows.cend(), holds) && std::all_of(countRows.cbegin(), countRows.cend(), holds)
        ? 0
        : 1;
}
