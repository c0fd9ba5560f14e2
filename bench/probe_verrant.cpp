// The probe in Verrant (see probe.h). Tasks:
//   first-box   started with a data file: the moment "Sollen die Grafiken
//               abgespeichert werden?" has been painted;
//   real-path   started without one, as from the menu: once the program's
//               open dialog is on the screen the data file named in
//               BENCH_DATA_FILE is chosen in it, the confirmation box is
//               answered with its escape button once painted, "Teammitglied
//               1" is pressed with the pointer once the main window is
//               ready; reports (with the memory so far) the moment the chart
//               window is on the screen with its chart.
#include "chartdrawn.h"
#include "moment.h"
#include "pointer.h"
#include "probe.h"
#include "seen.h"
#include "verrant.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kReadyPollMs = 2;

void ChooseInOpenDialog(const QString &dataFile)
{
    new bench::SeenWatch([](QWidget *painted) { return qobject_cast<QFileDialog *>(painted->window()) != nullptr; },
                         [dataFile](QWidget *window, std::int64_t) {
                             auto *dialog = static_cast<QFileDialog *>(window);
                             dialog->selectFile(dataFile);
                             static_cast<QDialog *>(dialog)->accept();  // QFileDialog hides it
                         });
}

void AnswerFirstBox()
{
    new bench::SeenWatch([](QWidget *painted) { return qobject_cast<QMessageBox *>(painted->window()) != nullptr; },
                         [](QWidget *window, std::int64_t) {
                             auto *box = static_cast<QMessageBox *>(window);
                             if (QAbstractButton *escape = box->escapeButton())
                                 escape->click();
                             else
                                 box->reject();
                         });
}

// The main window is ready once it shows the team size and no box of its
// start-up is open any more.
Tverrantfrm *ReadyMainWindow()
{
    if (QApplication::activeModalWidget())
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *verrant = qobject_cast<Tverrantfrm *>(window))
            if (!verrant->Edit1->text().isEmpty())
                return verrant;
    return nullptr;
}

void WalkTheRealPath()
{
    ChooseInOpenDialog(qEnvironmentVariable("BENCH_DATA_FILE"));
    AnswerFirstBox();
    new bench::SeenWatch(&bench::ChartDrawnIn,
                         [](QWidget *, std::int64_t seenAt) { bench::ReportMomentAndExit(seenAt); });
    auto *pointer = new bench::Pointer;
    auto *ready = new QTimer(qApp);
    QObject::connect(ready, &QTimer::timeout, qApp, [ready, pointer] {
        Tverrantfrm *verrant = ReadyMainWindow();
        if (!verrant)
            return;
        ready->stop();
        pointer->Click(verrant->Button1, [](std::int64_t at) {
            if (at == 0)
                qFatal("\"Teammitglied 1\" did not take the press");
            bench::CountInstructionsFromHere();
        });
    });
    ready->start(kReadyPollMs);
}

void StartProbe()
{
    const QByteArray task = bench::ProbeTaskOfThisProcess();
    if (task == "first-box")
        bench::ReportFirstBox();
    else if (task == "real-path")
        WalkTheRealPath();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
