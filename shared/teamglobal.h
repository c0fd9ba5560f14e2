// teamGLOBAL: the program-wide state both programs share around the team
// record. Including this header brings the whole of teamGLOBAL's data side,
// one unit per job:
//   teamdata      the record as the data file lays it out, its soundness
//   datafile      reading and writing the data file
//   datafilelock  the mark a running questionnaire leaves beside the file
//   membername    member names in cp1252, the code page's start-up check
//   completeness  how much of a questionnaire is answered, as shown
#pragma once

#include "completeness.h"
#include "datafile.h"
#include "datafilelock.h"
#include "membername.h"
#include "teamdata.h"

#include <QString>

#include <cstdint>

namespace teamGLOBAL {

// Program-wide state; everything is zero, empty or false at program start
// (ResetProgramState).
extern TTeamData teamData;
extern QString teamFileName;        // data file opened at start (Verrant)
extern bool firstActivation;        // set by FormCreate, cleared by the first FormActivate
extern std::uint8_t currentMember;  // 1..kMaxTeamSize; in Verrant 0 stands for the whole team
extern bool saveGraphics;           // Verrant: chart windows save a JPEG when closed

// Sets every answer of teamData's members 1..12 to "not answered"; names,
// done flags and count stay as they are.
void ResetAnswers();

// Puts every piece of the state above back as the program has it at start:
// a zeroed record, no file name, no member, no flag set. For a program that
// starts over within one process, as each test of the windows does.
void ResetProgramState();

}  // namespace teamGLOBAL
