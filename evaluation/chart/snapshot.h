// A chart window's picture: the picture of its page, copied when painted and
// rendered otherwise, under a strip with its caption; saved as a JPEG file
// beside the data file.
#pragma once

#include "safefile.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QBackingStore;
class QImage;
class QPaintDevice;
class QPoint;

namespace chart {

// The picture's name: the data file's path, then the member number, or
// "-gesamt" for the whole team (member 0), then ".jpg". A file name with at
// least one character before a dot and three characters after it loses
// those last four characters ("C:\x\a.dat", member 1: "C:\x\a1.jpg");
// any other file name is kept whole ("abc" gives "abc1.jpg", ".dat" gives
// ".dat1.jpg"), so the picture always lands in the data file's folder and
// two data files never share a picture.
QString SnapshotFileName(const QString &teamFileName, int member);
// The data file's path without that extension, as the pictures' names and
// the report's begin with it.
QString DataFileStem(const QString &teamFileName);

inline constexpr int kSnapshotQuality = 90;

// Height of the caption strip on top of a snapshot, in pixels.
inline constexpr int kCaptionStripHeight = 24;

// What frames a window's picture: the caption its strip carries, and the
// size and device pixel ratio of the content below it.
struct SnapshotFrame {
    QString caption;
    QFont captionFont;
    QSize contentSize;
    qreal ratio = 1;
};

// Paints a window's content onto its picture at the given point (in pixels
// of ratio 1).
using ContentPainter = std::function<void(QPaintDevice *picture, const QPoint &at)>;

// A window's picture as a screen copy showed it: a plain title bar with the
// caption, then the content, which `paintContent` paints onto the picture.
// The picture has the content's size plus the strip, in device pixels, on
// white.
QImage ComposeSnapshot(const SnapshotFrame &frame, const ContentPainter &paintContent);

// Whether the content's painter leaves its background to the picture's
// white or covers every pixel of it itself (a copy of painted pixels).
enum class ContentCover { OnWhite, Whole };

// The same picture composed into one buffer kept for the whole run: a fresh
// picture of about 2 MiB costs more in page faults than all its painting,
// and would leave the heap a little larger after each chart window. The
// picture stays valid until the next call.
const QImage &ComposeKeptSnapshot(const SnapshotFrame &frame, const ContentPainter &paintContent,
                                  ContentCover cover = ContentCover::OnWhite);

// What a window offers for the picture of its page: the pixels it painted
// last and where the page lies in them.
struct PaintedPage {
    QBackingStore *store = nullptr;  // the window's, if it has one
    QRect place;                     // the page in the window; empty where a scroll area cuts it
    bool current = false;            // the page as it is now has been painted
    QRect blank;                     // a place on the page the picture leaves out (a button)
    QColor background;               // the page's background, shown in that place
};

// The picture of a page, composed into the buffer ComposeKeptSnapshot keeps:
// copied from the pixels its window painted when they hold the whole page as
// it is now at the frame's ratio, rendered by `renderPage` otherwise.
const QImage &KeptPageSnapshot(const SnapshotFrame &frame, const PaintedPage &painted,
                               const ContentPainter &renderPage);

// Writes `image` as a baseline 24-bit colour JPEG of quality 90 to `path`
// through WriteSnapshotFile. On failure `errorText` says why in German.
bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText,
                   safefile::FolderSync folderSync = safefile::FolderSync::Now);

// Puts the encoded picture `jpeg` at `path` as a new regular file, complete
// and on the disk before it takes the name (no partial file, also after a
// crash). What sits at the name is replaced, a link included, whose target
// is never touched; a FIFO, device, socket or folder at the name and a
// read-only picture are refused. On failure nothing at the name has changed
// and `errorText` names the picture and says why in German.
// With FolderSync::Later the caller syncs the folder (safefile::SyncFolderOf)
// before it reports the picture as written.
bool WriteSnapshotFile(QByteArrayView jpeg, const QString &path, QString *errorText,
                       safefile::FolderSync folderSync = safefile::FolderSync::Now);

}  // namespace chart
