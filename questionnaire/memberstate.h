// How far a member's questionnaire is, in the words and marks Quillon shows:
// on the member's button in the main window, and in the question asked when
// a questionnaire is handed in with statements still open. No widgets, so
// the rules can be tested on their own.
#pragma once

#include "completeness.h"
#include "teamdata.h"

#include <QList>
#include <QString>

namespace memberstate {

// What a member's button shows: nothing yet, the check mark of a finished
// questionnaire, or the mark of one handed in with statements open. The
// data file knows only the done byte; the difference is in the answers.
enum class Mark { None, Finished, Unfinished };
Mark MarkOf(const teamGLOBAL::TTeamMember &member);

// "Teammitglied 2", and for a member handed in unfinished the count as
// well, "Teammitglied 2 (29/32)", so it is seen without pointing at it.
QString ButtonCaption(int member, const teamGLOBAL::TTeamMember &record);

// The button's tooltip before its count: for the unfinished mark, what
// that mark means; otherwise the design's hint on the check mark.
QString MarkTip(const teamGLOBAL::TTeamMember &record, const QString &designTip);

// What stands beside the member's button: the name, or "(ohne Namen)" for
// a member who is done without one; nothing before the member is done.
QString NameBesideButton(const teamGLOBAL::TTeamMember &record);

// Asked before a finished member's answers are shown to whoever sits at
// the computer: "Teammitglied 1 (Anna) ist fertig. Die Antworten ansehen
// und ändern?"
QString ReopenQuestion(int member, const teamGLOBAL::TTeamMember &record);

// What a screen reader says after the button's name: the mark in words and
// the count ("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet").
QString SpokenState(const teamGLOBAL::TTeamMember &record);
// The same for a member whose questionnaire was never opened.
QString NotStartedState();

// "Es sind noch 3 Aussagen offen (5, 14, 32). Trotzdem abschließen?" for
// the display numbers of the open statements (at least one), runs of them
// shortened as in the questionnaire ("29–32").
QString FinishAnywayQuestion(const QList<int> &openStatements);

}  // namespace memberstate
