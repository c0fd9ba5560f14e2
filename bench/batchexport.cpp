// Batch export: `verrant --export` of 100 team files. Time per picture,
// process start to end, against the floor: one plain process drawing the
// same-work chart offscreen for the same pictures, encoding them and
// writing them durably (floor_export.cpp); in rounds that are the halves;
// pictures per second; peak memory of 10 files against 100.
#include "measures.h"

#include "children.h"
#include "moment.h"
#include "workspace.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace bench {

namespace {

constexpr int kFewFiles = 10;
constexpr int kManyFiles = 100;
constexpr int kExportTimeoutMs = 600000;
constexpr double kPerPictureTarget = 1.25;
constexpr double kMemoryAllowedMib = 1.0;

struct ExportRun {
    QString error;
    QStringList pictures;  // as the program listed them
    double seconds = 0;
    long peakKib = -1;
};

QStringList TeamFiles(const Workspace &workspace, int count)
{
    QDir folder(workspace.filePath(QStringLiteral("export")));
    folder.mkpath(QStringLiteral("."));
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        const QString file = folder.filePath(QStringLiteral("TEAM%1.dat").arg(i, 3, 10, QLatin1Char('0')));
        if (!QFile::exists(file))
            QFile::copy(workspace.teamFile(), file);
        files << file;
    }
    return files;
}

ExportRun Export(const Workspace &workspace, int count)
{
    ExportRun run;
    const QString output = workspace.filePath(QStringLiteral("export.out"));
    const FinishedRun finished =
        RunToEnd(QStringLiteral(BENCH_VERRANT), QStringList{QStringLiteral("--export")} + TeamFiles(workspace, count),
                 output, kExportTimeoutMs);
    QFile listed(output);
    if (finished.exitCode != 0 || !listed.open(QIODevice::ReadOnly)) {
        run.error = QStringLiteral("verrant --export ended with %1").arg(finished.exitCode);
        return run;
    }
    run.pictures = QString::fromLocal8Bit(listed.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.seconds = finished.seconds;
    run.peakKib = finished.peakKib;
    return run;
}

// The floor: the same pictures drawn, encoded and written durably by one
// plain process (floor_export.cpp); in ms per picture, -1 when it fails.
double FloorPerPicture(const Workspace &workspace, int count)
{
    const QString output = workspace.filePath(QStringLiteral("export-floor.out"));
    const FinishedRun finished = RunToEnd(Workspace::Program(QStringLiteral("bench_floor_export")),
                                          TeamFiles(workspace, count), output, kExportTimeoutMs);
    QFile listed(output);
    if (finished.exitCode != 0 || !listed.open(QIODevice::ReadOnly))
        return -1;
    const qsizetype pictures = listed.readAll().count('\n');
    return pictures > 0 ? finished.seconds * 1000 / double(pictures) : -1;
}

QList<Row> ExportRows(const Workspace &workspace, int rounds)
{
    std::vector<double> program, floor;
    double picturesPerSecond = -1;
    long manyPeakKib = -1;
    QString error;
    for (int round = 0; round < rounds && error.isEmpty(); ++round) {
        const ExportRun run = Export(workspace, kManyFiles);
        error = run.pictures.isEmpty() && run.error.isEmpty() ? QStringLiteral("no pictures") : run.error;
        if (!error.isEmpty())
            break;
        program.push_back(run.seconds * 1000 / double(run.pictures.size()));
        floor.push_back(FloorPerPicture(workspace, kManyFiles));
        picturesPerSecond = double(run.pictures.size()) / run.seconds;
        manyPeakKib = std::max(manyPeakKib, run.peakKib);
    }
    const ExportRun few = Export(workspace, kFewFiles);

    Row perPicture = RatioRow(QStringLiteral("Export of %1 files: time per picture, vs floor").arg(kManyFiles), floor,
                              program, QStringLiteral("ms"), kPerPictureTarget);
    Row rate = InformationRow(QStringLiteral("  pictures per second"), QStringLiteral("-"),
                              picturesPerSecond > 0 ? QString::number(picturesPerSecond, 'f', 1) : QStringLiteral("-"));
    Row memory = GrowthRow(QStringLiteral("Export: peak memory, %1 -> %2 files").arg(kFewFiles).arg(kManyFiles),
                           Mib(few.peakKib), Mib(manyPeakKib), kMemoryAllowedMib);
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
