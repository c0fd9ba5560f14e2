#include "reportoutput.h"

#include "report.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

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

bool WritePdf(const QString &path, const QString &title, const std::function<bool(QPagedPaintDevice *)> &paint,
              QString *errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(kReportMarginMillimetres, kReportMarginMillimetres, kReportMarginMillimetres,
                                     kReportMarginMillimetres),
                           QPageLayout::Millimeter);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Verrant %1").arg(QStringLiteral(QUILLON_VERSION)));
        if (!paint(&pdf)) {
            if (errorText)
                *errorText = QStringLiteral("Die Seiten lassen sich nicht zeichnen.");
            return false;
        }
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        return false;
    }
    return true;
}

QString ProposedReportPath(const QString &dataFile)
{
    return ReportFileName(dataFile, QFileInfo(dataFile).absolutePath());
}

void PrepareReportPrinter(QPrinter *printer, const QString &dataFile)
{
    const QString path = ProposedReportPath(dataFile);
    printer->setDocName(QFileInfo(path).fileName());
    // A ".pdf" file name makes the printer a PDF writer; where the system
    // has a printer, that stays the choice and the file waits in the
    // dialog's "print to file".
    printer->setOutputFileName(path);
    if (!QPrinterInfo::defaultPrinter().isNull())
        printer->setOutputFormat(QPrinter::NativeFormat);
}

bool KeepReportMargins(QPrinter *printer) { return printer->setPageLayout(ReportPageLayout(printer->pageLayout())); }

}  // namespace verrant
