// Where a chart window draws things, and whether a picture shows navy there.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include <array>

class Tverrant1frm;

namespace verranttest {

// The pixel of `window` (window coordinates) at chart value `value`.
QPoint WindowPosition(const Tverrant1frm *window, const QPointF &value);

// Places a picture of the window must show: on the diamond (its corners
// and the middles of its edges) and clearly off it (inside and outside).
struct DiamondPlaces {
    QSize windowSize;
    QList<QPoint> on;
    QList<QPoint> off;
};
// `scores`: Dauer, Nähe, Wechsel, Distanz. Read while the window is open.
DiamondPlaces PlacesOfDiamond(const Tverrant1frm *window, const std::array<int, 4> &scores);

// True when a pixel within `radius` of `at` is navy-ish (JPEG smears thin
// lines, so "clearly blue, not grey, not cream" is the test).
bool NavyNear(const QImage &image, const QPoint &at, int radius);

}  // namespace verranttest
