// Where Quillon's dialogs look for team files and what they propose, the
// file shown in the main window, and a recovery copy offered at start.
// The user's home, settings and state are folders of this test.
#include "quillontest.h"
#include "recovery.h"
#include "scriptedprompter.h"
#include "teamfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>

using namespace quillontest;
using platform::Button;
using testsupport::ScriptedPrompter;

Q_DECLARE_METATYPE(platform::Button)

namespace {

const QString kNewSurvey = QStringLiteral("Neue Quillon-Ermittlung?");
const QString kQuitUnsaved =
    QStringLiteral("Programm beenden ohne zu speichern? Zum Speichern bitte Button \"Beenden\" benutzen");

// What the user does in a run: begins a new survey and presses "B&eenden",
// or answers "&Nein" to continue a saved one.
enum class Action { NewSave, Continue };

}  // namespace

Q_DECLARE_METATYPE(Action)

class tst_surveyfiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogStartsInTheLastFolder_data();
    void dialogStartsInTheLastFolder();
    void afterARestart_data();
    void afterARestart();
    void windowShowsTheSurveysFile_data();
    void windowShowsTheSurveysFile();
    void leftCopyRestoredOnYes();
    void leftCopyDroppedOnNo();
    void memberTakenOverKeepsACopy_data();
    void memberTakenOverKeepsACopy();
    void quitWithoutSavingDropsTheCopy_data();
    void quitWithoutSavingDropsTheCopy();
    void refusedCopyFolderIsToldOnce();

private:
    QString Home(const QString &relative = {}) const { return QDir(m_home.path()).filePath(relative); }
    void Make(const QString &folder, const QStringList &files = {}) const;
    // One run up to its first file dialog, which is cancelled; the asked
    // dialog's settings in `dialog`.
    void FirstDialog(Action action, platform::FileDialogSettings *dialog);
    // A copy left by a run that ended without saving.
    QString LeaveCopy(const TeamRecord &team, const QString &originalFile);

    QTemporaryDir m_home;
};

void tst_surveyfiles::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void tst_surveyfiles::init()
{
    ResetState();
    for (const QString &folder : QDir(m_home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QVERIFY(QDir(Home(folder)).removeRecursively() || QFile::remove(Home(folder)));
    QDir(recovery::RecoveryFolder()).removeRecursively();
    QFile::remove(recovery::RecoveryFolder());  // where a test put a file in its place
    // The settings file is cached per process; the key is overwritten instead.
    QSettings(QStringLiteral("Orvane"), QStringLiteral("Quillon")).clear();
    Make(QStringLiteral("Documents"));
}

void tst_surveyfiles::cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

void tst_surveyfiles::Make(const QString &folder, const QStringList &files) const
{
    QVERIFY(QDir().mkpath(Home(folder)));
    for (const QString &file : files)
        QVERIFY(TeamRecord().setCount(1).writeTo(QDir(Home(folder)).filePath(file)));
}

void tst_surveyfiles::FirstDialog(Action action, platform::FileDialogSettings *dialog)
{
    ScriptedPrompter prompter;
    {
        Tteam0frm window;
        if (action == Action::NewSave) {
            prompter.answer(Button::Yes).cancelFile().answer(Button::Yes);  // quit unsaved
            window.show();
            QTRY_COMPARE(prompter.asked().size(), 1);
            window.BitBtn1->click();
        } else {
            prompter.answer(Button::No).cancelFile();
            window.show();
        }
        QTRY_VERIFY(prompter.scriptDone());
        QTRY_VERIFY(!window.isVisible());
    }
    for (const ScriptedPrompter::Asked &asked : prompter.asked())
        if (asked.kind == ScriptedPrompter::Kind::Open || asked.kind == ScriptedPrompter::Kind::Save) {
            *dialog = asked.file;
            return;
        }
    QFAIL("no file dialog");
}

namespace {
// When a copy was left, as the restore question gives it.
QString WrittenAt(const QString &copy)
{
    return QLocale(QLocale::German, QLocale::Germany)
        .toString(QFileInfo(copy).lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
}
}  // namespace

QString tst_surveyfiles::LeaveCopy(const TeamRecord &team, const QString &originalFile)
{
    teamGLOBAL::TTeamData record{};
    std::memcpy(&record, team.bytes().constData(), sizeof record);
    recovery::RecoveryCopy copy;  // ends without Remove(), as a killed run does
    if (!copy.Write(record, originalFile))
        return {};
    return copy.fileName();
}

void tst_surveyfiles::dialogStartsInTheLastFolder_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("lastFolder");  // empty: no team file used yet
    QTest::addColumn<QStringList>("filesThere");
    QTest::addColumn<QString>("expectedFolder");
    QTest::addColumn<QString>("expectedName");

    const QString documents = QStringLiteral("Documents");
    const QString workshop = QStringLiteral("Workshop");
    const QString team = QStringLiteral("TEAM.dat");
    QTest::newRow("new save, first run") << Action::NewSave << QString() << QStringList() << documents << team;
    QTest::newRow("new save, TEAM.dat taken")
        << Action::NewSave << QString() << QStringList{team} << documents << QStringLiteral("TEAM-2.dat");
    QTest::newRow("new save, last file in a workshop folder")
        << Action::NewSave << workshop << QStringList{team, QStringLiteral("TEAM-2.dat")} << workshop
        << QStringLiteral("TEAM-3.dat");
    QTest::newRow("continue, first run") << Action::Continue << QString() << QStringList() << documents << team;
    QTest::newRow("continue, last file in a workshop folder")
        << Action::Continue << workshop << QStringList{team} << workshop << team;
}

void tst_surveyfiles::dialogStartsInTheLastFolder()
{
    QFETCH(Action, action);
    QFETCH(QString, lastFolder);
    QFETCH(QStringList, filesThere);
    QFETCH(QString, expectedFolder);
    QFETCH(QString, expectedName);

    Make(lastFolder.isEmpty() ? QStringLiteral("Documents") : lastFolder, filesThere);
    if (!lastFolder.isEmpty())
        platform::RememberTeamFile(QDir(Home(lastFolder)).filePath(QStringLiteral("Team Süd.dat")));

    platform::FileDialogSettings dialog;
    FirstDialog(action, &dialog);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialog.initialFolder, Home(expectedFolder));
    QCOMPARE(dialog.fileName, expectedName);
    QCOMPARE(dialog.filter.split(QStringLiteral(";;")).constFirst(), QStringLiteral("Teamdateien (*.dat)"));
    QCOMPARE(dialog.mustExist, action == Action::Continue);
}

void tst_surveyfiles::afterARestart_data()
{
    QTest::addColumn<Action>("firstRun");
    QTest::addColumn<Action>("nextRun");
    for (const Action first : {Action::NewSave, Action::Continue})
        for (const Action next : {Action::NewSave, Action::Continue})
            QTest::addRow("%s, then %s", first == Action::NewSave ? "saved new" : "continued",
                          next == Action::NewSave ? "new save" : "continue")
                << first << next;
}

// The folder of the file one run saved or continued is where the next run's
// dialogs start, whichever the next run does.
void tst_surveyfiles::afterARestart()
{
    QFETCH(Action, firstRun);
    QFETCH(Action, nextRun);
    Make(QStringLiteral("Workshop"));
    const QString file = Home(QStringLiteral("Workshop/Team Süd.dat"));
    {
        ScriptedPrompter prompter;
        Tteam0frm window;
        if (firstRun == Action::NewSave) {
            prompter.answer(Button::Yes).chooseFile(file);
            window.show();
            QTRY_COMPARE(prompter.asked().size(), 1);
            window.BitBtn1->click();
        } else {
            QVERIFY(TeamRecord().setCount(2).writeTo(file));
            prompter.answer(Button::No).chooseFile(file).answer(Button::Yes);
            window.show();
            QTRY_COMPARE(window.Edit1->text(), QStringLiteral("2"));
            window.close();
        }
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(prompter.surprises().isEmpty());
        QVERIFY(QFile::exists(file));
    }
    ResetState();
    platform::FileDialogSettings dialog;
    FirstDialog(nextRun, &dialog);
    QCOMPARE(dialog.initialFolder, Home(QStringLiteral("Workshop")));
}

// The file's name and folder under the buttons; a name with a character
// that would turn the text around it (U+202E) or hide itself shows that
// character as U+FFFD, in the label, its tooltip and what it tells.
void tst_surveyfiles::windowShowsTheSurveysFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("Team Süd.dat") << QStringLiteral("Team Süd.dat");
    QTest::newRow("right-to-left override")
        << QStringLiteral("Team\u202Etad.txt.dat") << QStringLiteral("Team\uFFFDtad.txt.dat");
    QTest::newRow("zero-width space") << QStringLiteral("Te\u200Bam.dat") << QStringLiteral("Te\uFFFDam.dat");
}

void tst_surveyfiles::windowShowsTheSurveysFile()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    Make(QStringLiteral("Workshop"));
    const QString file = Home(QStringLiteral("Workshop/") + name);
    QVERIFY(TeamRecord().setCount(2).writeTo(file));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(file).answer(Button::Yes);
    Tteam0frm window;
    QVERIFY(!window.FileLabel->isVisibleTo(&window));  // nothing known yet
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QStringLiteral("2"));

    QVERIFY(window.FileLabel->isVisible());
    QCOMPARE(window.FileLabel->text(),
             QStringLiteral("Datei: %1\nOrdner: %2").arg(shown, Home(QStringLiteral("Workshop"))));
    QCOMPARE(window.FileLabel->accessibleDescription(),
             QStringLiteral("%1 im Ordner %2").arg(shown, Home(QStringLiteral("Workshop"))));
    QCOMPARE(window.FileLabel->toolTip(), Home(QStringLiteral("Workshop/") + shown));
    // Inside the window, clear of the buttons.
    const QRect place(window.FileLabel->mapTo(&window, QPoint()), window.FileLabel->size());
    QVERIFY(window.rect().contains(place));
    for (QWidget *button : {window.button3, window.BitBtn1, window.BitBtn2})
        QVERIFY(!place.intersects(QRect(button->mapTo(&window, QPoint()), button->size())));
    window.close();
}

void tst_surveyfiles::leftCopyRestoredOnYes()
{
    Make(QStringLiteral("Workshop"));
    const QString original = Home(QStringLiteral("Workshop/Team Süd.dat"));
    TeamRecord team;
    team.setCount(3)
        .setAnswers(1, testsupport::AllAnswers(2))
        .setNameFromText(1, QStringLiteral("Anna"))
        .setDone(1, 1)
        .setAnswers(2, testsupport::AllAnswers(0))
        .setNameFromText(2, QStringLiteral("Jörg"))
        .setDone(2, 1);
    // The survey was continued from its file, as saved after the first member.
    QVERIFY(TeamRecord(team).setCount(3).setDone(2, 0).writeTo(original));
    const QString copy = LeaveCopy(team, original);
    QVERIFY(!copy.isEmpty());

    ScriptedPrompter prompter;
    prompter.answer(Button::Yes).chooseFile(original);
    Tteam0frm window;
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QStringLiteral("3"));
    const ScriptedPrompter::Asked &question = prompter.asked().constFirst();
    // Which team: its file, when it was left and who is done, by name.
    QCOMPARE(question.text,
             QStringLiteral("Eine nicht gespeicherte Ermittlung wiederherstellen?\n"
                            "Datei: Team Süd.dat im Ordner %1\n"
                            "Stand: %2\n"
                            "Fertig: 2 von 3 Teammitgliedern, Teammitglied 1 (Anna), "
                            "Teammitglied 2 (Jörg)")
                 .arg(Home(QStringLiteral("Workshop")), WrittenAt(copy)));
    QCOMPARE(question.buttons, (QList<Button>{Button::Yes, Button::No}));
    QCOMPARE(question.safe, Button::Yes);  // Enter and Escape restore
    QVERIFY(!window.Edit1->isEnabled());
    QVERIFY(platform::HasOkLook(window.button1));
    QVERIFY(platform::HasOkLook(window.button2));
    QVERIFY(!platform::HasOkLook(window.button3));
    QVERIFY(window.FileLabel->text().startsWith(QStringLiteral("Datei: Team Süd.dat\n")));
    // Who is who, without opening anyone's answers.
    QCOMPARE(window.NameLabel1->text(), QStringLiteral("Anna"));
    QCOMPARE(window.NameLabel2->text(), QStringLiteral("Jörg"));
    QVERIFY(window.NameLabel1->isVisible() && window.NameLabel2->isVisible());
    QVERIFY(!window.NameLabel3->isVisible());

    window.BitBtn1->click();
    QTRY_VERIFY(!window.isVisible());
    const platform::FileDialogSettings &save = prompter.asked().constLast().file;
    QCOMPARE(save.fileName, original);
    QCOMPARE(save.initialFolder, Home(QStringLiteral("Workshop")));
    QCOMPARE(FileBytes(original), team.bytes());
    QVERIFY(!QFile::exists(copy));
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_surveyfiles::leftCopyDroppedOnNo()
{
    const QString copy = LeaveCopy(TeamRecord().setCount(1).setDone(1, 1), QString());
    QVERIFY(!copy.isEmpty());
    const QString written = WrittenAt(copy);  // before the copy goes
    ScriptedPrompter prompter;
    prompter.answer(Button::No).answer(Button::Cancel);
    Tteam0frm window;
    window.show();
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(prompter.texts().size(), 2);
    QCOMPARE(prompter.texts().constFirst(),
             QStringLiteral("Eine nicht gespeicherte Ermittlung wiederherstellen?\n"
                            "Datei: keine, neue Ermittlung\n"
                            "Stand: %1\n"
                            "Fertig: 1 von 1 Teammitglied, Teammitglied 1 (ohne Namen)")
                 .arg(written));
    QCOMPARE(prompter.texts().constLast(), kNewSurvey);
    QVERIFY(!QFile::exists(copy));
}

void tst_surveyfiles::memberTakenOverKeepsACopy_data()
{
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("taken over and named") << true;
    QTest::newRow("questionnaire dropped") << false;
}

// A member done again from a continued survey: the copy holds the whole
// team as it is now; a dropped questionnaire changes nothing and writes none.
void tst_surveyfiles::memberTakenOverKeepsACopy()
{
    QFETCH(bool, takenOver);
    Make(QStringLiteral("Workshop"));
    const QString file = Home(QStringLiteral("Workshop/TEAM.dat"));
    QVERIFY(TeamRecord()
                .setCount(2)
                .setAnswers(1, testsupport::AllAnswers(1))
                .setNameFromText(1, QStringLiteral("Anna"))
                .setDone(1, 1)
                .writeTo(file));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(file);
    Tteam0frm window;
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QStringLiteral("2"));

    prompter.answer(Button::Yes);  // Anna is done: her answers are to be seen again
    auto questionnaire = WhenActive<Tteam1frm>(
        [takenOver](Tteam1frm *w) { QTest::mouseClick(takenOver ? w->BitBtn1 : w->BitBtn2, Qt::LeftButton); });
    auto name = NameAs(QStringLiteral("Anna B."));
    QTest::mouseClick(window.button1, Qt::LeftButton);  // returns once the window closed
    QVERIFY(questionnaire->handled());
    QCOMPARE(name->handled(), takenOver);

    const QStringList copies =
        QDir(recovery::RecoveryFolder()).entryList({QStringLiteral("recovery-*.dat")}, QDir::Files);
    QCOMPARE(copies.size(), takenOver ? 1 : 0);
    if (takenOver) {
        // The team is the copy's first record; its data file follows it.
        const TeamRecord copy(
            FileBytes(QDir(recovery::RecoveryFolder()).filePath(copies.constFirst())).left(teamGLOBAL::kRecordSize));
        QCOMPARE(copy.bytes(),
                 QByteArray(reinterpret_cast<const char *>(&teamGLOBAL::teamData), teamGLOBAL::kRecordSize));
        QCOMPARE(copy.name(1), QByteArray("Anna B."));
    }
    prompter.answer(Button::Yes);
    window.close();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(prompter.surprises().isEmpty());
}

void tst_surveyfiles::quitWithoutSavingDropsTheCopy_data()
{
    QTest::addColumn<Button>("answer");
    QTest::newRow("Ja: ends unsaved") << Button::Yes;
    QTest::newRow("Nein: goes on") << Button::No;
}

void tst_surveyfiles::quitWithoutSavingDropsTheCopy()
{
    QFETCH(Button, answer);
    const QString copy = LeaveCopy(TeamRecord().setCount(2).setDone(1, 1), QString());
    ScriptedPrompter prompter;
    prompter.answer(Button::Yes).answer(answer);
    Tteam0frm window;
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QStringLiteral("2"));
    window.close();
    QTRY_VERIFY(prompter.scriptDone());
    QCOMPARE(prompter.texts().constLast(), kQuitUnsaved);
    QCOMPARE(QFile::exists(copy), answer == Button::No);
    QCOMPARE(window.isVisible(), answer == Button::No);
    if (answer == Button::No) {
        prompter.answer(Button::Yes);
        window.close();
    }
}

// No folder of the user's own for the copies: the first member after which
// a copy is due tells why there is none, and no later one tells it again.
void tst_surveyfiles::refusedCopyFolderIsToldOnce()
{
    QVERIFY(QDir().mkpath(QFileInfo(recovery::RecoveryFolder()).absolutePath()));
    QVERIFY(testsupport::WriteFile(recovery::RecoveryFolder(), "kein Ordner"));
    const QString file = Home(QStringLiteral("Documents/TEAM.dat"));
    // Members not done yet, so each opens without the question a finished
    // member's answers are behind.
    TeamRecord team;
    team.setCount(2);
    for (int member = 1; member <= 2; ++member)
        team.setAnswers(member, testsupport::AllAnswers(member));
    QVERIFY(team.writeTo(file));
    ScriptedPrompter prompter;
    prompter.answer(Button::No).chooseFile(file).acknowledge();
    Tteam0frm window;
    window.show();
    QTRY_COMPARE(window.Edit1->text(), QStringLiteral("2"));

    for (QPushButton *button : {window.button1, window.button2}) {
        auto questionnaire = WhenActive<Tteam1frm>([](Tteam1frm *w) { QTest::mouseClick(w->BitBtn1, Qt::LeftButton); });
        auto name = NameAs(QStringLiteral("Anna B."));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(questionnaire->handled());
        QVERIFY(name->handled());
    }
    const QStringList told = prompter.texts().filter(QStringLiteral("Sicherungskopie lässt sich nicht schreiben"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.constFirst().contains(recovery::RecoveryFolder())
                 && told.constFirst().contains(QStringLiteral("in diesem Lauf wird keine Sicherungskopie angelegt")),
             qPrintable(told.constFirst()));
    QCOMPARE(FileBytes(recovery::RecoveryFolder()), QByteArray("kein Ordner"));
    prompter.answer(Button::Yes);
    window.close();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(prompter.surprises().isEmpty());
}

QTEST_MAIN(tst_surveyfiles)
#include "tst_surveyfiles.moc"
