// Whole surveys through the real windows: a new team answered and saved, and
// a saved team continued and saved again.
#include "catalogue.h"
#include "glyphs.h"
#include "quillontest.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace quillontest;
using platform::Button;
using testsupport::ScriptedPrompter;

namespace {

// Member 1 answers every statement, member 2 leaves every fifth one open.
int ChosenAnswer(int member, int number)
{
    if (member == 2 && number % 5 == 0)
        return -1;
    return (number + member) % 3;
}

// Answers the open questionnaire as a member would: for each statement, the
// list beside it, by keyboard or mouse-free choice, then "Alles beantwortet".
void AnswerQuestionnaire(Tteam1frm *window, int member)
{
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number) {
        QComboBox *list = window->ComboBox(teamGLOBAL::SlotOfStatement(number));
        const int answer = ChosenAnswer(member, number);
        if (number % 2) {
            list->setCurrentIndex(answer);
        } else if (answer >= 0) {  // arrow keys from the empty list
            for (int step = 0; step <= answer; ++step)
                QTest::keyClick(list, Qt::Key_Down);
        }
    }
    window->scrollArea->ensureWidgetVisible(window->BitBtn1);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
}

}  // namespace

class tst_survey : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newSurvey();
    void continueSurvey();

private:
    void openMember(Tteam0frm &window, int member, std::function<void(Tteam1frm *)> answer);
};

void tst_survey::init() { ResetState(); }

void tst_survey::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_survey::openMember(Tteam0frm &window, int member, std::function<void(Tteam1frm *)> answer)
{
    auto handler = WhenActive<Tteam1frm>(std::move(answer));
    QPushButton *button = window.MemberButton(member);
    QTest::mouseClick(button, Qt::LeftButton);  // returns once the window closed
    QVERIFY(handler->handled());
    // The main window has the keyboard again, with or without a window manager.
    QTRY_VERIFY(window.isActiveWindow());
}

void tst_survey::newSurvey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    // "Neue Quillon-Ermittlung?", then member 2's six open statements.
    prompter.answer(Button::Yes).answer(Button::Yes).chooseFile(path);

    Tteam0frm window;
    window.show();
    QTRY_COMPARE(prompter.asked().size(), 1);
    QTRY_VERIFY(window.isActiveWindow());

    // Team size 2, typed and left with Enter.
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    window.Edit1->selectAll();
    QTest::keyClick(window.Edit1, Qt::Key_2);
    QTest::keyClick(window.Edit1, Qt::Key_Return);
    QTRY_VERIFY(window.button1->hasFocus());
    QVERIFY(!window.button3->isVisible());

    const QStringList names{QStringLiteral("Anna Bäcker"), QStringLiteral("Jürgen Groß")};
    for (int member = 1; member <= 2; ++member) {
        QVERIFY(!platform::HasOkLook(window.MemberButton(member)));
        auto name = NameAs(names[member - 1]);
        openMember(window, member, [member](Tteam1frm *team1frm) {
            for (int k = 1; k <= teamGLOBAL::kSlots; ++k)  // a new survey starts empty
                QCOMPARE(team1frm->ComboBox(k)->currentIndex(), -1);
            AnswerQuestionnaire(team1frm, member);
        });
        QVERIFY(name->handled());
    }
    // Member 1 answered all: the check mark. Member 2 left six open: asked,
    // then a mark of its own and the count.
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Es sind noch 6 Aussagen offen (5, 10, 15, 20, 25, 30). Trotzdem abschließen?"));
    QVERIFY(platform::HasOkLook(window.button1));
    QCOMPARE(window.button1->text(), QStringLiteral("Teammitglied 1"));
    QVERIFY(platform::HasUnfinishedLook(window.button2));
    QCOMPARE(window.button2->text(), QStringLiteral("Teammitglied 2 (26/32)"));

    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);  // "B&eenden"
    QTRY_VERIFY(!window.isVisible());
    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(u'|')));
    QVERIFY(prompter.scriptDone());

    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes.size(), 2116);
    const TeamRecord file(bytes);
    QCOMPARE(file.count(), 2);
    // Statement 1 answered "in hohem Maße" lands in slot 6 as 2.
    QCOMPARE(ChosenAnswer(1, 1), 2);
    QCOMPARE(file.answer(1, 6), 2);
    for (int member = 1; member <= teamGLOBAL::kMaxMembers; ++member) {
        const bool answered = member <= 2;
        QCOMPARE(file.done(member), answered ? 1 : 0);
        QCOMPARE(file.name(member), answered ? names[member - 1].toLatin1() : QByteArray());
        for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
            QCOMPARE(file.answer(member, teamGLOBAL::SlotOfStatement(number)),
                     answered ? ChosenAnswer(member, number) : -1);
    }
    // A new team's record starts zeroed: the bytes without meaning are 0.
    QCOMPARE(bytes.mid(1, 3), QByteArray(3, '\0'));
}

void tst_survey::continueSurvey()
{
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("saved.dat"));
    const QString again = dir.filePath(QStringLiteral("again.dat"));
    TeamRecord record;
    record.fillAlignment('\x5a').setCount(3).setName(1, "Anna").setDone(1, 1).setDone(3, 1).setName(3, "Zoe");
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        record.setAnswer(1, k, k % 7 == 0 ? -1 : k % 3);
        record.setAnswer(3, k, 2);
    }
    QVERIFY(record.writeTo(original));

    ScriptedPrompter prompter;
    // "&Nein" to a new survey; "&Ja" to see the finished member 1's answers
    // again, and when member 1 is handed in again with its four open
    // statements.
    prompter.answer(Button::No).chooseFile(original).answer(Button::Yes).answer(Button::Yes).chooseFile(again);
    Tteam0frm window;
    window.show();
    QTRY_COMPARE(prompter.asked().size(), 2);
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(platform::HasUnfinishedLook(window.button1));  // four statements open
    QCOMPARE(window.button1->text(), QStringLiteral("Teammitglied 1 (28/32)"));
    QVERIFY(!platform::HasOkLook(window.button2) && !platform::HasUnfinishedLook(window.button2));
    QVERIFY(platform::HasOkLook(window.button3));

    // Member 1 reopens: the stored answers and the stored name come back and
    // are taken over unchanged.
    QString proposed;
    auto name = WhenActive<Tanwender1frm>([&proposed](Tanwender1frm *dialog) {
        proposed = dialog->Edit1->text();
        QTest::keyClick(dialog->Edit1, Qt::Key_Return);  // on to "&OK"
        QTest::keyClick(dialog->b_ok, Qt::Key_Space);
    });
    openMember(window, 1, [&record](Tteam1frm *team1frm) {
        for (int k = 1; k <= teamGLOBAL::kSlots; ++k)
            QCOMPARE(team1frm->ComboBox(k)->currentIndex(), record.answer(1, k));
        team1frm->close();  // the close box takes over like "Alles beantwortet"
    });
    QVERIFY(name->handled());
    QCOMPARE(proposed, QStringLiteral("Anna"));
    QVERIFY(prompter.texts().contains(
        QStringLiteral("Teammitglied 1 (Anna) ist fertig. Die Antworten ansehen und ändern?")));
    QVERIFY(prompter.texts().constLast().startsWith(QStringLiteral("Es sind noch 4 Aussagen offen (")));

    // Member 2 opens and cancels: nothing changes.
    openMember(window, 2, [](Tteam1frm *team1frm) { team1frm->BitBtn2->click(); });
    QVERIFY(!platform::HasOkLook(window.button2));

    window.BitBtn1->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(prompter.asked().constLast().file.fileName, original);  // proposes the loaded file
    QVERIFY(prompter.surprises().isEmpty());
    QCOMPARE(FileBytes(again), record.bytes());  // byte for byte, alignment included
}

QTEST_MAIN(tst_survey)
#include "tst_survey.moc"
