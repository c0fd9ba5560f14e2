// A survey done with the mouse, as a user without the keyboard's Enter and
// Tab would: the team size typed and "Teammitglied 1" clicked, a statement
// in the lower half of the questionnaire answered by scrolling with the
// scroll bars (a page at a time, then by their arrows) and clicking its list and an entry, the answers taken
// over, the name typed and confirmed with a click, and "B&eenden" clicked.
// Real pointer events through the X server (XTest), under the window manager
// openbox, on each screen (see CMakeLists.txt). Only the save dialog answers
// from the script.
#include "catalogue.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "steps.h"
#include "teamrecord.h"
#include "xdesktop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

using namespace quillontest;

namespace {

// A statement in the lower half of the questionnaire, and the answer
// clicked for it.
constexpr int kStatement = 31;
constexpr int kAnswer = 2;  // "in hohem Maße"
// Clicks on a scroll bar enough to cross the whole page, even by its arrow.
constexpr int kScrollClicks = 100;

QRect PartRect(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Wholly on the screen and in the part of the page the window shows.
bool Seen(QWidget *control, QScrollArea *scrollArea, const QRect &workArea)
{
    const QRect shown = xdesktop::ScreenRect(scrollArea->viewport()).intersected(workArea);
    return control->isVisible() && shown.contains(xdesktop::ScreenRect(control));
}

// The arrow that opens a list's entries (its text field only takes typing).
QRect ArrowOf(QComboBox *list)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.subControls = QStyle::SC_All;
    return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list);
}

// One click on a scroll bar, as a user makes it to bring `control` into
// view: on the bar where the control is not yet wholly seen, a page at a
// time while it is further away than a page, then by the arrow.
void ScrollTowards(QWidget *control, QScrollArea *scrollArea)
{
    const QRect shown = scrollArea->viewport()->rect();
    const QRect place(control->mapTo(scrollArea->viewport(), QPoint()), control->size());
    const auto clickOn = [](QScrollBar *bar, QStyle::SubControl part) {
        xdesktop::Click(xdesktop::ScreenRect(bar, PartRect(bar, part)).center());
    };
    const auto approach = [&](QScrollBar *bar, int before, int after, int length) {
        if (after > length)
            clickOn(bar, after - length > length ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarAddLine);
        else if (before < 0)
            clickOn(bar, -before > length ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarSubLine);
    };
    if (place.top() < 0 || place.bottom() >= shown.height())
        approach(scrollArea->verticalScrollBar(), place.top(), place.bottom() + 1, shown.height());
    else
        approach(scrollArea->horizontalScrollBar(), place.left(), place.right() + 1, shown.width());
}

Tteam1frm *OpenQuestionnaire() { return qobject_cast<Tteam1frm *>(QApplication::activeModalWidget()); }
Tanwender1frm *OpenNameDialog() { return qobject_cast<Tanwender1frm *>(QApplication::activeModalWidget()); }

}  // namespace

class tst_mousesurvey : public QObject {
    Q_OBJECT

private slots:
    void init();
    void surveyByMouse();
};

void tst_mousesurvey::init()
{
    ResetState();
    teamGLOBAL::ResetAnswers();
}

void tst_mousesurvey::surveyByMouse()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("TEAM.dat"));
    testsupport::ScriptedPrompter prompter;
    prompter.answer(platform::Button::Yes);  // "Neue Quillon-Ermittlung?"
    prompter.answer(platform::Button::Yes);  // "Es sind noch 31 Aussagen offen (...). Trotzdem abschließen?"
    prompter.chooseFile(saved);              // the save dialog of "B&eenden"

    Tteam0frm main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTRY_VERIFY(prompter.asked().size() == 1);

    const QRect workArea = xdesktop::WorkArea();
    QPointer<Tteam1frm> questionnaire;
    QComboBox *list = nullptr;
    const auto scrollArea = [&] { return questionnaire->findChild<QScrollArea *>(QStringLiteral("scrollArea")); };

    testsupport::Steps steps;
    steps
        .then(
            QStringLiteral("the team-size field takes clicks"), [&] { return main.Edit1->isEnabled(); },
            [&] { xdesktop::ClickCentre(main.Edit1); })
        .then(
            QStringLiteral("the field has the keyboard"), [&] { return main.Edit1->hasFocus(); },
            [&] { xdesktop::Type(QStringLiteral("1")); })
        .then(
            QStringLiteral("\"1\" typed"), [&] { return main.Edit1->text().trimmed() == QStringLiteral("1"); },
            [&] { xdesktop::ClickCentre(main.button1); })
        .then(
            QStringLiteral("member 1's questionnaire open after clicking \"Teammitglied 1\""),
            [&] {
                questionnaire = OpenQuestionnaire();
                return questionnaire && questionnaire->isActiveWindow();
            },
            [&] { list = questionnaire->ComboBox(teamGLOBAL::SlotOfStatement(kStatement)); })
        .until(
            QStringLiteral("statement 31's list scrolled wholly onto the screen"),
            [&] { return Seen(list, scrollArea(), workArea); }, [&] { ScrollTowards(list, scrollArea()); },
            kScrollClicks)
        .then(
            QStringLiteral("the list on the screen"), [&] { return true; },
            [&] { xdesktop::Click(xdesktop::ScreenRect(list, ArrowOf(list)).center()); })
        .then(
            QStringLiteral("the list's entries shown"), [&] { return list->view()->isVisible(); },
            [&] {
                QAbstractItemView *view = list->view();
                const QRect entry = view->visualRect(view->model()->index(kAnswer, 0));
                xdesktop::Click(xdesktop::ScreenRect(view->viewport(), entry).center());
            })
        .then(
            QStringLiteral("\"in hohem Maße\" chosen"),
            [&] { return !list->view()->isVisible() && list->currentIndex() == kAnswer; }, [] {})
        .until(
            QStringLiteral("\"Alles beantwortet\" scrolled onto the screen"),
            [&] { return Seen(questionnaire->BitBtn1, scrollArea(), workArea); },
            [&] { ScrollTowards(questionnaire->BitBtn1, scrollArea()); }, kScrollClicks)
        .then(
            QStringLiteral("\"Alles beantwortet\" on the screen"), [&] { return true; },
            [&] { xdesktop::ClickCentre(questionnaire->BitBtn1); })
        .then(
            QStringLiteral("the name dialog open"),
            [&] { return OpenNameDialog() && OpenNameDialog()->isActiveWindow(); },
            [&] { xdesktop::ClickCentre(OpenNameDialog()->Edit1); })
        .then(
            QStringLiteral("the name field has the keyboard"), [&] { return OpenNameDialog()->Edit1->hasFocus(); },
            [&] { xdesktop::Type(QStringLiteral("Anna")); })
        .then(
            QStringLiteral("the name typed"), [&] { return OpenNameDialog()->Edit1->text() == QStringLiteral("Anna"); },
            [&] { xdesktop::ClickCentre(OpenNameDialog()->b_ok); })
        .then(
            QStringLiteral("back in the main window, member 1 done"),
            [&] {
                return !QApplication::activeModalWidget() && main.isActiveWindow()
                    && teamGLOBAL::teamData.member(1).done == 1;
            },
            [&] { xdesktop::ClickCentre(main.BitBtn1); });
    steps.start();
    QTRY_VERIFY2_WITH_TIMEOUT(steps.done() || steps.failed(), qPrintable(steps.state()), 120000);
    QVERIFY2(steps.done(), qPrintable(steps.state()));
    QTRY_VERIFY(!main.isVisible());

    QCOMPARE(prompter.surprises(), QStringList());
    QVERIFY(prompter.scriptDone());
    QCOMPARE(prompter.texts().at(1),
             QStringLiteral("Es sind noch 31 Aussagen offen (1–30, 32). Trotzdem abschließen?"));
    const testsupport::TeamRecord file(FileBytes(saved));
    QCOMPARE(file.count(), 1);
    QCOMPARE(file.done(1), 1);
    QCOMPARE(file.name(1), QByteArray("Anna"));
    for (int number = 1; number <= teamGLOBAL::kStatements; ++number)
        QCOMPARE(file.answer(1, teamGLOBAL::SlotOfStatement(number)), number == kStatement ? kAnswer : -1);
}

QTEST_MAIN(tst_mousesurvey)
#include "tst_mousesurvey.moc"
