/*
 * Paints the questionnaire as pages to be filled in by hand, and makes a PDF of them or writes it
 * to a file. PaintQuestionnaire builds a Sheet for one row padding after another, from wide to
 * close, has PlaceStatements spread the rows over pages, and paints the first layout that keeps to
 * kMostPages. Sheet both measures and draws, so a height method and its drawing method must be
 * changed together. QuestionnairePdf hands PaintQuestionnaire to pdfpages as the function that
 * paints the pages.
 */
#include "paperquestionnaire.h"

#include "catalogue.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <vector>

namespace paper {

namespace {

constexpr qreal kMillimetresPerInch = 25.4;
constexpr qreal kTitlePoints = 16;
constexpr qreal kBoxMillimetres = 5;
// Space around a statement's text inside its row, above and below: as much
// as the pages allow, closer where the paper or the printer's margins leave
// less room, so that the text keeps its size.
constexpr std::array<qreal, 3> kRowPaddingsMillimetres{1.3, 0.8, 0.3};
// Room beside a box heading, so that neighbouring headings stay apart.
constexpr qreal kHeadingPaddingMillimetres = 4.5;
// Between the number and the statement's text.
constexpr qreal kNumberGapMillimetres = 2;
// A hand needs this much height for the name, the date and the team.
constexpr qreal kFieldRowMillimetres = 11;
constexpr qreal kFieldGapMillimetres = 8;  // between the date's line and "Team:"
constexpr qreal kSectionGapMillimetres = 5;
constexpr qreal kLineWidthMillimetres = 0.3;
constexpr qreal kRuleWidthMillimetres = 0.15;

QString Instruction()
{
    return QStringLiteral("Entscheiden Sie möglichst spontan, in welchem Ausmaß jede Aussage auf Sie zutrifft, "
                          "und kreuzen Sie bei jeder Aussage genau ein Kästchen an.");
}

QFont PaperFont(qreal points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Where everything goes, in the device's units, measured with its fonts.
class Sheet {
public:
    // One scale, from the horizontal resolution, serves both directions: at 1200 dpi a millimetre
    // is 1200 / 25.4, about 47.2 units, and the 5 mm box about 236. The metrics are made for the
    // device, so text is measured in the same units.
    Sheet(QPagedPaintDevice *device, qreal rowPaddingMillimetres)
        : m_rowPadding(rowPaddingMillimetres), m_dotsPerMillimetre(device->logicalDpiX() / kMillimetresPerInch),
          m_width(device->width()), m_height(device->height()), m_text(PaperFont(kTextPoints)),
          m_title(PaperFont(kTitlePoints, true)), m_textMetrics(m_text, device), m_titleMetrics(m_title, device)
    {
        // Each answer's column is as wide as its heading: the statements
        // keep as much of the width as can be.
        qreal boxesLeft = m_width;
        // Columns are laid from the right edge leftwards, the last answer first. With a width of
        // 1000 and columns of 100, 120 and 90 for positions 1 to 3, they start at 690, 790 and
        // 910, and the 690 left over holds the number and the text.
        for (int position = teamGLOBAL::AnswerScale::size; position >= 1; --position) {
            const qreal column =
                m_textMetrics.horizontalAdvance(BoxHeading(position)) + Millimetres(kHeadingPaddingMillimetres);
            boxesLeft -= column;
            m_boxColumns[std::size_t(position - 1)] = QRectF(boxesLeft, 0, column, 0);
        }
        m_numberColumn = m_textMetrics.horizontalAdvance(QStringLiteral("00."));
        m_textLeft = m_numberColumn + Millimetres(kNumberGapMillimetres);
        m_textWidth = boxesLeft - m_textLeft;
    }

    qreal Millimetres(qreal millimetres) const { return millimetres * m_dotsPerMillimetre; }
    qreal Width() const { return m_width; }
    qreal Height() const { return m_height; }
    qreal LineHeight() const { return m_textMetrics.height(); }
    qreal FooterTop() const { return m_height - LineHeight(); }

    qreal TitleHeight() const { return m_titleMetrics.height() + Millimetres(kSectionGapMillimetres); }
    qreal FieldsHeight() const { return 2 * Millimetres(kFieldRowMillimetres) + Millimetres(kSectionGapMillimetres); }
    qreal InstructionHeight() const
    {
        return WrappedHeight(m_textMetrics, m_width, Instruction()) + Millimetres(kSectionGapMillimetres);
    }
    qreal HeadingsHeight() const { return m_textMetrics.height() + Millimetres(m_rowPadding); }
    // The box sets the least height of a row, so a short statement takes 5 + 2 * 1.3 = 7.6 mm at
    // the widest padding and 5.6 mm at the closest, while text 9 mm high takes 11.6 mm at the
    // widest.
    qreal RowHeight(int number) const
    {
        const qreal text = WrappedHeight(m_textMetrics, m_textWidth, teamGLOBAL::StatementText(number));
        return std::max(text, Millimetres(kBoxMillimetres)) + 2 * Millimetres(m_rowPadding);
    }

    void DrawTitle(QPainter &painter, qreal top) const
    {
        painter.setFont(m_title);
        painter.drawText(QRectF(0, top, m_width, m_titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop, Title());
    }

    // "Name:" across the width; "Datum:" and "Team:" side by side below.
    void DrawFields(QPainter &painter, qreal top) const
    {
        const qreal row = Millimetres(kFieldRowMillimetres);
        const qreal half = (m_width - Millimetres(kFieldGapMillimetres)) / 2;
        DrawField(painter, QStringLiteral("Name:"), QRectF(0, top, m_width, row));
        DrawField(painter, QStringLiteral("Datum:"), QRectF(0, top + row, half, row));
        DrawField(painter, QStringLiteral("Team:"), QRectF(m_width - half, top + row, half, row));
    }

    void DrawInstruction(QPainter &painter, qreal top) const
    {
        painter.setFont(m_text);
        painter.drawText(QRectF(0, top, m_width, m_height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         Instruction());
    }

    // The boxes' headings above their columns, with a rule below them.
    void DrawHeadings(QPainter &painter, qreal top) const
    {
        painter.setFont(m_text);
        // The stored columns have top 0 and height 0, so moving the upper edge by `top` and the
        // lower by `top` plus the text height gives the heading's place.
        for (int position = 1; position <= teamGLOBAL::AnswerScale::size; ++position)
            painter.drawText(BoxColumn(position).adjusted(0, top, 0, top + m_textMetrics.height()),
                             Qt::AlignHCenter | Qt::AlignBottom, BoxHeading(position));
        DrawRule(painter, top + HeadingsHeight(), kLineWidthMillimetres);
    }

    // The statement as the window shows it: its number, its text, and one
    // empty box per answer, in line with the text's first line.
    void DrawStatement(QPainter &painter, int number, qreal top) const
    {
        const qreal padding = Millimetres(m_rowPadding);
        const qreal textTop = top + padding;
        painter.setFont(m_text);
        painter.drawText(QRectF(0, textTop, m_numberColumn, LineHeight()), Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("%1.").arg(number));
        painter.drawText(QRectF(m_textLeft, textTop, m_textWidth, m_height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, teamGLOBAL::StatementText(number));
        const qreal box = Millimetres(kBoxMillimetres);
        // Centres the box on the text's first line. With a 4 mm line the 5 mm box would start 0.5
        // mm above textTop, inside the padding; std::max below then puts it at textTop, and it
        // ends 5 mm further down, which RowHeight has allowed for.
        const qreal boxTop = textTop + (LineHeight() - box) / 2;
        // Set anew for each statement, because the rule under the row before leaves a thinner pen
        // on the painter.
        painter.setPen(QPen(Qt::black, Millimetres(kLineWidthMillimetres)));
        painter.setBrush(Qt::NoBrush);
        for (int position = 1; position <= teamGLOBAL::AnswerScale::size; ++position)
            painter.drawRect(QRectF(BoxColumn(position).center().x() - box / 2, std::max(textTop, boxTop), box, box));
        DrawRule(painter, top + RowHeight(number), kRuleWidthMillimetres);
    }

    void DrawFooter(QPainter &painter, int page, int pages) const
    {
        painter.setFont(m_text);
        const QRectF line(0, FooterTop(), m_width, LineHeight());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom,
                         QStringLiteral("Quillon %1").arg(QStringLiteral(QUILLON_VERSION)));
        painter.drawText(line, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    }

private:
    // The height given is practically unlimited, so only the width breaks the text. It must be the
    // width the drawing uses, or the lines would wrap differently from what was measured.
    static qreal WrappedHeight(const QFontMetricsF &metrics, qreal width, const QString &text)
    {
        return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::AlignLeft | Qt::TextWordWrap, text).height();
    }

    // The column of answer position 1..3, left and width only.
    const QRectF &BoxColumn(int position) const { return m_boxColumns[std::size_t(position - 1)]; }

    // The label stands on the line to be written on, which begins one space after it. Both lie the
    // row padding above the lower edge: 9.7 mm down an 11 mm row at a padding of 1.3 mm.
    void DrawField(QPainter &painter, const QString &label, const QRectF &room) const
    {
        painter.setFont(m_text);
        const qreal baseline = room.bottom() - Millimetres(m_rowPadding);
        painter.drawText(QPointF(room.left(), baseline), label);
        const qreal lineStart = room.left() + m_textMetrics.horizontalAdvance(label + QLatin1Char(' '));
        painter.setPen(QPen(Qt::black, Millimetres(kLineWidthMillimetres)));
        painter.drawLine(QPointF(lineStart, baseline), QPointF(room.right(), baseline));
    }

    void DrawRule(QPainter &painter, qreal y, qreal widthMillimetres) const
    {
        painter.setPen(QPen(Qt::black, Millimetres(widthMillimetres)));
        painter.drawLine(QPointF(0, y), QPointF(m_width, y));
    }

    qreal m_rowPadding;
    qreal m_dotsPerMillimetre;
    qreal m_width;
    qreal m_height;
    // The fonts have to stay above the metrics: members are initialised in the order they are
    // declared, and the metrics are built from the fonts.
    QFont m_text;
    QFont m_title;
    QFontMetricsF m_textMetrics;
    QFontMetricsF m_titleMetrics;
    std::array<QRectF, teamGLOBAL::AnswerScale::size> m_boxColumns{};
    qreal m_numberColumn = 0;
    qreal m_textLeft = 0;
    qreal m_textWidth = 0;
};

// Where a statement's row goes: its page (0-based) and its top there.
struct Place {
    int page = 0;
    qreal top = 0;
};

// The first page holds the title, the fields and the instruction above
// the statements; every page has the headings above its statements.
qreal FirstRowTop(const Sheet &sheet, int page)
{
    const qreal above = page == 0 ? sheet.TitleHeight() + sheet.FieldsHeight() + sheet.InstructionHeight() : 0;
    return above + sheet.HeadingsHeight();
}

std::array<Place, teamGLOBAL::kStatements> PlaceStatements(const Sheet &sheet)
{
    std::array<Place, teamGLOBAL::kStatements> places{};
    Place next{0, FirstRowTop(sheet, 0)};
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number) {
        // A row is never split. With the footer at 260 and the next top at 250, a row of 7.6 ends
        // at 257.6 and stays; another would end at 265.2 and opens a new page. A row that ends
        // exactly on the footer's edge still fits.
        if (next.top + sheet.RowHeight(number) > sheet.FooterTop()) {
            ++next.page;
            next.top = FirstRowTop(sheet, next.page);
        }
        places[std::size_t(number - 1)] = next;
        next.top += sheet.RowHeight(number);
    }
    return places;
}

// Adds up the same heights as FirstRowTop; a part added to one has to be added to the other, or
// the headings would run into the rows or leave a gap.
void PaintPageTop(QPainter &painter, const Sheet &sheet, int page)
{
    qreal top = 0;
    if (page == 0) {
        sheet.DrawTitle(painter, top);
        top += sheet.TitleHeight();
        sheet.DrawFields(painter, top);
        top += sheet.FieldsHeight();
        sheet.DrawInstruction(painter, top);
        top += sheet.InstructionHeight();
    }
    sheet.DrawHeadings(painter, top);
}

bool PaintSheet(QPagedPaintDevice *device, const Sheet &sheet, const std::array<Place, teamGLOBAL::kStatements> &places)
{
    // Page numbers never fall from one statement to the next, so the last statement's page gives
    // the count before the first footer needs it.
    const int pages = places.back().page + 1;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    int page = -1;
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number) {
        const Place &place = places[std::size_t(number - 1)];
        if (place.page != page) {
            // The device starts with a page open, so newPage is called only for later ones.
            if (page >= 0 && !device->newPage())
                return false;
            page = place.page;
            PaintPageTop(painter, sheet, page);
            sheet.DrawFooter(painter, page + 1, pages);
        }
        sheet.DrawStatement(painter, number, place.top);
    }
    return painter.end();
}

}  // namespace

QString Title() { return QStringLiteral("Quillon-Fragebogen: Profil des Projektteams"); }

QString CannotSave() { return kWhat + QStringLiteral(" lässt sich nicht speichern"); }

// answerText is indexed by the position itself, from 1, unlike m_boxColumns, where 1 is taken off.
QString BoxHeading(int position) { return QStringLiteral("%1 %2").arg(position).arg(teamGLOBAL::answerText[position]); }

QPageLayout FileLayout() { return pdfpages::A4Layout(kMarginMillimetres); }

QPageLayout PrinterLayout(const QPageLayout &paper) { return pdfpages::WithMargins(paper, kMarginMillimetres); }

// False means either that even the closest rows need too many pages, and then nothing has been
// painted, or that painting itself failed; a failed painting is not tried again with another
// padding.
bool PaintQuestionnaire(QPagedPaintDevice *device)
{
    for (const qreal padding : kRowPaddingsMillimetres) {
        const Sheet sheet(device, padding);
        const std::array<Place, teamGLOBAL::kStatements> places = PlaceStatements(sheet);
        // Pages count from 0: with a limit of 2, a last page of 1 would be accepted and one of 2
        // would not.
        if (places.back().page < kMostPages)
            return PaintSheet(device, sheet, places);
    }
    return false;
}

QByteArray QuestionnairePdf(const QPageLayout &layout)
{
    return pdfpages::PdfOfPages(layout, Title(), QStringLiteral("Quillon %1").arg(QStringLiteral(QUILLON_VERSION)),
                                PaintQuestionnaire);
}

bool WriteQuestionnaire(const QString &path, QString *errorText, const QPageLayout &layout)
{
    const QByteArray pdf = QuestionnairePdf(layout);
    // The PDF is made in memory before the file is touched, so pages that cannot be painted leave
    // whatever is at `path` as it was.
    if (pdf.isEmpty()) {
        if (errorText)
            *errorText = pdfpages::CannotPaintPages();
        return false;
    }
    return pdfpages::WritePdfFile(pdf, path, kWhat, errorText);
}

}  // namespace paper
