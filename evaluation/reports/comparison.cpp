#include "comparison.h"

#include "reportoutput.h"
#include "scoretable.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace verrant {

using namespace reportpage;

namespace {

constexpr qreal kLegendWidth = 150;  // beside the chart
constexpr qreal kSurveyLineWidth = 2.5;
const QColor kEarlierColour(0xE0, 0x6C, 0x00);  // orange, far from navy and from the cross's grey

// "März (a.dat, Datei vom 09.03.2026)": the label and what it stands for,
// so the trainer can check which file is which.
QString SurveyText(const Survey &survey)
{
    return QStringLiteral("%1 (%2, Datei vom %3)")
        .arg(survey.label, ShownFileName(survey.file), GermanDate(survey.fileDate));
}

QString AverageOf(const teamGLOBAL::TTeamData &team) { return chart::AverageNote(team, 0); }

QString MemberView(int member) { return teamGLOBAL::MemberCaption(member); }

QString Unmatched(const teamGLOBAL::TTeamData &team, int member)
{
    const QString name = teamGLOBAL::ShownMemberName(team.member(member)).trimmed();
    return name.isEmpty() ? MemberView(member) + QStringLiteral(" (ohne Namen)")
                          : QStringLiteral("%1 (%2)").arg(name, MemberView(member));
}

class ComparisonPainter {
public:
    ComparisonPainter(QPainter &painter, const ComparisonReport &report, const QRectF &page)
        : m_painter(painter), m_report(report), m_page(page)
    { }

    void PaintPage(int index);
    void PaintFooter(int pageNumber)
    {
        reportpage::PaintFooter(m_painter, m_page,
                                QStringLiteral("Vergleich %1 – %2   ·   %3")
                                    .arg(m_report.earlier.label, m_report.later.label, GermanDate(m_report.date)),
                                pageNumber, PageCount(m_report));
    }

private:
    void PaintLegend(const QPointF &topLeft, qreal chartScale, const ComparedView &view);
    qreal PaintTable(qreal top, const ComparedView &view);
    void PaintNotes(qreal top, const QStringList &notes);
    qreal TableHeight() const { return kRowHeight * (1 + teamGLOBAL::kDimensions); }
    qreal LineHeight() const { return QFontMetricsF(ReportFont(kTextSize)).height(); }

    QPainter &m_painter;
    const ComparisonReport &m_report;
    QRectF m_page;
};

void ComparisonPainter::PaintPage(int index)
{
    const ComparedView &view = m_report.views.at(index);
    const bool team = index == 0;
    const qreal top = PaintHeading(
        m_painter, m_page,
        team ? QStringLiteral("Vergleich zweier Ermittlungen: Gesamtteam") : QStringLiteral("Vergleich: ") + view.title,
        QStringLiteral("Früher: %1   ·   Später: %2").arg(SurveyText(m_report.earlier), SurveyText(m_report.later)));
    QStringList notes{QStringLiteral("Früher: %1.   Später: %2.").arg(view.earlierAs, view.laterAs)};
    if (team) {
        if (!m_report.onlyEarlier.isEmpty())
            notes << QStringLiteral("Nur in der früheren Ermittlung: %1")
                         .arg(m_report.onlyEarlier.join(QStringLiteral(", ")));
        if (!m_report.onlyLater.isEmpty())
            notes << QStringLiteral("Nur in der späteren Ermittlung: %1")
                         .arg(m_report.onlyLater.join(QStringLiteral(", ")));
        notes << QStringLiteral("Teammitglieder werden nach ihrem Namen einander zugeordnet.");
    }
    const qreal notesHeight = 2 * LineHeight() * qreal(notes.size());
    const QSizeF room(m_page.width() - kLegendWidth - kGap,
                      ContentBottom(m_page) - top - kGap - TableHeight() - kGap - notesHeight);
    const qreal scale = ChartScale(view.chart, room);
    DrawChart(m_painter, view.chart, QPointF(m_page.left(), top), scale,
              {EarlierDiamond(view.before), LaterDiamond(view.chart, view.after)});
    PaintLegend(QPointF(m_page.left() + view.chart.size.width() * scale + kGap, top + view.chart.plot.top() * scale),
                scale, view);
    const qreal tableBottom = PaintTable(top + view.chart.size.height() * scale + kGap, view);
    PaintNotes(tableBottom + kGap, notes);
}

void ComparisonPainter::PaintLegend(const QPointF &topLeft, qreal chartScale, const ComparedView &view)
{
    const qreal lineHeight = LineHeight();
    const qreal textLeft = topLeft.x() + kLegendSample + 6;
    const qreal textWidth = m_page.right() - textLeft;
    qreal y = topLeft.y();
    const QList<std::pair<Diamond, const Survey *>> entries{{EarlierDiamond(view.before), &m_report.earlier},
                                                            {LaterDiamond(view.chart, view.after), &m_report.later}};
    for (const auto &[diamond, survey] : entries) {
        DrawLegendSample(m_painter, diamond, topLeft.x(), y + lineHeight / 2, chartScale);
        m_painter.setPen(kText);
        const QString when = survey == &m_report.earlier ? QStringLiteral("Früher: ") : QStringLiteral("Später: ");
        m_painter.setFont(FittingFont(when + survey->label, kTextSize, textWidth, true));
        m_painter.drawText(QRectF(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                           when + survey->label);
        y += lineHeight;
        const QString file = ShownFileName(survey->file);
        m_painter.setFont(FittingFont(file, kTextSize, textWidth));
        m_painter.drawText(QRectF(textLeft, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, file);
        y += 1.5 * lineHeight;
    }
}

// The four scores before and after, and the difference with its sign.
qreal ComparisonPainter::PaintTable(qreal top, const ComparedView &view)
{
    constexpr qreal kDimensionColumn = 120;
    constexpr int kFirstNumberColumn = 1;
    const qreal column = (m_page.width() - kDimensionColumn) / 3;
    const QList<qreal> widths{kDimensionColumn, column, column, column};
    PaintRow(m_painter, m_page.left(),
             {QStringLiteral("Dimension"), QStringLiteral("Früher: ") + m_report.earlier.label,
              QStringLiteral("Später: ") + m_report.later.label, QStringLiteral("Differenz")},
             widths, top, true, kFirstNumberColumn);
    top += kRowHeight;
    m_painter.setPen(QPen(kText, 0.8));
    m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder) {
        const int before = view.before[std::size_t(dimension)];
        const int after = view.after[std::size_t(dimension)];
        PaintRow(m_painter, m_page.left(),
                 {teamGLOBAL::DimensionName(dimension), QString::number(before), QString::number(after),
                  SignedDifference(before, after)},
                 widths, top, false, kFirstNumberColumn);
        top += kRowHeight;
        m_painter.setPen(QPen(kRule, 0.5));
        m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    }
    return top;
}

void ComparisonPainter::PaintNotes(qreal top, const QStringList &notes)
{
    m_painter.setPen(kText);
    m_painter.setFont(ReportFont(kTextSize));
    for (const QString &note : notes) {
        const QRectF room(m_page.left(), top, m_page.width(), 2 * LineHeight());
        const QRectF used = m_painter.boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
        m_painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note);
        top += used.height() + LineHeight() / 2;
    }
}

}  // namespace

Survey MakeSurvey(const QString &file, const teamGLOBAL::TTeamData &team, const QString &label)
{
    // A label is shown as names are: it may come from a script's command line.
    Survey survey{file, team, QFileInfo(file).lastModified().date(), teamGLOBAL::ShownText(label)};
    if (survey.label.isEmpty())
        survey.label = GermanDate(survey.fileDate);
    return survey;
}

std::optional<std::pair<QString, QString>> ParseLabels(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return std::nullopt;
    return std::pair{parts[0].trimmed(), parts[1].trimmed()};
}

QString SignedDifference(int before, int after)
{
    const int difference = after - before;
    if (difference > 0)
        return QStringLiteral("+%1").arg(difference);
    if (difference < 0)
        return QStringLiteral("−%1").arg(-difference);  // the typographic minus
    return QStringLiteral("0");
}

ComparisonReport MakeComparison(const Survey &earlier, const Survey &later, const QDate &date)
{
    ComparisonReport report{earlier, later, date, {}, {}, {}};
    report.views.append({QStringLiteral("Gesamtteam"), AverageOf(earlier.team), AverageOf(later.team),
                         chart::ScoresOf(earlier.team, 0), chart::ScoresOf(later.team, 0), LayOutChart(later.team, 0)});
    const int earlierMembers = teamGLOBAL::ShownMembers(earlier.team);
    const int laterMembers = teamGLOBAL::ShownMembers(later.team);
    QList<bool> laterMatched(laterMembers, false);
    for (int e = 1; e <= earlierMembers; ++e) {
        const QString name = teamGLOBAL::ShownMemberName(earlier.team.member(e)).trimmed();
        int match = 0;
        for (int l = 1; l <= laterMembers && !name.isEmpty() && match == 0; ++l)
            if (!laterMatched[l - 1] && teamGLOBAL::ShownMemberName(later.team.member(l)).trimmed() == name)
                match = l;
        if (match == 0) {
            report.onlyEarlier << Unmatched(earlier.team, e);
            continue;
        }
        laterMatched[match - 1] = true;
        report.views.append({name, MemberView(e), MemberView(match), chart::ScoresOf(earlier.team, e),
                             chart::ScoresOf(later.team, match), LayOutChart(later.team, match)});
    }
    for (int l = 1; l <= laterMembers; ++l)
        if (!laterMatched[l - 1])
            report.onlyLater << Unmatched(later.team, l);
    return report;
}

int PageCount(const ComparisonReport &report) { return int(report.views.size()); }

Diamond EarlierDiamond(const chart::Scores &scores)
{
    return {scores, kEarlierColour, kSurveyLineWidth, false, Qt::DashLine, Marker::None};
}

Diamond LaterDiamond(const ChartLayout &chart, const chart::Scores &scores)
{
    return {scores, chart.diamondColour, kSurveyLineWidth, false, Qt::SolidLine, Marker::None};
}

bool PaintComparison(QPagedPaintDevice *device, const ComparisonReport &report)
{
    return PaintPages(device, PageCount(report), [&report](QPainter &painter, const QRectF &page, int index) {
        ComparisonPainter pages(painter, report, page);
        pages.PaintPage(index);
        pages.PaintFooter(index + 1);
    });
}

bool WriteComparison(const ComparisonReport &report, const QString &path, QString *errorText)
{
    return WritePdf(
        path,
        QStringLiteral("Vergleich %1 – %2").arg(ShownFileName(report.earlier.file), ShownFileName(report.later.file)),
        [&report](QPagedPaintDevice *device) { return PaintComparison(device, report); }, errorText);
}

QString ComparisonPath(const QString &laterFile, const QString &output)
{
    if (output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return output;
    const QString name = chart::DataFileStem(laterFile) + QStringLiteral("-Vergleich.pdf");
    return output.isEmpty() ? name : QDir(output).filePath(QFileInfo(name).fileName());
}

}  // namespace verrant
