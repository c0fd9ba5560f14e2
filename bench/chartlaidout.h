// When a Qt Charts view counts as painted: with its chart laid out.
#pragma once

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>

namespace bench {

// True when `painted` is the viewport of `view` and the chart's layout is
// done. A chart paints once more after anything that moves its plot area
// (a new title, hidden axes, the first resize), and only that later paint
// shows the chart as it stays.
inline bool ChartLaidOutIn(const QWidget *painted, const QChartView *view)
{
    return view && painted == view->viewport() && view->chart() && view->chart()->layout()->isActivated();
}

}  // namespace bench
