// Baseline of the memory measure on the real path: a plain Qt program that
// does what Verrant's user sees, with nothing of its own. It shows Qt's
// file dialog (Qt's own widgets, German texts, the same options as
// Verrant's open dialog), picks the data file given once the dialog is on
// the screen, then shows the same-work chart of the chart window's size. It
// reports its memory the moment the chart is on the screen and ends.
#include "moment.h"
#include "samechart.h"
#include "seen.h"

#include <QApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: bench_baseline_real DATAFILE\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    const QString dataFile = QString::fromLocal8Bit(argv[1]);

    QString chosen;
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setSizeGripEnabled(true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(QStringLiteral("TEAM.dat"));
        const bench::SeenWatch watch([&dialog](QWidget *painted) { return painted->window() == &dialog; },
                                     [&](QWidget *, std::int64_t) {
                                         dialog.selectFile(dataFile);
                                         static_cast<QDialog &>(dialog).accept();  // QFileDialog hides it
                                     });
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    if (chosen != dataFile) {
        std::fprintf(stderr, "the file dialog gave \"%s\"\n", qPrintable(chosen));
        return 1;
    }

    // The chart window's own work, as Verrant's is counted from the press.
    bench::CountInstructionsFromHere();
    bench::BaselineChartWindow window(bench::ChartContent::SameWork);
    const bench::SeenWatch watch(&bench::BaselineChartDrawnIn,
                                 [](QWidget *, std::int64_t seenAt) { bench::ReportMomentAndExit(seenAt); });
    window.show();
    return QApplication::exec();
}
