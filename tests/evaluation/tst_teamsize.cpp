// One rule for a team's size in every view of it: a file may say 1..12
// members (the record has room for 12), but Quillon offers 1..3, and the
// main window has three member buttons. The window, the pictures of
// "verrant --export", the rows of "--scores" and the report's pages all
// show members 1..3 at most, and the team's average takes in exactly those.
// And every one of those views shows a name the same way: a control
// character from a doctored file as U+FFFD.
#include "chartlayout.h"
#include "exportrun.h"
#include "report.h"
#include "scoretable.h"
#include "scoring.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "verrant.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using testsupport::TeamRecord;

namespace {

constexpr int kShownAtMost = 3;  // the main window's member buttons

// Member m of a team of `count` answers every statement alike: members 1..3
// with m % 3 (8, 16 and 0 a dimension), every member above 3 with the
// highest answer, so that taking any of them into the average shows.
TeamRecord TeamOf(int count)
{
    TeamRecord record;
    record.setCount(count);
    for (int member = 1; member <= teamGLOBAL::kMaxMembers; ++member)
        record.setAnswers(member,
                          testsupport::AllAnswers(member <= kShownAtMost ? member % 3 : teamGLOBAL::kHighestAnswer));
    return record;
}

// The team's average over members 1..shown, worked out here.
chart::Scores AverageOfShown(int shown)
{
    constexpr int kStatementsPerDimension = 8;
    int sum = 0;
    for (int member = 1; member <= shown; ++member)
        sum += kStatementsPerDimension * (member % 3);
    chart::Scores scores{};
    scores.fill(std::uint16_t(sum / shown));
    return scores;
}

// Whether `text` holds a control character (a line end, an ESC, ...).
bool HoldsControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QList<int> Members(int shown)
{
    QList<int> members;
    for (int member = 1; member <= shown; ++member)
        members << member;
    return members;
}

}  // namespace

class tst_teamsize : public QObject {
    Q_OBJECT
private slots:
    void init() { teamGLOBAL::ResetProgramState(); }
    void everyViewShowsTheSameMembers_data();
    void everyViewShowsTheSameMembers();
    void everyViewShowsNamesWithoutControlCharacters();
};

void tst_teamsize::everyViewShowsTheSameMembers_data()
{
    QTest::addColumn<int>("count");  // as the file says
    QTest::addColumn<int>("shown");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3, the largest team Quillon makes") << 3 << 3;
    QTest::newRow("4") << 4 << 3;
    QTest::newRow("12, the record full") << 12 << 3;
}

void tst_teamsize::everyViewShowsTheSameMembers()
{
    QFETCH(int, count);
    QFETCH(int, shown);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(TeamOf(count).writeTo(data));

    // The main window: the file's count, and one button per shown member.
    testsupport::ScriptedPrompter prompter;
    prompter.chooseFile(data).answer(platform::Button::No);
    Tverrantfrm window;
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QString::number(count));
    QList<int> buttons;
    const QList<QPushButton *> memberButtons{window.Button1, window.Button2, window.Button3};
    for (qsizetype i = 0; i < memberButtons.size(); ++i)
        if (!memberButtons[i]->isHidden())
            buttons << int(i) + 1;
    QCOMPARE(buttons, Members(shown));
    window.close();

    const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
    const chart::Scores average = AverageOfShown(shown);
    // The chart window's team view and what it says it averages.
    QCOMPARE(chart::ScoresOf(team, 0), average);
    QCOMPARE(chart::AverageNote(team, 0),
             shown == 1 ? QStringLiteral("Durchschnitt von 1 Teammitglied")
                        : QStringLiteral("Durchschnitt von %1 Teammitgliedern").arg(shown));
    // The pictures of --export.
    QCOMPARE(verrant::ViewsOfTeam(team), Members(shown) << 0);
    // The rows of --scores and of the report's table.
    const QList<verrant::ScoreRow> rows = verrant::ScoreRows(team);
    QList<int> rowMembers;
    for (const verrant::ScoreRow &row : rows)
        rowMembers << row.member;
    QCOMPARE(rowMembers, Members(shown) << 0);
    QCOMPARE(rows.constLast().scores, average);
    QCOMPARE(rows.constLast().questions, shown * teamGLOBAL::kSlots);
    // The report: the team page and one page per shown member.
    const verrant::TeamReport report = verrant::MakeTeamReport(team, data, QDate(2026, 12, 18));
    QCOMPARE(report.memberCharts.size(), shown);
    QCOMPARE(verrant::PageCount(report), shown + 1);
}

void tst_teamsize::everyViewShowsNamesWithoutControlCharacters()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("TEAM.dat"));
    const QString shown = QStringLiteral("%1]0;pwn%1Eve").arg(QChar(QChar::ReplacementCharacter));
    QVERIFY(TeamOf(1)
                .setName(1,
                         "\x1b]0;pwn\x07"
                         "Eve")
                .setAnswer(1, 5, teamGLOBAL::kNotAnswered)
                .writeTo(data));

    testsupport::ScriptedPrompter prompter;
    prompter.chooseFile(data).answer(platform::Button::No);
    Tverrantfrm window;
    window.show();
    QTRY_COMPARE(window.label_name1->toolTip(), shown);  // beside the button; the label may be cut
    QCOMPARE(window.Button1->toolTip(), shown);
    QVERIFY(!HoldsControlCharacter(window.label_name1->text()));
    window.close();

    const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
    // The chart window and its picture: the title's name line.
    QStringList title;
    for (const verrant::ChartText &line : verrant::LayOutChart(team, 1).title)
        title << line.text;
    QVERIFY2(title.contains(QStringLiteral("Name: ") + shown), qPrintable(title.join(QLatin1Char('|'))));
    // The report's table and legend, and the table of --scores.
    QCOMPARE(verrant::ScoreRows(team).constFirst().name, shown);
    // What the team chart says of open statements names the member too.
    const QStringList open = chart::CompletenessLines(team, 0);
    QVERIFY2(open.join(QLatin1Char('|')).contains(shown), qPrintable(open.join(QLatin1Char('|'))));
}

QTEST_MAIN(tst_teamsize)
#include "tst_teamsize.moc"
