// The profile chart without a window: its geometry (the square plot inside
// the chart), its thirty line series in the design's numbering, and the
// clear places of the pole labels. The chart window draws what this unit
// computes, and the tests check it without opening a window.
#pragma once

#include "catalogue.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace profilechart {

// The chart's values: both axes run from -kAxisLimit to kAxisLimit; the
// cross reaches the highest possible score, with ticks every kTickStep.
inline constexpr qreal kAxisLimit = 17;
inline constexpr qreal kHighestScore = 16;
inline constexpr qreal kTickStep = 4;
inline constexpr qreal kTickHalf = 1;  // ticks reach one unit either side of the axis
inline constexpr int kTicksPerHalfAxis = 4;

// The chart's design size inside the window.
inline constexpr QSize kChartSize(465, 534);

// The series in the design's numbering, 1..kSeriesCount: the cross, then
// per half axis (up, down, right, left) a group of four ticks and one spare
// series that stays empty, then the diamond's four edges, then one point per
// pole label.
inline constexpr int kSeriesCount = 30;
inline constexpr int kVerticalAxisSeries = 1;
inline constexpr int kHorizontalAxisSeries = 2;
inline constexpr int kFirstTickSeries = 3;
inline constexpr int kTickGroupSize = kTicksPerHalfAxis + 1;
inline constexpr int kHalfAxes = 4;
inline constexpr int kDiamondEdges = 4;
inline constexpr int kFirstDiamondSeries = kFirstTickSeries + kHalfAxes * kTickGroupSize;
inline constexpr int kPoleCount = 4;
inline constexpr int kFirstPoleSeries = kFirstDiamondSeries + kDiamondEdges;
static_assert(kFirstPoleSeries + kPoleCount - 1 == kSeriesCount);

enum class SeriesRole { Axis, Tick, SpareTick, DiamondEdge, PolePoint };
SeriesRole RoleOf(int n);

// The title series n carries in the window's design.
QString DesignTitle(int n);
// The colour and pen width series n is drawn with.
QColor DrawnColour(int n);
int PenWidth(int n);
// The points of series n that are the same in every view: the cross, the
// ticks and the pole labels' points. The diamond's edges have none.
QList<QPointF> FixedPoints(int n);

// The diamond's corners on the four half axes, in the order of its edges'
// series: Dauer up, Distanz right, Wechsel down, Nähe left; each edge runs
// from its corner to the next.
using DiamondScores = std::array<qreal, teamGLOBAL::kDimensions>;  // indexed by Dimension
std::array<QPointF, kDiamondEdges> DiamondCorners(const DiamondScores &scores);
std::array<QList<QPointF>, kDiamondEdges> DiamondEdges(const DiamondScores &scores);
// Whole-number scores (a view's) as the diamond takes them.
template <typename Score>
DiamondScores ToDiamondScores(const std::array<Score, teamGLOBAL::kDimensions> &scores)
{
    DiamondScores diamond{};
    for (std::size_t d = 0; d < diamond.size(); ++d)
        diamond[d] = qreal(scores[d]);
    return diamond;
}

// The poles in the order of their series: each label's point and its text.
struct Pole {
    QPointF at;
    teamGLOBAL::Dimension dimension;
};
const std::array<Pole, kPoleCount> &Poles();

// Pixels per chart unit, the same on both axes: the largest square plot that
// leaves `reserve` above and below and `side` left and right.
qreal PixelsPerUnit(const QSizeF &chart, qreal reserve, qreal side);

// The chart's margins around its square plot, centred in a chart of `chart`
// size with room for `titleHeight` above it.
QMargins PlotMargins(const QSizeF &chart, qreal titleHeight);

// The top margin above the title, in pixels.
int TopMargin();

// Where a value lies in the chart's coordinates for the given plot area,
// computed as the chart itself maps its values.
QPointF ToPosition(const QRectF &plot, const QPointF &value);

// Everything a pole label must keep clear of, in chart coordinates: the
// cross, the ticks and every diamond a score up to the highest can draw,
// with some air around.
QPainterPath LinesToAvoid(const QRectF &plot);

// The scale marks: each tick's score (4, 8, 12, 16 on every half axis, as a
// score counts outward from the centre in each direction), small and grey,
// left of the vertical axis and below the horizontal one, where no pole
// label sits.
struct ScaleMark {
    QString text;
    QRectF box;  // in chart coordinates; the text sits in it as measured
};
inline constexpr int kMarkPixels = 9;
inline constexpr qreal kMarkGap = 2;  // between a tick's end and its mark, in pixels
QFont MarkFont();
QColor MarkColour();
QList<ScaleMark> ScaleMarks(const QRectF &plot);

// The chart's cream background, and the navy of its title.
QColor BackgroundColour();
QColor TitleColour();

// The chart's type, in pixels of its design: the title's lines Arial bold,
// the pole labels Arial.
inline constexpr int kTitlePixels = 13;
inline constexpr int kLabelPixels = 12;

// The title: at most kTitleLines lines ("Quillon-Auswertung", and in a
// member's view "Name: " and the name), each centred on its own, from the
// top margin down; room for all of them is kept above the plot.
inline constexpr int kTitleLines = 2;
QStringList TitleLines(const teamGLOBAL::TTeamData &team, int view);
struct TitleLine {
    QString text;
    QFont font;  // the title's type, or smaller for a line too long for the chart
    QRectF box;  // in chart coordinates
};
QList<TitleLine> PlaceTitle(const QStringList &lines, const QFont &font, qreal chartWidth);
qreal TitleHeight(const QFont &font);

// The square plot for a chart of `chart` size whose title is set in
// `titleFont`, as the chart itself reports it (QChart::plotArea).
QRectF PlotArea(const QSizeF &chart, const QFont &titleFont);

// The size a line of text takes in `font`, as the chart's text items measure it.
QSizeF TextSize(const QString &text, const QFont &font);

// How far above its point a pole label's box sits where nothing is in the
// way, in pixels.
inline constexpr qreal kDesignLabelOffset = 8;
using LabelBoxes = std::array<QRectF, kPoleCount>;
using LabelSizes = std::array<QSizeF, kPoleCount>;

// Each label's box (of the given size, in pole order) centred on its point's
// x, at the height nearest the design's offset that is clear of every line.
// "Distanz" and "Nähe" face each other across the cross and share the higher
// of their two heights.
LabelBoxes FindLabelBoxes(const QRectF &plot, const LabelSizes &sizes);

// Each label's text sits this far inside its box.
inline constexpr QMarginsF kLabelPadding(3, 1, 3, 1);
// The boxes' sizes: each pole's name in `font` with the padding around.
LabelSizes PoleLabelSizes(const QFont &font);

// The label boxes, found once per plot area and label sizes for the whole
// process: the search is path geometry that costs more than the rest of the
// drawing, the labels' texts and type never change, and every chart window
// opened again (or picture exported) asks for the same places.
class LabelPlaces {
public:
    explicit LabelPlaces(const LabelSizes &sizes) : m_sizes(sizes) { }
    const LabelBoxes &For(const QRectF &plot) const;

private:
    LabelSizes m_sizes;
};

}  // namespace profilechart
