// Start-up: Quillon and Verrant, built from their own main.cpp and started
// with the command line a user's desktop gives them, from process start to
// their first confirmation box painted, against a plain program doing the
// same work (baseline_startup.cpp: the main window's page, logo, fonts, one
// small icon, then the box); the smallest Qt Widgets program showing one
// message box is shown for information.
#include "measures.h"

#include "probe.h"
#include "workspace.h"

namespace bench {

namespace {
constexpr double kStartupTarget = 1.10;
}

MeasureSet StartupMeasures(const Workspace &workspace)
{
    const QStringList firstBox{ProbeTask(QStringLiteral("first-box"))};
    MeasureSet set;
    set.events = {
        {QStringLiteral("startup/baseline_box"),
         [&workspace] { return ChildSample(workspace, QStringLiteral("bench_baseline_box"), {}); }},
        {QStringLiteral("startup/same_work"),
         [&workspace] { return ChildSample(workspace, QStringLiteral("bench_baseline_startup"), {}); }},
        {QStringLiteral("startup/quillon"),
         [&workspace, firstBox] { return ChildSample(workspace, QStringLiteral("bench_quillon"), {}, firstBox); }},
        {QStringLiteral("startup/verrant"),
         [&workspace, firstBox] {
             return ChildSample(workspace, QStringLiteral("bench_verrant"), {workspace.teamFile()}, firstBox);
         }},
    };
    set.comparisons = {
        {QStringLiteral("Start-up to first box: Quillon, vs same work"), QStringLiteral("startup/same_work"),
         QStringLiteral("startup/quillon"), kStartupTarget},
        {QStringLiteral("Start-up to first box: Verrant DATEI, vs same work"), QStringLiteral("startup/same_work"),
         QStringLiteral("startup/verrant"), kStartupTarget},
        {QStringLiteral("  Quillon vs one box alone"), QStringLiteral("startup/baseline_box"),
         QStringLiteral("startup/quillon")},
        {QStringLiteral("  same work vs one box alone"), QStringLiteral("startup/baseline_box"),
         QStringLiteral("startup/same_work")},
    };
    set.legend = {QStringLiteral("  start-up: `quillon` and `verrant TEAM.dat` as installed (icon, help key, command "
                                 "line) to their first box painted; same work: one plain file showing the same main "
                                 "window page (logo, fonts, one 48 px icon) and then the box; one box alone: the "
                                 "smallest Widgets program showing one message box")};
    return set;
}

}  // namespace bench
