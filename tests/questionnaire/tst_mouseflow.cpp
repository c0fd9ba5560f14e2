// Clicks that must not get lost or slip through, with a real pointer under
// the window manager openbox: a click that leaves the team-size field does
// what its button says in the same click, held as long as a person holds
// it; and "Alles beantwortet" with statements open asks in a real box,
// "&Nein" goes back to the first open statement, "&Ja" takes the answers
// over and the member's button shows the unfinished mark with its count; a
// paper questionnaire typed as digits is stored byte for byte.
// Message boxes are the real ones, clicked with the pointer; only the save
// dialog answers from the script.
#include "catalogue.h"
#include "paperentry.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "steps.h"
#include "teamrecord.h"
#include "xdesktop.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace quillontest;
using platform::Button;
using teamGLOBAL::answerText;

namespace {

// How long a person holds the button down in a click: long enough for the
// program to handle the press, and whatever it starts, before the release.
constexpr int kHeldClickMs = 150;

const QString kNewSurvey = QStringLiteral("Neue Quillon-Ermittlung?");
const QString kQuitQuestion = QStringLiteral("Programm beenden ohne zu speichern? "
                                             "Zum Speichern bitte Button \"Beenden\" benutzen");
const QList<int> kOpen{5, 14, 32};
const QString kOpenQuestion = QStringLiteral("Es sind noch 3 Aussagen offen (5, 14, 32). Trotzdem abschließen?");
const QString kDiscardQuestion = QStringLiteral("Die Änderungen verwerfen?");
const QString kOnePaperOpen =
    QStringLiteral("Es ist noch 1 Aussage offen (%1). Trotzdem abschließen?").arg(paperentry::kLeftOpen);
const QString kTwelveOpen = QStringLiteral("Es sind noch 12 Aussagen offen (21–32). Trotzdem abschließen?");
const QString kReopenQuestion = QStringLiteral("Teammitglied 1 (Anna) ist fertig. Die Antworten ansehen und ändern?");
// Answered by keys before the stray ones come.
constexpr int kAnsweredByKeys = 20;
// Long enough for a click on a disabled button to have shown anything.
constexpr int kNothingHappensMs = 700;

// The real message boxes, for the pointer to answer; the file dialogs from
// the script.
class RealBoxes : public testsupport::ScriptedPrompter {
public:
    Button confirm(QWidget *parent, const QString &text, const QList<Button> &buttons) override
    {
        return Real(text, [&] { return platform::ConfirmBox(parent, text, buttons); });
    }
    Button confirmSafely(QWidget *parent, const QString &text, const QList<Button> &buttons, Button safe) override
    {
        return Real(text, [&] { return platform::ConfirmBox(parent, text, buttons, safe); });
    }
    QStringList boxTexts;

private:
    Button Real(const QString &text, const std::function<Button()> &ask)
    {
        boxTexts << text;
        platform::SetPrompter(nullptr);
        const Button answer = ask();
        platform::SetPrompter(this);
        return answer;
    }
};

QMessageBox *OpenBox(const QString &text)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isActiveWindow() && box->text() == text ? box : nullptr;
}

QAbstractButton *BoxButton(QMessageBox *box, const QString &caption)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == caption)
            return button;
    return nullptr;
}

template <typename T>
T *ActiveModal()
{
    auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
    return window && window->isActiveWindow() ? window : nullptr;
}

// Wholly on the screen, and in the part of the page the window shows.
bool Seen(QWidget *control, QScrollArea *scrollArea)
{
    const QRect shown = xdesktop::ScreenRect(scrollArea->viewport()).intersected(xdesktop::WorkArea());
    return control->isVisible() && shown.contains(xdesktop::ScreenRect(control));
}

// "Neue Quillon-Ermittlung?" answered "&Ja" and the team size typed into
// its field, all with pointer and keys.
void NewSurveyWithSize(testsupport::Steps &steps, Tteam0frm &main, const QString &size)
{
    steps
        .then(
            QStringLiteral("the question for a new survey"), [] { return OpenBox(kNewSurvey) != nullptr; },
            [] { xdesktop::ClickCentre(BoxButton(OpenBox(kNewSurvey), QStringLiteral("&Ja"))); })
        .then(
            QStringLiteral("the team-size field takes clicks"),
            [&main] { return main.isActiveWindow() && main.Edit1->isEnabled(); },
            [&main] { xdesktop::ClickCentre(main.Edit1); })
        .then(
            QStringLiteral("the field has the keyboard"), [&main] { return main.Edit1->hasFocus(); },
            [size] { xdesktop::Type(size); })
        .then(
            QStringLiteral("the size typed"), [&main, size] { return main.Edit1->text().trimmed() == size; }, [] {});
}

void RunSteps(testsupport::Steps &steps)
{
    steps.start();
    QTRY_VERIFY2_WITH_TIMEOUT(steps.done() || steps.failed(), qPrintable(steps.state()), 120000);
    QVERIFY2(steps.done(), qPrintable(steps.state()));
}

}  // namespace

class tst_mouseflow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void clickLeavingTheSizeFieldActs_data();
    void clickLeavingTheSizeFieldActs();
    void openStatementsAskedAndMarked();
    void strayKeysLoseNoWork_data();
    void strayKeysLoseNoWork();
    void paperTypedAsDigits();
};

void tst_mouseflow::init()
{
    ResetState();
    teamGLOBAL::ResetAnswers();
}

void tst_mouseflow::clickLeavingTheSizeFieldActs_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("B&eenden saves") << QStringLiteral("BitBtn1");
    QTest::newRow("Abbrechen asks the quit question") << QStringLiteral("BitBtn2");
    QTest::newRow("Teammitglied 2 opens member 2") << QStringLiteral("button2");
}

// The size typed, then one click held as a person holds it: the press takes
// the size, and the same click does what the button says.
void tst_mouseflow::clickLeavingTheSizeFieldActs()
{
    QFETCH(QString, target);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("TEAM.dat"));
    RealBoxes prompter;
    if (target == QLatin1String("BitBtn1"))
        prompter.chooseFile(saved);

    Tteam0frm main;
    QPushButton *button = main.findChild<QPushButton *>(target);
    QVERIFY(button);
    main.show();
    QElapsedTimer held;
    testsupport::Steps steps;
    NewSurveyWithSize(steps, main, QStringLiteral("2"));
    steps
        .then(
            QStringLiteral("the button to click offered"), [button] { return button->isEnabled(); },
            [&] {
                xdesktop::Press(xdesktop::ScreenRect(button).center());
                held.start();
            })
        .then(
            QStringLiteral("the size taken while the button is held down"),
            [&] { return !main.Edit1->isEnabled() && held.elapsed() >= kHeldClickMs; }, [] { xdesktop::Release(); });
    if (target == QLatin1String("BitBtn1")) {
        steps.then(
            QStringLiteral("saved and ended"), [&main] { return !main.isVisible(); }, [] {});
    } else if (target == QLatin1String("BitBtn2")) {
        steps
            .then(
                QStringLiteral("the quit question"), [] { return OpenBox(kQuitQuestion) != nullptr; },
                [] { xdesktop::ClickCentre(BoxButton(OpenBox(kQuitQuestion), QStringLiteral("&Ja"))); })
            .then(
                QStringLiteral("ended"), [&main] { return !main.isVisible(); }, [] {});
    } else {
        steps
            .then(
                QStringLiteral("member 2's questionnaire"),
                [] { return ActiveModal<Tteam1frm>() && teamGLOBAL::currentMember == 2; },
                [] {
                    Tteam1frm *questionnaire = ActiveModal<Tteam1frm>();
                    questionnaire->scrollArea->ensureWidgetVisible(questionnaire->BitBtn2);
                    xdesktop::ClickCentre(questionnaire->BitBtn2);
                })
            .then(
                QStringLiteral("back in the main window"), [&main] { return main.isActiveWindow(); },
                [&main] {
                    team0::quitConfirmed = true;
                    main.close();
                });
    }
    RunSteps(steps);
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(teamGLOBAL::teamData.count, 2);
    QCOMPARE(prompter.surprises(), QStringList());
    QVERIFY(prompter.scriptDone());
    if (target == QLatin1String("BitBtn1"))
        QCOMPARE(testsupport::TeamRecord(FileBytes(saved)).count(), 2);
    const QStringList boxes =
        target == QLatin1String("BitBtn2") ? QStringList{kNewSurvey, kQuitQuestion} : QStringList{kNewSurvey};
    QCOMPARE(prompter.boxTexts, boxes);
}

// "Alles beantwortet" with statements 5, 14 and 32 open: the real box asks,
// "&Nein" (its default) goes back to statement 5's list, seen and with the
// keyboard, the choices kept; asked again, "&Ja" takes the answers over.
// The member's button then shows the unfinished mark and the count, on the
// screen; the file keeps its done byte as always.
void tst_mouseflow::openStatementsAskedAndMarked()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("TEAM.dat"));
    RealBoxes prompter;
    prompter.chooseFile(saved);

    Tteam0frm main;
    main.show();
    QPointer<Tteam1frm> questionnaire;
    const auto answerAllButOpen = [&] {
        for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
            questionnaire->ComboBox(teamGLOBAL::SlotOfStatement(number))
                ->setCurrentIndex(kOpen.contains(number) ? -1 : 1);
    };
    const auto clickAllAnswered = [&] {
        questionnaire->scrollArea->ensureWidgetVisible(questionnaire->BitBtn1);
        xdesktop::ClickCentre(questionnaire->BitBtn1);
    };
    const auto firstOpenList = [&] { return questionnaire->ComboBox(teamGLOBAL::SlotOfStatement(kOpen.first())); };

    testsupport::Steps steps;
    NewSurveyWithSize(steps, main, QStringLiteral("1"));
    steps
        .then(
            QStringLiteral("\"Teammitglied 1\" offered"), [&main] { return main.button1->isEnabled(); },
            [&main] { xdesktop::ClickCentre(main.button1); })
        .then(
            QStringLiteral("member 1's questionnaire open"),
            [&] {
                questionnaire = ActiveModal<Tteam1frm>();
                return questionnaire != nullptr;
            },
            [&] {
                answerAllButOpen();
                clickAllAnswered();
            })
        .then(
            QStringLiteral("the question about the open statements"), [] { return OpenBox(kOpenQuestion) != nullptr; },
            [] {
                QMessageBox *box = OpenBox(kOpenQuestion);
                QCOMPARE(box->windowTitle(), QStringLiteral("Bestätigung"));
                QCOMPARE(box->defaultButton(), BoxButton(box, QStringLiteral("&Nein")));
                xdesktop::ClickCentre(BoxButton(box, QStringLiteral("&Nein")));
            })
        .then(
            QStringLiteral("back at statement 5, seen, with the keyboard"),
            [&] {
                return questionnaire && questionnaire->isActiveWindow() && firstOpenList()->hasFocus()
                    && Seen(firstOpenList(), questionnaire->scrollArea);
            },
            [&] {
                // The choices of this opening are still there.
                for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
                    QCOMPARE(questionnaire->ComboBox(teamGLOBAL::SlotOfStatement(number))->currentIndex(),
                             kOpen.contains(number) ? -1 : 1);
                QCOMPARE(teamGLOBAL::teamData.member(1).done, 0);
                clickAllAnswered();
            })
        .then(
            QStringLiteral("asked again"), [] { return OpenBox(kOpenQuestion) != nullptr; },
            [] { xdesktop::ClickCentre(BoxButton(OpenBox(kOpenQuestion), QStringLiteral("&Ja"))); })
        .then(
            QStringLiteral("the name dialog for member 1"),
            [] {
                Tanwender1frm *dialog = ActiveModal<Tanwender1frm>();
                return dialog && dialog->Edit1->hasFocus()
                    && dialog->Label3->text() == QStringLiteral("Name von Teammitglied 1");
            },
            [] { xdesktop::Type(QStringLiteral("Anna")); })
        .then(
            QStringLiteral("the name typed"),
            [] { return ActiveModal<Tanwender1frm>()->Edit1->text() == QStringLiteral("Anna"); },
            [] { xdesktop::ClickCentre(ActiveModal<Tanwender1frm>()->b_ok); })
        .then(
            QStringLiteral("back in the main window, member 1 marked unfinished"),
            [&main] {
                return !QApplication::activeModalWidget() && main.isActiveWindow()
                    && platform::HasUnfinishedLook(main.button1);
            },
            [&main] {
                QCOMPARE(main.button1->text(), QStringLiteral("Teammitglied 1 (29/32)"));
                QVERIFY(!platform::HasOkLook(main.button1));
                // The caption is seen whole, on the screen.
                QVERIFY(main.button1->width() >= main.button1->sizeHint().width());
                QVERIFY(xdesktop::WorkArea().contains(xdesktop::ScreenRect(main.button1)));
                QCOMPARE(main.button1->accessibleDescription(),
                         QStringLiteral("mit offenen Aussagen abgeschlossen, 29 von 32 beantwortet"));
                xdesktop::ClickCentre(main.BitBtn1);
            });
    RunSteps(steps);
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(prompter.boxTexts, (QStringList{kNewSurvey, kOpenQuestion, kOpenQuestion}));
    QCOMPARE(prompter.surprises(), QStringList());
    QVERIFY(prompter.scriptDone());
    const testsupport::TeamRecord file(FileBytes(saved));
    QCOMPARE(file.done(1), 1);
    QCOMPARE(file.name(1), QByteArray("Anna"));
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
        QCOMPARE(file.answer(1, teamGLOBAL::SlotOfStatement(number)), kOpen.contains(number) ? -1 : 1);
}

void tst_mouseflow::strayKeysLoseNoWork_data()
{
    QTest::addColumn<QString>("stray");  // typed after statement 1's answer, before Escape
    QTest::newRow("Escape twice after 20 answers") << QString();
    QTest::newRow("stray letters after eher nicht, then Escape twice") << QStringLiteral("elik");
}

// A workshop on one laptop, by pointer and keys: a size too big is
// explained at once under the field and opens nobody; 20 statements are
// answered with the keys; a click on statement 1's text opens its list,
// Escape closes it, and (in one row) stray letters follow "eher nicht".
// The second Escape asks in a real box whose default, "&Nein", keeps every
// answer, the stray letters dropped on leaving the list. Handed in and
// named, the member is done; a click on her button asks before her answers
// are shown, and its default shows none. The saved file holds exactly the
// 20 answers.
void tst_mouseflow::strayKeysLoseNoWork()
{
    QFETCH(QString, stray);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("TEAM.dat"));
    RealBoxes prompter;
    prompter.chooseFile(saved);

    Tteam0frm main;
    main.show();
    QPointer<Tteam1frm> questionnaire;
    QElapsedTimer waited;
    const auto list = [&](int number) { return questionnaire->ComboBox(teamGLOBAL::SlotOfStatement(number)); };
    const auto answerOf = [&](int number) { return Tteam1frm::AnswerOf(list(number)); };
    const auto keptAll = [&] {
        for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
            if (answerOf(number) != (number <= kAnsweredByKeys ? 0 : -1))
                return false;
        return true;
    };

    testsupport::Steps steps;
    NewSurveyWithSize(steps, main, QStringLiteral("4"));
    steps
        .then(
            QStringLiteral("the size hint under the field, on the screen"),
            [&main] {
                return main.SizeHintLabel->isVisible()
                    && xdesktop::WorkArea().contains(xdesktop::ScreenRect(main.SizeHintLabel));
            },
            [&] {
                QVERIFY(!main.button1->isEnabled());
                xdesktop::ClickCentre(main.button1);
                waited.start();
            })
        .then(
            QStringLiteral("the disabled button opened nothing"), [&] { return waited.elapsed() >= kNothingHappensMs; },
            [&main] {
                QVERIFY(!QApplication::activeModalWidget());
                QVERIFY(main.SizeHintLabel->isVisible());
                xdesktop::ClickCentre(main.Edit1);
            })
        .then(
            QStringLiteral("the field has the keyboard again"), [&main] { return main.Edit1->hasFocus(); },
            [] {
                xdesktop::Key(QStringLiteral("ctrl+a"));
                xdesktop::Type(QStringLiteral("1"));
            })
        .then(
            QStringLiteral("size 1 typed, the hint gone"),
            [&main] { return main.Edit1->text() == QStringLiteral("1") && main.button1->isEnabled(); },
            [&main] {
                QVERIFY(!main.SizeHintLabel->isVisible());
                xdesktop::ClickCentre(main.button1);
            })
        .then(
            QStringLiteral("member 1's questionnaire, statement 1 with the keyboard"),
            [&] {
                questionnaire = ActiveModal<Tteam1frm>();
                return questionnaire && list(1)->hasFocus();
            },
            [] { xdesktop::Key(QStringLiteral("Down")); });
    for (int number = 1; number <= kAnsweredByKeys; ++number) {
        steps.then(
            QStringLiteral("statement %1 answered \"eher nicht\"").arg(number),
            [&, number] { return list(number)->hasFocus() && answerOf(number) == 0; },
            [number] {
                if (number < kAnsweredByKeys)
                    xdesktop::Key(QStringLiteral("Return"));
            });
        if (number < kAnsweredByKeys)
            steps.then(
                QStringLiteral("on to statement %1").arg(number + 1),
                [&, number] { return list(number + 1)->hasFocus(); }, [] { xdesktop::Key(QStringLiteral("Down")); });
    }
    steps
        .then(
            QStringLiteral("20 answered"), [&] { return keptAll(); },
            [&] {
                questionnaire->scrollArea->ensureWidgetVisible(list(1));
                xdesktop::ClickCentre(list(1)->lineEdit());
            })
        .then(
            QStringLiteral("a click on the text opened the list"), [&] { return list(1)->view()->isVisible(); },
            [] { xdesktop::Key(QStringLiteral("Escape")); })
        .then(
            QStringLiteral("the first Escape closed the list"),
            [&] { return !list(1)->view()->isVisible() && questionnaire->isActiveWindow() && list(1)->hasFocus(); },
            [&] {
                if (!stray.isEmpty()) {
                    xdesktop::Key(QStringLiteral("End"));
                    xdesktop::Type(stray);
                }
            })
        .then(
            QStringLiteral("the stray letters typed"), [&] { return list(1)->currentText() == answerText[1] + stray; },
            [&] {
                QCOMPARE(answerOf(1), 0);  // no choice: the answer stands
                xdesktop::Key(QStringLiteral("Escape"));
            })
        .then(
            QStringLiteral("the second Escape asks"), [] { return OpenBox(kDiscardQuestion) != nullptr; },
            [] {
                QMessageBox *box = OpenBox(kDiscardQuestion);
                QCOMPARE(box->defaultButton(), BoxButton(box, QStringLiteral("&Nein")));
                xdesktop::Key(QStringLiteral("Escape"));
            })
        .then(
            QStringLiteral("back in the questionnaire, every answer kept"),
            [&] { return questionnaire && questionnaire->isActiveWindow() && list(1)->hasFocus(); },
            [&] {
                QVERIFY(keptAll());
                xdesktop::Key(QStringLiteral("Tab"));
            })
        .then(
            QStringLiteral("statement 1 left, showing its answer"),
            [&] { return !list(1)->hasFocus() && list(1)->currentText() == answerText[1]; },
            [&] {
                QCOMPARE(questionnaire->typedLabel->isVisible(), !stray.isEmpty());
                questionnaire->scrollArea->ensureWidgetVisible(questionnaire->BitBtn1);
                xdesktop::ClickCentre(questionnaire->BitBtn1);
            })
        .then(
            QStringLiteral("asked about the 12 open statements"), [] { return OpenBox(kTwelveOpen) != nullptr; },
            [] { xdesktop::ClickCentre(BoxButton(OpenBox(kTwelveOpen), QStringLiteral("&Ja"))); })
        .then(
            QStringLiteral("the name dialog"), [] { return ActiveModal<Tanwender1frm>() != nullptr; },
            [] { xdesktop::Type(QStringLiteral("Anna")); })
        .then(
            QStringLiteral("the name typed"),
            [] { return ActiveModal<Tanwender1frm>()->Edit1->text() == QStringLiteral("Anna"); },
            [] { xdesktop::ClickCentre(ActiveModal<Tanwender1frm>()->b_ok); })
        .then(
            QStringLiteral("back in the main window, Anna beside her button"),
            [&main] {
                return !QApplication::activeModalWidget() && main.isActiveWindow() && main.NameLabel1->isVisible();
            },
            [&main] {
                QCOMPARE(main.NameLabel1->text(), QStringLiteral("Anna"));
                QVERIFY(xdesktop::WorkArea().contains(xdesktop::ScreenRect(main.NameLabel1)));
                xdesktop::ClickCentre(main.button1);
            })
        .then(
            QStringLiteral("asked before her answers are shown"), [] { return OpenBox(kReopenQuestion) != nullptr; },
            [] {
                QMessageBox *box = OpenBox(kReopenQuestion);
                QCOMPARE(box->defaultButton(), BoxButton(box, QStringLiteral("&Nein")));
                xdesktop::Key(QStringLiteral("Return"));
            })
        .then(
            QStringLiteral("no answer shown, the main window again"),
            [&main] { return !QApplication::activeModalWidget() && main.isActiveWindow(); },
            [&main] { xdesktop::ClickCentre(main.BitBtn1); });
    RunSteps(steps);
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(prompter.boxTexts, (QStringList{kNewSurvey, kDiscardQuestion, kTwelveOpen, kReopenQuestion}));
    QCOMPARE(prompter.surprises(), QStringList());
    QVERIFY(prompter.scriptDone());
    const testsupport::TeamRecord file(FileBytes(saved));
    QCOMPARE(file.count(), 1);
    QCOMPARE(file.done(1), 1);
    QCOMPARE(file.name(1), QByteArray("Anna"));
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
        QCOMPARE(file.answer(1, teamGLOBAL::SlotOfStatement(number)), number <= kAnsweredByKeys ? 0 : -1);
}

// A paper questionnaire entered with real keys: the digits up to the
// statement without a cross typed in one go, its 0 and Enter, then the rest
// in one go; Enter on "Alles beantwortet", "&Ja" to the one open statement
// in the real box, the name typed, the survey saved. The file holds, byte
// for byte, the answers the catalogue puts in each statement's slot.
void tst_mouseflow::paperTypedAsDigits()
{
    using paperentry::kLeftOpen;
    using paperentry::kPaperDigits;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("TEAM.dat"));
    RealBoxes prompter;
    prompter.chooseFile(saved);

    Tteam0frm main;
    main.show();
    QPointer<Tteam1frm> questionnaire;
    const auto list = [&](int number) { return questionnaire->ComboBox(paperentry::SlotOf(number)); };
    // Statements 1..`last` hold the paper's answers, the others none.
    const auto typedUpTo = [&](int last) {
        for (int number = 1; number <= teamGLOBAL::kStatements; ++number) {
            const int digit = kPaperDigits[number - 1].digitValue();
            const int answer = number <= last && digit > 0 ? digit - 1 : -1;
            if (Tteam1frm::AnswerOf(list(number)) != answer)
                return false;
        }
        return true;
    };

    testsupport::Steps steps;
    NewSurveyWithSize(steps, main, QStringLiteral("1"));
    steps
        .then(
            QStringLiteral("\"Teammitglied 1\" offered"), [&main] { return main.button1->isEnabled(); },
            [&main] { xdesktop::ClickCentre(main.button1); })
        .then(
            QStringLiteral("member 1's questionnaire, statement 1 with the keyboard"),
            [&] {
                questionnaire = ActiveModal<Tteam1frm>();
                return questionnaire && list(1)->hasFocus();
            },
            [] { xdesktop::Type(kPaperDigits.left(kLeftOpen - 1)); })
        .then(
            QStringLiteral("statements before the open one typed, on to it"),
            [&] { return typedUpTo(kLeftOpen - 1) && list(kLeftOpen)->hasFocus(); },
            [&] {
                QCOMPARE(questionnaire->answeredLabel->text(),
                         QStringLiteral("%1 von 32 beantwortet").arg(kLeftOpen - 1));
                QVERIFY(Seen(list(kLeftOpen), questionnaire->scrollArea));
                xdesktop::Type(kPaperDigits.mid(kLeftOpen - 1, 1));
            })
        .then(
            QStringLiteral("its 0 typed: still there, open"),
            [&] { return list(kLeftOpen)->hasFocus() && list(kLeftOpen)->currentText().isEmpty(); },
            [] { xdesktop::Key(QStringLiteral("Return")); })
        .then(
            QStringLiteral("Enter went on from it"), [&] { return list(kLeftOpen + 1)->hasFocus(); },
            [] { xdesktop::Type(kPaperDigits.mid(kLeftOpen)); })
        .then(
            QStringLiteral("all typed, on to \"Alles beantwortet\""),
            [&] { return typedUpTo(teamGLOBAL::kStatements) && questionnaire->BitBtn1->hasFocus(); },
            [&] {
                QCOMPARE(questionnaire->answeredLabel->text(), QStringLiteral("31 von 32 beantwortet"));
                QVERIFY(Seen(questionnaire->BitBtn1, questionnaire->scrollArea));
                xdesktop::Key(QStringLiteral("Return"));
            })
        .then(
            QStringLiteral("asked about the open statement"), [] { return OpenBox(kOnePaperOpen) != nullptr; },
            [] { xdesktop::ClickCentre(BoxButton(OpenBox(kOnePaperOpen), QStringLiteral("&Ja"))); })
        .then(
            QStringLiteral("the name dialog"), [] { return ActiveModal<Tanwender1frm>() != nullptr; },
            [] { xdesktop::Type(QStringLiteral("Paula")); })
        .then(
            QStringLiteral("the name typed"),
            [] { return ActiveModal<Tanwender1frm>()->Edit1->text() == QStringLiteral("Paula"); },
            [] { xdesktop::ClickCentre(ActiveModal<Tanwender1frm>()->b_ok); })
        .then(
            QStringLiteral("back in the main window"),
            [&main] { return !QApplication::activeModalWidget() && main.isActiveWindow(); },
            [&main] { xdesktop::ClickCentre(main.BitBtn1); });
    RunSteps(steps);
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(prompter.boxTexts, (QStringList{kNewSurvey, kOnePaperOpen}));
    QCOMPARE(prompter.surprises(), QStringList());
    QVERIFY(prompter.scriptDone());
    const QByteArray stored = FileBytes(saved);
    QCOMPARE(stored.size(), paperentry::kRecordSize);
    QCOMPARE(paperentry::FirstDifference(stored, paperentry::ExpectedRecord("Paula")), -1);
}

QTEST_MAIN(tst_mouseflow)
#include "tst_mouseflow.moc"
