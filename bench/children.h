// Starting a benchmark program as a child process and reading its report.
#pragma once

#include "moment.h"

#include <QString>
#include <QStringList>

namespace bench {

struct ChildRun {
    bool ok = false;
    QString error;       // why not, with the end of the child's error output
    double seconds = 0;  // from just before the start (or the child's own start of the
                         // event, when it reports one) to the child's moment
    Moment moment;       // the child's report: its moment and memory
    QString output;      // all the child wrote to standard output
};

// Starts `program` with `arguments` (this environment plus `extraEnvironment`,
// "NAME=value" each; standard error to a file in `logDir`), waits for its
// report line (the last line of its output) and for its end, and gives the
// time from the start to the reported moment.
ChildRun RunChild(const QString &program, const QStringList &arguments, const QString &logDir, int timeoutMs,
                  const QStringList &extraEnvironment = {});

struct FinishedRun {
    int exitCode = -1;   // -1: could not be started, was killed or did not end in time
    double seconds = 0;  // from just before the start to its end
    long peakKib = -1;   // its peak resident memory, read while it ran
};

// Runs `program` with `arguments` to its end. Standard output and error go
// to `outputFile`.
FinishedRun RunToEnd(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs);

// A program run to its end that names what it wrote, one line each.
struct ListingRun {
    QString error;  // why it failed: its exit status
    FinishedRun run;
    QStringList lines;  // what it wrote (standard output and error)
};

// RunToEnd, its output read back from `outputFile`; an error unless it
// ended with 0.
ListingRun RunListing(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs);

}  // namespace bench
