/*
 * Decides whether a paint shows Verrant's finished chart: the right window, a settled layout and a
 * diamond with points must all hold.
 */
#include "chartdrawn.h"

#include "verrant1.h"

#include "chartlaidout.h"
#include "profilescene.h"

#include <QChartView>
#include <QLineSeries>

namespace bench {

bool ChartDrawnIn(QWidget *painted)
{
    const auto *window = qobject_cast<const Tverrant1frm *>(painted->window());
    return window && ChartLaidOutIn(painted, window->Chart1) && DiamondDrawnIn(*window);
}

bool DiamondDrawnIn(const Tverrant1frm &window)
{
    // The cast gives null for another kind of chart, which then counts as not drawn.
    const auto *scene = qobject_cast<const chart::ProfileScene *>(window.Chart1->chart());
    return scene && scene->Series(1)->count() > 0;
}

}  // namespace bench
