// The benchmark harness. Every measure runs next to its baseline in the same
// run, their repetitions interleaved at random, and the table at the end
// compares the medians:
//
//   start-up   Quillon and Verrant from process start to their first
//              confirmation box painted (bench_quillon, bench_verrant)
//              against the smallest Widgets program showing one box
//              (bench_baseline_box);
//   chart      Verrant's "Teammitglied 1" pressed to the chart window
//              painted with its chart, in this process, against showing an
//              empty Qt Charts chart of the window's size;
//   snapshot   "S&chließen" pressed to the JPEG closed at its path (closed
//              after writing or renamed into place, as inotify reports it),
//              in this process, against one TurboJPEG encode (quality 90)
//              of the same pixels;
//   memory     Verrant's peak resident memory with a chart window open
//              (bench_verrant --chart-open) against the smallest Qt Charts
//              program (bench_baseline_chart);
//   data file  the system calls of writing and reading one record, counted
//              with strace.
//
// Google Benchmark runs the measures; each repetition is one event (one
// start, one chart, one snapshot), so the medians are medians of events.
// Exit code 0 only when every target holds.
#include "chartdrawn.h"
#include "chartlaidout.h"
#include "children.h"
#include "filelanding.h"
#include "moment.h"
#include "paintwatch.h"
#include "prompts.h"
#include "report.h"
#include "snapshot.h"
#include "syscalls.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include "application.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::NowNs;

constexpr int kChildTimeoutMs = 30000;
constexpr int kWindowTimeoutMs = 10000;
constexpr QSize kChartWindowSize(808, 580);

QString ChildProgram(const char *name) { return QStringLiteral(BENCH_CHILD_DIR "/") + QLatin1String(name); }

// Everything the measures share: the data file, Verrant's main window in
// this process, the pixels of a snapshot.
struct Scene {
    QTemporaryDir dir;
    QString teamFile;
    std::unique_ptr<Tverrantfrm> verrant;
    QStringList failures;  // information boxes that came up: each one a failure

    std::vector<unsigned char> snapshotPixels;  // RGB, as decoded from a snapshot
    int snapshotWidth = 0;
    int snapshotHeight = 0;
    int snapshotSubsampling = TJSAMP_420;
};
Scene *scene = nullptr;

// The answers Verrant gets in this process: the data file, and "Ja" to
// saving the graphics, so that "S&chließen" writes a snapshot.
class InProcessAnswers : public platform::Prompter {
public:
    platform::Button confirm(QWidget *, const QString &, const QList<platform::Button> &) override
    {
        return platform::Button::Yes;
    }
    void inform(QWidget *, const QString &text) override { scene->failures << text; }
    QString openFile(QWidget *, const platform::FileDialogSettings &) override { return scene->teamFile; }
    QString saveFile(QWidget *, const platform::FileDialogSettings &) override { return {}; }
};

// A team of three with different answers, so every chart has a diamond.
bool WriteTeam(const QString &path)
{
    using namespace teamGLOBAL;
    teamData = TTeamData{};
    ResetAnswers();
    teamData.count = 3;
    const QStringList names{QStringLiteral("Anna"), QStringLiteral("Bernd"), QStringLiteral("Jürgen")};
    for (int member = 1; member <= 3; ++member) {
        SetMemberName(teamData.member(member), names[member - 1]);
        for (int slot = 1; slot <= kSlots; ++slot)
            teamData.member(member).answer(slot) = (slot * member + slot / 5) % 3;
        teamData.member(member).done = 1;
    }
    return WriteTeamFile(path);
}

// Each chart starts from the main window with the keyboard, as after a
// user's click. Without a window manager an activation request can carry an
// older X time than the last focus change of a benchmark child and is then
// ignored; Qt refreshes its time with each request, so ask until it holds.
bool MainWindowReady()
{
    Tverrantfrm *verrant = scene->verrant.get();
    return bench::WaitFor(
        [verrant] {
            if (QApplication::activeModalWidget())
                return false;
            if (!verrant->isActiveWindow())
                verrant->activateWindow();
            return verrant->isActiveWindow();
        },
        kWindowTimeoutMs);
}

// Presses "Teammitglied 1" and runs `whenDrawn` on the chart window once its
// chart has been painted; `whenDrawn` closes the window. Gives the moment of
// the press, or 0 when the window never got drawn.
std::int64_t PressViewButton(const std::function<void(Tverrant1frm *)> &whenDrawn)
{
    if (!MainWindowReady())
        return 0;
    bool drawn = false;
    const bench::PaintWatch watch(&bench::ChartDrawnIn, [&](QWidget *painted) {
        drawn = true;
        whenDrawn(qobject_cast<Tverrant1frm *>(painted->window()));
    });
    // A chart window that never gets drawn must not keep the run waiting.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *window = qobject_cast<Tverrant1frm *>(QApplication::activeModalWidget()))
            window->reject();
    });
    guard.start(kWindowTimeoutMs);
    const std::int64_t pressed = NowNs();
    scene->verrant->Button1->click();  // returns once the chart window has closed
    return drawn ? pressed : 0;
}

// --- the measured events ------------------------------------------------------

// One measured event: seconds from its start to its end, and for the child
// programs their peak memory at that end.
struct Sample {
    QString error;  // empty when the event was measured
    double seconds = 0;
    double peakMib = 0;
};

Sample Failed(const QString &why) { return Sample{why.isEmpty() ? QStringLiteral("failed") : why, 0, 0}; }

// Start-up and memory: a child process started and run to its moment.
Sample ChildMoment(const QString &program, const QStringList &arguments)
{
    const bench::ChildRun run = bench::RunChild(program, arguments, scene->dir.path(), kChildTimeoutMs);
    if (!run.ok)
        return Failed(run.error);
    return Sample{QString(), run.seconds, double(run.peakKib) / 1024.0};
}

Sample StartupBaseline() { return ChildMoment(ChildProgram("bench_baseline_box"), {}); }
Sample StartupQuillon() { return ChildMoment(ChildProgram("bench_quillon"), {}); }
Sample StartupVerrant()
{
    return ChildMoment(ChildProgram("bench_verrant"), {QStringLiteral("--first-question"), scene->teamFile});
}
Sample MemoryBaseline() { return ChildMoment(ChildProgram("bench_baseline_chart"), {}); }
Sample MemoryVerrant()
{
    return ChildMoment(ChildProgram("bench_verrant"), {QStringLiteral("--chart-open"), scene->teamFile});
}

// Chart, in this process: an empty chart of the window's size shown until
// painted, against pressing "Teammitglied 1" until the chart is painted.
Sample ChartBaseline()
{
    std::int64_t paintedAt = 0;
    const std::int64_t start = NowNs();
    auto view = std::make_unique<QChartView>(new QChart);
    view->resize(kChartWindowSize);
    const QChartView *shown = view.get();
    const bench::PaintWatch watch([shown](QWidget *widget) { return bench::ChartLaidOutIn(widget, shown); },
                                  [&](QWidget *) { paintedAt = NowNs(); });
    view->show();
    if (!bench::WaitFor([&] { return paintedAt != 0; }, kWindowTimeoutMs))
        return Failed(QStringLiteral("the empty chart was never painted"));
    return Sample{QString(), double(paintedAt - start) / 1e9, 0};
}

Sample ChartVerrant()
{
    std::int64_t paintedAt = 0;
    const std::int64_t pressed = PressViewButton([&](Tverrant1frm *window) {
        paintedAt = NowNs();
        window->reject();
    });
    if (pressed == 0)
        return Failed(QStringLiteral("the chart window was never painted"));
    return Sample{QString(), double(paintedAt - pressed) / 1e9, 0};
}

// Snapshot, in this process: "S&chließen" pressed on a painted chart window
// until the JPEG is written and closed, against one TurboJPEG encode of the
// same pixels.
QString SnapshotPath() { return verrant1::SnapshotFileName(scene->teamFile, 1); }

Sample SnapshotVerrant()
{
    // The file stays from the last snapshot, so each one replaces it, as
    // showing the same view again does.
    const bench::FileLanding landing(SnapshotPath());
    if (!landing.watching())
        return Failed(QStringLiteral("cannot watch the snapshot's folder (inotify)"));
    std::int64_t closePressed = 0;
    const std::int64_t opened = PressViewButton([&](Tverrant1frm *window) {
        closePressed = NowNs();
        window->button_ende->click();  // renders, writes the JPEG, closes
    });
    if (opened == 0)
        return Failed(QStringLiteral("the chart window was never painted"));
    // The watching thread may report a moment later than the main thread's
    // return from the click; wait for it briefly.
    bench::WaitFor([&] { return landing.landedAt() != 0; }, 1000);
    if (landing.landedAt() == 0)
        return Failed(QStringLiteral("no snapshot was written: ") + scene->failures.join(QStringLiteral("; ")));
    return Sample{QString(), double(landing.landedAt() - closePressed) / 1e9, 0};
}

Sample SnapshotBaseline()
{
    static const tjhandle encoder = tjInitCompress();
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    const std::int64_t start = NowNs();
    const int failed = tjCompress2(encoder, scene->snapshotPixels.data(), scene->snapshotWidth, 0,
                                   scene->snapshotHeight, TJPF_RGB, &jpeg, &size, scene->snapshotSubsampling,
                                   verrant1::kSnapshotQuality, 0);
    const std::int64_t end = NowNs();
    tjFree(jpeg);
    if (failed)
        return Failed(QString::fromLocal8Bit(tjGetErrorStr2(encoder)));
    return Sample{QString(), double(end - start) / 1e9, 0};
}

// The pixels of a snapshot the program wrote, for the baseline to encode.
bool LoadSnapshotPixels()
{
    QFile file(SnapshotPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray jpeg = file.readAll();
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    bool ok = tjDecompressHeader3(decoder, data, jpeg.size(), &width, &height, &subsampling, &colourspace) == 0;
    if (ok) {
        scene->snapshotPixels.resize(std::size_t(width) * std::size_t(height) * 3);
        ok = tjDecompress2(decoder, data, jpeg.size(), scene->snapshotPixels.data(), width, 0, height, TJPF_RGB, 0)
             == 0;
    }
    tjDestroy(decoder);
    scene->snapshotWidth = width;
    scene->snapshotHeight = height;
    scene->snapshotSubsampling = subsampling;
    return ok;
}

struct Measure {
    const char *name;
    Sample (*event)();
};

const Measure kMeasures[] = {
    {"startup/baseline_box", StartupBaseline},
    {"startup/quillon", StartupQuillon},
    {"startup/verrant", StartupVerrant},
    {"chart/baseline_empty_chart", ChartBaseline},
    {"chart/verrant", ChartVerrant},
    {"snapshot/baseline_turbojpeg", SnapshotBaseline},
    {"snapshot/verrant", SnapshotVerrant},
    {"memory/baseline_chart_program", MemoryBaseline},
    {"memory/verrant_chart_open", MemoryVerrant},
};

void RunMeasure(benchmark::State &state, const Measure &measure)
{
    for (auto _ : state) {
        const Sample sample = measure.event();
        if (!sample.error.isEmpty()) {
            state.SkipWithError(sample.error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(sample.seconds);
        if (sample.peakMib > 0)
            state.counters["peak_mib"] = sample.peakMib;
    }
}

// Warm-up: each event a few times unmeasured, so that the first measured
// ones find the same caches (files, fonts, the X server's) as the later ones.
bool WarmUp(int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (const Measure &measure : kMeasures) {
            const Sample sample = measure.event();
            if (!sample.error.isEmpty()) {
                std::fprintf(stderr, "warm-up of %s failed: %s\n", measure.name, qPrintable(sample.error));
                return false;
            }
        }
    return true;
}

// --- collecting the medians ---------------------------------------------------

// Prints what Google Benchmark prints and keeps the median of each measure.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal; the script's output goes to logs too.
    MedianCollector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    QHash<QString, double> medianMs;
    QHash<QString, double> medianPeakMib;
    QHash<QString, QString> errors;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const QString name = QString::fromStdString(run.run_name.function_name);
            if (run.error_occurred)
                errors[name] = QString::fromStdString(run.error_message);
            if (run.aggregate_name != "median")
                continue;
            medianMs[name] = run.GetAdjustedRealTime();  // the benchmarks report in ms
            const auto peak = run.counters.find("peak_mib");
            if (peak != run.counters.end())
                medianPeakMib[name] = peak->second.value;
        }
    }
};

bench::Row WithError(bench::Row row, const MedianCollector &collected, const QStringList &names)
{
    for (const QString &name : names)
        if (collected.errors.contains(name)) {
            row.holds = false;
            row.note = collected.errors.value(name).section(QLatin1Char('\n'), 0, 0);
        }
    return row;
}

bench::Row DataFileRow(const QString &workDir)
{
    bench::Row row;
    row.measure = QStringLiteral("Data file: calls per record (strace)");
    row.baselineText = QStringLiteral("-");
    row.targetText = QStringLiteral("1 read, 1 write, 1 rename");

    const QString program = ChildProgram("bench_datafile");
    const QString path = workDir + QStringLiteral("/TRACE.dat");
    // Replace an existing file, the usual case of saving a survey again.
    const bool prepared = WriteTeam(path);
    const bench::DataFileCalls calls = bench::TraceDataFile(program, QString(), path, workDir);
    // The count must notice byte-wise I/O, or it proves nothing.
    const bench::DataFileCalls bytewise = bench::TraceDataFile(program, QStringLiteral("--bytewise"), path, workDir);

    row.programText = calls.traced ? calls.Summary() : calls.error;
    row.holds = prepared && calls.OneOfEach(teamGLOBAL::kRecordSize);
    if (!prepared)
        row.note = QStringLiteral("cannot write %1").arg(path);
    else if (!bytewise.traced)
        row.note = bytewise.error, row.holds = false;
    else if (bytewise.OneOfEach(teamGLOBAL::kRecordSize))
        row.note = QStringLiteral("the count missed byte-wise I/O"), row.holds = false;
    return row;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Defaults for this harness; flags given on the command line come later
    // and win.
    std::vector<char *> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=30";
    arguments.insert(arguments.begin() + 1, {interleave.data(), repetitions.data()});
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    if (!platform::DisplayAvailable()) {
        std::fputs("quillon_bench needs a display: run it through scripts/bench.sh\n", stderr);
        return 2;
    }
    QApplication app(count, arguments.data());
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung")))
        return 2;
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    Scene theScene;
    scene = &theScene;
    if (!scene->dir.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 2;
    }
    scene->teamFile = scene->dir.filePath(QStringLiteral("TEAM.dat"));
    if (!WriteTeam(scene->teamFile)) {
        std::fputs("cannot write the team file\n", stderr);
        return 2;
    }

    // Verrant's main window, started as the program starts it, answered
    // through the seam. A first snapshot gives the baseline its pixels.
    InProcessAnswers answers;
    platform::SetPrompter(&answers);
    scene->verrant = std::make_unique<Tverrantfrm>();
    scene->verrant->show();
    const bool started = bench::WaitFor([] { return !scene->verrant->Edit1->text().isEmpty(); }, kWindowTimeoutMs);
    const bool firstSnapshot = started && teamGLOBAL::saveGraphics && PressViewButton([](Tverrant1frm *window) {
        window->button_ende->click();
    }) != 0;
    if (!firstSnapshot || !LoadSnapshotPixels()) {
        std::fprintf(stderr, "Verrant did not start or save a snapshot in this process: %s\n",
                     qPrintable(scene->failures.join(QStringLiteral("; "))));
        return 2;
    }

    if (!WarmUp(2))
        return 2;
    for (const Measure &measure : kMeasures)
        benchmark::RegisterBenchmark(measure.name, [&measure](benchmark::State &state) { RunMeasure(state, measure); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    MedianCollector collected;
    benchmark::RunSpecifiedBenchmarks(&collected);
    benchmark::Shutdown();

    const auto ms = [&](const char *name) { return collected.medianMs.value(QLatin1String(name), -1); };
    const auto mib = [&](const char *name) { return collected.medianPeakMib.value(QLatin1String(name), -1); };
    QList<bench::Row> rows{
        WithError(bench::RatioRow(QStringLiteral("Start-up to first box: Quillon"), ms("startup/baseline_box"),
                                  ms("startup/quillon"), QStringLiteral("ms"), 1.3),
                  collected, {QStringLiteral("startup/baseline_box"), QStringLiteral("startup/quillon")}),
        WithError(bench::RatioRow(QStringLiteral("Start-up to first box: Verrant"), ms("startup/baseline_box"),
                                  ms("startup/verrant"), QStringLiteral("ms"), 1.3),
                  collected, {QStringLiteral("startup/baseline_box"), QStringLiteral("startup/verrant")}),
        WithError(bench::RatioRow(QStringLiteral("View button to chart painted"), ms("chart/baseline_empty_chart"),
                                  ms("chart/verrant"), QStringLiteral("ms"), 1.5),
                  collected, {QStringLiteral("chart/baseline_empty_chart"), QStringLiteral("chart/verrant")}),
        WithError(bench::RatioRow(QStringLiteral("S&chließen to JPEG on disk"), ms("snapshot/baseline_turbojpeg"),
                                  ms("snapshot/verrant"), QStringLiteral("ms"), 2.0),
                  collected, {QStringLiteral("snapshot/baseline_turbojpeg"), QStringLiteral("snapshot/verrant")}),
        WithError(bench::RatioRow(QStringLiteral("Peak memory, chart window open"),
                                  mib("memory/baseline_chart_program"), mib("memory/verrant_chart_open"),
                                  QStringLiteral("MiB"), 1.15),
                  collected, {QStringLiteral("memory/baseline_chart_program"),
                              QStringLiteral("memory/verrant_chart_open")}),
        DataFileRow(scene->dir.path()),
    };
    const QStringList legend{
        QStringLiteral("Baselines, measured in the same run (medians of single events):"),
        QStringLiteral("  start-up: process start to the box painted in the smallest Widgets program showing one "
                       "message box"),
        QStringLiteral("  chart:    an empty Qt Charts chart of %1 x %2 shown until painted")
            .arg(kChartWindowSize.width())
            .arg(kChartWindowSize.height()),
        QStringLiteral("  snapshot: one TurboJPEG encode (quality 90) of the same %1 x %2 pixels")
            .arg(scene->snapshotWidth)
            .arg(scene->snapshotHeight),
        QStringLiteral("  memory:   peak resident memory of the smallest Qt Charts program, chart painted"),
    };
    std::printf("\n%s", qPrintable(bench::FormatTable(rows, legend)));
    std::fflush(stdout);

    scene->verrant.reset();
    platform::SetPrompter(nullptr);
    const bool allHold = std::all_of(rows.cbegin(), rows.cend(), [](const bench::Row &row) { return row.holds; });
    return allHold ? 0 : 1;
}
