/*
 * Turns a team's data into a TeamReport and paints it as one team page followed by a page for each
 * member. MakeTeamReport does the scoring and chart layout up front, so the painting only reads
 * finished rows and layouts. ReportPdf and both forms of WriteReport end in PaintReport, which
 * maps page 0 to the team and page n to member n - 1. The rows hold the members first and the team
 * last, and the painting code depends on that order. Table heights are measured before anything is
 * drawn, because the chart gets the room that the table leaves.
 */
#include "report.h"

#include "branding.h"
#include "profilechart.h"
#include "reportoutput.h"
#include "reportpage.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace verrant {

namespace {

using namespace reportpage;

// In points, and taken off the page width before the chart is scaled. A page 510 points wide
// leaves 510 - 150 - 14 = 346 for the chart.
constexpr qreal kLegendWidth = 150;  // beside the team chart

// A member without a name is titled by the view's name alone, so that no colon is left hanging.
QString MemberTitle(const ScoreRow &row)
{
    return row.name.isEmpty() ? ViewName(row) : ViewName(row) + QStringLiteral(": ") + row.name;
}

// Below a member's entry: the name, and that nothing was answered, since
// such a member's diamond is a single point in the centre.
QString LegendNote(const ScoreRow &row)
{
    // An answered member without a name yields an empty note, for which PaintLegend draws no
    // second line.
    if (row.answered > 0)
        return row.name;
    const QString none = QStringLiteral("keine Antworten");
    return row.name.isEmpty() ? none : row.name + QStringLiteral(" (") + none + QLatin1Char(')');
}

// Paints one page and is then dropped; PaintReport makes a new one for each page. It keeps
// references to the painter and the report, so both must outlive it.
class ReportPainter {
public:
    ReportPainter(QPainter &painter, const TeamReport &report, const QRectF &page)
        : m_painter(painter), m_report(report), m_page(page)
    { }

    void PaintTeamPage();
    void PaintMemberPage(int index);
    void PaintFooter(int pageNumber)
    {
        // The qualifier is needed because the member function of the same name hides the one in
        // reportpage. Both texts go into a single arg call, so a "%2" inside a file name is not
        // taken for the date's place.
        reportpage::PaintFooter(
            m_painter, m_page,
            QStringLiteral("%1   ·   %2").arg(ShownFileName(m_report.dataFile), GermanDate(m_report.date)), pageNumber,
            PageCount(m_report));
    }

private:
    qreal PaintHeading(const QString &heading, const QString &subline)
    {
        return reportpage::PaintHeading(m_painter, m_page, heading, subline);
    }
    void PaintLegend(const QPointF &topLeft, qreal chartScale);
    void PaintScoreTable(const QRectF &area);
    // Texts left-aligned, numbers right-aligned in their columns.
    qreal PaintRow(const QList<QString> &cells, const QList<qreal> &widths, qreal top, bool bold)
    {
        // The view and name cells, 0 and 1, are texts; the scores and the answered count follow
        // from cell 2 on.
        constexpr int kFirstNumberColumn = 2;
        return reportpage::PaintRow(m_painter, m_page.left(), cells, widths, top, bold, kFirstNumberColumn);
    }
    QList<qreal> ColumnWidths() const;
    qreal TableHeight() const;
    QList<QString> HeaderCells() const;
    QList<QString> RowCells(const ScoreRow &row) const;
    qreal ContentBottom() const { return reportpage::ContentBottom(m_page); }

    QPainter &m_painter;
    const TeamReport &m_report;
    QRectF m_page;  // the page's printable area, in points
};

// Lays the page out from the top: heading, then the chart with the legend beside it, then the
// table. The table's height is known before the chart is scaled, so a table with more rows can
// make the chart smaller but is not itself squeezed.
void ReportPainter::PaintTeamPage()
{
    // The last row is the team's and is not counted as a member.
    const int members = int(m_report.rows.size()) - 1;
    const qreal top = PaintHeading(QStringLiteral("Teambericht"),
                                   QStringLiteral("Datei: %1   ·   Anzahl der Teammitglieder: %2")
                                       .arg(ShownFileName(m_report.dataFile))
                                       .arg(members));
    const QSizeF room(m_page.width() - kLegendWidth - kGap, ContentBottom() - top - kGap - TableHeight());
    const ChartLayout &chart = m_report.teamChart;
    const qreal scale = ChartScale(chart, room);
    // The team's average underneath as a broad band of the window's navy,
    // so that a member with the same profile (always so in a team of one)
    // neither hides it nor is hidden by it; the members on top.
    QList<Diamond> diamonds{TeamBand(chart, m_report.rows.constLast().scores)};
    // The loop index only finds the row; colour, line style and marker follow the row's own member
    // number, as they do in the legend.
    for (int i = 0; i < members; ++i)
        diamonds.append(MemberDiamond(m_report.rows[i].member, m_report.rows[i].scores));
    DrawChart(m_painter, chart, QPointF(m_page.left(), top), scale, diamonds);
    // The legend starts level with the plot area. The plot's top is in chart pixels, so it is
    // scaled before it is added to a position in points.
    PaintLegend(QPointF(m_page.left() + chart.size.width() * scale + kGap, top + chart.plot.top() * scale), scale);
    const qreal tableTop = top + chart.size.height() * scale + kGap;
    PaintScoreTable(QRectF(m_page.left(), tableTop, m_page.width(), TableHeight()));
}

// One entry per diamond: a line sample in its colour, line style and
// marker, the view's name and, below it, the member's name, wrapped when
// long; every entry in the same size.
void ReportPainter::PaintLegend(const QPointF &topLeft, qreal chartScale)
{
    const QFont viewFont = ReportFont(kTextSize, true);
    const QFont nameFont = ReportFont(kTextSize);
    const qreal lineHeight = QFontMetricsF(viewFont).height();
    const qreal textLeft = topLeft.x() + kLegendSample + 6;
    const qreal textWidth = m_page.right() - textLeft;
    qreal y = topLeft.y();
    for (const ScoreRow &row : m_report.rows) {
        const bool team = row.member == 0;
        // Built by the same functions as the diamonds in the chart, so a change of style there
        // reaches the legend too.
        const Diamond sample = team ? TeamBand(m_report.teamChart, row.scores) : MemberDiamond(row.member, row.scores);
        DrawLegendSample(m_painter, sample, topLeft.x(), y + lineHeight / 2, chartScale);
        // Set again for each entry, since DrawLegendSample leaves the painter with the diamond's
        // coloured pen.
        m_painter.setPen(kText);
        y += DrawWrapped(m_painter, QPointF(textLeft, y), textWidth, ViewName(row), viewFont);
        const QString second = team ? QStringLiteral("Durchschnitt") : LegendNote(row);
        if (!second.isEmpty())
            y += DrawWrapped(m_painter, QPointF(textLeft, y), textWidth, second, nameFont);
        y += lineHeight / 2;
    }
}

// The name column takes what the fixed columns leave: on a page 510 points wide with four
// dimensions, 510 - 84 - 4 * 50 - 72 = 154 points. The list needs one width per cell, in the order
// of HeaderCells and RowCells; a further dimension needs a further entry here.
QList<qreal> ReportPainter::ColumnWidths() const
{
    constexpr qreal kViewColumn = 84;
    constexpr qreal kScoreColumn = 50;
    constexpr qreal kAnsweredColumn = 72;
    const qreal name = m_page.width() - kViewColumn - teamGLOBAL::kDimensions * kScoreColumn - kAnsweredColumn;
    return {kViewColumn, name, kScoreColumn, kScoreColumn, kScoreColumn, kScoreColumn, kAnsweredColumn};
}

QList<QString> ReportPainter::HeaderCells() const
{
    QList<QString> header{QStringLiteral("Ansicht"), QStringLiteral("Name")};
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        header << teamGLOBAL::DimensionName(dimension);
    header << QStringLiteral("Beantwortet");
    return header;
}

// The cells stand in the order of HeaderCells, with the scores taken in kDimensionOrder in both,
// so each score falls under its own heading.
QList<QString> ReportPainter::RowCells(const ScoreRow &row) const
{
    QList<QString> cells{ViewName(row), row.member == 0 ? QStringLiteral("Durchschnitt") : row.name};
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        cells << QString::number(row.scores[std::size_t(dimension)]);
    cells << AnsweredText(row);
    return cells;
}

// A long name takes a second line, so the table is as high as its rows.
qreal ReportPainter::TableHeight() const
{
    // Header and team row are measured in bold, just as PaintScoreTable paints them. Bold text may
    // wrap earlier, so a different choice here would give the chart the wrong amount of room.
    const QList<qreal> widths = ColumnWidths();
    qreal height = RowHeight(HeaderCells(), widths, true);
    for (const ScoreRow &row : m_report.rows)
        height += RowHeight(RowCells(row), widths, row.member == 0);
    return height;
}

// The four scores of every member and of the team, with the answers given.
void ReportPainter::PaintScoreTable(const QRectF &area)
{
    const QList<qreal> widths = ColumnWidths();
    qreal top = area.top() + PaintRow(HeaderCells(), widths, area.top(), true);
    m_painter.setPen(QPen(kText, 0.8));
    m_painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    for (const ScoreRow &row : m_report.rows) {
        const bool team = row.member == 0;
        const QList<QString> cells = RowCells(row);
        // Measured before the row is painted, because the shade has to lie under the text and
        // needs the row's full height.
        const qreal height = RowHeight(cells, widths, team);
        if (team)
            m_painter.fillRect(QRectF(area.left(), top, area.width(), height), kTeamRowShade);
        top += PaintRow(cells, widths, top, team);
        // PaintRow leaves the text colour in the pen, so the thin grey rule sets its own each
        // time.
        m_painter.setPen(QPen(kRule, 0.5));
        m_painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    }
}

// The index counts member rows from 0. It fits both lists because the team's row comes last and
// has no entry in memberCharts.
void ReportPainter::PaintMemberPage(int index)
{
    const ScoreRow &row = m_report.rows.at(index);
    const qreal top = PaintHeading(MemberTitle(row), QStringLiteral("Datei: %1").arg(ShownFileName(m_report.dataFile)));
    PaintMemberChart(m_painter, m_page, top, m_report.memberCharts.at(index), row);
}

// The PDF's title: the report of which file.
QString ReportTitle(const TeamReport &report)
{
    return QStringLiteral("Teambericht %1").arg(ShownFileName(report.dataFile));
}

}  // namespace

TeamReport MakeTeamReport(const teamGLOBAL::TTeamData &team, const QString &dataFile, const QDate &date)
{
    TeamReport report;
    report.dataFile = dataFile;
    report.date = date;
    report.rows = ScoreRows(team);
    report.teamChart = LayOutChart(team, 0);
    // The team's row has member number 0 and is passed over, its chart being teamChart. The charts
    // are appended in row order, which lets PaintMemberPage use one index for both lists.
    for (const ScoreRow &row : report.rows)
        if (row.member >= 1)
            report.memberCharts.append(LayOutChart(team, row.member));
    return report;
}

// Five member charts give six pages. The footer's "von" number comes from here as well, so it
// agrees with the pages painted.
int PageCount(const TeamReport &report) { return 1 + int(report.memberCharts.size()); }

bool PaintReport(QPagedPaintDevice *device, const TeamReport &report)
{
    // Page indexes start at 0 but printed numbers at 1: index 3 shows the chart at position 2 and
    // is numbered 4.
    return PaintPages(device, PageCount(report), [&report](QPainter &painter, const QRectF &page, int index) {
        ReportPainter pages(painter, report, page);
        if (index == 0)
            pages.PaintTeamPage();
        else
            pages.PaintMemberPage(index - 1);
        pages.PaintFooter(index + 1);
    });
}

QByteArray ReportPdf(const TeamReport &report, const QPageLayout &layout)
{
    return PdfOfPages(layout, ReportTitle(report),
                      [&report](QPagedPaintDevice *device) { return PaintReport(device, report); });
}

bool WriteReport(const TeamReport &report, const QString &path, QString *errorText)
{
    return WriteReport(report, ReportFileLayout(), path, errorText);
}

bool WriteReport(const TeamReport &report, const QPageLayout &layout, const QString &path, QString *errorText)
{
    return WritePdf(
        path, ReportTitle(report), layout, [&report](QPagedPaintDevice *device) { return PaintReport(device, report); },
        errorText);
}

}  // namespace verrant
