#include "snapshot.h"

#include "safefile.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>

#include <turbojpeg.h>

#include <algorithm>

namespace chart {

namespace {

// One compressor and one output buffer for the whole run: TurboJPEG grows
// the buffer when a picture needs more, and a kept one spares each picture
// a fresh allocation and its page faults.
class KeptJpegEncoder {
public:
    KeptJpegEncoder() : m_compressor(tjInitCompress()) { }
    ~KeptJpegEncoder()
    {
        tjFree(m_buffer);
        if (m_compressor)
            tjDestroy(m_compressor);
    }
    KeptJpegEncoder(const KeptJpegEncoder &) = delete;
    KeptJpegEncoder &operator=(const KeptJpegEncoder &) = delete;

    // Encodes straight from the window's 32-bit pixels with libjpeg-turbo:
    // baseline, three colour components (never greyscale, even for a grey
    // picture), standard tables, 4:2:0 as libjpeg does by default. The bytes
    // stay valid until the next call; empty on failure, with the reason.
    QByteArrayView Encode(const QImage &image, QString *errorText)
    {
        const QImage pixels =
            image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
        // Format_RGB32 keeps each pixel as 0xffRRGGBB in native byte order.
        constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
        unsigned long size = m_capacity;
        const int failed = !m_compressor
            || tjCompress2(m_compressor, pixels.constBits(), pixels.width(), int(pixels.bytesPerLine()),
                           pixels.height(), kPixelFormat, &m_buffer, &size, TJSAMP_420, kSnapshotQuality, 0);
        // TurboJPEG may have replaced the buffer by a larger one, even on failure.
        m_capacity = m_buffer ? std::max(m_capacity, size) : 0;
        if (failed) {
            // The library's own text is English and says nothing a user could
            // act on; what matters is that the picture could not be made.
            if (errorText)
                *errorText = QStringLiteral("Das Bild lässt sich nicht als JPEG kodieren.");
            return {};
        }
        return QByteArrayView(m_buffer, qsizetype(size));
    }

private:
    tjhandle m_compressor = nullptr;
    unsigned char *m_buffer = nullptr;
    unsigned long m_capacity = 0;
};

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
    const QString caption =
        painter.fontMetrics().elidedText(frame.caption, Qt::ElideRight, strip.width() - 2 * kTextRoom);
    painter.drawText(strip.adjusted(kTextRoom, 0, -kTextRoom, -1), Qt::AlignCenter, caption);
}

// Composes into `picture`, whose memory is reused when it has the size
// already and nothing else shares it.
void ComposeInto(QImage *picture, const SnapshotFrame &frame, const ContentPainter &paintContent, ContentCover cover)
{
    const QSize logical = frame.contentSize + QSize(0, kCaptionStripHeight);
    const QSize pixels = (QSizeF(logical) * frame.ratio).toSize();
    if (picture->size() != pixels || picture->format() != QImage::Format_RGB32)
        *picture = QImage(pixels, QImage::Format_RGB32);
    picture->setDevicePixelRatio(frame.ratio);
    if (cover == ContentCover::OnWhite)
        picture->fill(Qt::white);
    PaintCaptionStrip(picture, frame);
    paintContent(picture, QPoint(0, kCaptionStripHeight));
    picture->setDevicePixelRatio(1);
}

}  // namespace

QImage ComposeSnapshot(const SnapshotFrame &frame, const ContentPainter &paintContent)
{
    QImage picture;
    ComposeInto(&picture, frame, paintContent, ContentCover::OnWhite);
    return picture;
}

const QImage &ComposeKeptSnapshot(const SnapshotFrame &frame, const ContentPainter &paintContent, ContentCover cover)
{
    static QImage kept;  // for speed: one buffer spares each picture its page faults
    ComposeInto(&kept, frame, paintContent, cover);
    return kept;
}

namespace {

// The pixels a window painted last, when its backing store keeps them in
// memory (any raster platform); null otherwise.
const QImage *PaintedPixels(QBackingStore *store)
{
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}

}  // namespace

const QImage &KeptPageSnapshot(const SnapshotFrame &frame, const PaintedPage &painted, const ContentPainter &renderPage)
{
    // The backing store holds what the window showed, in device pixels, and
    // only what the window itself painted, never another window in front.
    // Copying it is a fraction of painting the page again. It serves when it
    // holds the whole page at the window's ratio and the page as it is now
    // has been painted into it. It is asked only then: before the first
    // paint Qt's Wayland backing store has no pixels and fails when asked.
    const QImage *pixels = painted.current ? PaintedPixels(painted.store) : nullptr;
    const QRect page = painted.place;
    const QRect source((QPointF(page.topLeft()) * frame.ratio).toPoint(), (QSizeF(page.size()) * frame.ratio).toSize());
    if (!pixels || !painted.current || page.isEmpty() || !qFuzzyCompare(pixels->devicePixelRatio(), frame.ratio)
        || !pixels->rect().contains(source))
        return ComposeKeptSnapshot(frame, renderPage);
    return ComposeKeptSnapshot(
        frame,
        [&](QPaintDevice *picture, const QPoint &at) {
            QPainter painter(picture);
            painter.drawImage(QRectF(at, frame.contentSize), *pixels, source);
            // A pressed button would show as pressed: its place shows the
            // page's background, as with the button hidden.
            painter.fillRect(painted.blank.translated(at), painted.background);
        },
        ContentCover::Whole);
}

QString DataFileStem(const QString &teamFileName)
{
    const qsizetype nameStart = teamFileName.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype nameLength = teamFileName.size() - nameStart;
    constexpr qsizetype kExtension = 4;  // the dot and three characters
    const bool hasExtension =
        nameLength > kExtension && teamFileName.at(teamFileName.size() - kExtension) == QLatin1Char('.');
    return hasExtension ? teamFileName.chopped(kExtension) : teamFileName;
}

QString SnapshotFileName(const QString &teamFileName, int member)
{
    const QString view = member >= 1 ? QString::number(member) : QStringLiteral("-gesamt");
    return DataFileStem(teamFileName) + view + QStringLiteral(".jpg");
}

bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText, safefile::FolderSync folderSync)
{
    static KeptJpegEncoder encoder;  // for speed: one compressor and buffer for the run
    const QByteArrayView jpeg = encoder.Encode(image, errorText);
    return !jpeg.isEmpty() && WriteSnapshotFile(jpeg, path, errorText, folderSync);
}

bool WriteSnapshotFile(QByteArrayView jpeg, const QString &path, QString *errorText, safefile::FolderSync folderSync)
{
    // The picture's name sits beside the data file, often in a folder that
    // others can write to: a link there is replaced, never followed.
    return safefile::ReplaceFile(path, jpeg, {safefile::LinkAtName::Replace, QStringLiteral("Die Grafik"), folderSync},
                                 errorText);
}

}  // namespace chart
