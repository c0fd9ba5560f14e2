// The German sentences that say why a file could not be read, written or
// locked. Every file routine of both programs words its failures here, so
// that no system text in English and no "unknown error" reaches a user.
#pragma once

#include <QString>

#include <sys/types.h>

namespace messages {

// Why a system call failed, as one German sentence (for errno values).
QString SystemReason(int errorNumber);
// The same for a failure to create or rename a file in `folder`: replacing
// a file needs the right to write in its folder, not only in the file.
QString FolderReason(int errorNumber, const QString &folder);

// What a thing that is no regular file is ("ein Ordner", "eine FIFO
// (benannte Pipe)", ...), from its st_mode.
QString KindOfFile(mode_t mode);

// `what` names the file's role with its article: "Die Grafik", "Die Datei".
QString ReadOnlyFile(const QString &what, const QString &path);
QString NotARegularFile(const QString &what, const QString &path, mode_t mode);
QString LinkToNoRegularFile(const QString &what, const QString &path, mode_t targetMode);
QString DanglingLink(const QString &what, const QString &path);
QString MissingFile(const QString &path);
QString MissingFolder(const QString &folder);
QString BeingSavedElsewhere(const QString &path);
QString ShorterThanRecord(const QString &path);
QString NotASurvey(const QString &path);

// A fixed message of a window followed by the reason, as the boxes show it.
QString WithReason(const QString &message, const QString &reason);

// Questions about a lock that cannot tell whether someone still edits the
// file; `action` is what the user is about to do ("öffnen", "speichern").
QString DamagedLockQuestion(const QString &lockFile, const QString &action);
QString OtherHostLockQuestion(const QString &lockFile, const QString &host, const QString &action);
QString NoFileLockQuestion(const QString &lockFile, mode_t mode, const QString &action);

}  // namespace messages
