/*
 * Joins the members of several team files into one team and lays out, paints and writes its
 * report: a page for the whole team, then one for each member. CombineTeams fills the team record
 * and, in step with it, the two lists that lead from a member back to its file. MakeCombinedReport
 * computes the scores and charts from that, and CombinedPainter draws them page by page. Rows,
 * member charts and both lists share one order of members, and the team's own row comes after the
 * last member, so an index must be checked against it before it is used in the lists.
 */
#include "combinedreport.h"

#include "report.h"
#include "reportoutput.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace verrant {

using namespace reportpage;

namespace {

constexpr qreal kLegendWidth = 150;  // beside the team chart

QStringList FileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << ShownFileName(path);
    return names;
}

// Without a name the origin stands alone, so that no colon is left hanging: "b.dat, Teammitglied
// 2" as against "b.dat, Teammitglied 2: Anna".
QString MemberHeading(const CombinedTeam &combined, const ScoreRow &row)
{
    const QString origin = MemberOrigin(combined, row.member);
    return row.name.isEmpty() ? origin : origin + QStringLiteral(": ") + row.name;
}

// Made anew for each page by PaintCombinedReport. It holds references to the painter and the
// report, so both must outlive it.
class CombinedPainter {
public:
    CombinedPainter(QPainter &painter, const CombinedReport &report, const QRectF &page)
        : m_painter(painter), m_report(report), m_page(page)
    { }

    void PaintTeamPage();
    void PaintMemberPage(int index);
    void PaintFooter(int pageNumber)
    {
        reportpage::PaintFooter(m_painter, m_page,
                                QStringLiteral("Ein Team aus %1 Dateien   ·   %2")
                                    .arg(m_report.combined.files.size())
                                    .arg(GermanDate(m_report.date)),
                                pageNumber, PageCount(m_report));
    }

private:
    void PaintLegend(const QPointF &topLeft, qreal chartScale);
    qreal PaintScoreTable(qreal top);
    void PaintStatement(qreal top);
    // The last row is the team's, so five rows mean four members. Loops up to and including
    // Members() take in the team's row, loops that stop before it leave it out.
    int Members() const { return int(m_report.rows.size()) - 1; }
    qreal TableHeight() const;
    QList<qreal> ColumnWidths() const;
    static QList<QString> HeaderCells();
    QList<QString> RowCells(int index) const;
    // Room for three lines of text. PaintTeamPage sets it aside before it sizes the chart, and
    // PaintStatement draws into the same height.
    qreal StatementHeight() const { return 3 * QFontMetricsF(ReportFont(kTextSize)).height(); }

    QPainter &m_painter;
    const CombinedReport &m_report;
    QRectF m_page;
};

void CombinedPainter::PaintTeamPage()
{
    const CombinedTeam &combined = m_report.combined;
    const qreal top = PaintHeading(m_painter, m_page,
                                   QStringLiteral("Teambericht: ein Team aus %1 Dateien").arg(combined.files.size()),
                                   QStringLiteral("Dateien: %1   ·   Anzahl der Teammitglieder: %2")
                                       .arg(FileNames(combined.files).join(QStringLiteral(", ")))
                                       .arg(Members()));
    // What stands under the chart is measured first, because the chart gets the height that is
    // left: names that wrap make the table higher and the room for the chart smaller. The sum
    // follows the order of painting, so anything added to the page has to be added here too.
    const qreal below = kGap + TableHeight() + kGap + StatementHeight();
    const QSizeF room(m_page.width() - kLegendWidth - kGap, ContentBottom(m_page) - top - below);
    const ChartLayout &chart = m_report.teamChart;
    const qreal scale = ChartScale(chart, room);
    QList<Diamond> diamonds{TeamBand(chart, m_report.rows.constLast().scores)};
    for (int i = 0; i < Members(); ++i)
        diamonds.append(MemberDiamond(m_report.rows[i].member, m_report.rows[i].scores));
    DrawChart(m_painter, chart, QPointF(m_page.left(), top), scale, diamonds);
    // The legend starts level with the top of the plot inside the chart. Positions within the
    // chart need the same scale as the drawing to become positions on the page.
    PaintLegend(QPointF(m_page.left() + chart.size.width() * scale + kGap, top + chart.plot.top() * scale), scale);
    const qreal tableBottom = PaintScoreTable(top + chart.size.height() * scale + kGap);
    PaintStatement(tableBottom + kGap);
}

// One entry per diamond: its sample, where the member comes from and the
// name, wrapped when long; the team's band last.
void CombinedPainter::PaintLegend(const QPointF &topLeft, qreal chartScale)
{
    const QFont font = ReportFont(kTextSize);
    const QFont teamFont = ReportFont(kTextSize, true);
    const qreal lineHeight = QFontMetricsF(font).height();
    const qreal entryGap = lineHeight * 0.4;
    const qreal textLeft = topLeft.x() + kLegendSample + 6;
    const qreal textWidth = m_page.right() - textLeft;
    qreal y = topLeft.y();
    for (int i = 0; i <= Members(); ++i) {
        const ScoreRow &row = m_report.rows[i];
        // Member 0 is the team and has no entry in fileOfMember or numberInFile: with four members
        // their last index is 3, while i runs to 4. The choices below therefore depend on this
        // test.
        const bool team = row.member == 0;
        const Diamond sample = team ? TeamBand(m_report.teamChart, row.scores) : MemberDiamond(row.member, row.scores);
        DrawLegendSample(m_painter, sample, topLeft.x(), y + lineHeight / 2, chartScale);
        // The team in the same size as the members, bold like its table row.
        const QString text = team ? QStringLiteral("Gesamtteam (Durchschnitt)")
                                  : QStringLiteral("%1 %2 %3")
                                        .arg(ShownFileName(m_report.combined.files[m_report.combined.fileOfMember[i]]))
                                        .arg(m_report.combined.numberInFile[i])
                                        .arg(row.name)
                                        .trimmed();
        m_painter.setPen(kText);
        // DrawWrapped gives back the height it used, so a name that takes two lines pushes the
        // next entries down.
        y += DrawWrapped(m_painter, QPointF(textLeft, y), textWidth, text, team ? teamFont : font) + entryGap;
    }
}

QList<qreal> CombinedPainter::ColumnWidths() const
{
    constexpr qreal kFileColumn = 100;
    constexpr qreal kNumberColumn = 28;
    constexpr qreal kScoreColumn = 50;
    constexpr qreal kAnsweredColumn = 72;
    // The name gets what the fixed columns leave. With four dimensions they take 100 + 28 + 4 * 50
    // + 72 = 400, so a page 520 wide leaves 120.
    const qreal name =
        m_page.width() - kFileColumn - kNumberColumn - teamGLOBAL::kDimensions * kScoreColumn - kAnsweredColumn;
    // There must be as many widths as HeaderCells and RowCells give cells, with one score column
    // per dimension.
    return {kFileColumn, kNumberColumn, name, kScoreColumn, kScoreColumn, kScoreColumn, kScoreColumn, kAnsweredColumn};
}

QList<QString> CombinedPainter::HeaderCells()
{
    QList<QString> header{QStringLiteral("Datei"), QStringLiteral("Nr."), QStringLiteral("Name")};
    // RowCells runs through the same kDimensionOrder, which keeps each score under its own
    // heading.
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        header << teamGLOBAL::DimensionName(dimension);
    header << QStringLiteral("Beantwortet");
    return header;
}

QList<QString> CombinedPainter::RowCells(int index) const
{
    const ScoreRow &row = m_report.rows[index];
    QList<QString> cells;
    // The team has no number, but its empty cell must be there, or the scores would move one
    // column to the left.
    if (row.member == 0)
        cells << QStringLiteral("Gesamtteam") << QString() << QStringLiteral("Durchschnitt");
    else
        cells << ShownFileName(m_report.combined.files[m_report.combined.fileOfMember[index]])
              << QString::number(m_report.combined.numberInFile[index]) << row.name;
    // kDimensionOrder decides the column, the value of the enumerator decides the place in the
    // scores; the two need not agree.
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder)
        cells << QString::number(row.scores[std::size_t(dimension)]);
    cells << AnsweredText(row);
    return cells;
}

// A long name or file name takes further lines, so the table is as high as
// its rows.
qreal CombinedPainter::TableHeight() const
{
    const QList<qreal> widths = ColumnWidths();
    qreal height = RowHeight(HeaderCells(), widths, true);
    // Has to measure what PaintScoreTable paints: the same cells and widths, and bold for the
    // team, since bold text may wrap sooner. Otherwise the room worked out for the chart would not
    // fit the table.
    for (int i = 0; i <= Members(); ++i)
        height += RowHeight(RowCells(i), widths, m_report.rows[i].member == 0);
    return height;
}

// File, member number and name, the four scores and the answers given, of
// every member and of the whole team; returns the table's bottom.
qreal CombinedPainter::PaintScoreTable(qreal top)
{
    constexpr int kFirstNumberColumn = 3;
    const QList<qreal> widths = ColumnWidths();
    // The header's number column stays left, above the numbers' column.
    top += PaintRow(m_painter, m_page.left(), HeaderCells(), widths, top, true, kFirstNumberColumn);
    m_painter.setPen(QPen(kText, 0.8));
    m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    for (int i = 0; i <= Members(); ++i) {
        const bool team = m_report.rows[i].member == 0;
        const QList<QString> cells = RowCells(i);
        // The shade is filled before the row is painted; afterwards it would cover the text.
        if (team)
            m_painter.fillRect(QRectF(m_page.left(), top, m_page.width(), RowHeight(cells, widths, team)),
                               kTeamRowShade);
        top += PaintRow(m_painter, m_page.left(), cells, widths, top, team, kFirstNumberColumn);
        m_painter.setPen(QPen(kRule, 0.5));
        m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    }
    return top;
}

void CombinedPainter::PaintStatement(qreal top)
{
    m_painter.setPen(kText);
    m_painter.setFont(ReportFont(kTextSize));
    m_painter.drawText(QRectF(m_page.left(), top, m_page.width(), StatementHeight()),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, AverageStatement(Members()));
}

void CombinedPainter::PaintMemberPage(int index)
{
    // The index counts from 0 and must stay below Members(): the row after the last member is the
    // team's, which has neither a file nor a member chart.
    const ScoreRow &row = m_report.rows.at(index);
    const qreal top =
        PaintHeading(m_painter, m_page, MemberHeading(m_report.combined, row),
                     QStringLiteral("Datei: %1   ·   im Team aus %2 Dateien")
                         .arg(ShownFileName(m_report.combined.files[m_report.combined.fileOfMember[index]]))
                         .arg(m_report.combined.files.size()));
    PaintMemberChart(m_painter, m_page, top, m_report.memberCharts.at(index), row);
}

}  // namespace

// Counts first and fills afterwards. The limit is thus checked before a member is written into the
// record, and a refusal leaves no half-filled team behind.
std::optional<CombinedTeam> CombineTeams(const QList<TeamFile> &teams, CombinedOutput output, QString *error)
{
    int members = 0;
    for (const TeamFile &file : teams)
        members += teamGLOBAL::ShownMembers(file.team);
    // The sum over all files decides. With a limit of twelve, four files of three members pass,
    // while a fifth makes 15 and is refused.
    if (members > kMostCombinedMembers || members == 0) {
        if (error)
            *error = members == 0 ? QStringLiteral("Die Dateien enthalten kein Teammitglied.")
                                  : TooManyMembersMessage(members, output);
        return std::nullopt;
    }
    CombinedTeam combined;
    combined.team.count = std::uint8_t(members);
    int next = 1;
    for (const TeamFile &file : teams) {
        // Entered before its members, so that size() - 1 in the loop below is this file's index. A
        // file that shows no members is listed as well.
        combined.files << file.path;
        for (int m = 1; m <= teamGLOBAL::ShownMembers(file.team); ++m) {
            // The number in the team runs on across the files while m starts again at 1. After a
            // file with three members, the first member of the next becomes number 4, with 1 in
            // numberInFile.
            combined.team.member(next++) = file.team.member(m);
            combined.fileOfMember << int(combined.files.size()) - 1;
            combined.numberInFile << m;
        }
    }
    return combined;
}

// The result points into combined.team and copies nothing, so the combined team must outlive it.
std::span<const teamGLOBAL::TTeamMember> CombinedMembers(const CombinedTeam &combined)
{
    // The length comes from numberInFile, which has one entry per member; places in the array that
    // were not filled are left out of the scoring.
    return std::span(combined.team.members).first(std::size_t(combined.numberInFile.size()));
}

QString TooManyMembersMessage(int members, CombinedOutput output)
{
    const QString limit = output == CombinedOutput::Report
        ? QStringLiteral("ein gemeinsamer Bericht nimmt höchstens %1 auf, da das Diagramm sonst nicht mehr "
                         "lesbar ist.")
        : QStringLiteral("die Zeile des gemeinsamen Teams in der Tabelle fasst höchstens %1 zusammen. Die "
                         "Zeilen der einzelnen Dateien stehen in der Tabelle.");
    // The chosen clause has a %1 of its own. It is filled before the clause goes into the
    // sentence, or the mark would be left standing in the text.
    return QStringLiteral("Die Dateien enthalten zusammen %1 Teammitglieder; %2")
        .arg(members)
        .arg(limit.arg(kMostCombinedMembers));
}

QString AverageStatement(int members)
{
    // The %1 stands twice and a single arg fills both. By the rule stated here, 7, 8 and 10 points
    // make 25, and 25 / 3 gives 8.
    return QStringLiteral("Der Durchschnitt des Gesamtteams ist genommen wie im Teamdiagramm: je Dimension die "
                          "Summe der Punkte aller %1 Teammitglieder, ganzzahlig geteilt durch %1 (der Rest "
                          "entfällt). Jedes Teammitglied zählt mit, auch eines ohne Antworten.")
        .arg(members);
}

QString MemberOrigin(const CombinedTeam &combined, int member)
{
    // Members count from 1, the lists from 0. The 0 of the team's row must not get here, as it
    // would lead to index -1.
    return QStringLiteral("%1, %2").arg(ShownFileName(combined.files[combined.fileOfMember[member - 1]]),
                                        teamGLOBAL::MemberCaption(combined.numberInFile[member - 1]));
}

CombinedReport MakeCombinedReport(const CombinedTeam &combined, const QDate &date)
{
    CombinedReport report;
    report.combined = combined;
    report.date = date;
    // Scored from the span of all members, because the record's own team view stops at three.
    report.rows = ScoreRows(CombinedMembers(combined));
    // View 0 is the team as a whole, 1 and above are single members. They are appended in order,
    // so memberCharts[i] belongs to rows[i].
    report.teamChart = LayOutChart(combined.team, 0);
    for (int member = 1; member <= int(combined.numberInFile.size()); ++member)
        report.memberCharts.append(LayOutChart(combined.team, member));
    return report;
}

int PageCount(const CombinedReport &report) { return 1 + int(report.memberCharts.size()); }

bool PaintCombinedReport(QPagedPaintDevice *device, const CombinedReport &report)
{
    // Page 0 is the team's and page 1 shows the member at index 0, hence index - 1. The footer
    // counts from 1.
    return PaintPages(device, PageCount(report), [&report](QPainter &painter, const QRectF &page, int index) {
        CombinedPainter pages(painter, report, page);
        if (index == 0)
            pages.PaintTeamPage();
        else
            pages.PaintMemberPage(index - 1);
        pages.PaintFooter(index + 1);
    });
}

bool WriteCombinedReport(const CombinedReport &report, const QString &path, QString *errorText)
{
    // The pages are painted before WritePdf returns, so a reference to the report is enough here.
    return WritePdf(
        path, QStringLiteral("Teambericht aus %1").arg(FileNames(report.combined.files).join(QStringLiteral(", "))),
        [&report](QPagedPaintDevice *device) { return PaintCombinedReport(device, report); }, errorText);
}

QString CombinedReportPath(const QString &firstFile, const QString &output)
{
    // An ending such as ".PDF" counts too, and the path is then taken unchanged. Any other text
    // that is not empty is taken as a folder.
    if (output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return output;
    const QString name = chart::DataFileStem(firstFile) + QStringLiteral("-kombiniert-Bericht.pdf");
    // fileName() drops a folder that the stem may bring along. QDir::filePath returns an absolute
    // path unchanged, so without this step the chosen folder would be ignored.
    return output.isEmpty() ? name : QDir(output).filePath(QFileInfo(name).fileName());
}

QString CombinedScoresCsvLine(const CombinedTeam &combined)
{
    // The last of the score rows is the team's, so the result holds that one and none of the
    // members'.
    return ScoresCsvLines(combined.files.join(QStringLiteral(" + ")),
                          {ScoreRows(CombinedMembers(combined)).constLast()});
}

}  // namespace verrant
