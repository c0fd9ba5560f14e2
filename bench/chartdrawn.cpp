#include "chartdrawn.h"

#include "verrant1.h"

#include "chartlaidout.h"

#include <QChartView>
#include <QLineSeries>

namespace bench {

bool ChartDrawnIn(QWidget *painted)
{
    const auto *window = qobject_cast<const Tverrant1frm *>(painted->window());
    return window && ChartLaidOutIn(painted, window->Chart1) && window->Series(1)->count() > 0;
}

}  // namespace bench
