// How complete a member's questionnaire is, and how both programs word it.
#include "completeness.h"

#include <QTest>

#include <climits>

using namespace teamGLOBAL;

// Checks how a member's answers become a count, a list of open statements and the two texts that
// word them. Answers are stored by slot while open statements are reported by display number, so
// the expected lists depend on the catalogue's mapping between the two. Each test method runs once
// per row of its _data partner and builds its input afresh.
class tst_completenesscount : public QObject {
    Q_OBJECT
private slots:
    void completeness_data();
    void completeness();
    void numberRuns_data();
    void numberRuns();
};

void tst_completenesscount::completeness_data()
{
    QTest::addColumn<QList<std::pair<int, int>>>("answers");  // (slot, value); every other slot -1
    QTest::addColumn<int>("answered");
    QTest::addColumn<QList<int>>("open");  // display numbers
    QTest::addColumn<QString>("text");
    // Partial rows cut their expectation from this list: mid(1, 2) gives 2 and 3, mid(4) gives 5
    // to 32, which leaves out 1 and 4.
    QList<int> allNumbers;
    for (int number = 1; number <= 32; ++number)
        allNumbers << number;
    QList<std::pair<int, int>> everySlot;
    // Values cycle through 1, 2, 0, so the row fails if 0 is taken for unanswered.
    for (int slot = 1; slot <= 32; ++slot)
        everySlot.append({slot, slot % 3});
    QTest::newRow("nothing") << QList<std::pair<int, int>>{} << 0 << allNumbers << "0 von 32 beantwortet";
    QTest::newRow("everything, 0 included") << everySlot << 32 << QList<int>{} << "32 von 32 beantwortet";
    // Slot 6 holds statement 1, slot 1 statement 4.
    QTest::newRow("slots 6 and 1") << QList<std::pair<int, int>>{{6, 0}, {1, 2}} << 2
                                   << allNumbers.mid(1, 2) + allNumbers.mid(4) << "2 von 32 beantwortet";
    // Values no questionnaire writes are no answers.
    QTest::newRow("outside the scale") << QList<std::pair<int, int>>{{6, 3}, {8, -2}, {1, INT_MIN}} << 0 << allNumbers
                                       << "0 von 32 beantwortet";
}

void tst_completenesscount::completeness()
{
    QFETCH(QList<int>, open);
    QFETCH(int, answered);
    QFETCH(QString, text);
    using Answers = QList<std::pair<int, int>>;
    // The alias keeps the comma of the pair type away from the macro, which would split its
    // arguments there.
    QFETCH(Answers, answers);
    TTeamMember member{};
    // The zeroed member would count as fully answered, since 0 is a valid answer, so each slot is
    // marked open first.
    for (int slot = 1; slot <= kSlots; ++slot)
        member.answer(slot) = kNotAnswered;
    for (const auto &[slot, value] : answers)
        member.answer(slot) = value;
    QCOMPARE(AnsweredCount(member), answered);
    QCOMPARE(OpenStatements(member), open);
    QCOMPARE(AnsweredText(AnsweredCount(member)), text);
}

// The open statements as the questionnaire lists them: consecutive numbers
// shortened to their ends, a pair included.
void tst_completenesscount::numberRuns_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QString>("text");
    QList<int> all;
    for (int number = 1; number <= 32; ++number)
        all << number;
    QTest::newRow("none open") << QList<int>{} << QString();
    QTest::newRow("single") << QList<int>{17} << QStringLiteral("17");
    QTest::newRow("pair") << QList<int>{7, 8} << QStringLiteral("7–8");
    QTest::newRow("two apart") << QList<int>{1, 32} << QStringLiteral("1, 32");
    // The run ends with the list, so it must be written out although no gap follows it.
    QTest::newRow("run to 32") << QList<int>{29, 30, 31, 32} << QStringLiteral("29–32");
    QTest::newRow("singles and a run") << QList<int>{3, 17, 29, 30, 31, 32} << QStringLiteral("3, 17, 29–32");
    // The missing 4 closes the first run, and 5 starts a new one after a comma and a space.
    QTest::newRow("run, gap, run") << QList<int>{1, 2, 3, 5, 6} << QStringLiteral("1–3, 5–6");
    QTest::newRow("all open") << all << QStringLiteral("1–32");
}

void tst_completenesscount::numberRuns()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, text);
    // The rows are all ascending and without duplicates; this comparison vouches for no other
    // input.
    QCOMPARE(NumberRuns(numbers), text);
}

QTEST_GUILESS_MAIN(tst_completenesscount)
#include "tst_completenesscount.moc"
