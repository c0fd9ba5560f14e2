// The main window: start-up question, team size, continuing a saved survey,
// saving and quitting.
#include "branding.h"
#include "catalogue.h"
#include "glyphs.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "teamfiles.h"

#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillontest;
using platform::Button;
using testsupport::ScriptedPrompter;

// Makes Button known to Qt's meta-type system, through which test tables hold a Button column and
// QFETCH(Button, ...) reads it back. The macro must stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(platform::Button)

namespace {
// Doubles as a checkpoint: start() compares the first recorded question with it, and the tests
// that compare the whole list of texts expect it in front.
const QString kNewSurvey = QStringLiteral("Neue Quillon-Ermittlung?");
// The limits 1 and 3 are written out in the expected text instead of being built from
// teamGLOBAL::kMaxTeamSize, so a change of that constant has to be followed here by hand.
const QString kSizeMessage = QStringLiteral("Bitte eine Zahl zwischen 1 und 3 eingeben");
// Compared both with the scripted prompter's record and with the text of a real QMessageBox, so
// the quotation marks and the wording have to match to the letter.
const QString kQuitQuestion =
    QStringLiteral("Programm beenden ohne zu speichern? Zum Speichern bitte Button \"Beenden\" benutzen");
}  // namespace

// Qt Test runs these private slots one by one. A slot ending in _data fills the table for the slot
// of the same name without the ending, which then runs once per row, with init() and cleanup()
// around each run. A test usually scripts its answers into a local ScriptedPrompter, lets start()
// show the window and get past the first question, acts on the controls, and then compares the
// questions recorded, the record in memory and the file written. The team record and the quit flag
// are program-wide, so tests could influence one another without the reset in init().
class tst_team0 : public QObject {
    Q_OBJECT

private slots:
    // Both run around each data row, not just around each test function, so a row can rely on a
    // newly built window even when the row before it ended the program.
    void init();
    void cleanup();

    void windowDesign();
    void controlDesign_data();
    void controlDesign();
    void startQuestionEndsProgram_data();
    void startQuestionEndsProgram();
    void teamSize_data();
    void teamSize();
    void teamSizeCancelKeepsText();
    void typedSizeOffersMembers_data();
    void typedSizeOffersMembers();
    void memberClickTakesTypedSize_data();
    void memberClickTakesTypedSize();
    void finishedMemberAsksFirst_data();
    void finishedMemberAsksFirst();
    void continueSurvey_data();
    void continueSurvey();
    void closeBoxAsks_data();
    void closeBoxAsks();
    void cancelledSaveAsksQuitQuestion_data();
    void cancelledSaveAsksQuitQuestion();
    void quitQuestionKeysKeepProgram_data();
    void quitQuestionKeysKeepProgram();
    void unconfirmedTeamSize_data();
    void unconfirmedTeamSize();
    void damagedAnswers_data();
    void damagedAnswers();
    void noRegularFile_data();
    void noRegularFile();
    void saveOverFifoRefused();
    void secondInstanceRefused();
    void staleLockTakenOver();
    void saveOntoHeldFileRefused();
    void doubtfulLockAsks_data();
    void doubtfulLockAsks();
    void doubtfulLockAtSaveAsks();
    void memberButtonsSpeakAndShowFocus();
    void writeFailureKeepsTeam();
    void saveWithoutSizeWritesCountZero();
    void acceleratorSaves();
    void realBoxGivesKeyboardBack();

private:
    // Shows the window and answers the start question with `answer`.
    void start(Tteam0frm &window, ScriptedPrompter &prompter, int questionsBefore = 0);

    // One folder serves all the tests and is deleted with this object. Files from earlier tests
    // and rows therefore stay in it, and several tests write to TEAM.dat. A test that checks that
    // a file does not exist, or that plants a lock, needs a name of its own.
    QTemporaryDir m_dir;
    // The window under test: made afresh for each test, closed after it.
    std::unique_ptr<Tteam0frm> m_window;
};

void tst_team0::init()
{
    // Comes before the window is built, because the tests write directly to program-wide state
    // such as teamGLOBAL::teamData, and a window built earlier could start from what the last test
    // left there.
    ResetState();
    // A failing check returns from init() at once and leaves m_window empty, a case that cleanup()
    // allows for by testing the pointer first.
    QVERIFY(m_dir.isValid());
    m_window = std::make_unique<Tteam0frm>();
}

// A window the test left running closes without the quit question; the
// tests of that question answer it themselves.
void tst_team0::cleanup()
{
    if (m_window && m_window->isVisible()) {
        // Has to be set before close(), since the decision whether to ask is taken while close()
        // runs. The test's prompter was a local variable and is gone by now, so no scripted answer
        // would be there for a question.
        team0::quitConfirmed = true;
        m_window->close();
        QVERIFY(!m_window->isVisible());
    }
    // The window is itself a top-level widget, so it must be destroyed before the check below can
    // find the list empty.
    m_window.reset();
    // Catches a dialog or box that a test left behind, in the test that caused it and not in the
    // next one. It waits in the event loop because widgets released with deleteLater() disappear
    // only there.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The caller must have scripted the answer beforehand, because the question is asked and answered
// while this function waits. questionsBefore is the number of questions already recorded, and so
// also the index of the new one. The check macros return from this function only: after a failure
// the test is marked as failed, but its caller still runs on to the next statement.
void tst_team0::start(Tteam0frm &window, ScriptedPrompter &prompter, int questionsBefore)
{
    window.show();
    // The start question comes from the first activation, through the loop.
    QTRY_VERIFY(prompter.asked().size() > questionsBefore);
    // The wait above guarantees that this index exists: with questionsBefore 0 it ends once the
    // list holds at least one entry, which is then entry 0.
    QCOMPARE(prompter.asked().at(questionsBefore).text, kNewSurvey);
}

// Looks at properties of the window as a whole and at how controls relate to one another. Text,
// place and state of single controls are left to the rows of controlDesign().
void tst_team0::windowDesign()
{
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    Tteam0frm &window = *m_window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Ermittlung des Quillons Orvane"));
    QCOMPARE(window.size(), QSize(741, 484));
    // Equal minimum and maximum sizes mean that the user cannot resize the window, which the fixed
    // coordinates in controlDesign_data() depend on.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    start(window, prompter);

    // The lists are compared in order, so swapping two buttons in the question fails here too.
    QCOMPARE(prompter.asked().at(0).buttons, (QList<Button>{Button::Yes, Button::No, Button::Cancel}));
    // The controls themselves: controlDesign.
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        QCOMPARE(window.MemberButton(member)->objectName(), QStringLiteral("button%1").arg(member));
    // Tab order: Edit1, the member buttons, "B&eenden", "Abbrechen", then
    // "Fragebogen drucken…", which a survey seldom needs.
    const QList<QWidget *> order{window.Edit1,   window.button1, window.button2,          window.button3,
                                 window.BitBtn1, window.BitBtn2, window.button_fragebogen};
    // Seven widgets give six neighbouring pairs. The step from the last widget back to the first
    // is not compared.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        // The focus chain is read instead of pressing Tab, because the member buttons are still
        // disabled at this point and a real Tab would jump over them. The chain keeps them in
        // their places.
        QWidget *next = order[i]->nextInFocusChain();
        // The chain also contains widgets that take no focus, such as labels, and these are passed
        // over. The chain is a ring, so the loop ends at the latest on the widget it started from,
        // provided that one accepts the focus.
        while (next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        QCOMPARE(next, order[i + 1]);
    }
    // The label's right edge meets the field, whatever the font's width.
    QCOMPARE(window.Label18->geometry().right() + 1, 190);
    // With the right edge fixed, the label has to be at least as wide as its text wants to be,
    // otherwise the beginning or the end of the text would be cut off.
    QVERIFY(window.Label18->width() >= window.Label18->sizeHint().width());
    QVERIFY(prompter.surprises().isEmpty());
}

// Each row names a control by its object name and gives the expected values as designated
// initialisers, so a field left out keeps the default of the row type. A new control in the window
// needs a row here to be covered.
void tst_team0::controlDesign_data()
{
    AddDesignColumn();
    using platform::Glyph;
    const QString memberTip = QStringLiteral("Bearbeitete Frageblöcke sind durch ein Häkchen gekennzeichnet");
    AddDesignRow({.name = QStringLiteral("Label1"),
                  .geometry = QRect(112, 40, 320, 65),
                  .text = QStringLiteral("Die vorliegende Befragung hat das Ziel, das Profil Ihres Teams zu ermitteln "
                                         "und auf seine Stärken und Schwächen hinzuweisen.")});
    AddDesignRow({.name = QStringLiteral("Label4"),
                  .geometry = QRect(112, 96, 320, 65),
                  .text = QStringLiteral("Entscheiden Sie möglichst spontan, in welchem Ausmaß jede Aussage zutrifft. "
                                         "Sie haben die  Auswahl mit den Antwortmöglichkeiten:")});
    AddDesignRow(
        {.name = QStringLiteral("Label14"), .geometry = QRect(144, 148, 0, 0), .text = QStringLiteral("- eher nicht")});
    AddDesignRow(
        {.name = QStringLiteral("Label15"), .geometry = QRect(144, 165, 0, 0), .text = QStringLiteral("- teilweise")});
    AddDesignRow({.name = QStringLiteral("Label16"),
                  .geometry = QRect(144, 182, 0, 0),
                  .text = QStringLiteral("- in hohem Maße.")});
    // Label18 grows to the left with its font: windowDesign checks its right edge.
    AddDesignRow({.name = QStringLiteral("Edit1"), .geometry = QRect(192, 232, 25, 25), .text = QStringLiteral(" ")});
    // The three buttons stand 40 pixels apart: member 1 at y = 272, member 2 at 272 + 40 * 1 =
    // 312, member 3 at 352. With a height of 33 that leaves a gap of 7 pixels. They are expected
    // disabled because no team size has been entered yet.
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        AddDesignRow({.name = QStringLiteral("button%1").arg(member),
                      .geometry = QRect(194, 272 + 40 * (member - 1), 129, 33),
                      .text = QStringLiteral("Teammitglied %1").arg(member),
                      .toolTip = memberTip,
                      .enabled = false});
    AddDesignRow({.name = QStringLiteral("BitBtn2"),
                  .geometry = QRect(504, 256, 129, 33),
                  .text = QStringLiteral("Abbrechen"),
                  .glyph = int(Glyph::Cancel)});
    AddDesignRow({.name = QStringLiteral("BitBtn1"),
                  .geometry = QRect(504, 304, 129, 33),
                  .text = QStringLiteral("B&eenden"),
                  .glyph = int(Glyph::Door)});
    // Above "Abbrechen" at the buttons' spacing, below the logo.
    AddDesignRow({.name = QStringLiteral("button_fragebogen"),
                  .geometry = QRect(504, 208, 129, 33),
                  .text = QStringLiteral("Fragebogen &drucken…"),
                  .toolTip = QStringLiteral("Fragebogen zum Ausfüllen auf Papier, gedruckt oder als PDF-Datei")});
    AddDesignRow({.name = QStringLiteral("Image1"), .geometry = QRect(496, 32, 137, 129)});
    // The expected text is taken from platform::FooterText() at run time, so this row checks that
    // the label shows the footer, not how the footer is worded.
    AddDesignRow({.name = QStringLiteral("Label3"), .geometry = QRect(11, 420, 0, 0), .text = platform::FooterText()});
}

// The window is neither shown nor activated, so the start question does not come and no prompter
// is needed. What is checked is the state right after construction.
void tst_team0::controlDesign()
{
    Tteam0frm &window = *m_window;
    CheckDesignRow(window);
}

// The rows cover the ways in which the first question can end the program: cancelled itself,
// followed by a cancelled file dialog, or followed by a file that is refused. The columns describe
// the script, and the test derives the expected texts from them.
void tst_team0::startQuestionEndsProgram_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<QByteArray>("fileBytes");  // empty: no file chosen
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("reason");  // %1: the file

    QTest::newRow("Abbrechen") << Button::Cancel << QByteArray() << false << QString();
    QTest::newRow("open dialog cancelled") << Button::No << QByteArray() << false << QString();
    // One byte less than the 2116 bytes of a complete record, the size that
    // writeFailureKeepsTeam() checks on a saved file, so this is the longest file that is still
    // too short.
    QTest::newRow("short file") << Button::No << QByteArray(2115, '\0') << true
                                << QStringLiteral("Die Datei „%1“ ist zu kurz für eine Quillon-Ermittlung.");
    // The smallest count that is refused. A row of continueSurvey() shows that 12 is still
    // accepted, although the window has just three member buttons.
    QTest::newRow("count above 12") << Button::No << TeamRecord().setCount(13).bytes() << true
                                    << QStringLiteral("Die Datei „%1“ enthält keine gültige Quillon-Ermittlung.");
}

// The script is built to match the row: a file dialog is answered only after "Nein", and an error
// message is acknowledged only when the file is refused. A step too many would remain in the
// script and fail scriptDone(), and a step too few would show up in surprises().
void tst_team0::startQuestionEndsProgram()
{
    QFETCH(Button, answer);
    QFETCH(QByteArray, fileBytes);
    QFETCH(bool, refused);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    prompter.answer(answer);
    if (answer == Button::No) {
        if (fileBytes.isEmpty()) {
            prompter.cancelFile();
        } else {
            QVERIFY(TeamRecord(fileBytes).writeTo(path));
            prompter.chooseFile(path);
        }
    }
    if (refused)
        prompter.acknowledge();

    Tteam0frm &window = *m_window;
    start(window, prompter);
    // The program may end only after further passes through the event loop, so this waits instead
    // of checking once.
    QTRY_VERIFY(!window.isVisible());  // ended without the quit question

    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(u'|')));
    QVERIFY(prompter.scriptDone());
    if (answer == Button::No) {
        // asked() records message boxes and file dialogs alike, so entry 0 is the start question
        // and entry 1 the open dialog. texts() holds the messages alone: when the dialog is
        // cancelled it still contains nothing but the start question.
        const platform::FileDialogSettings &open = prompter.asked().at(1).file;
        QCOMPARE(open.fileName, QStringLiteral("TEAM.dat"));
        QCOMPARE(open.initialFolder, platform::TeamFileFolder());
        QVERIFY(open.mustExist);
    }
    // The message is a heading, a blank line and then the reason, with the full path in place of
    // the marker.
    if (refused)
        QCOMPARE(prompter.texts().constLast(), QStringLiteral("Datei lässt sich nicht öffnen\n\n") + reason.arg(path));
    else
        QCOMPARE(prompter.texts(), QStringList{kNewSurvey});
}

// Zero in acceptedSize stands for a refusal, which is unambiguous because 0 is itself not a valid
// team size.
void tst_team0::teamSize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");           // how the field is left
    QTest::addColumn<int>("acceptedSize");  // 0: refused

    QTest::newRow("blank as shown") << QStringLiteral(" ") << int(Qt::Key_Tab) << 0;
    QTest::newRow("0") << QStringLiteral("0") << int(Qt::Key_Tab) << 0;
    QTest::newRow("4") << QStringLiteral("4") << int(Qt::Key_Tab) << 0;
    QTest::newRow("-1") << QStringLiteral("-1") << int(Qt::Key_Tab) << 0;
    QTest::newRow("2a") << QStringLiteral("2a") << int(Qt::Key_Tab) << 0;
    // Blanks are not treated alike on both sides: "3 " is refused, while " 3" further down is
    // accepted as 3. The field starts out with a blank in it, so a digit typed behind that blank
    // has to count.
    QTest::newRow("trailing blank") << QStringLiteral("3 ") << int(Qt::Key_Tab) << 0;
    QTest::newRow("empty, left with Enter") << QString() << int(Qt::Key_Return) << 0;
    QTest::newRow("1") << QStringLiteral("1") << int(Qt::Key_Tab) << 1;
    QTest::newRow("2") << QStringLiteral("2") << int(Qt::Key_Tab) << 2;
    QTest::newRow("leading blank 3") << QStringLiteral(" 3") << int(Qt::Key_Tab) << 3;
    QTest::newRow("2, left with Enter") << QStringLiteral("2") << int(Qt::Key_Return) << 2;
}

// Puts the text into the field, leaves the field with the row's key and then follows one of two
// paths. A refused size leaves the record and the buttons untouched, and an accepted one locks the
// field and shows as many buttons as the team has members.
void tst_team0::teamSize()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, acceptedSize);

    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    if (!acceptedSize)
        prompter.answer(Button::Ok);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // A widget reports hasFocus() only while its window is active, so without this wait the focus
    // checks could fail depending on timing.
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());

    window.Edit1->setText(typed);
    // Leaving the field triggers the check, and the message box is answered by the script within
    // this call. That is why the prompter can be examined directly afterwards.
    QTest::keyClick(window.Edit1, Qt::Key(key));

    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(u'|')));
    QVERIFY(prompter.scriptDone());
    if (!acceptedSize) {
        QCOMPARE(prompter.texts(), (QStringList{kNewSurvey, kSizeMessage}));
        QCOMPARE(prompter.asked().constLast().buttons, (QList<Button>{Button::Ok, Button::Cancel}));
        // A refused entry must not reach the record, not even for the time until a better one is
        // typed.
        QCOMPARE(teamGLOBAL::teamData.count, 0);
        QVERIFY(window.Edit1->isEnabled());
        QVERIFY(window.Edit1->text().isEmpty());  // "OK" clears the field ...
        QTRY_VERIFY(window.Edit1->hasFocus());    // ... and puts the focus back
        for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
            QVERIFY(!window.MemberButton(member)->isEnabled());
    } else {
        QCOMPARE(prompter.texts(), QStringList{kNewSurvey});
        QCOMPARE(int(teamGLOBAL::teamData.count), acceptedSize);
        QVERIFY(!window.Edit1->isEnabled());
        for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member) {
            // isVisibleTo() tells whether the button itself is hidden, regardless of the state of
            // the window. For an accepted size of 2, buttons 1 and 2 are shown and enabled, and
            // button 3 is hidden and disabled.
            QCOMPARE(window.MemberButton(member)->isVisibleTo(&window), member <= acceptedSize);
            QCOMPARE(window.MemberButton(member)->isEnabled(), member <= acceptedSize);
        }
        // The focus has to land on the first member button with Enter as well as with Tab, so that
        // work can go on from the keyboard.
        QTRY_VERIFY(window.button1->hasFocus());
    }
}

// While typed, a valid size already enables its members' buttons (nothing
// is accepted yet); anything else enables none.
void tst_team0::typedSizeOffersMembers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offered");
    QTest::addColumn<bool>("hinted");  // the line under the field says what to type
    QTest::newRow("1") << QStringLiteral("1") << 1 << false;
    QTest::newRow("2") << QStringLiteral("2") << 2 << false;
    QTest::newRow("leading blank 3") << QStringLiteral(" 3") << 3 << false;
    QTest::newRow("4") << QStringLiteral("4") << 0 << true;
    QTest::newRow("5, a team too big") << QStringLiteral("5") << 0 << true;
    QTest::newRow("0") << QStringLiteral("0") << 0 << true;
    QTest::newRow("2a") << QStringLiteral("2a") << 0 << true;
    // An empty or blank field offers no member, just like a wrong entry, but it shows no hint:
    // nothing wrong has been typed yet.
    QTest::newRow("nothing") << QString() << 0 << false;
    QTest::newRow("a blank") << QStringLiteral(" ") << 0 << false;
}

// Types with real key strokes instead of setText(), so that the window reacts as it does to a
// user, and never leaves the field. Everything seen here is therefore an offer, and the record
// still has to say 0 at the end.
void tst_team0::typedSizeOffersMembers()
{
    QFETCH(QString, typed);
    QFETCH(int, offered);
    QFETCH(bool, hinted);
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());

    // A valid size first, so that a wrong one must take the offer back.
    window.Edit1->selectAll();
    // Typing "3" enables all three buttons. For a row such as "4" the count then has to fall from
    // 3 to 0, which would go unnoticed if the buttons had been disabled all along.
    QTest::keyClicks(window.Edit1, QStringLiteral("3"));
    window.Edit1->selectAll();
    // With everything selected, one Backspace empties the field, so the row "nothing" really
    // starts and ends with no text.
    QTest::keyClick(window.Edit1, Qt::Key_Backspace);
    TypeText(window.Edit1, typed);

    // Makes sure that the characters arrived as typed. If the field dropped the "a" of "2a", for
    // example, the row would silently test a valid size.
    QCOMPARE(window.Edit1->text(), typed);
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member) {
        QCOMPARE(window.MemberButton(member)->isEnabled(), member <= offered);
        QVERIFY(window.MemberButton(member)->isVisibleTo(&window));  // none hidden before the size is taken
    }
    QVERIFY(window.Edit1->isEnabled());
    QVERIFY(window.Edit1->hasFocus());
    QCOMPARE(teamGLOBAL::teamData.count, 0);
    QCOMPARE(prompter.texts(), QStringList{kNewSurvey});

    // At once, without leaving the field: what the disabled buttons mean,
    // seen under the field and said to a screen reader as it shows.
    QCOMPARE(window.SizeHintLabel->isVisible(), hinted);
    // The wording is compared in rows without a hint too, so the label is expected to hold its
    // text even while it is hidden.
    QCOMPARE(window.SizeHintLabel->text(),
             QStringLiteral("Bitte 1 bis 3 eingeben – für größere Teams eine Datei je drei Personen, "
                            "in Verrant zusammengefasst"));
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(window.SizeHintLabel);
    // The notification role marks the label as a message that appears, as opposed to ordinary
    // static text.
    QCOMPARE(said->role(), QAccessible::Notification);
    const QRect hint = window.SizeHintLabel->geometry();
    // QRect::bottom() is the last row inside the rectangle: the field at y = 232 with height 25
    // has its bottom at 256. The hint may start there or lower.
    QVERIFY(hint.top() >= window.Edit1->geometry().bottom());
    for (QWidget *other : std::initializer_list<QWidget *>{window.button1, window.button2, window.button3})
        QVERIFY(!hint.intersects(other->geometry()));
    // Its words fit the place it has.
    QVERIFY(window.SizeHintLabel->heightForWidth(hint.width()) <= hint.height());
}

// A click on an offered member button takes the size as leaving the field
// does, then opens that member's questionnaire.
void tst_team0::memberClickTakesTypedSize_data()
{
    // The three ways differ in whether the field loses the focus before the button is clicked. The
    // size must be taken in all of them, so taking it cannot depend on a focus change alone.
    QTest::addColumn<QString>("how");
    QTest::newRow("pointer: the focus leaves the field") << QStringLiteral("pointer");
    QTest::newRow("a screen reader's press action: no focus moves") << QStringLiteral("press action");
    QTest::newRow("clicked without the focus") << QStringLiteral("click");
}

void tst_team0::memberClickTakesTypedSize()
{
    QFETCH(QString, how);
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    window.Edit1->selectAll();
    QTest::keyClicks(window.Edit1, QStringLiteral("2"));

    int openedFor = 0;
    int sizeWhenOpened = 0;
    // Has to be in place before the click, because the questionnaire may be opened and closed
    // again from within it. The function writes to the two variables above, which are declared
    // first and so outlive it.
    auto questionnaire = WhenActive<Tteam1frm>([&](Tteam1frm *opened) {
        openedFor = teamGLOBAL::currentMember;
        // The count is copied at the moment the questionnaire is active. Looking at it afterwards
        // would not show whether the size was taken before the questionnaire opened or later.
        sizeWhenOpened = teamGLOBAL::teamData.count;
        opened->BitBtn2Click();  // "Abbrechen": nothing taken over
    });
    if (how == QLatin1String("pointer")) {
        // Sends press and release to the button as a mouse would, unlike click() below, which
        // triggers the button directly and leaves the focus where it is.
        QTest::mouseClick(window.button2, Qt::LeftButton);
    } else if (how == QLatin1String("press action")) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(window.button2);
        // Both pointers are checked because the lookup and actionInterface() can return null, and
        // the next statement uses them.
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        window.button2->click();
    }
    QTRY_VERIFY(questionnaire->handled());

    QCOMPARE(openedFor, 2);
    QCOMPARE(sizeWhenOpened, 2);
    QCOMPARE(int(teamGLOBAL::teamData.count), 2);
    QVERIFY(!window.Edit1->isEnabled());  // fixed for the rest of the run
    QVERIFY(!window.button3->isVisibleTo(&window));
    QVERIFY(window.button1->isEnabled() && window.button2->isEnabled());
    QCOMPARE(prompter.texts(), QStringList{kNewSurvey});
    QVERIFY(prompter.surprises().isEmpty());
}

// The rows follow the record built in the test: member 1 is done and named, member 2 done without
// a name, member 3 untouched. For member 3 the question is empty, so its answer column is not
// used.
void tst_team0::finishedMemberAsksFirst_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("question");  // empty: none
    QTest::addColumn<Button>("answer");

    const QString asked = QStringLiteral("%1 ist fertig. Die Antworten ansehen und ändern?");
    QTest::newRow("Anna done, Nein: nothing shown")
        << 1 << asked.arg(QStringLiteral("Teammitglied 1 (Anna)")) << Button::No;
    QTest::newRow("Anna done, Ja: her answers")
        << 1 << asked.arg(QStringLiteral("Teammitglied 1 (Anna)")) << Button::Yes;
    QTest::newRow("done without a name, Nein")
        << 2 << asked.arg(QStringLiteral("Teammitglied 2 (ohne Namen)")) << Button::No;
    QTest::newRow("not done yet: opens at once") << 3 << QString() << Button::Yes;
}

// On a shared computer a finished member's answers are shown only after a
// question, whose default keeps them closed; the names beside the buttons
// say who is who without opening anyone.
void tst_team0::finishedMemberAsksFirst()
{
    QFETCH(int, member);
    QFETCH(QString, question);
    QFETCH(Button, answer);

    const QString path = m_dir.filePath(QStringLiteral("workshop.dat"));
    // A count of 3 enables all three buttons. Members 1 and 2 get different answers, so opening
    // the wrong person's questionnaire would show in the comparison below.
    TeamRecord record;
    record.setCount(3)
        .setAnswers(1, testsupport::AllAnswers(2))
        .setNameFromText(1, QStringLiteral("Anna"))
        .setDone(1, 1)
        .setAnswers(2, testsupport::AllAnswers(0))
        .setDone(2, 1);
    QVERIFY(record.writeTo(path));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path);
    if (!question.isEmpty())
        prompter.answer(answer);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.button1->hasFocus());

    QCOMPARE(window.NameLabel1->text(), QStringLiteral("Anna"));
    QCOMPARE(window.NameLabel2->text(), QStringLiteral("(ohne Namen)"));
    QVERIFY(window.NameLabel1->isVisible() && window.NameLabel2->isVisible());
    QVERIFY(!window.NameLabel3->isVisible());  // nobody yet
    // Each name has to stand to the right of its own button at the same height, and must not run
    // into the controls in the right half of the window or the file label.
    for (QLabel *name : {window.NameLabel1, window.NameLabel2}) {
        const QPushButton *button = name == window.NameLabel1 ? window.button1 : window.button2;
        QVERIFY(name->geometry().left() > button->geometry().right());
        QCOMPARE(name->geometry().center().y(), button->geometry().center().y());
        for (QWidget *other : std::initializer_list<QWidget *>{window.BitBtn1, window.BitBtn2, window.FileLabel})
            QVERIFY(!name->geometry().intersects(other->geometry()));
    }

    QList<int> shown;
    // The handler stores the answers on show and then closes the questionnaire. Without it an
    // opened questionnaire would wait for input that nobody gives.
    auto questionnaire = WhenActive<Tteam1frm>([&shown](Tteam1frm *opened) {
        shown = opened->ShownAnswers();
        opened->BitBtn2->click();  // nothing changed: closes at once
    });
    window.MemberButton(member)->click();
    const bool opens = question.isEmpty() || answer == Button::Yes;
    // There is no waiting here: by the time click() returns, the questionnaire must have been
    // opened and closed again, or must not have opened at all. After "Nein" the handler has to be
    // unused.
    QCOMPARE(questionnaire->handled(), opens);
    // mid(1) leaves out the start question. What remains is the one question about the finished
    // member, or nothing for a member who is not done.
    QCOMPARE(prompter.texts().mid(1), question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty())
        QCOMPARE(prompter.asked().constLast().safe, std::optional<Button>(Button::No));  // Enter and Escape
    if (opens) {
        // Built in slot order from 1 to kSlots, the order in which the questionnaire is expected
        // to report its answers.
        QList<int> stored;
        for (int slot = 1; slot <= teamGLOBAL::kSlots; ++slot)
            stored << record.answer(member, slot);
        QCOMPARE(shown, stored);
    }
    QVERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    // Compares the record in memory byte for byte with the loaded one, so merely looking at the
    // answers may not change anything, not even a flag of another member. This relies on the
    // structure in memory having the layout of the file.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&teamGLOBAL::teamData), teamGLOBAL::kRecordSize),
             record.bytes());
}

void tst_team0::teamSizeCancelKeepsText()
{
    ScriptedPrompter prompter;
    // The two last answers belong to the same message on two occasions: first "Abbrechen", which
    // keeps the entry, then "OK" when the field is left again.
    prompter.answer(Button::Yes).answer(Button::Cancel).answer(Button::Ok);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    // "7" is a number but outside 1 to 3, so leaving the field brings up the size message.
    window.Edit1->setText(QStringLiteral("7"));
    QTest::keyClick(window.Edit1, Qt::Key_Tab);

    // "Abbrechen": the field keeps its text and stays enabled; the focus went on.
    QCOMPARE(window.Edit1->text(), QStringLiteral("7"));
    QVERIFY(window.Edit1->isEnabled());
    QVERIFY(!window.Edit1->hasFocus());
    QCOMPARE(teamGLOBAL::teamData.count, 0);

    // Coming back and leaving again repeats the check.
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    // The text is unchanged since the first refusal and still has to be checked again. A cancelled
    // message does not count as accepting the entry.
    QTest::keyClick(window.Edit1, Qt::Key_Tab);
    QCOMPARE(prompter.texts(), (QStringList{kNewSurvey, kSizeMessage, kSizeMessage}));
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::continueSurvey_data()
{
    QTest::addColumn<int>("count");
    // Members 1..3: 0 not done; 1 done with every statement answered; 2
    // done (the same byte in the file) with statement 3 left open.
    QTest::addColumn<QList<int>>("done");

    QTest::newRow("count 1, done") << 1 << QList<int>{1, 0, 0};
    // The done byte of member 2 lies outside a team of one. It has to be ignored: no mark, no name
    // and no button for that member.
    QTest::newRow("count 1, done byte of member 2 set") << 1 << QList<int>{0, 1, 0};
    QTest::newRow("count 2") << 2 << QList<int>{0, 1, 0};
    QTest::newRow("count 3, one handed in with a statement open") << 3 << QList<int>{1, 0, 2};
    QTest::newRow("count 0") << 0 << QList<int>{0, 0, 0};
    // A count above the number of buttons is accepted from a file and kept as it is in the field,
    // while the window shows the first three members.
    QTest::newRow("count 12") << 12 << QList<int>{1, 2, 1};
}

void tst_team0::continueSurvey()
{
    QFETCH(int, count);
    QFETCH(QList<int>, done);

    const QString path = m_dir.filePath(QStringLiteral("saved.dat"));
    TeamRecord record;
    record.setCount(count);
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member) {
        if (done[member - 1] == 0)
            continue;
        // For a member marked 1 or 2 in the row, the same done byte is written with a full set of
        // answers. A 2 then opens one answer again, so the file itself does not say "unfinished"
        // and the window has to find out by counting.
        record.setDone(member, 1).setAnswers(member, testsupport::AllAnswers(1));
        if (done[member - 1] == 2)
            record.setAnswer(member, teamGLOBAL::SlotOfStatement(3), teamGLOBAL::kNotAnswered);
    }
    QVERIFY(record.writeTo(path));

    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // start() returns once the first question is recorded, so this waits until the file dialog has
    // been answered as well.
    QTRY_VERIFY(prompter.scriptDone());

    QVERIFY(!window.Edit1->isEnabled());
    QCOMPARE(window.Edit1->text(), QString::number(count));
    QCOMPARE(window.SaveDialogFileName(), path);
    // At least one button is shown and at most three: a count of 0 gives 1, a count of 2 stays 2,
    // and 12 gives 3.
    const int shown = std::clamp(count, 1, teamGLOBAL::kMaxTeamSize);
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member) {
        QPushButton *button = window.MemberButton(member);
        QCOMPARE(button->isVisibleTo(&window), member <= shown);
        // The first button can be used even when the count is 0, so a survey saved without a size
        // can still be taken up.
        QCOMPARE(button->isEnabled(), member <= count || member == 1);
        // Only members within the team get their mark: the check mark when
        // every statement is answered, else the unfinished mark with the count.
        const bool inTeam = member <= count;
        // Limited to the team: with count 1 and done values 0, 1, 0, member 2 has the byte set but
        // inTeam is false, so neither mark may appear.
        QCOMPARE(platform::HasOkLook(button), inTeam && done[member - 1] == 1);
        QCOMPARE(platform::HasUnfinishedLook(button), inTeam && done[member - 1] == 2);
        const QString caption = QStringLiteral("Teammitglied %1").arg(member);
        // With one statement left open, 31 of 32 are answered and the caption gets that count
        // added. A complete or untouched member keeps the plain caption.
        QCOMPARE(button->text(), inTeam && done[member - 1] == 2 ? caption + QStringLiteral(" (31/32)") : caption);
        // Beside the button of a member done, who is it: here nobody gave a name.
        const auto *name = window.findChild<QLabel *>(QStringLiteral("NameLabel%1").arg(member));
        // The label is found by its object name, so this check comes first: the following lines
        // use the pointer.
        QVERIFY(name);
        const bool named = inTeam && done[member - 1] != 0;
        QCOMPARE(name->isVisibleTo(&window), named);
        if (named) {
            QCOMPARE(name->text(), QStringLiteral("(ohne Namen)"));
            QVERIFY(name->geometry().left() > button->geometry().right());
        }
    }
    QTRY_VERIFY(window.button1->hasFocus());
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::closeBoxAsks_data()
{
    QTest::addColumn<bool>("viaAbbrechen");
    QTest::newRow("close box") << false;
    QTest::newRow("Abbrechen button") << true;
}

void tst_team0::closeBoxAsks()
{
    QFETCH(bool, viaAbbrechen);
    ScriptedPrompter prompter;
    // Answers the start question, then the quit question twice: "Nein" at the first attempt to
    // close and "Ja" at the second.
    prompter.answer(Button::Yes).answer(Button::No).answer(Button::Yes);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());

    // The cast is needed because both branches of the conditional operator must have the same
    // type: click() returns nothing, while close() returns a bool.
    auto tryToClose = [&] { viaAbbrechen ? window.BitBtn2->click() : void(window.close()); };
    tryToClose();  // "&Nein": keeps running
    QVERIFY(window.isVisible());
    QCOMPARE(prompter.texts(), (QStringList{kNewSurvey, kQuitQuestion}));
    QCOMPARE(prompter.asked().constLast().buttons, (QList<Button>{Button::Yes, Button::No}));
    QCOMPARE(prompter.asked().constLast().safe, std::optional<Button>(Button::No));  // Enter and Escape

    tryToClose();  // "&Ja": ends without saving
    QVERIFY(!window.isVisible());
    QCOMPARE(prompter.texts(), (QStringList{kNewSurvey, kQuitQuestion, kQuitQuestion}));
    // File dialogs are recorded in asked() too, so exactly three entries rule out a save dialog
    // that texts() would not show.
    QCOMPARE(prompter.asked().size(), 3);  // no save dialog on the way out
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::cancelledSaveAsksQuitQuestion_data()
{
    QTest::addColumn<Button>("answer");
    QTest::newRow("Ja: ends without saving") << Button::Yes;
    QTest::newRow("Nein: back, a later save keeps every answer") << Button::No;
}

void tst_team0::cancelledSaveAsksQuitQuestion()
{
    QFETCH(Button, answer);
    // The answer is part of the name because the folder is shared between the rows: the "Ja" row
    // requires that no such file exists, while the "Nein" row writes one.
    const QString path = m_dir.filePath(QStringLiteral("cancelled-%1.dat").arg(int(answer)));
    ScriptedPrompter prompter;
    // The cancelled save dialog comes before the quit question. In the "Nein" row a second save
    // dialog follows, which then receives a real path.
    prompter.answer(Button::Yes).cancelFile().answer(answer);
    if (answer == Button::No)
        prompter.chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    window.Edit1->setText(QStringLiteral("2"));
    QTest::keyClick(window.Edit1, Qt::Key_Tab);
    // The pattern gives the two members different values in each slot: slot 1 holds 1 and 2, slot
    // 2 holds 2 and 0, slot 3 holds 0 and 1. Swapped members or answers shifted by one slot would
    // be noticed in the saved file.
    for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
        teamGLOBAL::teamData.member(1).answer(k) = k % 3;
        teamGLOBAL::teamData.member(2).answer(k) = (k + 1) % 3;
    }
    teamGLOBAL::teamData.member(1).done = 1;
    // MarkMemberDone() takes no argument, so the member it is meant for has to be set in
    // currentMember beforehand. The check mark is later expected on button 1.
    teamGLOBAL::currentMember = 1;
    window.MarkMemberDone();

    window.BitBtn1->click();
    QCOMPARE(prompter.asked().at(1).kind, ScriptedPrompter::Kind::Save);
    QCOMPARE(prompter.texts(), (QStringList{kNewSurvey, kQuitQuestion}));
    if (answer == Button::Yes) {
        QVERIFY(!window.isVisible());
        QVERIFY(!QFile::exists(path));
    } else {
        QVERIFY(window.isVisible());
        // Backing out of the quit question must leave the window as it was: buttons usable, member
        // 1 marked and the accepted size still locked.
        QVERIFY(window.button1->isEnabled() && window.button2->isEnabled());
        QVERIFY(platform::HasOkLook(window.button1));
        QVERIFY(!window.Edit1->isEnabled());
        window.BitBtn1->click();
        QVERIFY(!window.isVisible());
        // Reads the file itself instead of the memory, so the comparison covers what a later
        // session would load.
        const TeamRecord saved(FileBytes(path));
        QCOMPARE(saved.count(), 2);
        for (int k = 1; k <= teamGLOBAL::kSlots; ++k) {
            QCOMPARE(saved.answer(1, k), k % 3);
            QCOMPARE(saved.answer(2, k), (k + 1) % 3);
        }
        QCOMPARE(saved.done(1), 1);
    }
    QVERIFY(prompter.surprises().isEmpty());
    QVERIFY(prompter.scriptDone());
}

// The real quit question: Enter and Escape both keep the program.
void tst_team0::quitQuestionKeysKeepProgram_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void tst_team0::quitQuestionKeysKeepProgram()
{
    QFETCH(int, key);
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());

    // Only the start question is scripted. The prompter is taken out after it, so that the keys
    // meet a real message box with its own handling of default and escape buttons.
    platform::SetPrompter(nullptr);  // the real box from here on
    QString defaultButton;
    // Must be created before close(), because the box runs its own event loop inside that call and
    // the key has to be pressed from there.
    testsupport::ModalHandler press(testsupport::IsA<QMessageBox>(), [&](QWidget *box) {
        auto *messageBox = static_cast<QMessageBox *>(box);
        QCOMPARE(messageBox->text(), kQuitQuestion);
        // The text is copied while the box exists, since the box may be gone once close() returns.
        defaultButton = messageBox->defaultButton()->text();
        QTest::keyClick(messageBox, Qt::Key(key));
        if (messageBox->isVisible())  // the key did not answer: fail, not hang
            messageBox->done(QMessageBox::Cancel);
    });
    window.close();
    QVERIFY(press.handled());
    QCOMPARE(defaultButton, QStringLiteral("&Nein"));
    QVERIFY(window.isVisible());
}

// "B&eenden" while the size typed was never confirmed by leaving the field.
void tst_team0::unconfirmedTeamSize_data()
{
    // -1 and 0 mean different things: -1 says that saving is refused, 0 that a field left blank is
    // saved as a survey without a size.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("savedCount");  // -1: refused, no save dialog
    QTest::newRow("2 typed") << QStringLiteral("2") << 2;
    QTest::newRow("leading blank 3") << QStringLiteral(" 3") << 3;
    QTest::newRow("5 refused") << QStringLiteral("5") << -1;
    QTest::newRow("2a refused") << QStringLiteral("2a") << -1;
    QTest::newRow("still blank") << QStringLiteral(" ") << 0;
}

// Here the accelerator triggers saving while the field still has the focus, so the size has to be
// checked and taken by the save itself. A wrong size stops it before a file dialog appears.
void tst_team0::unconfirmedTeamSize()
{
    QFETCH(QString, typed);
    QFETCH(int, savedCount);
    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes);
    if (savedCount < 0)
        prompter.answer(Button::Ok);
    else
        prompter.chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    window.Edit1->setText(typed);
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);  // "B&eenden", the field still focused

    QTRY_VERIFY(prompter.scriptDone());  // the accelerator clicks from the event loop
    QVERIFY2(prompter.surprises().isEmpty(), qPrintable(prompter.surprises().join(u'|')));
    if (savedCount < 0) {
        QCOMPARE(prompter.texts().constLast(), kSizeMessage);
        QCOMPARE(prompter.asked().size(), 2);  // no save dialog
        QVERIFY(window.isVisible());
        return;
    }
    QTRY_VERIFY(!window.isVisible());
    // The rows share one file name, but those that save expect 2, 3 and 0 in turn, so a file left
    // over from the row before cannot pass for a new one.
    QCOMPARE(TeamRecord(FileBytes(path)).count(), savedCount);
}

// The table comes from the shared test support and has to supply the columns value, member and
// refused, which the test fetches.
void tst_team0::damagedAnswers_data() { testsupport::AddDamagedTeamRows(); }

void tst_team0::damagedAnswers()
{
    QFETCH(qint32, value);
    QFETCH(int, member);
    QFETCH(bool, refused);
    const QString path = m_dir.filePath(QStringLiteral("damaged.dat"));
    // Member 1 gets a valid answer in slot 3, and the row's value goes into slot 26 of the row's
    // member. The count is 2, so the row decides whether the value lies inside the team or outside
    // it.
    QVERIFY(TeamRecord().setCount(2).setAnswer(1, 3, 2).setAnswer(member, 26, value).writeTo(path));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path);
    if (refused)
        prompter.acknowledge();
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    if (refused) {
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(prompter.texts().constLast(),
                 QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ enthält keine gültige "
                                "Quillon-Ermittlung.")
                     .arg(path));
        return;
    }
    // Where the value is tolerated, the survey has to open normally with its size of 2 in the
    // field.
    QVERIFY(window.isVisible());
    QCOMPARE(window.Edit1->text(), QStringLiteral("2"));
}

// Continuing from something that is no file ends at once, as for an
// unreadable file; a FIFO would otherwise wait here for a writer.
void tst_team0::noRegularFile_data()
{
    QTest::addColumn<QString>("path");  // "fifo": a FIFO made for the test
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("eine FIFO (benannte Pipe)");
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << QStringLiteral("eine Gerätedatei");
}

void tst_team0::noRegularFile()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    // The word in the row is only a marker. The FIFO has to be made in the temporary folder, and
    // the local copy of the path is replaced by its name before it is used.
    if (path == QLatin1String("fifo")) {
        path = m_dir.filePath(QStringLiteral("team.fifo"));
        QVERIFY(testsupport::MakeFifo(path));
    }
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path).acknowledge();
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(!window.isVisible());
    // Both markers are filled by one call, so a percent sign with a digit in the path would not be
    // taken for a marker in turn.
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ ist keine gewöhnliche Datei, "
                            "sondern %2.")
                 .arg(path, kind));
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::saveOverFifoRefused()
{
    const QString fifo = m_dir.filePath(QStringLiteral("out.fifo"));
    QVERIFY(testsupport::MakeFifo(fifo));
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes).chooseFile(fifo).acknowledge();
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // No size has been entered, which does not prevent saving: the still blank field counts as no
    // size, so the program gets as far as the file.
    window.BitBtn1->click();
    QVERIFY(window.isVisible());  // keeps running with the team in memory
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Datei lässt sich nicht schreiben\n\nDie Datei „%1“ ist keine gewöhnliche Datei, "
                            "sondern eine FIFO (benannte Pipe).")
                 .arg(fifo));
    // The name must still belong to the FIFO. A save that puts a new file in its place would pass
    // the other checks but fail this one.
    QVERIFY(testsupport::IsFifo(fifo));
    QVERIFY(prompter.surprises().isEmpty());
}

// Another Quillon continuing the file holds its lock; this test process
// holds it the same way.
void tst_team0::secondInstanceRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("held.dat"));
    QVERIFY(TeamRecord().setCount(1).writeTo(path));
    // LockFileName() is the function shared with the program, so the test and the window compete
    // for the same lock file. tryLock(0) makes one attempt without waiting.
    QLockFile other(teamGLOBAL::LockFileName(path));
    QVERIFY(other.tryLock(0));

    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path).acknowledge();
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(!window.isVisible());
    // The message names the file without its folder, unlike the messages about unreadable files,
    // which give the full path.
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Die Datei held.dat wird gerade in einem anderen Quillon-Fenster bearbeitet."));
    QVERIFY(prompter.surprises().isEmpty());
    QVERIFY(other.isLocked());
}

// A lock left by a program that no longer runs is taken over, and held
// while the survey is continued.
void tst_team0::staleLockTakenOver()
{
    const QString path = m_dir.filePath(QStringLiteral("crashed.dat"));
    QVERIFY(TeamRecord().setCount(2).writeTo(path));
    QProcess gone;
    // A process that does nothing and ends at once supplies a process number that was real a
    // moment ago, which is better than inventing one that might be in use.
    gone.start(QStringLiteral("true"), {});
    QVERIFY(gone.waitForStarted());
    // The number has to be read before waiting for the end, because QProcess reports 0 for a
    // process that is no longer running.
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    // Written in the layout of QLockFile: process number, program name and host name, one per
    // line. The host name is left empty here, so the lock does not point to another computer.
    QVERIFY(testsupport::WriteFile(teamGLOBAL::LockFileName(path), QByteArray::number(deadPid) + "\nquillon\n\n"));

    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(prompter.scriptDone());
    QVERIFY(window.isVisible());
    QCOMPARE(window.Edit1->text(), QStringLiteral("2"));
    QLockFile other(teamGLOBAL::LockFileName(path));
    // A second attempt has to fail. Merely ignoring or deleting the old lock would not be enough,
    // as the window must hold one of its own while the survey is open.
    QVERIFY(!other.tryLock(0));  // held by the window now
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::saveOntoHeldFileRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("theirs.dat"));
    // The other team's bytes are kept to show that a refused save does not touch the file. Their
    // content differs from what this test saves later.
    const QByteArray theirs = TeamRecord().setCount(3).setAnswer(3, 1, 2).bytes();
    QVERIFY(testsupport::WriteFile(path, theirs));
    // Held by a pointer so that the lock can be released in the middle of the test: QLockFile
    // unlocks when it is destroyed.
    auto other = std::make_unique<QLockFile>(teamGLOBAL::LockFileName(path));
    QVERIFY(other->tryLock(0));

    ScriptedPrompter prompter;
    // The same path is chosen twice, first while the lock is held and again after it has been
    // released.
    prompter.answer(Button::Yes).chooseFile(path).acknowledge().chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // A single recognisable answer, set directly in the record, shows at the end that the file
    // holds this team and that the refused save has not lost it.
    teamGLOBAL::teamData.member(1).answer(5) = 1;
    window.BitBtn1->click();
    QVERIFY(window.isVisible());
    // The reason, not a fault of the disk.
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Die Datei theirs.dat wird gerade in einem anderen Quillon-Fenster bearbeitet."));
    QCOMPARE(FileBytes(path), theirs);

    other.reset();  // the other program has ended
    window.BitBtn1->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(TeamRecord(FileBytes(path)).answer(1, 5), 1);
    QVERIFY(prompter.surprises().isEmpty());
}

// A lock that cannot tell whether its program still runs is put to the
// user at once, "&Nein" being the safe answer; "&Ja" takes it over. A FIFO
// at the lock's name is answered the same way instead of waiting on it.
void tst_team0::doubtfulLockAsks_data()
{
    QTest::addColumn<QByteArray>("lockBytes");  // "fifo": a FIFO instead of a file
    QTest::addColumn<QString>("question");      // %1: the lock file
    QTest::addColumn<Button>("answer");
    const QString damaged = QStringLiteral("Die Sperrdatei „%1“ ist beschädigt (leer oder unlesbar), vielleicht "
                                           "nach einem Absturz. Ob die Datei noch anderswo bearbeitet wird, ist "
                                           "nicht zu erkennen. Trotzdem öffnen?");
    const QString otherHost = QStringLiteral("Die Sperrdatei „%1“ stammt von Rechner buero-7; dort wird die Datei "
                                             "vielleicht noch bearbeitet. Trotzdem öffnen?");
    const QString fifo =
        QStringLiteral("Die Sperrdatei „%1“ ist keine Datei, sondern eine FIFO (benannte Pipe). Trotzdem öffnen?");
    // Combines four kinds of lock with both answers, which makes eight rows. The expected question
    // depends on the lock alone and not on the answer.
    for (const Button answer : {Button::No, Button::Yes}) {
        const char *said = answer == Button::Yes ? "Ja" : "Nein";
        QTest::addRow("empty lock, %s", said) << QByteArray("") << damaged << answer;
        QTest::addRow("garbage lock, %s", said) << QByteArray("\x01\x02 Unsinn\n") << damaged << answer;
        // Process number 77 says nothing about a process on this computer, because the third line
        // names another host. That is why the question is put instead of the lock being judged
        // stale.
        QTest::addRow("lock of another host, %s", said) << QByteArray("77\nquillon\nbuero-7\n") << otherHost << answer;
        QTest::addRow("FIFO at the lock's name, %s", said) << QByteArray("fifo") << fifo << answer;
    }
}

void tst_team0::doubtfulLockAsks()
{
    QFETCH(QByteArray, lockBytes);
    QFETCH(QString, question);
    QFETCH(Button, answer);
    // The row's name is part of the file name, so each row has a lock of its own. Otherwise a lock
    // left in place by a "Nein" row would still be there for the next one.
    const QString path = m_dir.filePath(QStringLiteral("doubt-%1.dat").arg(QTest::currentDataTag()));
    QVERIFY(TeamRecord().setCount(2).writeTo(path));
    const QString lockFile = teamGLOBAL::LockFileName(path);
    if (lockBytes == "fifo")
        QVERIFY(testsupport::MakeFifo(lockFile));
    else
        QVERIFY(testsupport::WriteFile(lockFile, lockBytes));

    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path).answer(answer);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // The question about the lock comes after the file dialog and therefore after start() has
    // returned, so this waits for the whole script.
    QTRY_VERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    const ScriptedPrompter::Asked &asked = prompter.asked().constLast();
    QCOMPARE(asked.text, question.arg(lockFile));
    QCOMPARE(asked.buttons, (QList<Button>{Button::Yes, Button::No}));
    QCOMPARE(asked.safe, std::optional<Button>(Button::No));
    if (answer == Button::No) {
        QTRY_VERIFY(!window.isVisible());
        if (lockBytes == "fifo")
            QVERIFY(testsupport::IsFifo(lockFile));
        else
            QCOMPARE(FileBytes(lockFile), lockBytes);  // left for whoever it belongs to
        return;
    }
    QVERIFY(window.isVisible());
    QCOMPARE(window.Edit1->text(), QStringLiteral("2"));
    // After "Ja" the lock file must begin with this process's own number. The line break is part
    // of the comparison, so that 123 does not match a number such as 1234.
    QVERIFY(FileBytes(lockFile).startsWith(QByteArray::number(qint64(::getpid())) + '\n'));
}

// Saving onto a new name whose lock is a FIFO asks instead of hanging with
// the whole team in memory; "&Nein" keeps the program and the team.
void tst_team0::doubtfulLockAtSaveAsks()
{
    const QString path = m_dir.filePath(QStringLiteral("neu.dat"));
    const QString lockFile = teamGLOBAL::LockFileName(path);
    QVERIFY(testsupport::MakeFifo(lockFile));
    const QString question =
        QStringLiteral("Die Sperrdatei „%1“ ist keine Datei, sondern eine FIFO (benannte Pipe). Trotzdem speichern?")
            .arg(lockFile);
    ScriptedPrompter prompter;
    // Two rounds of saving in one script. First the path, "Nein" to the lock and the message that
    // nothing was written, then the same path with "Ja".
    prompter.answer(Button::Yes).chooseFile(path).answer(Button::No).acknowledge().chooseFile(path).answer(Button::Yes);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    teamGLOBAL::teamData.member(1).answer(4) = 2;

    window.BitBtn1->click();
    QVERIFY(window.isVisible());
    // After the user's own "Nein" the message consists of the heading alone, without a reason
    // below it as in other failures.
    QCOMPARE(prompter.texts().mid(1), (QStringList{question, QStringLiteral("Datei lässt sich nicht schreiben")}));
    QVERIFY(!QFile::exists(path));
    QVERIFY(testsupport::IsFifo(lockFile));

    window.BitBtn1->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(prompter.texts().constLast(), question);
    // The answer set before the first attempt has to arrive in the file, so the refusal in between
    // has not cost the team anything.
    QCOMPARE(TeamRecord(FileBytes(path)).answer(1, 4), 2);
    QVERIFY(!QFileInfo::exists(lockFile));  // taken over, released at the end
    QVERIFY(prompter.surprises().isEmpty());
}

// After loading, the member buttons tell a screen reader which members are
// done, and the first one shows its focus frame without a Tab first.
void tst_team0::memberButtonsSpeakAndShowFocus()
{
    const QString path = m_dir.filePath(QStringLiteral("saved.dat"));
    // Member 1 is not done. Member 2 has the done byte but no answers, since a fresh TeamRecord
    // leaves them all open. The two buttons therefore have to describe different states.
    QVERIFY(TeamRecord().setCount(2).setDone(2, 1).writeTo(path));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(prompter.scriptDone());
    QTRY_VERIFY(window.button1->hasFocus());

    // Member 2 is marked done without a single answer, and is told so.
    const QStringList expected{QStringLiteral("noch nicht bearbeitet"),
                               QStringLiteral("mit offenen Aussagen abgeschlossen, 0 von 32 beantwortet")};
    for (int member = 1; member <= 2; ++member) {
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(window.MemberButton(member));
        QVERIFY(button);
        // The name stays the plain caption, and the state of work is given in the description, so
        // a screen reader can tell the two apart.
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Teammitglied %1").arg(member));
        QCOMPARE(button->text(QAccessible::Description), expected[member - 1]);
    }
    QAccessibleInterface *size = QAccessible::queryAccessibleInterface(window.Edit1);
    QCOMPARE(size->text(QAccessible::Name), QStringLiteral("Anzahl der Teammitglieder"));
    // Where the survey begins, the introduction is read with the field.
    const QString introduction = size->text(QAccessible::Description);
    QVERIFY2(introduction.startsWith(QStringLiteral("Die vorliegende Befragung hat das Ziel")),
             qPrintable(introduction));
    // The answers' bullets and the colon before them are pauses, not marks said aloud.
    QVERIFY2(introduction.endsWith(QStringLiteral("Antwortmöglichkeiten, eher nicht, teilweise, in hohem Maße.")),
             qPrintable(introduction));
    // The window is an application window with its caption, not a filler.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Ermittlung des Quillons Orvane"));

    // The frame is drawn: the button looks different once the window
    // forgets that the focus came as if from the keyboard.
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
    // The button must have the focus, as was waited for above, because without it no frame would
    // be drawn in either picture. The picture with the frame is taken first, before the attribute
    // is changed.
    const QImage withFrame = window.button1->grab().toImage();
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    const QImage withoutFrame = window.button1->grab().toImage();
    QVERIFY(withFrame != withoutFrame);
}

void tst_team0::writeFailureKeepsTeam()
{
    // The folder in this path is not created, so the failure comes from the file system and does
    // not depend on permissions, which a privileged user would bypass.
    const QString bad = m_dir.filePath(QStringLiteral("missing-folder/TEAM.dat"));
    const QString good = m_dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes)
        .chooseFile(bad)
        .acknowledge()       // "Datei lässt sich nicht schreiben"
        .answer(Button::No)  // close box: still asks, "&Nein"
        .chooseFile(good);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    window.Edit1->setText(QStringLiteral("2"));
    QTest::keyClick(window.Edit1, Qt::Key_Tab);
    // An answer and a done byte for member 2 are the data that must survive the failed save and
    // the declined close.
    teamGLOBAL::teamData.member(2).answer(7) = 1;
    teamGLOBAL::teamData.member(2).done = 1;

    window.BitBtn1->click();
    QVERIFY(window.isVisible());
    QCOMPARE(prompter.texts().constLast(),
             QStringLiteral("Datei lässt sich nicht schreiben\n\nDen Ordner „%1“ gibt es nicht.")
                 .arg(m_dir.filePath(QStringLiteral("missing-folder"))));
    // If the failed save had already set this flag, the close below would end the program without
    // asking and the team would be lost.
    QVERIFY(!team0::quitConfirmed);
    QVERIFY(!QFile::exists(bad));

    window.close();  // the quit question comes back
    QVERIFY(window.isVisible());
    QCOMPARE(prompter.texts().constLast(), kQuitQuestion);

    window.BitBtn1->click();  // another place
    QVERIFY(!window.isVisible());
    // The second save dialog proposes the name chosen last, even though nothing could be written
    // there, so the user can correct it instead of starting over.
    QCOMPARE(prompter.asked().constLast().file.fileName, bad);  // proposes the last choice
    const TeamRecord saved(FileBytes(good));
    // The size is written as a number here, independent of the program's own constant, so a change
    // of the record layout is noticed.
    QCOMPARE(saved.bytes().size(), 2116);
    QCOMPARE(saved.count(), 2);
    QCOMPARE(saved.answer(2, 7), 1);
    QCOMPARE(saved.done(2), 1);
    QVERIFY(prompter.surprises().isEmpty());
    QVERIFY(prompter.scriptDone());
}

void tst_team0::saveWithoutSizeWritesCountZero()
{
    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes).chooseFile(path);
    Tteam0frm &window = *m_window;
    start(window, prompter);
    // Neither a size nor an answer has been entered, and saving must still succeed without a
    // message about the size.
    window.BitBtn1->click();
    QVERIFY(!window.isVisible());

    const QByteArray expected = TeamRecord().bytes();  // count 0, no names, all -1
    // The whole file is compared with an untouched TeamRecord, so unset names and answers must
    // have their defined values and not whatever was in memory.
    QCOMPARE(FileBytes(path), expected);
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_team0::acceleratorSaves()
{
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes).chooseFile(m_dir.filePath(QStringLiteral("TEAM.dat")));
    Tteam0frm &window = *m_window;
    start(window, prompter);
    QTRY_VERIFY(window.isActiveWindow());
    // Alt+E is "B&eenden", also while the team size field has the focus.
    window.Edit1->setText(QStringLiteral("1"));
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    // The key goes to the window with Alt held down. It must reach the button as an accelerator
    // and not end up in the field as a letter.
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!window.isVisible());
    // The last thing asked has to be the save dialog, which shows that the window closed by saving
    // and not through the quit question.
    QCOMPARE(prompter.asked().constLast().kind, ScriptedPrompter::Kind::Save);
    QVERIFY(prompter.surprises().isEmpty());
}

// The one test with a real message box: once it closes, the main window must
// have the keyboard again, also on an X server without a window manager.
void tst_team0::realBoxGivesKeyboardBack()
{
    // No ScriptedPrompter exists in this test, so the program shows its own box. The handler has
    // to be ready before show(), because the box opens on activation and blocks until somebody
    // answers it.
    testsupport::ModalHandler yes(testsupport::IsA<QMessageBox>(), [](QWidget *box) {
        auto *messageBox = static_cast<QMessageBox *>(box);
        QCOMPARE(messageBox->windowTitle(), QStringLiteral("Bestätigung"));
        QCOMPARE(messageBox->text(), kNewSurvey);
        // The button is chosen by its caption, accelerator mark included, so this also checks that
        // the box offers a German "&Ja".
        for (QAbstractButton *button : messageBox->buttons())
            if (button->text() == QStringLiteral("&Ja"))
                button->click();
    });
    Tteam0frm &window = *m_window;
    window.show();
    QTRY_VERIFY(yes.handled());
    QTRY_VERIFY(window.isActiveWindow());
    window.Edit1->setFocus();
    QTRY_VERIFY(window.Edit1->hasFocus());
    // Removes the blank with which the field starts. Deleting and typing with real keys shows that
    // the keyboard input arrives in the field after the box has closed.
    QTest::keyClick(window.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(window.Edit1, QStringLiteral("3"));
    QTest::keyClick(window.Edit1, Qt::Key_Return);  // Enter leaves like Tab
    QCOMPARE(teamGLOBAL::teamData.count, 3);
    QTRY_VERIFY(window.button1->hasFocus());
}

// Supplies main() with a QApplication, which the windows need, and runs the test class. The class
// is defined in a .cpp file, so its meta-object code has to be included below.
QTEST_MAIN(tst_team0)
#include "tst_team0.moc"
