// Baseline of the memory measure: the smallest Qt Charts program, an empty
// chart of the chart window's size. It reports its peak memory once the
// chart has been painted and ends.
#include "chartlaidout.h"
#include "moment.h"
#include "paintwatch.h"

#include <QApplication>
#include <QChart>
#include <QChartView>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QChartView view(new QChart);
    view.resize(808, 580);
    const bench::PaintWatch watch([&view](QWidget *widget) { return bench::ChartLaidOutIn(widget, &view); },
                                  [](QWidget *) { bench::ReportMomentAndExit(); });
    view.show();
    return QApplication::exec();
}
