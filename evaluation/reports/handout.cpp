/*
 * Makes a two-page PDF for each shown member of a team: the member's own result and chart first,
 * then an explanation taken from the built-in guide. MakeHandouts turns the team into
 * self-contained Handouts, and painting and writing work from those alone, without the team.
 * HandoutGuideText cuts the second page's text out of the guide by its headings and wording, so an
 * edit to the guide can change what is printed. Whether a name may appear is settled when the
 * Handout is made and checked again for titles, footers and file names.
 */
#include "handout.h"

#include "reportoutput.h"
#include "reportpage.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace verrant {

using namespace reportpage;

namespace {

// The guide, built into the program from the same file the help shows.
const QString kGuideResource = QStringLiteral(":/guide/Kurzanleitung.md");
// Section looks these headings up letter for letter, number signs included, so they must change
// together with the guide; a heading that is not found gives an empty section.
const QString kMeaningSection = QStringLiteral("## Die Werte verstehen und besprechen");
const QString kReadingSection = QStringLiteral("## Das Diagramm lesen");
// Where the meaning section turns from the member to the workshop.
const QString kWorkshopHints = QStringLiteral("Hinweise für das Gespräch");
// Bullets of the reading section that concern the team or the window, not
// one's own diamond on paper.
const QStringList kNotForOneMember{QStringLiteral("Gesamtteam"), QStringLiteral("Schließen"),
                                   QStringLiteral("Titelleiste")};

// PaintHandout takes page index 0 as Result and any other as Meaning, so a further page needs a
// change there as well as in kPages.
enum class Page { Result, Meaning };
constexpr int kPages = 2;

// Empty when the resource cannot be opened; the second page then has its headings but no guide
// text.
QString Guide()
{
    QFile file(kGuideResource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of the section headed `heading`, up to the next heading of any
// level.
QString Section(const QString &guide, const QString &heading)
{
    // The line break in the search keeps a longer heading that merely starts with the same words
    // from matching.
    const qsizetype start = guide.indexOf(heading + QLatin1Char('\n'));
    if (start < 0)
        return {};
    const qsizetype body = start + heading.size() + 1;
    static const QRegularExpression nextHeading(QStringLiteral("\\n#{1,6} "));
    const qsizetype end = guide.indexOf(nextHeading, body);
    return guide.mid(body, end < 0 ? -1 : end - body).trimmed();
}

// The section's paragraphs and bullets, each as one block of Markdown.
QStringList Blocks(const QString &section)
{
    QStringList blocks;
    for (const QString &paragraph : section.split(QStringLiteral("\n\n"))) {
        // A list's bullets each become a block of their own.
        static const QRegularExpression bulletStart(QStringLiteral("\\n(?=- )"));
        // The lookahead splits before "- " without using it up, so each bullet keeps its mark and
        // is still a bullet once HandoutGuideText joins the blocks again.
        blocks << paragraph.split(bulletStart);
    }
    return blocks;
}

// The trimmed name, or the caption with the member's number when the handout is anonymous or the
// name is only blanks.
QString MemberWords(const Handout &handout)
{
    const QString caption = teamGLOBAL::MemberCaption(handout.row.member);
    if (handout.naming == HandoutNaming::Anonymous || handout.row.name.trimmed().isEmpty())
        return caption;
    return handout.row.name.trimmed();
}

QString ResultSubline(const Handout &handout)
{
    // One arg call fills all three places at once, so a "%2" inside a file name is not taken for a
    // placeholder.
    QString subline = QStringLiteral("Datei: %1   ·   %2   ·   %3 Aussagen beantwortet")
                          .arg(QFileInfo(handout.dataFile).fileName(), teamGLOBAL::MemberCaption(handout.row.member),
                               AnsweredText(handout.row));
    if (handout.row.answered < handout.row.questions)
        subline += QStringLiteral(". Offene Aussagen zählen wie „eher nicht“ und machen die Werte kleiner.");
    return subline;
}

// Markdown's paragraphs and bullets as a printed page sets them: a little
// room below each, more above a heading.
void SpaceOutBlocks(QTextDocument &document)
{
    constexpr qreal kBelowBlock = 4;
    constexpr qreal kAboveHeading = 8;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Starting from the block's own format keeps its heading level and indent, because
        // setBlockFormat replaces the whole format.
        QTextBlockFormat format = block.blockFormat();
        format.setBottomMargin(kBelowBlock);
        if (format.headingLevel() > 0)
            format.setTopMargin(kAboveHeading);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

void PaintGuideText(QPainter &painter, const QRectF &page, qreal top)
{
    QTextDocument document;
    document.setDefaultFont(ReportFont(kTextSize));
    document.setDocumentMargin(0);
    document.setMarkdown(HandoutGuideText());
    SpaceOutBlocks(document);
    document.setTextWidth(page.width());
    painter.save();
    painter.translate(page.left(), top);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout takes the text colour from this palette, not from the painter's pen.
    context.palette.setColor(QPalette::Text, kText);
    // The painter has been moved to the text's corner, so the clip is in the document's own
    // coordinates: with top at 100 and the content ending at 700 it is 600 high.
    context.clip = QRectF(0, 0, page.width(), ContentBottom(page) - top);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void PaintPage(QPainter &painter, const QRectF &page, const Handout &handout, Page which)
{
    if (which == Page::Result) {
        const qreal top = PaintHeading(painter, page, QStringLiteral("Ihr Ergebnis: ") + MemberWords(handout),
                                       ResultSubline(handout));
        PaintMemberChart(painter, page, top, handout.chart, handout.row);
        return;
    }
    const qreal top = PaintHeading(painter, page, QStringLiteral("Was die vier Werte bedeuten"),
                                   QStringLiteral("Aus der Kurzanleitung zu Quillon"));
    PaintGuideText(painter, page, top);
}

bool PaintHandout(QPagedPaintDevice *device, const Handout &handout)
{
    return PaintPages(device, kPages, [&handout](QPainter &painter, const QRectF &page, int index) {
        PaintPage(painter, page, handout, index == 0 ? Page::Result : Page::Meaning);
        PaintFooter(painter, page,
                    QStringLiteral("Handzettel für %1   ·   %2").arg(MemberWords(handout), GermanDate(handout.date)),
                    index + 1, kPages);
    });
}

}  // namespace

QList<Handout> MakeHandouts(const teamGLOBAL::TTeamData &team, const QString &dataFile, const QDate &date,
                            HandoutNaming naming)
{
    QList<Handout> handouts;
    for (int m = 1; m <= teamGLOBAL::ShownMembers(team); ++m) {
        // A team of this member alone: the chart and its title know no one else.
        teamGLOBAL::TTeamData alone{};
        alone.count = 1;
        alone.member(1) = team.member(m);
        // The name goes before the scores and the chart are made, so neither can carry it.
        if (naming == HandoutNaming::Anonymous)
            teamGLOBAL::SetMemberName(alone.member(1), QString());
        ScoreRow row = ScoreRows(alone).constFirst();
        // In the team of one this member sits at place 1; the number from the whole team is put
        // back, so the third member's caption and file name say 3.
        row.member = m;
        handouts.append({dataFile, date, row, LayOutChart(alone, 1), naming});
    }
    return handouts;
}

QString HandoutGuideText()
{
    const QString guide = Guide();
    QStringList blocks;
    for (const QString &block : Blocks(Section(guide, kMeaningSection))) {
        // Drops this block and all that follow it in the section; without such a block the section
        // is kept whole.
        if (block.startsWith(kWorkshopHints))
            break;
        blocks << block;
    }
    blocks << QStringLiteral("### So lesen Sie Ihre Raute");
    for (const QString &block : Blocks(Section(guide, kReadingSection)))
        if (std::none_of(kNotForOneMember.cbegin(), kNotForOneMember.cend(),
                         [&block](const QString &word) { return block.contains(word); }))
            blocks << block;
    return blocks.join(QStringLiteral("\n\n"));
}

// Keeps letters, digits and hyphens and turns blanks between them into one underscore: "Dr. A /
// B-C" becomes "Dr_A_B-C". Empty when nothing usable is left.
QString FileNameSafe(const QString &name)
{
    QString safe;
    bool blank = false;
    for (const QChar c : name.simplified()) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            continue;
        // The underscore waits for the next kept character, so none stands at the start or end,
        // and a dropped sign between two blanks does not double it.
        if (blank && !safe.isEmpty())
            safe += QLatin1Char('_');
        blank = false;
        safe += c;
    }
    return safe;
}

// For member 3 the stem is followed by "-3-Dr_A.pdf", or by "-3.pdf" without a usable name. The
// number keeps members of the same name apart.
QString HandoutPath(const Handout &handout, const QString &folder)
{
    // Beside the data file, as its report and pictures are.
    QString path = chart::DataFileStem(handout.dataFile) + QLatin1Char('-') + QString::number(handout.row.member);
    const QString safe = handout.naming == HandoutNaming::WithName ? FileNameSafe(handout.row.name) : QString();
    if (!safe.isEmpty())
        path += QLatin1Char('-') + safe;
    path += QStringLiteral(".pdf");
    return folder.isEmpty() ? path : QDir(folder).filePath(QFileInfo(path).fileName());
}

int PageCount(const Handout &) { return kPages; }

bool WriteHandout(const Handout &handout, const QString &path, QString *errorText)
{
    return WritePdf(
        path, QStringLiteral("Handzettel für %1").arg(MemberWords(handout)),
        [&handout](QPagedPaintDevice *device) { return PaintHandout(device, handout); }, errorText);
}

// Stops at the first handout that fails; those written before it stay. An empty list counts as
// success.
bool WriteHandoutsInto(const QList<Handout> &handouts, const QString &folder, QString *errorText)
{
    for (const Handout &handout : handouts) {
        const QString path = HandoutPath(handout, folder);
        // Caught here first, so that the path can be put before the reason; errorText itself may
        // be null.
        QString reason;
        if (!WriteHandout(handout, path, &reason)) {
            if (errorText)
                *errorText = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
            return false;
        }
    }
    return true;
}

}  // namespace verrant
