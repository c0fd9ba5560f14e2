/*
 * Makes a report's PDF in memory and writes it to its file, and prepares a printer for the same
 * report. Both forms of WritePdf render first and pass the bytes to WriteReportFile only if there
 * are any. For printing, PrepareReportPrinter comes before the print dialog, PrintsToFile and
 * KeepReportMargins after it.
 */
#include "reportoutput.h"

#include "pdfpages.h"
#include "snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace verrant {

QPageLayout ReportPageLayout(const QPageLayout &paper)
{
    return pdfpages::WithMargins(paper, kReportMarginMillimetres);
}

QPageLayout ReportFileLayout() { return pdfpages::A4Layout(kReportMarginMillimetres); }

QByteArray PdfOfPages(const QPageLayout &layout, const QString &title, const PagePainter &paint)
{
    return pdfpages::PdfOfPages(layout, title, QStringLiteral("Verrant %1").arg(QStringLiteral(QUILLON_VERSION)),
                                paint);
}

bool WriteReportFile(QByteArrayView pdf, const QString &path, QString *errorText)
{
    return pdfpages::WritePdfFile(pdf, path, QStringLiteral("Der Bericht"), errorText);
}

bool WritePdf(const QString &path, const QString &title, const PagePainter &paint, QString *errorText)
{
    return WritePdf(path, title, ReportFileLayout(), paint, errorText);
}

bool WritePdf(const QString &path, const QString &title, const QPageLayout &layout, const PagePainter &paint,
              QString *errorText)
{
    const QByteArray pdf = PdfOfPages(layout, title, paint);
    // Empty bytes mean that painting failed. Returning here keeps an existing report from being
    // replaced by an empty file.
    if (pdf.isEmpty()) {
        if (errorText)
            *errorText = pdfpages::CannotPaintPages();
        return false;
    }
    return WriteReportFile(pdf, path, errorText);
}

QString ReportFileName(const QString &dataFile, const QString &folder)
{
    const QString stem = chart::DataFileStem(dataFile) + QStringLiteral("-Bericht.pdf");
    if (folder.isEmpty())
        return stem;
    // Only the last part of the stem is kept, so a data file's own path cannot add to the folder:
    // "TEAM.dat" with folder "out" gives "out/TEAM-Bericht.pdf".
    return QDir(folder).filePath(QFileInfo(stem).fileName());
}

QString ProposedReportPath(const QString &dataFile)
{
    return ReportFileName(dataFile, QFileInfo(dataFile).absolutePath());
}

void PrepareReportPrinter(QPrinter *printer, const QString &dataFile)
{
    printer->setDocName(QFileInfo(ProposedReportPath(dataFile)).fileName());
    printer->setOutputFormat(QPrinter::NativeFormat);
    // PrintsToFile tests this same name, so it has to start out empty for a later choice of a file
    // to show.
    printer->setOutputFileName(QString());
}

bool PrintsToFile(const QPrinter &printer) { return !printer.outputFileName().isEmpty(); }

bool KeepReportMargins(QPrinter *printer) { return printer->setPageLayout(ReportPageLayout(printer->pageLayout())); }

}  // namespace verrant
