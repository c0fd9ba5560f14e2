// How complete a questionnaire is, and whose it is: the questionnaire's
// counter and list of open statements follow answers given with keys and
// with real mouse clicks, Alt+O goes from open statement to open statement,
// and the member buttons tell the count.
#include "catalogue.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace quillontest;
using namespace teamGLOBAL;

namespace {

// Stored answers of a member: every statement answered ("teilweise")
// except the given display numbers.
void OpenOnly(int member, const QList<int> &openNumbers)
{
    for (int number = 1; number <= kStatements; ++number)
        teamData.member(member).answer(SlotOfStatement(number)) = openNumbers.contains(number) ? kNotAnswered : 1;
}

int FocusedStatement(Tteam1frm *window)
{
    for (int number = 1; number <= kStatements; ++number) {
        QComboBox *list = window->ComboBox(SlotOfStatement(number));
        if (list->hasFocus() || list->isAncestorOf(QApplication::focusWidget()))
            return number;
    }
    return 0;
}

bool WhollyInView(Tteam1frm *window, QWidget *widget)
{
    const QRect inViewport(widget->mapTo(window->scrollArea->viewport(), QPoint()), widget->size());
    return window->scrollArea->viewport()->rect().contains(inViewport);
}

// A real pointer click (XTEST through xdotool) at a widget's point, in the
// screen's device pixels.
bool ClickWithPointer(QWidget *widget, const QPoint &at)
{
    const QPoint global = widget->mapToGlobal(at) * widget->devicePixelRatio();
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                              QString::number(global.y()), QStringLiteral("click"), QStringLiteral("1")})
        == 0;
}

}  // namespace

class tst_completeness : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void whoseQuestionnaire_data();
    void whoseQuestionnaire();
    void counterFollowsKeys();
    void counterFollowsPointerClicks();
    void nextOpenReachesEachInOrderAndWraps_data();
    void nextOpenReachesEachInOrderAndWraps();
    void panelFitsAndTakesNoFocus_data();
    void panelFitsAndTakesNoFocus();
    void memberButtonTellsTheCount();
    void whatAReaderIsTold_data();
    void whatAReaderIsTold();
    void listsForKeyboardAndReader();

private:
    void run(int member, std::function<void(Tteam1frm *)> action);
    QStringList m_asked;  // the boxes of the last run
};

void tst_completeness::init()
{
    ResetState();
    ResetAnswers();
    teamData.count = 3;
}

void tst_completeness::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

// "Abbrechen" after choices were made asks before it throws them away;
// the tests here answer "&Ja", and nothing else is asked.
void tst_completeness::run(int member, std::function<void(Tteam1frm *)> action)
{
    testsupport::ScriptedPrompter discard;
    discard.answer(platform::Button::Yes);
    auto handler = WhenActive<Tteam1frm>(std::move(action));
    {
        Tteam1frm team1frm;
        currentMember = std::uint8_t(member);
        team1frm.exec();
    }
    QVERIFY(handler->handled());
    m_asked = discard.texts();
    QCOMPARE(discard.surprises(), QStringList());
    for (const QString &text : std::as_const(m_asked))
        QCOMPARE(text, QStringLiteral("Die Änderungen verwerfen?"));
}

void tst_completeness::whoseQuestionnaire_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("no name yet") << 2 << ""
                                 << "Teammitglied 2"
                                 << "Teammitglied 2";
    QTest::newRow("stored name") << 3 << "Anna Schäfer"
                                 << "Teammitglied 3\nAnna Schäfer"
                                 << "Teammitglied 3, Anna Schäfer";
    const QString longName(40, QLatin1Char('W'));
    QTest::newRow("40 wide letters: shortened on the page only") << 1 << longName << ""
                                                                 << "Teammitglied 1, " + longName;
}

void tst_completeness::whoseQuestionnaire()
{
    QFETCH(int, member);
    QFETCH(QString, storedName);
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    SetMemberName(teamData.member(member), storedName);
    run(member, [&](Tteam1frm *window) {
        QCOMPARE(window->windowTitle(), QStringLiteral("Ermittlung des Quillons"));
        QLabel *label = window->memberLabel;
        if (!shown.isEmpty())
            QCOMPARE(label->text(), shown);
        QCOMPARE(label->accessibleName(), spoken);
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= label->width(), qPrintable(line));
        QVERIFY(label->text().startsWith(QStringLiteral("Teammitglied %1").arg(member)));
        window->BitBtn2->click();
    });
}

// Keys choose, type and clear answers; the counter and the open statements
// follow each change at once.
void tst_completeness::counterFollowsKeys()
{
    OpenOnly(2, {3, 17, 29, 32});
    run(2, [](Tteam1frm *window) {
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("28 von 32 beantwortet"));
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: 3, 17, 29, 32"));

        QComboBox *third = window->ComboBox(SlotOfStatement(3));
        third->setFocus();
        QTest::keyClick(third, Qt::Key_Down);  // "eher nicht"
        QCOMPARE(third->currentIndex(), 0);
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("29 von 32 beantwortet"));
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: 17, 29, 32"));

        // Typed text counts once it is an entry (completed as it is typed),
        // and text that is no entry does not.
        QComboBox *seventeenth = window->ComboBox(SlotOfStatement(17));
        seventeenth->setFocus();
        QTest::keyClicks(seventeenth->lineEdit(), QStringLiteral("xy"));
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("29 von 32 beantwortet"));
        seventeenth->lineEdit()->selectAll();
        QTest::keyClicks(seventeenth->lineEdit(), QStringLiteral("teilw"));
        QCOMPARE(seventeenth->currentText(), QStringLiteral("teilweise"));
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("30 von 32 beantwortet"));
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: 29, 32"));

        // Cleared again: open again.
        seventeenth->lineEdit()->selectAll();
        QTest::keyClick(seventeenth->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("29 von 32 beantwortet"));
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: 17, 29, 32"));

        // The last ones: nothing open, and the way to the next open one is
        // shut.
        for (int number : {17, 29, 32}) {
            QComboBox *list = window->ComboBox(SlotOfStatement(number));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("32 von 32 beantwortet"));
        QVERIFY(!window->openLabel->isVisible());
        window->BitBtn2->click();
    });
    QCOMPARE(m_asked.size(), 1);  // choices made: asked before they went
}

// Real pointer events on a real X server: a click opens a list, a click on
// an entry chooses it, and the counter follows; a click on the button goes
// to the next open statement.
void tst_completeness::counterFollowsPointerClicks()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("real pointer events need an X server (the _xvfb run)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is missing (scripts/install-deps.sh --tests)");
    OpenOnly(1, {2, 5, 30});
    run(1, [](Tteam1frm *window) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->answeredLabel->text(), QStringLiteral("29 von 32 beantwortet"));

        QComboBox *fifth = window->ComboBox(SlotOfStatement(5));
        const QRect box = fifth->rect();
        QVERIFY(ClickWithPointer(fifth, QPoint(box.right() - 6, box.center().y())));  // the arrow
        QTRY_VERIFY(fifth->view()->isVisible());
        QAbstractItemView *entries = fifth->view();
        const QRect third = entries->visualRect(entries->model()->index(2, 0));
        QVERIFY(ClickWithPointer(entries->viewport(), third.center()));
        QTRY_COMPARE(fifth->currentIndex(), 2);
        QTRY_COMPARE(window->answeredLabel->text(), QStringLiteral("30 von 32 beantwortet"));
        QCOMPARE(window->openLabel->text(), QStringLiteral("Offen: 2, 30"));

        // The button, clicked, goes from statement 5 on to 30.
        QVERIFY(ClickWithPointer(window->nextOpenButton, window->nextOpenButton->rect().center()));
        QTRY_COMPARE(FocusedStatement(window), 30);
        QTRY_VERIFY(WhollyInView(window, window->ComboBox(SlotOfStatement(30))));
        window->BitBtn2->click();
    });
}

void tst_completeness::nextOpenReachesEachInOrderAndWraps_data()
{
    QTest::addColumn<QList<int>>("open");     // display numbers
    QTest::addColumn<QList<int>>("reached");  // by Alt+O from statement 1, in turn
    QTest::newRow("four open") << QList<int>{3, 17, 29, 32} << QList<int>{3, 17, 29, 32, 3};
    QTest::newRow("first and last") << QList<int>{1, 32} << QList<int>{32, 1, 32};
    QTest::newRow("only the focused one") << QList<int>{1} << QList<int>{1, 1};
    QTest::newRow("only the last") << QList<int>{32} << QList<int>{32, 32};
    QTest::newRow("two in the middle") << QList<int>{10, 11} << QList<int>{10, 11, 10};
    QTest::newRow("none: the focus stays") << QList<int>{} << QList<int>{1};
}

void tst_completeness::nextOpenReachesEachInOrderAndWraps()
{
    QFETCH(QList<int>, open);
    QFETCH(QList<int>, reached);
    OpenOnly(2, open);
    run(2, [&](Tteam1frm *window) {
        QTRY_COMPARE(FocusedStatement(window), 1);
        // The key clicks the button a moment later, as a mnemonic does.
        QSignalSpy pressed(window->nextOpenButton, &QPushButton::clicked);
        for (int expected : std::as_const(reached)) {
            const qsizetype before = pressed.count();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            QTRY_COMPARE(pressed.count(), before + 1);
            QCOMPARE(FocusedStatement(window), expected);
            if (open.isEmpty())
                continue;  // nowhere to go: nothing moves
            QWidget *list = window->ComboBox(SlotOfStatement(expected));
            QVERIFY2(WhollyInView(window, list), qPrintable(QStringLiteral("statement %1 not in view").arg(expected)));
        }
        // Going there chooses nothing.
        QCOMPARE(window->ShownAnswers().count(kNotAnswered), open.size());
        window->BitBtn2->click();
    });
}

void tst_completeness::panelFitsAndTakesNoFocus_data()
{
    QTest::addColumn<QList<int>>("open");
    QList<int> everyOther;
    for (int number = 1; number <= kStatements; number += 2)
        everyOther << number;
    QList<int> all;
    for (int number = 1; number <= kStatements; ++number)
        all << number;
    QTest::newRow("every other statement open: the longest list") << everyOther;
    QTest::newRow("all open") << all;
    QTest::newRow("none open") << QList<int>{};
}

// The panel keeps to its free place: on the page, clear of every statement,
// list, button and the logo, its texts within their boxes; Tab and Enter
// walk the lists and the two buttons as designed and never reach it.
void tst_completeness::panelFitsAndTakesNoFocus()
{
    QFETCH(QList<int>, open);
    OpenOnly(2, open);
    SetMemberName(teamData.member(2), QStringLiteral("Bartholomäus Müller-Lüdenscheidt-Wagner"));
    run(2, [&](Tteam1frm *window) {
        QWidget *page = window->scrollArea->widget();
        const QList<QWidget *> panel{window->memberLabel, window->answeredLabel, window->openLabel,
                                     window->nextOpenButton};
        for (QWidget *part : panel) {
            const QRect place = part->geometry();
            QVERIFY2(QRect(QPoint(), page->minimumSize()).contains(place), qPrintable(part->objectName()));
            for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other == part || !other->isVisible())
                    continue;
                QVERIFY2(!other->geometry().intersects(place),
                         qPrintable(part->objectName() + QStringLiteral(" overlaps ") + other->objectName()));
            }
            if (auto *label = qobject_cast<QLabel *>(part)) {
                const int needed =
                    label->wordWrap() ? label->heightForWidth(place.width()) : label->sizeHint().height();
                QVERIFY2(needed <= place.height(), qPrintable(label->objectName() + u' ' + label->text()));
                if (!label->wordWrap())
                    QVERIFY2(label->sizeHint().width() <= place.width(), qPrintable(label->text()));
            } else {
                QVERIFY(part->sizeHint().width() <= place.width());
            }
            QCOMPARE(part->focusPolicy(), Qt::NoFocus);
        }
        // Tab from statement 1 through the 32 lists and both buttons, back to
        // statement 1.
        QTRY_COMPARE(FocusedStatement(window), 1);
        for (int number = 2; number <= kStatements; ++number) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(FocusedStatement(window), number);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(window->BitBtn1->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(window->BitBtn2->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(FocusedStatement(window), 1);
        window->BitBtn2->click();
    });
}

// The member button keeps the design's tooltip and adds the count once the
// member's questionnaire was closed; a screen reader hears it after the
// button's state. A member without answers keeps the design's tooltip alone.
// Handed in with statements open, the button has a mark of its own, not the
// check mark, and the count in its caption, within the free space beside
// it; answered in full later, it has the check mark and the design's size.
// The done byte is 1 either way, as the file has always had it.
void tst_completeness::memberButtonTellsTheCount()
{
    teamData.count = 2;
    OpenOnly(1, {3, 17, 29, 32});
    Tteam0frm window;
    window.ShowMemberButtons();
    const QString designTip = window.button2->toolTip();
    QCOMPARE(designTip, QStringLiteral("Bearbeitete Frageblöcke sind durch ein Häkchen gekennzeichnet"));
    const QSize designSize = window.button1->size();

    testsupport::ScriptedPrompter prompter;
    prompter.answer(platform::Button::Yes);  // "Es sind noch 3 Aussagen offen (17, 29, 32). ..."
    auto answer = WhenActive<Tteam1frm>([](Tteam1frm *questionnaire) {
        QComboBox *third = questionnaire->ComboBox(SlotOfStatement(3));
        third->setFocus();
        QTest::keyClick(third, Qt::Key_Down);
        questionnaire->BitBtn1->click();
    });
    auto name = NameAs(QStringLiteral("Anna"));
    window.Button1Click();
    QVERIFY(answer->handled());
    QVERIFY(name->handled());
    QCOMPARE(prompter.texts(),
             QStringList{QStringLiteral("Es sind noch 3 Aussagen offen (17, 29, 32). Trotzdem abschließen?")});
    QCOMPARE(teamData.member(1).done, 1);
    // The tooltip speaks of the mark the button has.
    QCOMPARE(window.button1->toolTip(),
             QStringLiteral("Mit offenen Aussagen abgegebene Frageblöcke sind durch ein Warnzeichen gekennzeichnet"
                            "\n29 von 32 beantwortet"));
    QCOMPARE(window.button1->accessibleDescription(),
             QStringLiteral("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet"));
    QCOMPARE(window.button2->toolTip(), designTip);
    QCOMPARE(window.button2->accessibleDescription(), QStringLiteral("noch nicht bearbeitet"));

    QVERIFY(platform::HasUnfinishedLook(window.button1));
    QVERIFY(!platform::HasOkLook(window.button1));
    QCOMPARE(window.button1->text(), QStringLiteral("Teammitglied 1 (29/32)"));
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(window.button1);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Teammitglied 1"));
    // The whole caption is seen, and the button stays clear of the buttons
    // on the right ("Abbrechen", "B&eenden").
    QVERIFY(window.button1->width() >= window.button1->sizeHint().width());
    QCOMPARE(window.button1->height(), designSize.height());
    QVERIFY(window.button1->geometry().right() < window.BitBtn2->geometry().left());

    auto finish = WhenActive<Tteam1frm>([](Tteam1frm *questionnaire) {
        for (int number : {17, 29, 32})
            questionnaire->ComboBox(SlotOfStatement(number))->setCurrentIndex(0);
        questionnaire->BitBtn1->click();
    });
    auto sameName = NameAs(QStringLiteral("Anna"));
    prompter.answer(platform::Button::Yes);  // Anna's answers to be seen again
    window.Button1Click();
    QVERIFY(finish->handled());
    QVERIFY(sameName->handled());
    QCOMPARE(prompter.asked().size(), 2);  // nothing open: no question after the one before opening
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Teammitglied 1 (Anna) ist fertig. Die Antworten ansehen und ändern?"));
    QCOMPARE(window.button1->toolTip(), designTip + QStringLiteral("\n32 von 32 beantwortet"));
    QCOMPARE(teamData.member(1).done, 1);
    QVERIFY(platform::HasOkLook(window.button1));
    QVERIFY(!platform::HasUnfinishedLook(window.button1));
    QCOMPARE(window.button1->text(), QStringLiteral("Teammitglied 1"));
    QCOMPARE(window.button1->size(), designSize);
    QCOMPARE(window.button1->accessibleDescription(), QStringLiteral("bearbeitet, 32 von 32 beantwortet"));
}

void tst_completeness::whatAReaderIsTold_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("windowSays");
    QTest::addColumn<QString>("buttonSays");
    QTest::newRow("two open, named") << QList<int>{7, 20} << QStringLiteral("Cora")
                                     << QStringLiteral("Teammitglied 2, Cora, 30 von 32 beantwortet")
                                     << QStringLiteral("Offen, 7, 20");
    QTest::newRow("a run open, no name") << QList<int>{29, 30, 31, 32} << QString()
                                         << QStringLiteral("Teammitglied 2, 28 von 32 beantwortet")
                                         << QStringLiteral("Offen, 29 bis 32");
    QTest::newRow("none open") << QList<int>{} << QStringLiteral("Cora")
                               << QStringLiteral("Teammitglied 2, Cora, 32 von 32 beantwortet")
                               << QStringLiteral("Alle Aussagen beantwortet");
}

// What a screen reader says on opening (the window's description) and on
// reaching "Alles beantwortet" (its description); the panel and the footer
// are paragraphs, which a reader does not say in the description's place.
void tst_completeness::whatAReaderIsTold()
{
    QFETCH(QList<int>, open);
    QFETCH(QString, storedName);
    QFETCH(QString, windowSays);
    QFETCH(QString, buttonSays);
    OpenOnly(2, open);
    SetMemberName(teamData.member(2), storedName);
    run(2, [&](Tteam1frm *window) {
        QCOMPARE(QAccessible::queryAccessibleInterface(window)->text(QAccessible::Description), windowSays);
        QCOMPARE(QAccessible::queryAccessibleInterface(window->BitBtn1)->text(QAccessible::Description), buttonSays);
        QCOMPARE(QAccessible::queryAccessibleInterface(window->BitBtn1)->text(QAccessible::Name),
                 QStringLiteral("Alles beantwortet"));
        auto *footer = window->findChild<QLabel *>(QStringLiteral("Label3"));
        QVERIFY(footer);
        for (QLabel *label : {window->memberLabel, window->answeredLabel, window->openLabel, footer}) {
            QAccessibleInterface *said = QAccessible::queryAccessibleInterface(label);
            QCOMPARE(said->role(), QAccessible::Paragraph);
            QCOMPARE(said->text(QAccessible::Name),
                     label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
        }
        // An answer chosen counts at once, in what the reader is told too.
        if (!open.isEmpty()) {
            QComboBox *first = window->ComboBox(SlotOfStatement(open.first()));
            first->setCurrentIndex(0);
            QVERIFY(QAccessible::queryAccessibleInterface(window)
                        ->text(QAccessible::Description)
                        .endsWith(QStringLiteral(", %1 von 32 beantwortet").arg(32 - open.size() + 1)));
            const QString stillOpen =
                QAccessible::queryAccessibleInterface(window->BitBtn1)->text(QAccessible::Description);
            QVERIFY2(!stillOpen.contains(QStringLiteral(" %1,").arg(open.first()))
                         && !stillOpen.endsWith(QStringLiteral(" %1").arg(open.first())),
                     qPrintable(stillOpen));
        }
        window->BitBtn2->click();
    });
}

// Tab onto an answered list selects none of its text, so that a reader says
// the statement and its answer without "selected"; the opened list is the
// list's child for a reader, as in Qt's own lists; Alt+O with nothing open
// shows a notification, which a reader says wherever the focus is.
void tst_completeness::listsForKeyboardAndReader()
{
    OpenOnly(1, {});
    run(1, [](Tteam1frm *window) {
        QComboBox *second = window->ComboBox(SlotOfStatement(2));
        for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason}) {
            window->ComboBox(SlotOfStatement(1))->setFocus(reason);
            second->setFocus(reason);
            QTRY_VERIFY(second->hasFocus());
            QCOMPARE(second->currentText(), answerText[2]);
            QVERIFY2(!second->lineEdit()->hasSelectedText(), qPrintable(second->lineEdit()->selectedText()));
        }

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(second);
        QCOMPARE(list->childCount(), 2);
        QAccessibleInterface *dropDown = list->child(0);
        QVERIFY(dropDown);
        QCOMPARE(dropDown->object(), second->view());
        QCOMPARE(list->indexOfChild(dropDown), 0);
        QCOMPARE(dropDown->parent()->object(), second);
        QCOMPARE(list->child(1)->object(), second->lineEdit());
        QCOMPARE(list->indexOfChild(list->child(1)), 1);

        QVERIFY(!window->noticeLabel->isVisible());
        window->GoToNextOpen();
        QVERIFY(window->noticeLabel->isVisible());
        QCOMPARE(window->noticeLabel->text(), QStringLiteral("Keine offene Aussage"));
        QCOMPARE(QAccessible::queryAccessibleInterface(window->noticeLabel)->role(), QAccessible::Notification);
        QVERIFY(second->hasFocus());  // nowhere to go
        // An answer taken away: there is an open one again, and no notice.
        second->setCurrentIndex(-1);
        second->setEditText(QString());
        QVERIFY(!window->noticeLabel->isVisible());
        window->GoToNextOpen();
        QTRY_VERIFY(second->hasFocus());
        QVERIFY(!window->noticeLabel->isVisible());
        window->BitBtn2->click();
    });
}

QTEST_MAIN(tst_completeness)
#include "tst_completeness.moc"
