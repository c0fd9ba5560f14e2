// Start-up: Quillon and Verrant, built from their own main.cpp and started
// with the command line a user's desktop gives them, from process start to
// their first confirmation box painted, against the smallest Qt Widgets
// program showing one message box.
#include "measures.h"

#include "probe.h"
#include "workspace.h"

namespace bench {

namespace {
constexpr double kStartupTarget = 1.15;
}

MeasureSet StartupMeasures(const Workspace &workspace)
{
    const QStringList firstBox{ProbeTask(QStringLiteral("first-box"))};
    MeasureSet set;
    set.events = {
        {QStringLiteral("startup/baseline_box"),
         [&workspace] { return ChildSample(workspace, QStringLiteral("bench_baseline_box"), {}); }},
        {QStringLiteral("startup/quillon"),
         [&workspace, firstBox] { return ChildSample(workspace, QStringLiteral("bench_quillon"), {}, firstBox); }},
        {QStringLiteral("startup/verrant"),
         [&workspace, firstBox] {
             return ChildSample(workspace, QStringLiteral("bench_verrant"), {workspace.teamFile()}, firstBox);
         }},
    };
    set.comparisons = {
        {QStringLiteral("Start-up to first box: Quillon"), QStringLiteral("startup/baseline_box"),
         QStringLiteral("startup/quillon"), kStartupTarget},
        {QStringLiteral("Start-up to first box: Verrant DATEI"), QStringLiteral("startup/baseline_box"),
         QStringLiteral("startup/verrant"), kStartupTarget},
    };
    set.legend = {QStringLiteral("  start-up: `quillon` and `verrant TEAM.dat` as installed (icon, help key, command "
                                 "line) to their first box painted; baseline: process start to the box painted in "
                                 "the smallest Widgets program showing one message box")};
    return set;
}

}  // namespace bench
