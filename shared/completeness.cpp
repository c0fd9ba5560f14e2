/*
 * Judges each stored answer by one shared range test, so the count and the list of open statements
 * cannot disagree, and words both for display.
 */
#include "completeness.h"

#include "catalogue.h"

#include <QStringList>

namespace teamGLOBAL {

namespace {
bool IsAnswer(std::int32_t answer) { return answer >= 0 && answer <= kHighestAnswer; }
}  // namespace

int AnsweredCount(const TTeamMember &member)
{
    int answered = 0;
    for (int slot = 1; slot <= kSlots; ++slot)
        answered += IsAnswer(member.answer(slot)) ? 1 : 0;
    return answered;
}

QString AnsweredText(int answered) { return QStringLiteral("%1 von %2 beantwortet").arg(answered).arg(kSlots); }

QList<int> OpenStatements(const TTeamMember &member)
{
    QList<int> open;
    // Walks display numbers and translates each to its slot, which keeps the result ascending as
    // NumberRuns expects.
    for (int number = 1; number <= kStatements; ++number)
        if (!IsAnswer(member.answer(SlotOfStatement(number))))
            open.append(number);
    return open;
}

QString NumberRuns(const QList<int> &numbers)
{
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype end = i;
        // For 1, 2, 5 the first run ends at index 1, giving "1–2", then "5" stands alone.
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        runs << (end > i ? QStringLiteral("%1–%2").arg(numbers[i]).arg(numbers[end]) : QString::number(numbers[i]));
        i = end + 1;
    }
    return runs.join(QStringLiteral(", "));
}

}  // namespace teamGLOBAL
