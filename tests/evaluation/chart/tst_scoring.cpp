// The four dimension scores of a member and of the whole team, and the texts
// the chart window writes beside the chart, computed from a team record
// without a window; then the design's entry points on the program's state.
#include "scoring.h"
#include "teamfixture.h"
#include "teamglobal.h"

#include <QTest>

using namespace verranttest;
using teamGLOBAL::TTeamData;

// Lets a whole team record travel through a QVariant, which addColumn and QFETCH need for the
// "team" column below.
Q_DECLARE_METATYPE(teamGLOBAL::TTeamData)

namespace {

// A team of `count` whose members 1, 2, ... gave `answers` under `names`;
// members beyond the lists leave every statement open.
TTeamData TeamOf(int count, const QList<QList<int>> &answers, const QStringList &names = {})
{
    // The count and the answers are independent here: a list longer than `count` is still written
    // in full, and the rows with surplus members rely on that.
    TeamRecord record;
    record.setCount(count);
    // Members count from 1, the lists from 0. A missing name is harmless because value() yields an
    // empty string past the end, so the score tests can leave `names` out.
    for (int m = 1; m <= int(answers.size()); ++m)
        record.setAnswers(m, answers.at(m - 1)).setNameFromText(m, names.value(m - 1));
    return record.data();
}

// A QList lets QCOMPARE name the index that differs. The order is Dauer, Nähe, Wechsel, Distanz,
// and every expected list has to keep it.
QList<int> AsList(const chart::Scores &scores) { return {scores[0], scores[1], scores[2], scores[3]}; }

// A member who answered six statements: Dauer 2+2+1 (slots 1, 5, 9), Nähe 2
// (slot 2), Wechsel 1 (slot 3), Distanz 2 (slot 4).
QList<int> SixAnswers() { return AnswersAt({{1, 2}, {5, 2}, {9, 1}, {2, 2}, {3, 1}, {4, 2}}); }

}  // namespace

class tst_scoring : public QObject {
    Q_OBJECT
private slots:
    void scoresOf_data();
    void scoresOf();
    void textsBesideTheChart_data();
    void textsBesideTheChart();

    // The design's entry points, on teamGLOBAL's state.
    void computeScores_data() { scoresOf_data(); }
    // Runs on the rows of scoresOf_data, so the entry point without arguments has to give the same
    // numbers as ScoresOf for the same team and view.
    void computeScores();
    void addMemberScoresAddsToWhatIsThere();
};

// Each row is a team and a view with the four sums or averages worked out by hand. The rows feed
// two tests, so a change here affects both scoresOf and computeScores.
void tst_scoring::scoresOf_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("member");                 // the view, 0 = whole team
    QTest::addColumn<QList<QList<int>>>("answers");  // members 1, 2, ...
    QTest::addColumn<QList<int>>("expected");        // Dauer, Nähe, Wechsel, Distanz

    // The top of the scale: 32 statements over four dimensions are 8 each, and 8 times 2 is 16.
    QTest::newRow("member: in hohem Maße everywhere")
        << 1 << 1 << QList<QList<int>>{AllAnswers(2)} << QList<int>{16, 16, 16, 16};
    // An open statement is stored as -1 and must be skipped, not added; adding it would take 8 off
    // each dimension.
    QTest::newRow("member: nothing answered") << 1 << 1 << QList<QList<int>>{AllAnswers(-1)} << QList<int>{0, 0, 0, 0};
    QTest::newRow("member: eher nicht everywhere")
        << 1 << 1 << QList<QList<int>>{AllAnswers(0)} << QList<int>{0, 0, 0, 0};
    // Slots 1 and 5 both belong to Dauer, so they add up to 2 + 1 = 3 and the other dimensions
    // stay at 0.
    QTest::newRow("member: answer[1] = 2, answer[5] = 1")
        << 1 << 1 << QList<QList<int>>{AnswersAt({{1, 2}, {5, 1}})} << QList<int>{3, 0, 0, 0};
    // Slot 29 counts for Dauer and slot 32 for Distanz, so the row also reaches the last group of
    // four slots.
    QTest::newRow("member: one slot per dimension")
        << 1 << 1 << QList<QList<int>>{AnswersAt({{2, 2}, {3, 1}, {32, 2}, {29, 1}})} << QList<int>{1, 2, 1, 2};
    // The neighbours hold the maximum, so any of their answers leaking in would show. Dividing by
    // the team size would turn 7 into 2.
    QTest::newRow("member 2 of three: own sums, no division")
        << 3 << 2 << QList<QList<int>>{AllAnswers(2), AnswersWithSums({7, 5, 3, 1}), AllAnswers(2)}
        << QList<int>{7, 5, 3, 1};
    // 13 / 2 is 6.5, and the half is dropped.
    QTest::newRow("team of two: Dauer 7 and 6 gives 6")
        << 2 << 0 << QList<QList<int>>{AnswersWithSums({7, 0, 0, 0}), AnswersWithSums({6, 0, 0, 0})}
        << QList<int>{6, 0, 0, 0};
    // 31 / 2 = 15, 5 / 2 = 2, 17 / 2 = 8 and 1 / 2 = 0.
    QTest::newRow("team of two: remainder dropped on every dimension")
        << 2 << 0 << QList<QList<int>>{AnswersWithSums({16, 5, 9, 1}), AnswersWithSums({15, 0, 8, 0})}
        << QList<int>{15, 2, 8, 0};
    // (16 + 8 + 0) / 3 = 8. Leaving the empty member out of the divisor would give 12.
    QTest::newRow("team of three, one never filled in, divides by 3")
        << 3 << 0 << QList<QList<int>>{AllAnswers(2), AllAnswers(1), AllAnswers(-1)} << QList<int>{8, 8, 8, 8};
    QTest::newRow("team of one: the member's own sums")
        << 1 << 0 << QList<QList<int>>{AnswersWithSums({16, 8, 4, 12})} << QList<int>{16, 8, 4, 12};
    // The average has no divisor here, so the result must be zeros without a division by 0.
    QTest::newRow("team size 0: zeros, answers in the record ignored")
        << 0 << 0 << QList<QList<int>>{AllAnswers(2)} << QList<int>{0, 0, 0, 0};
    // Member 2 lies beyond the count; adding those answers would give 16 instead of 0.
    QTest::newRow("team view counts only members 1..count")
        << 1 << 0 << QList<QList<int>>{AllAnswers(0), AllAnswers(2)} << QList<int>{0, 0, 0, 0};
}

void tst_scoring::scoresOf()
{
    QFETCH(int, count);
    QFETCH(int, member);
    QFETCH(QList<QList<int>>, answers);
    QFETCH(QList<int>, expected);
    QCOMPARE(AsList(chart::ScoresOf(TeamOf(count, answers), member)), expected);
}

void tst_scoring::textsBesideTheChart_data()
{
    QTest::addColumn<TTeamData>("team");
    QTest::addColumn<int>("view");  // member, 0 = the team
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("completeness");
    QTest::addColumn<QString>("said");  // what a screen reader is told

    const QList<int> none = AllAnswers(teamGLOBAL::kNotAnswered);
    // Complete (Dauer 12, Nähe 4, Wechsel 11, Distanz 9), six answers, none.
    const TTeamData three =
        TeamOf(3, {AnswersWithSums({12, 4, 11, 9}), SixAnswers(), none}, {QStringLiteral("Anna"), "Bernd", ""});

    // A member's view has no average, so the note is empty and the spoken text ends after Distanz.
    QTest::newRow("member who answered nothing")
        << TeamOf(1, {none}, {"Anna"}) << 1 << QStringList{"Dauer 0", "Nähe 0", "Wechsel 0", "Distanz 0"} << ""
        << QStringList{"Keine Aussage beantwortet"}
        << "Dauer 0 von 16, Nähe 0 von 16, Wechsel 0 von 16, Distanz 0 von 16";
    QTest::newRow("member with six answers")
        << three << 2 << QStringList{"Dauer 5", "Nähe 2", "Wechsel 1", "Distanz 2"} << ""
        << QStringList{"6 von 32 beantwortet"} << "Dauer 5 von 16, Nähe 2 von 16, Wechsel 1 von 16, Distanz 2 von 16";
    QTest::newRow("complete member") << three << 1 << QStringList{"Dauer 12", "Nähe 4", "Wechsel 11", "Distanz 9"} << ""
                                     << QStringList{"32 von 32 beantwortet"}
                                     << "Dauer 12 von 16, Nähe 4 von 16, Wechsel 11 von 16, Distanz 9 von 16";
    // (12+5)/3, (4+2)/3, (11+1)/3, (9+2)/3; the member without answers
    // counts in the divisor and is named without brackets.
    QTest::newRow("team of three with blanks")
        << three << 0 << QStringList{"Dauer 5", "Nähe 2", "Wechsel 4", "Distanz 3"}
        << "Durchschnitt von 3 Teammitgliedern"
        << QStringList{"Nicht vollständig beantwortet:", "Teammitglied 2 (Bernd): 6 von 32 beantwortet",
                       "Teammitglied 3: Keine Aussage beantwortet"}
        << "Dauer 5 von 16, Nähe 2 von 16, Wechsel 4 von 16, Distanz 3 von 16, Durchschnitt von 3 Teammitgliedern";
    // 13 / 2, 17 / 2, 3 / 2 and 3 / 2, each rounded down: 6, 8, 1, 1.
    QTest::newRow("complete team of two")
        << TeamOf(2, {AnswersWithSums({7, 16, 0, 1}), AnswersWithSums({6, 1, 3, 2})}, {"Anna", "Bernd"}) << 0
        << QStringList{"Dauer 6", "Nähe 8", "Wechsel 1", "Distanz 1"} << "Durchschnitt von 2 Teammitgliedern"
        << QStringList{"Alle Fragebögen vollständig"}
        << "Dauer 6 von 16, Nähe 8 von 16, Wechsel 1 von 16, Distanz 1 von 16, Durchschnitt von 2 Teammitgliedern";
    // Also pins the singular "Teammitglied" for a count of 1.
    QTest::newRow("team of one; the open member beyond its size does not count")
        << TeamOf(1, {AnswersWithSums({3, 4, 5, 6}), none}, {"Anna", "Bernd"}) << 0
        << QStringList{"Dauer 3", "Nähe 4", "Wechsel 5", "Distanz 6"} << "Durchschnitt von 1 Teammitglied"
        << QStringList{"Alle Fragebögen vollständig"}
        << "Dauer 3 von 16, Nähe 4 von 16, Wechsel 5 von 16, Distanz 6 von 16, Durchschnitt von 1 Teammitglied";
    // With no members there is nothing to call complete, so the list is empty instead of saying
    // "Alle Fragebögen vollständig".
    QTest::newRow("team never sized")
        << TeamOf(0, {AllAnswers(2)}) << 0 << QStringList{"Dauer 0", "Nähe 0", "Wechsel 0", "Distanz 0"}
        << "Kein Teammitglied" << QStringList{}
        << "Dauer 0 von 16, Nähe 0 von 16, Wechsel 0 von 16, Distanz 0 von 16, Kein Teammitglied";
}

void tst_scoring::textsBesideTheChart()
{
    QFETCH(TTeamData, team);
    QFETCH(int, view);
    QFETCH(QStringList, scores);
    QFETCH(QString, note);
    QFETCH(QStringList, completeness);
    QFETCH(QString, said);
    QCOMPARE(chart::ScoreLines(chart::ScoresOf(team, view)), scores);
    QCOMPARE(chart::AverageNote(team, view), note);
    QCOMPARE(chart::CompletenessLines(team, view), completeness);
    QCOMPARE(chart::ScoresText(team, view), said);
}

void tst_scoring::computeScores()
{
    QFETCH(int, count);
    QFETCH(int, member);
    QFETCH(QList<QList<int>>, answers);
    QFETCH(QList<int>, expected);

    // ComputeScores takes no arguments: the team and the view reach it through these two globals,
    // which keep their values between rows, so each row sets both.
    teamGLOBAL::teamData = TeamOf(count, answers);
    teamGLOBAL::currentMember = std::uint8_t(member);
    // Left-overs of an earlier chart must not count.
    chart::dimensionScore = {99, 99, 99, 99};

    chart::ComputeScores();

    QCOMPARE(AsList(chart::dimensionScore), expected);
}

void tst_scoring::addMemberScoresAddsToWhatIsThere()
{
    teamGLOBAL::teamData = TeamOf(2, {AnswersWithSums({1, 2, 3, 4}), AnswersWithSums({10, 10, 10, 10})});
    // AddMemberScores adds to the global scores, which outlive the test before, so they have to
    // start from zero here.
    chart::dimensionScore = {};
    // Two calls leave plain sums, such as 1 + 10 = 11 for Dauer; the division by the team size is
    // not part of this step.
    chart::AddMemberScores(1);
    chart::AddMemberScores(2);
    // QCOMPARE wants both sides of one type, hence the casts. Four different sums reveal a
    // dimension read from the wrong place.
    QCOMPARE(chart::ScoreOf(teamGLOBAL::Dimension::Dauer), std::uint16_t(11));
    QCOMPARE(chart::ScoreOf(teamGLOBAL::Dimension::Naehe), std::uint16_t(12));
    QCOMPARE(chart::ScoreOf(teamGLOBAL::Dimension::Wechsel), std::uint16_t(13));
    QCOMPARE(chart::ScoreOf(teamGLOBAL::Dimension::Distanz), std::uint16_t(14));
}

QTEST_GUILESS_MAIN(tst_scoring)
#include "tst_scoring.moc"
