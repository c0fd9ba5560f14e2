// Baseline of the start-up measure: the smallest Qt Widgets program that
// shows one message box. It reports the moment the box has been painted and
// ends.
#include "moment.h"
#include "paintwatch.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), QStringLiteral("Neue Quillon-Ermittlung?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const bench::PaintWatch watch([&box](QWidget *widget) { return widget == &box; },
                                  [](QWidget *) { bench::ReportMomentAndExit(); });
    return box.exec();
}
