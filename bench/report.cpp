/*
 * Turns benchmark figures into rows of ready-made text and lays those rows out as a plain-text
 * table. The row builders do the arithmetic, the rounding and the comparison with a limit, so
 * FormatTable only has to pad and join strings. An amount that is not above zero is printed as a
 * dash.
 */
#include "report.h"

#include <QStringList>

#include <algorithm>

namespace bench {

QString Amount(double value, const QString &unit)
{
    if (value <= 0)
        return QStringLiteral("-");
    // Milliseconds get two decimals and other units one, so 3.14159 becomes "3.14 ms" but "3.1
    // MiB".
    return QStringLiteral("%1 %2").arg(value, 0, 'f', unit == QLatin1String("ms") ? 2 : 1).arg(unit);
}

namespace {

QString TwoPlaces(double value) { return value > 0 ? QString::number(value, 'f', 2) : QStringLiteral("-"); }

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
    // The program's samples go first here, the reverse of this function's own parameter order;
    // swapping them would exchange the two sides of the comparison.
    const HalvesRatio ratio = RatioInHalves(program, baseline);
    // This return comes before holds is assigned, so an unmeasured row keeps the value Row starts
    // with.
    if (!ratio.whole.measured()) {
        row.ratioText = row.intervalText = row.halvesText = QStringLiteral("-");
        row.note = QStringLiteral("not measured");
        return row;
    }
    row.ratioText = TwoPlaces(ratio.whole.median);
    row.intervalText = QStringLiteral("%1-%2").arg(TwoPlaces(ratio.whole.low), TwoPlaces(ratio.whole.high));
    row.halvesText = QStringLiteral("%1 / %2").arg(TwoPlaces(ratio.first.median), TwoPlaces(ratio.second.median));
    // A target of zero or less means there is no limit: the row holds, and its empty target text
    // becomes a dash in the table.
    row.holds = target <= 0 || ratio.Holds(target);
    return row;
}

Row GrowthRow(const QString &measure, double firstMib, double lastMib, double allowedMib)
{
    Row row;
    row.measure = measure;
    row.baselineText = Amount(firstMib, QStringLiteral("MiB"));
    row.programText = Amount(lastMib, QStringLiteral("MiB"));
    row.intervalText = row.halvesText = QStringLiteral("-");
    if (allowedMib > 0)
        row.targetText = QStringLiteral("<= +%1 MiB").arg(allowedMib, 0, 'f', 1);
    if (firstMib <= 0 || lastMib <= 0) {
        row.ratioText = QStringLiteral("-");
        row.note = QStringLiteral("not measured");
        return row;
    }
    // Growth is a difference, not a quotient: 100 to 103.5 MiB with 4 allowed reads "+3.50 MiB"
    // and holds. Shrinking gives a negative growth, which brings its own minus sign and passes a
    // positive limit.
    const double growth = lastMib - firstMib;
    const QString sign = growth >= 0 ? QStringLiteral("+") : QString();
    row.ratioText = QStringLiteral("%1%2 MiB").arg(sign).arg(growth, 0, 'f', 2);
    row.holds = allowedMib <= 0 || growth <= allowedMib;
    return row;
}

Row InformationRow(const QString &measure, const QString &baselineText, const QString &programText,
                   const QString &ratioText)
{
    Row row;
    row.measure = measure;
    row.baselineText = baselineText;
    row.programText = programText;
    row.ratioText = ratioText;
    row.intervalText = row.halvesText = QStringLiteral("-");
    row.holds = true;
    return row;
}

QString FormatTable(const QList<Row> &rows, const QStringList &legend)
{
    const QStringList header{QStringLiteral("Measure"), QStringLiteral("Baseline"),      QStringLiteral("Program"),
                             QStringLiteral("Ratio"),   QStringLiteral("95 % interval"), QStringLiteral("Halves"),
                             QStringLiteral("Target"),  QStringLiteral("Holds")};
    QList<QStringList> cells{header};
    for (const Row &row : rows) {
        // A note overrides the "(info)" label: an information row that carries one shows yes or NO
        // from holds, with the note in brackets after it.
        QString holds = row.information() && row.note.isEmpty() ? QStringLiteral("(info)")
            : row.holds                                         ? QStringLiteral("yes")
                                                                : QStringLiteral("NO");
        if (!row.note.isEmpty())
            holds += QStringLiteral(" (") + row.note + QLatin1Char(')');
        const auto orDash = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; };
        cells.append({row.measure, row.baselineText, row.programText, row.ratioText, row.intervalText,
                      orDash(row.halvesText), orDash(row.targetText), holds});
    }
    // The header is the first entry in cells, so headings count towards the widths too. No line
    // may have more cells than the header, because widths is indexed by cell position.
    QList<qsizetype> widths(header.size(), 0);
    for (const QStringList &line : cells)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());

    QString text;
    // The extra 3 matches the " | " before every column but the first: widths 7 and 8 give 7 + 11
    // = 18 dashes.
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
            const bool number = c >= 1 && c <= 5 && i > 0;
            // The last column is left unpadded so that lines do not end in filler spaces.
            const bool last = c == cells[i].size() - 1;
            text += number ? cells[i][c].rightJustified(widths[c])
                : last     ? cells[i][c]
                           : cells[i][c].leftJustified(widths[c]);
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
