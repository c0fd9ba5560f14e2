#include "snapshot.h"

#include "safefile.h"

#include <QImage>
#include <QPainter>

#include <turbojpeg.h>

#include <memory>

namespace verrant1 {

namespace {

struct CompressorDeleter {
    void operator()(void *handle) const { tjDestroy(handle); }
};
struct BufferDeleter {
    void operator()(unsigned char *buffer) const { tjFree(buffer); }
};

// Encodes straight from the window's 32-bit pixels with libjpeg-turbo:
// baseline, three colour components (never greyscale, even for a grey
// picture), standard tables, 4:2:0 as libjpeg does by default.
QByteArray EncodeJpeg(const QImage &image, QString *errorText)
{
    const QImage pixels = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // Format_RGB32 keeps each pixel as 0xffRRGGBB in native byte order.
    constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    const std::unique_ptr<void, CompressorDeleter> compressor(tjInitCompress());
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int failed = !compressor
                       || tjCompress2(compressor.get(), pixels.constBits(), pixels.width(), int(pixels.bytesPerLine()),
                                      pixels.height(), kPixelFormat, &jpeg, &jpegSize, TJSAMP_420, kSnapshotQuality,
                                      0);
    const std::unique_ptr<unsigned char, BufferDeleter> owned(jpeg);
    if (failed) {
        // The library's own text is English and says nothing a user could
        // act on; what matters is that the picture could not be made.
        if (errorText)
            *errorText = QStringLiteral("Das Bild lässt sich nicht als JPEG kodieren.");
        return {};
    }
    return QByteArray(reinterpret_cast<const char *>(jpeg), qsizetype(jpegSize));
}

// A plain title bar: the caption bold, dark on light grey, centred, with a
// line below.
void PaintCaptionStrip(QImage *picture, const SnapshotFrame &frame)
{
    const QRect strip(0, 0, frame.contentSize.width(), kCaptionStripHeight);
    constexpr int kTextRoom = 8;  // on each side of the caption
    QPainter painter(picture);
    painter.fillRect(strip, QColor(0xE4, 0xE4, 0xE4));
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(frame.captionFont);
    const QString caption
        = painter.fontMetrics().elidedText(frame.caption, Qt::ElideRight, strip.width() - 2 * kTextRoom);
    painter.drawText(strip.adjusted(kTextRoom, 0, -kTextRoom, -1), Qt::AlignCenter, caption);
}

}  // namespace

QImage ComposeSnapshot(const SnapshotFrame &frame,
                       const std::function<void(QPaintDevice *picture, const QPoint &at)> &paintContent)
{
    const QSize logical = frame.contentSize + QSize(0, kCaptionStripHeight);
    QImage picture((QSizeF(logical) * frame.ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(frame.ratio);
    picture.fill(Qt::white);
    PaintCaptionStrip(&picture, frame);
    paintContent(&picture, QPoint(0, kCaptionStripHeight));
    picture.setDevicePixelRatio(1);
    return picture;
}

QString DataFileStem(const QString &teamFileName)
{
    const qsizetype nameStart = teamFileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype nameLength = teamFileName.size() - nameStart;
    constexpr qsizetype kExtension = 4;  // the dot and three characters
    const bool hasExtension
        = nameLength > kExtension && teamFileName.at(teamFileName.size() - kExtension) == QLatin1Char('.');
    return hasExtension ? teamFileName.chopped(kExtension) : teamFileName;
}

QString SnapshotFileName(const QString &teamFileName, int member)
{
    const QString view = member >= 1 ? QString::number(member) : QStringLiteral("-gesamt");
    return DataFileStem(teamFileName) + view + QStringLiteral(".jpg");
}

bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText)
{
    const QByteArray jpeg = EncodeJpeg(image, errorText);
    return !jpeg.isEmpty() && WriteSnapshotFile(jpeg, path, errorText);
}

bool WriteSnapshotFile(QByteArrayView jpeg, const QString &path, QString *errorText)
{
    // The picture's name sits beside the data file, often in a folder that
    // others can write to: a link there is replaced, never followed.
    return safefile::ReplaceFile(path, jpeg, {safefile::LinkAtName::Replace, QStringLiteral("Die Grafik")},
                                 errorText);
}

}  // namespace verrant1
