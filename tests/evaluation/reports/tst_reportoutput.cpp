// Where the team report goes and how it lies on paper: the path "Bericht…"
// proposes, the print dialog that prints on paper only, and the report's 15 mm margins on
// any printer, measured on the pages a printer writes to a PDF file.
#include "pageink.h"
#include "prompts.h"
#include "report.h"
#include "reportoutput.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamtable.h"

#include <QAbstractPrintDialog>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace verranttest;

namespace {

// The three-member team of the table, read as the program reads it.
std::optional<verrant::TeamReport> TableReport(const QString &folder)
{
    // Taken by position: a team appended to TeamTable() would replace the three-member one here
    // without any error.
    const TableTeam &team = TeamTable().constLast();
    const QString data = folder + QLatin1Char('/') + team.fileName;
    teamGLOBAL::TTeamData read{};
    // The record goes through a real file, and decoding is tried only once writing has succeeded.
    // If either fails the result is empty, so callers must check it before use.
    if (!SaveTableTeam(team, data) || !teamGLOBAL::DecodeTeamRecord(testsupport::FileBytes(data), read))
        return std::nullopt;
    // A fixed date keeps the report the same on whatever day the test runs.
    return verrant::MakeTeamReport(read, data, QDate(2026, 3, 9));
}

}  // namespace

// Qt Test finds the private slots through the meta-object and pairs each test with its rows by
// name alone: renaming a test without its "_data" slot leaves it without rows.
class tst_reportoutput : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row, not just once per test, so no row inherits program state from
    // the one before.
    void init() { teamGLOBAL::ResetProgramState(); }
    void layoutKeepsTheReportsMargins_data();
    void layoutKeepsTheReportsMargins();
    void proposedPathIsBesideTheDataFile_data();
    void proposedPathIsBesideTheDataFile();
    void printDialogOffersPaperOnly();
    void printedPagesKeep15MillimetresFromTheEdge_data();
    void printedPagesKeep15MillimetresFromTheEdge();
};

void tst_reportoutput::layoutKeepsTheReportsMargins_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QPageLayout::Unit>("unit");
    QTest::addColumn<QMarginsF>("minimum");     // the printer's, in `unit`
    QTest::addColumn<QMarginsF>("printerOwn");  // the margins it came with, in `unit`
    QTest::addColumn<QMarginsF>("expected");    // millimetres
    const QMarginsF report(15, 15, 15, 15);
    // Ten points are about 3.5 mm. With no minimum to respect, every side goes to 15.
    QTest::newRow("PDF file: no minimum, 10 pt of its own")
        << QPageSize::A4 << QPageLayout::Portrait << QPageLayout::Point << QMarginsF() << QMarginsF(10, 10, 10, 10)
        << report;
    QTest::newRow("Letter, landscape") << QPageSize::Letter << QPageLayout::Landscape << QPageLayout::Point
                                       << QMarginsF() << QMarginsF(10, 10, 10, 10) << report;
    QTest::newRow("a printer's 5 mm of no print") << QPageSize::A4 << QPageLayout::Portrait << QPageLayout::Millimeter
                                                  << QMarginsF(5, 5, 5, 5) << QMarginsF(5, 5, 5, 5) << report;
    // Each side is decided on its own: 4 mm gives way to 15, while the bottom's 21 mm exceeds 15
    // and stays. QMarginsF takes left, top, right, bottom.
    QTest::newRow("wider than the report's at the bottom only")
        << QPageSize::A4 << QPageLayout::Portrait << QPageLayout::Millimeter << QMarginsF(4, 4, 4, 21)
        << QMarginsF(4, 4, 4, 21) << QMarginsF(15, 15, 15, 21);
    // 72 points are an inch: 25.4 mm.
    QTest::newRow("minimum given in points")
        << QPageSize::Letter << QPageLayout::Portrait << QPageLayout::Point << QMarginsF(72, 18, 18, 18)
        << QMarginsF(72, 18, 18, 18) << QMarginsF(25.4, 15, 15, 15);
    // Only the minimum can push a margin past 15 mm. The printer's own 40 mm is a setting, not a
    // limit, so it is dropped.
    QTest::newRow("wide own margins become the report's")
        << QPageSize::A4 << QPageLayout::Portrait << QPageLayout::Millimeter << QMarginsF() << QMarginsF(40, 40, 40, 40)
        << report;
}

void tst_reportoutput::layoutKeepsTheReportsMargins()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QPageLayout::Unit, unit);
    QFETCH(QMarginsF, minimum);
    QFETCH(QMarginsF, printerOwn);
    QFETCH(QMarginsF, expected);
    const QPageLayout printer(QPageSize(paper), orientation, printerOwn, unit, minimum);
    // Guards the row itself: an invalid input layout would make the comparisons below meaningless.
    QVERIFY(printer.isValid());

    const QPageLayout layout = verrant::ReportPageLayout(printer);
    QCOMPARE(layout.pageSize().id(), paper);
    QCOMPARE(layout.orientation(), orientation);
    // The result is in millimetres even when the printer's layout came in points, so the margins
    // can be compared with `expected` directly.
    QCOMPARE(layout.units(), QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins();
    // Converting from points can leave rounding, so a hundredth of a millimetre is allowed: 72
    // points need only come close to 25.4.
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.01; };
    QVERIFY2(near(margins.left(), expected.left()) && near(margins.top(), expected.top())
                 && near(margins.right(), expected.right()) && near(margins.bottom(), expected.bottom()),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(margins.left())
                            .arg(margins.top())
                            .arg(margins.right())
                            .arg(margins.bottom())));
    // What is painted on starts there, in the paper's orientation.
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // The full rectangle already follows the orientation: Letter in landscape is 279.4 mm wide, so
    // its paint area has to end at 264.4. QRectF's right() is the true edge, without the one-off
    // of QRect.
    const QSizeF full = layout.fullRect(QPageLayout::Millimeter).size();
    QVERIFY(near(paint.left(), expected.left()));
    QVERIFY(near(full.width() - paint.right(), expected.right()));
    QVERIFY(near(full.height() - paint.bottom(), expected.bottom()));
}

void tst_reportoutput::proposedPathIsBesideTheDataFile_data()
{
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("proposed");
    // Only the extension gives way to "-Bericht.pdf"; the folder is kept. Qt Test reads these
    // literals as UTF-8 for the QString columns, which the umlauts below rely on.
    QTest::newRow("TEAM.dat") << "/daten/workshop/TEAM.dat"
                              << "/daten/workshop/TEAM-Bericht.pdf";
    QTest::newRow("another name") << "/daten/drei.dat"
                                  << "/daten/drei-Bericht.pdf";
    QTest::newRow("umlauts and spaces") << "/daten/Mär 2026/Team Süd.dat"
                                        << "/daten/Mär 2026/Team Süd-Bericht.pdf";
    // Without an extension nothing is cut off, and the suffix follows the whole name.
    QTest::newRow("no extension") << "/daten/TEAM"
                                  << "/daten/TEAM-Bericht.pdf";
}

void tst_reportoutput::proposedPathIsBesideTheDataFile()
{
    QFETCH(QString, dataFile);
    QFETCH(QString, proposed);
    QCOMPARE(verrant::ProposedReportPath(dataFile), proposed);
}

// The print dialog prints on paper only: a file of its own would be opened
// by the dialog while it is shown (a FIFO there stops the program) and
// written in place; the report's file is "Bericht…"'s. The document is still
// named after the report.
void tst_reportoutput::printDialogOffersPaperOnly()
{
    const QString data = QStringLiteral("/daten/workshop/TEAM.dat");
    QPrinter printer(QPrinter::HighResolution);
    verrant::PrepareReportPrinter(&printer, data);
    // The document name is the proposed file name without its folder.
    QCOMPARE(printer.docName(), QStringLiteral("TEAM-Bericht.pdf"));
    QVERIFY(!verrant::PrintsToFile(printer));
    const auto dialog = platform::MakePrintDialog(nullptr, &printer);
    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintToFile));
    // show() returns at once, where exec() would wait for a user, so the open dialog can be
    // inspected.
    dialog->show();
    const QList<QComboBox *> choices = dialog->findChildren<QComboBox *>(QStringLiteral("printers"));
    // Without this check a dialog lacking the list would have nothing to search, and constFirst()
    // needs at least one element. The list itself may be empty on a machine with no printers; the
    // loop then checks nothing.
    QCOMPARE(choices.size(), 1);
    for (int i = 0; i < choices.constFirst()->count(); ++i)
        QVERIFY2(!choices.constFirst()->itemText(i).contains(QStringLiteral("PDF")),
                 qPrintable(choices.constFirst()->itemText(i)));
    // Closes the dialog without printing.
    dialog->reject();
}

void tst_reportoutput::printedPagesKeep15MillimetresFromTheEdge_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("size");  // millimetres
    QTest::newRow("A4") << QPageSize::A4 << QSizeF(210, 297);
    // 8.5 by 11 inches, at 25.4 mm each.
    QTest::newRow("Letter") << QPageSize::Letter << QSizeF(215.9, 279.4);
}

// Printed to a PDF file, as the print dialog's "print to file" does: the
// printer's own margins are a few millimetres; the report keeps its 15.
void tst_reportoutput::printedPagesKeep15MillimetresFromTheEdge()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QSizeF, size);
    QTemporaryDir dir;
    const auto report = TableReport(dir.path());
    // Stops here if the team could not be written or decoded, before the report is dereferenced
    // below.
    QVERIFY(report);
    const QString pdf = dir.filePath(QStringLiteral("druck.pdf"));
    {
        // The inner block ends the printer's life before the PDF is read back, so the file is
        // complete by then.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Paper and margins are set before painting, because a layout change does not reach a page
        // already begun.
        QVERIFY(printer.setPageSize(QPageSize(paper)));
        QVERIFY(verrant::KeepReportMargins(&printer));
        QVERIFY(verrant::PaintReport(&printer, *report));
    }
    const QList<QImage> pages = RenderPages(pdf, dir.path());
    // Catches a page too many or too few, which the loop over the existing pages would not notice.
    QCOMPARE(pages.size(), verrant::PageCount(*report));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const auto ink = InkOf(pages[i]);
        QVERIFY(ink);
        // Rendering rounds to whole pixels, so the paper may be off by less than two of them. Its
        // size is checked first, since margins measured on the wrong paper would prove little.
        QVERIFY2(std::abs(ink->paper.width() - size.width()) < 2 * kInkPixelMillimetres, qPrintable(ink->describe()));
        QVERIFY2(std::abs(ink->paper.height() - size.height()) < 2 * kInkPixelMillimetres, qPrintable(ink->describe()));
        // An empty text means the margins hold; otherwise it becomes the failure message, with
        // pages counted from 1.
        const QString fault = MarginFault(*ink, verrant::kReportMarginMillimetres);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(i + 1) + fault));
    }
}

// The print dialog is a widget and needs the application object this macro creates. The moc file
// is included because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_reportoutput)
#include "tst_reportoutput.moc"
