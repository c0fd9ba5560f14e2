// The lines a run without a window prints: where each goes (a sink per
// stream) and the one shape of every failure, "verrant: <file>: <what>".
#pragma once

#include <QString>

#include <functional>

namespace verrant {

// Takes one line of a run's output (a written file's path, a failure).
using LineSink = std::function<void(const QString &line)>;

// A path as every line shows it, the one rule for all of them: as it is,
// where each of its characters shows as itself; otherwise (a newline, a
// control or formatting character in it, or it starts with "$'") in the
// shell's $'...' quoting, each such character written as an escape (\n,
// \t, \r, \xNN, \uNNNN, \UNNNNNNNN, and \\ and \' for the quoting's own),
// so that a script can still find the file: verrant: $'new\nline1.jpg'.
QString ShownPath(const QString &path);
// The line that names a file a run has written: its ShownPath.
QString WrittenLine(const QString &path);
// "verrant: <text>": a failure that concerns no one file.
QString RunMessage(const QString &text);
// "verrant: <path>: <text>", the path shown by ShownPath.
QString FileMessage(const QString &path, const QString &text);
// "verrant: <path>: <message>: <reason>", all on one line.
QString FileFailure(const QString &path, const QString &message, const QString &reason);
// A folder for the outputs that cannot be made, and why (MakeOutputFolder).
QString CannotMakeFolder(const QString &folder, const QString &reason);
// A data file that cannot be used, with the main window's own message.
QString UnreadableFile(const QString &path, const QString &reason);

}  // namespace verrant
