// Costs without a baseline beside them: the QBENCHMARK rows of bench_costs
// (tst_costs.cpp), run once and shown for information.
#include "measures.h"

#include "children.h"
#include "workspace.h"

#include <QFile>
#include <QRegularExpression>

namespace bench {

namespace {

constexpr int kCostsTimeoutMs = 60000;

// Runs bench_costs to its end and turns its XML results into rows. A run without matching results
// gives an empty list, not a failed row.
QList<Row> CostRows(const Workspace &workspace)
{
    const QString output = workspace.filePath(QStringLiteral("costs.xml"));
    // QtTest writes its results to the named file in the format after the comma, so the XML stays
    // apart from the program's own output in costs.log.
    const FinishedRun run = RunToEnd(Workspace::Program(QStringLiteral("bench_costs")),
                                     {QStringLiteral("-o"), output + QStringLiteral(",xml")},
                                     workspace.filePath(QStringLiteral("costs.log")), kCostsTimeoutMs);
    QFile results(output);
    // The exit code is tested first; a failed run gives one row carrying the code, and its results
    // are not read.
    if (run.exitCode != 0 || !results.open(QIODevice::ReadOnly)) {
        Row failed = InformationRow(QStringLiteral("Costs (QBENCHMARK)"), QStringLiteral("-"), QStringLiteral("-"));
        failed.targetText = QStringLiteral("runs");
        failed.note = QStringLiteral("bench_costs ended with %1").arg(run.exitCode);
        return {failed};
    }
    // <BenchmarkResult metric="..." tag="..." value="..." iterations="..." />
    static const QRegularExpression result(
        QStringLiteral(R"re(<BenchmarkResult metric="(\w+)" tag="([^"]*)" value="([^"]*)" iterations="(\d+)")re"));
    QList<Row> rows;
    auto matches = result.globalMatch(QString::fromUtf8(results.readAll()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const double perIteration = match.captured(3).toDouble();  // QtTest gives it per iteration
        // Nanosecond metrics are divided by a million, so 2500000 becomes 2.5 ms; a value of
        // another metric is passed on unchanged as milliseconds.
        const bool nanoseconds = match.captured(1).contains(QStringLiteral("Nanoseconds"));
        rows << InformationRow(QStringLiteral("Cost: ") + match.captured(2), QStringLiteral("-"),
                               Amount(nanoseconds ? perIteration / 1e6 : perIteration, QStringLiteral("ms")));
    }
    return rows;
}

}  // namespace

MeasureSet CostMeasures(const Workspace &workspace)
{
    MeasureSet set;
    // The work is deferred until `once` is called and holds the workspace by reference, so the
    // workspace must outlive the set.
    set.once = [&workspace] { return CostRows(workspace); };
    set.legend = {QStringLiteral("  cost:     QBENCHMARK rows of bench_costs, the first time in a process, with a main "
                                 "window and a box on the screen")};
    return set;
}

}  // namespace bench
