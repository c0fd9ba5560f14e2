// Batch export: `verrant --export` of 100 team files. Time per picture
// against the floor of its own pictures (each decoded once, then encoded
// and written durably with plain calls), in rounds that are the halves;
// pictures per second; peak memory of 10 files against 100.
#include "measures.h"

#include "children.h"
#include "floorwrite.h"
#include "moment.h"
#include "workspace.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>

#include <turbojpeg.h>

namespace bench {

namespace {

constexpr int kFewFiles = 10;
constexpr int kManyFiles = 100;
constexpr int kExportTimeoutMs = 600000;
constexpr double kPerPictureTarget = 1.5;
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

QImage Decoded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray jpeg = file.readAll();
    const auto *bytes = reinterpret_cast<const unsigned char *>(jpeg.constData());
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    QImage picture;
    if (tjDecompressHeader3(decoder, bytes, (unsigned long)(jpeg.size()), &width, &height, &subsampling, &colourspace)
        == 0) {
        picture = QImage(width, height, QImage::Format_RGB32);
        constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
        if (tjDecompress2(decoder, bytes, (unsigned long)(jpeg.size()), picture.bits(), width,
                          int(picture.bytesPerLine()), height, kPixelFormat, 0)
            != 0)
            picture = {};
    }
    tjDestroy(decoder);
    return picture;
}

// The floor of the pictures: each decoded (not timed), then encoded and
// written durably; in ms per picture, -1 when one fails.
double FloorPerPicture(const Workspace &workspace, const QStringList &paths)
{
    std::unique_ptr<JpegEncoder> encoder;
    const QString target = workspace.filePath(QStringLiteral("export/FLOOR.jpg"));
    std::int64_t totalNs = 0;
    for (const QString &path : paths) {
        const QImage picture = Decoded(path);
        if (picture.isNull())
            return -1;
        if (!encoder)
            encoder = std::make_unique<JpegEncoder>(picture.size());
        const std::int64_t start = NowNs();
        if (!encoder->Encode(picture) || !WriteDurably(target, encoder->data(), encoder->size()).ok)
            return -1;
        totalNs += NowNs() - start;
    }
    return double(totalNs) / 1e6 / double(paths.size());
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
        floor.push_back(FloorPerPicture(workspace, run.pictures));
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
    set.legend = {QStringLiteral("  export:   `verrant --export` of %1 team files, each round a half; floor: its own "
                                 "pictures (decoded once) encoded and written durably with plain calls")
                      .arg(kManyFiles)};
    return set;
}

}  // namespace bench
