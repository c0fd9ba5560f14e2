// The questionnaire window: layout of the rows, showing stored answers,
// taking them over (or not), asking before open statements are taken over,
// and asking for the name.
#include "catalogue.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <cstring>

using namespace quillontest;
using namespace teamGLOBAL;
using platform::Button;
using testsupport::ScriptedPrompter;

Q_DECLARE_METATYPE(platform::Button)

namespace {
QByteArray RecordImage() { return QByteArray(reinterpret_cast<const char *>(&teamData), int(sizeof teamData)); }

const QString kDiscardQuestion = QStringLiteral("Die Änderungen verwerfen?");

// One notch of the mouse wheel over the middle of the visible part of
// `over`, delivered to its window the way the window system delivers it, so
// Qt picks the widget under the pointer and passes the event on as for a
// real wheel.
void WheelNotch(QWidget *over, int angleY)
{
    QWidget *window = over->window();
    const QPoint centre = over->visibleRegion().boundingRect().center();
    QWheelEvent wheel(QPointF(over->mapTo(window, centre)), QPointF(over->mapToGlobal(centre)), QPoint(),
                      QPoint(0, angleY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::sendEvent(window->windowHandle(), &wheel);
}

// Keeps the window system's activation of the questionnaire from arriving
// while held, as a slow or refusing window manager would.
class ActivationHold : public QObject {
public:
    ActivationHold() { qApp->installEventFilter(this); }
    bool held = true;

    // Lets the activation through and delivers it, as the window system
    // would once it has made the window the active one.
    void release(QWidget *window)
    {
        held = false;
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return held && event->type() == QEvent::WindowActivate && qobject_cast<Tteam1frm *>(watched);
    }
};

// Opens the questionnaire for `member`, as the main window does, and
// returns once it has closed.
void ExecQuestionnaire(int member)
{
    Tteam1frm team1frm;
    currentMember = std::uint8_t(member);
    team1frm.exec();
}

// Under a real window manager the window below a box may get the keyboard
// back before the box's answer has reached the code that asked.
class ActivatingPrompter : public ScriptedPrompter {
public:
    bool activateBeforeAnswer = false;

    Button confirmSafely(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe) override
    {
        const Button answer = ScriptedPrompter::confirmSafely(parent, text, buttons, safe);
        if (activateBeforeAnswer && parent) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(parent->window(), &activate);
        }
        return answer;
    }
};
}  // namespace

class tst_team1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rows_data();
    void rows();
    void windowDesign();
    void showsStoredAnswersAndKeyboard();
    void closing_data();
    void closing();
    void typedText_data();
    void typedText();
    void strayLettersKeepTheChoice_data();
    void strayLettersKeepTheChoice();
    void altWithNoAcceleratorTypesNothing();
    void clickOnTheTextOpensTheList();
    void discardAsked_data();
    void discardAsked();
    void nameStored_data();
    void nameStored();
    void wheelScrollsPageNotAnswers();
    void lateActivationKeepsFreshChoices();
    void keyRightAfterActivationStays();
    void closeBeforeActivationTakesAnswersOnce();
    void screenReaderHearsStatements();
    void openStatementsAsked_data();
    void openStatementsAsked();

private:
    // Opens member `member`'s questionnaire as the main window does and runs
    // `action` on it once it is active.
    void run(int member, std::function<void(Tteam1frm *)> action);
};

void tst_team1::init()
{
    ResetState();
    ResetAnswers();
    teamData.count = 3;
}

void tst_team1::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_team1::run(int member, std::function<void(Tteam1frm *)> action)
{
    auto handler = WhenActive<Tteam1frm>(std::move(action));
    ExecQuestionnaire(member);
    QVERIFY(handler->handled());
}

void tst_team1::rows_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= kStatements; ++number)
        QTest::addRow("statement %d", number) << number;
}

// Every list sits beside its statement, is named after the slot it fills and
// tells a screen reader the statement; no label runs into its list.
void tst_team1::rows()
{
    QFETCH(int, number);
    static const int tops[kStatements]{16,  40,  64,  88,  112, 136, 160, 184, 218, 242, 280, 304, 328, 352, 376, 400,
                                       424, 466, 490, 514, 538, 562, 586, 610, 652, 676, 718, 758, 798, 822, 862, 886};
    Tteam1frm window;
    const Statement &statement = StatementByNumber(number);
    auto *list = window.findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(statement.slot));
    QVERIFY(list);
    QCOMPARE(list, window.ComboBox(statement.slot));
    QCOMPARE(list->pos(), QPoint(number <= 10 ? 640 : 776, tops[number - 1]));
    QCOMPARE(list->height(), 21);
    // Wide enough to show the longest answer whole, yet clear of the logo
    // and buttons (statements 1 to 10) and of the scroll bar.
    QVERIFY(list->width() >= 98);
    QVERIFY(list->width() >= list->sizeHint().width());
    QVERIFY(list->geometry().right() < (number <= 10 ? 760 : 919 - 17));
    // A screen reader hears the statement with its number, whatever the
    // list holds; the answer is the list's value, and an empty list says
    // that it holds none (its text field is named for that case only).
    // A semicolon, which a reader would name aloud, is said as a pause.
    const QString spoken = QStringLiteral("%1. %2")
                               .arg(number)
                               .arg(StatementText(number))
                               .replace(QStringLiteral("; "), QStringLiteral(", "));
    list->setCurrentIndex(2);
    QCOMPARE(list->accessibleName(), spoken);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(list->lineEdit());
    QVERIFY(field);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("keine Antwort"));
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value), answerText[3]);
    list->setCurrentIndex(-1);
    QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Value), QStringLiteral("keine Antwort"));
    QVERIFY(list->lineEdit()->text().isEmpty());  // nothing of it to be seen
    QVERIFY(list->isEditable());
    QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(list->count(), 3);
    for (int position = 1; position <= 3; ++position)
        QCOMPARE(list->itemText(position - 1), answerText[position]);
    QCOMPARE(list->currentIndex(), -1);

    // One label holds the whole statement, both lines of a two-line one, and
    // labels the list; no second label is left labelling nothing.
    const auto labels =
        window.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Statement%1\\D*$").arg(number)));
    QCOMPARE(labels.size(), 1);
    QLabel *label = labels.first();
    QCOMPARE(label->objectName(), QStringLiteral("Statement%1").arg(number));
    QCOMPARE(label->buddy(), list);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), spoken);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), statement.lines);
    QCOMPARE(lines.first(), StatementLabel(number));
    if (statement.lines == 2) {
        // The second line's text starts where the design has it, 18 pixels
        // in, give or take half a blank.
        QCOMPARE(lines.last().trimmed(), QString::fromUtf16(statement.continuation));
        const QFontMetrics metrics(label->font());
        const int indent = metrics.horizontalAdvance(lines.last()) - metrics.horizontalAdvance(lines.last().trimmed());
        QVERIFY2(qAbs(indent - 18) <= metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1,
                 qPrintable(QString::number(indent)));
    }
    QCOMPARE(label->pos(), QPoint(16, tops[number - 1]));
    QVERIFY2(label->geometry().right() < list->x(), qPrintable(label->text()));
    const int lineHeight = label->fontMetrics().height();
    QVERIFY(label->height() >= statement.lines * lineHeight);
    QVERIFY(label->height() < (statement.lines + 1) * lineHeight);
    if (number < kStatements)  // the next row starts below the second line
        QVERIFY(label->geometry().bottom() < tops[number]);
}

void tst_team1::windowDesign()
{
    currentMember = 1;  // shown, the window shows this member's answers
    Tteam1frm window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ermittlung des Quillons"));
    // The design's size (a little wider if the page and its scroll bar need
    // it), where the screen has room for it; then the page never needs a
    // sideways scroll bar.
    const QSize available = window.screen()->availableGeometry().size();
    QCOMPARE(window.height(), std::min(836, available.height()));
    QVERIFY(window.width() >= std::min(919, available.width()));
    QVERIFY(window.width() <= std::min(919 + 20, available.width()));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    if (window.width() < available.width()) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.scrollArea->horizontalScrollBar()->isVisible());
    }
    QCOMPARE(window.scrollArea->widget()->minimumHeight(), 935);
    QCOMPARE(window.BitBtn1->text(), QStringLiteral("Alles beantwortet"));
    QCOMPARE(window.BitBtn2->text(), QStringLiteral("Abbrechen"));

    // Tab order: the lists by statement number, then the two buttons.
    QList<QWidget *> expected;
    for (int number = 1; number <= kStatements; ++number)
        expected << window.ComboBox(SlotOfStatement(number));
    expected << window.BitBtn1 << window.BitBtn2;
    for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
        QWidget *next = expected[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || !expected.contains(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, expected[i + 1]);
    }
    // Nothing of the page is hidden under the vertical scroll bar.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // (or, on a narrower screen, the page scrolls sideways to it).
    const int pageWidth = window.scrollArea->widget()->width();
    QVERIFY(pageWidth >= 889);
    QVERIFY(window.scrollArea->viewport()->width() >= pageWidth
            || window.scrollArea->horizontalScrollBar()->isVisible());
}

void tst_team1::showsStoredAnswersAndKeyboard()
{
    for (int k = 1; k <= kSlots; ++k)
        teamData.member(2).answer(k) = k % 4 == 0 ? -1 : k % 3;
    teamData.member(1).answer(6) = 2;  // another member's answers stay out
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // statement 1 was changed: thrown away all the same
    run(2, [](Tteam1frm *window) {
        for (int k = 1; k <= kSlots; ++k) {
            QCOMPARE(window->ComboBox(k)->currentIndex(), k % 4 == 0 ? -1 : k % 3);
            if (k % 4 == 0)
                QVERIFY(window->ComboBox(k)->currentText().isEmpty());
        }
        QComboBox *first = window->ComboBox(6);  // beside statement 1
        QTRY_VERIFY(first->hasFocus());

        // Arrow keys choose, Enter walks on to statement 2's list (slot 8).
        QCOMPARE(first->currentIndex(), 0);
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(first->currentIndex(), 1);
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_VERIFY(window->ComboBox(8)->hasFocus());

        // Enter walks all the way down; the page scrolls along.
        for (int number = 2; number < kStatements; ++number)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QComboBox *last = window->ComboBox(SlotOfStatement(32));
        QTRY_VERIFY(last->hasFocus());
        QVERIFY(window->scrollArea->verticalScrollBar()->value() > 0);
        QVERIFY(!last->visibleRegion().isEmpty());
        QTest::keyClick(last, Qt::Key_Return);
        QTRY_VERIFY(window->BitBtn1->hasFocus());

        window->BitBtn2->click();
    });
    QCOMPARE(prompter.texts(), QStringList{kDiscardQuestion});
    QCOMPARE(teamData.member(2).answer(6), 6 % 3);  // cancelled: nothing taken over
    QCOMPARE(teamData.member(2).done, 0);
}

void tst_team1::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("Alles beantwortet") << QStringLiteral("button") << true;
    QTest::newRow("Enter on Alles beantwortet") << QStringLiteral("enter") << true;
    QTest::newRow("Enter on Abbrechen") << QStringLiteral("enter on cancel") << false;
    QTest::newRow("close box") << QStringLiteral("close") << true;
    QTest::newRow("Abbrechen") << QStringLiteral("cancel") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
}

void tst_team1::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, takenOver);

    SetMemberName(teamData.member(1), QStringLiteral("Alt"));
    teamData.member(1).answer(6) = 0;
    teamData.member(1).answer(9) = 1;
    const QByteArray before = RecordImage();

    // 30 statements stay open: taking them over is asked about, and "&Ja"
    // goes on as without open statements. Cancelling the choices made asks
    // too, and "&Ja" throws them away.
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    QString proposed;
    auto name = NameAs(QStringLiteral("Neu"), &proposed);
    run(1, [how](Tteam1frm *window) {
        window->ComboBox(6)->setCurrentIndex(2);   // statement 1: "in hohem Maße"
        window->ComboBox(1)->setCurrentIndex(1);   // statement 4
        window->ComboBox(9)->setCurrentIndex(-1);  // statement 10 emptied
        if (how.startsWith(QLatin1String("enter"))) {
            // A focused button takes Enter: pressed, not left for the next.
            QPushButton *button = how == QLatin1String("enter") ? window->BitBtn1 : window->BitBtn2;
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());
            QTest::keyClick(button, Qt::Key_Return);
            return;
        }
        if (how == QLatin1String("button"))
            window->BitBtn1->click();
        else if (how == QLatin1String("close"))
            window->close();
        else if (how == QLatin1String("cancel"))
            window->BitBtn2->click();
        else
            QTest::keyClick(window->ComboBox(6), Qt::Key_Escape);
    });

    QCOMPARE(prompter.asked().size(), 1);
    QVERIFY(prompter.scriptDone());
    QCOMPARE(prompter.texts().constFirst(),
             takenOver ? QStringLiteral("Es sind noch 30 Aussagen offen (2–3, 5–32). Trotzdem abschließen?")
                       : kDiscardQuestion);
    QCOMPARE(prompter.asked().constFirst().safe, std::optional<Button>(Button::No));  // Enter and Escape
    QCOMPARE(name->handled(), takenOver);
    if (!takenOver) {
        QCOMPARE(RecordImage(), before);
        return;
    }
    const TTeamMember &member = teamData.member(1);
    QCOMPARE(proposed, QStringLiteral("Alt"));
    QCOMPARE(MemberName(member), QStringLiteral("Neu"));
    QCOMPARE(member.done, 1);
    QCOMPARE(member.answer(6), 2);
    QCOMPARE(member.answer(1), 1);
    QCOMPARE(member.answer(9), -1);
    for (int k = 1; k <= kSlots; ++k)  // the lists left empty store -1
        if (k != 6 && k != 1)
            QCOMPARE(member.answer(k), -1);
    // The other members stay as they were.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&teamData.member(2)), 176 * 11), before.mid(4 + 176, 176 * 11));
}

void tst_team1::typedText_data()
{
    QTest::addColumn<int>("choice");     // chosen first, -1 none
    QTest::addColumn<QString>("typed");  // then typed over it
    QTest::addColumn<int>("stored");

    // Text typed into an emptied list (a deliberate clear): only what
    // completes to an entry counts, letters after it are dropped.
    QTest::newRow("no entry") << -1 << QStringLiteral("vielleicht") << -1;
    QTest::newRow("typed over a choice") << 2 << QStringLiteral("ja") << -1;
    QTest::newRow("entry and more") << -1 << QStringLiteral("teilweise!") << 1;
    QTest::newRow("other case") << -1 << QStringLiteral("EHER NICHT") << 0;
    QTest::newRow("an entry's exact text") << -1 << QStringLiteral("in hohem Maße") << 2;
    QTest::newRow("trailing blank after an entry") << -1 << QStringLiteral("eher nicht ") << 0;
    QTest::newRow("inline completion: t picks teilweise") << -1 << QStringLiteral("t") << 1;
    QTest::newRow("inline completion: e picks eher nicht") << -1 << QStringLiteral("e") << 0;
    QTest::newRow("inline completion: i picks in hohem Maße") << -1 << QStringLiteral("i") << 2;
}

void tst_team1::typedText()
{
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // statements 2..32 are open
    auto name = NameAs(QStringLiteral("Eva"));
    run(3, [=](Tteam1frm *window) {
        QComboBox *list = window->ComboBox(6);
        list->setCurrentIndex(choice);
        list->lineEdit()->selectAll();
        QTest::keyClick(list, Qt::Key_Delete);
        TypeText(list, typed);
        QCOMPARE(list->count(), 3);  // typing adds nothing to the list
        // Once left, the list shows what will be stored.
        QTest::keyClick(list, Qt::Key_Tab);
        QTRY_VERIFY(!list->hasFocus());
        QCOMPARE(list->currentIndex(), stored);
        QCOMPARE(list->currentText(), stored < 0 ? QString() : answerText[stored + 1]);
        window->BitBtn1->click();
    });
    QVERIFY(name->handled());
    QCOMPARE(teamData.member(3).answer(6), stored);
    QCOMPARE(teamData.member(3).done, 1);
}

void tst_team1::strayLettersKeepTheChoice_data()
{
    QTest::addColumn<int>("choice");     // chosen from the list first, -1 none
    QTest::addColumn<QString>("typed");  // then typed after it
    QTest::addColumn<bool>("left");      // the list left with Tab before closing
    QTest::addColumn<QString>("notice");

    const QString kept = QStringLiteral("„%1“ ist keine Antwort, es bleibt „%2“.");
    QTest::newRow("eher nicht, stray letters, left")
        << 0 << QStringLiteral("elik") << true << kept.arg(QStringLiteral("eher nichtelik"), answerText[1]);
    QTest::newRow("eher nicht, stray letters, closed at once") << 0 << QStringLiteral("elik") << false << QString();
    QTest::newRow("teilweise, a digit") << 1 << QStringLiteral("7") << true
                                        << kept.arg(QStringLiteral("teilweise7"), answerText[2]);
    QTest::newRow("in hohem Maße, a blank and a word")
        << 2 << QStringLiteral(" ja") << true << kept.arg(QStringLiteral("in hohem Maße ja"), answerText[3]);
    QTest::newRow("no choice, no entry") << -1 << QStringLiteral("xyz") << true
                                         << QStringLiteral("„xyz“ ist keine Antwort, die Aussage bleibt offen.");
}

// Letters typed after a choice are no answer: the choice stays, on the
// screen once the list is left (and the questionnaire says why), and in
// the record however the window is closed.
void tst_team1::strayLettersKeepTheChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, typed);
    QFETCH(bool, left);
    QFETCH(QString, notice);

    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // statements 2..32 are open
    auto name = NameAs(QStringLiteral("Eva"));
    run(3, [=](Tteam1frm *window) {
        QComboBox *list = window->ComboBox(6);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentIndex(choice);
        list->lineEdit()->end(false);
        TypeText(list, typed);
        QCOMPARE(Tteam1frm::AnswerOf(list), choice);
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("%1 von 32 beantwortet").arg(choice < 0 ? 0 : 1));
        if (left) {
            QTest::keyClick(list, Qt::Key_Tab);
            QTRY_VERIFY(!list->hasFocus());
            QCOMPARE(list->currentText(), choice < 0 ? QString() : answerText[choice + 1]);
            QVERIFY(window->typedLabel->isVisible());
            QCOMPARE(window->typedLabel->text(), notice);
            // A screen reader is told at once, without the quotation marks,
            // which it would read out as words.
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(window->typedLabel);
            QVERIFY(said);
            QCOMPARE(said->role(), QAccessible::Notification);
            QCOMPARE(said->text(QAccessible::Name), QString(notice).remove(QChar(0x201E)).remove(QChar(0x201C)));
        }
        window->BitBtn1->click();
    });
    QVERIFY(name->handled());
    QCOMPARE(teamData.member(3).answer(6), choice);
    QCOMPARE(teamData.member(3).done, 1);
}

// Alt with a letter that is no accelerator of the window reaches the list
// as a key with text; it types nothing. Alt+O still goes to the next open
// statement.
void tst_team1::altWithNoAcceleratorTypesNothing()
{
    run(1, [](Tteam1frm *window) {
        QComboBox *list = window->ComboBox(6);
        list->setCurrentIndex(1);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        for (const Qt::Key key : {Qt::Key_X, Qt::Key_K, Qt::Key_3}) {
            QTest::keyClick(list, key, Qt::AltModifier);
            QCOMPARE(list->currentText(), answerText[2]);
        }
        QCOMPARE(Tteam1frm::AnswerOf(list), 1);
        QTest::keyClick(list, Qt::Key_O, Qt::AltModifier);
        QTRY_VERIFY(window->ComboBox(SlotOfStatement(2))->hasFocus());
        QCOMPARE(list->currentText(), answerText[2]);
        team1::answersHandled = true;  // nothing to take over
        window->close();
    });
}

// A click on the list's text opens the list, as a click on its arrow does,
// rather than putting a text cursor there.
void tst_team1::clickOnTheTextOpensTheList()
{
    run(1, [](Tteam1frm *window) {
        QComboBox *list = window->ComboBox(SlotOfStatement(2));
        QVERIFY(!list->view()->isVisible());
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(4, list->lineEdit()->height() / 2));
        QTRY_VERIFY(list->view()->isVisible());
        list->hidePopup();
        QTRY_VERIFY(!list->view()->isVisible());
        QTRY_VERIFY(list->hasFocus());
        QCOMPARE(Tteam1frm::AnswerOf(list), -1);
        window->BitBtn2->click();  // nothing changed: closes at once
    });
}

void tst_team1::discardAsked_data()
{
    QTest::addColumn<QString>("how");         // "cancel" or "escape"
    QTest::addColumn<QList<int>>("choices");  // statement 1, 4 and 10's lists afterwards
    QTest::addColumn<bool>("asked");
    QTest::addColumn<Button>("answer");

    // Stored: statement 1 "eher nicht", statement 4 "teilweise", 10 none.
    const QList<int> stored{0, 1, -1};
    const QList<int> changed{2, 1, 0};
    QTest::newRow("nothing changed, Abbrechen") << QStringLiteral("cancel") << stored << false << Button::Yes;
    QTest::newRow("nothing changed, Escape") << QStringLiteral("escape") << stored << false << Button::Yes;
    QTest::newRow("changed and back, Escape") << QStringLiteral("escape back") << stored << false << Button::Yes;
    QTest::newRow("changed, Abbrechen, Ja") << QStringLiteral("cancel") << changed << true << Button::Yes;
    QTest::newRow("changed, Escape, Ja") << QStringLiteral("escape") << changed << true << Button::Yes;
    QTest::newRow("changed, Abbrechen, Nein") << QStringLiteral("cancel") << changed << true << Button::No;
    QTest::newRow("changed, Escape, Nein") << QStringLiteral("escape") << changed << true << Button::No;
    QTest::newRow("one list emptied, Escape, Nein")
        << QStringLiteral("escape") << QList<int>{0, -1, -1} << true << Button::No;
}

// "Abbrechen" and Escape throw away this opening's choices only after
// asking, and only when there are any; "&Nein" goes back to the list last
// used with every choice kept, and they can be taken over after all.
void tst_team1::discardAsked()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, choices);
    QFETCH(bool, asked);
    QFETCH(Button, answer);

    teamData.member(1).answer(6) = 0;  // statement 1
    teamData.member(1).answer(1) = 1;  // statement 4
    const QByteArray before = RecordImage();
    const QList<int> edited{6, 1, 9};  // statements 1, 4, 10

    ScriptedPrompter prompter;
    prompter.answer(answer);
    const bool stays = asked && answer == Button::No;
    if (stays)
        prompter.answer(Button::Yes);  // open statements, when taken over after all
    auto name = NameAs(QStringLiteral("Eva"));
    run(1, [&](Tteam1frm *window) {
        if (how == QLatin1String("escape back")) {
            window->ComboBox(6)->setCurrentIndex(2);
            window->ComboBox(6)->setCurrentIndex(0);
        }
        for (int i = 0; i < edited.size(); ++i)
            window->ComboBox(edited[i])->setCurrentIndex(choices[i]);
        QComboBox *used = window->ComboBox(1);
        used->setFocus();
        QTRY_VERIFY(used->hasFocus());
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        else
            QTest::keyClick(used, Qt::Key_Escape);
        if (!stays)
            return;
        QTRY_VERIFY(window->isActiveWindow());
        QVERIFY(window->isVisible());
        for (int i = 0; i < edited.size(); ++i)
            QCOMPARE(window->ComboBox(edited[i])->currentIndex(), choices[i]);
        if (how != QLatin1String("cancel"))  // a click moved the focus to the button
            QTRY_VERIFY(used->hasFocus());
        window->BitBtn1->click();
    });
    QCOMPARE(prompter.texts().mid(0, 1), asked ? QStringList{kDiscardQuestion} : QStringList());
    if (asked)
        QCOMPARE(prompter.asked().constFirst().safe, std::optional<Button>(Button::No));  // Enter and Escape
    QCOMPARE(name->handled(), stays);
    if (!stays) {
        QCOMPARE(RecordImage(), before);
        return;
    }
    for (int i = 0; i < edited.size(); ++i)
        QCOMPARE(teamData.member(1).answer(edited[i]), choices[i]);
    QCOMPARE(teamData.member(1).done, 1);
}

void tst_team1::nameStored_data()
{
    QTest::addColumn<QString>("proposedName");
    QTest::addColumn<QString>("typed");  // typed after clearing the field
    QTest::addColumn<bool>("closeBox");  // else "&OK"
    QTest::addColumn<QString>("stored");

    const QString fortyFive = QStringLiteral("Maximiliane Johanna Friederike von Oberstdorf");
    QCOMPARE(fortyFive.size(), 45);
    QTest::newRow("45 characters") << QString() << fortyFive << false << fortyFive.left(40);
    QTest::newRow("55 typed, 40 taken and stored") << QString() << QString(55, u'ä') << false << QString(40, u'ä');
    QTest::newRow("proposed name kept") << QStringLiteral("Jürgen") << QString() << false << QStringLiteral("Jürgen");
    QTest::newRow("close box, emptied") << QStringLiteral("Jürgen") << QStringLiteral("-") << true << QString();
    QTest::newRow("close box, typed") << QString() << QStringLiteral("Zoë") << true << QStringLiteral("Zoë");
}

void tst_team1::nameStored()
{
    QFETCH(QString, proposedName);
    QFETCH(QString, typed);
    QFETCH(bool, closeBox);
    QFETCH(QString, stored);

    SetMemberName(teamData.member(1), proposedName);
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // every statement is open
    auto name = WhenActive<Tanwender1frm>([=](Tanwender1frm *dialog) {
        QCOMPARE(dialog->Edit1->text(), proposedName);
        if (!typed.isEmpty()) {
            dialog->Edit1->clear();
            if (typed != QLatin1String("-"))
                TypeText(dialog->Edit1, typed);
        }
        if (closeBox)
            dialog->close();
        else
            dialog->b_ok->click();
    });
    run(1, [](Tteam1frm *window) { window->BitBtn1->click(); });
    QVERIFY(name->handled());
    QCOMPARE(MemberName(teamData.member(1)), stored);
    QCOMPARE(teamData.member(1).done, 1);
}

// Two notches over statement 12's empty list scroll the page; no answer
// changes, and the list is stored unanswered.
void tst_team1::wheelScrollsPageNotAnswers()
{
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // every statement is open
    auto name = NameAs(QStringLiteral("Eva"));
    run(1, [](Tteam1frm *window) {
        QComboBox *list = window->ComboBox(SlotOfStatement(12));
        QScrollBar *bar = window->scrollArea->verticalScrollBar();
        window->scrollArea->ensureWidgetVisible(list);  // the pointer rests on it
        const int before = bar->value();
        QVERIFY(before < bar->maximum());
        WheelNotch(list, -120);
        const int afterOne = bar->value();
        QVERIFY(afterOne > before);
        WheelNotch(list, -120);
        QVERIFY(bar->value() > afterOne || bar->value() == bar->maximum());
        for (int k = 1; k <= kSlots; ++k)
            QCOMPARE(window->ComboBox(k)->currentIndex(), -1);
        QVERIFY(!list->hasFocus());
        window->BitBtn1->click();
    });
    QVERIFY(name->handled());
    for (int k = 1; k <= kSlots; ++k)
        QCOMPARE(teamData.member(1).answer(k), -1);
}

// The window system's activation comes only after the one-second stand-in
// ran the start-up work: choices made in between stay.
void tst_team1::lateActivationKeepsFreshChoices()
{
    teamData.member(1).answer(6) = 0;  // statement 1: "eher nicht"
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // the others are open
    ActivationHold hold;
    auto name = NameAs(QStringLiteral("Eva"));
    testsupport::ModalHandler answer(testsupport::IsA<Tteam1frm>(), [&hold](QWidget *w) {
        auto *window = static_cast<Tteam1frm *>(w);
        QComboBox *list = window->ComboBox(6);
        QCOMPARE(list->currentIndex(), 0);  // stored answers show from the start
        list->setCurrentIndex(2);
        // The stand-in activation shows the stored answers again ...
        QTRY_COMPARE_WITH_TIMEOUT(list->currentIndex(), 0, 10000);
        // ... then the member chooses, and the real activation arrives.
        list->setCurrentIndex(1);
        hold.release(window);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(list->currentIndex(), 1);
        window->BitBtn1->click();
    });
    ExecQuestionnaire(1);
    QVERIFY(answer.handled());
    QVERIFY(name->handled());
    QCOMPARE(teamData.member(1).answer(6), 1);
}

// The window system hands over the keyboard and the member's first key
// follows at once, before the event loop has come round: the stored
// answers shown on activation must not undo that key.
void tst_team1::keyRightAfterActivationStays()
{
    teamData.member(1).answer(6) = 0;  // statement 1: "eher nicht"
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // the others are open
    ActivationHold hold;
    auto name = NameAs(QStringLiteral("Eva"));
    int shownAfterKey = -2;
    testsupport::ModalHandler answer(testsupport::IsA<Tteam1frm>(), [&hold, &shownAfterKey](QWidget *w) {
        auto *window = static_cast<Tteam1frm *>(w);
        QComboBox *list = window->ComboBox(6);
        // The window system has made the window the active one; its
        // activation event is the one the hold kept back.
        QTRY_VERIFY(QApplication::activeWindow() == window);
        hold.release(window);
        QTest::keyClick(list, Qt::Key_Down);  // on to "teilweise"
        QCoreApplication::processEvents();
        shownAfterKey = list->currentIndex();
        window->BitBtn1->click();
    });
    ExecQuestionnaire(1);
    QVERIFY(answer.handled());
    QVERIFY(name->handled());
    QCOMPARE(shownAfterKey, 1);
    QCOMPARE(teamData.member(1).answer(6), 1);
}

// Closed before any activation: the answers of this opening are taken over
// once, and they are the stored ones, not empty lists.
void tst_team1::closeBeforeActivationTakesAnswersOnce()
{
    team1::answersHandled = true;  // as the previous opening left it
    teamData.member(2).answer(6) = 2;
    teamData.member(2).answer(32) = 1;
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);  // the others are open
    ActivationHold hold;
    int namesAsked = 0;
    testsupport::ModalHandler name(testsupport::IsA<Tanwender1frm>(), [&namesAsked](QWidget *dialog) {
        ++namesAsked;
        static_cast<Tanwender1frm *>(dialog)->Edit1->setText(QStringLiteral("Bea"));
        dialog->close();
    });
    testsupport::ModalHandler closeAtOnce(testsupport::IsA<Tteam1frm>(), [](QWidget *w) { w->close(); });
    ExecQuestionnaire(2);
    QVERIFY(closeAtOnce.handled());
    QCOMPARE(namesAsked, 1);
    QCOMPARE(MemberName(teamData.member(2)), QStringLiteral("Bea"));
    QCOMPARE(teamData.member(2).done, 1);
    QCOMPARE(teamData.member(2).answer(6), 2);
    QCOMPARE(teamData.member(2).answer(32), 1);
}

// Lists holding answers still say their statements; the answer is the value.
void tst_team1::screenReaderHearsStatements()
{
    for (int number = 1; number <= kStatements; ++number)
        teamData.member(1).answer(SlotOfStatement(number)) = number % 4 - 1;
    run(1, [](Tteam1frm *window) {
        for (int number = 1; number <= kStatements; ++number) {
            QComboBox *list = window->ComboBox(SlotOfStatement(number));
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(list);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::ComboBox);
            QCOMPARE(accessible->text(QAccessible::Name),
                     QStringLiteral("%1. %2")
                         .arg(number)
                         .arg(StatementText(number))
                         .replace(QStringLiteral("; "), QStringLiteral(", ")));
            const int answer = number % 4 - 1;
            QCOMPARE(accessible->text(QAccessible::Value),
                     answer < 0 ? QStringLiteral("keine Antwort") : answerText[answer + 1]);
        }
        QAccessibleInterface *five = QAccessible::queryAccessibleInterface(window->ComboBox(SlotOfStatement(5)));
        QVERIFY(five->text(QAccessible::Name).startsWith(QStringLiteral("5. Unabhängigkeit")));
        window->BitBtn2->click();
    });
}

void tst_team1::openStatementsAsked_data()
{
    QTest::addColumn<QList<int>>("open");  // display numbers left open
    QTest::addColumn<QString>("how");      // "button" ("Alles beantwortet") or "close" (the close box)
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("activatedBeforeAnswer");

    const QList<int> three{5, 14, 32};
    const QString threeOpen = QStringLiteral("Es sind noch 3 Aussagen offen (5, 14, 32). Trotzdem abschließen?");
    QTest::newRow("three open, Alles beantwortet") << three << QStringLiteral("button") << threeOpen << false;
    QTest::newRow("three open, close box") << three << QStringLiteral("close") << threeOpen << false;
    QTest::newRow("three open, activated before the answer returns")
        << three << QStringLiteral("button") << threeOpen << true;
    QTest::newRow("one open") << QList<int>{5} << QStringLiteral("button")
                              << QStringLiteral("Es ist noch 1 Aussage offen (5). Trotzdem abschließen?") << false;
    QTest::newRow("only the last open") << QList<int>{32} << QStringLiteral("button")
                                        << QStringLiteral("Es ist noch 1 Aussage offen (32). Trotzdem abschließen?")
                                        << false;
    QTest::newRow("none open") << QList<int>{} << QStringLiteral("button") << QString() << false;
}

// With statements open, taking the answers over asks first, "&Nein" the
// safe answer: it goes back to the first open statement with the choices of
// this opening kept, and nothing is taken over. Asked again, "&Ja" takes the
// answers over as they are, the open ones as "not answered".
void tst_team1::openStatementsAsked()
{
    QFETCH(QList<int>, open);
    QFETCH(QString, how);
    QFETCH(QString, question);
    QFETCH(bool, activatedBeforeAnswer);

    const QByteArray before = RecordImage();
    ActivatingPrompter prompter;
    prompter.activateBeforeAnswer = activatedBeforeAnswer;
    if (!question.isEmpty())
        prompter.answer(Button::No).answer(Button::Yes);
    auto name = NameAs(QStringLiteral("Eva"));
    run(2, [&](Tteam1frm *window) {
        for (int number = 1; number <= kStatements; ++number)
            window->ComboBox(SlotOfStatement(number))->setCurrentIndex(open.contains(number) ? -1 : 2);
        const auto takeOver = [&] {
            if (how == QLatin1String("close"))
                window->close();
            else
                window->BitBtn1->click();
        };
        takeOver();
        if (question.isEmpty())
            return;
        QCOMPARE(prompter.texts(), QStringList{question});
        QCOMPARE(prompter.asked().constFirst().buttons, (QList<Button>{Button::Yes, Button::No}));
        QCOMPARE(prompter.asked().constFirst().safe, Button::No);

        QVERIFY(window->isVisible());
        QCOMPARE(RecordImage(), before);
        QComboBox *firstOpen = window->ComboBox(SlotOfStatement(open.constFirst()));
        QTRY_VERIFY(firstOpen->hasFocus());
        const QRect place(firstOpen->mapTo(window->scrollArea->viewport(), QPoint()), firstOpen->size());
        QVERIFY(window->scrollArea->viewport()->rect().contains(place));
        // The activation as after a real box, unless it came already: the
        // lists keep this opening's choices, and the focus stays at the open
        // statement.
        if (!activatedBeforeAnswer) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(window, &activate);
        }
        QTest::qWait(50);
        for (int number = 1; number <= kStatements; ++number)
            QCOMPARE(window->ComboBox(SlotOfStatement(number))->currentIndex(), open.contains(number) ? -1 : 2);
        QVERIFY(firstOpen->hasFocus());

        takeOver();
    });
    QVERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    QVERIFY(name->handled());
    const TTeamMember &member = teamData.member(2);
    QCOMPARE(member.done, 1);
    for (int number = 1; number <= kStatements; ++number)
        QCOMPARE(member.answer(SlotOfStatement(number)), open.contains(number) ? kNotAnswered : 2);
}

QTEST_MAIN(tst_team1)
#include "tst_team1.moc"
