// A report's PDF as a reader gets it: its text as poppler's pdftotext reads
// it, and its pages as pdftoppm renders them, with where a chart lies on a
// page and how far a colour reaches along its axes.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace verranttest {

// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> Poppler(const QString &tool, const QStringList &arguments);

// One page's text, laid out as on the page (table rows stay on one line).
QString PageText(const QString &pdf, int page);
int PagesOf(const QString &pdf);

inline constexpr int kPictureDpi = 150;
// Page `page` rendered at kPictureDpi into `folder`; null when poppler fails.
QImage PagePicture(const QString &pdf, int page, const QString &folder);

// The largest difference of the three channels.
int Difference(const QColor &a, const QColor &b);
bool IsCream(const QColor &c);
// The cross's grey, also where the renderer softened its edges a little.
bool IsCrossGrey(const QColor &c);

// What the picture says about the one chart on a page: its cream area, the
// middle of the cross and how many pixels one score point is.
struct ChartOnPage {
    QRect cream;
    QPoint centre;
    qreal unit = 0;
};
std::optional<ChartOnPage> FindChart(const QImage &page);

// How far pixels of `colour` reach from the centre along each half axis, in
// score points: up (Dauer), left (Nähe), down (Wechsel), right (Distanz),
// the order of the scores. -1 where the colour is not on that half axis.
std::array<qreal, 4> ReachAlongAxes(const QImage &page, const ChartOnPage &chart, const QColor &colour);

// A corner at its score: within less than half a point, so one point off is
// caught (the line's width and its mitred tip stay inside that).
void CompareCorners(const std::array<qreal, 4> &found, const std::array<int, 4> &scores, const QString &what);

// A word as pdftotext -bbox finds it on a page, in points from the top left.
struct PageWord {
    QString text;
    QRectF box;
};
QList<PageWord> PageWords(const QString &pdf, int page);
// The words of `words` that are `text`, top to bottom.
QList<PageWord> WordsNamed(const QList<PageWord> &words, const QString &text);

// How a legend's sample of `colour` looks in grey print: the grey ink of
// each column across its first 20 points, then of each row across its
// height, in the strip right of the chart where the legends stand. The
// sample is found by its colour on `page` and measured there, or on
// `greyPage` (the same page rendered in grey) when one is given. Nothing
// when no sample of that colour is there.
std::optional<QList<int>> GreySampleProfile(const QImage &page, const ChartOnPage &chart, const QColor &colour,
                                            const QImage *greyPage = nullptr);
// Page `page` rendered in grey levels only, as a black-and-white printer
// gets it (pdftoppm -gray); null when poppler fails.
QImage GreyPagePicture(const QString &pdf, int page, const QString &folder);
// How much two such profiles differ: the sum of their differences.
int ProfileDifference(const QList<int> &a, const QList<int> &b);
// Two samples of the same style and marker differ by a few pixels of
// smoothing at most; a different style or marker by many more.
inline constexpr int kClearlyDifferentProfiles = 12;

// The four scores as a pattern of numbers apart by spaces.
QString Figures(const std::array<int, 4> &scores);

}  // namespace verranttest
