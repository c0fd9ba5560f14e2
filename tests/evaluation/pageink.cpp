/*
 * Measures a PDF's margins on its rendered pages. RenderPages turns the PDF into images, InkOf
 * finds the box around everything darker than paper, in millimetres, and MarginFaultOfPages puts
 * each page through InkOf and MarginFault and collects the complaints.
 */
#include "pageink.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace verranttest {

namespace {

// Lighter than this counts as paper.
constexpr int kPaperGrey = 250;

}  // namespace

QString PageInk::describe() const
{
    return QStringLiteral("ink from %1,%2 to %3,%4 mm on %5 x %6 mm")
        .arg(ink.left(), 0, 'f', 1)
        .arg(ink.top(), 0, 'f', 1)
        .arg(ink.right(), 0, 'f', 1)
        .arg(ink.bottom(), 0, 'f', 1)
        .arg(paper.width(), 0, 'f', 1)
        .arg(paper.height(), 0, 'f', 1);
}

QList<QImage> RenderPages(const QString &pdf, const QString &folder)
{
    QProcess render;
    const QString prefix = folder + QStringLiteral("/seite");
    render.start(QStringLiteral("pdftoppm"), {"-r", QString::number(kInkDpi), "-png", pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QDir dir(folder);
    // pdftoppm pads page numbers to equal width, so name order is page order. Pictures so named
    // from an earlier run in the same folder would be picked up as well.
    for (const QString &file : dir.entryList({QStringLiteral("seite*.png")}, QDir::Files, QDir::Name))
        pages << QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

std::optional<PageInk> InkOf(const QImage &page)
{
    // Starts inside out, so the first ink pixel sets all four edges; right still at -1 means a
    // blank page.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(line[x]) >= kPaperGrey)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    const auto mm = [](int pixels) { return pixels * kInkPixelMillimetres; };
    // The + 1 takes the far edge of the last ink pixel: ink up to column 99 ends at 100 pixels.
    return PageInk{QSizeF(mm(page.width()), mm(page.height())),
                   QRectF(QPointF(mm(left), mm(top)), QPointF(mm(right + 1), mm(bottom + 1)))};
}

QString MarginFault(const PageInk &page, qreal margin)
{
    const qreal error = kInkPixelMillimetres;
    const qreal right = page.paper.width() - page.ink.right();
    const qreal bottom = page.paper.height() - page.ink.bottom();
    if (std::min({page.ink.left(), page.ink.top(), right, bottom}) < margin - error)
        return QStringLiteral("closer to the edge than %1 mm: ").arg(margin) + page.describe();
    // A pixel is about 0.17 mm, so with a margin of 20 the left and right distances may lie
    // between about 19.83 and 20.34 mm. Top and bottom have no upper limit.
    if (std::max(page.ink.left(), right) > margin + 2 * error)
        return QStringLiteral("the page not used up to %1 mm: ").arg(margin) + page.describe();
    return {};
}

QString MarginFaultOfPages(const QList<QImage> &pages, qreal margin)
{
    QStringList faults;
    // An empty list gives no faults, so a failed rendering has to be noticed before this call.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const auto ink = InkOf(pages[i]);
        const QString fault = ink ? MarginFault(*ink, margin) : QStringLiteral("blank");
        if (!fault.isEmpty())
            faults << QStringLiteral("page %1: %2").arg(i + 1).arg(fault);
    }
    return faults.join(QLatin1Char('\n'));
}

}  // namespace verranttest
