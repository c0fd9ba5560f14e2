// Where a report goes and how it lies on the paper: its PDF made and
// written, the file that "Bericht…" proposes, the printer the print dialog
// starts from, and the margins a report keeps on any printer. Every report
// (the team report, the combined report, the comparison) is written here.
// No widgets.
#pragma once

#include "pdfpages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace verrant {

// The report's distance from the paper's edge on every side, on paper as in
// the saved PDF.
inline constexpr qreal kReportMarginMillimetres = 15;

// The report's layout on `paper` (its size and orientation kept), in
// millimetres: the report's margins, or the paper's minimum margins where
// those are wider (a printer that cannot print as close to the edge).
QPageLayout ReportPageLayout(const QPageLayout &paper);

// The paper of a saved report: A4 with the report's margins.
QPageLayout ReportFileLayout();

// Paints a report's pages onto the device it is given; false when it cannot.
using PagePainter = pdfpages::PagePainter;

// Any report's pages, painted by `paint`, as PDF bytes on `layout`'s paper
// titled `title`, made in memory; empty when the pages cannot be painted.
QByteArray PdfOfPages(const QPageLayout &layout, const QString &title, const PagePainter &paint);

// Every report file goes through here ("Bericht…", printing to a file,
// "verrant --report"): `pdf` replaces what is at `path` by the careful
// writer's rules. A symbolic link at the name is replaced and what it
// points to is never touched; a FIFO, device, socket or folder at the name
// and a report without write permission are refused; on any failure the
// old file stays as it was and `errorText` says why in German, naming the
// report.
bool WriteReportFile(QByteArrayView pdf, const QString &path, QString *errorText);

// A report's PDF file on A4 with the report's margins (ReportFileLayout),
// or on `layout`'s paper, painted by `paint` and written at `path` by
// WriteReportFile's rules. On failure `errorText` says why.
bool WritePdf(const QString &path, const QString &title, const PagePainter &paint, QString *errorText);
bool WritePdf(const QString &path, const QString &title, const QPageLayout &layout, const PagePainter &paint,
              QString *errorText);

// "<stem>-Bericht.pdf" beside the data file, or in `folder` when one is
// given; the stem as the chart pictures have it ("TEAM" for "TEAM.dat").
QString ReportFileName(const QString &dataFile, const QString &folder = QString());

// The report of `dataFile` as proposed to the user: "<stem>-Bericht.pdf" in
// the data file's folder.
QString ProposedReportPath(const QString &dataFile);

// A printer made ready for the print dialog: the report's name as the
// document's, printing on paper. The dialog offers no file to print to: a
// PDF file of the report is "Bericht…"'s, which writes it carefully.
void PrepareReportPrinter(QPrinter *printer, const QString &dataFile);

// Whether the print dialog chose a file rather than paper (a dialog that
// still offers one, such as another platform's).
bool PrintsToFile(const QPrinter &printer);

// After the print dialog: the report's margins on the paper chosen there.
// False when the printer refuses them; it then prints with its own.
bool KeepReportMargins(QPrinter *printer);

}  // namespace verrant
