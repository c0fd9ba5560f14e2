// What a measured program does besides running: it watches for the moment
// the harness asks about and reports it. The programs are built from their
// own main.cpp, started with their real command line; the probe comes in
// through Q_COREAPP_STARTUP_FUNCTION once the application object exists and
// reads its task from the environment (BENCH_PROBE), so nothing in how the
// program starts differs from the installed one.
#pragma once

#include <QByteArray>
#include <QString>

class QObject;

namespace bench {

inline constexpr char kProbeVariable[] = "BENCH_PROBE";

// "BENCH_PROBE=<task>" for a child's environment.
QString ProbeTask(const QString &task);

// The task this process was started with ("" without one).
QByteArray ProbeTaskOfThisProcess();

// Reports the moment the program's first message box has been painted and
// ends the program there. The box is the program's own, shown by its own
// prompter.
void ReportFirstBox();

}  // namespace bench
