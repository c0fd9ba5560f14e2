#include "chartprobe.h"

#include "verrant1.h"

#include <QChart>
#include <QChartView>

namespace verranttest {

QPoint WindowPosition(const Tverrant1frm *window, const QPointF &value)
{
    QChart *chart = window->chart();
    const QPointF inScene = chart->mapToScene(chart->mapToPosition(value));
    const QPoint inViewport = window->Chart1->mapFromScene(inScene);
    return window->Chart1->viewport()->mapTo(window, inViewport);
}

DiamondPlaces PlacesOfDiamond(const Tverrant1frm *window, const std::array<int, 4> &scores)
{
    const auto [dauer, naehe, wechsel, distanz] = scores;
    const QList<QPointF> corners{QPointF(0, dauer), QPointF(distanz, 0), QPointF(0, -wechsel), QPointF(-naehe, 0)};
    DiamondPlaces places;
    places.windowSize = window->size();
    for (int i = 0; i < 4; ++i) {
        const QPointF middle = (corners[i] + corners[(i + 1) % 4]) / 2;
        places.on << WindowPosition(window, corners[i]) << WindowPosition(window, middle);
        places.off << WindowPosition(window, middle * 0.5) << WindowPosition(window, middle * 1.4);
    }
    return places;
}

bool NavyNear(const QImage &image, const QPoint &at, int radius)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (c.blue() - c.red() > 50 && c.blue() - c.green() > 50 && c.red() < 110)
                return true;
        }
    return false;
}

}  // namespace verranttest
