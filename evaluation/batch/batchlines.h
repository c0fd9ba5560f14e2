// The lines a run without a window prints: where each goes (a sink per
// stream) and the one shape of every failure, "verrant: <file>: <what>".
#pragma once

#include <QString>

#include <functional>

namespace verrant {

// Takes one line of a run's output (a written file's path, a failure).
using LineSink = std::function<void(const QString &line)>;

// "verrant: <text>": a failure that concerns no one file.
QString RunMessage(const QString &text);
// "verrant: <path>: <text>".
QString FileMessage(const QString &path, const QString &text);
// "verrant: <path>: <message>: <reason>", all on one line.
QString FileFailure(const QString &path, const QString &message, const QString &reason);
// A folder for the outputs that cannot be made.
QString CannotMakeFolder(const QString &folder);
// A data file that cannot be used, with the main window's own message.
QString UnreadableFile(const QString &path, const QString &reason);

}  // namespace verrant
