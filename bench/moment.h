// The moment a measured program has reached its goal, as the harness and the
// programs it starts agree on it.
//
// All processes of the machine share CLOCK_MONOTONIC, so a child can stamp
// the moment it reached (its first box painted, its chart window seen) and
// the harness subtracts the moment it started the child.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace bench {

// Nanoseconds on the machine's monotonic clock.
std::int64_t NowNs();

// Peak resident memory of this process so far, in KiB (VmHWM), or -1.
long PeakResidentKib();
// Resident memory of this process now, in KiB (VmRSS), or -1.
long ResidentKib();
// Memory only this process holds (private clean and dirty pages, the
// unique set size), in KiB, or -1.
long UniqueKib();

// What a child reports: one line
// "moment <ns> from <ns> peak_kib <KiB> uss_kib <KiB> rss_kib <KiB>".
// `fromNs` is where the measured event began inside the child (a press), or
// 0 when it began with the child's start.
struct Moment {
    std::int64_t atNs = 0;
    std::int64_t fromNs = 0;
    long peakKib = -1;
    long ussKib = -1;
    long rssKib = -1;
};

QString FormatMoment(const Moment &moment);
std::optional<Moment> ParseMoment(const QString &line);

// Writes this process's moment (`atNs`, or now when 0, with its memory so
// far) to standard output and flushes it, then ends the process at once:
// what follows the moment is not measured, so it need not run either.
[[noreturn]] void ReportMomentAndExit(std::int64_t atNs = 0, std::int64_t fromNs = 0);

// Where the measured event begins inside this process: under callgrind the
// instruction count restarts here (the harness reads it at the end); without
// valgrind this does nothing.
void CountInstructionsFromHere();

// The machine's load average (1, 5 and 15 minutes) as /proc/loadavg has it.
QString LoadAverage();

}  // namespace bench
