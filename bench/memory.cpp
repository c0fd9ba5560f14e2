// Memory on a user's real path: Verrant started without a file, its open
// dialog on the screen, the data file chosen in it, the confirmation box, a
// chart window on the screen; peak resident memory at that moment against
// a plain Qt program showing the same file dialog and the same-work chart.
#include "measures.h"

#include "probe.h"
#include "workspace.h"

namespace bench {

namespace {
constexpr double kPeakMemoryTarget = 1.15;
}

MeasureSet MemoryMeasures(const Workspace &workspace)
{
    MeasureSet set;
    set.events = {
        {QStringLiteral("memory/baseline_real_path"),
         [&workspace] {
             return ChildSample(workspace, QStringLiteral("bench_baseline_real"), {workspace.teamFile()});
         }},
        {QStringLiteral("memory/verrant_real_path"),
         [&workspace] {
             return ChildSample(
                 workspace, QStringLiteral("bench_verrant"), {},
                 {ProbeTask(QStringLiteral("real-path")), QStringLiteral("BENCH_DATA_FILE=") + workspace.teamFile()});
         }},
    };
    const QString baseline = QStringLiteral("memory/baseline_real_path");
    const QString program = QStringLiteral("memory/verrant_real_path");
    set.comparisons = {
        {QStringLiteral("Peak memory, real path"),
         baseline,
         program,
         kPeakMemoryTarget,
         QStringLiteral("peak_mib"),
         {},
         QStringLiteral("MiB")},
        {QStringLiteral("Unique memory (USS), real path"),
         baseline,
         program,
         0,
         QStringLiteral("uss_mib"),
         {},
         QStringLiteral("MiB")},
    };
    set.legend = {QStringLiteral("  memory:   a plain Qt program showing the same file dialog, then the same-work "
                                 "chart")};
    return set;
}

}  // namespace bench
