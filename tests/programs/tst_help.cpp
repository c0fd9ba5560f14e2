// F1 opens the Kurzanleitung in every window of both programs, message
// boxes and file dialogs included.
#include "anwender1.h"
#include "branding.h"
#include "chartrun.h"
#include "help.h"
#include "modal.h"
#include "prompts.h"
#include "scriptedprompter.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <memory>

namespace {

// One value for each kind of window that F1 is tried in. The data function hands it over in the
// `where` column, and the switch in f1OpensTheGuide builds the matching window.
enum class Where { QuillonMain, Questionnaire, NameDialog, VerrantMain, ChartWindow, MessageBox, FileDialog };

// Takes the first line that begins with "# " and drops those two characters, so "# Titel" gives
// "Titel"; a line beginning "## " does not match. The result is empty if the file cannot be opened
// or has no such line, which initTestCase rejects so that no later comparison can pass on two
// empty strings.
QString FirstHeading()
{
    QFile guide(QStringLiteral(GUIDE_FILE));
    if (!guide.open(QIODevice::ReadOnly))
        return {};
    for (const QString &line : QString::fromUtf8(guide.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("# ")))
            return line.mid(2).trimmed();
    return {};
}

// Hidden windows are skipped, so a help window that was closed counts as gone even while its
// object still exists. The cast relies on IsHelpWindow having accepted the widget.
platform::HelpWindow *OpenHelpWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && platform::IsHelpWindow(widget))
            return static_cast<platform::HelpWindow *>(widget);
    return nullptr;
}

// Presses F1 where the keyboard is in `window` and tells what came up.
struct HelpSeen {
    bool opened = false;
    QString firstBlock;
    QString text;
    QWidget *owner = nullptr;
    bool closed = false;
};

HelpSeen PressF1(QWidget *window)
{
    // Keys typed by a user go to the child that has the focus; the window itself gets the key only
    // when no child has it.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_F1);
    HelpSeen seen;
    platform::HelpWindow *help = nullptr;
    // The assignment inside the condition keeps the pointer from the successful poll, so `help` is
    // set whenever `opened` is true.
    seen.opened = QTest::qWaitFor([&help] { return (help = OpenHelpWindow()) != nullptr; }, 5000);
    if (!seen.opened)
        return seen;
    // All that is wanted from the help window is read before close(); afterwards `help` is not
    // used again.
    seen.firstBlock = help->browser()->document()->firstBlock().text();
    seen.text = help->browser()->toPlainText();
    seen.owner = help->parentWidget();
    help->close();
    seen.closed = QTest::qWaitFor([] { return OpenHelpWindow() == nullptr; }, 5000);
    return seen;
}

}  // namespace

// Needed for QFETCH and addColumn to carry a Where. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Where)

class tst_help : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void f1OpensTheGuide_data();
    void f1OpensTheGuide();
    // Reading the help is no activation of the questionnaire: the choices
    // made so far must still be there afterwards.
    void questionnaireKeepsItsChoicesOverTheHelp();
    void missingGuideSaysSo();
    // A second F1 brings the open help window forward instead of a second one.
    void oneHelpWindowAtATime();
};

void tst_help::initTestCase()
{
    platform::SetGuideLocations({QStringLiteral(GUIDE_FILE)});
    platform::InstallHelpKey();
    QVERIFY(!FirstHeading().isEmpty());
}

// Runs before every test and every data row, so that each starts from the same global state. The
// guide location is set again here because missingGuideSaysSo points it at a file that does not
// exist.
void tst_help::init()
{
    teamGLOBAL::ResetProgramState();
    teamGLOBAL::ResetAnswers();
    teamGLOBAL::currentMember = 1;
    platform::SetGuideLocations({QStringLiteral(GUIDE_FILE)});
}

// Hidden top-level widgets count too, and the retry gives deferred deletions time to run in the
// event loop. A help window left over from one row could otherwise be found by OpenHelpWindow in
// the next.
void tst_help::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_help::f1OpensTheGuide_data()
{
    QTest::addColumn<Where>("where");
    QTest::newRow("Quillon's main window") << Where::QuillonMain;
    QTest::newRow("questionnaire") << Where::Questionnaire;
    QTest::newRow("name dialog") << Where::NameDialog;
    QTest::newRow("Verrant's main window") << Where::VerrantMain;
    QTest::newRow("chart window, shown modally") << Where::ChartWindow;
    QTest::newRow("message box") << Where::MessageBox;
    QTest::newRow("file dialog") << Where::FileDialog;
}

void tst_help::f1OpensTheGuide()
{
    QFETCH(Where, where);
    HelpSeen seen;
    QWidget *pressedIn = nullptr;
    bool wasActive = false;
    // Results are only stored here and checked after the switch, since a QVERIFY inside the lambda
    // would return from the lambda alone and let the test go on. Waiting for the window to become
    // active comes before the key press.
    const auto press = [&seen, &pressedIn, &wasActive](QWidget *window) {
        wasActive = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
        pressedIn = window;
        seen = PressF1(window);
    };
    // For windows run by exec(): without the close(), exec() would not return and the test would
    // hang.
    const auto whileModal = [&press](QWidget *modal) {
        press(modal);
        modal->close();
    };

    switch (where) {
    case Where::QuillonMain: {
        testsupport::ScriptedPrompter prompter;
        // The answer is queued before the window exists, and F1 is pressed only once the script is
        // used up, so the start-up question is out of the way by then.
        prompter.answer(platform::Button::Yes);  // "Neue Quillon-Ermittlung?"
        Tteam0frm window;
        window.show();
        QTRY_VERIFY(prompter.scriptDone());
        press(&window);
        team0::quitConfirmed = true;
        window.close();
        break;
    }
    case Where::Questionnaire: {
        Tteam1frm window;
        window.show();
        press(&window);
        break;
    }
    case Where::NameDialog: {
        Tanwender1frm window;
        window.show();
        press(&window);
        break;
    }
    case Where::VerrantMain: {
        testsupport::ScriptedPrompter prompter;
        prompter.cancelFile();
        Tverrantfrm window;
        window.hide();
        // Shown without its start-up: the dialog would end it at once.
        teamGLOBAL::firstActivation = false;
        window.show();
        press(&window);
        window.close();
        break;
    }
    case Where::ChartWindow: {
        QWidget owner;
        QVERIFY(verranttest::RunChart(&owner, 1, press));
        break;
    }
    case Where::MessageBox: {
        const auto box =
            platform::MakeConfirmBox(nullptr, QStringLiteral("Weiter?"), {platform::Button::Yes, platform::Button::No});
        // Has to be in place before exec(), which blocks until the box is closed. handled() then
        // proves that the box was really met and not just skipped.
        testsupport::ModalHandler handler(testsupport::IsA<QMessageBox>(), whileModal);
        box->exec();
        QVERIFY(handler.handled());
        break;
    }
    case Where::FileDialog: {
        QTemporaryDir dir;
        platform::FileDialogSettings settings;
        // The folder is empty and no such file is made; the dialog is closed without a choice.
        settings.fileName = QStringLiteral("TEAM.dat");
        settings.initialFolder = dir.path();
        const auto dialog = platform::MakeOpenDialog(nullptr, settings);
        testsupport::ModalHandler handler(testsupport::IsA<QFileDialog>(), whileModal);
        dialog->exec();
        QVERIFY(handler.handled());
        break;
    }
    }

    // Checked first, so that a window that never became active is reported as that and not as a
    // failure of F1.
    QVERIFY(wasActive);
    QVERIFY(seen.opened);
    QVERIFY(seen.closed);
    QCOMPARE(seen.firstBlock, FirstHeading());
    // Over the window it was asked from, so a modal window does not
    // block it.
    QCOMPARE(seen.owner, pressedIn);
    QVERIFY(seen.text.contains(QStringLiteral("Version ") + QStringLiteral(QUILLON_VERSION)));
    QVERIFY(seen.text.trimmed().endsWith(platform::FooterText()));
}

void tst_help::questionnaireKeepsItsChoicesOverTheHelp()
{
    // Stored answer 1 and the later choice 2 differ on purpose: if closing the help made the
    // window load the member afresh, the box could fall back to index 1, and the last comparison
    // would show it.
    teamGLOBAL::teamData.member(1).answer(1) = 1;
    Tteam1frm window;
    window.show();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTest::qWait(50);  // the activation's own work runs from the event loop
    QComboBox *first = window.ComboBox(1);
    QCOMPARE(first->currentIndex(), 1);  // the member is loaded
    first->setCurrentIndex(2);

    QTest::keyClick(first, Qt::Key_F1);
    QTRY_VERIFY(OpenHelpWindow() != nullptr);
    // The help must really have taken the activation; only then does closing it activate the
    // questionnaire again, which is the event under test.
    QTRY_COMPARE(QApplication::activeWindow(), OpenHelpWindow());
    OpenHelpWindow()->close();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTest::qWait(50);  // any activation work runs from the event loop
    QCOMPARE(first->currentIndex(), 2);
}

void tst_help::missingGuideSaysSo()
{
    QTemporaryDir dir;
    // A name inside a fresh temporary folder, so the file is certain not to exist.
    const QString nowhere = dir.filePath(QStringLiteral("Kurzanleitung.md"));
    platform::SetGuideLocations({nowhere});
    QWidget window;
    window.show();
    // Declared after `window` and so destroyed before it, which keeps the help from being deleted
    // a second time by its parent.
    const std::unique_ptr<platform::HelpWindow> help(platform::ShowHelp(&window));
    const QString text = help->browser()->toPlainText();
    QCOMPARE(help->browser()->document()->firstBlock().text(), QStringLiteral("Kurzanleitung nicht gefunden"));
    QVERIFY(text.contains(nowhere));
    QVERIFY(text.trimmed().endsWith(platform::FooterText()));
}

void tst_help::oneHelpWindowAtATime()
{
    QWidget window;
    window.show();
    platform::HelpWindow *first = platform::ShowHelp(&window);
    // The same pointer from both calls shows that the open window was reused.
    QCOMPARE(platform::ShowHelp(&window), first);
    // Deleted while `window` still lives, and before cleanup() waits for all top-level widgets to
    // be gone.
    delete first;
}

// Creates the QApplication that the widgets need.
QTEST_MAIN(tst_help)
#include "tst_help.moc"
