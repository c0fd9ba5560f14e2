// Instruction counts of the child programs under callgrind (see
// instructions.h). A child counts from its start, or from the moment its
// measured event begins (CountInstructionsFromHere, moment.h), to the moment
// it reports; it ends right there, so callgrind's final totals are the
// step's own.
#include "instructions.h"

#include "children.h"
#include "probe.h"
#include "workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>
#include <limits>
#include <vector>

namespace bench {

namespace {

// Qt's start under valgrind takes some ten times as long as without.
constexpr int kCallgrindTimeoutMs = 300000;
constexpr double kMillion = 1e6;

// The measured targets, the same as the time table's.
constexpr double kStartupTarget = 1.10;
constexpr double kQuestionnaireTarget = 1.20;
constexpr double kChartTarget = 1.15;

struct Side {
    QString program;
    QStringList arguments;
    QStringList environment;
};

struct Step {
    QString title;
    QString name;  // for the callgrind files
    Side baseline;
    Side program;
    double target;
};

// The totals of a callgrind output file, or -1.
double TotalInstructions(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    static const QRegularExpression totals(QStringLiteral("^(?:summary|totals): (\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = totals.match(QString::fromLatin1(file.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// The output file of the program itself among those of `stem`: a process
// it forks writes its own, named after its own, later process id.
QString ProgramsOwnOutput(const QString &stem)
{
    const QFileInfo info(stem);
    QString first;
    qint64 firstPid = std::numeric_limits<qint64>::max();
    for (const QFileInfo &file :
         QDir(info.absolutePath()).entryInfoList({info.fileName() + QStringLiteral(".*")}, QDir::Files)) {
        bool isNumber = false;
        const qint64 pid = file.suffix().toLongLong(&isNumber);
        if (isNumber && pid < firstPid) {
            firstPid = pid;
            first = file.filePath();
        }
    }
    return first;
}

// Millions of instructions of one run of `side`, or -1 with the reason in
// the standard error.
double CountedRun(const QString &valgrind, const Workspace &workspace, const Side &side, const QString &stem)
{
    // As in the timed runs, which come before any growth run: no recovery
    // copy of an earlier survey offered at the start.
    QDir(workspace.stateFolder()).removeRecursively();
    const QStringList arguments = QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--quiet"),
                                              QStringLiteral("--callgrind-out-file=") + stem + QStringLiteral(".%p"),
                                              Workspace::Program(side.program)}
        + side.arguments;
    const ChildRun run = RunChild(valgrind, arguments, workspace.path(), kCallgrindTimeoutMs, side.environment);
    if (!run.ok) {
        std::fprintf(stderr, "%s under callgrind: %s\n", qPrintable(side.program), qPrintable(run.error));
        return -1;
    }
    const double total = TotalInstructions(ProgramsOwnOutput(stem));
    return total > 0 ? total / kMillion : -1;
}

std::vector<Step> Steps(const Workspace &workspace)
{
    const QString firstBox = ProbeTask(QStringLiteral("first-box"));
    const Side sameWork{QStringLiteral("bench_baseline_startup"), {}, {}};
    return {
        {QStringLiteral("Start-up to first box: Quillon, vs same work"),
         QStringLiteral("startup-quillon"),
         sameWork,
         {QStringLiteral("bench_quillon"), {}, {firstBox}},
         kStartupTarget},
        {QStringLiteral("Start-up to first box: Verrant DATEI, vs same work"),
         QStringLiteral("startup-verrant"),
         sameWork,
         {QStringLiteral("bench_verrant"), {workspace.teamFile()}, {firstBox}},
         kStartupTarget},
        {QStringLiteral("Questionnaire opened, lists filled"),
         QStringLiteral("questionnaire"),
         {QStringLiteral("bench_baseline_questionnaire"), {}, {}},
         {QStringLiteral("bench_quillon"), {workspace.teamFile()}, {ProbeTask(QStringLiteral("questionnaire"))}},
         kQuestionnaireTarget},
        {QStringLiteral("Chart window from the press (real path)"),
         QStringLiteral("chart"),
         {QStringLiteral("bench_baseline_real"), {workspace.teamFile()}, {}},
         {QStringLiteral("bench_verrant"),
          {},
          {ProbeTask(QStringLiteral("real-path")), QStringLiteral("BENCH_DATA_FILE=") + workspace.teamFile()}},
         kChartTarget},
    };
}

}  // namespace

QList<Row> InstructionRows(const Workspace &workspace, int runs, QStringList *legend)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::fputs("valgrind is missing: no instruction counts (scripts/install-deps.sh --bench)\n", stderr);
        return {InformationRow(QStringLiteral("Instructions"), QStringLiteral("valgrind missing"), QString())};
    }
    QList<Row> rows;
    for (const Step &step : Steps(workspace)) {
        std::vector<double> baseline;
        std::vector<double> program;
        // Alternating, as the timed events are interleaved.
        for (int run = 0; run < runs; ++run) {
            const QString stem = workspace.filePath(QStringLiteral("callgrind-%1-%2").arg(step.name).arg(run));
            baseline.push_back(CountedRun(valgrind, workspace, step.baseline, stem + QStringLiteral("-baseline")));
            program.push_back(CountedRun(valgrind, workspace, step.program, stem + QStringLiteral("-program")));
        }
        rows << RatioRow(step.title, baseline, program, QStringLiteral("M instr"), step.target);
    }
    *legend << QStringLiteral("%1 runs of each side under callgrind, alternating; medians of the instructions "
                              "executed in millions; the same steps and baselines as the time table's, counted "
                              "from the process's start (start-up) or from the release of the pointer on the "
                              "button (questionnaire, chart window) to the reported moment.")
                   .arg(runs);
    return rows;
}

}  // namespace bench
