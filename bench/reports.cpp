// Reports: `verrant --report` of one team file and of ten, process start to
// end, against a plain program writing the same pages with QPdfWriter
// (floor_report.cpp), both putting each PDF durably beside its file.
#include "measures.h"

#include "children.h"
#include "workspace.h"

#include <QDir>
#include <QFile>

namespace bench {

namespace {

constexpr double kReportTarget = 1.5;
constexpr int kReportTimeoutMs = 120000;
constexpr int kManyReports = 10;

// `count` copies of the team file in a folder of their own.
QStringList ReportFiles(const Workspace &workspace, int count)
{
    QDir folder(workspace.filePath(QStringLiteral("reports")));
    folder.mkpath(QStringLiteral("."));
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString file = folder.filePath(QStringLiteral("TEAM%1.dat").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFile::exists(file))
            QFile::copy(workspace.teamFile(), file);
        files << file;
    }
    return files;
}

Sample ProgramRun(const Workspace &workspace, const QString &program, const QStringList &arguments)
{
    const FinishedRun run =
        RunToEnd(program, arguments, workspace.filePath(QStringLiteral("report.out")), kReportTimeoutMs);
    if (run.exitCode != 0)
        return Failed(QStringLiteral("%1 ended with %2").arg(program).arg(run.exitCode));
    return Milliseconds(run.seconds * 1000);
}

Event ReportEvent(const Workspace &workspace, int files, bool floor)
{
    const QString name = QStringLiteral("report/%1_%2").arg(floor ? "floor" : "verrant").arg(files);
    return {name, [&workspace, files, floor] {
                const QStringList teamFiles = ReportFiles(workspace, files);
                return floor
                    ? ProgramRun(workspace, Workspace::Program(QStringLiteral("bench_floor_report")), teamFiles)
                    : ProgramRun(workspace, QStringLiteral(BENCH_VERRANT),
                                 QStringList{QStringLiteral("--report")} + teamFiles);
            }};
}

}  // namespace

MeasureSet ReportMeasures(const Workspace &workspace)
{
    MeasureSet set;
    for (const int files : {1, kManyReports})
        for (const bool floor : {true, false})
            set.events.push_back(ReportEvent(workspace, files, floor));
    set.comparisons = {
        {QStringLiteral("Report of 1 team file, vs same-work PDF writer"), QStringLiteral("report/floor_1"),
         QStringLiteral("report/verrant_1"), kReportTarget},
        {QStringLiteral("Report of %1 team files, vs same-work PDF writer").arg(kManyReports),
         QStringLiteral("report/floor_%1").arg(kManyReports), QStringLiteral("report/verrant_%1").arg(kManyReports),
         kReportTarget},
    };
    set.legend = {QStringLiteral("  report:   `verrant --report` of 1 and of %1 team files, process start to end; "
                                 "same work: a plain QPdfWriter program painting the same pages (vector chart, "
                                 "score table, text; one page per member) and writing each PDF durably")
                      .arg(kManyReports)};
    return set;
}

}  // namespace bench
