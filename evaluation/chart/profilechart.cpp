#include "profilechart.h"

#include "branding.h"
#include "teamglobal.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace profilechart {

using teamGLOBAL::Dimension;

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Which half axis a tick group marks, in the order of the groups.
enum class HalfAxis { Up, Down, Right, Left };

int GroupOf(int n) { return (n - kFirstTickSeries) / kTickGroupSize; }
int PlaceInGroup(int n) { return (n - kFirstTickSeries) % kTickGroupSize; }

// One tick across a half axis at `at` units from the centre.
QList<QPointF> Tick(HalfAxis axis, qreal at)
{
    switch (axis) {
    case HalfAxis::Up:
        return {QPointF(-kTickHalf, at), QPointF(kTickHalf, at)};
    case HalfAxis::Down:
        return {QPointF(-kTickHalf, -at), QPointF(kTickHalf, -at)};
    case HalfAxis::Right:
        return {QPointF(at, kTickHalf), QPointF(at, -kTickHalf)};
    case HalfAxis::Left:
        return {QPointF(-at, kTickHalf), QPointF(-at, -kTickHalf)};
    }
    return {};
}

}  // namespace

SeriesRole RoleOf(int n)
{
    if (n < kFirstTickSeries)
        return SeriesRole::Axis;
    if (n < kFirstDiamondSeries)
        return PlaceInGroup(n) < kTicksPerHalfAxis ? SeriesRole::Tick : SeriesRole::SpareTick;
    if (n < kFirstPoleSeries)
        return SeriesRole::DiamondEdge;
    return SeriesRole::PolePoint;
}

// Two series share "strich14" and five share "strich19", and the diamond's
// edges have no title: the design was made that way, and the names only
// matter to whoever reads the series back.
QString DesignTitle(int n)
{
    static const char *const kTitles[kSeriesCount] = {
        "xkoord",   "ykoord",   "strich1",  "strich2",  "strich3",  "strich4",  "strich5",  "strich6",
        "strich7",  "strich8",  "strich9",  "strich10", "strich11", "strich12", "strich13", "strich14",
        "strich14", "strich15", "strich16", "strich17", "strich18", "strich19", "",         "",
        "",         "",         "strich19", "strich19", "strich19", "strich19"};
    return QString::fromLatin1(kTitles[n - 1]);
}

// The cross grey, the diamond navy, all ticks and label carriers silver.
// (The design's own colours, a green cross and a red diamond, never reach
// the screen: the drawing replaces them before the first paint.)
QColor DrawnColour(int n)
{
    switch (RoleOf(n)) {
    case SeriesRole::Axis:
        return kGray;
    case SeriesRole::DiamondEdge:
        return kNavy;
    default:
        return kSilver;
    }
}

int PenWidth(int n) { return RoleOf(n) == SeriesRole::DiamondEdge ? 2 : 1; }

QList<QPointF> FixedPoints(int n)
{
    switch (RoleOf(n)) {
    case SeriesRole::Axis:
        if (n == kVerticalAxisSeries)
            return {QPointF(0, -kHighestScore), QPointF(0, kHighestScore)};
        return {QPointF(-kHighestScore, 0), QPointF(kHighestScore, 0)};
    case SeriesRole::Tick:
        return Tick(HalfAxis(GroupOf(n)), kTickStep * (PlaceInGroup(n) + 1));
    case SeriesRole::PolePoint:
        return {Poles()[std::size_t(n - kFirstPoleSeries)].at};
    default:
        return {};
    }
}

std::array<QPointF, kDiamondEdges> DiamondCorners(const DiamondScores &scores)
{
    auto score = [&scores](Dimension d) { return scores[std::size_t(d)]; };
    return {QPointF(0, score(Dimension::Dauer)), QPointF(score(Dimension::Distanz), 0),
            QPointF(0, -score(Dimension::Wechsel)), QPointF(-score(Dimension::Naehe), 0)};
}

std::array<QList<QPointF>, kDiamondEdges> DiamondEdges(const DiamondScores &scores)
{
    const std::array<QPointF, kDiamondEdges> corners = DiamondCorners(scores);
    std::array<QList<QPointF>, kDiamondEdges> edges;
    for (std::size_t i = 0; i < corners.size(); ++i)
        edges[i] = {corners[i], corners[(i + 1) % corners.size()]};
    return edges;
}

const std::array<Pole, kPoleCount> &Poles()
{
    static const std::array<Pole, kPoleCount> poles{{
        {QPointF(kHighestScore, 0), Dimension::Distanz},
        {QPointF(-kHighestScore, 0), Dimension::Naehe},
        {QPointF(3, 15), Dimension::Dauer},
        {QPointF(3, -17), Dimension::Wechsel},
    }};
    return poles;
}

// A whole number and a half, so that with the plot's edges on whole pixels
// its middle, and with it the cross and every tick, falls in the middle of a
// pixel: one-pixel lines stay sharp.
qreal PixelsPerUnit(const QSizeF &chart, qreal reserve, qreal side)
{
    const qreal room = std::min(chart.width() - 2 * side, chart.height() - 2 * reserve);
    return std::floor(room / (2 * kAxisLimit) - 0.5) + 0.5;
}

int TopMargin() { return kChartSize.height() * 3 / 100; }

QMargins PlotMargins(const QSizeF &chart, qreal titleHeight)
{
    constexpr qreal kBelowTitle = 4;
    constexpr qreal kSideRoom = 12;  // for the half of "Distanz" and "Nähe" beyond the plot
    const qreal reserve = TopMargin() + titleHeight + kBelowTitle;
    const qreal plotSide = 2 * kAxisLimit * PixelsPerUnit(chart, reserve, kSideRoom);
    const int left = int(std::floor((chart.width() - plotSide) / 2));
    const int top = int(std::floor((chart.height() - plotSide) / 2));
    return {left, top, int(chart.width() - plotSide) - left, int(chart.height() - plotSide) - top};
}

QColor BackgroundColour() { return QColor(0xFF, 0xFB, 0xF0); }
QColor TitleColour() { return kNavy; }

QFont MarkFont() { return platform::ArialFont(kMarkPixels); }
QColor MarkColour() { return QColor(0x80, 0x80, 0x80); }

QList<ScaleMark> ScaleMarks(const QRectF &plot)
{
    const QFont font = MarkFont();
    QList<ScaleMark> marks;
    for (int i = 1; i <= kTicksPerHalfAxis; ++i) {
        const qreal value = i * kTickStep;
        const QString text = QString::number(int(value));
        const QSizeF size = TextSize(text, font);
        for (const qreal sign : {1.0, -1.0}) {
            // Left of the vertical axis's tick, level with it.
            const QPointF up = ToPosition(plot, QPointF(-kTickHalf, sign * value));
            marks.append({text, QRectF(QPointF(up.x() - kMarkGap - size.width(), up.y() - size.height() / 2), size)});
            // Below the horizontal axis's tick, centred on it.
            const QPointF across = ToPosition(plot, QPointF(sign * value, -kTickHalf));
            marks.append({text, QRectF(QPointF(across.x() - size.width() / 2, across.y() + kMarkGap), size)});
        }
    }
    return marks;
}

QSizeF TextSize(const QString &text, const QFont &font)
{
    // Laid out as QGraphicsSimpleTextItem lays out its text, so that a box
    // made from this size fits the item drawn in it exactly.
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    layout.endLayout();
    return {line.naturalTextWidth(), line.height()};
}

QList<TitleLine> PlaceTitle(const QStringList &lines, const QFont &font, qreal chartWidth)
{
    constexpr qreal kRoom = 8;  // on each side, inside the border
    constexpr int kSmallestType = 8;
    QList<TitleLine> placed;
    qreal top = TopMargin();
    for (const QString &text : lines) {
        // A long name with wide letters takes a smaller type rather than
        // being cut off at the border.
        QFont fitting = font;
        while (QFontMetricsF(fitting).horizontalAdvance(text) > chartWidth - 2 * kRoom
               && fitting.pixelSize() > kSmallestType)
            fitting.setPixelSize(fitting.pixelSize() - 1);
        const QSizeF size = TextSize(text, fitting);
        placed.append({text, fitting, QRectF(QPointF(std::round((chartWidth - size.width()) / 2), top), size)});
        top += QFontMetricsF(font).lineSpacing();
    }
    return placed;
}

QStringList TitleLines(const teamGLOBAL::TTeamData &team, int view)
{
    QStringList lines{QStringLiteral("Quillon-Auswertung")};
    // Each line is plain text, so a name shows exactly as it was typed.
    if (view >= 1)
        lines << QStringLiteral("Name: ") + teamGLOBAL::ShownMemberName(team.member(view));
    return lines;
}

qreal TitleHeight(const QFont &font) { return kTitleLines * QFontMetricsF(font).lineSpacing(); }

QRectF PlotArea(const QSizeF &chart, const QFont &titleFont)
{
    const QMargins margins = PlotMargins(chart, TitleHeight(titleFont));
    const QRectF inside(QPointF(margins.left(), margins.top()),
                        chart - QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom()));
    // The chart puts its plot half a pixel inside those margins on every
    // side (its value axes map onto that rectangle).
    constexpr qreal kChartInset = 0.5;
    return inside.adjusted(kChartInset, kChartInset, -kChartInset, -kChartInset);
}

LabelSizes PoleLabelSizes(const QFont &font)
{
    LabelSizes sizes;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QSizeF text = TextSize(teamGLOBAL::DimensionName(Poles()[i].dimension), font);
        sizes[i] = QRectF(QPointF(), text).marginsAdded(kLabelPadding).size();
    }
    return sizes;
}

// The same arithmetic, in the same order, as the chart's own value axes, so
// the window's items meet the chart's lines to the last bit.
QPointF ToPosition(const QRectF &plot, const QPointF &value)
{
    const qreal deltaX = plot.width() / (2 * kAxisLimit);
    const qreal deltaY = plot.height() / (2 * kAxisLimit);
    const qreal x = (value.x() + kAxisLimit) * deltaX;
    const qreal y = (value.y() + kAxisLimit) * -deltaY + plot.height();
    return plot.topLeft() + QPointF(x, y);
}

// Every diamond a score up to the highest can draw lies inside the diamond
// of the highest scores, so that one is avoided with its inside.
QPainterPath LinesToAvoid(const QRectF &plot)
{
    auto at = [&plot](qreal x, qreal y) { return ToPosition(plot, QPointF(x, y)); };
    QPainterPath lines;
    for (int n = 1; n < kFirstDiamondSeries; ++n) {
        const QList<QPointF> points = FixedPoints(n);
        if (points.size() < 2)
            continue;
        lines.moveTo(at(points.first().x(), points.first().y()));
        lines.lineTo(at(points.last().x(), points.last().y()));
    }
    const qreal h = kHighestScore;
    QPolygonF outerDiamond{at(0, h), at(h, 0), at(0, -h), at(-h, 0)};
    outerDiamond << outerDiamond.first();
    lines.addPolygon(outerDiamond);
    QPainterPathStroker stroker;
    constexpr qreal kLineWidth = 2;  // the widest line drawn
    constexpr qreal kAir = 3;        // pixels on each side of a line, beyond its own width
    stroker.setWidth(kLineWidth + 2 * kAir);
    QPainterPath inside;
    inside.addPolygon(outerDiamond);
    return stroker.createStroke(lines).united(inside);
}

// The place nearest to the design's that is clear of every line: a little
// higher, a little lower, then further away.
LabelBoxes FindLabelBoxes(const QRectF &plot, const LabelSizes &sizes)
{
    const QPainterPath avoid = LinesToAvoid(plot);
    constexpr int kFurthestStep = 100;
    LabelBoxes boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QSizeF size = sizes[i];
        const QPointF point = ToPosition(plot, Poles()[i].at);
        auto boxAt = [&](qreal offset) {
            const QPointF topLeft(point.x() - size.width() / 2, point.y() - offset - size.height());
            return QRectF(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), size);
        };
        QRectF placed = boxAt(kDesignLabelOffset);
        for (int step = 1; step < kFurthestStep && avoid.intersects(placed); ++step) {
            placed = boxAt(kDesignLabelOffset + step);
            if (avoid.intersects(placed))
                placed = boxAt(kDesignLabelOffset - step);
        }
        boxes[i] = placed;
    }
    // "Distanz" and "Nähe" face each other across the cross: one height for
    // both, the higher one's.
    auto facesAcross = [](std::size_t i) {
        return Poles()[i].dimension == Dimension::Distanz || Poles()[i].dimension == Dimension::Naehe;
    };
    qreal top = std::numeric_limits<qreal>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (facesAcross(i))
            top = std::min(top, boxes[i].top());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (facesAcross(i))
            boxes[i].moveTop(top);
    return boxes;
}

const LabelBoxes &LabelPlaces::For(const QRectF &plot) const
{
    // The plot's rectangle, then each label's width and height. Charts are
    // drawn on the GUI thread only.
    std::vector<qreal> key{plot.x(), plot.y(), plot.width(), plot.height()};
    for (const QSizeF &size : m_sizes)
        key.insert(key.end(), {size.width(), size.height()});
    static std::map<std::vector<qreal>, LabelBoxes> found;
    auto place = found.find(key);
    if (place == found.end())
        place = found.emplace(std::move(key), FindLabelBoxes(plot, m_sizes)).first;
    return place->second;
}

}  // namespace profilechart
