// What every measure gives the harness: the events it times (each run once
// per repetition, interleaved with every other measure's in a shuffled
// order), the rows it compares them in, and what it runs once on its own.
#pragma once

#include "report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace bench {

// One measured event: named values ("ms", "peak_mib", "copy_ms", ...), or
// why it could not be measured.
struct Sample {
    QString error;
    QHash<QString, double> values;

    double value(const QString &name) const { return error.isEmpty() ? values.value(name, -1) : -1; }
};

Sample Failed(const QString &why);
Sample Milliseconds(double ms);
double Ms(std::int64_t fromNs, std::int64_t toNs);
double Mib(long kib);

struct Event {
    QString name;  // "measure/side", also its key in the samples file
    std::function<Sample()> run;
};

// The samples of every event, one per repetition in the order they ran,
// with the first failure of each.
struct Results {
    std::map<QString, std::vector<Sample>> samples;
    std::map<QString, QString> errors;

    // One per repetition, -1 where it is missing.
    std::vector<double> Values(const QString &event, const QString &value) const;
    // The median of the measured ones.
    double MedianOf(const QString &event, const QString &value) const;
};

// A row comparing one value of two events, repetition by repetition.
struct Comparison {
    QString title;
    QString baseline;
    QString program;
    double target = 0;  // highest ratio allowed; 0: for information
    QString value = QStringLiteral("ms");
    QString baselineValue = {};  // when it differs from `value`
    QString unit = QStringLiteral("ms");
};

Row Compare(const Results &results, const Comparison &comparison);

struct MeasureSet {
    std::vector<Event> events;
    QList<Comparison> comparisons;
    // Further rows from the samples, e.g. a floor's parts.
    std::function<QList<Row>(const Results &)> summary;
    // Runs once after the repetitions, for what cannot be interleaved
    // (long runs, traces).
    std::function<QList<Row>()> once;
    QStringList legend;
};

}  // namespace bench

namespace bench {

class Workspace;

// A child program run to its reported moment: "ms" from its start (or from
// the event it reports beginning), "peak_mib" and "uss_mib" at that moment.
Sample ChildSample(const Workspace &workspace, const QString &program, const QStringList &arguments,
                   const QStringList &environment = {});

}  // namespace bench
