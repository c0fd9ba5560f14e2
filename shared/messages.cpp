/*
 * Turns errno values, file modes and paths into finished German sentences. The code keeps no state
 * and does no file access, so callers must pass in what they found: the error number, the st_mode,
 * the path. Reasons come from SystemReason, which FolderReason falls back on, and the wording for
 * odd file types from KindOfFile. AboutFile and the WithReason functions then join such pieces
 * into the text of a box or a command-line message.
 */
#include "messages.h"

#include <QFileInfo>

#include <QDir>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace messages {

namespace {

// On Unix this returns the path unchanged; only on Windows do slashes become backslashes.
QString Shown(const QString &path) { return QDir::toNativeSeparators(path); }

}  // namespace

// The number is a parameter, not read from errno here, so a caller can save it right after the
// failing call, before later calls overwrite it.
QString SystemReason(int errorNumber)
{
    switch (errorNumber) {
    // A used-up quota (EDQUOT) is told as a full disk, though the disk itself may still have room
    // for others.
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang.");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("Die Datei ist in Benutzung.");
    case EROFS:
        return QStringLiteral("Der Ordner ist schreibgeschützt.");
    case ENOENT:
        return QStringLiteral("Die Datei oder ihr Ordner existiert nicht.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfads ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Das ist ein Ordner, keine Datei.");
    case ELOOP:
        return QStringLiteral("Zu viele Verknüpfungen hintereinander.");
    case EFBIG:
        return QStringLiteral("Die Datei wird zu groß.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele Dateien sind gerade geöffnet.");
    case ENOMEM:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht.");
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("Am Zielort steht bereits etwas anderes.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Das Gerät ist nicht vorhanden.");
    default:
        // The symbolic name is what a technician can look up; it is no
        // English sentence.
        const char *name = ::strerrorname_np(errorNumber);
        // strerrorname_np, a glibc extension, gives null for a number it does not know, hence the
        // substitute. EINVAL (22 on Linux) reads "Systemfehler EINVAL (Nummer 22).", while 9999
        // reads "Systemfehler ohne Namen (Nummer 9999)."
        return QStringLiteral("Systemfehler %1 (Nummer %2).")
            .arg(name ? QString::fromLatin1(name) : QStringLiteral("ohne Namen"))
            .arg(errorNumber);
    }
}

QString FolderReason(int errorNumber, const QString &folder)
{
    // Only errors that concern the right to write in the folder name it. Any other, such as
    // ENOSPC, gets the general sentence and `folder` goes unused.
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, im Ordner „%1“ zu schreiben; eine Datei wird durch eine neue "
                              "im selben Ordner ersetzt.")
            .arg(Shown(folder));
    case EROFS:
        return QStringLiteral("Der Ordner „%1“ ist schreibgeschützt.").arg(Shown(folder));
    default:
        return SystemReason(errorNumber);
    }
}

// Expects the mode of something that is not a regular file: a regular file's mode, or 0, matches
// no test and ends at the last line.
QString KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("ein Ordner");
    if (S_ISFIFO(mode))
        return QStringLiteral("eine FIFO (benannte Pipe)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("eine Gerätedatei");
    if (S_ISSOCK(mode))
        return QStringLiteral("ein Socket");
    // Can only match a mode from lstat or its like, since stat follows the link and reports its
    // target.
    if (S_ISLNK(mode))
        return QStringLiteral("eine Verknüpfung");
    return QStringLiteral("keine gewöhnliche Datei");
}

QString ReadOnlyFile(const QString &what, const QString &path)
{
    return QStringLiteral("%1 „%2“ ist schreibgeschützt.").arg(what, Shown(path));
}

QString NotARegularFile(const QString &what, const QString &path, mode_t mode)
{
    // The three values go into one arg() call, which replaces all markers at once. Chained calls
    // would take a "%3" inside a file name for a marker.
    return QStringLiteral("%1 „%2“ ist keine gewöhnliche Datei, sondern %3.").arg(what, Shown(path), KindOfFile(mode));
}

QString LinkToNoRegularFile(const QString &what, const QString &path, mode_t targetMode)
{
    // `targetMode` has to be that of the file the link leads to; the link's own mode would read
    // "eine Verknüpfung auf eine Verknüpfung".
    return QStringLiteral("%1 „%2“ ist eine Verknüpfung auf %3, nicht auf eine gewöhnliche Datei.")
        .arg(what, Shown(path), KindOfFile(targetMode));
}

QString DanglingLink(const QString &what, const QString &path)
{
    return QStringLiteral("%1 „%2“ ist eine Verknüpfung auf eine Datei, die es nicht gibt.").arg(what, Shown(path));
}

QString MissingFile(const QString &path) { return QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(Shown(path)); }

QString MissingFolder(const QString &folder)
{
    return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(Shown(folder));
}

QString BeingSavedElsewhere(const QString &path)
{
    return QStringLiteral("„%1“ wird gerade von einem anderen Programm gespeichert.").arg(Shown(path));
}

QString HeldElsewhere(const QString &path)
{
    // Only the name after the last slash is shown: "/home/x/TEAM.dat" gives "TEAM.dat".
    return QStringLiteral("Die Datei %1 wird gerade in einem anderen Quillon-Fenster bearbeitet.")
        .arg(QFileInfo(path).fileName());
}

QString ShorterThanRecord(const QString &path)
{
    return QStringLiteral("Die Datei „%1“ ist zu kurz für eine Quillon-Ermittlung.").arg(Shown(path));
}

QString NotASurvey(const QString &path)
{
    return QStringLiteral("Die Datei „%1“ enthält keine gültige Quillon-Ermittlung.").arg(Shown(path));
}

QString CannotOpenFile() { return QStringLiteral("Datei lässt sich nicht öffnen"); }
QString CannotWriteFile() { return QStringLiteral("Datei lässt sich nicht schreiben"); }
QString CannotSavePicture() { return QStringLiteral("Die Grafik lässt sich nicht speichern"); }
QString CannotSaveReport() { return QStringLiteral("Der Bericht lässt sich nicht speichern"); }
QString PictureSaved(const QString &path)
{
    return QStringLiteral("Grafik gespeichert: %1").arg(Shown(QFileInfo(path).fileName()));
}

// Adds the colon itself, so `message` should come without closing punctuation, as CannotOpenFile()
// does.
QString AboutFile(const QString &message, const QString &path) { return message + QStringLiteral(":\n") + Shown(path); }

QString WithReason(const QString &message, const QString &reason)
{
    // An empty or null reason leaves no dangling blank lines, so callers can pass a reason without
    // testing it first.
    return reason.isEmpty() ? message : message + QStringLiteral("\n\n") + reason;
}

QString WithReasonOnOneLine(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

QString DamagedLockQuestion(const QString &lockFile, const QString &action)
{
    // `action` stands between "Trotzdem" and the question mark, so it must be a bare infinitive:
    // "speichern" gives "Trotzdem speichern?"
    return QStringLiteral("Die Sperrdatei „%1“ ist beschädigt (leer oder unlesbar), vielleicht nach einem Absturz. "
                          "Ob die Datei noch anderswo bearbeitet wird, ist nicht zu erkennen. Trotzdem %2?")
        .arg(Shown(lockFile), action);
}

QString OtherHostLockQuestion(const QString &lockFile, const QString &host, const QString &action)
{
    return QStringLiteral("Die Sperrdatei „%1“ stammt von Rechner %2; dort wird die Datei vielleicht noch "
                          "bearbeitet. Trotzdem %3?")
        .arg(Shown(lockFile), host, action);
}

QString NoFileLockQuestion(const QString &lockFile, mode_t mode, const QString &action)
{
    // `mode` describes what sits at the lock's name, not the data file; S_IFDIR gives "ist keine
    // Datei, sondern ein Ordner".
    return QStringLiteral("Die Sperrdatei „%1“ ist keine Datei, sondern %2. Trotzdem %3?")
        .arg(Shown(lockFile), KindOfFile(mode), action);
}

}  // namespace messages
