/*
 * Draws the building blocks of a report page and runs the loop that paints the pages. PaintPages
 * scales the painter so that one unit is a point, and the other functions count on that scale.
 * Chart layouts are in window pixels; DrawChart maps them to the page with a scale from
 * ChartScale. Measuring and drawing share WrappedHeight, so a block takes the height that was
 * reserved for it. Several functions leave their pen or font set on the painter, so callers set
 * their own before drawing.
 */
#include "reportpage.h"

#include "branding.h"
#include "profilechart.h"
#include "teamglobal.h"

#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace verrant::reportpage {

namespace {

constexpr qreal kMarkerSize = 9;  // in the chart's pixels, across

// The scores become corners in the plot's own coordinates first, and the layout then turns these
// into chart pixels.
QPolygonF DiamondCorners(const ChartLayout &chart, const chart::Scores &scores)
{
    QPolygonF corners;
    for (const QPointF &corner : profilechart::DiamondCorners(profilechart::ToDiamondScores(scores)))
        corners << chart.toPixels(corner);
    return corners;
}

void DrawDiamond(QPainter &painter, const ChartLayout &chart, const Diamond &diamond)
{
    const QPolygonF corners = DiamondCorners(chart, diamond.scores);
    // The polygon is only outlined, because DrawChart has cleared the brush. A band ends here and
    // gets no markers.
    if (diamond.band) {
        painter.setPen(QPen(diamond.colour, diamond.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(corners);
        return;
    }
    // Four separate edges with flat ends, as the window's series draw them:
    // no mitred tip reaches past a corner. A dashed edge starts with a dash
    // at its first corner, so every corner is drawn.
    painter.setPen(QPen(diamond.colour, diamond.width, diamond.style, Qt::FlatCap));
    // The remainder closes the shape: after the last corner comes corner 0 again.
    for (qsizetype i = 0; i < corners.size(); ++i)
        painter.drawLine(corners[i], corners[(i + 1) % corners.size()]);
    // Drawn after all four edges, so that no edge crosses a marker.
    for (const QPointF &corner : corners)
        DrawMarker(painter, diamond.marker, corner, kMarkerSize, diamond.colour);
}

}  // namespace

// The qualifier picks the function that takes a colour; this one hides it inside the namespace.
QColor TeamBandColour(const ChartLayout &chart) { return verrant::TeamBandColour(chart.diamondColour); }

Diamond TeamBand(const ChartLayout &chart, const chart::Scores &scores)
{
    return {scores, TeamBandColour(chart), kTeamBandWidth, true};
}

Diamond MemberDiamond(int member, const chart::Scores &scores)
{
    const MemberStyle style = MemberStyleOf(member);
    return {scores, style.colour, kMemberLineWidth, false, style.line, style.marker};
}

QString AnsweredText(int answered, int questions) { return QStringLiteral("%1 von %2").arg(answered).arg(questions); }

QString AnsweredText(const ScoreRow &row) { return AnsweredText(row.answered, row.questions); }

QFont ReportFont(qreal size, bool bold)
{
    QFont font = platform::ArialFont(1, bold);
    // Replaces the size of 1 passed above. With the painter scaled to points, a font pixel is one
    // point on paper. A size of 0.4 would round to 0, which Qt does not accept, hence the lower
    // limit of 1.
    font.setPixelSize(std::max(1, qRound(size)));
    return font;
}

QTextOption WrappingOption(Qt::Alignment alignment)
{
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

qreal WrappedHeight(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(WrappingOption(Qt::AlignLeft));
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read and the next line is created.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return std::max(QFontMetricsF(font).height(), height);
}

qreal DrawWrapped(QPainter &painter, const QPointF &topLeft, qreal width, const QString &text, const QFont &font,
                  Qt::Alignment alignment)
{
    painter.setFont(font);
    // Measured left-aligned whatever the alignment drawn, since alignment moves the lines but does
    // not change where they break. The pen is the caller's.
    const qreal height = WrappedHeight(text, font, width);
    painter.drawText(QRectF(topLeft, QSizeF(width, height)), text, WrappingOption(alignment | Qt::AlignTop));
    return height;
}

QString GermanDate(const QDate &date) { return QLocale(QLocale::German).toString(date, QStringLiteral("dd.MM.yyyy")); }

QString ShownFileName(const QString &path) { return teamGLOBAL::ShownText(QFileInfo(path).fileName()); }

void DrawMarker(QPainter &painter, Marker marker, const QPointF &centre, qreal size, const QColor &colour)
{
    if (marker == Marker::None)
        return;
    // Saved and restored so that the cleared brush survives for the next diamond; otherwise a band
    // drawn later would be filled with the marker's colour.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(verrant::MarkerPath(marker, centre, size));
    painter.restore();
}

void DrawChart(QPainter &painter, const ChartLayout &chart, const QPointF &topLeft, qreal scale,
               const QList<Diamond> &diamonds)
{
    painter.save();
    // Moving before scaling keeps topLeft in page points. With topLeft at (100, 50) and scale 0.5,
    // chart pixel (20, 20) lands at (110, 60).
    painter.translate(topLeft);
    painter.scale(scale, scale);
    const QRectF whole(QPointF(0, 0), chart.size);
    painter.fillRect(whole, chart.background);
    painter.setPen(chart.markColour);
    for (const ChartText &mark : chart.scaleMarks) {
        painter.setFont(mark.font);
        painter.drawText(mark.box, Qt::AlignCenter | Qt::TextDontClip, mark.text);
    }
    for (const ChartLine &line : chart.fixedLines) {
        painter.setPen(QPen(line.colour, 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(chart.toPixels(line.line.p1()), chart.toPixels(line.line.p2()));
    }
    painter.setBrush(Qt::NoBrush);
    for (const Diamond &diamond : diamonds)
        DrawDiamond(painter, chart, diamond);
    for (const ChartText &label : chart.poleLabels) {
        // The labels come after the diamonds and clear their box first, so a line running through
        // it does not make the text hard to read.
        painter.fillRect(label.box, chart.background);
        painter.setPen(kText);
        painter.setFont(label.font);
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    }
    painter.setPen(chart.titleColour);
    for (const ChartText &line : chart.title) {
        painter.setFont(line.font);
        painter.drawText(line.box, Qt::AlignCenter | Qt::TextDontClip, line.text);
    }
    painter.setPen(QPen(kText, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path; moved in by half a pixel, the border stays
    // wholly inside the chart's area.
    painter.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// The tightest limit wins, so the proportions are kept. A chart of 600 by 500 in a room of 300 by
// 400 gives 0.5, 0.8 and 1, hence 0.5.
qreal ChartScale(const ChartLayout &chart, const QSizeF &room)
{
    constexpr qreal kLargestChartScale = 1;  // a chart is never drawn larger than on screen
    return std::min({room.width() / chart.size.width(), room.height() / chart.size.height(), kLargestChartScale});
}

void DrawLegendSample(QPainter &painter, const Diamond &diamond, qreal left, qreal y, qreal chartScale)
{
    // The legend is drawn outside DrawChart's scaling, so line width and marker size are scaled
    // here to match the diamonds in the chart.
    painter.setPen(QPen(diamond.colour, diamond.width * chartScale, diamond.style, Qt::FlatCap));
    painter.drawLine(QPointF(left, y), QPointF(left + kLegendSample, y));
    DrawMarker(painter, diamond.marker, QPointF(left + kLegendSample / 2, y), kMarkerSize * chartScale, diamond.colour);
}

void PaintMemberChart(QPainter &painter, const QRectF &page, qreal top, const ChartLayout &chart, const ScoreRow &row)
{
    const QFont scoreFont = ReportFont(kTextSize + 1);
    const qreal scoreLine = QFontMetricsF(scoreFont).height();
    // The score line and the gap above it are set aside first, so the line under the largest
    // possible chart still ends above the footer.
    const qreal scale = ChartScale(chart, QSizeF(page.width(), ContentBottom(page) - top - kGap - scoreLine));
    const qreal left = page.left() + (page.width() - chart.size.width() * scale) / 2;
    // A single diamond in the layout's own colour and width, with the defaults of a solid line and
    // no markers, as there are no others to tell it from.
    DrawChart(painter, chart, QPointF(left, top), scale, {{row.scores, chart.diamondColour, chart.diamondWidth}});
    QStringList scores = chart::ScoreLines(row.scores);
    scores << QStringLiteral("Beantwortet: %1").arg(AnsweredText(row));
    painter.setPen(kText);
    painter.setFont(scoreFont);
    painter.drawText(QRectF(page.left(), top + chart.size.height() * scale + kGap, page.width(), scoreLine),
                     Qt::AlignHCenter | Qt::AlignVCenter, scores.join(QStringLiteral("   ·   ")));
}

qreal PaintHeading(QPainter &painter, const QRectF &page, const QString &heading, const QString &subline)
{
    painter.setPen(kText);
    const qreal headingHeight =
        DrawWrapped(painter, page.topLeft(), page.width(), heading, ReportFont(kHeadingSize, true));
    const qreal sublineTop = page.top() + headingHeight + 2;
    const qreal sublineHeight =
        DrawWrapped(painter, QPointF(page.left(), sublineTop), page.width(), subline, ReportFont(kTextSize));
    return sublineTop + sublineHeight + kGap;
}

void PaintFooter(QPainter &painter, const QRectF &page, const QString &left, int pageNumber, int pageCount)
{
    // With a footer of 30 and a gap of 14 the rule lies 23 points above the page's bottom, 7 below
    // ContentBottom, which leaves room for two small lines of text.
    const qreal top = page.bottom() - kFooterHeight + kGap / 2;
    painter.setPen(QPen(kRule, 0.5));
    painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
    const QFont font = ReportFont(kSmallSize);
    const qreal line = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.setPen(kText);
    const QRectF first(page.left(), top + 2, page.width(), line);
    painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(first, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Seite %1 von %2").arg(pageNumber).arg(pageCount));
    painter.drawText(first.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, platform::FooterText());
}

namespace {

// Taken off twice from a column's width, alike in RowHeight and PaintRow, so that both wrap the
// text at the same place.
constexpr qreal kCellPadding = 4;  // left and right of a cell's text

// The space a row keeps above and below its text: a row of one line is
// kRowHeight high.
qreal RowMargin(bool bold) { return (kRowHeight - QFontMetricsF(ReportFont(kTextSize, bold)).height()) / 2; }

}  // namespace

qreal RowHeight(const QList<QString> &cells, const QList<qreal> &widths, bool bold)
{
    const QFont font = ReportFont(kTextSize, bold);
    qreal text = QFontMetricsF(font).height();
    for (qsizetype i = 0; i < cells.size(); ++i)
        text = std::max(text, WrappedHeight(cells[i], font, widths[i] - 2 * kCellPadding));
    // The tallest cell sets the height. For a line height h, one line gives h + (16 - h) = 16, and
    // two lines give 16 + h.
    return text + 2 * RowMargin(bold);
}

// Cells start at the same top, so a short cell beside a wrapped one stays level with its first
// line. `left` is a copy that moves on by each column's width; `widths` needs an entry for each
// cell.
qreal PaintRow(QPainter &painter, qreal left, const QList<QString> &cells, const QList<qreal> &widths, qreal top,
               bool bold, int firstNumberColumn)
{
    painter.setPen(kText);
    const QFont font = ReportFont(kTextSize, bold);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const Qt::Alignment side = i >= firstNumberColumn ? Qt::AlignRight : Qt::AlignLeft;
        DrawWrapped(painter, QPointF(left + kCellPadding, top + RowMargin(bold)), widths[i] - 2 * kCellPadding,
                    cells[i], font, side);
        left += widths[i];
    }
    return RowHeight(cells, widths, bold);
}

bool PaintPages(QPagedPaintDevice *device, int pageCount, const PagePainter &paintPage)
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Device dots per point: at 1200 dpi about 16.67. Dividing the device's width and height by it
    // gives the page in the units the scaled painter uses.
    const qreal unit = device->logicalDpiX() / kPointsPerInch;
    painter.scale(unit, unit);
    const QRectF page(0, 0, device->width() / unit, device->height() / unit);
    for (int index = 0; index < pageCount; ++index) {
        // Beginning to paint already opens the first page, so a new one is asked for only between
        // pages and no blank page is added.
        if (index > 0)
            device->newPage();
        paintPage(painter, page, index);
    }
    return painter.end();
}

}  // namespace verrant::reportpage
