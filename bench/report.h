// The table the benchmark run ends with: one row per measure, the medians of
// program and baseline, their ratio with its 95 % interval, the target and
// whether it holds.
#pragma once

#include "stats.h"

#include <QList>
#include <QString>

namespace bench {

struct Row {
    QString measure;
    QString baselineText;  // median of the baseline, with its unit
    QString programText;   // median of the program, with its unit
    QString ratioText;     // program / baseline, or the difference
    QString intervalText;  // the ratio's 95 % interval
    QString halvesText;    // the ratio in the run's first and second half
    QString targetText;    // "<= 1.30", or what must hold; empty: shown for information
    bool holds = false;
    QString note;  // why a row failed to measure, when it did

    bool information() const { return targetText.isEmpty(); }
};

// A ratio row from the samples of one measure pair (one per repetition);
// `unit` is "ms" or "MiB". `target` <= 0 makes it a row for information.
// The target must hold over the whole run and in each half of it; a row
// without samples on both sides does not hold.
Row RatioRow(const QString &measure, const std::vector<double> &baseline, const std::vector<double> &program,
             const QString &unit, double target);

// A growth row: memory after the first windows and after the last, and
// their difference against `allowedMib` (<= 0: for information).
Row GrowthRow(const QString &measure, double firstMib, double lastMib, double allowedMib);

// A row that only says something (a floor's parts, a rate).
Row InformationRow(const QString &measure, const QString &baselineText, const QString &programText,
                   const QString &ratioText = QStringLiteral("-"));

// "12.34 ms", "40.1 MiB", or "-" for no value.
QString Amount(double value, const QString &unit);

// The table as text, with a legend below it.
QString FormatTable(const QList<Row> &rows, const QStringList &legend);

}  // namespace bench
