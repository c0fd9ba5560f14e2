/*
 * Packs measurements as named values and turns them into table rows. ChildSample fills a Sample
 * from a child's run, Results reads one value back across the repetitions, and Compare pairs
 * baseline and program. A missing value travels as -1, so both lists keep their place per
 * repetition.
 */
#include "measure.h"

namespace bench {

// A non-empty error is what marks a failure, so an empty reason is replaced; otherwise the sample
// would pass as measured.
Sample Failed(const QString &why) { return Sample{why.isEmpty() ? QStringLiteral("failed") : why, {}}; }

Sample Milliseconds(double ms)
{
    Sample sample;
    sample.values.insert(QStringLiteral("ms"), ms);
    return sample;
}

double Ms(std::int64_t fromNs, std::int64_t toNs) { return double(toNs - fromNs) / 1e6; }
// 2048 KiB give 2.0; 0 or less becomes -1, the mark for missing.
double Mib(long kib) { return kib > 0 ? double(kib) / 1024.0 : -1; }

std::vector<double> Results::Values(const QString &event, const QString &value) const
{
    std::vector<double> values;
    // An event without samples gives an empty list.
    const auto found = samples.find(event);
    if (found != samples.end())
        for (const Sample &sample : found->second)
            values.push_back(sample.value(value));
    return values;
}

double Results::MedianOf(const QString &event, const QString &value) const
{
    std::vector<double> measured;
    // Drops the -1 entries: 12, -1, 10 leaves the median of 12 and 10.
    for (const double v : Values(event, value))
        if (v > 0)
            measured.push_back(v);
    return Median(measured);
}

Row Compare(const Results &results, const Comparison &comparison)
{
    const QString baselineValue = comparison.baselineValue.isEmpty() ? comparison.value : comparison.baselineValue;
    Row row = RatioRow(comparison.title, results.Values(comparison.baseline, baselineValue),
                       results.Values(comparison.program, comparison.value), comparison.unit, comparison.target);
    // One failed repetition fails the row, whatever its ratio. If both sides failed, the program's
    // error is the one noted.
    for (const QString &event : {comparison.baseline, comparison.program}) {
        const auto error = results.errors.find(event);
        if (error != results.errors.end()) {
            row.holds = false;
            row.note = error->second;
        }
    }
    return row;
}

}  // namespace bench

#include "children.h"
#include "workspace.h"

namespace bench {

namespace {
constexpr int kChildTimeoutMs = 30000;
}

Sample ChildSample(const Workspace &workspace, const QString &program, const QStringList &arguments,
                   const QStringList &environment)
{
    const ChildRun run =
        RunChild(Workspace::Program(program), arguments, workspace.path(), kChildTimeoutMs, environment);
    if (!run.ok)
        return Failed(run.error);
    Sample sample = Milliseconds(run.seconds * 1000);
    sample.values.insert(QStringLiteral("peak_mib"), Mib(run.moment.peakKib));
    sample.values.insert(QStringLiteral("uss_mib"), Mib(run.moment.ussKib));
    return sample;
}

}  // namespace bench
