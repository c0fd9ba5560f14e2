/*
 * Sets margins, prepares the printer and turns painted pages into a PDF file. For printing the
 * calls have an order: PrepareReportPrinter comes before the print dialog, PrintsToFile and
 * KeepReportMargins after it, since they read what the dialog left in the printer.
 */
#include "reportoutput.h"

#include "report.h"

#include <QFileInfo>
#include <QPrinter>

#include <algorithm>

namespace verrant {

QPageLayout ReportPageLayout(const QPageLayout &paper)
{
    QPageLayout layout = paper;
    // Converts the margins and the printer's minimum with them.
    layout.setUnits(QPageLayout::Millimeter);
    // Read after the change of unit, so that it compares with the 15 millimetres. A minimum of 4
    // gives a margin of 15, one of 18 stays 18.
    const QMarginsF least = layout.minimumMargins();
    const auto side = [](qreal minimum) { return std::max(kReportMarginMillimetres, minimum); };
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(QMarginsF(side(least.left()), side(least.top()), side(least.right()), side(least.bottom())));
    return layout;
}

bool WritePdf(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice *)> &paint,
              QString *errorText)
{
    const QByteArray pdf = PdfOfPages(ReportFileLayout(), title, paint);
    // Empty bytes mean that painting failed. Nothing has been written at the path by then.
    if (pdf.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Die Seiten lassen sich nicht zeichnen.");
        return false;
    }
    return WriteReportFile(pdf, path, errorText);
}

QString ProposedReportPath(const QString &dataFile)
{
    return ReportFileName(dataFile, QFileInfo(dataFile).absolutePath());
}

void PrepareReportPrinter(QPrinter *printer, const QString &dataFile)
{
    printer->setDocName(QFileInfo(ProposedReportPath(dataFile)).fileName());
    printer->setOutputFormat(QPrinter::NativeFormat);
    // An empty name means no output file, so PrintsToFile is false until the dialog sets one.
    printer->setOutputFileName(QString());
}

bool PrintsToFile(const QPrinter &printer) { return !printer.outputFileName().isEmpty(); }

bool KeepReportMargins(QPrinter *printer) { return printer->setPageLayout(ReportPageLayout(printer->pageLayout())); }

}  // namespace verrant
