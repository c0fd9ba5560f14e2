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
// A data file another running questionnaire has open: named, with the reason.
QString HeldElsewhere(const QString &path);
QString ShorterThanRecord(const QString &path);
QString NotASurvey(const QString &path);

// The failures both programs tell in more than one place, each worded once
// here and shown with its reason after it.
QString CannotOpenFile();     // "Datei lässt sich nicht öffnen"
QString CannotWriteFile();    // "Datei lässt sich nicht schreiben"
QString CannotSavePicture();  // "Die Grafik lässt sich nicht speichern"
QString CannotSaveReport();   // "Der Bericht lässt sich nicht speichern"
// What is said once a chart's picture is written: "Grafik gespeichert:
// TEAM1.jpg" (the file's name, without its folder).
QString PictureSaved(const QString &path);

// A message about one file with the file on its own line below it, as the
// boxes show it: "<message>:", then the path.
QString AboutFile(const QString &message, const QString &path);

// A message followed by the reason: in a box apart by an empty line, on the
// command line on the same line after a colon. Without a reason the message
// stands alone.
QString WithReason(const QString &message, const QString &reason);
QString WithReasonOnOneLine(const QString &message, const QString &reason);

// Questions about a lock that cannot tell whether someone still edits the
// file; `action` is what the user is about to do ("öffnen", "speichern").
QString DamagedLockQuestion(const QString &lockFile, const QString &action);
QString OtherHostLockQuestion(const QString &lockFile, const QString &host, const QString &action);
QString NoFileLockQuestion(const QString &lockFile, mode_t mode, const QString &action);

}  // namespace messages
