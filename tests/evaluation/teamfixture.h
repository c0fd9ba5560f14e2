// Test helpers for Verrant: a clean teamGLOBAL state for the tests of the
// windows, and members whose answers add up to chosen dimension sums. The
// answer lists come from the shared record builder (teamrecord.h).
#pragma once

#include "teamrecord.h"

#include <QList>

namespace verranttest {

// teamGLOBAL as at program start.
void ResetTeamState();

using testsupport::AllAnswers;
using testsupport::AnswersAt;
using testsupport::AnswersWithSums;
using testsupport::TeamRecord;

}  // namespace verranttest
