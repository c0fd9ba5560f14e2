#include "report.h"

#include "branding.h"
#include "profilechart.h"
#include "reportoutput.h"
#include "safefile.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace verrant {

namespace {

// The pages are laid out in points (1/72 inch), whatever the device's
// resolution; type sizes are given in points too.
constexpr qreal kPointsPerInch = 72;
constexpr qreal kGap = 14;  // between the blocks of a page
constexpr qreal kHeadingSize = 16;
constexpr qreal kTextSize = 10;
constexpr qreal kSmallSize = 8;
constexpr qreal kRowHeight = 16;     // of the score table
constexpr qreal kLegendWidth = 150;  // beside the team chart
constexpr qreal kLegendSample = 22;  // length of a legend's line sample
constexpr qreal kFooterHeight = 30;
constexpr qreal kLargestChartScale = 1;  // a chart is never drawn larger than on screen
constexpr qreal kMemberLineWidth = 2;
constexpr qreal kTeamBandWidth = 7;
constexpr qreal kTeamBandOpacity = 0.3;
const QColor kText(Qt::black);
const QColor kRule(0xA0, 0xA0, 0xA0);
const QColor kTeamRowShade(0xEE, 0xEE, 0xF6);

// The members' colours in the team chart; navy stays the team's.
const QColor kMemberColours[] = {
    QColor(0xD6, 0x27, 0x28),  // red
    QColor(0x2C, 0xA0, 0x2C),  // green
    QColor(0xFF, 0x7F, 0x0E),  // orange
    QColor(0x94, 0x67, 0xBD),  // violet
    QColor(0x17, 0xBE, 0xCF),  // cyan
    QColor(0x8C, 0x56, 0x4B),  // brown
    QColor(0xE3, 0x77, 0xC2),  // pink
    QColor(0xBC, 0xBD, 0x22),  // olive
    QColor(0x1F, 0x77, 0xB4),  // light blue
    QColor(0x00, 0x00, 0x00),  // black
    QColor(0x9E, 0xDA, 0xE5),  // pale cyan
    QColor(0xFF, 0xBB, 0x78),  // apricot
};
static_assert(std::size(kMemberColours) == teamGLOBAL::kMaxMembers);

QColor TeamBandColour(const ChartLayout &chart)
{
    QColor band = chart.diamondColour;
    band.setAlphaF(float(kTeamBandOpacity));
    return band;
}

QFont ReportFont(qreal size, bool bold = false)
{
    QFont font = platform::ArialFont(1, bold);
    font.setPixelSize(std::max(1, qRound(size)));
    return font;
}

// A font no wider than `width` for `text`: the given size, or smaller for a
// long name, so that no name is ever cut.
QFont FittingFont(const QString &text, qreal size, qreal width, bool bold = false)
{
    QFont font = ReportFont(size, bold);
    constexpr int kSmallest = 5;
    while (QFontMetricsF(font).horizontalAdvance(text) > width && font.pixelSize() > kSmallest)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QString MemberTitle(const ScoreRow &row)
{
    return row.name.isEmpty() ? ViewName(row) : ViewName(row) + QStringLiteral(": ") + row.name;
}

// Below a member's entry: the name, and that nothing was answered, since
// such a member's diamond is a single point in the centre.
QString LegendNote(const ScoreRow &row)
{
    if (row.answered > 0)
        return row.name;
    const QString none = QStringLiteral("keine Antworten");
    return row.name.isEmpty() ? none : row.name + QStringLiteral(" (") + none + QLatin1Char(')');
}

QString AnsweredText(const ScoreRow &row) { return QStringLiteral("%1 von %2").arg(row.answered).arg(row.questions); }

struct Diamond {
    verrant1::Scores scores;
    QColor colour;
    qreal width;        // in the chart's pixels
    bool band = false;  // a broad band with rounded corners, not the window's four edges
};

// The chart as the window draws it, scaled into `target` (its aspect kept):
// background, cross and ticks, the diamonds in the order given, pole labels,
// title lines and the single-line border.
void DrawChart(QPainter &painter, const ChartLayout &chart, const QPointF &topLeft, qreal scale,
               const QList<Diamond> &diamonds)
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(scale, scale);
    const QRectF whole(QPointF(0, 0), chart.size);
    painter.fillRect(whole, chart.background);
    for (const ChartLine &line : chart.fixedLines) {
        painter.setPen(QPen(line.colour, 1, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(chart.toPixels(line.line.p1()), chart.toPixels(line.line.p2()));
    }
    painter.setBrush(Qt::NoBrush);
    for (const Diamond &diamond : diamonds) {
        QPolygonF corners;
        for (const QPointF &corner : profilechart::DiamondCorners(profilechart::ToDiamondScores(diamond.scores)))
            corners << chart.toPixels(corner);
        if (diamond.band) {
            painter.setPen(QPen(diamond.colour, diamond.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolygon(corners);
            continue;
        }
        // Four separate edges with flat ends, as the window's series draw
        // them: no mitred tip reaches past a corner.
        painter.setPen(QPen(diamond.colour, diamond.width, Qt::SolidLine, Qt::FlatCap));
        for (qsizetype i = 0; i < corners.size(); ++i)
            painter.drawLine(corners[i], corners[(i + 1) % corners.size()]);
    }
    for (const ChartText &label : chart.poleLabels) {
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
    painter.drawRect(whole.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

// The largest scale that fits the chart into `room`, never above the
// window's own size.
qreal ChartScale(const ChartLayout &chart, const QSizeF &room)
{
    return std::min({room.width() / chart.size.width(), room.height() / chart.size.height(), kLargestChartScale});
}

class ReportPainter {
public:
    ReportPainter(QPainter &painter, const TeamReport &report, const QRectF &page)
        : m_painter(painter), m_report(report), m_page(page)
    { }

    void PaintTeamPage();
    void PaintMemberPage(int index);
    void PaintFooter(int pageNumber);

private:
    qreal PaintHeading(const QString &heading, const QString &subline);
    void PaintLegend(const QPointF &topLeft, qreal chartScale);
    void PaintScoreTable(const QRectF &area);
    void PaintRow(const QList<QString> &cells, const QList<qreal> &widths, qreal top, bool bold);
    QList<qreal> ColumnWidths() const;
    qreal TableHeight() const { return kRowHeight * qreal(m_report.rows.size() + 1); }
    qreal ContentBottom() const { return m_page.bottom() - kFooterHeight; }

    QPainter &m_painter;
    const TeamReport &m_report;
    QRectF m_page;  // the page's printable area, in points
};

// A bold heading and a line below it; returns where the next block begins.
qreal ReportPainter::PaintHeading(const QString &heading, const QString &subline)
{
    m_painter.setPen(kText);
    const QFont headingFont = FittingFont(heading, kHeadingSize, m_page.width(), true);
    m_painter.setFont(headingFont);
    const qreal headingHeight = QFontMetricsF(headingFont).height();
    m_painter.drawText(QRectF(m_page.left(), m_page.top(), m_page.width(), headingHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, heading);
    const QFont sublineFont = ReportFont(kTextSize);
    m_painter.setFont(sublineFont);
    const qreal sublineTop = m_page.top() + headingHeight + 2;
    const qreal sublineHeight = QFontMetricsF(sublineFont).height();
    m_painter.drawText(QRectF(m_page.left(), sublineTop, m_page.width(), sublineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, subline);
    return sublineTop + sublineHeight + kGap;
}

void ReportPainter::PaintTeamPage()
{
    const int members = int(m_report.rows.size()) - 1;
    const qreal top = PaintHeading(QStringLiteral("Teambericht"),
                                   QStringLiteral("Datei: %1   ·   Anzahl der Teammitglieder: %2")
                                       .arg(QFileInfo(m_report.dataFile).fileName())
                                       .arg(members));
    const QSizeF room(m_page.width() - kLegendWidth - kGap, ContentBottom() - top - kGap - TableHeight());
    const ChartLayout &chart = m_report.teamChart;
    const qreal scale = ChartScale(chart, room);
    // The team's average underneath as a broad band of the window's navy,
    // so that a member with the same profile (always so in a team of one)
    // neither hides it nor is hidden by it; the members on top.
    QList<Diamond> diamonds{{m_report.rows.constLast().scores, TeamBandColour(chart), kTeamBandWidth, true}};
    for (int i = 0; i < members; ++i)
        diamonds.append({m_report.rows[i].scores, MemberColour(m_report.rows[i].member), kMemberLineWidth});
    DrawChart(m_painter, chart, QPointF(m_page.left(), top), scale, diamonds);
    PaintLegend(QPointF(m_page.left() + chart.size.width() * scale + kGap, top + chart.plot.top() * scale), scale);
    const qreal tableTop = top + chart.size.height() * scale + kGap;
    PaintScoreTable(QRectF(m_page.left(), tableTop, m_page.width(), TableHeight()));
}

// One entry per diamond: a line sample in its colour, the view's name and,
// below it, the member's name.
void ReportPainter::PaintLegend(const QPointF &topLeft, qreal chartScale)
{
    const QFont viewFont = ReportFont(kTextSize, true);
    const qreal lineHeight = QFontMetricsF(viewFont).height();
    const qreal textLeft = topLeft.x() + kLegendSample + 6;
    const qreal textWidth = m_page.right() - textLeft;
    qreal y = topLeft.y();
    for (const ScoreRow &row : m_report.rows) {
        const bool team = row.member == 0;
        const QColor colour = team ? TeamBandColour(m_report.teamChart) : MemberColour(row.member);
        const qreal width = team ? kTeamBandWidth : kMemberLineWidth;
        m_painter.setPen(QPen(colour, width * chartScale, Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(QPointF(topLeft.x(), y + lineHeight / 2),
                           QPointF(topLeft.x() + kLegendSample, y + lineHeight / 2));
        m_painter.setPen(kText);
        m_painter.setFont(viewFont);
        m_painter.drawText(QRectF(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, ViewName(row));
        y += lineHeight;
        const QString second = team ? QStringLiteral("Durchschnitt") : LegendNote(row);
        if (!second.isEmpty()) {
            m_painter.setFont(FittingFont(second, kTextSize, textWidth));
            m_painter.drawText(QRectF(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, second);
            y += lineHeight;
        }
        y += lineHeight / 2;
    }
}

QList<qreal> ReportPainter::ColumnWidths() const
{
    constexpr qreal kViewColumn = 84;
    constexpr qreal kScoreColumn = 50;
    constexpr qreal kAnsweredColumn = 72;
    const qreal name = m_page.width() - kViewColumn - teamGLOBAL::kDimensions * kScoreColumn - kAnsweredColumn;
    return {kViewColumn, name, kScoreColumn, kScoreColumn, kScoreColumn, kScoreColumn, kAnsweredColumn};
}

// The four scores of every member and of the team, with the answers given.
void ReportPainter::PaintScoreTable(const QRectF &area)
{
    const QList<qreal> widths = ColumnWidths();
    QList<QString> header{QStringLiteral("Ansicht"), QStringLiteral("Name")};
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        header << teamGLOBAL::DimensionName(dimension);
    header << QStringLiteral("Beantwortet");
    PaintRow(header, widths, area.top(), true);
    m_painter.setPen(QPen(kText, 0.8));
    m_painter.drawLine(QPointF(area.left(), area.top() + kRowHeight), QPointF(area.right(), area.top() + kRowHeight));
    qreal top = area.top() + kRowHeight;
    for (const ScoreRow &row : m_report.rows) {
        const bool team = row.member == 0;
        if (team)
            m_painter.fillRect(QRectF(area.left(), top, area.width(), kRowHeight), kTeamRowShade);
        QList<QString> cells{ViewName(row), team ? QStringLiteral("Durchschnitt") : row.name};
        for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
            cells << QString::number(row.scores[std::size_t(dimension)]);
        cells << AnsweredText(row);
        PaintRow(cells, widths, top, team);
        top += kRowHeight;
        m_painter.setPen(QPen(kRule, 0.5));
        m_painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    }
}

// Texts left-aligned, numbers right-aligned in their columns.
void ReportPainter::PaintRow(const QList<QString> &cells, const QList<qreal> &widths, qreal top, bool bold)
{
    constexpr qreal kPadding = 4;
    constexpr int kFirstNumberColumn = 2;
    m_painter.setPen(kText);
    qreal left = m_page.left();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF cell(left + kPadding, top, widths[i] - 2 * kPadding, kRowHeight);
        m_painter.setFont(FittingFont(cells[i], kTextSize, cell.width(), bold));
        const Qt::Alignment side = i >= kFirstNumberColumn ? Qt::AlignRight : Qt::AlignLeft;
        m_painter.drawText(cell, side | Qt::AlignVCenter, cells[i]);
        left += widths[i];
    }
}

void ReportPainter::PaintMemberPage(int index)
{
    const ScoreRow &row = m_report.rows.at(index);
    const qreal top =
        PaintHeading(MemberTitle(row), QStringLiteral("Datei: %1").arg(QFileInfo(m_report.dataFile).fileName()));
    const QFont scoreFont = ReportFont(kTextSize + 1);
    const qreal scoreLine = QFontMetricsF(scoreFont).height();
    const ChartLayout &chart = m_report.memberCharts.at(index);
    const qreal scale = ChartScale(chart, QSizeF(m_page.width(), ContentBottom() - top - kGap - scoreLine));
    const qreal left = m_page.left() + (m_page.width() - chart.size.width() * scale) / 2;
    DrawChart(m_painter, chart, QPointF(left, top), scale, {{row.scores, chart.diamondColour, chart.diamondWidth}});

    QStringList scores = verrant1::ScoreLines(row.scores);
    scores << QStringLiteral("Beantwortet: %1").arg(AnsweredText(row));
    m_painter.setPen(kText);
    m_painter.setFont(scoreFont);
    m_painter.drawText(QRectF(m_page.left(), top + chart.size.height() * scale + kGap, m_page.width(), scoreLine),
                       Qt::AlignHCenter | Qt::AlignVCenter, scores.join(QStringLiteral("   ·   ")));
}

// The data file, the day and the page on one line, the publisher below.
void ReportPainter::PaintFooter(int pageNumber)
{
    const qreal top = m_page.bottom() - kFooterHeight + kGap / 2;
    m_painter.setPen(QPen(kRule, 0.5));
    m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    const QFont font = ReportFont(kSmallSize);
    const qreal line = QFontMetricsF(font).height();
    m_painter.setFont(font);
    m_painter.setPen(kText);
    const QRectF first(m_page.left(), top + 2, m_page.width(), line);
    m_painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("%1   ·   %2")
                           .arg(QFileInfo(m_report.dataFile).fileName(),
                                QLocale(QLocale::German).toString(m_report.date, QStringLiteral("dd.MM.yyyy"))));
    m_painter.drawText(first, Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Seite %1 von %2").arg(pageNumber).arg(PageCount(m_report)));
    m_painter.drawText(first.translated(0, line), Qt::AlignLeft | Qt::AlignVCenter, platform::FooterText());
}

}  // namespace

TeamReport MakeTeamReport(const teamGLOBAL::TTeamData &team, const QString &dataFile, const QDate &date)
{
    TeamReport report;
    report.dataFile = dataFile;
    report.date = date;
    report.rows = ScoreRows(team);
    report.teamChart = LayOutChart(team, 0);
    for (const ScoreRow &row : report.rows)
        if (row.member >= 1)
            report.memberCharts.append(LayOutChart(team, row.member));
    return report;
}

int PageCount(const TeamReport &report) { return 1 + int(report.memberCharts.size()); }

QColor MemberColour(int member) { return kMemberColours[std::size_t(member - 1) % std::size(kMemberColours)]; }

bool PaintReport(QPagedPaintDevice *device, const TeamReport &report)
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = device->logicalDpiX() / kPointsPerInch;
    painter.scale(unit, unit);
    const QRectF page(0, 0, device->width() / unit, device->height() / unit);
    ReportPainter pages(painter, report, page);
    pages.PaintTeamPage();
    pages.PaintFooter(1);
    for (int i = 0; i < int(report.memberCharts.size()); ++i) {
        device->newPage();
        pages.PaintMemberPage(i);
        pages.PaintFooter(i + 2);
    }
    return painter.end();
}

QPageLayout ReportFileLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kReportMarginMillimetres, kReportMarginMillimetres, kReportMarginMillimetres,
                                 kReportMarginMillimetres),
                       QPageLayout::Millimeter);
}

QByteArray ReportPdf(const TeamReport &report, const QPageLayout &layout)
{
    QBuffer pdfBytes;
    pdfBytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pdfBytes);
        pdf.setPageLayout(layout);
        pdf.setTitle(QStringLiteral("Teambericht %1").arg(QFileInfo(report.dataFile).fileName()));
        pdf.setCreator(QStringLiteral("Verrant %1").arg(QStringLiteral(QUILLON_VERSION)));
        if (!PaintReport(&pdf, report))
            return {};
    }  // the writer ends the document as it goes
    return pdfBytes.data();
}

bool WriteReportFile(QByteArrayView pdf, const QString &path, QString *errorText)
{
    // Whatever the name: the report is a new file that takes the name once
    // it is whole and on the disk; a link there is replaced, never followed.
    return safefile::ReplaceFile(path, pdf, {safefile::LinkAtName::Replace, QStringLiteral("Der Bericht")}, errorText);
}

bool WriteReport(const TeamReport &report, const QString &path, QString *errorText)
{
    return WriteReport(report, ReportFileLayout(), path, errorText);
}

bool WriteReport(const TeamReport &report, const QPageLayout &layout, const QString &path, QString *errorText)
{
    const QByteArray pdf = ReportPdf(report, layout);
    if (pdf.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Die Seiten lassen sich nicht zeichnen.");
        return false;
    }
    return WriteReportFile(pdf, path, errorText);
}

QString ReportFileName(const QString &dataFile, const QString &folder)
{
    const QString stem = verrant1::DataFileStem(dataFile) + QStringLiteral("-Bericht.pdf");
    if (folder.isEmpty())
        return stem;
    return QDir(folder).filePath(QFileInfo(stem).fileName());
}

}  // namespace verrant
