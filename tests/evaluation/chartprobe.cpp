/*
 * Turns chart values into page points and then into snapshot pixels, so that tests can look for
 * the diamond where it should have been drawn. A value goes through PagePosition to the page and
 * through PicturePoint to the picture, which adds the caption strip and the device pixel ratio.
 * Positions are read from the window on each call; the colour helpers need only the image.
 */
#include "chartprobe.h"
#include "chartwindow.h"

#include "verrant1.h"

#include <QChart>
#include <QChartView>

#include <cmath>

namespace verranttest {

namespace {

QPointF PageFromChart(const Tverrant1frm *window, const QPointF &inChart)
{
    QChart *chart = SceneOf(window);
    const QPointF inScene = chart->mapToScene(inChart);
    // At the design size, as the picture shows it, the view shows the scene
    // unscaled from its top left corner, and the view has no frame.
    return QPointF(window->DesignPlace(window->Chart1).topLeft()) + inScene;
}

}  // namespace

QPointF PagePosition(const Tverrant1frm *window, const QPointF &value)
{
    return PageFromChart(window, SceneOf(window)->mapToPosition(value));
}

QRectF PageRect(const Tverrant1frm *window, const QRectF &inChart)
{
    return QRectF(PageFromChart(window, inChart.topLeft()), inChart.size());
}

QPoint PicturePoint(const Tverrant1frm *window, const QPointF &onPage)
{
    const qreal ratio = window->devicePixelRatioF();
    // The strip is added in logical units before scaling. floor picks the pixel the point falls
    // in: -0.5 gives -1, outside the picture, where a plain int cast would give 0.
    const QPointF p = (onPage + QPointF(0, Tverrant1frm::CaptionStripHeight())) * ratio;
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

QRect PictureRect(const Tverrant1frm *window, const QRectF &onPage)
{
    const qreal ratio = window->devicePixelRatioF();
    const QRectF r(onPage.topLeft() * ratio + QPointF(0, Tverrant1frm::CaptionStripHeight() * ratio),
                   onPage.size() * ratio);
    return r.toAlignedRect();
}

QSize ExpectedPictureSize(const Tverrant1frm *window)
{
    const QSize logical = Tverrant1frm::DesignSize() + QSize(0, Tverrant1frm::CaptionStripHeight());
    return (QSizeF(logical) * window->devicePixelRatioF()).toSize();
}

DiamondPlaces PlacesOfDiamond(const Tverrant1frm *window, const std::array<int, 4> &scores)
{
    const auto [dauer, naehe, wechsel, distanz] = scores;
    // Runs round the diamond, not in the order of the scores, so that neighbours in the list share
    // an edge and (i + 1) % 4 closes the round.
    const QList<QPointF> corners{QPointF(0, dauer), QPointF(distanz, 0), QPointF(0, -wechsel), QPointF(-naehe, 0)};
    auto at = [window](const QPointF &value) { return PicturePoint(window, PagePosition(window, value)); };
    DiamondPlaces places;
    places.pictureSize = ExpectedPictureSize(window);
    places.ratio = window->devicePixelRatioF();
    for (int i = 0; i < 4; ++i) {
        const QPointF middle = (corners[i] + corners[(i + 1) % 4]) / 2;
        places.on << at(corners[i]) << at(middle);
        // With all scores 8 the first edge's middle is (4, 4); the points off the line are then
        // (2, 2) inside and (5.6, 5.6) outside.
        places.off << at(middle * 0.5) << at(middle * 1.4);
    }
    return places;
}

bool IsNavyish(const QColor &c) { return c.blue() - c.red() > 50 && c.blue() - c.green() > 50 && c.red() < 110; }

bool NavyNear(const QImage &image, const QPoint &at, int radius)
{
    // Searches a square of 2 * radius + 1 pixels a side; places outside the image are skipped.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && IsNavyish(image.pixelColor(p)))
                return true;
        }
    return false;
}

bool IsBackground(const QColor &c) { return c.red() >= 0xF8 && c.green() >= 0xF4 && c.blue() >= 0xE8; }

}  // namespace verranttest
