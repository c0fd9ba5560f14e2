// Verrant as it starts, with every question answered through the prompt
// seam; the open dialog answers with the data file given.
//
//   bench_verrant --first-question TEAM.dat
//       reports the moment the first confirmation box ("Sollen die Grafiken
//       abgespeichert werden?") has been painted, and ends there;
//   bench_verrant --chart-open TEAM.dat
//       answers that box with "Nein", presses "Teammitglied 1" once the
//       main window is ready, and reports (with the peak memory so far) the
//       moment the chart window has been painted with its chart.
//
// The start is the program's own (evaluation/main.cpp): same checks, same
// application set-up, same main window.
#include "application.h"
#include "chartdrawn.h"
#include "moment.h"
#include "paintwatch.h"
#include "seamanswers.h"
#include "verrant.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    const bool firstQuestion = argc == 3 && std::strcmp(argv[1], "--first-question") == 0;
    const bool chartOpen = argc == 3 && std::strcmp(argv[1], "--chart-open") == 0;
    if (!firstQuestion && !chartOpen) {
        std::fputs("usage: bench_verrant --first-question|--chart-open DATAFILE\n", stderr);
        return 2;
    }
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::NoDisplayMessage(QStringLiteral("bench_verrant"))));
        return 1;
    }
    QApplication app(argc, argv);
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung")))
        return 1;
    const QString dataFile = QString::fromLocal8Bit(argv[2]);

    std::function<void()> onFirstBox;
    if (firstQuestion)
        onFirstBox = [] { bench::ReportMomentAndExit(); };
    const bench::SeamAnswers answers(dataFile, onFirstBox);
    Tverrantfrm verrantfrm;

    std::unique_ptr<bench::PaintWatch> chartWatch;
    QTimer pressWhenReady;
    if (chartOpen) {
        chartWatch = std::make_unique<bench::PaintWatch>(&bench::ChartDrawnIn, [](QWidget *) { bench::ReportMomentAndExit(); });
        // The main window is ready once it shows the team size and no box of
        // its start-up is open any more.
        QObject::connect(&pressWhenReady, &QTimer::timeout, &verrantfrm, [&] {
            if (verrantfrm.Edit1->text().isEmpty() || QApplication::activeModalWidget())
                return;
            pressWhenReady.stop();
            verrantfrm.Button1->click();
        });
        pressWhenReady.start(1);
    }
    verrantfrm.show();
    return QApplication::exec();
}
