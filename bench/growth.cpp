// Growth over a long session: resident memory after 10 and after 100 chart
// windows opened and closed with "S&chließen" (snapshots saved), and after
// one and three members' questionnaires (bench_growth); each also with one
// application palette set by the harness, for comparison.
#include "measures.h"

#include "children.h"
#include "workspace.h"

#include <QDir>
#include <QRegularExpression>

namespace bench {

namespace {

constexpr int kGrowthTimeoutMs = 300000;
constexpr double kChartWindowsAllowedMib = 1.0;
constexpr double kQuestionnairesAllowedMib = 0.5;

Row GrowthOf(const Workspace &workspace, const QString &title, const QStringList &arguments, double allowedMib)
{
    // A growth run ends without saving, so Quillon keeps a recovery copy of
    // its answers: the next run would be offered it, take it, and find its
    // name dialog filled in already. Each run starts without one, as a new
    // survey does.
    QDir(workspace.stateFolder()).removeRecursively();
    const ChildRun run =
        RunChild(Workspace::Program(QStringLiteral("bench_growth")), arguments, workspace.path(), kGrowthTimeoutMs);
    if (!run.ok) {
        Row row = GrowthRow(title, -1, -1, allowedMib);
        row.note = run.error.section(QLatin1Char('\n'), 0, 0);
        return row;
    }
    static const QRegularExpression reading(QStringLiteral("^after (\\d+) (\\d+)$"),
                                            QRegularExpression::MultilineOption);
    QList<double> readings;
    for (auto match = reading.globalMatch(run.output); match.hasNext();)
        readings << Mib(match.next().captured(2).toLong());
    if (readings.size() != 2) {
        Row row = GrowthRow(title, -1, -1, allowedMib);
        row.note = QStringLiteral("the growth run gave %1 readings").arg(readings.size());
        return row;
    }
    return GrowthRow(title, readings[0], readings[1], allowedMib);
}

}  // namespace

MeasureSet GrowthMeasures(const Workspace &workspace)
{
    MeasureSet set;
    set.once = [&workspace] {
        const QString verrant = QStringLiteral("--verrant");
        const QString quillon = QStringLiteral("--quillon");
        const QString palette = QStringLiteral("--app-palette");
        const QString samePalette = QStringLiteral("  the same, application palette set by the harness");
        return QList<Row>{
            GrowthOf(workspace, QStringLiteral("Growth: 10 -> 100 chart windows"), {verrant, workspace.teamFile()},
                     kChartWindowsAllowedMib),
            GrowthOf(workspace, samePalette, {verrant, workspace.teamFile(), palette}, 0),
            GrowthOf(workspace, QStringLiteral("Growth: 1 -> 3 questionnaires"), {quillon}, kQuestionnairesAllowedMib),
            GrowthOf(workspace, samePalette, {quillon, palette}, 0),
        };
    };
    set.legend = {QStringLiteral("  growth:   resident memory after the first windows (Baseline column) and the last "
                                 "(Program column)")};
    return set;
}

}  // namespace bench
