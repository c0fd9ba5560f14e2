// When Verrant's chart window counts as painted for the measures.
#pragma once

class QWidget;

namespace bench {

// True when `painted` is the chart view of a chart window whose chart has
// been drawn (the cross, ticks, diamond and labels are in it).
bool ChartDrawnIn(QWidget *painted);

}  // namespace bench
