/*
 * Forwards the tests' state reset to the program's own ResetProgramState.
 */
#include "teamfixture.h"

#include "teamglobal.h"

namespace verranttest {

void ResetTeamState() { teamGLOBAL::ResetProgramState(); }

}  // namespace verranttest
