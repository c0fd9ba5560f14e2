// The one guard every table cell passes (CsvField): no cell a spreadsheet
// could take for a formula, whatever a reader does not see in front of it,
// and no cell that steers the reader's terminal or turns its text around.
#include "scoretable.h"

#include <QTest>

class tst_scoretable : public QObject {
    Q_OBJECT
private slots:
    void cellsNeverStartAFormula_data();
    void cellsNeverStartAFormula();
};

void tst_scoretable::cellsNeverStartAFormula_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cell");
    const QChar replaced = QChar::ReplacementCharacter;
    QTest::newRow("plain name") << QStringLiteral("Anna") << QStringLiteral("Anna");
    QTest::newRow("hyphen inside") << QStringLiteral("Anna-Lena") << QStringLiteral("Anna-Lena");
    QTest::newRow("spaces, then a word") << QStringLiteral("  Anna") << QStringLiteral("  Anna");
    QTest::newRow("equals sign") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("plus, minus, at") << QStringLiteral("+1") << QStringLiteral("'+1");
    QTest::newRow("minus") << QStringLiteral("-1") << QStringLiteral("'-1");
    QTest::newRow("at") << QStringLiteral("@SUMME(A1)") << QStringLiteral("'@SUMME(A1)");
    QTest::newRow("spaces before equals") << QStringLiteral("   =1+1") << QStringLiteral("'   =1+1");
    QTest::newRow("no-break space before plus") << QStringLiteral("\u00A0+1") << QStringLiteral("'\u00A0+1");
    QTest::newRow("ideographic space before minus") << QStringLiteral("\u3000-1") << QStringLiteral("'\u3000-1");
    // The invisible characters show as U+FFFD, after the apostrophe.
    QTest::newRow("soft hyphen before equals")
        << QStringLiteral("\u00AD=HYPERLINK(\"x\")") << QStringLiteral("\"'%1=HYPERLINK(\"\"x\"\")\"").arg(replaced);
    QTest::newRow("zero width space before at")
        << QStringLiteral("\u200B@A1") << QStringLiteral("'%1@A1").arg(replaced);
    QTest::newRow("byte order mark before equals")
        << QStringLiteral("\uFEFF=1") << QStringLiteral("'%1=1").arg(replaced);
    QTest::newRow("space and word joiner before plus")
        << QStringLiteral(" \u2060+1") << QStringLiteral("' %1+1").arg(replaced);
    QTest::newRow("a shown name's U+FFFD before equals")
        << QStringLiteral("%1=1").arg(replaced) << QStringLiteral("'%1=1").arg(replaced);
    QTest::newRow("tab in front") << QStringLiteral("\tliste.dat") << QStringLiteral("'%1liste.dat").arg(replaced);
    QTest::newRow("right-to-left override inside")
        << QStringLiteral("Team\u202Etxt.dat") << QStringLiteral("Team%1txt.dat").arg(replaced);
    QTest::newRow("semicolon is quoted") << QStringLiteral("a;b") << QStringLiteral("\"a;b\"");
    QTest::newRow("quote is doubled inside quotes")
        << QStringLiteral("Anna \"Anni\" B") << QStringLiteral("\"Anna \"\"Anni\"\" B\"");
    QTest::newRow("semicolon and quote") << QStringLiteral("a;\"b") << QStringLiteral("\"a;\"\"b\"");
}

void tst_scoretable::cellsNeverStartAFormula()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QCOMPARE(verrant::CsvField(text), cell);
    // The same guard in every line of a table.
    QCOMPARE(verrant::CsvLine({text, QStringLiteral("1")}), cell + QStringLiteral(";1\r\n"));
}

QTEST_GUILESS_MAIN(tst_scoretable)
#include "tst_scoretable.moc"
