// How complete a member's questionnaire is, in the words both programs show.
#pragma once

#include "teamdata.h"

#include <QList>
#include <QString>

namespace teamGLOBAL {

// An answer counts once it is one of the scale positions 0..kHighestAnswer;
// "not answered" does not. A member whose count is 0 has given no answer at
// all, whatever the done byte says.
int AnsweredCount(const TTeamMember &member);
// "28 von 32 beantwortet": the count as both programs show it.
QString AnsweredText(int answered);
// The display numbers (1..32, in display order) of the statements a member
// left open.
QList<int> OpenStatements(const TTeamMember &member);
// "3, 17, 29–32": ascending numbers with each run of consecutive ones
// shortened to its ends; empty for none.
QString NumberRuns(const QList<int> &numbers);

}  // namespace teamGLOBAL
