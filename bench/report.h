// The table the benchmark run ends with: one row per measure, the medians of
// program and baseline, their ratio, the target and whether it holds.
#pragma once

#include <QList>
#include <QString>

namespace bench {

struct Row {
    QString measure;
    QString baselineText;   // median of the baseline, with its unit
    QString programText;    // median of the program, with its unit
    double ratio = -1;      // program / baseline; < 0 when there is none
    QString targetText;     // "<= 1.30", or what must hold
    bool holds = false;
    QString note;           // why a row failed to measure, when it did
};

// A ratio row; `unit` is "ms" or "MiB". A median <= 0 means it was not
// measured, and the row does not hold.
Row RatioRow(const QString &measure, double baselineMedian, double programMedian, const QString &unit,
             double target);

// The table as text, with a legend of the baselines below it.
QString FormatTable(const QList<Row> &rows, const QStringList &legend);

}  // namespace bench
