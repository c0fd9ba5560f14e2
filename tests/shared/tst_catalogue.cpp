// The questionnaire catalogue: slots, dimensions, the answer scale, labels.
#include "catalogue.h"
#include "teamglobal.h"

#include <QSet>
#include <QTest>

using namespace teamGLOBAL;

// Holds the statement catalogue to fixed expectations: each statement's number, slot, dimension,
// line count and label, and the wording of the answer scale. Qt Test runs the private slots one
// after another, and slotsOfStatements once for each row its _data method adds. The methods only
// read the catalogue and keep no state between them, so none depends on another having run first.
class tst_catalogue : public QObject {
    Q_OBJECT
private slots:
    void everySlotOnceAndEightPerDimension();
    void slotsOfStatements_data();
    void slotsOfStatements();
    void twoLineStatementsHaveAContinuation();
    void labelsAlignTheirNumbers();
    void answerScaleInListOrder();
};

void tst_catalogue::everySlotOnceAndEightPerDimension()
{
    QSet<int> usedSlots;
    int perDimension[kDimensions] = {};
    for (int no = 1; no <= kStatements; ++no) {
        const Statement &statement = StatementByNumber(no);
        QCOMPARE(statement.number, no);
        QVERIFY2(!usedSlots.contains(statement.slot), qPrintable(QStringLiteral("slot %1 twice").arg(statement.slot)));
        usedSlots.insert(statement.slot);
        QVERIFY(statement.slot >= 1 && statement.slot <= kSlots);
        // The table's dimension agrees with the slot rule.
        QCOMPARE(statement.dimension, DimensionOfSlot(statement.slot));
        // The enum value serves as the array index, so dimensions must count from 0 to kDimensions
        // - 1.
        ++perDimension[int(statement.dimension)];
    }
    // With no slot repeated and each within 1 to kSlots, a full count proves that no slot is left
    // without a statement.
    QCOMPARE(usedSlots.size(), kSlots);
    for (const int n : perDimension)
        QCOMPARE(n, 8);
}

void tst_catalogue::slotsOfStatements_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("dimension");
    QTest::newRow("statement 1") << 1 << 6 << QStringLiteral("Nähe");
    QTest::newRow("statement 4 fills slot 1") << 4 << 1 << QStringLiteral("Dauer");
    QTest::newRow("statement 5 fills slot 32") << 5 << 32 << QStringLiteral("Distanz");
    QTest::newRow("statement 8") << 8 << 12 << QStringLiteral("Distanz");
    QTest::newRow("statement 17") << 17 << 15 << QStringLiteral("Wechsel");
    QTest::newRow("statement 32") << 32 << 26 << QStringLiteral("Nähe");
}

void tst_catalogue::slotsOfStatements()
{
    QFETCH(int, number);
    QFETCH(int, slot);
    QFETCH(QString, dimension);
    // The dimension is looked up from the expected slot, not the computed one, so a failure here
    // points at the statement-to-slot mapping alone.
    QCOMPARE(SlotOfStatement(number), slot);
    QCOMPARE(DimensionName(DimensionOfSlot(slot)), dimension);
}

void tst_catalogue::twoLineStatementsHaveAContinuation()
{
    const QSet<int> twoLines{8, 10, 17, 24, 26, 27, 28, 30};
    for (int no = 1; no <= kStatements; ++no) {
        const Statement &statement = StatementByNumber(no);
        const bool expectTwo = twoLines.contains(no);
        QCOMPARE(statement.lines, expectTwo ? 2 : 1);
        // The continuation must be empty exactly when there is one line: statement 8 needs two
        // lines and some text, statement 9 one line and none.
        QCOMPARE(QString::fromUtf16(statement.continuation).isEmpty(), !expectTwo);
        QVERIFY(!QString::fromUtf16(statement.firstLine).isEmpty());
        // Every statement goes into the data file's code page unchanged.
        QVERIFY(FitsCodePage(StatementText(no)));
    }
}

void tst_catalogue::labelsAlignTheirNumbers()
{
    // One-digit numbers get a leading space, which puts the dot at index 2 in both " 1. " and "10.
    // ".
    QVERIFY(StatementLabel(1).startsWith(QStringLiteral(" 1. ")));
    QVERIFY(StatementLabel(10).startsWith(QStringLiteral("10. ")));
    QCOMPARE(StatementLabel(1).indexOf(u'.'), StatementLabel(32).indexOf(u'.'));
    QCOMPARE(StatementText(8),
             QStringLiteral("%1 %2").arg(QString::fromUtf16(StatementByNumber(8).firstLine),
                                         QString::fromUtf16(StatementByNumber(8).continuation)));
}

void tst_catalogue::answerScaleInListOrder()
{
    QCOMPARE(AnswerScale::size, 3);
    QCOMPARE(answerText[1], QStringLiteral("eher nicht"));
    QCOMPARE(answerText[2], QStringLiteral("teilweise"));
    QCOMPARE(answerText[3], QStringLiteral("in hohem Maße"));
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_catalogue)
#include "tst_catalogue.moc"
