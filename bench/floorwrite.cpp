/*
 * Has two independent halves: JPEG compression into one reused buffer, and a write that reaches
 * its final name only once its data is synced. The write stamps each stage as it goes. After a
 * failure later steps are skipped but the stamps are still filled in, so check ok first.
 */
#include "floorwrite.h"

#include "moment.h"
#include "snapshot.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace bench {

JpegEncoder::JpegEncoder(QSize largest) : m_handle(tjInitCompress())
{
    m_capacity = tjBufSize(largest.width(), largest.height(), TJSAMP_420);
    m_jpeg = tjAlloc(int(m_capacity));
}

JpegEncoder::~JpegEncoder()
{
    tjFree(m_jpeg);
    tjDestroy(m_handle);
}

bool JpegEncoder::Encode(const QImage &picture)
{
    constexpr int kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
    // In and out for TurboJPEG: the space allowed going in, the bytes used coming out. Without the
    // reset, the next picture would be held to the last one's size.
    m_size = m_capacity;
    return tjCompress2(m_handle, picture.constBits(), picture.width(), int(picture.bytesPerLine()), picture.height(),
                       kPixelFormat, &m_jpeg, &m_size, TJSAMP_420, chart::kSnapshotQuality, TJFLAG_NOREALLOC)
        == 0;
}

QString JpegEncoder::error() const { return QString::fromLocal8Bit(tjGetErrorStr2(m_handle)); }

bool SyncFolderOf(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

DurableWrite WriteDurably(const QString &path, const unsigned char *data, unsigned long size, FolderSync folderSync)
{
    DurableWrite moments;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (unsigned long written = 0; ok && written < size;) {
        const ssize_t got = ::write(fd, data + written, size - written);
        ok = got > 0;
        written += ok ? (unsigned long)(got) : 0;
    }
    moments.written = NowNs();
    ok = ok && ::fdatasync(fd) == 0;
    moments.synced = NowNs();
    // The close runs even after a failed step, so the descriptor is released; the rename runs only
    // if everything before it worked, and otherwise an existing target stays as it was.
    ok = fd >= 0 && ::close(fd) == 0 && ok && ::rename(temporary.constData(), target.constData()) == 0;
    moments.renamed = NowNs();
    ok = ok && (folderSync == FolderSync::Later || SyncFolderOf(path));
    moments.folderSynced = NowNs();
    moments.ok = ok;
    return moments;
}

}  // namespace bench
