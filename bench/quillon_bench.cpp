// The benchmark harness. Every measure runs next to its baseline in the same
// run: each repetition runs every event once, in a shuffled order, so that
// whatever disturbs the machine for a while disturbs both sides alike. The
// table at the end compares the medians, with the 95 % interval of each
// ratio from a bootstrap over the repetitions:
//
//   start-up   Quillon and Verrant from process start to their first
//              confirmation box painted (bench_quillon, bench_verrant)
//              against the smallest Widgets program showing one box
//              (bench_baseline_box);
//   chart      Verrant's "Teammitglied 1" pressed until the chart window is
//              on the screen as a user sees it (exposed, its chart drawn and
//              flushed to the X server), in this process, against a window
//              of the same size with a Qt Charts chart doing the same work,
//              and, for information, with an empty chart;
//   snapshot   "S&chließen" pressed until the JPEG has landed at its path
//              (inotify), in this process, against the floor: the same
//              pixels encoded with TurboJPEG, written, fdatasync'ed and
//              renamed into place with plain system calls; the user's wait
//              (until the window is hidden) for information;
//   memory     Verrant's peak resident memory on a user's real path (its
//              open dialog shown, a chart window on the screen;
//              bench_verrant --real-path) against a plain Qt program showing
//              the same file dialog and the same-work chart
//              (bench_baseline_real); the unique memory of both for
//              information;
//   growth     resident memory after 10 and after 100 chart windows, and
//              after one and three members' questionnaires (bench_growth);
//   data file  the system calls of writing and reading one record, counted
//              with strace.
//
// Exit code 0 only when every target holds.
#include "chartdrawn.h"
#include "children.h"
#include "filelanding.h"
#include "moment.h"
#include "paintwatch.h"
#include "prompts.h"
#include "report.h"
#include "samechart.h"
#include "seen.h"
#include "snapshot.h"
#include "stats.h"
#include "syscalls.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include "application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <turbojpeg.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using bench::NowNs;

constexpr int kDefaultRepetitions = 150;
constexpr int kChildTimeoutMs = 30000;
constexpr int kGrowthTimeoutMs = 300000;
constexpr int kWindowTimeoutMs = 10000;

QString ChildProgram(const char *name) { return QStringLiteral(BENCH_CHILD_DIR "/") + QLatin1String(name); }

double Ms(std::int64_t fromNs, std::int64_t toNs) { return double(toNs - fromNs) / 1e6; }
double Mib(long kib) { return kib > 0 ? double(kib) / 1024.0 : -1; }

// Everything the measures share: the data file, Verrant's main window in
// this process, the pixels of a snapshot.
struct Scene {
    QTemporaryDir dir;
    QString teamFile;
    std::unique_ptr<Tverrantfrm> verrant;
    QStringList failures;  // information boxes that came up: each one a failure
    QImage snapshotPicture;  // as "S&chließen" renders it, 32-bit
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

// Presses "Teammitglied 1" and runs `whenSeen` on the chart window once it
// is on the screen with its chart; `whenSeen` closes the window. Gives the
// moment of the press, or 0 when the window was never seen.
std::int64_t PressViewButton(const std::function<void(Tverrant1frm *, std::int64_t seenAt)> &whenSeen)
{
    if (!MainWindowReady())
        return 0;
    bool seen = false;
    const bench::SeenWatch watch(&bench::ChartDrawnIn, [&](QWidget *window, std::int64_t seenAt) {
        seen = true;
        whenSeen(qobject_cast<Tverrant1frm *>(window), seenAt);
    });
    // A chart window that never gets seen must not keep the run waiting.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *window = qobject_cast<Tverrant1frm *>(QApplication::activeModalWidget()))
            window->reject();
    });
    guard.start(kWindowTimeoutMs);
    const std::int64_t pressed = NowNs();
    scene->verrant->Button1->click();  // returns once the chart window has closed
    return seen ? pressed : 0;
}

// --- the measured events ------------------------------------------------------

// One measured event.
struct Sample {
    QString error;        // empty when the event was measured
    double ms = -1;       // from its start to its end
    double hiddenMs = -1;  // snapshot: until the window was hidden
    double peakMib = -1;  // child programs: peak resident memory at their end
    double ussMib = -1;   // child programs: unique memory at their end
};

Sample Failed(const QString &why) { return Sample{why.isEmpty() ? QStringLiteral("failed") : why}; }

// Start-up and memory: a child process started and run to its moment.
Sample ChildMoment(const QString &program, const QStringList &arguments)
{
    const bench::ChildRun run = bench::RunChild(program, arguments, scene->dir.path(), kChildTimeoutMs);
    if (!run.ok)
        return Failed(run.error);
    Sample sample;
    sample.ms = run.seconds * 1000;
    sample.peakMib = Mib(run.moment.peakKib);
    sample.ussMib = Mib(run.moment.ussKib);
    return sample;
}

Sample StartupBaseline() { return ChildMoment(ChildProgram("bench_baseline_box"), {}); }
Sample StartupQuillon() { return ChildMoment(ChildProgram("bench_quillon"), {}); }
Sample StartupVerrant()
{
    return ChildMoment(ChildProgram("bench_verrant"), {QStringLiteral("--first-question"), scene->teamFile});
}
Sample MemoryBaseline() { return ChildMoment(ChildProgram("bench_baseline_real"), {scene->teamFile}); }
Sample MemoryVerrant()
{
    return ChildMoment(ChildProgram("bench_verrant"), {QStringLiteral("--real-path"), scene->teamFile});
}

// Chart baselines, in this process: the window built and shown until it is
// seen, from the moment its building starts.
Sample ChartBaseline(bench::ChartContent content)
{
    std::int64_t seenAt = 0;
    const std::int64_t start = NowNs();
    const auto window = std::make_unique<bench::BaselineChartWindow>(content);
    const bench::SeenWatch watch(&bench::BaselineChartDrawnIn, [&](QWidget *, std::int64_t at) { seenAt = at; });
    window->show();
    if (!bench::WaitFor([&] { return seenAt != 0; }, kWindowTimeoutMs))
        return Failed(QStringLiteral("the baseline chart was never seen"));
    Sample sample;
    sample.ms = Ms(start, seenAt);
    return sample;
}
Sample ChartEmpty() { return ChartBaseline(bench::ChartContent::Empty); }
Sample ChartSameWork() { return ChartBaseline(bench::ChartContent::SameWork); }

Sample ChartVerrant()
{
    std::int64_t seenAt = 0;
    const std::int64_t pressed = PressViewButton([&](Tverrant1frm *window, std::int64_t at) {
        seenAt = at;
        window->reject();
    });
    if (pressed == 0)
        return Failed(QStringLiteral("the chart window was never seen"));
    Sample sample;
    sample.ms = Ms(pressed, seenAt);
    return sample;
}

// Snapshot, in this process: "S&chließen" pressed on a chart window on the
// screen until the JPEG has landed, and until the window is hidden.
QString SnapshotPath() { return verrant1::SnapshotFileName(scene->teamFile, 1); }

// Notes the moment a window is hidden on the X server.
class HiddenWatch : public QObject {
public:
    explicit HiddenWatch(QWidget *window) { window->installEventFilter(this); }
    std::int64_t hiddenAt = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window system was asked to unmap the window just before this
        // event; the round trip waits until the server has done it.
        if (event->type() == QEvent::Hide && hiddenAt == 0) {
            bench::XRoundTrip();
            hiddenAt = NowNs();
        }
        return false;
    }
};

Sample SnapshotVerrant()
{
    // The file stays from the last snapshot, so each one replaces it, as
    // showing the same view again does.
    const bench::FileLanding landing(SnapshotPath());
    if (!landing.watching())
        return Failed(QStringLiteral("cannot watch the snapshot's folder (inotify)"));
    std::int64_t closePressed = 0;
    std::int64_t hiddenAt = 0;
    const std::int64_t opened = PressViewButton([&](Tverrant1frm *window, std::int64_t) {
        const HiddenWatch hidden(window);
        closePressed = NowNs();
        window->button_ende->click();  // renders, writes the JPEG, closes
        hiddenAt = hidden.hiddenAt;
    });
    if (opened == 0)
        return Failed(QStringLiteral("the chart window was never seen"));
    // The watching thread may report a moment later than the main thread's
    // return from the click; wait for it briefly.
    bench::WaitFor([&] { return landing.landedAt() != 0; }, 1000);
    if (landing.landedAt() == 0)
        return Failed(QStringLiteral("no snapshot was written: ") + scene->failures.join(QStringLiteral("; ")));
    Sample sample;
    sample.ms = Ms(closePressed, landing.landedAt());
    sample.hiddenMs = hiddenAt ? Ms(closePressed, hiddenAt) : -1;
    return sample;
}

// The floor of writing a snapshot durably: the program's pixels encoded as
// it encodes them, then written to a temporary file, synced and renamed into
// place with nothing but system calls. It ends where the program's does:
// when the file has landed at its path.
bool WriteDurably(const QString &path, const unsigned char *data, unsigned long size)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    unsigned long written = 0;
    while (written < size) {
        const ssize_t got = ::write(fd, data + written, size - written);
        if (got <= 0) {
            ::close(fd);
            return false;
        }
        written += (unsigned long)(got);
    }
    const bool synced = ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && synced && ::rename(temporary.constData(), target.constData()) == 0;
}

Sample SnapshotFloor()
{
    static const tjhandle encoder = tjInitCompress();
    const QString path = scene->dir.filePath(QStringLiteral("FLOOR.jpg"));
    const bench::FileLanding landing(path);
    if (!landing.watching())
        return Failed(QStringLiteral("cannot watch the snapshot's folder (inotify)"));
    const QImage &picture = scene->snapshotPicture;
    constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    const std::int64_t start = NowNs();
    const bool encoded = tjCompress2(encoder, picture.constBits(), picture.width(), int(picture.bytesPerLine()),
                                     picture.height(), kPixelFormat, &jpeg, &size, TJSAMP_420,
                                     verrant1::kSnapshotQuality, 0)
                         == 0;
    const bool written = encoded && WriteDurably(path, jpeg, size);
    tjFree(jpeg);
    if (!written)
        return Failed(encoded ? QStringLiteral("cannot write %1").arg(path)
                              : QString::fromLocal8Bit(tjGetErrorStr2(encoder)));
    bench::WaitFor([&] { return landing.landedAt() != 0; }, 1000);
    if (landing.landedAt() == 0)
        return Failed(QStringLiteral("the floor's file never landed"));
    Sample sample;
    sample.ms = Ms(start, landing.landedAt());
    return sample;
}

// The picture "S&chließen" saves, taken once from a chart window on the
// screen; it must have the size of the JPEG the program wrote.
bool TakeSnapshotPicture(QString *why)
{
    const bool seen = PressViewButton([](Tverrant1frm *window, std::int64_t) {
        scene->snapshotPicture = window->SnapshotPicture().convertToFormat(QImage::Format_RGB32);
        window->button_ende->click();
    }) != 0;
    if (!seen || scene->snapshotPicture.isNull()) {
        *why = QStringLiteral("no chart window came up: ") + scene->failures.join(QStringLiteral("; "));
        return false;
    }
    QFile file(SnapshotPath());
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no snapshot was written");
        return false;
    }
    const QByteArray jpeg = file.readAll();
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const bool read = tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                          (unsigned long)(jpeg.size()), &width, &height, &subsampling, &colourspace)
                      == 0;
    tjDestroy(decoder);
    if (!read || QSize(width, height) != scene->snapshotPicture.size()) {
        *why = QStringLiteral("the snapshot is %1 x %2, the picture %3 x %4")
                   .arg(width)
                   .arg(height)
                   .arg(scene->snapshotPicture.width())
                   .arg(scene->snapshotPicture.height());
        return false;
    }
    return true;
}

struct Measure {
    const char *name;
    Sample (*event)();
    std::vector<Sample> samples;  // one per repetition
    QString error;                // the first failure
};

std::vector<Measure> Measures()
{
    return {
        {"startup/baseline_box", StartupBaseline, {}, {}},
        {"startup/quillon", StartupQuillon, {}, {}},
        {"startup/verrant", StartupVerrant, {}, {}},
        {"chart/baseline_empty", ChartEmpty, {}, {}},
        {"chart/baseline_same_work", ChartSameWork, {}, {}},
        {"chart/verrant", ChartVerrant, {}, {}},
        {"snapshot/floor", SnapshotFloor, {}, {}},
        {"snapshot/verrant", SnapshotVerrant, {}, {}},
        {"memory/baseline_real_path", MemoryBaseline, {}, {}},
        {"memory/verrant_real_path", MemoryVerrant, {}, {}},
    };
}

// Runs every measure `repetitions` times, each repetition in its own
// shuffled order. A failed event keeps its place as a missing sample.
void RunInterleaved(std::vector<Measure> &measures, int repetitions)
{
    std::mt19937 random(std::random_device{}());
    std::vector<std::size_t> order(measures.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (int repetition = 1; repetition <= repetitions; ++repetition) {
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t i : order) {
            Measure &measure = measures[i];
            Sample sample = measure.event();
            if (!sample.error.isEmpty() && measure.error.isEmpty())
                measure.error = sample.error.section(QLatin1Char('\n'), 0, 0);
            measure.samples.push_back(sample);
        }
        std::fprintf(stderr, "\rrepetition %d of %d", repetition, repetitions);
        std::fflush(stderr);
    }
    std::fputc('\n', stderr);
}

const Measure &Find(const std::vector<Measure> &measures, const char *name)
{
    return *std::find_if(measures.begin(), measures.end(),
                         [name](const Measure &measure) { return qstrcmp(measure.name, name) == 0; });
}

std::vector<double> Values(const Measure &measure, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &sample : measure.samples)
        values.push_back(sample.error.isEmpty() ? sample.*field : -1);
    return values;
}

bench::Row Compare(const std::vector<Measure> &measures, const QString &title, const char *baseline,
                   const char *program, double Sample::*field, const QString &unit, double target,
                   double Sample::*baselineField = nullptr)
{
    const Measure &base = Find(measures, baseline);
    const Measure &prog = Find(measures, program);
    bench::Row row = bench::RatioRow(title, Values(base, baselineField ? baselineField : field),
                                     Values(prog, field), unit, target);
    for (const Measure *measure : {&base, &prog})
        if (!measure->error.isEmpty()) {
            row.holds = false;
            row.note = measure->error;
        }
    return row;
}

// --- growth -------------------------------------------------------------------

struct Growth {
    QString error;
    double firstMib = -1;
    double lastMib = -1;
};

Growth RunGrowth(const QStringList &arguments)
{
    const bench::ChildRun run =
        bench::RunChild(ChildProgram("bench_growth"), arguments, scene->dir.path(), kGrowthTimeoutMs);
    Growth growth;
    if (!run.ok) {
        growth.error = run.error.section(QLatin1Char('\n'), 0, 0);
        return growth;
    }
    static const QRegularExpression reading(QStringLiteral("^after (\\d+) (\\d+)$"),
                                            QRegularExpression::MultilineOption);
    QList<double> readings;
    for (auto match = reading.globalMatch(run.output); match.hasNext();)
        readings << Mib(match.next().captured(2).toLong());
    if (readings.size() != 2) {
        growth.error = QStringLiteral("the growth run gave %1 readings").arg(readings.size());
        return growth;
    }
    growth.firstMib = readings[0];
    growth.lastMib = readings[1];
    return growth;
}

bench::Row GrowthRow(const QString &title, const QStringList &arguments, double allowedMib)
{
    const Growth growth = RunGrowth(arguments);
    bench::Row row = bench::GrowthRow(title, growth.firstMib, growth.lastMib, allowedMib);
    if (!growth.error.isEmpty())
        row.note = growth.error;
    return row;
}

// --- data file ----------------------------------------------------------------

bench::Row DataFileRow(const QString &workDir)
{
    bench::Row row;
    row.measure = QStringLiteral("Data file: calls per record (strace)");
    row.baselineText = row.ratioText = row.intervalText = QStringLiteral("-");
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

// --- output -------------------------------------------------------------------

void WriteSamples(const QString &path, const std::vector<Measure> &measures, const QString &load)
{
    QJsonObject all;
    all[QStringLiteral("load_average_at_start")] = load;
    for (const Measure &measure : measures) {
        QJsonArray ms, hidden, peak, uss;
        for (const Sample &sample : measure.samples) {
            ms.append(sample.ms);
            hidden.append(sample.hiddenMs);
            peak.append(sample.peakMib);
            uss.append(sample.ussMib);
        }
        QJsonObject entry{{QStringLiteral("ms"), ms}};
        if (qstrcmp(measure.name, "snapshot/verrant") == 0)
            entry[QStringLiteral("hidden_ms")] = hidden;
        if (QByteArray(measure.name).startsWith("startup/") || QByteArray(measure.name).startsWith("memory/")) {
            entry[QStringLiteral("peak_mib")] = peak;
            entry[QStringLiteral("uss_mib")] = uss;
        }
        if (!measure.error.isEmpty())
            entry[QStringLiteral("error")] = measure.error;
        all[QLatin1String(measure.name)] = entry;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(all).toJson());
}

struct Options {
    int repetitions = kDefaultRepetitions;
    int warmUps = 1;
    QString samplesFile;
    bool ok = true;
};

Options ParseOptions(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--repetitions") && hasValue)
            options.repetitions = arguments[++i].toInt(&options.ok);
        else if (argument == QLatin1String("--warm-ups") && hasValue)
            options.warmUps = arguments[++i].toInt(&options.ok);
        else if (argument == QLatin1String("--samples") && hasValue)
            options.samplesFile = arguments[++i];
        else
            options.ok = false;
    }
    options.ok = options.ok && options.repetitions >= 1 && options.warmUps >= 0;
    return options;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (!platform::DisplayAvailable()) {
        std::fputs("quillon_bench needs a display: run it through scripts/bench.sh\n", stderr);
        return 2;
    }
    const std::int64_t runStart = NowNs();
    const QString load = bench::LoadAverage();
    QApplication app(argc, argv);
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung"), {teamGLOBAL::CodePageProblem}))
        return 2;
    const Options options = ParseOptions(QApplication::arguments());
    if (!options.ok) {
        std::fputs("usage: quillon_bench [--repetitions N] [--warm-ups N] [--samples FILE.json]\n", stderr);
        return 2;
    }
    std::printf("Load average at start (1, 5, 15 min): %s on %ld processors\n", qPrintable(load),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);

    Scene theScene;
    scene = &theScene;
    if (!scene->dir.isValid()) {
        std::fputs("cannot make a temporary folder\n", stderr);
        return 2;
    }
    // The child programs' file dialogs open in the working folder: a small
    // one that stays the same from run to run.
    QDir::setCurrent(scene->dir.path());
    scene->teamFile = scene->dir.filePath(QStringLiteral("TEAM.dat"));
    if (!WriteTeam(scene->teamFile)) {
        std::fputs("cannot write the team file\n", stderr);
        return 2;
    }

    // Verrant's main window, started as the program starts it, answered
    // through the seam. A first snapshot gives the floor its pixels.
    InProcessAnswers answers;
    platform::SetPrompter(&answers);
    scene->verrant = std::make_unique<Tverrantfrm>();
    scene->verrant->show();
    const bool started = bench::WaitFor([] { return !scene->verrant->Edit1->text().isEmpty(); }, kWindowTimeoutMs);
    QString why = QStringLiteral("Verrant did not start");
    if (!started || !teamGLOBAL::saveGraphics || !TakeSnapshotPicture(&why)) {
        std::fprintf(stderr, "Verrant in this process: %s\n", qPrintable(why));
        return 2;
    }

    // Warm-up: each event unmeasured first, so that the first measured ones
    // find the same caches (files, fonts, the X server's) as the later ones.
    std::vector<Measure> warmUp = Measures();
    RunInterleaved(warmUp, options.warmUps);
    for (const Measure &measure : warmUp)
        if (!measure.error.isEmpty()) {
            std::fprintf(stderr, "warm-up of %s failed: %s\n", measure.name, qPrintable(measure.error));
            return 2;
        }
    std::vector<Measure> measures = Measures();
    RunInterleaved(measures, options.repetitions);
    if (!options.samplesFile.isEmpty())
        WriteSamples(options.samplesFile, measures, load);

    const QString ms = QStringLiteral("ms");
    const QString mib = QStringLiteral("MiB");
    QList<bench::Row> rows{
        Compare(measures, QStringLiteral("Start-up to first box: Quillon"), "startup/baseline_box", "startup/quillon",
                &Sample::ms, ms, 1.3),
        Compare(measures, QStringLiteral("Start-up to first box: Verrant"), "startup/baseline_box", "startup/verrant",
                &Sample::ms, ms, 1.3),
        Compare(measures, QStringLiteral("Chart window seen, vs same-work chart"), "chart/baseline_same_work",
                "chart/verrant", &Sample::ms, ms, 1.25),
        Compare(measures, QStringLiteral("Chart window seen, vs empty chart"), "chart/baseline_empty",
                "chart/verrant", &Sample::ms, ms, 0),
        Compare(measures, QStringLiteral("S&chließen to JPEG landed, vs floor"), "snapshot/floor", "snapshot/verrant",
                &Sample::ms, ms, 1.4),
        Compare(measures, QStringLiteral("S&chließen to window hidden (user's wait)"), "snapshot/floor",
                "snapshot/verrant", &Sample::hiddenMs, ms, 0, &Sample::ms),
        Compare(measures, QStringLiteral("Peak memory, real path"), "memory/baseline_real_path",
                "memory/verrant_real_path", &Sample::peakMib, mib, 1.15),
        Compare(measures, QStringLiteral("Unique memory (USS), real path"), "memory/baseline_real_path",
                "memory/verrant_real_path", &Sample::ussMib, mib, 0),
    };
    std::fputs("growth runs ...\n", stderr);
    rows << GrowthRow(QStringLiteral("Growth: 10 -> 100 chart windows"), {QStringLiteral("--verrant"), scene->teamFile},
                      1.0)
         << GrowthRow(QStringLiteral("  the same, application palette set by the harness"),
                      {QStringLiteral("--verrant"), scene->teamFile, QStringLiteral("--app-palette")}, 0)
         << GrowthRow(QStringLiteral("Growth: 1 -> 3 questionnaires"), {QStringLiteral("--quillon")}, 0.5)
         << GrowthRow(QStringLiteral("  the same, application palette set by the harness"),
                      {QStringLiteral("--quillon"), QStringLiteral("--app-palette")}, 0)
         << DataFileRow(scene->dir.path());

    const QSize picture = scene->snapshotPicture.size();
    const QStringList legend{
        QStringLiteral("%1 repetitions, each event once per repetition in a shuffled order; medians; the interval "
                       "is a bootstrap over the repetitions.")
            .arg(options.repetitions),
        QStringLiteral("Baselines, measured in the same run:"),
        QStringLiteral("  start-up: process start to the box painted in the smallest Widgets program showing one "
                       "message box"),
        QStringLiteral("  chart:    a %1 x %2 window with a Qt Charts chart where Verrant has its own, built and "
                       "shown until seen: the same 30 series, hidden axes, title (or an empty chart)")
            .arg(bench::kChartWindowSize.width())
            .arg(bench::kChartWindowSize.height()),
        QStringLiteral("  snapshot: the same %1 x %2 pixels encoded with TurboJPEG (quality 90), written, "
                       "fdatasync'ed and renamed, until landed")
            .arg(picture.width())
            .arg(picture.height()),
        QStringLiteral("  memory:   a plain Qt program showing the same file dialog, then the same-work chart"),
        QStringLiteral("  growth:   resident memory after the first windows (Baseline column) and the last "
                       "(Program column)"),
        QStringLiteral("Seen: the window exposed, its chart drawn, flushed, and the X server through with it."),
    };
    std::printf("\n%s", qPrintable(bench::FormatTable(rows, legend)));
    std::printf("Load average at start: %s; at the end: %s; the run took %.0f s\n", qPrintable(load),
                qPrintable(bench::LoadAverage()), double(NowNs() - runStart) / 1e9);
    std::fflush(stdout);

    scene->verrant.reset();
    platform::SetPrompter(nullptr);
    const bool allHold = std::all_of(rows.cbegin(), rows.cend(), [](const bench::Row &row) { return row.holds; });
    return allHold ? 0 : 1;
}
