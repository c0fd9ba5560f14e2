// Verrant as it starts, with every question answered through the prompt
// seam.
//
//   bench_verrant --first-question TEAM.dat
//       the open dialog answers with the data file at once; reports the
//       moment the first confirmation box ("Sollen die Grafiken
//       abgespeichert werden?") has been painted, and ends there;
//   bench_verrant --real-path TEAM.dat
//       the real path of a user: the program's open dialog is shown, and
//       once it is on the screen the data file is chosen in it; the
//       confirmation box is shown and answered "Nein"; "Teammitglied 1" is
//       pressed once the main window is ready; reports (with the memory so
//       far) the moment the chart window is on the screen with its chart.
//
// The start is the program's own (evaluation/main.cpp): same checks, same
// application set-up, same main window.
#include "application.h"
#include "chartdrawn.h"
#include "moment.h"
#include "seamanswers.h"
#include "seen.h"
#include "teamglobal.h"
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
    const bool realPath = argc == 3 && std::strcmp(argv[1], "--real-path") == 0;
    if (!firstQuestion && !realPath) {
        std::fputs("usage: bench_verrant --first-question|--real-path DATAFILE\n", stderr);
        return 2;
    }
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::NoDisplayMessage(QStringLiteral("bench_verrant"))));
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("de.orvane.Verrant"));
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung"), {teamGLOBAL::CodePageProblem}))
        return 1;
    const QString dataFile = QString::fromLocal8Bit(argv[2]);

    std::function<void()> onFirstBox;
    if (firstQuestion)
        onFirstBox = [] { bench::ReportMomentAndExit(); };
    const bench::SeamAnswers answers(dataFile, onFirstBox,
                                     realPath ? bench::SeamAnswers::OpenDialog::Shown
                                              : bench::SeamAnswers::OpenDialog::Skipped);
    Tverrantfrm verrantfrm;

    std::unique_ptr<bench::SeenWatch> chartWatch;
    QTimer pressWhenReady;
    if (realPath) {
        chartWatch = std::make_unique<bench::SeenWatch>(
            &bench::ChartDrawnIn, [](QWidget *, std::int64_t seenAt) { bench::ReportMomentAndExit(seenAt); });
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
