// Batch export: `verrant --export` of 100 team files. Time per picture,
// process start to end, against the floor: one plain process drawing the
// same-work chart offscreen for the same pictures, encoding them and
// writing them durably (floor_export.cpp); in rounds that are the halves;
// pictures per second; peak memory of 10 files against 100.
#include "measures.h"

#include "children.h"
#include "moment.h"
#include "workspace.h"

#include <algorithm>

namespace bench {

namespace {

constexpr int kFewFiles = 10;
constexpr int kManyFiles = 100;
constexpr int kExportTimeoutMs = 600000;
constexpr double kPerPictureTarget = 1.25;
constexpr double kMemoryAllowedMib = 1.0;

// One export of `count` team files by `program` (Verrant with --export, or
// the floor); its pictures as it listed them.
ListingRun Export(const Workspace &workspace, const QString &program, const QStringList &options, int count)
{
    ListingRun run = RunListing(program, options + workspace.TeamFileCopies(QStringLiteral("export"), count),
                                workspace.filePath(QStringLiteral("export.out")), kExportTimeoutMs);
    if (run.error.isEmpty() && run.lines.isEmpty())
        run.error = QStringLiteral("no pictures");
    return run;
}

ListingRun ExportByVerrant(const Workspace &workspace, int count)
{
    return Export(workspace, QStringLiteral(BENCH_VERRANT), {QStringLiteral("--export")}, count);
}

// ms per picture, process start to end.
double PerPicture(const ListingRun &run)
{
    return run.error.isEmpty() ? run.run.seconds * 1000 / double(run.lines.size()) : -1;
}

QList<Row> ExportRows(const Workspace &workspace, int rounds)
{
    std::vector<double> program, floor;
    double picturesPerSecond = -1;
    long manyPeakKib = -1;
    QString error;
    for (int round = 0; round < rounds && error.isEmpty(); ++round) {
        const ListingRun run = ExportByVerrant(workspace, kManyFiles);
        const ListingRun floorRun =
            Export(workspace, Workspace::Program(QStringLiteral("bench_floor_export")), {}, kManyFiles);
        error = !run.error.isEmpty() ? run.error : floorRun.error;
        if (!error.isEmpty())
            break;
        program.push_back(PerPicture(run));
        floor.push_back(PerPicture(floorRun));
        picturesPerSecond = double(run.lines.size()) / run.run.seconds;
        manyPeakKib = std::max(manyPeakKib, run.run.peakKib);
    }
    const ListingRun few = ExportByVerrant(workspace, kFewFiles);

    Row perPicture = RatioRow(QStringLiteral("Export of %1 files: time per picture, vs floor").arg(kManyFiles), floor,
                              program, QStringLiteral("ms"), kPerPictureTarget);
    Row rate = InformationRow(QStringLiteral("  pictures per second"), QStringLiteral("-"),
                              picturesPerSecond > 0 ? QString::number(picturesPerSecond, 'f', 1) : QStringLiteral("-"));
    Row memory = GrowthRow(QStringLiteral("Export: peak memory, %1 -> %2 files").arg(kFewFiles).arg(kManyFiles),
                           Mib(few.run.peakKib), Mib(manyPeakKib), kMemoryAllowedMib);
    if (!error.isEmpty())
        perPicture.note = error, perPicture.holds = false;
    if (!few.error.isEmpty())
        memory.note = few.error, memory.holds = false;
    return {perPicture, rate, memory};
}

}  // namespace

MeasureSet ExportMeasures(const Workspace &workspace, int rounds)
{
    MeasureSet set;
    set.once = [&workspace, rounds] { return ExportRows(workspace, rounds); };
    set.legend = {QStringLiteral("  export:   `verrant --export` of %1 team files, each round a half, process start to "
                                 "end; floor: one process drawing the same-work chart offscreen per picture, encoding "
                                 "it and writing it durably (fdatasync each, the folder fsync'ed once per file)")
                      .arg(kManyFiles)};
    return set;
}

}  // namespace bench
