#include "report.h"

#include <QStringList>

#include <algorithm>

namespace bench {

namespace {

QString Median(double value, const QString &unit)
{
    if (value <= 0)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2").arg(value, 0, 'f', unit == QLatin1String("ms") ? 2 : 1).arg(unit);
}

}  // namespace

Row RatioRow(const QString &measure, double baselineMedian, double programMedian, const QString &unit,
             double target)
{
    Row row;
    row.measure = measure;
    row.baselineText = Median(baselineMedian, unit);
    row.programText = Median(programMedian, unit);
    row.targetText = QStringLiteral("<= %1").arg(target, 0, 'f', 2);
    if (baselineMedian > 0 && programMedian > 0) {
        row.ratio = programMedian / baselineMedian;
        row.holds = row.ratio <= target;
    } else {
        row.note = QStringLiteral("not measured");
    }
    return row;
}

QString FormatTable(const QList<Row> &rows, const QStringList &legend)
{
    const QStringList header{QStringLiteral("Measure"), QStringLiteral("Baseline"), QStringLiteral("Program"),
                             QStringLiteral("Ratio"), QStringLiteral("Target"), QStringLiteral("Holds")};
    QList<QStringList> cells{header};
    for (const Row &row : rows) {
        const QString ratio = row.ratio < 0 ? QStringLiteral("-") : QString::number(row.ratio, 'f', 2);
        QString holds = row.holds ? QStringLiteral("yes") : QStringLiteral("NO");
        if (!row.note.isEmpty())
            holds += QStringLiteral(" (") + row.note + QLatin1Char(')');
        cells.append({row.measure, row.baselineText, row.programText, ratio, row.targetText, holds});
    }
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &line : cells)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());

    QString text;
    const auto rule = [&] {
        for (qsizetype c = 0; c < widths.size(); ++c)
            text += QString(widths[c] + (c ? 3 : 0), QLatin1Char('-'));
        text += QLatin1Char('\n');
    };
    for (qsizetype i = 0; i < cells.size(); ++i) {
        for (qsizetype c = 0; c < cells[i].size(); ++c) {
            if (c)
                text += QStringLiteral(" | ");
            // Numbers right-aligned, words left-aligned.
            const bool number = c >= 1 && c <= 3 && i > 0;
            const bool last = c == cells[i].size() - 1;
            text += number ? cells[i][c].rightJustified(widths[c])
                           : last ? cells[i][c] : cells[i][c].leftJustified(widths[c]);
        }
        text += QLatin1Char('\n');
        if (i == 0)
            rule();
    }
    text += QLatin1Char('\n');
    for (const QString &line : legend)
        text += line + QLatin1Char('\n');
    return text;
}

}  // namespace bench
