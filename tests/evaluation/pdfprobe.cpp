#include "pdfprobe.h"

#include <QProcess>
#include <QRegularExpression>

#include <QTest>

#include <algorithm>
#include <cmath>

namespace verranttest {

namespace {

constexpr qreal kCrossEnd = 16.5;  // past the outer ticks, short of the pole labels and title

}  // namespace

// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// One page's text, laid out as on the page (table rows stay on one line).
QString PageText(const QString &pdf, int page)
{
    const auto text =
        Poppler(QStringLiteral("pdftotext"),
                {"-layout", "-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    return text ? QString::fromUtf8(*text) : QString();
}

int PagesOf(const QString &pdf)
{
    const auto info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.value_or(QByteArray())));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QImage PagePicture(const QString &pdf, int page, const QString &folder)
{
    const QString prefix = folder + QStringLiteral("/seite%1").arg(page);
    if (!Poppler(QStringLiteral("pdftoppm"),
                 {"-r", QString::number(kPictureDpi), "-png", "-singlefile", "-f", QString::number(page), "-l",
                  QString::number(page), pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

int Difference(const QColor &a, const QColor &b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

bool IsCream(const QColor &c) { return Difference(c, QColor(0xFF, 0xFB, 0xF0)) <= 4; }

// The cross's grey, also where the renderer softened its edges a little.
bool IsCrossGrey(const QColor &c)
{
    const int low = std::min({c.red(), c.green(), c.blue()});
    const int high = std::max({c.red(), c.green(), c.blue()});
    return high - low <= 12 && low >= 0x60 && high <= 0xA8;
}

std::optional<ChartOnPage> FindChart(const QImage &page)
{
    ChartOnPage chart;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (IsCream(page.pixelColor(x, y)))
                chart.cream |= QRect(x, y, 1, 1);
    if (chart.cream.width() < 100)
        return std::nullopt;
    // The cross is the longest grey line inside the chart's border: its
    // column and its row hold the most grey pixels, its ends lie at ±16.
    const QRect inside = chart.cream.adjusted(6, 6, -6, -6);
    QList<int> column(page.width()), row(page.height());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (IsCrossGrey(page.pixelColor(x, y))) {
                ++column[x];
                ++row[y];
            }
    chart.centre = QPoint(int(std::max_element(column.begin(), column.end()) - column.begin()),
                          int(std::max_element(row.begin(), row.end()) - row.begin()));
    int top = page.height(), bottom = -1, left = page.width(), right = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        if (IsCrossGrey(page.pixelColor(chart.centre.x(), y))) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    for (int x = inside.left(); x <= inside.right(); ++x)
        if (IsCrossGrey(page.pixelColor(x, chart.centre.y()))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    // A diamond drawn over an end of the cross hides it; the longer arm of
    // the two has both its ends in sight unless every score is 16.
    constexpr int kOuterTicks = 2 * 16;
    chart.unit = qreal(std::max(bottom - top, right - left)) / kOuterTicks;
    return chart;
}

// How far pixels of `colour` reach from the centre along each half axis, in
// score points: up (Dauer), left (Nähe), down (Wechsel), right (Distanz),
// the order of the scores. -1 where the colour is not on that half axis.
std::array<qreal, 4> ReachAlongAxes(const QImage &page, const ChartOnPage &chart, const QColor &colour)
{
    constexpr int kBesideAxis = 2;     // pixels either side of the axis line
    constexpr int kColourSpread = 48;  // rendering softens a line's colour
    std::array<int, 4> reach{-1, -1, -1, -1};
    const QPoint c = chart.centre;
    // Only the square around the cross: the title above it is navy too.
    const int half = int(std::ceil(kCrossEnd * chart.unit));
    const QRect square = QRect(c - QPoint(half, half), c + QPoint(half, half)).intersected(chart.cream);
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            if (Difference(page.pixelColor(x, y), colour) > kColourSpread)
                continue;
            if (std::abs(x - c.x()) <= kBesideAxis) {
                if (y <= c.y())
                    reach[0] = std::max(reach[0], c.y() - y);
                if (y >= c.y())
                    reach[2] = std::max(reach[2], y - c.y());
            }
            if (std::abs(y - c.y()) <= kBesideAxis) {
                if (x <= c.x())
                    reach[1] = std::max(reach[1], c.x() - x);
                if (x >= c.x())
                    reach[3] = std::max(reach[3], x - c.x());
            }
        }
    std::array<qreal, 4> points{};
    for (std::size_t i = 0; i < reach.size(); ++i)
        points[i] = reach[i] < 0 ? -1 : reach[i] / chart.unit;
    return points;
}

// A corner at its score: within less than half a point, so one point off is
// caught (the line's width and its mitred tip stay inside that).
void CompareCorners(const std::array<qreal, 4> &found, const std::array<int, 4> &scores, const QString &what)
{
    constexpr qreal kTolerance = 0.45;
    for (std::size_t i = 0; i < scores.size(); ++i)
        QVERIFY2(
            std::abs(found[i] - scores[i]) < kTolerance,
            qPrintable(QStringLiteral("%1: corner %2 at %3, score %4").arg(what).arg(i).arg(found[i]).arg(scores[i])));
}

QString Figures(const std::array<int, 4> &scores)
{
    QStringList numbers;
    for (const int score : scores)
        numbers << QString::number(score);
    return numbers.join(QStringLiteral("\\s+"));
}

QList<PageWord> PageWords(const QString &pdf, int page)
{
    const auto html =
        Poppler(QStringLiteral("pdftotext"),
                {"-bbox", "-enc", "UTF-8", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    QList<PageWord> words;
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch &m : word.globalMatch(QString::fromUtf8(html.value_or(QByteArray())))) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        words.append({text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

QList<PageWord> WordsNamed(const QList<PageWord> &words, const QString &text)
{
    QList<PageWord> named;
    std::copy_if(words.cbegin(), words.cend(), std::back_inserter(named),
                 [&text](const PageWord &word) { return word.text == text; });
    std::sort(named.begin(), named.end(),
              [](const PageWord &a, const PageWord &b) { return a.box.top() < b.box.top(); });
    return named;
}

QImage GreyPagePicture(const QString &pdf, int page, const QString &folder)
{
    const QString prefix = folder + QStringLiteral("/grau%1").arg(page);
    if (!Poppler(QStringLiteral("pdftoppm"),
                 {"-r", QString::number(kPictureDpi), "-gray", "-singlefile", "-f", QString::number(page), "-l",
                  QString::number(page), pdf, prefix}))
        return {};
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_RGB32);
}

std::optional<QList<int>> GreySampleProfile(const QImage &page, const ChartOnPage &chart, const QColor &colour,
                                            const QImage *greyPage)
{
    const QImage &measured = greyPage ? *greyPage : page;
    constexpr int kColourSpread = 40;
    constexpr int kInk = 235;  // darker than this shows in grey print
    const int pointPixels = kPictureDpi / 72;
    const QRect strip(chart.cream.right() + 8 * pointPixels, chart.cream.top(), 32 * pointPixels, chart.cream.height());
    QRect box;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (Difference(page.pixelColor(x, y), colour) <= kColourSpread)
                box |= QRect(x, y, 1, 1);
    if (box.width() <= 10 * pointPixels)
        return std::nullopt;
    QList<int> profile;
    for (int x = box.left(); x <= box.left() + 20 * pointPixels; ++x) {
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            ink += qGray(measured.pixel(x, y)) < kInk;
        profile << ink;
    }
    for (int y = box.center().y() - 5 * pointPixels; y <= box.center().y() + 5 * pointPixels; ++y) {
        int ink = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            ink += qGray(measured.pixel(x, y)) < kInk;
        profile << ink;
    }
    return profile;
}

int ProfileDifference(const QList<int> &a, const QList<int> &b)
{
    int difference = 0;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        difference += std::abs(a[i] - b[i]);
    return difference;
}

}  // namespace verranttest
