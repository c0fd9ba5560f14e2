#include "pdfpages.h"

#include "safefile.h"

#include <QBuffer>
#include <QPdfWriter>

#include <algorithm>

namespace pdfpages {

QPageLayout A4Layout(qreal margin)
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin),
                       QPageLayout::Millimeter);
}

QPageLayout WithMargins(const QPageLayout &paper, qreal margin)
{
    QPageLayout layout = paper;
    // Converts the margins and the printer's minimum with them.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const auto side = [margin](qreal minimum) { return std::max(margin, minimum); };
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(QMarginsF(side(least.left()), side(least.top()), side(least.right()), side(least.bottom())));
    return layout;
}

QByteArray PdfOfPages(const QPageLayout &layout, const QString &title, const QString &creator, const PagePainter &paint)
{
    QBuffer pdfBytes;
    pdfBytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pdfBytes);
        pdf.setPageLayout(layout);
        pdf.setTitle(title);
        pdf.setCreator(creator);
        if (!paint(&pdf))
            return {};
    }  // the writer ends the document as it goes
    return pdfBytes.data();
}

bool WritePdfFile(QByteArrayView pdf, const QString &path, const QString &what, QString *errorText)
{
    // Whatever the name: the document is a new file that takes the name once
    // it is whole and on the disk; a link there is replaced, never followed.
    return safefile::ReplaceFile(path, pdf, {safefile::LinkAtName::Replace, what}, errorText);
}

QString CannotPaintPages() { return QStringLiteral("Die Seiten lassen sich nicht zeichnen."); }

}  // namespace pdfpages
