// When Verrant's chart window counts as painted for the measures.
#pragma once

class QWidget;
class Tverrant1frm;

namespace bench {

// True when `painted` is the chart view of a chart window whose chart has
// been drawn (the cross, ticks, diamond and labels are in it) and laid out:
// a chart paints once more after a change that moves its plot area, and
// only that later paint shows the chart as it stays.
bool ChartDrawnIn(QWidget *painted);

// True when the chart window's diamond has been drawn: its first series has
// points.
bool DiamondDrawnIn(const Tverrant1frm &window);

}  // namespace bench
