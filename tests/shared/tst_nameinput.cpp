// Names as the name field takes them: what the data file can hold, and what
// the dialog says about the characters it changed.
#include "nameinput.h"
#include "teamglobal.h"

#include <QTest>

using nameinput::Change;
using nameinput::ChangeNotes;
using nameinput::FitToCodePage;

// Runs three table-driven checks on typed names: fitting them to the data file's code page,
// wording the German notes about what changed, and folding them to a plain form. Qt Test feeds the
// rows of a _data method to the method of the same name, one call a row, and QFETCH picks the
// values by column name. The Change lists that the fitting rows expect have the same shape as the
// ones the notes are built from, so the two tables meet there. No state is carried from one row to
// the next.
class tst_nameinput : public QObject {
    Q_OBJECT

private slots:
    void fitsTheCodePage_data();
    void fitsTheCodePage();
    void notesSayEveryChangeOnce_data();
    void notesSayEveryChangeOnce();
    void namesFoldAsPeopleWriteThem_data();
    void namesFoldAsPeopleWriteThem();
};

// QFETCH reads the columns back through QVariant, so the list type has to be known to Qt's
// meta-type system. The macro must stand at global scope, before the tables that use the type.
Q_DECLARE_METATYPE(QList<Change>)

void tst_nameinput::fitsTheCodePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A Change pairs the typed character with its replacement; an empty second half means it was
    // left out. The list follows the order of the text.
    QTest::addColumn<QList<Change>>("changes");

    // One code point but two UTF-16 units. The row that uses it expects a single change, so the
    // halves must not be reported separately.
    const QString grin = QStringLiteral("😀");
    // A thumb followed by a skin tone modifier: two code points, four UTF-16 units, and still one
    // character to the person typing.
    const QString thumbWithTone = QStringLiteral("👍🏽");
    QTest::newRow("Polish L with stroke") << QStringLiteral("Łukasz Nowak") << QStringLiteral("Lukasz Nowak")
                                          << QList<Change>{{QStringLiteral("Ł"), QStringLiteral("L")}};
    QTest::newRow("Hungarian double acute") << QStringLiteral("Erdős") << QStringLiteral("Erdos")
                                            << QList<Change>{{QStringLiteral("ő"), QStringLiteral("o")}};
    // The ć occurs twice and is listed twice: fitting reports each occurrence. Saying it once is
    // left to ChangeNotes.
    QTest::newRow("c with acute and caron") << QStringLiteral("Kovačević Ćosić") << QStringLiteral("Kovacevic Cosic")
                                            << QList<Change>{{QStringLiteral("č"), QStringLiteral("c")},
                                                             {QStringLiteral("ć"), QStringLiteral("c")},
                                                             {QStringLiteral("Ć"), QStringLiteral("C")},
                                                             {QStringLiteral("ć"), QStringLiteral("c")}};
    QTest::newRow("s with cedilla") << QStringLiteral("Kaş") << QStringLiteral("Kas")
                                    << QList<Change>{{QStringLiteral("ş"), QStringLiteral("s")}};
    QTest::newRow("Cyrillic to plain Latin") << QStringLiteral("Жанна") << QStringLiteral("Zanna")
                                             << QList<Change>{{QStringLiteral("Ж"), QStringLiteral("Z")},
                                                              {QStringLiteral("а"), QStringLiteral("a")},
                                                              {QStringLiteral("н"), QStringLiteral("n")},
                                                              {QStringLiteral("н"), QStringLiteral("n")},
                                                              {QStringLiteral("а"), QStringLiteral("a")}};
    // Š is in cp1252 and stays, while the ť next to it is not and becomes t. One change is
    // expected from a name full of accents.
    QTest::newRow("cp1252's own letters stay")
        << QStringLiteral("Jürgen Öß Élodie Šťastný") << QStringLiteral("Jürgen Öß Élodie Štastný")
        << QList<Change>{{QStringLiteral("ť"), QStringLiteral("t")}};
    // These signs are in cp1252 but not in Latin-1, so a check against Latin-1 would wrongly
    // change them.
    QTest::newRow("euro sign and typographic quotes stay")
        << QStringLiteral("O’Neill € „Bob“") << QStringLiteral("O’Neill € „Bob“") << QList<Change>{};
    // The e and U+0301 are joined to é, which cp1252 has. The text gets one unit shorter, yet
    // there is nothing to tell the user, hence no change.
    QTest::newRow("combining accent joined to its letter")
        << QStringLiteral("Rene\u0301") << QStringLiteral("René") << QList<Change>{};
    // Joining comes before replacing: o and U+030B first become ő, and the change names that
    // letter rather than the bare mark.
    QTest::newRow("combining accent cp1252 lacks") << QStringLiteral("Erdo\u030Bs") << QStringLiteral("Erdos")
                                                   << QList<Change>{{QStringLiteral("ő"), QStringLiteral("o")}};
    // The blank before the emoji stays, since fitting does not trim.
    QTest::newRow("emoji left out") << QStringLiteral("Anna ") + grin << QStringLiteral("Anna ")
                                    << QList<Change>{{grin, QString()}};
    QTest::newRow("emoji with skin tone is one character")
        << thumbWithTone + QStringLiteral("Bo") << QStringLiteral("Bo") << QList<Change>{{thumbWithTone, QString()}};
    QTest::newRow("arrow is no letter") << QStringLiteral("A→B") << QStringLiteral("AB")
                                        << QList<Change>{{QStringLiteral("→"), QString()}};
    QTest::newRow("nothing typed") << QString() << QString() << QList<Change>{};
}

void tst_nameinput::fitsTheCodePage()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QList<Change>, changes);

    const nameinput::FittedName fitted = FitToCodePage(typed);
    QCOMPARE(fitted.text, kept);
    QCOMPARE(fitted.changes, changes);
    // Asks the data file's own check as well, so a mistake in the table cannot let through text
    // the file is unable to hold.
    QVERIFY(teamGLOBAL::FitsCodePage(fitted.text));
}

void tst_nameinput::notesSayEveryChangeOnce_data()
{
    // Each inner list is one edit, handed to add() in one call.
    QTest::addColumn<QList<QList<Change>>>("edits");
    QTest::addColumn<bool>("limitReached");
    QTest::addColumn<QString>("text");

    const Change lStroke{QStringLiteral("Ł"), QStringLiteral("L")};
    const Change oDoubleAcute{QStringLiteral("ő"), QStringLiteral("o")};
    const Change cAcute{QStringLiteral("ć"), QStringLiteral("c")};
    const Change grin{QStringLiteral("😀"), QString()};
    const Change party{QStringLiteral("🎉"), QString()};

    QTest::newRow("nothing changed") << QList<QList<Change>>{} << false << QString();
    QTest::newRow("one replacement") << QList<QList<Change>>{
        {lStroke}} << false << QStringLiteral("„Ł“ wurde durch „L“ ersetzt – die Datei kann es nicht speichern.");
    // Three occurrences over two edits, one sentence: repeats are dropped both within an edit and
    // between edits.
    QTest::newRow("the same replacement twice is said once")
        << QList<QList<Change>>{{lStroke}, {lStroke, lStroke}} << false
        << QStringLiteral("„Ł“ wurde durch „L“ ersetzt – die Datei kann es nicht speichern.");
    // Later pairs leave out the verb, and the ending turns from "es" to "diese Zeichen" once there
    // is more than one character.
    QTest::newRow("three replacements over several edits")
        << QList<QList<Change>>{{lStroke}, {oDoubleAcute, cAcute}} << false
        << QStringLiteral("„Ł“ wurde durch „L“ ersetzt, „ő“ durch „o“ und „ć“ durch „c“ – "
                          "die Datei kann diese Zeichen nicht speichern.");
    QTest::newRow("one left out") << QList<QList<Change>>{{grin}} << false
                                  << QStringLiteral("„😀“ wurde weggelassen – die Datei kann es nicht speichern.");
    QTest::newRow("two left out") << QList<QList<Change>>{{grin}, {party}} << false
                                  << QStringLiteral("„😀“ und „🎉“ wurden weggelassen – "
                                                    "die Datei kann diese Zeichen nicht speichern.");
    QTest::newRow("limit alone") << QList<QList<Change>>{} << true
                                 << QStringLiteral("Ein Name hat höchstens 40 Zeichen – "
                                                   "mehr kann die Datei nicht speichern.");
    // The emoji comes first in the edit but second in the text: lines are ordered by kind,
    // replacements, then omissions, then the limit.
    QTest::newRow("every kind, a line each")
        << QList<QList<Change>>{{grin, lStroke}} << true
        << QStringLiteral("„Ł“ wurde durch „L“ ersetzt – die Datei kann es nicht speichern.\n"
                          "„😀“ wurde weggelassen – die Datei kann es nicht speichern.\n"
                          "Ein Name hat höchstens 40 Zeichen – mehr kann die Datei nicht speichern.");
}

void tst_nameinput::notesSayEveryChangeOnce()
{
    QFETCH(QList<QList<Change>>, edits);
    QFETCH(bool, limitReached);
    QFETCH(QString, text);

    ChangeNotes notes;
    for (const QList<Change> &edit : edits)
        notes.add(edit);
    if (limitReached) {
        QVERIFY(notes.addLimitReached());
        QVERIFY(!notes.addLimitReached());  // said once, not again and again
    }
    QCOMPARE(notes.text(), text);
    // The row with no edits and no limit is the one that expects isEmpty() to be true.
    QCOMPARE(notes.isEmpty(), text.isEmpty());
    // A change already noted adds nothing: the dialog need not say it again.
    for (const QList<Change> &edit : edits)
        QVERIFY(!notes.add(edit));
}

void tst_nameinput::namesFoldAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folded");
    QTest::newRow("sharp s") << QStringLiteral("Jürgen Groß") << QStringLiteral("juergen gross");
    QTest::newRow("capital sharp s") << QStringLiteral("GROẞ") << QStringLiteral("gross");
    QTest::newRow("umlauts, small and capital")
        << QStringLiteral("Ärger Öl Über") << QStringLiteral("aerger oel ueber");
    // Gives the same "juergen" as the row with "Jürgen", so both spellings of a name compare equal
    // after folding.
    QTest::newRow("umlauts written out stay") << QStringLiteral("Juergen Mueller") << QStringLiteral("juergen mueller");
    // Only ä, ö and ü gain an e; é and Č just lose their accent. Ł has no Unicode decomposition,
    // so stripping combining marks alone would leave it as it is.
    QTest::newRow("other accents dropped")
        << QStringLiteral("Renée Čapek Łukasz") << QStringLiteral("renee capek lukasz");
    QTest::newRow("an accent typed as a combining mark") << QStringLiteral("Rene\u0301e") << QStringLiteral("renee");
    QTest::newRow("blanks trimmed and collapsed") << QStringLiteral("  Anna \t  Lena ") << QStringLiteral("anna lena");
    QTest::newRow("hyphen and digits kept") << QStringLiteral("Anna-Lena 2") << QStringLiteral("anna-lena 2");
    QTest::newRow("nothing") << QString() << QString();
}

void tst_nameinput::namesFoldAsPeopleWriteThem()
{
    QFETCH(QString, name);
    QFETCH(QString, folded);
    QCOMPARE(nameinput::FoldedName(name), folded);
}

QTEST_APPLESS_MAIN(tst_nameinput)
#include "tst_nameinput.moc"
