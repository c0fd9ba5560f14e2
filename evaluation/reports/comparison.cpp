/*
 * Sets an earlier and a later survey of a team side by side and paints a page for the team and one
 * for each member found in both. MakeSurvey prepares a side; MakeComparison lets MatchMembers find
 * who belongs together, turns each match into a view with both scores and lists those left over.
 * ComparisonPainter then draws the finished views. Names are the sole link between the surveys,
 * since a person's number may differ from one to the other. Members count from 1 while lists count
 * from 0, and 0 in place of a member stands for the whole team.
 */
#include "comparison.h"

#include "nameinput.h"
#include "reportoutput.h"
#include "scoretable.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMultiHash>
#include <QPainter>

#include <array>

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

// Gives the number along with the name, so that two members of the same name can be told apart in
// the notes, and a nameless one can still be found.
QString Unmatched(const teamGLOBAL::TTeamData &team, int member)
{
    const QString name = teamGLOBAL::ShownMemberName(team.member(member)).trimmed();
    return name.isEmpty() ? MemberView(member) + QStringLiteral(" (ohne Namen)")
                          : QStringLiteral("%1 (%2)").arg(name, MemberView(member));
}

QString NameOf(const teamGLOBAL::TTeamData &team, int member)
{
    return teamGLOBAL::ShownMemberName(team.member(member)).trimmed();
}

// The members of `team` called `name` (blanks aside), in order.
QList<int> MembersNamed(const teamGLOBAL::TTeamData &team, const QString &name)
{
    // A name can have several bearers, and callers depend on seeing that: exactly one element
    // means the name is unambiguous.
    QList<int> named;
    // Both sides are compared with their blanks simplified, so "Anna  Berg" finds "Anna Berg",
    // while "anna berg" does not. An empty name finds nobody, which keeps nameless members from
    // matching one another.
    for (int m = 1; m <= teamGLOBAL::ShownMembers(team); ++m)
        if (!name.simplified().isEmpty() && NameOf(team, m).simplified() == name.simplified())
            named << m;
    return named;
}

Answered MemberAnswered(const teamGLOBAL::TTeamData &team, int member)
{
    return {teamGLOBAL::AnsweredCount(team.member(member)), teamGLOBAL::kSlots};
}

// "Jürgen (13 von 32)" for each member with open statements.
QStringList MembersWithOpenStatements(const teamGLOBAL::TTeamData &team)
{
    QStringList open;
    for (const ScoreRow &row : ScoreRows(team)) {
        // Member 0 is the team's own row, not a person, and a member with every statement answered
        // has nothing to report.
        if (row.member == 0 || row.answered == row.questions)
            continue;
        // A nameless member goes by the name of its view, so that the count in brackets does not
        // stand alone.
        const QString who = row.name.trimmed().isEmpty() ? ViewName(row) : row.name.trimmed();
        open << QStringLiteral("%1 (%2)").arg(who, AnsweredText(row));
    }
    return open;
}

ComparedView TeamView(const teamGLOBAL::TTeamData &earlier, const teamGLOBAL::TTeamData &later)
{
    // The last row is the whole team's; the answers given are taken from it, while the scores come
    // from the chart's functions with member 0.
    const ScoreRow earlierTeam = ScoreRows(earlier).constLast();
    const ScoreRow laterTeam = ScoreRows(later).constLast();
    // The values follow the order of the fields in ComparedView. The chart is laid out from the
    // later survey and carries both diamonds; the pairing at the end stays empty, because the team
    // is not matched by name.
    return {QStringLiteral("Gesamtteam"),
            AverageOf(earlier),
            AverageOf(later),
            chart::ScoresOf(earlier, 0),
            chart::ScoresOf(later, 0),
            LayOutChart(later, 0),
            {earlierTeam.answered, earlierTeam.questions},
            {laterTeam.answered, laterTeam.questions},
            MembersWithOpenStatements(earlier),
            MembersWithOpenStatements(later),
            {}};
}

QString PairingSentence(const QString &how, const QString &earlierName, const QString &laterName)
{
    return QStringLiteral("Zugeordnet %1: früher „%2“, später „%3“.").arg(how, earlierName, laterName);
}

// A match keeps the member's number in each survey, from 1, and the way it was found. The report
// mentions matches by hand and by spelling, so that the trainer can check them; equal names pass
// without a note.
struct Match {
    enum class How { ByHand, ByName, ByWriting };
    int earlier;
    int later;
    How how;
};

// The matches of the earlier survey's members with the later one's, in the
// order MakeComparison gives; each member in one match at most.
QList<Match> MatchMembers(const teamGLOBAL::TTeamData &earlier, const teamGLOBAL::TTeamData &later,
                          const QList<NamePair> &pairs)
{
    // Three passes follow: the pairs given by hand, then equal names, then folded names. Each
    // looks at members that are still free, so a pair given by hand wins over an equal name, and
    // no later pass undoes an earlier one.
    const int earlierMembers = teamGLOBAL::ShownMembers(earlier);
    const int laterMembers = teamGLOBAL::ShownMembers(later);
    // One element more than there are members, so that a member's number is its index; element 0
    // is not used.
    QList<int> laterOf(earlierMembers + 1, 0);  // per earlier member: its later one, 0 for none yet
    QList<Match::How> how(earlierMembers + 1, Match::How::ByName);
    QList<bool> laterTaken(laterMembers + 1, false);
    // Enters a match on both sides at once. If laterTaken were not set along with laterOf, a later
    // member could end up in two matches.
    auto pair = [&](int e, int l, Match::How by) {
        laterOf[e] = l;
        how[e] = by;
        laterTaken[l] = true;
    };
    for (const NamePair &given : pairs) {
        const QList<int> e = MembersNamed(earlier, given.earlier);
        const QList<int> l = MembersNamed(later, given.later);
        // Both names must be unambiguous and both members free; otherwise the pair is dropped
        // without a word. PairingProblem is what puts the reason into words.
        if (e.size() == 1 && l.size() == 1 && laterOf[e[0]] == 0 && !laterTaken[l[0]])
            pair(e[0], l[0], Match::How::ByHand);
    }
    for (int e = 1; e <= earlierMembers; ++e) {
        const QString name = NameOf(earlier, e);
        // Members with equal names are matched in the order of their numbers: with two Annas on
        // each side, the first goes to the first and the second to the second. The condition on
        // laterOf ends the search after a match and also passes over members already paired by
        // hand.
        for (int l = 1; l <= laterMembers && !name.isEmpty() && laterOf[e] == 0; ++l)
            if (!laterTaken[l] && NameOf(later, l) == name)
                pair(e, l, Match::How::ByName);
    }
    // The rest by their folded names, where one member on each side and no
    // other folds to it.
    QMultiHash<QString, int> earlierFolded, laterFolded;
    // Collects the members still free under their folded names. Nameless ones stay out, as a
    // missing name says nothing about who it is.
    for (int e = 1; e <= earlierMembers; ++e)
        if (laterOf[e] == 0 && !NameOf(earlier, e).isEmpty())
            earlierFolded.insert(nameinput::FoldedName(NameOf(earlier, e)), e);
    for (int l = 1; l <= laterMembers; ++l)
        if (!laterTaken[l] && !NameOf(later, l).isEmpty())
            laterFolded.insert(nameinput::FoldedName(NameOf(later, l)), l);
    // A folded name has to be unique on both sides. If "Anna" faces both "ANNA" and "anna" and all
    // fold alike, the later count is 2 and nobody is matched rather than one of them at random.
    // The order of the keys does not matter, because each concerns different members.
    for (const QString &folded : earlierFolded.uniqueKeys())
        if (earlierFolded.count(folded) == 1 && laterFolded.count(folded) == 1)
            pair(earlierFolded.value(folded), laterFolded.value(folded), Match::How::ByWriting);
    QList<Match> matches;
    // The matches come out by the earlier survey's numbers, whichever pass found them, and the
    // pages of the report follow that order.
    for (int e = 1; e <= earlierMembers; ++e)
        if (laterOf[e] != 0)
            matches.append({e, laterOf[e], how[e]});
    return matches;
}

// Draws a single page and is made anew for the next. TableRows and Notes supply the text both for
// measuring and for painting, so the height set aside fits what is drawn. The painter and the
// report are held by reference and must outlive it.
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
    QStringList Notes(const ComparedView &view, bool team) const;
    qreal NotesHeight(const QStringList &notes) const;
    QList<qreal> TableWidths() const;
    QList<QList<QString>> TableRows(const ComparedView &view) const;
    qreal TableHeight(const ComparedView &view) const;
    qreal LineHeight() const { return QFontMetricsF(ReportFont(kTextSize)).height(); }

    QPainter &m_painter;
    const ComparisonReport &m_report;
    QRectF m_page;
};

void ComparisonPainter::PaintPage(int index)
{
    const ComparedView &view = m_report.views.at(index);
    // MakeComparison puts the team's view first, so index 0 is enough to know it by. It decides
    // the heading and the additional notes.
    const bool team = index == 0;
    const qreal top = PaintHeading(
        m_painter, m_page,
        team ? QStringLiteral("Vergleich zweier Ermittlungen: Gesamtteam") : QStringLiteral("Vergleich: ") + view.title,
        QStringLiteral("Früher: %1   ·   Später: %2").arg(SurveyText(m_report.earlier), SurveyText(m_report.later)));
    // Made once and used for both measuring and painting. The chart gets the height that the
    // heading, table and notes leave over, so longer notes leave less room for it.
    const QStringList notes = Notes(view, team);
    const qreal notesHeight = NotesHeight(notes);
    const QSizeF room(m_page.width() - kLegendWidth - kGap,
                      ContentBottom(m_page) - top - kGap - TableHeight(view) - kGap - notesHeight);
    const qreal scale = ChartScale(view.chart, room);
    // Both surveys lie in one chart and so on the same axes, which lets the distance between the
    // two outlines be read as the change.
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
    // The address of the survey goes with its diamond, and the loop tells the earlier side by
    // comparing addresses. The entries must therefore point at the surveys in m_report; a copy
    // would be labelled as the later one.
    const QList<std::pair<Diamond, const Survey *>> entries{{EarlierDiamond(view.before), &m_report.earlier},
                                                            {LaterDiamond(view.chart, view.after), &m_report.later}};
    for (const auto &[diamond, survey] : entries) {
        DrawLegendSample(m_painter, diamond, topLeft.x(), y + lineHeight / 2, chartScale);
        m_painter.setPen(kText);
        const QString when = survey == &m_report.earlier ? QStringLiteral("Früher: ") : QStringLiteral("Später: ");
        y += DrawWrapped(m_painter, QPointF(textLeft, y), textWidth, when + survey->label, ReportFont(kTextSize, true));
        y +=
            DrawWrapped(m_painter, QPointF(textLeft, y), textWidth, ShownFileName(survey->file), ReportFont(kTextSize));
        y += lineHeight / 2;
    }
}

QList<qreal> ComparisonPainter::TableWidths() const
{
    constexpr qreal kDimensionColumn = 120;
    // Three equal columns share what the first one leaves: a page 480 wide gives (480 - 120) / 3 =
    // 120 for each.
    const qreal column = (m_page.width() - kDimensionColumn) / 3;
    return {kDimensionColumn, column, column, column};
}

// The header, the four scores before and after with the difference, and
// how many statements each side answered.
QList<QList<QString>> ComparisonPainter::TableRows(const ComparedView &view) const
{
    // The header is row 0, and both TableHeight and PaintTable recognise it by that index. A row
    // put before it would be set in bold in its place.
    QList<QList<QString>> rows{{QStringLiteral("Dimension"), QStringLiteral("Früher: ") + m_report.earlier.label,
                                QStringLiteral("Später: ") + m_report.later.label, QStringLiteral("Differenz")}};
    for (const teamGLOBAL::Dimension dimension : teamGLOBAL::kDimensionOrder) {
        const int before = view.before[std::size_t(dimension)];
        const int after = view.after[std::size_t(dimension)];
        rows.append({teamGLOBAL::DimensionName(dimension), QString::number(before), QString::number(after),
                     SignedDifference(before, after)});
    }
    // The difference is left blank here, but the cell is there so that this row has four like the
    // others.
    rows.append({QStringLiteral("Beantwortet"),
                 AnsweredText(view.earlierAnswered.answered, view.earlierAnswered.questions),
                 AnsweredText(view.laterAnswered.answered, view.laterAnswered.questions), QString()});
    return rows;
}

qreal ComparisonPainter::TableHeight(const ComparedView &view) const
{
    qreal height = 0;
    const QList<QList<QString>> rows = TableRows(view);
    // Row 0 is measured in bold because PaintTable paints it so, and bold text may need more
    // lines.
    for (qsizetype i = 0; i < rows.size(); ++i)
        height += RowHeight(rows[i], TableWidths(), i == 0);
    return height;
}

qreal ComparisonPainter::PaintTable(qreal top, const ComparedView &view)
{
    constexpr int kFirstNumberColumn = 1;
    const QList<qreal> widths = TableWidths();
    const QList<QList<QString>> rows = TableRows(view);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool header = i == 0;
        // PaintRow returns the height of the row, so top is already its lower edge when the line
        // is drawn.
        top += PaintRow(m_painter, m_page.left(), rows[i], widths, top, header, kFirstNumberColumn);
        m_painter.setPen(header ? QPen(kText, 0.8) : QPen(kRule, 0.5));
        m_painter.drawLine(QPointF(m_page.left(), top), QPointF(m_page.right(), top));
    }
    return top;
}

// What the page says under its table: which view of each survey it shows,
// the sides with open statements and the warning that goes with them; on
// the team's page who is in one survey only and how members were matched.
QStringList ComparisonPainter::Notes(const ComparedView &view, bool team) const
{
    QStringList notes{QStringLiteral("Früher: %1.   Später: %2.").arg(view.earlierAs, view.laterAs)};
    if (!view.pairing.isEmpty())
        notes << view.pairing;
    const std::array sides{std::tuple{QStringLiteral("früheren"), view.earlierAnswered, view.openEarlier},
                           std::tuple{QStringLiteral("späteren"), view.laterAnswered, view.openLater}};
    // Remembers whether at least one side is incomplete, so that the warning appears once even if
    // both are.
    bool open = false;
    for (const auto &[which, answered, members] : sides) {
        if (answered.complete())
            continue;
        open = true;
        QString note = QStringLiteral("In der %1 Ermittlung sind nur %2 Aussagen beantwortet")
                           .arg(which, AnsweredText(answered.answered, answered.questions));
        // On a member's page the list is empty, because MakeComparison fills in no names there;
        // the sentence then ends after the count.
        if (!members.isEmpty())
            note += QStringLiteral(" – offen bei: ") + members.join(QStringLiteral(", "));
        notes << note + QLatin1Char('.');
    }
    if (open)
        notes << OpenStatementsWarning();
    // Member pages end here. What follows concerns the matching as a whole and would be repeated
    // on every page.
    if (!team)
        return notes;
    if (!m_report.onlyEarlier.isEmpty())
        notes << QStringLiteral("Nur in der früheren Ermittlung: %1")
                     .arg(m_report.onlyEarlier.join(QStringLiteral(", ")));
    if (!m_report.onlyLater.isEmpty())
        notes
            << QStringLiteral("Nur in der späteren Ermittlung: %1").arg(m_report.onlyLater.join(QStringLiteral(", ")));
    if (!m_report.pairedByWriting.isEmpty())
        notes << QStringLiteral("Nach der Schreibweise zugeordnet (Groß- und Kleinschreibung, ß, Umlaute, Akzente, "
                                "Leerzeichen): %1")
                     .arg(m_report.pairedByWriting.join(QStringLiteral("; ")));
    if (!m_report.pairedByHand.isEmpty())
        notes << QStringLiteral("Von Hand zugeordnet: %1").arg(m_report.pairedByHand.join(QStringLiteral("; ")));
    notes << QStringLiteral("Teammitglieder werden nach ihrem Namen einander zugeordnet.");
    return notes;
}

qreal ComparisonPainter::NotesHeight(const QStringList &notes) const
{
    qreal height = 0;
    // Adds for each note what PaintNotes moves down by: the wrapped text and half a line. A change
    // to one needs the same change in the other.
    for (const QString &note : notes)
        height += WrappedHeight(note, ReportFont(kTextSize), m_page.width()) + LineHeight() / 2;
    return height;
}

void ComparisonPainter::PaintNotes(qreal top, const QStringList &notes)
{
    m_painter.setPen(kText);
    for (const QString &note : notes)
        top += DrawWrapped(m_painter, QPointF(m_page.left(), top), m_page.width(), note, ReportFont(kTextSize))
            + LineHeight() / 2;
}

}  // namespace

// The date is that of the file's last change, not one from the survey's data, so saving the file
// again moves it.
Survey MakeSurvey(const QString &file, const teamGLOBAL::TTeamData &team, const QString &label)
{
    // A label is shown as names are: it may come from a script's command line.
    Survey survey{file, team, QFileInfo(file).lastModified().date(), teamGLOBAL::ShownText(label)};
    // The date stands in for a label that is empty or that ShownText leaves empty. Two files
    // changed on the same day then carry the same label and are told apart by their names.
    if (survey.label.isEmpty())
        survey.label = GermanDate(survey.fileDate);
    return survey;
}

std::optional<std::pair<QString, QString>> ParseLabels(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    // Exactly one semicolon with text on both sides is accepted: "März; Juni" gives "März" and
    // "Juni", while "März", "März;" and "a;b;c" give nothing.
    if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return std::nullopt;
    return std::pair{parts[0].trimmed(), parts[1].trimmed()};
}

QString SignedDifference(int before, int after)
{
    const int difference = after - before;
    if (difference > 0)
        return QStringLiteral("+%1").arg(difference);
    // The sign is written separately, so the number itself has to be made positive: from 9 to 6
    // the difference is -3 and the text is the minus followed by 3.
    if (difference < 0)
        return QStringLiteral("−%1").arg(-difference);  // the typographic minus
    return QStringLiteral("0");
}

std::optional<NamePair> ParsePair(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('='));
    // "Anna = Anne" gives a pair, "Anna =" does not, and a second equals sign makes three parts
    // and is refused as well. Whether the names exist is not looked at here; that takes the
    // surveys and is done in PairingProblem.
    if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
        return std::nullopt;
    return NamePair{parts[0].simplified(), parts[1].simplified()};
}

QString OpenStatementsWarning()
{
    return QStringLiteral("Achtung: Offene Aussagen zählen wie „eher nicht“ und senken die Punkte; ein "
                          "Unterschied kann allein von ihnen kommen.");
}

QString HiddenNamesCannotBeMatched()
{
    return QStringLiteral("Ein Vergleich ordnet die Teammitglieder über ihre Namen einander zu; mit "
                          "ausgeblendeten Namen geht das nicht.");
}

// Returns the first problem found, or an empty text when every pair can be used. MatchMembers
// drops an unusable pair silently, so a caller that wants it reported has to ask here first.
QString PairingProblem(const Survey &earlier, const Survey &later, const QList<NamePair> &pairs)
{
    // The members already used, for the earlier side at 0 and the later at 1. Numbers are kept
    // rather than names, so the same member is recognised even when the blanks in its name were
    // typed differently.
    QList<int> taken[2];
    for (const NamePair &pair : pairs) {
        const std::array<std::pair<const Survey *, QString>, 2> sides{{{&earlier, pair.earlier}, {&later, pair.later}}};
        for (std::size_t side = 0; side < sides.size(); ++side) {
            const auto &[survey, name] = sides[side];
            const QString which = side == 0 ? QStringLiteral("früheren") : QStringLiteral("späteren");
            const QList<int> found = MembersNamed(survey->team, name);
            // Nobody of that name and more than one are both refusals, as either way it is unclear
            // who is meant.
            if (found.size() != 1)
                return found.isEmpty()
                    ? QStringLiteral("--pair: „%1“ ist kein Teammitglied der %2 Ermittlung").arg(name, which)
                    : QStringLiteral("--pair: „%1“ heißt in der %2 Ermittlung mehr als ein Teammitglied")
                          .arg(name, which);
            // "Anna = Anne" followed by "Anna = Ina" fails at the second pair, on the earlier
            // side, since one person cannot continue as two.
            if (taken[side].contains(found.constFirst()))
                return QStringLiteral("--pair: „%1“ steht in zwei Paaren").arg(name);
            taken[side] << found.constFirst();
        }
    }
    return {};
}

ComparisonReport MakeComparison(const Survey &earlier, const Survey &later, const QDate &date,
                                const QList<NamePair> &pairs)
{
    ComparisonReport report{earlier, later, date, {}, {}, {}, {}, {}, {}, {}};
    // Has to be appended before the matches, because PaintPage treats view 0 as the team's.
    report.views.append(TeamView(earlier.team, later.team));
    const QList<Match> matches = MatchMembers(earlier.team, later.team, pairs);
    QList<bool> earlierMatched(teamGLOBAL::ShownMembers(earlier.team), false);
    QList<bool> laterMatched(teamGLOBAL::ShownMembers(later.team), false);
    for (const Match &match : matches) {
        earlierMatched[match.earlier - 1] = true;
        laterMatched[match.later - 1] = true;
        const QString earlierName = NameOf(earlier.team, match.earlier);
        const QString laterName = NameOf(later.team, match.later);
        // The page is headed by the later name. Scores and answers are looked up by the number
        // each survey gives the person, for someone who was member 1 before may be member 3 now;
        // the chart is the later survey's.
        ComparedView view{laterName,
                          MemberView(match.earlier),
                          MemberView(match.later),
                          chart::ScoresOf(earlier.team, match.earlier),
                          chart::ScoresOf(later.team, match.later),
                          LayOutChart(later.team, match.later),
                          MemberAnswered(earlier.team, match.earlier),
                          MemberAnswered(later.team, match.later),
                          {},
                          {},
                          {}};
        const QString pairText = QStringLiteral("%1 = %2").arg(earlierName, laterName);
        // A match by equal names goes through neither branch: its pairing stays empty and the page
        // says nothing about it.
        if (match.how == Match::How::ByWriting) {
            report.pairedByWriting << pairText;
            view.pairing = PairingSentence(QStringLiteral("nach der Schreibweise"), earlierName, laterName);
        } else if (match.how == Match::How::ByHand) {
            report.pairedByHand << pairText;
            view.pairing = PairingSentence(QStringLiteral("von Hand"), earlierName, laterName);
        }
        report.views.append(view);
    }
    for (int e = 1; e <= int(earlierMatched.size()); ++e) {
        if (earlierMatched[e - 1])
            continue;
        report.onlyEarlier << Unmatched(earlier.team, e);
        // A name is offered for pairing by hand if it has one bearer in this survey, which is what
        // MatchMembers asks of a pair. Nameless members give 0 and namesakes 2 or more; they are
        // listed as unmatched but not offered. Of two Annas, one of them matched, the other is
        // therefore not offered either.
        if (MembersNamed(earlier.team, NameOf(earlier.team, e)).size() == 1)
            report.pairableEarlier << NameOf(earlier.team, e).simplified();
    }
    for (int l = 1; l <= int(laterMatched.size()); ++l) {
        if (laterMatched[l - 1])
            continue;
        report.onlyLater << Unmatched(later.team, l);
        // The same rule for the later side. Pairing by hand makes sense when both of these lists
        // have entries, and the dialog is opened on that condition.
        if (MembersNamed(later.team, NameOf(later.team, l)).size() == 1)
            report.pairableLater << NameOf(later.team, l).simplified();
    }
    return report;
}

// The team's view is one of them, so two matches make three pages, and surveys without a single
// match still give one.
int PageCount(const ComparisonReport &report) { return int(report.views.size()); }

Diamond EarlierDiamond(const chart::Scores &scores)
{
    // Dashes as well as a colour of its own: the two surveys can be told apart even on a
    // black-and-white print.
    return {scores, kEarlierColour, kSurveyLineWidth, false, Qt::DashLine, Marker::None};
}

Diamond LaterDiamond(const ChartLayout &chart, const chart::Scores &scores)
{
    // The later survey takes the diamond colour of its chart and a solid line, and has the same
    // width as the earlier one.
    return {scores, chart.diamondColour, kSurveyLineWidth, false, Qt::SolidLine, Marker::None};
}

bool PaintComparison(QPagedPaintDevice *device, const ComparisonReport &report)
{
    // The index counts views from 0, which is also the order of the pages; the footer shows it
    // from 1.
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
    // A path that ends in ".pdf" is taken as it is, in upper or lower case; other text is a
    // folder, and an empty one leaves the proposed name as built from the later file.
    if (output.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return output;
    const QString name = chart::DataFileStem(laterFile) + QStringLiteral("-Vergleich.pdf");
    // The folder part of the name is cut off before it is joined to the chosen folder, since an
    // absolute name would override that folder.
    return output.isEmpty() ? name : QDir(output).filePath(QFileInfo(name).fileName());
}

}  // namespace verrant
