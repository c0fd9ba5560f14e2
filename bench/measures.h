// The measures of a benchmark run, one file each.
#pragma once

#include "measure.h"

namespace bench {

// Factories that hand a benchmark run its measures as data. The memory and questionnaire events
// keep the workspace by reference and use it only when they are run, so the Workspace must outlive
// the sets built from it.
class InProcessVerrant;
class Workspace;

MeasureSet StartupMeasures(const Workspace &workspace);
MeasureSet ChartMeasures(InProcessVerrant &verrant);
MeasureSet SnapshotMeasures(InProcessVerrant &verrant, const Workspace &workspace);
MeasureSet QuestionnaireMeasures(const Workspace &workspace);
MeasureSet MemoryMeasures(const Workspace &workspace);
MeasureSet GrowthMeasures(const Workspace &workspace);
MeasureSet DataFileMeasures(const Workspace &workspace);
MeasureSet ExportMeasures(const Workspace &workspace, int rounds);
MeasureSet ReportMeasures(const Workspace &workspace);
MeasureSet CostMeasures(const Workspace &workspace);

}  // namespace bench
