// The baselines of the chart measures: a window of the chart window's size
// holding a Qt Charts view where Verrant's chart window holds its own.
#pragma once

#include <QWidget>

class QChartView;

namespace bench {

// The size of Verrant's chart window and where its chart sits in it.
inline constexpr QSize kChartWindowSize(808, 580);
inline constexpr QRect kChartGeometry(112, 11, 465, 534);

enum class ChartContent {
    Empty,     // a bare QChart, as small as a chart gets
    SameWork,  // the same 30 line series with the same points, pens and
               // pole labels, both axes hidden, the two-line title
};

// A white top-level window holding the chart view, built but not shown.
class BaselineChartWindow : public QWidget {
public:
    explicit BaselineChartWindow(ChartContent content);
    QChartView *view() const { return m_view; }

private:
    QChartView *m_view = nullptr;
};

// True when `painted` is the viewport of a baseline chart window whose
// chart is laid out (its final plot area), as Verrant's chart window counts.
bool BaselineChartDrawnIn(QWidget *painted);

}  // namespace bench
