// Pages painted once for a PDF file or a printer, and the PDF file written
// carefully: what both programs' printable documents (Verrant's reports,
// Quillon's paper questionnaire) share. No widgets.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPageLayout>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace pdfpages {

// Paints a document's pages onto the device it is given; false when it cannot.
using PagePainter = std::function<bool(QPagedPaintDevice *)>;

// A4 upright with `margin` millimetres on every side.
QPageLayout A4Layout(qreal margin);

// `paper` (its size and orientation kept) in millimetres with `margin` on
// every side, or the paper's minimum margins where those are wider (a
// printer that cannot print as close to the edge).
QPageLayout WithMargins(const QPageLayout &paper, qreal margin);

// The pages painted by `paint` as PDF bytes on `layout`'s paper, titled
// `title` and naming `creator`, made in memory; empty when the pages cannot
// be painted.
QByteArray PdfOfPages(const QPageLayout &layout, const QString &title, const QString &creator,
                      const PagePainter &paint);

// `pdf` replaces what is at `path` by the careful writer's rules
// (safefile::ReplaceFile): a symbolic link at the name is replaced and what
// it points to is never touched; a FIFO, device, socket or folder at the
// name and a file without write permission are refused; on any failure the
// old file stays as it was and `errorText` says why in German, naming the
// document as `what` ("Der Bericht").
bool WritePdfFile(QByteArrayView pdf, const QString &path, const QString &what, QString *errorText);

// The German reason when pages could not be painted.
QString CannotPaintPages();

}  // namespace pdfpages
