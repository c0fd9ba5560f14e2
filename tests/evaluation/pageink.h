// Where a PDF's pages carry ink, measured on the pages as poppler's pdftoppm
// renders them: for margins on paper, in millimetres.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace verranttest {

// The resolution pages are rendered at; one of its pixels is the error of
// every measurement.
inline constexpr int kInkDpi = 150;
inline constexpr qreal kInkPixelMillimetres = 25.4 / kInkDpi;

// What is printed on a page, in millimetres from the paper's top left
// corner, and the paper's size.
struct PageInk {
    QSizeF paper;
    QRectF ink;
    QString describe() const;  // for failure messages
};

// Every page of `pdf`, rendered into `folder`; empty when poppler fails.
QList<QImage> RenderPages(const QString &pdf, const QString &folder);

// Nothing on a blank page.
std::optional<PageInk> InkOf(const QImage &page);

// Why the page's ink comes closer to an edge of the paper than `margin`
// millimetres, or does not reach `margin` on the left and right (the report
// rules its footer from margin to margin); empty when it keeps them.
QString MarginFault(const PageInk &page, qreal margin);
// The same for every page, each fault named with its page; a blank page is a
// fault too. Empty when every page keeps the margins.
QString MarginFaultOfPages(const QList<QImage> &pages, qreal margin);

}  // namespace verranttest
