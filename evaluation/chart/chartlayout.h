// The chart of a view as plain drawing data: where the chart window puts its
// plot, cross, ticks, title lines and pole labels, so that the report draws
// the same chart with a painter of its own, at any size, as vectors.
#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace verrant {

struct ChartText {
    QString text;
    QRectF box;  // in the chart's pixels; the text sits centred in it
    QFont font;
};

struct ChartLine {
    QLineF line;  // in chart values
    QColor colour;
};

struct ChartLayout {
    QSizeF size;  // the chart's design size in pixels
    QRectF plot;  // the square plot, spanning -limit..limit on both axes
    qreal limit = 0;
    QColor background;
    QList<ChartLine> fixedLines;  // the cross and its ticks, one pixel wide
    QList<ChartText> title;       // the title's lines, top down
    QColor titleColour;
    QList<ChartText> poleLabels;  // each on a box of the background colour
    QList<ChartText> scaleMarks;  // under the lines
    QColor markColour;
    QColor diamondColour;
    qreal diamondWidth = 0;  // in pixels

    // Where a point in chart values lies in the chart's pixels.
    QPointF toPixels(const QPointF &value) const;
};

// The chart of `view` (a member 1..count, 0 = the whole team) of `team`,
// laid out as the chart window lays it out.
ChartLayout LayOutChart(const teamGLOBAL::TTeamData &team, int view);

}  // namespace verrant
