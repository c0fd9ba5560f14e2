// The floor of writing a picture: TurboJPEG into a buffer kept for the
// encoder's life, and a durable write with nothing but system calls. The
// snapshot and export measures compare the programs against it.
#pragma once

#include <QImage>
#include <QString>

#include <turbojpeg.h>

namespace bench {

class JpegEncoder {
public:
    explicit JpegEncoder(QSize largest);
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder &) = delete;
    JpegEncoder &operator=(const JpegEncoder &) = delete;

    // Encodes a 32-bit picture as the programs do (quality 90, 4:2:0).
    bool Encode(const QImage &picture);
    const unsigned char *data() const { return m_jpeg; }
    unsigned long size() const { return m_size; }
    QString error() const;

private:
    tjhandle m_handle;
    unsigned long m_capacity = 0;
    unsigned long m_size = 0;
    unsigned char *m_jpeg = nullptr;
};

// Moments of a durable write, NowNs each.
struct DurableWrite {
    bool ok = false;
    std::int64_t written = 0;       // open and write done
    std::int64_t synced = 0;        // fdatasync done
    std::int64_t renamed = 0;       // closed and renamed into place
    std::int64_t folderSynced = 0;  // the folder fsync'ed (when asked for)
};

enum class FolderSync { Now, Later };

// Writes to "<path>.new", fdatasync's, closes and renames it to `path`,
// then fsync's the folder, without which the rename can be lost in a crash.
// A writer of several files in one folder may sync the folder once after
// the last (FolderSync::Later, then SyncFolderOf).
DurableWrite WriteDurably(const QString &path, const unsigned char *data, unsigned long size,
                          FolderSync folderSync = FolderSync::Now);
bool SyncFolderOf(const QString &path);

}  // namespace bench
