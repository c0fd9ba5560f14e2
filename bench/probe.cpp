/*
 * Passes a probe task through the environment and reports the first message box painted.
 */
#include "probe.h"

#include "moment.h"
#include "paintwatch.h"

#include <QApplication>
#include <QMessageBox>

namespace bench {

QString ProbeTask(const QString &task) { return QLatin1String(kProbeVariable) + QLatin1Char('=') + task; }

QByteArray ProbeTaskOfThisProcess() { return qgetenv(kProbeVariable); }

void ReportFirstBox()
{
    // A paint may go to a child of the box, hence window(). The watch must outlive this function,
    // since its destructor removes the event filter.
    new PaintWatch([](QWidget *painted) { return qobject_cast<QMessageBox *>(painted->window()) != nullptr; },
                   [](QWidget *) { ReportMomentAndExit(); });
}

}  // namespace bench
