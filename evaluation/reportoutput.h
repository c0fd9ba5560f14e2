// Where the team report goes and how it lies on the paper: the file that
// "Bericht…" and the print dialog both propose, and the margins the report
// keeps on any printer. No widgets.
#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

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

// Every report's PDF file: A4 with the report's margins, painted by `paint`
// (false when it cannot paint), at `path`, replacing an existing file only
// once the new one is complete. On failure `errorText` says why.
bool WritePdf(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice *)> &paint,
              QString *errorText);

// The report of `dataFile` as proposed to the user: "<stem>-Bericht.pdf" in
// the data file's folder.
QString ProposedReportPath(const QString &dataFile);

// A printer made ready for the print dialog: the report's name as the
// document's, and its proposed path as the file to print to, while a
// printer the system has stays the dialog's first choice.
void PrepareReportPrinter(QPrinter *printer, const QString &dataFile);

// After the print dialog: the report's margins on the paper chosen there.
// False when the printer refuses them; it then prints with its own.
bool KeepReportMargins(QPrinter *printer);

}  // namespace verrant
