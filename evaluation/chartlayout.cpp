/*
 * Measures a chart by laying out a real chart window off the screen and copying its geometry,
 * texts, fonts and colours into a ChartLayout. The view reaches the window through
 * teamGLOBAL::currentMember, which is changed only while the window is built and laid out.
 * toPixels then places chart values within the copied plot area.
 */
#include "chartlayout.h"

#include "teamglobal.h"
#include "verrant1.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>

namespace verrant {

namespace {

constexpr int kCrossAndTicks = 22;   // Series1..22: the cross, then the ticks
constexpr int kFirstDiamondEdge = 23;
constexpr qreal kAxisLimit = 17;

// A null box stands for the item's own bounds, mapped to the chart's coordinates; the pole labels
// bring their own box.
ChartText TextOf(const QGraphicsSimpleTextItem *item, const QGraphicsItem *chart, const QRectF &box)
{
    return {item->text(), box.isNull() ? item->mapRectToItem(chart, item->boundingRect()) : box, item->font()};
}

}  // namespace

QPointF ChartLayout::toPixels(const QPointF &value) const
{
    // The axis runs from -limit to limit: a plot 340 wide with limit 17 gives 10 pixels a unit, so
    // (3, 4) lies 30 right of the centre and 40 above it, as pixel y grows downwards. The width
    // sets the scale for both directions.
    const qreal scale = plot.width() / (2 * limit);
    return plot.center() + QPointF(value.x() * scale, -value.y() * scale);
}

// Read from a chart window laid out for the view, never shown on a screen.
ChartLayout LayOutChart(int member)
{
    const std::uint8_t shownBefore = teamGLOBAL::currentMember;
    teamGLOBAL::currentMember = std::uint8_t(member);
    Tverrant1frm window(nullptr);
    // Has to be set before show(), which together with the event run gets the layout done before
    // anything is measured.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QCoreApplication::processEvents();
    teamGLOBAL::currentMember = shownBefore;

    QChart *chart = window.chart();
    ChartLayout layout;
    layout.size = chart->size();
    layout.plot = chart->plotArea();
    layout.limit = kAxisLimit;
    layout.background = chart->backgroundBrush().color();
    for (int n = 1; n <= kCrossAndTicks; ++n) {
        const QList<QPointF> points = window.Series(n)->points();
        // A series without exactly two points is left out, so list positions need not match series
        // numbers.
        if (points.size() == 2)
            layout.fixedLines.append({QLineF(points[0], points[1]), window.Series(n)->pen().color()});
    }
    const QStringList titleLines = window.titleLines();
    for (QGraphicsItem *child : chart->childItems()) {
        const auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(child);
        if (text && text->isVisible() && titleLines.contains(text->text())) {
            layout.title.append(TextOf(text, chart, QRectF()));
            layout.titleColour = text->brush().color();
        }
    }
    for (const Tverrant1frm::PoleLabel &label : window.poleLabels()) {
        // The cast is unchecked: the label's first child must exist and be a simple text item.
        const auto *text = static_cast<QGraphicsSimpleTextItem *>(label.item->childItems().constFirst());
        layout.poleLabels.append(TextOf(text, chart, label.box));
    }
    layout.diamondColour = window.Series(kFirstDiamondEdge)->pen().color();
    layout.diamondWidth = window.Series(kFirstDiamondEdge)->pen().widthF();
    window.hide();
    return layout;
}

}  // namespace verrant
