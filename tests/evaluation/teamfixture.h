// Test helpers for Verrant: members whose answers add up to chosen dimension
// sums. The answer lists come from the shared record builder (teamrecord.h);
// the tests start each case from teamGLOBAL::ResetProgramState.
#pragma once

#include "teamrecord.h"

#include <QList>

namespace verranttest {

using testsupport::AllAnswers;
using testsupport::AnswersAt;
using testsupport::AnswersWithSums;
using testsupport::TeamRecord;

}  // namespace verranttest
