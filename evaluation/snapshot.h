// Saving a chart window's picture as a JPEG file beside the data file.
#pragma once

#include <QString>

class QImage;

namespace verrant1 {

// The data file's path less its last four characters (the ".dat"), then the
// member number, or "-gesamt" for the whole team (member 0), then ".jpg":
// "C:\x\a.dat" and member 1 give "C:\x\a1.jpg". A path of four characters or
// fewer leaves nothing of itself in the name.
QString SnapshotFileName(const QString &teamFileName, int member);

inline constexpr int kSnapshotQuality = 90;

// Writes `image` as a baseline 24-bit colour JPEG of quality 90 to `path`,
// replacing an existing file. The picture is written to a temporary file
// that only replaces `path` once it is complete, so a failure leaves no
// partial file behind. On failure `errorText` says why.
bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText);

}  // namespace verrant1
