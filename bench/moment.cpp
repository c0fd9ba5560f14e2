#include "moment.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace bench {

std::int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

long PeakResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    static const QRegularExpression hwm(QStringLiteral("^VmHWM:\\s*(\\d+)\\s*kB"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

QString FormatMoment(const Moment &moment)
{
    return QStringLiteral("moment %1 peak_kib %2").arg(moment.atNs).arg(moment.peakKib);
}

std::optional<Moment> ParseMoment(const QString &line)
{
    static const QRegularExpression pattern(QStringLiteral("^moment (\\d+) peak_kib (-?\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(line.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return Moment{match.captured(1).toLongLong(), match.captured(2).toLong()};
}

void ReportMomentAndExit()
{
    Moment moment;
    moment.atNs = NowNs();
    moment.peakKib = PeakResidentKib();
    std::printf("%s\n", qPrintable(FormatMoment(moment)));
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace bench
