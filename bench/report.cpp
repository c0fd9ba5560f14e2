#include "report.h"

#include <QStringList>

#include <algorithm>

namespace bench {

namespace {

QString Amount(double value, const QString &unit)
{
    if (value <= 0)
        return QStringLiteral("-");
    return QStringLiteral("%1 %2").arg(value, 0, 'f', unit == QLatin1String("ms") ? 2 : 1).arg(unit);
}

}  // namespace

Row RatioRow(const QString &measure, const std::vector<double> &baseline, const std::vector<double> &program,
             const QString &unit, double target)
{
    Row row;
    row.measure = measure;
    row.baselineText = Amount(Median(baseline), unit);
    row.programText = Amount(Median(program), unit);
    if (target > 0)
        row.targetText = QStringLiteral("<= %1").arg(target, 0, 'f', 2);
    const Ratio ratio = BootstrapRatio(program, baseline);
    if (ratio.median < 0) {
        row.ratioText = row.intervalText = QStringLiteral("-");
        row.note = QStringLiteral("not measured");
        return row;
    }
    row.ratioText = QString::number(ratio.median, 'f', 2);
    row.intervalText = QStringLiteral("%1-%2").arg(ratio.low, 0, 'f', 2).arg(ratio.high, 0, 'f', 2);
    row.holds = target <= 0 || ratio.median <= target;
    return row;
}

Row GrowthRow(const QString &measure, double firstMib, double lastMib, double allowedMib)
{
    Row row;
    row.measure = measure;
    row.baselineText = Amount(firstMib, QStringLiteral("MiB"));
    row.programText = Amount(lastMib, QStringLiteral("MiB"));
    row.intervalText = QStringLiteral("-");
    if (allowedMib > 0)
        row.targetText = QStringLiteral("<= +%1 MiB").arg(allowedMib, 0, 'f', 1);
    if (firstMib <= 0 || lastMib <= 0) {
        row.ratioText = QStringLiteral("-");
        row.note = QStringLiteral("not measured");
        return row;
    }
    const double growth = lastMib - firstMib;
    row.ratioText = QStringLiteral("%1%2 MiB").arg(growth >= 0 ? QStringLiteral("+") : QString()).arg(growth, 0, 'f', 2);
    row.holds = allowedMib <= 0 || growth <= allowedMib;
    return row;
}

QString FormatTable(const QList<Row> &rows, const QStringList &legend)
{
    const QStringList header{QStringLiteral("Measure"), QStringLiteral("Baseline"), QStringLiteral("Program"),
                             QStringLiteral("Ratio"),   QStringLiteral("95 % interval"), QStringLiteral("Target"),
                             QStringLiteral("Holds")};
    QList<QStringList> cells{header};
    for (const Row &row : rows) {
        QString holds = row.information() && row.note.isEmpty() ? QStringLiteral("(info)")
                        : row.holds                            ? QStringLiteral("yes")
                                                               : QStringLiteral("NO");
        if (!row.note.isEmpty())
            holds += QStringLiteral(" (") + row.note + QLatin1Char(')');
        cells.append({row.measure, row.baselineText, row.programText, row.ratioText, row.intervalText,
                      row.targetText.isEmpty() ? QStringLiteral("-") : row.targetText, holds});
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
            const bool number = c >= 1 && c <= 4 && i > 0;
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
