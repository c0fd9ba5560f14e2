/*
 * Takes a process's time and memory from the monotonic clock and /proc, and carries them between
 * processes as one line of text. ReportMomentAndExit fills a Moment and prints it through
 * FormatMoment; ParseMoment turns such a line back into a Moment. The format string and the
 * pattern describe the same line, so they have to change together. A memory figure that could not
 * be read travels as -1.
 */
#include "moment.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <valgrind/callgrind.h>

namespace bench {

namespace {

// The sum of the fields `names` in a /proc file of "Name:   123 kB" lines.
long SumOfKibFields(const QString &procFile, const QStringList &names)
{
    QFile file(procFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    long sum = 0;
    for (const QString &name : names) {
        // The multiline option lets ^ match at each line start, so a name is found only as a whole
        // field: "VmRSS:   5120 kB" gives 5120.
        const QRegularExpression field(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(name),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = field.match(text);
        // One missing field voids the whole sum, so a partial total cannot pass for a real figure.
        if (!match.hasMatch())
            return -1;
        sum += match.captured(1).toLong();
    }
    return sum;
}

}  // namespace

std::int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast comes before the multiplication so that it is done in 64 bits: 5 s and 20 ns give
    // 5'000'000'020.
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

long PeakResidentKib() { return SumOfKibFields(QStringLiteral("/proc/self/status"), {QStringLiteral("VmHWM")}); }
long ResidentKib() { return SumOfKibFields(QStringLiteral("/proc/self/status"), {QStringLiteral("VmRSS")}); }

long UniqueKib()
{
    return SumOfKibFields(QStringLiteral("/proc/self/smaps_rollup"),
                          {QStringLiteral("Private_Clean"), QStringLiteral("Private_Dirty")});
}

QString FormatMoment(const Moment &moment)
{
    return QStringLiteral("moment %1 from %2 peak_kib %3 uss_kib %4 rss_kib %5")
        .arg(moment.atNs)
        .arg(moment.fromNs)
        .arg(moment.peakKib)
        .arg(moment.ussKib)
        .arg(moment.rssKib);
}

std::optional<Moment> ParseMoment(const QString &line)
{
    // Only the memory fields may be negative, to let -1 through; the anchors reject a line with
    // other output before or after the moment.
    static const QRegularExpression pattern(
        QStringLiteral("^moment (\\d+) from (\\d+) peak_kib (-?\\d+) uss_kib (-?\\d+) rss_kib (-?\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(line.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return Moment{match.captured(1).toLongLong(), match.captured(2).toLongLong(), match.captured(3).toLong(),
                  match.captured(4).toLong(), match.captured(5).toLong()};
}

void ReportMomentAndExit(std::int64_t atNs, std::int64_t fromNs)
{
    Moment moment;
    // The clock is read before the /proc files, so reading them does not count towards the
    // measured time.
    moment.atNs = atNs ? atNs : NowNs();
    moment.fromNs = fromNs;
    moment.peakKib = PeakResidentKib();
    moment.ussKib = UniqueKib();
    moment.rssKib = ResidentKib();
    std::printf("%s\n", qPrintable(FormatMoment(moment)));
    // _Exit neither flushes stdio nor runs destructors, so without this flush a line buffered for
    // a pipe would be lost.
    std::fflush(stdout);
    std::_Exit(0);
}

void CountInstructionsFromHere() { CALLGRIND_ZERO_STATS; }

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Keeps the first three fields: "0.52 0.58 0.59 1/467 1234" gives "0.52 0.58 0.59".
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace bench
