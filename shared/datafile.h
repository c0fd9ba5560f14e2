// The data file: teamData read from and written to disk, carefully. A
// reader never waits on something that is no file, and a writer never
// leaves a half-written file in place of the previous one.
#pragma once

#include <QString>

namespace teamGLOBAL {

struct TTeamData;

// Reads the first record of `path` into teamData. Bytes after the record are
// ignored; a shorter or missing file fails, and so does anything that is no
// regular file (a FIFO, a device, a folder, a link to one), at once, without
// waiting for a writer and without opening it. On failure teamData is left
// as it was and `errorText` (if given) says why in German.
bool ReadTeamFile(const QString &path, QString *errorText = nullptr);

// Writes teamData as one record to `path`, replacing an existing file. The
// new file is written beside the old one and renamed over it, so a write
// that fails half-way leaves the previous file as it was. A link to a
// regular file stays a link and the file it leads to is replaced, as people
// who link their data file expect. Anything else at the name or behind a
// link (a FIFO, a device, a folder, nothing at all) is refused, and so is a
// file without write permission; `errorText` says why in German.
bool WriteTeamFile(const QString &path, QString *errorText = nullptr);

// Reads `path` into teamData and checks that the record is one the programs
// can use: a file that cannot be read and one that is not sound are refused
// alike. On failure teamData may hold the unsound record. While names are
// hidden (NamesHidden), the record read names its members by caption only.
bool ReadUsableTeamFile(const QString &path, QString *errorText = nullptr);

// The same into `out`, leaving teamData alone: for reports that read other
// teams beside the one the window shows. `out` changes only on success.
bool ReadUsableTeamRecord(const QString &path, TTeamData &out, QString *errorText = nullptr);

}  // namespace teamGLOBAL
