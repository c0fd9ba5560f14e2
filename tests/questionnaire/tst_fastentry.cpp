// Answers entered from paper with the digits printed above the boxes: 1, 2
// and 3 choose an answer and move on to the next statement, 0 and Delete
// clear a list and stay; any other key follows the lists' typing rule. A
// whole paper questionnaire typed as 32 digits lands, statement by
// statement, in the slots the catalogue gives, checked against the file's
// bytes.
#include "paperentry.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace quillontest;
using platform::Button;
using testsupport::ScriptedPrompter;
using namespace paperentry;

namespace {

QComboBox *ListOf(Tteam1frm *window, int number) { return window->ComboBox(SlotOf(number)); }

QString Answered(int count) { return QStringLiteral("%1 von 32 beantwortet").arg(count); }

}  // namespace

class tst_fastentry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_data();
    void keys();
    void lastDigitGoesToAllesBeantwortet();
    void wholePaperQuestionnaire();
};

void tst_fastentry::init() { ResetState(); }

void tst_fastentry::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_fastentry::keys_data()
{
    QTest::addColumn<int>("before");     // statement 1's answer before, -1 none
    QTest::addColumn<QString>("typed");  // typed at the end of its text first
    QTest::addColumn<int>("key");        // then this key
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("after");      // its answer then
    QTest::addColumn<bool>("movesOn");   // whether statement 2's list has the focus
    QTest::addColumn<bool>("told");      // whether what the list holds is said
    QTest::addColumn<QString>("shown");  // the text the list shows

    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    const QString eherNicht = QStringLiteral("eher nicht");
    const QString teilweise = QStringLiteral("teilweise");
    const QString hoch = QStringLiteral("in hohem Maße");
    QTest::newRow("1 chooses eher nicht")
        << -1 << QString() << int(Qt::Key_1) << none << 0 << true << true << eherNicht;
    QTest::newRow("2 chooses teilweise") << -1 << QString() << int(Qt::Key_2) << none << 1 << true << true << teilweise;
    QTest::newRow("3 chooses in hohem Maße") << -1 << QString() << int(Qt::Key_3) << none << 2 << true << true << hoch;
    QTest::newRow("3 over eher nicht") << 0 << QString() << int(Qt::Key_3) << none << 2 << true << true << hoch;
    QTest::newRow("1 on the keypad") << -1 << QString() << int(Qt::Key_1) << keypad << 0 << true << true << eherNicht;
    QTest::newRow("2 again on teilweise") << 1 << QString() << int(Qt::Key_2) << none << 1 << true << true << teilweise;
    QTest::newRow("2 after letters that are no answer")
        << 0 << QStringLiteral("xy") << int(Qt::Key_2) << none << 1 << true << true << teilweise;
    QTest::newRow("2 after half an answer typed")
        << -1 << QStringLiteral("in h") << int(Qt::Key_2) << none << 1 << true << true << teilweise;
    QTest::newRow("0 clears in hohem Maße")
        << 2 << QString() << int(Qt::Key_0) << none << -1 << false << true << QString();
    QTest::newRow("0 on the keypad clears")
        << 1 << QString() << int(Qt::Key_0) << keypad << -1 << false << true << QString();
    QTest::newRow("0 on an empty list") << -1 << QString() << int(Qt::Key_0) << none << -1 << false << true
                                        << QString();
    QTest::newRow("Delete clears teilweise")
        << 1 << QString() << int(Qt::Key_Delete) << none << -1 << false << true << QString();
    QTest::newRow("Delete after stray letters clears")
        << 0 << QStringLiteral("ab") << int(Qt::Key_Delete) << none << -1 << false << true << QString();
    // Not the digit of an entry: typed text as any other, the answer stands.
    QTest::newRow("4 is typed text") << 1 << QString() << int(Qt::Key_4) << none << 1 << false << false
                                     << teilweise + QLatin1Char('4');
    QTest::newRow("9 on an empty list is typed text")
        << -1 << QString() << int(Qt::Key_9) << none << -1 << false << false << QStringLiteral("9");
    // With Ctrl or Alt a digit is no entry, and Alt types nothing.
    QTest::newRow("Alt+1 types nothing") << 2 << QString() << int(Qt::Key_1) << int(Qt::AltModifier) << 2 << false
                                         << false << hoch;
    QTest::newRow("Ctrl+2 chooses nothing")
        << -1 << QString() << int(Qt::Key_2) << int(Qt::ControlModifier) << -1 << false << false << QString();
}

void tst_fastentry::keys()
{
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, after);
    QFETCH(bool, movesOn);
    QFETCH(bool, told);
    QFETCH(QString, shown);

    auto handler = WhenActive<Tteam1frm>([=](Tteam1frm *window) {
        QComboBox *first = ListOf(window, 1);
        QTRY_VERIFY(first->hasFocus());
        first->setCurrentIndex(before);
        first->lineEdit()->end(false);
        TypeText(first->lineEdit(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(Tteam1frm::AnswerOf(first), after);
        QCOMPARE(first->currentText(), shown);
        QCOMPARE(first->count(), 3);                                           // nothing added by typing
        QCOMPARE(window->answeredLabel->text(), Answered(after < 0 ? 0 : 1));  // the counter follows
        QTRY_COMPARE(ListOf(window, 2)->hasFocus(), movesOn);
        QCOMPARE(first->hasFocus(), !movesOn);
        // What a digit, 0 or Delete left in the list is said, since the
        // focus leaves it or the list says nothing of emptied text; other
        // keys tell nothing yet.
        QCOMPARE(window->typedLabel->isVisible(), told);
        if (told) {
            const QString held = shown.isEmpty() ? QStringLiteral("keine Antwort") : shown;
            QCOMPARE(window->typedLabel->text(), QStringLiteral("Aussage 1: ") + held);
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(window->typedLabel);
            QVERIFY(said);
            QCOMPARE(said->role(), QAccessible::Notification);
            QCOMPARE(said->text(QAccessible::Name), QStringLiteral("Aussage 1, ") + held);  // a pause, not "colon"
        }
        team1::answersHandled = true;  // nothing to take over
        window->close();
    });
    Tteam1frm window;
    teamGLOBAL::teamData.count = 1;
    teamGLOBAL::ResetAnswers();
    teamGLOBAL::currentMember = 1;
    window.exec();
    QVERIFY(handler->handled());
}

// After statement 32 the next control is the button that hands the
// questionnaire in, and the page has scrolled along to it.
void tst_fastentry::lastDigitGoesToAllesBeantwortet()
{
    auto handler = WhenActive<Tteam1frm>([](Tteam1frm *window) {
        QComboBox *last = ListOf(window, 32);
        last->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(last->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QCOMPARE(Tteam1frm::AnswerOf(last), 2);
        QTRY_VERIFY(window->BitBtn1->hasFocus());
        QVERIFY(!window->BitBtn1->visibleRegion().isEmpty());
        team1::answersHandled = true;
        window->close();
    });
    Tteam1frm window;
    teamGLOBAL::teamData.count = 1;
    teamGLOBAL::ResetAnswers();
    teamGLOBAL::currentMember = 1;
    window.exec();
    QVERIFY(handler->handled());
}

// A new survey of one member: the trainer types the paper's 32 digits, the
// 0 leaving its statement open and Enter going on from it; Enter then hands
// the questionnaire in, the open statement is confirmed, the name from the
// paper typed, and the survey saved.
void tst_fastentry::wholePaperQuestionnaire()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    // "Neue Quillon-Ermittlung?", then the one open statement.
    prompter.answer(Button::Yes).answer(Button::Yes).chooseFile(path);

    Tteam0frm main;
    main.show();
    QTRY_COMPARE(prompter.asked().size(), 1);
    QTRY_VERIFY(main.isActiveWindow());
    main.Edit1->setFocus();
    QTRY_VERIFY(main.Edit1->hasFocus());
    main.Edit1->selectAll();
    QTest::keyClick(main.Edit1, Qt::Key_1);
    QTest::keyClick(main.Edit1, Qt::Key_Return);
    QTRY_VERIFY(main.button1->hasFocus());

    auto name = NameAs(QStringLiteral("Paula Weiß"));
    auto typing = WhenActive<Tteam1frm>([](Tteam1frm *window) {
        QTRY_VERIFY(ListOf(window, 1)->hasFocus());
        int answered = 0;
        for (int number = 1; number <= 32; ++number) {
            QComboBox *list = ListOf(window, number);
            QVERIFY2(list->hasFocus(), qPrintable(QStringLiteral("statement %1").arg(number)));
            const QChar digit = kPaperDigits[number - 1];
            QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
            if (digit == QLatin1Char('0')) {
                QVERIFY(list->hasFocus());  // stays
                QCOMPARE(Tteam1frm::AnswerOf(list), -1);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                continue;
            }
            QCOMPARE(Tteam1frm::AnswerOf(list), digit.digitValue() - 1);
            QCOMPARE(window->answeredLabel->text(), Answered(++answered));
        }
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: %1").arg(kLeftOpen));
        QTRY_VERIFY(window->BitBtn1->hasFocus());
        QTest::keyClick(window->BitBtn1, Qt::Key_Return);
    });
    QTest::mouseClick(main.button1, Qt::LeftButton);  // returns once the questionnaire closed
    QVERIFY(typing->handled());
    QVERIFY(name->handled());
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Es ist noch 1 Aussage offen (%1). Trotzdem abschließen?").arg(kLeftOpen));
    QTRY_VERIFY(main.isActiveWindow());

    QTest::keyClick(&main, Qt::Key_E, Qt::AltModifier);  // "B&eenden"
    QTRY_VERIFY(!main.isVisible());
    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(u'|')));
    QVERIFY(prompter.scriptDone());

    const QByteArray stored = FileBytes(path);
    const QByteArray expected = ExpectedRecord(QByteArray("Paula Wei\xdf"));
    QCOMPARE(stored.size(), kRecordSize);
    QCOMPARE(FirstDifference(stored, expected), -1);
}

QTEST_MAIN(tst_fastentry)
#include "tst_fastentry.moc"
