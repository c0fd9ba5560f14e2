// Instruction counts beside the clock: the programs and their baselines run
// under callgrind a few times each, after the timed repetitions. Counts do
// not follow the machine's load or speed, so their ratios move by far less
// than the times' between runs.
#pragma once

#include "report.h"

#include <QList>

namespace bench {

class Workspace;

// One row per measured step (start-up, the questionnaire's opening, the
// chart window): the median instruction counts of program and baseline and
// their ratio against the step's target. Empty when valgrind is missing.
QList<Row> InstructionRows(const Workspace &workspace, int runs, QStringList *legend);

}  // namespace bench
