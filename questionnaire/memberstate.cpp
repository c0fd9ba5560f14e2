/*
 * Turns a member's record into the marks and German texts shown or spoken for it, without changing
 * the record. MarkOf decides first, from the done byte and the number of answers, and
 * ButtonCaption, MarkTip and SpokenState follow its verdict, so a change there changes all three.
 */
#include "memberstate.h"

#include "membername.h"

using namespace teamGLOBAL;

namespace memberstate {

Mark MarkOf(const TTeamMember &member)
{
    // The done byte comes first: a record with every slot answered still has no mark while it is
    // 0.
    if (member.done == 0)
        return Mark::None;
    return AnsweredCount(member) == kSlots ? Mark::Finished : Mark::Unfinished;
}

QString ButtonCaption(int member, const TTeamMember &record)
{
    const QString caption = MemberCaption(member);
    if (MarkOf(record) != Mark::Unfinished)
        return caption;
    return caption + QStringLiteral(" (%1/%2)").arg(AnsweredCount(record)).arg(kSlots);
}

QString MarkTip(const TTeamMember &record, const QString &designTip)
{
    if (MarkOf(record) != Mark::Unfinished)
        return designTip;
    return QStringLiteral("Mit offenen Aussagen abgegebene Frageblöcke sind durch ein Warnzeichen gekennzeichnet");
}

QString NameBesideButton(const TTeamMember &record)
{
    const QString name = ShownMemberName(record);
    // The done byte matters only for a blank name: one of spaces gives nothing while done is 0 and
    // goes to NameOrNone otherwise. Any other name goes there in both cases.
    return record.done == 0 && name.trimmed().isEmpty() ? QString() : NameOrNone(name);
}

QString ReopenQuestion(int member, const TTeamMember &record)
{
    return QStringLiteral("%1 ist fertig. Die Antworten ansehen und ändern?")
        .arg(CaptionWithName(member, ShownMemberName(record)));
}

QString SpokenState(const TTeamMember &record)
{
    const int answered = AnsweredCount(record);
    switch (MarkOf(record)) {
    case Mark::Finished:
        return QStringLiteral("bearbeitet, ") + AnsweredText(answered);
    case Mark::Unfinished:
        return QStringLiteral("mit offenen Aussagen abgeschlossen, ") + AnsweredText(answered);
    case Mark::None:
        break;
    }
    // Answers without the done byte come only from a file written elsewhere;
    // they are told all the same.
    return answered == 0 ? NotStartedState() : NotStartedState() + QStringLiteral(", ") + AnsweredText(answered);
}

QString NotStartedState() { return QStringLiteral("noch nicht bearbeitet"); }

QString FinishAnywayQuestion(const QList<int> &openStatements)
{
    // Only a list of exactly one takes the singular wording.
    const QString open = openStatements.size() == 1
        ? QStringLiteral("Es ist noch 1 Aussage offen")
        : QStringLiteral("Es sind noch %1 Aussagen offen").arg(openStatements.size());
    return open + QStringLiteral(" (%1). Trotzdem abschließen?").arg(NumberRuns(openStatements));
}

}  // namespace memberstate
