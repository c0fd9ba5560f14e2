// The four dimension scores of a member and of the whole team.
#include "scoring.h"
#include "teamfixture.h"
#include "teamglobal.h"

#include <QTest>

using namespace verranttest;

// Checks how the members' answers become the four dimension scores. Each row of computeScores_data
// names a team size, a view and the answers. computeScores puts these into the global team state
// and calls ComputeScores, then reads the global score array that the call fills. A single member
// gets plain sums, while the team view gets whole-number averages. Since all this state is global,
// init resets it before each row, and a test must set count, answers and currentMember before it
// computes.
class tst_scoring : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetTeamState(); }
    void computeScores_data();
    void computeScores();
    void addMemberScoresAddsToWhatIsThere();
};

void tst_scoring::computeScores_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("member");                 // currentMember, 0 = whole team
    QTest::addColumn<QList<QList<int>>>("answers");  // members 1, 2, ...
    QTest::addColumn<QList<int>>("expected");        // Dauer, Nähe, Wechsel, Distanz

    QTest::newRow("member: in hohem Maße everywhere")
        << 1 << 1 << QList<QList<int>>{AllAnswers(2)} << QList<int>{16, 16, 16, 16};
    // The -1 of an open statement must count as 0, not be added to the sum, so this row gives the
    // same scores as "eher nicht" everywhere.
    QTest::newRow("member: nothing answered") << 1 << 1 << QList<QList<int>>{AllAnswers(-1)} << QList<int>{0, 0, 0, 0};
    QTest::newRow("member: eher nicht everywhere")
        << 1 << 1 << QList<QList<int>>{AllAnswers(0)} << QList<int>{0, 0, 0, 0};
    // Both slots belong to Dauer: 2 + 1 = 3. The other three dimensions must stay untouched.
    QTest::newRow("member: answer[1] = 2, answer[5] = 1")
        << 1 << 1 << QList<QList<int>>{AnswersAt({{1, 2}, {5, 1}})} << QList<int>{3, 0, 0, 0};
    QTest::newRow("member: one slot per dimension")
        << 1 << 1 << QList<QList<int>>{AnswersAt({{2, 2}, {3, 1}, {32, 2}, {29, 1}})} << QList<int>{1, 2, 1, 2};
    QTest::newRow("member 2 of three: own sums, no division")
        << 3 << 2 << QList<QList<int>>{AllAnswers(2), AnswersWithSums({7, 5, 3, 1}), AllAnswers(2)}
        << QList<int>{7, 5, 3, 1};
    QTest::newRow("team of two: Dauer 7 and 6 gives 6")
        << 2 << 0 << QList<QList<int>>{AnswersWithSums({7, 0, 0, 0}), AnswersWithSums({6, 0, 0, 0})}
        << QList<int>{6, 0, 0, 0};
    // 31 / 2, 5 / 2, 17 / 2 and 1 / 2 become 15, 2, 8 and 0.
    QTest::newRow("team of two: remainder dropped on every dimension")
        << 2 << 0 << QList<QList<int>>{AnswersWithSums({16, 5, 9, 1}), AnswersWithSums({15, 0, 8, 0})}
        << QList<int>{15, 2, 8, 0};
    // (16 + 8 + 0) / 3 = 8. Leaving out the member without answers would give 24 / 2 = 12.
    QTest::newRow("team of three, one never filled in, divides by 3")
        << 3 << 0 << QList<QList<int>>{AllAnswers(2), AllAnswers(1), AllAnswers(-1)} << QList<int>{8, 8, 8, 8};
    QTest::newRow("team of one: the member's own sums")
        << 1 << 0 << QList<QList<int>>{AnswersWithSums({16, 8, 4, 12})} << QList<int>{16, 8, 4, 12};
    // With no members there is nothing to divide by, so this size needs its own path to zero.
    QTest::newRow("team size 0: zeros, answers in the record ignored")
        << 0 << 0 << QList<QList<int>>{AllAnswers(2)} << QList<int>{0, 0, 0, 0};
    QTest::newRow("team view counts only members 1..count")
        << 1 << 0 << QList<QList<int>>{AllAnswers(0), AllAnswers(2)} << QList<int>{0, 0, 0, 0};
}

void tst_scoring::computeScores()
{
    QFETCH(int, count);
    QFETCH(int, member);
    QFETCH(QList<QList<int>>, answers);
    QFETCH(QList<int>, expected);

    teamGLOBAL::teamData.count = std::uint8_t(count);
    // The list may be longer than count, which is how the last rows place answers outside the
    // team.
    for (int m = 1; m <= answers.size(); ++m)
        SetAnswers(m, answers.at(m - 1));
    teamGLOBAL::currentMember = std::uint8_t(member);
    // Left-overs of an earlier chart must not count.
    verrant1::dimensionScore = {99, 99, 99, 99};

    verrant1::ComputeScores();

    const QList<int> got{verrant1::dimensionScore[0], verrant1::dimensionScore[1], verrant1::dimensionScore[2],
                         verrant1::dimensionScore[3]};
    QCOMPARE(got, expected);
}

void tst_scoring::addMemberScoresAddsToWhatIsThere()
{
    SetAnswers(1, AnswersWithSums({1, 2, 3, 4}));
    SetAnswers(2, AnswersWithSums({10, 10, 10, 10}));
    // AddMemberScores adds without clearing, so the caller has to start from zero. Dauer then goes
    // 0, 1, 11.
    verrant1::dimensionScore = {};
    verrant1::AddMemberScores(1);
    verrant1::AddMemberScores(2);
    QCOMPARE(verrant1::ScoreOf(teamGLOBAL::Dimension::Dauer), std::uint16_t(11));
    QCOMPARE(verrant1::ScoreOf(teamGLOBAL::Dimension::Naehe), std::uint16_t(12));
    QCOMPARE(verrant1::ScoreOf(teamGLOBAL::Dimension::Wechsel), std::uint16_t(13));
    QCOMPARE(verrant1::ScoreOf(teamGLOBAL::Dimension::Distanz), std::uint16_t(14));
}

QTEST_GUILESS_MAIN(tst_scoring)
#include "tst_scoring.moc"
