// Nothing lost between members: the real Quillon, driven by keys through
// the X server (xdotool) under the window manager openbox, killed with
// SIGKILL at each step of a survey of three. The next start offers the
// answers given so far, restores them, and saves them byte for byte; a
// second Quillon running beside the first never offers the first one's copy.
#include "files.h"
#include "teamrecord.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

namespace {

constexpr int kWindowTimeoutMs = 20000;
constexpr int kTeamSize = 3;
constexpr int kStatements = 32;
const QString kMainTitle = QStringLiteral("Ermittlung des Quillons Orvane");
const QString kQuestionnaireTitle = QStringLiteral("Ermittlung des Quillons");
const QString kBoxTitle = QStringLiteral("Bestätigung");
const QString kSaveTitle = QStringLiteral("Speichern unter");

QString XDoTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    // Only the line's end goes: the name dialog's caption is all blanks.
    QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (output.endsWith(QLatin1Char('\n')))
        output.chop(1);
    return output;
}

QString ActiveWindowName() { return XDoTool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}); }

// Real key presses, to whatever window has the keyboard.
void Keys(const QStringList &keys)
{
    XDoTool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15")} + keys);
}

void Type(const QString &text)
{
    XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

// The member's answers: every statement gets the same answer, a different
// one per member (0, 1, 2), so the slots do not matter.
int AnswerOf(int member) { return (member - 1) % 3; }
QString NameOf(int member) { return QStringLiteral("Mitglied %1").arg(member); }

// The record after `done` members of a new survey of three.
QByteArray TeamAfter(int done)
{
    testsupport::TeamRecord record;
    record.setCount(kTeamSize);
    for (int member = 1; member <= done; ++member)
        record.setAnswers(member, testsupport::AllAnswers(AnswerOf(member)))
            .setNameFromText(member, NameOf(member))
            .setDone(member, 1);
    return record.bytes();
}

// A Quillon of its own user: home, documents folder, settings and state
// in one temporary folder.
class Quillon {
public:
    explicit Quillon(const QTemporaryDir &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral(".local/state")));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(home.path());
        m_process.start(QStringLiteral(QUILLON_PROGRAM), {});
    }
    ~Quillon()
    {
        if (m_process.state() != QProcess::NotRunning)
            Kill();
    }

    void Kill()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished();
    }
    bool Ended() { return m_process.waitForFinished(kWindowTimeoutMs) && m_process.exitCode() == 0; }

private:
    QProcess m_process;
};

// Waits until `holds`, at most as long as a window may take to come.
bool WaitUntil(const std::function<bool()> &holds)
{
    const QDeadlineTimer deadline(kWindowTimeoutMs);
    while (!holds()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Waits until the window with exactly this name has the keyboard, so that
// keys go where they are meant.
bool WaitForActive(const QString &name)
{
    return WaitUntil([&] { return ActiveWindowName() == name; });
}

bool WaitForActiveOtherThan(const QString &name)
{
    return WaitUntil([&] {
        const QString active = ActiveWindowName();
        return !active.isEmpty() && active != name;
    });
}

// From the main window with the member's button focused: every statement
// answered, "Alles beantwortet", the name typed and confirmed, back in the
// main window. Empty when all went so; otherwise the step that did not
// come, and which window had the keyboard instead.
QString AnswerAsMember(int member)
{
    const auto missed = [](const QString &step) {
        return QStringLiteral("%1; active instead: \"%2\"").arg(step, ActiveWindowName());
    };
    Keys({QStringLiteral("space")});
    if (!WaitForActive(kQuestionnaireTitle))
        return missed(QStringLiteral("no questionnaire"));
    QStringList keys;
    for (int statement = 1; statement <= kStatements; ++statement) {
        for (int step = 0; step <= AnswerOf(member); ++step)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Tab");  // after the last statement: "Alles beantwortet"
    }
    Keys(keys);
    Keys({QStringLiteral("space")});
    if (!WaitForActiveOtherThan(kQuestionnaireTitle))
        return missed(QStringLiteral("questionnaire not handed in"));
    if (ActiveWindowName() == kBoxTitle)
        return missed(QStringLiteral("statements left open"));
    Keys({QStringLiteral("ctrl+a")});
    Type(NameOf(member));
    Keys({QStringLiteral("Return"), QStringLiteral("Return")});  // on to "&OK", then press it
    if (!WaitForActive(kMainTitle))
        return missed(QStringLiteral("not back in the main window"));
    return {};
}

QString StateFolder(const QTemporaryDir &home) { return home.filePath(QStringLiteral(".local/state/quillon")); }

QStringList Copies(const QTemporaryDir &home)
{
    return QDir(StateFolder(home)).entryList({QStringLiteral("recovery-*.dat")}, QDir::Files);
}

qsizetype RecordBytes() { return testsupport::TeamRecord().bytes().size(); }

// The team the one copy in the state folder holds: its first record (its
// data file follows it); empty while there is none.
QByteArray CopyRecord(const QTemporaryDir &home)
{
    const QStringList copies = Copies(home);
    if (copies.size() != 1)
        return {};
    return testsupport::FileBytes(QDir(StateFolder(home)).filePath(copies.constFirst())).left(RecordBytes());
}

// A new survey of three begun, with the first member's button focused.
bool BeginSurvey()
{
    if (!WaitForActive(kBoxTitle))
        return false;
    Keys({QStringLiteral("Return")});  // "Neue Quillon-Ermittlung?" – Ja
    if (!WaitForActive(kMainTitle))
        return false;
    Type(QString::number(kTeamSize));
    Keys({QStringLiteral("Tab")});
    return true;
}

}  // namespace

class tst_recoverycopy : public QObject {
    Q_OBJECT
private slots:
    void killedAtEachStepLosesNothing_data();
    void killedAtEachStepLosesNothing();
    void secondQuillonLeavesTheFirstOnesCopyAlone();
    void plantedOriginSavesNothingOverIt_data();
    void plantedOriginSavesNothingOverIt();
};

void tst_recoverycopy::killedAtEachStepLosesNothing_data()
{
    QTest::addColumn<int>("membersDone");
    for (int done = 0; done <= kTeamSize; ++done)
        QTest::addRow("killed after %d of 3 members", done) << done;
}

void tst_recoverycopy::killedAtEachStepLosesNothing()
{
    QFETCH(int, membersDone);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));

    {
        Quillon first(home);
        QVERIFY(BeginSurvey());
        for (int member = 1; member <= membersDone; ++member) {
            const QString missed = AnswerAsMember(member);
            QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("member %1: %2").arg(member).arg(missed)));
            if (member < membersDone)
                Keys({QStringLiteral("Tab")});  // the next member's button
            // The copy is written once the questionnaire has closed; under
            // the sanitizers on a busy machine that takes longer than QTRY's
            // default.
            QTRY_COMPARE_WITH_TIMEOUT(Copies(home).size(), 1, kWindowTimeoutMs);
            QTRY_COMPARE_WITH_TIMEOUT(CopyRecord(home), TeamAfter(member), kWindowTimeoutMs);
        }
        first.Kill();
    }
    if (membersDone == 0) {
        QCOMPARE(Copies(home), QStringList());  // nothing answered, nothing kept
        return;
    }
    QCOMPARE(CopyRecord(home), TeamAfter(membersDone));

    // The next start asks first; Enter restores, and "B&eenden" saves the
    // restored team under the proposed name.
    Quillon next(home);
    QVERIFY(WaitForActive(kBoxTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(WaitForActive(kMainTitle));
    Keys({QStringLiteral("alt+e")});
    QVERIFY(WaitForActive(kSaveTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(next.Ended());
    QCOMPARE(testsupport::FileBytes(home.filePath(QStringLiteral("Documents/TEAM.dat"))), TeamAfter(membersDone));
    QCOMPARE(Copies(home), QStringList());  // saved: the copy has gone
}

void tst_recoverycopy::secondQuillonLeavesTheFirstOnesCopyAlone()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    Quillon first(home);
    QVERIFY(BeginSurvey());
    const QString firstMissed = AnswerAsMember(1);
    QVERIFY2(firstMissed.isEmpty(), qPrintable(firstMissed));
    QTRY_COMPARE(Copies(home).size(), 1);
    const QString firstCopy = QDir(StateFolder(home)).filePath(Copies(home).constFirst());

    // The second asks about a new survey at once; had it offered the first
    // one's copy, Enter would have restored it and the save would hold it.
    Quillon second(home);
    QVERIFY(WaitForActive(kBoxTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(WaitForActive(kMainTitle));
    Type(QStringLiteral("2"));
    Keys({QStringLiteral("Tab")});
    const QString secondMissed = AnswerAsMember(1);
    QVERIFY2(secondMissed.isEmpty(), qPrintable(secondMissed));
    QTRY_COMPARE(Copies(home).size(), 2);
    Keys({QStringLiteral("alt+e")});
    QVERIFY(WaitForActive(kSaveTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(second.Ended());

    testsupport::TeamRecord secondTeam;
    secondTeam.setCount(2)
        .setAnswers(1, testsupport::AllAnswers(AnswerOf(1)))
        .setNameFromText(1, NameOf(1))
        .setDone(1, 1);
    QCOMPARE(testsupport::FileBytes(home.filePath(QStringLiteral("Documents/TEAM.dat"))), secondTeam.bytes());
    // Saving removed the second one's copy only.
    QCOMPARE(Copies(home), QStringList{QFileInfo(firstCopy).fileName()});
    QCOMPARE(testsupport::FileBytes(firstCopy).left(RecordBytes()), TeamAfter(1));
    first.Kill();
}

void tst_recoverycopy::plantedOriginSavesNothingOverIt_data()
{
    // How the copy names the file it would be saved to.
    QTest::addColumn<bool>("originBeside");  // an earlier version's ".origin" file; else inside the copy
    QTest::newRow("origin file beside the copy") << true;
    QTest::newRow("origin inside the copy") << false;
}

void tst_recoverycopy::plantedOriginSavesNothingOverIt()
{
    QFETCH(bool, originBeside);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const QString important = home.filePath(QStringLiteral("important.txt"));
    const QByteArray importantBytes("Kontoauszüge 2026, bitte nicht löschen.\n");
    QVERIFY(testsupport::WriteFile(important, importantBytes));
    QVERIFY(QDir().mkpath(StateFolder(home)));
    const QString copy = QDir(StateFolder(home)).filePath(QStringLiteral("recovery-1-1-1.dat"));
    if (originBeside) {
        QVERIFY(testsupport::WriteFile(copy, TeamAfter(2)));
        QVERIFY(testsupport::WriteFile(QDir(StateFolder(home)).filePath(QStringLiteral("recovery-1-1-1.origin")),
                                       important.toUtf8()));
    } else {
        QVERIFY(testsupport::WriteFile(copy, TeamAfter(2) + "\nQuillon-Datei:" + important.toUtf8()));
    }

    // Restored as a new survey: "B&eenden" asks where to save it, and
    // Enter takes the proposed name in the documents folder.
    Quillon next(home);
    QVERIFY(WaitForActive(kBoxTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(WaitForActive(kMainTitle));
    Keys({QStringLiteral("alt+e")});
    QVERIFY(WaitForActive(kSaveTitle));
    Keys({QStringLiteral("Return")});
    QVERIFY(next.Ended());
    QCOMPARE(testsupport::FileBytes(home.filePath(QStringLiteral("Documents/TEAM.dat"))), TeamAfter(2));
    QCOMPARE(testsupport::FileBytes(important), importantBytes);
    // Never locked either: nothing new beside it.
    QCOMPARE(QDir(home.path()).entryList({QStringLiteral(".important*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(Copies(home), QStringList());
}

QTEST_MAIN(tst_recoverycopy)
#include "tst_recoverycopy.moc"
