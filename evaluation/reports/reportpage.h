// What every page of Verrant's PDF reports is made of: type, headings, the
// footer, table rows and the chart drawn as the window draws it, in points
// (1/72 inch) on a painter scaled to them. The team report, the combined
// report and the comparison all draw with these, so they look alike.
#pragma once

#include "chartlayout.h"
#include "memberstyle.h"
#include "scoretable.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace verrant::reportpage {

inline constexpr qreal kPointsPerInch = 72;
inline constexpr qreal kGap = 14;  // between the blocks of a page
inline constexpr qreal kHeadingSize = 16;
inline constexpr qreal kTextSize = 10;
inline constexpr qreal kSmallSize = 8;
inline constexpr qreal kRowHeight = 16;     // of a score table
inline constexpr qreal kLegendSample = 22;  // length of a legend's line sample
inline constexpr qreal kFooterHeight = 30;
inline const QColor kText(Qt::black);
inline const QColor kRule(0xA0, 0xA0, 0xA0);
inline const QColor kTeamRowShade(0xEE, 0xEE, 0xF6);

QFont ReportFont(qreal size, bool bold = false);

// Text that is wider than its room goes on at the same size on the next
// line, between words where it can, within a word (a long name without
// blanks) where it must: a name is never made smaller nor cut.
QTextOption WrappingOption(Qt::Alignment alignment);
// The height `text` takes in `width` in `font`, wrapped so; at least one line.
qreal WrappedHeight(const QString &text, const QFont &font, qreal width);
// Draws `text` wrapped from `topLeft` in `width` and returns its height.
qreal DrawWrapped(QPainter &painter, const QPointF &topLeft, qreal width, const QString &text, const QFont &font,
                  Qt::Alignment alignment = Qt::AlignLeft);

// "09.03.2026".
QString GermanDate(const QDate &date);
// The name of the file at `path`, without its folder, as every report
// shows it: through teamGLOBAL::ShownText, so that a name holding U+202E
// cannot turn the heading around it back to front.
QString ShownFileName(const QString &path);

// What sits on each corner of a diamond (memberstyle.h), so that diamonds
// of the same colour in grey print are still told apart.
using verrant::Marker;

struct Diamond {
    chart::Scores scores;
    QColor colour;
    qreal width;        // in the chart's pixels
    bool band = false;  // a broad band with rounded corners, not the window's four edges
    Qt::PenStyle style = Qt::SolidLine;
    Marker marker = Marker::None;
};

using verrant::kMemberLineWidth;
using verrant::kTeamBandWidth;

// The team's average drawn underneath the members as a broad band of the
// window's navy, so that a member with the same profile (always so in a
// team of one) neither hides it nor is hidden by it.
QColor TeamBandColour(const ChartLayout &chart);
Diamond TeamBand(const ChartLayout &chart, const chart::Scores &scores);

// Member m's diamond among the others, in its style (MemberStyleOf).
Diamond MemberDiamond(int member, const chart::Scores &scores);

// "30 von 32".
QString AnsweredText(const ScoreRow &row);
QString AnsweredText(int answered, int questions);

// A marker of `size` (its width) centred on `centre`, filled with `colour`.
void DrawMarker(QPainter &painter, Marker marker, const QPointF &centre, qreal size, const QColor &colour);

// The chart as the window draws it, scaled by `scale` from `topLeft`:
// background, cross and ticks, the diamonds in the order given, pole labels,
// title lines and the single-line border.
void DrawChart(QPainter &painter, const ChartLayout &chart, const QPointF &topLeft, qreal scale,
               const QList<Diamond> &diamonds);

// The largest scale that fits the chart into `room`, never above the
// window's own size.
qreal ChartScale(const ChartLayout &chart, const QSizeF &room);

// A line sample of a diamond for a legend, from `left` at height `y`.
void DrawLegendSample(QPainter &painter, const Diamond &diamond, qreal left, qreal y, qreal chartScale);

// A bold heading and a line below it at the page's top, each wrapped when
// long; returns where the next block begins.
qreal PaintHeading(QPainter &painter, const QRectF &page, const QString &heading, const QString &subline);

// The bottom of what a page may fill above its footer.
inline qreal ContentBottom(const QRectF &page) { return page.bottom() - kFooterHeight; }

// A member's page below its heading at `top`: the member's chart as large as
// fits, centred, and under it one line of the scores and the answered count.
void PaintMemberChart(QPainter &painter, const QRectF &page, qreal top, const ChartLayout &chart, const ScoreRow &row);

// `left` (what the report is of, and the day) and the page's number on one
// line, the publisher below.
void PaintFooter(QPainter &painter, const QRectF &page, const QString &left, int pageNumber, int pageCount);

// One table row from `left`: texts left-aligned, from `firstNumberColumn` on
// right-aligned, a long text wrapped onto further lines; returns the row's
// height (kRowHeight for a row of one line).
qreal PaintRow(QPainter &painter, qreal left, const QList<QString> &cells, const QList<qreal> &widths, qreal top,
               bool bold, int firstNumberColumn);
// The height PaintRow gives the row, without painting it.
qreal RowHeight(const QList<QString> &cells, const QList<qreal> &widths, bool bold);

// Paints `pageCount` pages onto `device` in the page size and margins it
// has, each by `paintPage` (index from 0) onto a painter scaled to points,
// the page's printable area given in points. False when the device cannot be
// painted on.
using PagePainter = std::function<void(QPainter &painter, const QRectF &page, int index)>;
bool PaintPages(QPagedPaintDevice *device, int pageCount, const PagePainter &paintPage);

}  // namespace verrant::reportpage
