// Where the team report goes and how it lies on the paper: the file that
// "Bericht…" proposes, the printer the print dialog starts from, and the
// margins the report keeps on any printer. No widgets.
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

// A report's PDF file: A4 with the report's margins, painted by `paint`
// (false when it cannot paint), written at `path` by WriteReportFile's
// rules. On failure `errorText` says why.
bool WritePdf(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice *)> &paint,
              QString *errorText);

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
