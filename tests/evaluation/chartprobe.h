// Where a chart window draws things, and what its picture shows there.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <array>

class Tverrant1frm;

namespace verranttest {

// The point of the window's page (its content at the design size) at chart
// value `value`.
QPointF PagePosition(const Tverrant1frm *window, const QPointF &value);
// A rectangle in the chart's own coordinates, on the page.
QRectF PageRect(const Tverrant1frm *window, const QRectF &inChart);

// From the page to the pixels of the window's snapshot picture: below the
// caption strip, at the window's device pixel ratio.
QPoint PicturePoint(const Tverrant1frm *window, const QPointF &onPage);
QRect PictureRect(const Tverrant1frm *window, const QRectF &onPage);
// The size the snapshot must have: the design size plus the caption strip,
// times the device pixel ratio.
QSize ExpectedPictureSize(const Tverrant1frm *window);

// Places a picture of the window must show: on the diamond (its corners
// and the middles of its edges) and clearly off it (inside and outside).
struct DiamondPlaces {
    QSize pictureSize;
    qreal ratio = 1;
    QList<QPoint> on;
    QList<QPoint> off;
};
// `scores`: Dauer, Nähe, Wechsel, Distanz. Read while the window is open.
DiamondPlaces PlacesOfDiamond(const Tverrant1frm *window, const std::array<int, 4> &scores);

// True when a pixel within `radius` of `at` is navy-ish (JPEG smears thin
// lines, so "clearly blue, not grey, not cream" is the test).
bool NavyNear(const QImage &image, const QPoint &at, int radius);
bool IsNavyish(const QColor &c);
// The chart's cream or white: no line, no text.
bool IsBackground(const QColor &c);

}  // namespace verranttest
