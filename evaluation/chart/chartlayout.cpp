/*
 * Gathers profilechart's geometry, fonts and colours into one plain ChartLayout. The plot
 * rectangle comes first, because pole labels and scale marks are placed from it; team and view
 * affect only the title.
 */
#include "chartlayout.h"

#include "branding.h"
#include "profilechart.h"
#include "teamglobal.h"

namespace verrant {

QPointF ChartLayout::toPixels(const QPointF &value) const { return profilechart::ToPosition(plot, value); }

ChartLayout LayOutChart(const teamGLOBAL::TTeamData &team, int view)
{
    using namespace profilechart;
    ChartLayout layout;
    layout.size = QSizeF(kChartSize);
    const QFont titleFont = platform::ArialFont(kTitlePixels, true);
    // Reserves height for kTitleLines lines whatever the view, so the plot stays put when view 0
    // yields a single title line.
    layout.plot = PlotArea(layout.size, titleFont);
    layout.limit = kAxisLimit;
    layout.background = BackgroundColour();
    for (int n = 1; n <= kSeriesCount; ++n) {
        const SeriesRole role = RoleOf(n);
        const QList<QPointF> points = FixedPoints(n);
        // Diamond edges are left out: they depend on the scores, so FixedPoints has none for them.
        if ((role == SeriesRole::Axis || role == SeriesRole::Tick) && points.size() == 2)
            layout.fixedLines.append({QLineF(points[0], points[1]), DrawnColour(n)});
    }
    for (const TitleLine &line : PlaceTitle(TitleLines(team, view), titleFont, layout.size.width()))
        layout.title.append({line.text, line.box, line.font});
    layout.titleColour = TitleColour();
    const QFont labelFont = platform::ArialFont(kLabelPixels);
    // For speed: the search for clear places is path geometry, and the plot
    // is the same for every chart, so it is done once.
    static LabelPlaces places(PoleLabelSizes(labelFont));
    const LabelBoxes &boxes = places.For(layout.plot);
    // Boxes follow the order of Poles(), so index i pairs a name with its place.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        layout.poleLabels.append({teamGLOBAL::DimensionName(Poles()[i].dimension), boxes[i], labelFont});
    for (const ScaleMark &mark : ScaleMarks(layout.plot))
        layout.scaleMarks.append({mark.text, mark.box, MarkFont()});
    layout.markColour = MarkColour();
    // DrawnColour and PenWidth go by role, so the first edge stands for all four.
    layout.diamondColour = DrawnColour(kFirstDiamondSeries);
    layout.diamondWidth = PenWidth(kFirstDiamondSeries);
    return layout;
}

}  // namespace verrant
