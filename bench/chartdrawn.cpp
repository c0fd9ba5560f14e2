#include "chartdrawn.h"

#include "verrant1.h"

#include <QChartView>
#include <QLineSeries>

namespace bench {

bool ChartDrawnIn(QWidget *painted)
{
    const auto *window = qobject_cast<const Tverrant1frm *>(painted->window());
    return window && window->Chart1 && painted == window->Chart1->viewport() && window->Series(1)->count() > 0;
}

}  // namespace bench
