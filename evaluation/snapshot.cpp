#include "snapshot.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace verrant1 {

QString SnapshotFileName(const QString &teamFileName, int member)
{
    // The last four characters go whatever they are; a shorter name leaves
    // an empty stem rather than a negative length.
    const QString stem = teamFileName.left(std::max<qsizetype>(0, teamFileName.size() - 4));
    const QString view = member >= 1 ? QString::number(member) : QStringLiteral("-gesamt");
    return stem + view + QStringLiteral(".jpg");
}

bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    // 24-bit colour: an RGB image is written with three components, never
    // as greyscale, even when the picture happens to hold only greys.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kSnapshotQuality);
    writer.setProgressiveScanWrite(false);  // baseline
    writer.setOptimizedWrite(false);        // standard Huffman tables
    if (!writer.write(rgb)) {
        // The writer's message only means something after a failed write.
        if (errorText)
            *errorText = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

}  // namespace verrant1
