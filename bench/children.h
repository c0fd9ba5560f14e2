// Starting a benchmark program as a child process and reading its report.
#pragma once

#include "moment.h"

#include <QString>
#include <QStringList>

namespace bench {

struct ChildRun {
    bool ok = false;
    QString error;          // why not, with the end of the child's error output
    double seconds = 0;     // from just before the start to the child's moment
    Moment moment;          // the child's report: its moment and memory
    QString output;         // all the child wrote to standard output
};

// Starts `program` with `arguments` (same environment, standard error to a
// file beside `logDir`), waits for its report line (the last line of its
// output) and for its end, and gives the time from the start to the
// reported moment.
ChildRun RunChild(const QString &program, const QStringList &arguments, const QString &logDir, int timeoutMs);

// Runs `program` with `arguments` to its end and gives its exit code, or -1
// when it could not be started, was killed or did not end in time. Standard
// output and error go to `outputFile`.
int RunToEnd(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs);

}  // namespace bench
