// What a member's button and the question before handing in say about how
// far a member's questionnaire is.
#include "catalogue.h"
#include "membername.h"
#include "memberstate.h"
#include "restorequestion.h"

#include <QTest>

using namespace teamGLOBAL;
using memberstate::Mark;

namespace {

// A member record with every statement answered except `open` (display
// numbers), and the done byte given.
TTeamMember Member(const QList<int> &open, std::uint8_t done)
{
    // The braces value-initialise the record, so whatever the loop and the done byte below leave
    // alone has a defined value and not leftover stack contents.
    TTeamMember member{};
    // The loop runs over display numbers and SlotOfStatement finds the slot for each, so rows can
    // name statements as the user sees them. An answered statement gets 0, which is a real choice
    // and not "no answer": with 5, 14 and 32 open, 29 slots hold 0.
    for (int number = 1; number <= kStatements; ++number)
        member.answer(SlotOfStatement(number)) = open.contains(number) ? kNotAnswered : 0;
    // Set without regard to the answers, so a row can pair a done byte with 32 open statements, or
    // leave it 0 with 31 answered.
    member.done = done;
    return member;
}

QList<int> AllStatements()
{
    QList<int> all;
    for (int number = 1; number <= kStatements; ++number)
        all << number;
    return all;
}

}  // namespace

// The tests build records in memory and compare complete texts. No window is opened and no state
// is shared between rows, hence no init() or cleanup().
class tst_memberstate : public QObject {
    Q_OBJECT

private slots:
    void buttonTellsHowFar_data();
    void buttonTellsHowFar();
    void finishAnywayQuestion_data();
    void finishAnywayQuestion();
    void nameAndQuestionForAFinishedMember_data();
    void nameAndQuestionForAFinishedMember();
    void restoreQuestionNamesTheTeam_data();
    void restoreQuestionNamesTheTeam();
};

// Needed for Mark to serve as a test data column. It has to stand at global scope and before the
// first addColumn<Mark>.
Q_DECLARE_METATYPE(Mark)

void tst_memberstate::buttonTellsHowFar_data()
{
    QTest::addColumn<QList<int>>("open");
    // An int, because the rows stream plain literals and QTest expects the streamed type to match
    // the column's. The test narrows it to the record's byte.
    QTest::addColumn<int>("done");
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");

    // With the done byte 0 and nothing answered, neither the caption nor the spoken text gives a
    // count.
    QTest::newRow("not opened yet") << AllStatements() << 0 << Mark::None << QStringLiteral("Teammitglied 2")
                                    << QStringLiteral("noch nicht bearbeitet");
    QTest::newRow("all answered") << QList<int>{} << 1 << Mark::Finished << QStringLiteral("Teammitglied 2")
                                  << QStringLiteral("bearbeitet, 32 von 32 beantwortet");
    // 32 - 3 = 29: the same count has to appear in the caption and in the spoken text.
    QTest::newRow("three open") << QList<int>{5, 14, 32} << 1 << Mark::Unfinished
                                << QStringLiteral("Teammitglied 2 (29/32)")
                                << QStringLiteral("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet");
    QTest::newRow("one open") << QList<int>{1} << 1 << Mark::Unfinished << QStringLiteral("Teammitglied 2 (31/32)")
                              << QStringLiteral("mit offenen Aussagen abgeschlossen, 31 von 32 beantwortet");
    // Differs from "not opened yet" in the done byte alone. That byte brings the mark and the
    // count, even when the count is 0.
    QTest::newRow("handed in without any answer")
        << AllStatements() << 1 << Mark::Unfinished << QStringLiteral("Teammitglied 2 (0/32)")
        << QStringLiteral("mit offenen Aussagen abgeschlossen, 0 von 32 beantwortet");
    // The done byte decides the mark and the caption, so both stay as for an unopened
    // questionnaire. Only the spoken text tells of the 32 - 1 = 31 answers.
    QTest::newRow("answers without the done byte (from elsewhere)")
        << QList<int>{7} << 0 << Mark::None << QStringLiteral("Teammitglied 2")
        << QStringLiteral("noch nicht bearbeitet, 31 von 32 beantwortet");
    // The done byte is any byte in a file written elsewhere; not 0 is done.
    QTest::newRow("done byte 2, all answered")
        << QList<int>{} << 2 << Mark::Finished << QStringLiteral("Teammitglied 2")
        << QStringLiteral("bearbeitet, 32 von 32 beantwortet");
}

void tst_memberstate::buttonTellsHowFar()
{
    QFETCH(QList<int>, open);
    QFETCH(int, done);
    QFETCH(Mark, mark);
    QFETCH(QString, caption);
    QFETCH(QString, spoken);

    // One record serves all three calls, so mark, caption and spoken text are checked against the
    // same state. The record does not supply the member's number; ButtonCaption is given the 2
    // that the rows expect.
    const TTeamMember member = Member(open, std::uint8_t(done));
    QCOMPARE(memberstate::MarkOf(member), mark);
    QCOMPARE(memberstate::ButtonCaption(2, member), caption);
    QCOMPARE(memberstate::SpokenState(member), spoken);
}

void tst_memberstate::finishAnywayQuestion_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QString>("question");

    QTest::newRow("three") << QList<int>{5, 14, 32}
                           << QStringLiteral("Es sind noch 3 Aussagen offen (5, 14, 32). Trotzdem abschließen?");
    // A single open statement changes verb and noun: "Es ist ... Aussage" in place of "Es sind ...
    // Aussagen".
    QTest::newRow("one") << QList<int>{5} << QStringLiteral("Es ist noch 1 Aussage offen (5). Trotzdem abschließen?");
    // Neighbouring numbers 29, 30, 31 and 32 are joined as 29–32, but the count is still of
    // statements: 1 + 4 = 5, not the two items in the brackets.
    QTest::newRow("runs shortened") << QList<int>{
        3, 29, 30, 31, 32} << QStringLiteral("Es sind noch 5 Aussagen offen (3, 29–32). Trotzdem abschließen?");
    QTest::newRow("all") << AllStatements()
                         << QStringLiteral("Es sind noch 32 Aussagen offen (1–32). Trotzdem abschließen?");
}

void tst_memberstate::finishAnywayQuestion()
{
    QFETCH(QList<int>, open);
    QFETCH(QString, question);
    QCOMPARE(memberstate::FinishAnywayQuestion(open), question);
}

void tst_memberstate::nameAndQuestionForAFinishedMember_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("tip");

    // The test passes this same text to MarkTip, so rows expecting it check that the given tooltip
    // comes back unchanged.
    const QString checkTip = QStringLiteral("Bearbeitete Frageblöcke sind durch ein Häkchen gekennzeichnet");
    const QString warningTip =
        QStringLiteral("Mit offenen Aussagen abgegebene Frageblöcke sind durch ein Warnzeichen gekennzeichnet");
    // The %1 takes the name with its brackets. The 2 is fixed and must match the number given to
    // ReopenQuestion below.
    const QString asked = QStringLiteral("Teammitglied 2 %1 ist fertig. Die Antworten ansehen und ändern?");
    QTest::newRow("finished, named") << QList<int>{} << 1 << QStringLiteral("Anna") << QStringLiteral("Anna")
                                     << asked.arg(QStringLiteral("(Anna)")) << checkTip;
    QTest::newRow("finished without a name") << QList<int>{} << 1 << QString() << QStringLiteral("(ohne Namen)")
                                             << asked.arg(QStringLiteral("(ohne Namen)")) << checkTip;
    // Blanks alone count as no name, so the placeholder appears both beside the button and in the
    // question.
    QTest::newRow("only blanks for a name")
        << QList<int>{} << 1 << QStringLiteral("   ") << QStringLiteral("(ohne Namen)")
        << asked.arg(QStringLiteral("(ohne Namen)")) << checkTip;
    // One open statement in a questionnaire handed in is enough to replace the given tooltip with
    // the warning one. The question's wording stays the same.
    QTest::newRow("handed in with statements open")
        << QList<int>{3} << 1 << QStringLiteral("Jörg") << QStringLiteral("Jörg") << asked.arg(QStringLiteral("(Jörg)"))
        << warningTip;
    // Beside the button the placeholder depends on the done byte: not done and unnamed shows
    // nothing. The question does not make that distinction and still says "(ohne Namen)".
    QTest::newRow("not yet done, no name")
        << AllStatements() << 0 << QString() << QString() << asked.arg(QStringLiteral("(ohne Namen)")) << checkTip;
    QTest::newRow("not done, a name from the file")
        << AllStatements() << 0 << QStringLiteral("Zoe") << QStringLiteral("Zoe") << asked.arg(QStringLiteral("(Zoe)"))
        << checkTip;
}

// The name beside a member's button, the question before a finished
// member's answers are shown, and the button's tooltip before its count.
void tst_memberstate::nameAndQuestionForAFinishedMember()
{
    QFETCH(QList<int>, open);
    QFETCH(int, done);
    QFETCH(QString, name);
    QFETCH(QString, beside);
    QFETCH(QString, question);
    QFETCH(QString, tip);

    TTeamMember member = Member(open, std::uint8_t(done));
    SetMemberName(member, name);
    QCOMPARE(memberstate::NameBesideButton(member), beside);
    QCOMPARE(memberstate::ReopenQuestion(2, member), question);
    QCOMPARE(
        memberstate::MarkTip(member, QStringLiteral("Bearbeitete Frageblöcke sind durch ein Häkchen gekennzeichnet")),
        tip);
}

void tst_memberstate::restoreQuestionNamesTheTeam_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");  // members 1..3; empty: not done, "-": done without a name
    QTest::addColumn<QString>("fileLine");
    QTest::addColumn<QString>("doneLine");

    // The third member counts towards the total but is not listed, as only done members are. The
    // path is split into file name and folder.
    QTest::newRow("saved team, two of three done")
        << QStringLiteral("/home/trainer/Workshop/Team Süd.dat") << 3
        << QStringList{QStringLiteral("Anna"), QStringLiteral("Jörg"), QString()}
        << QStringLiteral("Datei: Team Süd.dat im Ordner /home/trainer/Workshop")
        << QStringLiteral("Fertig: 2 von 3 Teammitgliedern, Teammitglied 1 (Anna), Teammitglied 2 (Jörg)");
    // Members keep their place in the team: the only one done is still called Teammitglied 2, not
    // 1.
    QTest::newRow("new survey, the second of two done without a name")
        << QString() << 2 << QStringList{QString(), QStringLiteral("-"), QString()}
        << QStringLiteral("Datei: keine, neue Ermittlung")
        << QStringLiteral("Fertig: 1 von 2 Teammitgliedern, Teammitglied 2 (ohne Namen)");
    QTest::newRow("one of one") << QString() << 1 << QStringList{QStringLiteral("Eva"), QString(), QString()}
                                << QStringLiteral("Datei: keine, neue Ermittlung")
                                << QStringLiteral("Fertig: 1 von 1 Teammitglied, Teammitglied 1 (Eva)");
    // A count of 0 with member 1 done reads "1 von 1", so the text never claims more done members
    // than the team has.
    QTest::newRow("size never set, one done")
        << QString() << 0 << QStringList{QStringLiteral("Eva"), QString(), QString()}
        << QStringLiteral("Datei: keine, neue Ermittlung")
        << QStringLiteral("Fertig: 1 von 1 Teammitglied, Teammitglied 1 (Eva)");
    QTest::newRow("a name that would turn the text around")
        << QStringLiteral("/srv/Work\nshop/Team\u202Etad.txt.dat") << 1
        << QStringList{QStringLiteral("Eva"), QString(), QString()}
        << QStringLiteral("Datei: Team\uFFFDtad.txt.dat im Ordner /srv/Work\uFFFDshop")
        << QStringLiteral("Fertig: 1 von 1 Teammitglied, Teammitglied 1 (Eva)");
    // With nobody done the line drops the numbers altogether, although the team size is 3.
    QTest::newRow("nobody done yet") << QStringLiteral("/tmp/TEAM.dat") << 3
                                     << QStringList{QString(), QString(), QString()}
                                     << QStringLiteral("Datei: TEAM.dat im Ordner /tmp")
                                     << QStringLiteral("Fertig: noch niemand");
}

// Which team a left copy is: its file, when it was written, who is done.
void tst_memberstate::restoreQuestionNamesTheTeam()
{
    QFETCH(QString, file);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QFETCH(QString, fileLine);
    QFETCH(QString, doneLine);

    TTeamData team{};
    team.count = std::uint8_t(count);
    // Runs to kMaxTeamSize and not to the row's count, so that the row with count 0 can still have
    // a done member. Each row must therefore give a name entry for every possible member.
    for (int member = 1; member <= kMaxTeamSize; ++member) {
        const QString &name = names[member - 1];
        // The record was zero-initialised, so a skipped member stays not done.
        if (name.isEmpty())
            continue;
        team.member(member).done = 1;
        SetMemberName(team.member(member), name == QLatin1String("-") ? QString() : name);
    }
    // A fixed time keeps the expected text constant. Day 15 cannot be mistaken for a month, and
    // minute 5 shows that the zero in 14:05 is kept.
    const QDateTime written(QDate(2026, 12, 15), QTime(14, 5));
    // The order of the four lines is part of the check. The first and third are the same for every
    // row, the other two come from the row.
    QCOMPARE(restorequestion::RestoreQuestion(file, written, team),
             QStringList({QStringLiteral("Eine nicht gespeicherte Ermittlung wiederherstellen?"), fileLine,
                          QStringLiteral("Stand: 15.12.2026 14:05"), doneLine})
                 .join(QLatin1Char('\n')));
}

// Creates no application object, which is enough for functions on records and strings. A test that
// opened a widget here would need QTEST_MAIN.
QTEST_APPLESS_MAIN(tst_memberstate)
#include "tst_memberstate.moc"
