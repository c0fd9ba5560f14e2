// What a member's button and the question before handing in say about how
// far a member's questionnaire is.
#include "catalogue.h"
#include "memberstate.h"

#include <QTest>

using namespace teamGLOBAL;
using memberstate::Mark;

namespace {

// A member record with every statement answered except `open` (display
// numbers), and the done byte given.
TTeamMember Member(const QList<int> &open, std::uint8_t done)
{
    TTeamMember member{};
    for (int number = 1; number <= kStatements; ++number)
        member.answer(SlotOfStatement(number)) = open.contains(number) ? kNotAnswered : 0;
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

class tst_memberstate : public QObject {
    Q_OBJECT

private slots:
    void buttonTellsHowFar_data();
    void buttonTellsHowFar();
    void finishAnywayQuestion_data();
    void finishAnywayQuestion();
};

Q_DECLARE_METATYPE(Mark)

void tst_memberstate::buttonTellsHowFar_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<int>("done");
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("not opened yet") << AllStatements() << 0 << Mark::None << QStringLiteral("Teammitglied 2")
                                    << QStringLiteral("noch nicht bearbeitet");
    QTest::newRow("all answered") << QList<int>{} << 1 << Mark::Finished << QStringLiteral("Teammitglied 2")
                                  << QStringLiteral("bearbeitet, 32 von 32 beantwortet");
    QTest::newRow("three open") << QList<int>{5, 14, 32} << 1 << Mark::Unfinished
                                << QStringLiteral("Teammitglied 2 (29/32)")
                                << QStringLiteral("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet");
    QTest::newRow("one open") << QList<int>{1} << 1 << Mark::Unfinished << QStringLiteral("Teammitglied 2 (31/32)")
                              << QStringLiteral("mit offenen Aussagen abgeschlossen, 31 von 32 beantwortet");
    QTest::newRow("handed in without any answer")
        << AllStatements() << 1 << Mark::Unfinished << QStringLiteral("Teammitglied 2 (0/32)")
        << QStringLiteral("mit offenen Aussagen abgeschlossen, 0 von 32 beantwortet");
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
    QTest::newRow("one") << QList<int>{5} << QStringLiteral("Es ist noch 1 Aussage offen (5). Trotzdem abschließen?");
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

QTEST_APPLESS_MAIN(tst_memberstate)
#include "tst_memberstate.moc"
