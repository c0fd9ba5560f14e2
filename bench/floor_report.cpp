// Baseline of the report measure: the same work as `verrant --report` with
// nothing of Verrant's own. For each team file given: read it, paint the
// same pages with QPdfWriter on A4 (the team page with a vector chart of
// every member's diamond, a legend and the score table; one page per
// member with that member's chart and scores; a footer on each page), put
// the PDF durably beside the file (write, fdatasync, rename, folder fsync)
// and name it on one line.
#include "floorwrite.h"
#include "teamglobal.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr qreal kMarginMillimetres = 15;
constexpr qreal kChartUnits = 17;  // the chart's half axis
constexpr qreal kPointsPerInch = 72;
// Sizes in points: the pages are painted in points on the writer's own
// resolution, as the report's are.
constexpr qreal kTextSize = 10;
qreal TextSize() { return kTextSize; }
const QColor kColours[] = {QColor(0xC0, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xE0, 0x80, 0x00),
                           QColor(0x00, 0x00, 0x80)};

// The size is in pixels, but the painter is scaled so that one pixel is one point; a point size
// would be converted by the device's resolution and then scaled again. Fractions are rounded.
QFont Font(qreal pixels, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(qRound(pixels));
    font.setBold(bold);
    return font;
}

using Scores = std::array<int, 4>;  // Dauer, Distanz, Wechsel, Nähe

// Sums one member's answers by pole from whatever record teamGLOBAL::teamData holds, so the file
// must have been read before. Members and slots count from 1. Slots go round the four poles in
// turn: slots 2 and 6 both give index 1, Distanz. Answers of 0 or less add nothing.
Scores ScoresOf(int member)
{
    Scores scores{};
    const auto &record = teamGLOBAL::teamData.member(member);
    for (int slot = 1; slot <= teamGLOBAL::kSlots; ++slot)
        if (record.answer(slot) > 0)
            scores[std::size_t((slot - 1) % 4)] += record.answer(slot);
    return scores;
}

// The cross with its ticks, the diamonds, the pole labels and the frame, in
// a square `box`.
void PaintChart(QPainter &painter, const QRectF &box, const QList<Scores> &diamonds)
{
    // Seventeen units lie on each side of the centre: a box 340 points wide has units of 10
    // points, and the cross, ending at 16, stops one unit short of the edge.
    const qreal unit = box.width() / (2 * kChartUnits);
    // Chart coordinates have y upwards and the painter's go down, hence the minus: at(0, 16) lies
    // above the centre.
    const auto at = [&](qreal x, qreal y) { return box.center() + QPointF(x * unit, -y * unit); };
    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(Qt::gray, 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(at(0, -16), at(0, 16));
    painter.drawLine(at(-16, 0), at(16, 0));
    painter.setPen(QPen(Qt::lightGray, 1, Qt::SolidLine, Qt::FlatCap));
    for (int tick = 4; tick <= 16; tick += 4) {
        painter.drawLine(at(-1, tick), at(1, tick));
        painter.drawLine(at(-1, -tick), at(1, -tick));
        painter.drawLine(at(tick, 1), at(tick, -1));
        painter.drawLine(at(-tick, 1), at(-tick, -1));
    }
    for (qsizetype i = 0; i < diamonds.size(); ++i) {
        const Scores &s = diamonds[i];
        // Half a score is its distance from the centre in units, clockwise from the top: scores
        // 12, 8, 10, 6 put the corners 6 up, 4 right, 5 down and 3 left.
        const QPointF corners[] = {at(0, s[0] / 2.0), at(s[1] / 2.0, 0), at(0, -s[2] / 2.0), at(-s[3] / 2.0, 0)};
        // Colours repeat after four diamonds. A chart of one diamond takes the first colour,
        // whichever member it shows.
        painter.setPen(QPen(kColours[std::size_t(i) % std::size(kColours)], 2, Qt::SolidLine, Qt::FlatCap));
        for (int edge = 0; edge < 4; ++edge)
            painter.drawLine(corners[edge], corners[(edge + 1) % 4]);
    }
    painter.setPen(Qt::black);
    painter.setFont(Font(TextSize()));
    painter.drawText(QRectF(at(-4, 17), at(4, 15)), Qt::AlignCenter, QStringLiteral("Dauer"));
    painter.drawText(QRectF(at(-4, -15), at(4, -17)), Qt::AlignCenter, QStringLiteral("Wechsel"));
    painter.drawText(QRectF(at(12, 1), at(17, -1)), Qt::AlignCenter, QStringLiteral("Distanz"));
    painter.drawText(QRectF(at(-17, 1), at(-12, -1)), Qt::AlignCenter, QStringLiteral("Nähe"));
    painter.setFont(Font(TextSize() + 2, true));
    painter.drawText(QRectF(box.left(), box.top(), box.width(), 3 * unit), Qt::AlignCenter,
                     QStringLiteral("Quillon-Auswertung"));
    painter.drawRect(box);
}

// A heading line on top and the footer with a rule at the foot; returns
// the room between them.
QRectF PaintFrame(QPainter &painter, const QRectF &page, const QString &heading, int pageNumber, int pages)
{
    // One line is 16 points. The rule stands 32 above the page's foot, and the room starts 40
    // below its top and ends 8 above the rule: a page 800 high leaves 40 to 760.
    const qreal line = TextSize() * 1.6;
    painter.setPen(Qt::black);
    painter.setFont(Font(TextSize() * 1.6, true));
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 2 * line), Qt::AlignLeft, heading);
    painter.setFont(Font(TextSize() * 0.9));
    const qreal foot = page.bottom() - 2 * line;
    painter.drawLine(QPointF(page.left(), foot), QPointF(page.right(), foot));
    painter.drawText(QRectF(page.left(), foot, page.width(), line), Qt::AlignLeft,
                     QStringLiteral("TEAM.dat, 18.12.2026"));
    painter.drawText(QRectF(page.left(), foot, page.width(), line), Qt::AlignRight,
                     QStringLiteral("Seite %1 von %2").arg(pageNumber).arg(pages));
    painter.drawText(QRectF(page.left(), foot + line, page.width(), line), Qt::AlignLeft,
                     QStringLiteral("Quillon · Teamprofil-Werkzeug der Marke Orvane · Alle Rechte vorbehalten"));
    return QRectF(page.left(), page.top() + 2.5 * line, page.width(), foot - page.top() - 3 * line);
}

void PaintTable(QPainter &painter, const QRectF &area, const QList<Scores> &rows)
{
    const qreal height = TextSize() * 1.8;
    const QStringList header{QStringLiteral("Ansicht"), QStringLiteral("Dauer"), QStringLiteral("Distanz"),
                             QStringLiteral("Wechsel"), QStringLiteral("Nähe"),  QStringLiteral("Beantwortet")};
    const qreal column = area.width() / qreal(header.size());
    // Row 0 is the header, so there is one pass more than there are members and row n takes rows[n
    // - 1]; columns 1 to 4 take scores 0 to 3.
    for (qsizetype row = 0; row <= rows.size(); ++row) {
        const qreal top = area.top() + qreal(row) * height;
        painter.setFont(Font(TextSize(), row == 0));
        for (qsizetype c = 0; c < header.size(); ++c) {
            QString cell = header[c];
            if (row > 0)
                cell = c == 0 ? QStringLiteral("Teammitglied %1").arg(row)
                    : c <= 4  ? QString::number(rows[row - 1][std::size_t(c - 1)])
                              : QStringLiteral("32 von 32");
            painter.drawText(QRectF(area.left() + qreal(c) * column, top, column, height), Qt::AlignVCenter, cell);
        }
        painter.drawLine(QPointF(area.left(), top + height), QPointF(area.right(), top + height));
    }
}

bool WriteReport(const QString &file)
{
    if (!teamGLOBAL::ReadUsableTeamFile(file))
        return false;
    const int members = std::min<int>(teamGLOBAL::teamData.count, teamGLOBAL::kMaxTeamSize);
    QList<Scores> all;
    for (int member = 1; member <= members; ++member)
        all << ScoresOf(member);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the writer and so is destroyed first at the end of this
        // block; that finishes the document, and bytes holds the whole PDF only after it.
        QPdfWriter pdf(&bytes);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                           QPageLayout::Millimeter);
        QPainter painter(&pdf);
        painter.setRenderHint(QPainter::Antialiasing);
        // Device units per point: at 1200 dpi, 1200 / 72 = 16.67. Scaling by it turns pen widths,
        // fonts and rectangles into points, and the page size is divided by it to match.
        const qreal unit = pdf.logicalDpiX() / kPointsPerInch;
        painter.scale(unit, unit);
        const QRectF page(0, 0, pdf.width() / unit, pdf.height() / unit);
        const int pages = 1 + members;
        QRectF room = PaintFrame(painter, page, QStringLiteral("Teambericht TEAM.dat"), 1, pages);
        // The chart is square and at most 60% of the room's height, which leaves the rest for the
        // table. On A4 with these margins the room is about 510 by 677 points, so side is about
        // 406. The member pages reuse it, as their frames leave the same room.
        const qreal side = std::min(room.width(), room.height() * 0.6);
        PaintChart(painter, QRectF(room.topLeft(), QSizeF(side, side)), all);
        PaintTable(painter, QRectF(room.left(), room.top() + side + TextSize(), room.width(), room.height() - side),
                   all);
        for (int member = 1; member <= members; ++member) {
            pdf.newPage();
            room = PaintFrame(painter, page, QStringLiteral("Teammitglied %1").arg(member), 1 + member, pages);
            PaintChart(painter, QRectF(room.topLeft(), QSizeF(side, side)), {all[member - 1]});
            painter.setFont(Font(TextSize()));
            painter.drawText(QRectF(room.left(), room.top() + side + TextSize(), room.width(), 2 * TextSize()),
                             Qt::AlignLeft,
                             QStringLiteral("Dauer %1, Distanz %2, Wechsel %3, Nähe %4")
                                 .arg(all[member - 1][0])
                                 .arg(all[member - 1][1])
                                 .arg(all[member - 1][2])
                                 .arg(all[member - 1][3]));
        }
    }
    const QString path = file + QStringLiteral(".floor-Bericht.pdf");
    const QByteArray &pdfBytes = bytes.data();
    // The folder is synced here too, by default, and the name is printed only afterwards, so a
    // line on the output means a finished report.
    if (!bench::WriteDurably(path, reinterpret_cast<const unsigned char *>(pdfBytes.constData()),
                             (unsigned long)(pdfBytes.size()))
             .ok)
        return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Must be set before the application object, which picks its platform plugin as it is
    // constructed; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Stops at the first file that fails: later ones are not tried, and reports already written
    // stay.
    for (const QString &file : QGuiApplication::arguments().mid(1))
        if (!WriteReport(file))
            return 1;
    return 0;
}
