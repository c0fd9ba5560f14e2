// Saving a chart window's picture as a JPEG file beside the data file.
#pragma once

#include <QString>

class QImage;

namespace verrant1 {

// The picture's name: the data file's path, then the member number, or
// "-gesamt" for the whole team (member 0), then ".jpg". A file name with at
// least one character before a dot and three characters after it loses
// those last four characters ("C:\x\a.dat", member 1: "C:\x\a1.jpg");
// any other file name is kept whole ("abc" gives "abc1.jpg", ".dat" gives
// ".dat1.jpg"), so the picture always lands in the data file's folder and
// two data files never share a picture.
QString SnapshotFileName(const QString &teamFileName, int member);

inline constexpr int kSnapshotQuality = 90;

// Writes `image` as a baseline 24-bit colour JPEG of quality 90 to `path`,
// replacing an existing file. The picture is written to a temporary file
// that only replaces `path` once it is complete, so a failure leaves no
// partial file behind. On failure `errorText` says why.
bool WriteSnapshot(const QImage &image, const QString &path, QString *errorText);

}  // namespace verrant1
