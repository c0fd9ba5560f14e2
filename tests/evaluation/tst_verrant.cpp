// Verrant's main window: start-up, the view buttons, and the survey road
// from a file the questionnaire saved to the two snapshots.
#include "branding.h"
#include "chartprobe.h"
#include "chartrun.h"
#include "chartwindow.h"
#include "designtable.h"
#include "files.h"
#include "glyphs.h"
#include "jpegprobe.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace verranttest;
using platform::Button;
using testsupport::AddDesignColumn;
using testsupport::AddDesignRow;
using testsupport::CheckDesignRow;
using testsupport::ScriptedPrompter;
using testsupport::TabOrder;
using Points = QList<QPointF>;

// Drives the evaluation's main window as a user would, with the dialogs answered by a script. A
// typical test writes a data file, queues the answers in a ScriptedPrompter, shows the window and
// waits until the team size field is filled, which tells that start-up has read the file. It then
// clicks or types, and a ChartCloser looks at a chart window and closes it. The prompter has to be
// filled before show(), and the closer has to exist before the click. The program state in
// teamGLOBAL is shared by the tests, so it is reset before each one.
Q_DECLARE_METATYPE(platform::Button)

namespace {

// A data file as the questionnaire writes it: each member given answers,
// a name and the done flag. Verrant starts with an empty record, like a
// fresh program, and reads it.
QString WriteTeam(const QTemporaryDir &dir, int count, const QList<QList<int>> &answers, const QStringList &names = {})
{
    // The record is built apart from teamGLOBAL::teamData, so what a test later finds in the
    // program's state must have come through the file.
    TeamRecord record;
    record.setCount(count);
    // The loop follows the answers, not count, so a test can store more members than the team has,
    // or fewer. emptyTeamShowsAnEmptyTeamDiamond, for one, writes answers for member 1 with a
    // count of 0. Members without a given name become M1, M2 and so on.
    for (int m = 1; m <= answers.size(); ++m)
        record.setAnswers(m, answers[m - 1])
            .setNameFromText(m, names.value(m - 1, QStringLiteral("M%1").arg(m)))
            .setDone(m, 1);
    // The file name is fixed, so a second call with the same folder would replace the first file.
    // Tests that need another name rename the file afterwards.
    const QString path = dir.filePath(QStringLiteral("TEAM.dat"));
    // An empty path reports a failed write, which the caller has to check, since a helper that
    // returns a value cannot use QVERIFY.
    return record.writeTo(path) ? path : QString();
}

// Bold marks a view that has not been opened yet; the button loses it once its chart was shown.
bool IsBold(const QPushButton *button) { return button->font().bold(); }

QString Heard(QWidget *widget, QAccessible::Text what)
{
    // Asks Qt's accessibility interface directly, so no screen reader has to run. The fallback
    // text makes a missing interface show up as a readable difference in the comparison instead of
    // a crash on a null pointer.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(what) : QStringLiteral("(no interface)");
}

// What a screen reader says about each view button (1, 2, 3, team).
QStringList ViewDescriptions(const Tverrantfrm &w)
{
    QStringList heard;
    // The order here is the order of the expected lists in accessibleNamesAndDescriptions, with
    // the team's button last.
    for (QPushButton *b : {w.Button1, w.Button2, w.Button3, w.Button13})
        heard << Heard(b, QAccessible::Description);
    return heard;
}

// The window's focus, with its frame showing.
bool FocusFrameOn(const Tverrantfrm &w, QWidget *control)
{
    // focusWidget() is the window's own focus child and does not need the window to be active. The
    // attribute is what Qt sets on a window once focus moves by keyboard, and many styles draw the
    // focus frame only then. A plain setFocus() after a mouse click can therefore give the focus
    // without the frame.
    return w.focusWidget() == control && w.testAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace

class tst_verrant : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each data row too, so no row sees the file name, the graphics
    // choice or the hidden names of the row before it.
    void init() { teamGLOBAL::ResetProgramState(); }
    // Lets the event loop run until the last top-level window is gone. A chart or main window left
    // behind would otherwise be found by the next test, so it fails the test that left it.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void designOfTheControls_data();
    void designOfTheControls();
    void tabOrderFooterAndLabelBuddy();
    void namesHiddenAndShownAgain();
    void namesTheOpenFile_data();
    void namesTheOpenFile();
    void startUpShowsTeam_data();
    void startUpShowsTeam();
    void unusableFileIsReportedAndTheDialogComesBack_data();
    void unusableFileIsReportedAndTheDialogComesBack();
    void memberNamesBesideTheButtons_data();
    void memberNamesBesideTheButtons();
    void damagedAnswers_data();
    void damagedAnswers();
    void cancellingTheOpenDialogEndsTheProgram();
    void startUpRunsWhenActivationNeverComes();
    void onlyTheUsedViewButtonLosesBold();
    void accessibleNamesAndDescriptions();
    void enterPressesTheFocusedButton();
    void smallWindowScrollsToEveryControl();
    void emptyTeamShowsAnEmptyTeamDiamond();
    void surveyRoadEndToEnd();
    void schliessenEndsTheProgram();
};

void tst_verrant::designOfTheControls_data()
{
    // QtTest wants the columns declared before the first row is added, so this call has to stay at
    // the top.
    AddDesignColumn();
    AddDesignRow({.name = QStringLiteral("Label18"),
                  .geometry = QRect(35, 40, 174, 25),
                  .text = QStringLiteral("Anzahl der Teammitglieder"),
                  .growsLeft = true});
    AddDesignRow({.name = QStringLiteral("Edit1"), .geometry = QRect(216, 40, 41, 25)});
    // The member buttons stand 40 pixels apart, at y = 76, 116 and 156. The team's button below
    // does not continue that step, and sits at 228 instead of 196.
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        AddDesignRow({.name = QStringLiteral("Button%1").arg(member),
                      .geometry = QRect(32, 76 + 40 * (member - 1), 110, 33),
                      .text = QStringLiteral("Teammitglied %1").arg(member)});
    AddDesignRow({.name = QStringLiteral("Button13"),
                  .geometry = QRect(32, 228, 113, 33),
                  .text = QStringLiteral("Gesamtteam")});
    AddDesignRow({.name = QStringLiteral("button_ende"),
                  .geometry = QRect(408, 224, 113, 33),
                  .text = QStringLiteral("S&chließen"),
                  .glyph = int(platform::Glyph::Door)});
    AddDesignRow({.name = QStringLiteral("button_bericht"),
                  .geometry = QRect(408, 144, 113, 33),
                  .text = QStringLiteral("&Bericht…"),
                  .toolTip = QStringLiteral("Bericht des Teams als PDF speichern")});
    AddDesignRow({.name = QStringLiteral("button_drucken"),
                  .geometry = QRect(408, 184, 113, 33),
                  .text = QStringLiteral("&Drucken…"),
                  .toolTip = QStringLiteral("Bericht des Teams drucken (Strg+P)")});
    // Each name label has the y and height of its button. It starts at x = 152, ten pixels after
    // the button's end at 32 + 110 = 142, and ends at 152 + 244 = 396, short of the logo at 404. A
    // wider label would run into the logo.
    for (int member = 1; member <= teamGLOBAL::kMaxTeamSize; ++member)
        AddDesignRow({.name = QStringLiteral("label_name%1").arg(member),
                      .geometry = QRect(152, 76 + 40 * (member - 1), 244, 33)});
    AddDesignRow({.name = QStringLiteral("Image1"), .geometry = QRect(404, 8, 137, 129)});
}

void tst_verrant::designOfTheControls()
{
    // The window is built but not shown. Start-up, with its open dialog, follows from show(), so
    // this test needs no prompter.
    Tverrantfrm w;
    CheckDesignRow(w);
}

void tst_verrant::tabOrderFooterAndLabelBuddy()
{
    Tverrantfrm w;
    // The team size is read only: no Tab stop, no focus from a click.
    QCOMPARE(TabOrder(w.Button1),
             (QStringList{"Button1", "Button2", "Button3", "Button13", "button_ende", "button_bericht",
                          "button_drucken", "namesHiddenBox"}));
    QCOMPARE(w.Edit1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w.Label18->buddy(), w.Edit1);
    QVERIFY(w.Edit1->isReadOnly());
    QCOMPARE(w.Label3->pos(), QPoint(32, 298));
    QCOMPARE(w.Label3->text(), platform::FooterText());
}

// The count in the file alone decides which member buttons appear. The team's button shows in each
// row, even for a size of 0.
void tst_verrant::startUpShowsTeam_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Button>("graphicsAnswer");
    QTest::addColumn<QList<bool>>("visible");  // Button1, 2, 3, 13
    QTest::newRow("three, graphics wanted") << 3 << Button::Yes << QList<bool>{true, true, true, true};
    QTest::newRow("two, no graphics") << 2 << Button::No << QList<bool>{true, true, false, true};
    QTest::newRow("one") << 1 << Button::Yes << QList<bool>{true, false, false, true};
    // A count of 0 still leaves one member button, while the size field shows the 0 as it stands
    // in the file.
    QTest::newRow("size never set: member 1 only") << 0 << Button::No << QList<bool>{true, false, false, true};
    // The field shows 12, but there are just three member buttons, so the two must not be derived
    // from each other.
    QTest::newRow("twelve: three member buttons") << 12 << Button::No << QList<bool>{true, true, true, true};
}

void tst_verrant::startUpShowsTeam()
{
    QFETCH(int, count);
    QFETCH(Button, graphicsAnswer);
    QFETCH(QList<bool>, visible);
    QTemporaryDir dir;
    // Only member 1 gets answers, whatever the count. Members without any must not keep the file
    // from being accepted.
    const QString path = WriteTeam(dir, count, {AllAnswers(1)});
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    // The answers are used up in this order: first the file, then the question about the graphics.
    // Both have to be queued before show(), because start-up asks as soon as the event loop gets
    // to it.
    prompter.chooseFile(path).answer(graphicsAnswer);
    Tverrantfrm w;
    w.show();
    // Start-up runs from the event loop after show() has returned, so a plain comparison would
    // come too early. The field is empty until a file is read, so even "0" tells that start-up is
    // through.
    QTRY_COMPARE(w.Edit1->text(), QString::number(count));

    // scriptDone() tells that each queued answer was used, and surprises() that nothing was asked
    // beyond them. It takes both to pin the dialogue down.
    QVERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    QCOMPARE(prompter.asked().size(), 2);
    const auto &open = prompter.asked()[0];
    QCOMPARE(open.kind, ScriptedPrompter::Kind::Open);
    QCOMPARE(open.file.fileName, QStringLiteral("TEAM.dat"));
    QVERIFY(open.file.mustExist);
    QCOMPARE(prompter.asked()[1].text, QStringLiteral("Sollen die Grafiken abgespeichert werden?"));
    QCOMPARE(prompter.asked()[1].buttons, (QList<Button>{Button::Yes, Button::No}));

    QCOMPARE(teamGLOBAL::teamFileName, path);
    QCOMPARE(teamGLOBAL::saveGraphics, graphicsAnswer == Button::Yes);
    QCOMPARE(
        (QList<bool>{w.Button1->isVisible(), w.Button2->isVisible(), w.Button3->isVisible(), w.Button13->isVisible()}),
        visible);
    // The start-up ran on a real activation, also on an X server without a
    // window manager.
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    QTRY_COMPARE(w.focusWidget(), w.Button1);
    QCOMPARE(w.windowTitle(), QStringLiteral("Quillon: Auswertung Orvane"));
    // No chart has been opened yet, so all four buttons must still be bold, including those that
    // are hidden for a small team.
    for (QPushButton *b : {w.Button1, w.Button2, w.Button3, w.Button13})
        QVERIFY(IsBold(b));
    w.close();
}

void tst_verrant::unusableFileIsReportedAndTheDialogComesBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");     // %1: the file
    QTest::addColumn<bool>("thenGoodFile");  // else the second dialog is cancelled
    const QString shortFile = QStringLiteral("Die Datei „%1“ ist zu kurz für eine Quillon-Ermittlung.");
    const QString noSurvey = QStringLiteral("Die Datei „%1“ enthält keine gültige Quillon-Ermittlung.");
    QTest::newRow("100 bytes, then cancelled") << QByteArray(100, '\x02') << shortFile << false;
    // A record takes 2116 bytes, so 2115 is the longest file that must still count as too short.
    // Its bytes of 1 would make a usable count, which leaves the length as the reason for the
    // refusal.
    QTest::newRow("one byte short of a record, then the team") << QByteArray(2115, '\x01') << shortFile << true;
    // Here the length is right and the first byte, which holds the count, is one above the 12 the
    // record has room for. The message must therefore change from "too short" to "no valid
    // survey".
    QByteArray thirteen(2116, '\0');
    thirteen[0] = 13;
    QTest::newRow("count 13, beyond the record, then cancelled") << thirteen << noSurvey << false;
    QByteArray all(2116, '\xff');
    QTest::newRow("count 255, then the team") << all << noSurvey << true;
    // A chart picture chosen by mistake: its own JPEG header.
    QTest::newRow("a chart picture, then the team")
        << QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(3000, 'x') << noSurvey << true;
}

// The file is checked before the graphics question; a file that cannot be
// used is said why and the open dialog comes back where it was, until a
// usable file is chosen or the dialog is cancelled.
void tst_verrant::unusableFileIsReportedAndTheDialogComesBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, thenGoodFile);
    QTemporaryDir dir;
    // The wrong file goes into a folder of its own. If both files lay side by side, the check of
    // the second dialog's initial folder could not tell whether the dialog had followed the wrong
    // file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("falsch")));
    const QString wrong = dir.filePath(QStringLiteral("falsch/TEAM1.jpg"));
    QVERIFY(testsupport::WriteFile(wrong, bytes));
    const QString good = WriteTeam(dir, 2, {AllAnswers(1), AllAnswers(2)});

    ScriptedPrompter prompter;
    // The message about the wrong file has to be acknowledged before the open dialog returns, so
    // the script holds that answer between the two file choices.
    prompter.chooseFile(wrong).acknowledge();
    if (thenGoodFile)
        prompter.chooseFile(good).answer(Button::No);
    else
        prompter.cancelFile();
    Tverrantfrm w;
    w.show();
    // Waits for the script instead of the size field, because in the cancelled rows the field
    // stays empty for good.
    QTRY_VERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    // The full list of texts is compared, so the graphics question may appear only after a usable
    // file, and not once for the file that was refused.
    QStringList said{QStringLiteral("Datei lässt sich nicht öffnen\n\n") + reason.arg(wrong)};
    if (thenGoodFile)
        said << QStringLiteral("Sollen die Grafiken abgespeichert werden?");
    QCOMPARE(prompter.texts(), said);
    // The dialog again, in the wrong file's folder, for team files.
    const auto &again = prompter.asked()[2];
    // Entry 0 is the first open dialog, entry 1 the message and entry 2 the dialog that came back.
    // It proposes TEAM.dat again, not the name of the file that was refused.
    QCOMPARE(again.kind, ScriptedPrompter::Kind::Open);
    QCOMPARE(QDir(again.file.initialFolder), QDir(dir.filePath(QStringLiteral("falsch"))));
    QCOMPARE(again.file.fileName, QStringLiteral("TEAM.dat"));
    QVERIFY(again.file.filter.startsWith(QStringLiteral("Teamdateien (*.dat)")));
    QVERIFY(again.file.mustExist);
    if (!thenGoodFile) {
        // Cancelling the second dialog ends the program just as cancelling the first does. The
        // empty size field shows that nothing of the refused file reached the window.
        QTRY_VERIFY(!w.isVisible());
        QVERIFY(w.Edit1->text().isEmpty());
        return;
    }
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));
    QCOMPARE(teamGLOBAL::teamFileName, good);
    QVERIFY(w.isVisible());
    w.close();
}

void tst_verrant::damagedAnswers_data() { testsupport::AddDamagedTeamRows(); }

void tst_verrant::damagedAnswers()
{
    QFETCH(qint32, value);
    QFETCH(int, member);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    // Three members are stored but the count written below is 2, so damage in member 3 lies
    // outside the team, while damage in member 1 or 2 lies inside it.
    QList<QList<int>> answers{AllAnswers(2), AllAnswers(1), AllAnswers(0)};
    // Slots count from 1 and the list from 0, so index 31 is slot 32, the last one. A check that
    // stopped one slot early would miss it.
    answers[member - 1][31] = value;  // slot 32
    const QString path = WriteTeam(dir, 2, answers);
    QVERIFY(!path.isEmpty());

    ScriptedPrompter prompter;
    prompter.chooseFile(path);
    // A refused file brings a message and then the open dialog again, which has to be cancelled or
    // start-up would go on asking. An accepted file leads straight to the graphics question.
    if (refused)
        prompter.acknowledge().cancelFile();
    else
        prompter.answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_VERIFY(prompter.scriptDone());
    QVERIFY(prompter.surprises().isEmpty());
    if (refused) {
        QTRY_VERIFY(!w.isVisible());
        // The dialogs that follow the message add no text of their own, so the refusal is the last
        // text on record.
        QCOMPARE(prompter.texts().constLast(),
                 QStringLiteral("Datei lässt sich nicht öffnen\n\nDie Datei „%1“ enthält keine gültige "
                                "Quillon-Ermittlung.")
                     .arg(path));
        return;
    }
    QVERIFY(w.isVisible());
    QCOMPARE(w.Edit1->text(), QStringLiteral("2"));
    w.close();
}

void tst_verrant::cancellingTheOpenDialogEndsTheProgram()
{
    ScriptedPrompter prompter;
    prompter.cancelFile();
    Tverrantfrm w;
    w.show();
    QTRY_VERIFY(prompter.scriptDone());
    // The window closes from within start-up, some time after the last answer was taken, so this
    // has to wait as well.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(prompter.asked().size(), 1);  // nothing asked after the dialog
    QVERIFY(teamGLOBAL::teamFileName.isEmpty());
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_verrant::startUpRunsWhenActivationNeverComes()
{
    // A window system that refuses to activate the window (focus-stealing
    // prevention) stands in here as a filter that swallows the activation.
    struct SwallowActivation : QObject {
        // Returning true ends the event's delivery, so the window itself does not get it. All
        // other events pass, and start-up has to be set off by something else than activation.
        bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::WindowActivate; }
    } swallow;
    QTemporaryDir dir;
    const QString path = WriteTeam(dir, 2, {AllAnswers(1), AllAnswers(1)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    // The filter must be in place before show(), or the first activation could slip through and
    // the test would prove nothing.
    w.installEventFilter(&swallow);
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));
    QVERIFY(prompter.scriptDone());
    QVERIFY(!w.Button3->isVisible());
    w.close();
}

void tst_verrant::onlyTheUsedViewButtonLosesBold()
{
    QTemporaryDir dir;
    // The three members answer 1, 2 and 0 throughout, which gives 8, 16 and 0 in each dimension.
    // Opening the wrong member's chart would therefore show in the diamond.
    const QString path = WriteTeam(dir, 3, {AllAnswers(1), AllAnswers(2), AllAnswers(0)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("3"));

    Points diamond;
    {
        // The closer has to exist before the click, because handled() is asked right after it: the
        // chart opens and closes while mouseClick is still running. The points are copied out,
        // since the chart's series may be gone once its window closes.
        ChartCloser closer([&](Tverrant1frm *chart) { diamond = SeriesOf(chart, 23)->points(); });
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY(closer.handled());
    }
    // Eight statements answered with 2 make 16 in each dimension, so this edge runs from 16 on one
    // axis to 16 on the other.
    QCOMPARE(diamond, (Points{{0, 16}, {16, 0}}));  // member 2's answers, all 2
    QVERIFY(IsBold(w.Button1));
    QVERIFY(!IsBold(w.Button2));
    QVERIFY(IsBold(w.Button3));
    QVERIFY(IsBold(w.Button13));

    {
        ChartCloser closer({});
        // Opening the team's chart must change the team button alone; member 1, whose answers went
        // into the average, still counts as not looked at.
        QTest::mouseClick(w.Button13, Qt::LeftButton);
        QVERIFY(closer.handled());
    }
    QVERIFY(IsBold(w.Button1));
    QVERIFY(!IsBold(w.Button13));
    // After the team view the focus waits on "S&chließen", its frame showing.
    QTRY_VERIFY(FocusFrameOn(w, w.button_ende));
    w.close();
}

void tst_verrant::accessibleNamesAndDescriptions()
{
    QTemporaryDir dir;
    const QString path = WriteTeam(dir, 3, {AllAnswers(1), AllAnswers(2), AllAnswers(0)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("3"));

    // The team size field has no caption of its own beside the label.
    QCOMPARE(Heard(w.Edit1, QAccessible::Name), QStringLiteral("Anzahl der Teammitglieder"));
    QCOMPARE(Heard(w.Edit1, QAccessible::Value), QStringLiteral("3"));
    // Whose view a member button opens, and whether it was looked at.
    const QString fresh = QStringLiteral("Grafik noch nicht angesehen");
    const QString seen = QStringLiteral("Grafik bereits angesehen");
    const QString m1 = QStringLiteral("M1, ");
    const QString m2 = QStringLiteral("M2, ");
    const QString m3 = QStringLiteral("M3, ");
    // A member's description starts with the name, while the team's button has only the state, as
    // there is no single name to give.
    QCOMPARE(ViewDescriptions(w), (QStringList{m1 + fresh, m2 + fresh, m3 + fresh, fresh}));
    QCOMPARE(Heard(w.Button2, QAccessible::Name), QStringLiteral("Teammitglied 2"));

    {
        ChartCloser closer({});
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY(closer.handled());
    }
    // Only member 2's entry may change. The same holds after the team view below, where the "seen"
    // of member 2 also has to last.
    QCOMPARE(ViewDescriptions(w), (QStringList{m1 + fresh, m2 + seen, m3 + fresh, fresh}));
    {
        ChartCloser closer({});
        QTest::mouseClick(w.Button13, Qt::LeftButton);
        QVERIFY(closer.handled());
    }
    QCOMPARE(ViewDescriptions(w), (QStringList{m1 + fresh, m2 + seen, m3 + fresh, seen}));
    w.close();
}

void tst_verrant::memberNamesBesideTheButtons_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("shown");  // beside Button1..3; empty: label hidden
    const QString none = QStringLiteral("(ohne Namen)");
    QTest::newRow("three names") << 3 << QStringList{"Anna", "Ben", "Clara"} << QStringList{"Anna", "Ben", "Clara"};
    QTest::newRow("umlauts, one without a name")
        << 3 << QStringList{"Jörg Müßig", "", "Zoë"} << QStringList{"Jörg Müßig", none, "Zoë"};
    // The empty string in the expected list stands for a hidden label, here for member 3 of a team
    // of two. A member who exists but has no name gets the placeholder instead, so the two cases
    // stay apart.
    QTest::newRow("only spaces count as none") << 2 << QStringList{"   ", "Ben"} << QStringList{none, "Ben", ""};
    QTest::newRow("one member") << 1 << QStringList{"Anna"} << QStringList{"Anna", "", ""};
    // 40 characters, all a file holds: cut with an ellipsis beside the
    // button, whole on the tooltip and for a screen reader.
    const QString longest = QStringLiteral("MAXIMILIANE-WILHELMINE WÜRZBURGER-WENDEL");
    QTest::newRow("the longest name") << 2 << QStringList{longest, "Ben"} << QStringList{longest, "Ben", ""};
}

// Each member button has the member's name beside it, on its tooltip and
// in what a screen reader says of it.
void tst_verrant::memberNamesBesideTheButtons()
{
    QFETCH(int, count);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, shown);
    QTemporaryDir dir;
    QList<QList<int>> answers;
    // The answers play no part in this test; each member gets the same ones so that the file is
    // complete.
    for (int m = 1; m <= count; ++m)
        answers << AllAnswers(1);
    TeamRecord record;
    record.setCount(count);
    for (int m = 1; m <= count; ++m)
        record.setAnswers(m, answers[m - 1]).setNameFromText(m, stored[m - 1]).setDone(m, 1);
    const QString path = dir.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(record.writeTo(path));
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QString::number(count));

    const QList<std::pair<QPushButton *, QLabel *>> rows{{w.Button1, w.label_name1},
                                                         {w.Button2, w.label_name2},
                                                         {w.Button3, w.label_name3}};
    for (int i = 0; i < rows.size(); ++i) {
        const auto [button, label] = rows[i];
        // An empty expected text means that the member is not in the team. Label and button must
        // then be hidden together, and there is nothing more to compare.
        QCOMPARE(label->isVisible(), !shown[i].isEmpty());
        QCOMPARE(label->isVisible(), button->isVisible());
        if (shown[i].isEmpty())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        // Whether a name fits depends on the font of the machine, so the test measures it instead
        // of fixing which row is cut. Even the longest name may fit with a narrow font.
        if (metrics.horizontalAdvance(shown[i]) <= label->width()) {
            QCOMPARE(label->text(), shown[i]);
        } else {
            QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
            // Without its last character, the ellipsis, the label must be the beginning of the
            // name: a label "Maxi…" has to come from a name that starts with "Maxi".
            QVERIFY(shown[i].startsWith(label->text().chopped(1)));
        }
        QVERIFY(metrics.horizontalAdvance(label->text()) <= label->width());
        // The tooltips and the description below carry the whole name even when the label is cut,
        // as they are the places left to learn it.
        QCOMPARE(label->toolTip(), shown[i]);
        QCOMPARE(button->toolTip(), shown[i]);
        QCOMPARE(Heard(button, QAccessible::Description), shown[i] + QStringLiteral(", Grafik noch nicht angesehen"));
        // Level with its button, in the room between the buttons and the logo.
        QCOMPARE(label->geometry().center().y(), button->geometry().center().y());
        QVERIFY(label->geometry().left() > button->geometry().right());
        QVERIFY(label->geometry().right() < w.Image1->geometry().left());
    }
    w.close();
}

// "Namen ausblenden" puts "Teammitglied n" where the names were, beside the
// buttons and in what a screen reader hears, and brings them back.
void tst_verrant::namesHiddenAndShownAgain()
{
    QTemporaryDir dir;
    const QStringList stored{"Anna", "Ben", "Clara"};
    TeamRecord record;
    record.setCount(3);
    for (int m = 1; m <= 3; ++m)
        record.setAnswers(m, AllAnswers(1)).setNameFromText(m, stored[m - 1]).setDone(m, 1);
    const QString path = dir.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(record.writeTo(path));
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("3"));
    QVERIFY(!w.namesHiddenBox->isChecked());
    const QList<QLabel *> labels{w.label_name1, w.label_name2, w.label_name3};
    const QList<QPushButton *> buttons{w.Button1, w.Button2, w.Button3};
    // Each pass presses Alt+A once and so toggles the box; the loop's value is the state expected
    // after that press. The second pass shows that the stored names come back and were not
    // overwritten.
    for (const bool hidden : {true, false}) {
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        // The key press goes to the window, not to the box, so it must find its way there as a
        // shortcut. The wait allows for a delay on that way.
        QTRY_COMPARE(w.namesHiddenBox->isChecked(), hidden);
        QCOMPARE(teamGLOBAL::NamesHidden(), hidden);
        for (int m = 1; m <= 3; ++m) {
            const QString shown = hidden ? QStringLiteral("Teammitglied %1").arg(m) : stored[m - 1];
            QCOMPARE(labels[m - 1]->text(), shown);
            QCOMPARE(buttons[m - 1]->toolTip(), shown);
            // The function that hands out names must agree with the widgets, while the record
            // itself keeps the stored name.
            QCOMPARE(teamGLOBAL::ShownMemberName(teamGLOBAL::teamData.member(m)), shown);
        }
    }
    w.close();
}

void tst_verrant::namesTheOpenFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("usual name") << "TEAM.dat";
    QTest::newRow("team's own name") << "Vertrieb Nord 2026.dat";
    // Eight times "Workshop-" is 72 characters, and "Ende.dat" makes it 80, meant to be wider than
    // the label.
    QTest::newRow("longer than the room") << QStringLiteral("Workshop-").repeated(8) + QStringLiteral("Ende.dat");
}

// Under the buttons the open file's name, cut to the room there, with the
// whole path in its tooltip; the caption stays as designed. The next start
// proposes that file in the open dialog.
void tst_verrant::namesTheOpenFile()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString written = WriteTeam(dir, 2, {AllAnswers(1), AllAnswers(2)});
    const QString path = dir.filePath(fileName);
    // The file is written as TEAM.dat and renamed where the row asks for another name. In the
    // first row both paths are equal and the rename is skipped, since renaming a file to itself
    // would fail.
    QVERIFY(written == path || QFile::rename(written, path));
    for (int start = 1; start <= 2; ++start) {
        // The reset makes the second pass a fresh program start. What proposes the file then must
        // have been kept outside the program state, or it would be lost here.
        teamGLOBAL::ResetProgramState();
        ScriptedPrompter prompter;
        prompter.chooseFile(path).answer(Button::No);
        Tverrantfrm w;
        w.show();
        QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));
        const auto &open = prompter.asked().at(0);
        QCOMPARE(open.kind, ScriptedPrompter::Kind::Open);
        // The first start here knows no earlier file in this folder.
        if (start == 2) {
            QCOMPARE(open.file.fileName, fileName);
            // Canonical paths are compared because the temporary folder may be reached through a
            // symbolic link, which would make two names of one folder look different.
            QCOMPARE(QDir(open.file.initialFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
        }

        const QString note = QStringLiteral("Datei: ") + fileName;
        QLabel *const label = w.label_datei;
        QVERIFY(label->isVisible());
        const QFontMetrics metrics = label->fontMetrics();
        QVERIFY(metrics.horizontalAdvance(label->text()) <= label->width());
        if (metrics.horizontalAdvance(note) <= label->width()) {
            QCOMPARE(label->text(), note);
        } else {
            // Here the ellipsis may stand anywhere but at the end, because the ending ".dat" has
            // to stay readable. The member names above are cut at the end instead.
            QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
            QVERIFY(label->text().endsWith(QStringLiteral(".dat")));
        }
        QCOMPARE(label->toolTip(), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        QCOMPARE(label->accessibleName(), note);
        // Under the buttons, above the footer, clear of every other control.
        QVERIFY(label->geometry().top() > w.Button13->geometry().bottom());
        QVERIFY(label->geometry().bottom() < w.Label3->geometry().top());
        // Direct children of one parent share its coordinates, so their rectangles can be compared
        // as they are. Hidden controls are skipped, like Button3 in this team of two, since they
        // may share the room.
        for (QWidget *other : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(other == label || !other->isVisible() || !other->geometry().intersects(label->geometry()),
                     qPrintable(other->objectName()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillon: Auswertung Orvane"));
        w.close();
    }
}

void tst_verrant::enterPressesTheFocusedButton()
{
    QTemporaryDir dir;
    const QString path = WriteTeam(dir, 2, {AllAnswers(1), AllAnswers(2)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));
    // The first focus is on "Teammitglied 1", its frame showing at once.
    QTRY_VERIFY(FocusFrameOn(w, w.Button1));

    // Enter on the read-only team size does nothing.
    w.Edit1->setFocus();
    // The field takes no focus from Tab or a click, so the test has to set it from code. Enter
    // must then neither close the window nor open a chart.
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    QVERIFY(w.isVisible());

    // Enter and the keypad's Enter press the focused view button.
    const QList<std::pair<QPushButton *, Qt::KeyboardModifiers>> presses{{w.Button1, Qt::NoModifier},
                                                                         {w.Button2, Qt::KeypadModifier}};
    // Qt reports the two keys differently: the main one as Key_Return, the keypad's as Key_Enter
    // with the keypad modifier. A window that handles just one of them would fail one of the two
    // passes.
    for (const auto &[button, modifiers] : presses) {
        button->setFocus();
        // A new closer for each pass, made before the key press, because the chart opens and
        // closes within that press.
        ChartCloser closer({});
        QTest::keyClick(button, modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, modifiers);
        QVERIFY2(closer.handled(), qPrintable(button->text()));
        QVERIFY(!IsBold(button));
    }
    // Back from a chart window, the focus frame is on "Teammitglied 1" again.
    QTRY_VERIFY(FocusFrameOn(w, w.Button1));

    // Enter on "S&chließen" ends the program.
    w.button_ende->setFocus();
    // No chart and no question follow here, so the window must be hidden as soon as the key press
    // returns.
    QTest::keyClick(w.button_ende, Qt::Key_Return);
    QVERIFY(!w.isVisible());
}

void tst_verrant::smallWindowScrollsToEveryControl()
{
    QTemporaryDir dir;
    const QString path = WriteTeam(dir, 3, {AllAnswers(1), AllAnswers(2), AllAnswers(0)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("3"));
    // The available area leaves out taskbars and the like, so the window has to start no larger
    // than the room it really has.
    const QRect available = w.screen()->availableGeometry();
    QVERIFY(w.width() <= available.width() && w.height() <= available.height());

    // As on a screen far smaller than the design: every control can still
    // be scrolled into view.
    w.setFixedSize(300, 200);
    // At 300 by 200 the design cannot fit: the logo reaches to x = 404 + 137 = 541 and the footer
    // starts at y = 298. Without a scroll area these controls would be out of reach.
    auto *scroll = w.findChild<QScrollArea *>();
    QVERIFY(scroll);
    const QList<QWidget *> controls{w.Edit1,    w.Button1,     w.Button2, w.Button3,
                                    w.Button13, w.button_ende, w.Image1,  w.Label3};
    for (QWidget *control : controls) {
        scroll->ensureWidgetVisible(control, 0, 0);
        const QRect onViewport(control->mapTo(scroll->viewport(), QPoint()), control->size());
        // Overlap is enough, as a control may be wider than the small viewport and could then not
        // lie fully inside it.
        QVERIFY2(scroll->viewport()->rect().intersects(onViewport), qPrintable(control->objectName()));
    }
    w.close();
}

void tst_verrant::emptyTeamShowsAnEmptyTeamDiamond()
{
    QTemporaryDir dir;
    // Member 1 has the highest answers, but the count of 0 puts them outside the team. If they
    // were counted, the edges would lie at 16 instead of 0.
    const QString path = WriteTeam(dir, 0, {AllAnswers(2)});
    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::No);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("0"));

    QList<Points> edges;
    int tickCount = 0;
    {
        ChartCloser closer([&](Tverrant1frm *chart) {
            // Series 23 to 26 hold the four edges of the diamond. They are copied while the chart
            // is open and compared after it has closed, so that a failed comparison does not leave
            // the window open.
            for (int n = 23; n <= 26; ++n)
                edges << SeriesOf(chart, n)->points();
            tickCount = SeriesOf(chart, 3)->count();
        });
        QTest::mouseClick(w.Button13, Qt::LeftButton);
        QVERIFY(closer.handled());
        QVERIFY(closer.drawn());
    }
    // With all scores 0 each edge shrinks to a single point, yet it keeps its two entries and the
    // chart is still drawn. The series read into tickCount must not run empty either.
    for (const Points &edge : std::as_const(edges))
        QCOMPARE(edge, (Points{{0, 0}, {0, 0}}));
    QCOMPARE(tickCount, 2);
    w.close();
}

void tst_verrant::surveyRoadEndToEnd()
{
    QTemporaryDir dir;
    // Member 1: Dauer 16, Nähe 8, Wechsel 4, Distanz 12; member 2: 7, 3, 9, 5.
    // The team: 23/2, 11/2, 13/2, 17/2 with the remainders dropped.
    const QString path = WriteTeam(dir, 2, {AnswersWithSums({16, 8, 4, 12}), AnswersWithSums({7, 3, 9, 5})},
                                   {QStringLiteral("Anna"), QStringLiteral("Jörg")});
    QVERIFY(!path.isEmpty());
    // The full record is written whatever the count, so a team of two takes the same 2116 bytes
    // that the length check of the open dialog asks for.
    QCOMPARE(QFileInfo(path).size(), 2116);

    ScriptedPrompter prompter;
    prompter.chooseFile(path).answer(Button::Yes);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("2"));
    QVERIFY(w.Button1->isVisible());
    QVERIFY(w.Button2->isVisible());
    QVERIFY(!w.Button3->isVisible());
    QVERIFY(w.Button13->isVisible());

    // Each view is given with the scores, the picture's name and the window title it must produce.
    // The scores stand in the order Dauer, Nähe, Wechsel, Distanz, and the team's are the halved
    // sums worked out above.
    const struct {
        QPushButton *button;
        std::array<int, 4> scores;
        QString file;
        QString caption;
    } views[] = {
        {w.Button1,
         {16, 8, 4, 12},
         QStringLiteral("TEAM1.jpg"),
         QStringLiteral("Quillon: Auswertung Orvane   Teammitglied: Anna")},
        {w.Button13,
         {11, 5, 6, 8},
         QStringLiteral("TEAM-gesamt.jpg"),
         QStringLiteral("Quillon: Auswertung Orvane   Team")},
    };
    for (const auto &view : views) {
        DiamondPlaces places;
        QString caption;
        {
            // The places to probe are taken while the chart is open, because they depend on its
            // layout and size at that moment. The picture is read only after the window has
            // closed.
            ChartCloser closer([&](Tverrant1frm *chart) {
                places = PlacesOfDiamond(chart, view.scores);
                caption = chart->windowTitle();
            });
            QTest::mouseClick(view.button, Qt::LeftButton);
            QVERIFY(closer.handled());
            QVERIFY(closer.drawn());
        }
        QCOMPARE(caption, view.caption);

        QFile file(dir.filePath(view.file));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(view.file));
        const QByteArray bytes = file.readAll();
        const JpegHeader header = ParseJpeg(bytes);
        QVERIFY2(header.valid, qPrintable(header.problem));
        // 0xC0 is the marker of a baseline JPEG frame; a progressive picture would carry 0xC2.
        QCOMPARE(header.frameMarker, 0xC0);
        QCOMPARE(QSize(header.width, header.height), places.pictureSize);
        QImage picture;
        QVERIFY(picture.loadFromData(bytes, "JPEG"));
        // JPEG blurs thin lines, so navy may lie a little beside the computed place. The reach
        // grows with the screen's pixel ratio: 2 pixels at 1, and 3 at 1.5.
        for (const QPoint &at : std::as_const(places.on))
            QVERIFY2(NavyNear(picture, at, qCeil(2 * places.ratio)), qPrintable(view.file));
        // These places must be free of navy, with a smaller reach so that a nearby line is not
        // taken for a hit. They catch a diamond drawn for other scores, which the first loop alone
        // could miss.
        for (const QPoint &at : std::as_const(places.off))
            QVERIFY2(!NavyNear(picture, at, 1), qPrintable(view.file));
    }
    // The full listing shows that a picture is saved just for the views that were opened. Member
    // 2's chart was not, so there is no TEAM2.jpg, and no temporary file may be left either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("TEAM-gesamt.jpg"), QStringLiteral("TEAM.dat"), QStringLiteral("TEAM1.jpg")}));
    QVERIFY(prompter.surprises().isEmpty());
    QVERIFY(w.isVisible());
    w.button_ende->click();
    QVERIFY(!w.isVisible());
}

void tst_verrant::schliessenEndsTheProgram()
{
    QTemporaryDir dir;
    const QString path = WriteTeam(dir, 1, {AllAnswers(1)});
    // The bytes are read before the program starts, to be compared with the file after it has
    // ended. Should this read fail, the empty result would differ from the file and the comparison
    // at the end would fail.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ScriptedPrompter prompter;
    // The graphics are wanted here, so even with saving switched on, closing without having opened
    // a chart must not ask or write anything into the data file.
    prompter.chooseFile(path).answer(Button::Yes);
    Tverrantfrm w;
    w.show();
    QTRY_COMPARE(w.Edit1->text(), QStringLiteral("1"));
    QCOMPARE(w.button_ende->text(), QStringLiteral("S&chließen"));
    QTest::mouseClick(w.button_ende, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(prompter.asked().size(), 2);  // no question on the way out
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);  // the data file is never written
}

// The tests need real widgets, so this main function creates a QApplication, unlike the one of the
// scoring test, which runs without a display.
QTEST_MAIN(tst_verrant)
#include "tst_verrant.moc"
