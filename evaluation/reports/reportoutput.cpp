#include "reportoutput.h"

#include "safefile.h"
#include "snapshot.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace verrant {

QPageLayout ReportPageLayout(const QPageLayout &paper)
{
    QPageLayout layout = paper;
    // Converts the margins and the printer's minimum with them.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = layout.minimumMargins();
    const auto side = [](qreal minimum) { return std::max(kReportMarginMillimetres, minimum); };
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(QMarginsF(side(least.left()), side(least.top()), side(least.right()), side(least.bottom())));
    return layout;
}

QPageLayout ReportFileLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kReportMarginMillimetres, kReportMarginMillimetres, kReportMarginMillimetres,
                                 kReportMarginMillimetres),
                       QPageLayout::Millimeter);
}

QByteArray PdfOfPages(const QPageLayout &layout, const QString &title, const PagePainter &paint)
{
    QBuffer pdfBytes;
    pdfBytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pdfBytes);
        pdf.setPageLayout(layout);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Verrant %1").arg(QStringLiteral(QUILLON_VERSION)));
        if (!paint(&pdf))
            return {};
    }  // the writer ends the document as it goes
    return pdfBytes.data();
}

bool WriteReportFile(QByteArrayView pdf, const QString &path, QString *errorText)
{
    // Whatever the name: the report is a new file that takes the name once
    // it is whole and on the disk; a link there is replaced, never followed.
    return safefile::ReplaceFile(path, pdf, {safefile::LinkAtName::Replace, QStringLiteral("Der Bericht")}, errorText);
}

bool WritePdf(const QString &path, const QString &title, const PagePainter &paint, QString *errorText)
{
    return WritePdf(path, title, ReportFileLayout(), paint, errorText);
}

bool WritePdf(const QString &path, const QString &title, const QPageLayout &layout, const PagePainter &paint,
              QString *errorText)
{
    const QByteArray pdf = PdfOfPages(layout, title, paint);
    if (pdf.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Die Seiten lassen sich nicht zeichnen.");
        return false;
    }
    return WriteReportFile(pdf, path, errorText);
}

QString ReportFileName(const QString &dataFile, const QString &folder)
{
    const QString stem = chart::DataFileStem(dataFile) + QStringLiteral("-Bericht.pdf");
    if (folder.isEmpty())
        return stem;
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
    printer->setOutputFileName(QString());
}

bool PrintsToFile(const QPrinter &printer) { return !printer.outputFileName().isEmpty(); }

bool KeepReportMargins(QPrinter *printer) { return printer->setPageLayout(ReportPageLayout(printer->pageLayout())); }

}  // namespace verrant
