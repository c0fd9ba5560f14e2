// Reports: `verrant --report` of one team file and of ten, process start to
// end, against a plain program writing the same pages with QPdfWriter
// (floor_report.cpp), both putting each PDF durably beside its file.
#include "measures.h"

#include "children.h"
#include "workspace.h"

namespace bench {

namespace {

constexpr double kReportTarget = 1.5;
// Two minutes for one run of either program, whether it gets one team file or ten.
constexpr int kReportTimeoutMs = 120000;
constexpr int kManyReports = 10;

// Both sides go through this one function, so they are timed alike. The listing lands in the same
// `report.out` for either side. An error becomes a failed sample; otherwise seconds turn into
// milliseconds, so 0.25 s gives 250.
Sample ProgramRun(const Workspace &workspace, const QString &program, const QStringList &arguments)
{
    const ListingRun run =
        RunListing(program, arguments, workspace.filePath(QStringLiteral("report.out")), kReportTimeoutMs);
    if (!run.error.isEmpty())
        return Failed(run.error);
    return Milliseconds(run.run.seconds * 1000);
}

// The event's name is its key in the results: `floor` with 10 files gives "report/floor_10". The
// lambda keeps `workspace` by reference, so the workspace must outlive the event.
Event ReportEvent(const Workspace &workspace, int files, bool floor)
{
    const QString name = QStringLiteral("report/%1_%2").arg(floor ? "floor" : "verrant").arg(files);
    return {name, [&workspace, files, floor] {
                // Asked for anew in each run and before the process starts, so that preparing the
                // files stays out of the measured time.
                const QStringList teamFiles = workspace.TeamFileCopies(QStringLiteral("reports"), files);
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
    // Baseline first, then program. These names must match the ones ReportEvent builds, or a
    // comparison finds no samples. With a target of 1.5, a floor of 200 ms allows the program 300
    // ms.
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
