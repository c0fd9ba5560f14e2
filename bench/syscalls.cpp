/*
 * Runs a program under strace and counts the reads, writes and renames that touch one data file.
 * TraceDataFile produces the log and hands its text to CountDataFileCalls, which walks it line by
 * line, remembers which descriptors were opened on the file or its temporary, and attributes reads
 * and writes by descriptor. A failure before the counting leaves `traced` false and puts the
 * reason in `error`; OneOfEach and Summary both look at `traced` first.
 */
#include "syscalls.h"

#include "children.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace bench {

// Bytes are compared as well as counts, so a short read or write fails. So does an extra read that
// returns 0 at the end of the file, since it counts as a call.
bool DataFileCalls::OneOfEach(qint64 recordSize) const
{
    return traced && reads == 1 && readBytes == recordSize && writes == 1 && writeBytes == recordSize
        && placements == 1;
}

QString DataFileCalls::Summary() const
{
    if (!traced)
        return QStringLiteral("not traced");
    return QStringLiteral("%1 read (%2 B), %3 write (%4 B), %5 rename")
        .arg(reads)
        .arg(readBytes)
        .arg(writes)
        .arg(writeBytes)
        .arg(placements);
}

DataFileCalls CountDataFileCalls(const QString &straceLog, const QString &path)
{
    DataFileCalls calls;
    // Set before any line is looked at: an empty log is a trace with zero calls, which OneOfEach
    // rejects.
    calls.traced = true;
    const QString folder = QFileInfo(path).absolutePath();

    // "[pid] name(args) = result": strace -f puts the pid first.
    static const QRegularExpression callLine(QStringLiteral("^(?:\\d+\\s+)?(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+)"));
    // Accepts backslash escapes, so an escaped quote does not end the name early. The captured
    // text keeps its escapes.
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression firstNumber(QStringLiteral("^(\\d+),"));

    QHash<int, bool> dataFds;  // open descriptors on the data file or its temporary file
    // The temporary is "TEAM.dat.XXXXXX" or hidden, ".TEAM.dat.tmp".
    const QString hiddenTemporary = folder + QStringLiteral("/.") + QFileInfo(path).fileName() + QLatin1Char('.');
    // Names are compared as text, so `path` must be spelled the way the traced program passes it
    // to the system calls.
    const auto isDataPath = [&](const QString &name) {
        return name == path || name.startsWith(path + QLatin1Char('.')) || name.startsWith(hiddenTemporary);
    };
    const QStringList lines = straceLog.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Lines that are not a call with a numeric result, such as signal notices, do not match
        // and are skipped.
        const QRegularExpressionMatch call = callLine.match(line);
        if (!call.hasMatch())
            continue;
        const QString name = call.captured(1);
        const QString args = call.captured(2);
        const qint64 result = call.captured(3).toLongLong();
        QStringList names;
        for (auto it = quoted.globalMatch(args); it.hasNext();)
            names << it.next().captured(1);
        const QRegularExpressionMatch fdMatch = firstNumber.match(args);
        const int fd = fdMatch.hasMatch() ? fdMatch.captured(1).toInt() : -1;

        if (name == QLatin1String("open") || name == QLatin1String("openat") || name == QLatin1String("creat")) {
            // A failed open returns -1 and leaves no descriptor to follow.
            if (result < 0 || names.isEmpty())
                continue;
            // An unnamed temporary is opened by naming its folder with O_TMPFILE, so the name
            // alone would not match isDataPath.
            const bool temporaryInFolder = names.constFirst() == folder && args.contains(QLatin1String("O_TMPFILE"));
            if (isDataPath(names.constFirst()) || temporaryInFolder)
                dataFds.insert(int(result), true);
        } else if (name == QLatin1String("close")) {
            dataFds.remove(fd);
        } else if (name == QLatin1String("read") || name == QLatin1String("pread64") || name == QLatin1String("readv")
                   || name == QLatin1String("preadv") || name == QLatin1String("preadv2")) {
            if (dataFds.contains(fd)) {
                ++calls.reads;
                // A failed call returns -1: it counts as a call but must not take a byte off the
                // sum.
                calls.readBytes += std::max<qint64>(result, 0);
            }
        } else if (name == QLatin1String("write") || name == QLatin1String("pwrite64")
                   || name == QLatin1String("writev") || name == QLatin1String("pwritev")
                   || name == QLatin1String("pwritev2")) {
            if (dataFds.contains(fd)) {
                ++calls.writes;
                calls.writeBytes += std::max<qint64>(result, 0);
            }
        } else if (name == QLatin1String("rename") || name == QLatin1String("renameat")
                   || name == QLatin1String("renameat2") || name == QLatin1String("link")
                   || name == QLatin1String("linkat")) {
            // The target is the last quoted name, for rename as for linkat from a /proc/self/fd
            // entry. Moving the data file away names it first and is not counted.
            if (result == 0 && !names.isEmpty() && names.constLast() == path)
                ++calls.placements;
        }
    }
    return calls;
}

DataFileCalls TraceDataFile(const QString &datafileProgram, const QString &extraArgument, const QString &path,
                            const QString &workDir)
{
    DataFileCalls calls;
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        calls.error = QStringLiteral("strace is not installed (scripts/install-deps.sh --bench)");
        return calls;
    }
    const QString log = workDir + QStringLiteral("/datafile.strace");
    // -f follows child processes and threads. -s 0 keeps file contents out of the log, while
    // strace still prints path names in full, which the counting needs. The two classes cover
    // calls that take a path and calls that take a descriptor.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"),
                          QStringLiteral("-s"), QStringLiteral("0"),
                          QStringLiteral("-e"), QStringLiteral("trace=%file,%desc"),
                          QStringLiteral("-o"), log,
                          datafileProgram};
    if (!extraArgument.isEmpty())
        arguments << extraArgument;
    arguments << path;
    const int exitCode = RunToEnd(strace, arguments, workDir + QStringLiteral("/datafile.out"), 60000).exitCode;
    // strace passes on the exit status of the program it ran, so a failure of either one ends
    // here.
    if (exitCode != 0) {
        calls.error = QStringLiteral("bench_datafile under strace ended with %1").arg(exitCode);
        return calls;
    }
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) {
        calls.error = QStringLiteral("no strace log");
        return calls;
    }
    return CountDataFileCalls(QString::fromUtf8(file.readAll()), path);
}

}  // namespace bench
