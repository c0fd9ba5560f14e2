// The recovery copy: written by one questionnaire, offered at the next start
// only once its program no longer runs, and restored byte for byte. Other
// programs are real processes here (fork): one that ends without a word, as
// a killed program does, and one that keeps running.
#include "datafilelock.h"
#include "files.h"
#include "recovery.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using recovery::LeftCopy;
using recovery::RecoveryCopy;
using teamGLOBAL::TTeamData;

namespace {

// Exercises the recovery copy with real files, locks and processes. Records from testsupport are
// turned into a TTeamData by a plain byte copy, which needs a record at least as long as the
// struct; a forked OtherProgram or a local RecoveryCopy writes them, and FindLeftCopy or
// LeftCopies then looks for what was left behind. The tests compare the offered copy and the
// folder's contents with what was written. Locks last as long as the object that holds them, so
// scopes, reset() calls and the order of steps are part of what is tested.
TTeamData Team(const testsupport::TeamRecord &record)
{
    TTeamData team{};
    std::memcpy(&team, record.bytes().constData(), sizeof team);
    return team;
}

// A team of three of whom `done` have answered, each differently.
testsupport::TeamRecord TeamWithMembersDone(int done)
{
    testsupport::TeamRecord record;
    record.setCount(3);
    // Members are counted from 1 and `done` may be at most the 3 set above. With 0 the loop does
    // nothing and a team of three without answers comes back.
    for (int member = 1; member <= done; ++member)
        record.setAnswers(member, testsupport::AllAnswers(member - 1))
            .setNameFromText(member, QStringLiteral("Mitglied %1").arg(member))
            .setDone(member, 1);
    return record;
}

// Hidden names are not listed, so locks and temporaries, which begin with a dot, do not count
// here. An origin file does match the pattern, and tests that expect an exact list rely on that.
QStringList CopiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("recovery-*")}, QDir::Files);
}

// Everything in the folder, hidden files (temporaries, locks) included.
QStringList AllIn(const QString &folder)
{
    // System is needed for a FIFO to be listed; the origin test compares such a folder before and
    // after.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The team a copy holds: its first record; what follows names its origin.
QByteArray RecordIn(const QString &copyFile) { return testsupport::FileBytes(copyFile).left(teamGLOBAL::kRecordSize); }

// Uses lstat, so a link is not followed. The mask keeps the sticky bit along with the permissions:
// 01777 stays different from 0777. A path that cannot be examined gives 0.
mode_t ModeOf(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The user the copies of other people come from.
constexpr uid_t kNobody = 65534;

// Writes `bytes` to `path` as the user nobody, as another user of a shared
// folder would; false when that failed.
bool WriteAsNobody(const QString &path, const QByteArray &bytes)
{
    QProcess writer;
    // The path is handed to the shell as $1 and not pasted into the command, so blanks or quotes
    // in it do no harm. The second "sh" fills $0.
    writer.start(QStringLiteral("setpriv"),
                 {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                  QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("cat > \"$1\""), QStringLiteral("sh"),
                  path});
    if (!writer.waitForStarted())
        return false;
    writer.write(bytes);
    // Gives cat its end of input. Without it cat would go on reading and waitForFinished() would
    // run into its timeout.
    writer.closeWriteChannel();
    return writer.waitForFinished() && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0;
}

// An flock held on `path` by this test, through an open file of its own:
// to the code under test it is another program's.
class HeldFlock {
public:
    // Opening read-only is enough for flock and also works on a folder, which the scan test makes
    // use of. LOCK_NB makes a lock held elsewhere show up as held() being false instead of
    // blocking the test.
    explicit HeldFlock(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor gives the flock back, so the lock lasts exactly as long as the
    // object's scope.
    ~HeldFlock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would share the descriptor: the first destructor would end the lock early and the
    // second would close a number that may by then belong to another file.
    HeldFlock(const HeldFlock &) = delete;
    HeldFlock &operator=(const HeldFlock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

// Another questionnaire, as a process of its own: it writes `team` as its
// copy and then either ends at once without cleaning up (as when killed) or
// keeps running until it is killed.
class OtherProgram {
public:
    enum class Then { EndsWithoutAWord, KeepsRunning };

    // Returns only after the child has reported over the pipe, so a copy that was written is on
    // disk when the test goes on. If the pipe or the fork fails, wrote() stays false, which is why
    // callers check it first.
    OtherProgram(const QString &folder, const TTeamData &team, const QString &originalFile, Then then, int copies = 1)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            // Keeps all the copies alive together. Were each one destroyed at the end of its turn
            // of the loop, its lock would go with it and the copies would no longer be held.
            std::vector<std::unique_ptr<RecoveryCopy>> held;
            bool allWritten = true;
            for (int made = 0; made < copies; ++made) {
                held.push_back(std::make_unique<RecoveryCopy>(folder));
                // Write() stands left of &&, so it still runs after an earlier failure, and one
                // failure is enough to report 'n'.
                allWritten = held.back()->Write(team, originalFile) && allWritten;
            }
            const char written = allWritten ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &written, 1);
            // Sleeps with the locks held until Kill() ends the process.
            if (then == Then::KeepsRunning)
                ::pause();
            ::_exit(0);  // no destructors: the copy and its lock file stay
        }
        ::close(ready[1]);
        char written = 'n';
        // The parent has closed its own write end above, so a child that dies before reporting
        // makes read() return 0 instead of waiting forever. The result is then false.
        m_wrote = ::read(ready[0], &written, 1) == 1 && written == 'y';
        ::close(ready[0]);
        // Waits for the end here, so that the process is really gone, not even a zombie, before
        // the test looks for its copy.
        if (then == Then::EndsWithoutAWord)
            Reap();
    }
    ~OtherProgram() { Kill(); }

    bool wrote() const { return m_wrote; }
    // May be called more than once: the destructor calls it again after a test has done so. The
    // check matters, because kill() with -1 would signal every process the user may signal.
    void Kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        Reap();
    }

private:
    // Collects the child and then forgets its number, so that a later Kill() cannot hit an
    // unrelated process that was given the same one.
    void Reap()
    {
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    bool m_wrote = false;
};

}  // namespace

class tst_recovery : public QObject {
    Q_OBJECT
private slots:
    void init();

    void recoveryFolder_data();
    void recoveryFolder();
    void copyLeftByAnEndedProgramIsRestoredByteForByte_data();
    void copyLeftByAnEndedProgramIsRestoredByteForByte();
    void copyOfARunningProgramIsNeitherOfferedNorRemoved();
    void twoProgramsKeepTheirCopiesApart();
    void newestCopyIsOfferedFirst();
    void copyWithoutAUsableTeamIsRemoved_data();
    void copyWithoutAUsableTeamIsRemoved();
    void adoptedCopyIsReplacedUnderItsNameAndStaysHeld();
    void removeTakesTheCopyAndItsOrigin();
    void writeFailsWhereTheFolderCannotBeMade();
    void originLeadingToNoTeamFileRestoresANewSurvey_data();
    void originLeadingToNoTeamFileRestoresANewSurvey();
    void copyOfTheEarlierVersionIsRestoredWithItsOrigin();
    void folderOpenToOthersIsClosed();
    void folderOfAnotherUserIsRefused_data();
    void folderOfAnotherUserIsRefused();
    void copyOfAnotherUserInASharedFolderIsIgnored();
    void copyIsOfferedOnceEvenWhereItStays();
    void scanTakesAtMostOneTurnHoweverManyCopiesAreHeld_data();
    void scanTakesAtMostOneTurnHoweverManyCopiesAreHeld();
    void leftoverGoesOnlyWhenNobodyHoldsIt_data();
    void leftoverGoesOnlyWhenNobodyHoldsIt();
    void killsDuringWritesLeaveNothingAfterOneScan();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Two levels below the temporary folder, and neither exists at first. A test that puts files
    // there by hand has to call mkpath() before; otherwise writing the first copy makes them.
    QString Folder() const { return m_dir->filePath(QStringLiteral("state/quillon")); }
    QString InFolder(const QString &name) const { return QDir(Folder()).filePath(name); }
    // A team file the copies can name as their survey's.
    QString TeamFile(const QString &name, int membersDone) const;
};

// An empty result means the file could not be written; callers for whom that matters have to check
// it.
QString tst_recovery::TeamFile(const QString &name, int membersDone) const
{
    const QString path = m_dir->filePath(name);
    return TeamWithMembersDone(membersDone).writeTo(path) ? path : QString();
}

// Qt Test calls this before each test function and each data row. Replacing the pointer deletes
// the previous temporary folder with all it held, so no copy or lock reaches the next run.
void tst_recovery::init() { m_dir = std::make_unique<QTemporaryDir>(); }

void tst_recovery::recoveryFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome");  // empty: not set
    QTest::addColumn<QString>("expected");      // "~" for the home folder
    QTest::newRow("state home set") << QByteArray("/srv/state") << QStringLiteral("/srv/state/quillon");
    QTest::newRow("not set") << QByteArray() << QStringLiteral("~/.local/state/quillon");
    // The XDG base directory rules call for absolute paths and have relative ones ignored, so this
    // gives the same folder as the row above.
    QTest::newRow("relative, ignored") << QByteArray("state") << QStringLiteral("~/.local/state/quillon");
}

void tst_recovery::recoveryFolder()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, expected);
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    // The result is kept and compared only once the variable no longer holds the row's value: a
    // failing QCOMPARE returns at once and would leave it set for later tests.
    const QString folder = recovery::RecoveryFolder();
    qputenv("XDG_STATE_HOME", before);
    QCOMPARE(folder, QString(expected).replace(QLatin1Char('~'), QDir::homePath()));
}

void tst_recovery::copyLeftByAnEndedProgramIsRestoredByteForByte_data()
{
    QTest::addColumn<int>("membersDone");
    QTest::addColumn<QString>("originalName");  // empty: a new survey
    QTest::newRow("first member, new survey") << 1 << QString();
    QTest::newRow("second member, new survey") << 2 << QString();
    QTest::newRow("third member, continued survey") << 3 << QStringLiteral("Team Süd.dat");
}

void tst_recovery::copyLeftByAnEndedProgramIsRestoredByteForByte()
{
    QFETCH(int, membersDone);
    QFETCH(QString, originalName);
    // The survey's file is one member behind the copy, as after an interrupted run: in the last
    // row it has two members done and the copy three. The restored record can therefore not have
    // come from the original.
    const QString originalFile = originalName.isEmpty() ? QString() : TeamFile(originalName, membersDone - 1);
    // Catches a TeamFile() that failed: its empty path would turn the continued survey into a new
    // one unnoticed.
    QCOMPARE(originalFile.isEmpty(), originalName.isEmpty());
    const testsupport::TeamRecord record = TeamWithMembersDone(membersDone);
    const OtherProgram ended(Folder(), Team(record), originalFile, OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());

    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    QVERIFY(left);
    // Only the leading record is compared, because the copy also carries its origin behind it.
    QCOMPARE(RecordIn(left->file), record.bytes());
    QCOMPARE(left->membersDone, membersDone);
    QCOMPARE(left->originalFile, originalFile);
    QCOMPARE(left->written, QFileInfo(left->file).lastModified());
    // The lock has to come with the offer. The scan below finds nothing for as long as `left`
    // lives.
    QVERIFY(left->lock && left->lock->isLocked());
    // Held while it is offered: nobody else offers it meanwhile.
    QVERIFY(!recovery::FindLeftCopy(Folder()));
}

void tst_recovery::copyOfARunningProgramIsNeitherOfferedNorRemoved()
{
    OtherProgram running(Folder(), Team(TeamWithMembersDone(2)), QString(), OtherProgram::Then::KeepsRunning);
    QVERIFY(running.wrote());
    // The names are kept so that the check after the scan notices a copy that was removed or
    // renamed.
    const QStringList copies = CopiesIn(Folder());
    QCOMPARE(copies.size(), 1);

    QVERIFY(!recovery::FindLeftCopy(Folder()));
    QCOMPARE(CopiesIn(Folder()), copies);

    running.Kill();  // SIGKILL: now it is left behind
    QVERIFY(recovery::FindLeftCopy(Folder()));
}

void tst_recovery::twoProgramsKeepTheirCopiesApart()
{
    const testsupport::TeamRecord theirs = TeamWithMembersDone(1);
    OtherProgram other(Folder(), Team(theirs), QString(), OtherProgram::Then::KeepsRunning);
    QVERIFY(other.wrote());
    // Taken while theirs is the one copy in the folder; after our write the first entry could be
    // either.
    const QString theirFile = QDir(Folder()).filePath(CopiesIn(Folder()).constFirst());

    const testsupport::TeamRecord ours = TeamWithMembersDone(2);
    RecoveryCopy copy(Folder());
    QVERIFY(copy.Write(Team(ours), QString()));
    QVERIFY(copy.fileName() != theirFile);
    QCOMPARE(RecordIn(copy.fileName()), ours.bytes());
    QCOMPARE(RecordIn(theirFile), theirs.bytes());

    // Neither is offered while its program runs, and removing ours leaves theirs.
    QVERIFY(!recovery::FindLeftCopy(Folder()));
    copy.Remove();
    QVERIFY(!QFileInfo::exists(copy.fileName()));
    QCOMPARE(RecordIn(theirFile), theirs.bytes());
}

void tst_recovery::newestCopyIsOfferedFirst()
{
    // The older copy has more members done than the newer one, so ordering by progress instead of
    // time would fail here.
    const testsupport::TeamRecord older = TeamWithMembersDone(2);
    const testsupport::TeamRecord newer = TeamWithMembersDone(1);
    for (const testsupport::TeamRecord *record : {&older, &newer}) {
        const OtherProgram ended(Folder(), Team(*record), QString(), OtherProgram::Then::EndsWithoutAWord);
        QVERIFY(ended.wrote());
    }
    // An hour apart, so that the order does not hang on the clock's grain.
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &name : CopiesIn(Folder())) {
        QFile file(QDir(Folder()).filePath(name));
        // The file names do not tell the test which copy is which, so the record inside decides
        // which time it gets.
        const bool isNewer = RecordIn(file.fileName()) == newer.bytes();
        // Setting a file's time through QFile needs the file to be open.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(isNewer ? now : now.addSecs(-3600), QFileDevice::FileModificationTime));
    }

    std::optional<LeftCopy> first = recovery::FindLeftCopy(Folder());
    QVERIFY(first);
    QCOMPARE(RecordIn(first->file), newer.bytes());
    // Discarding the first is what brings up the second: the next FindLeftCopy() is a new scan and
    // would offer the newest again if it were still there.
    recovery::Discard(*first);
    QVERIFY(!QFileInfo::exists(first->file));
    std::optional<LeftCopy> second = recovery::FindLeftCopy(Folder());
    QVERIFY(second);
    QCOMPARE(RecordIn(second->file), older.bytes());
}

void tst_recovery::copyWithoutAUsableTeamIsRemoved_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // A single missing byte is enough for the copy to be refused; a partial record is not filled
    // up.
    QTest::newRow("one byte short") << TeamWithMembersDone(1).bytes().chopped(1);
    // The length is right here, so the contents have to be looked at as well.
    QTest::newRow("answer no questionnaire stores")
        << testsupport::TeamRecord(TeamWithMembersDone(1)).setAnswer(1, 7, 5).bytes();
}

void tst_recovery::copyWithoutAUsableTeamIsRemoved()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(Folder()));
    const QString file = QDir(Folder()).filePath(QStringLiteral("recovery-1-1-1.dat"));
    QVERIFY(testsupport::WriteFile(file, bytes));
    // The origin sits beside the copy under the same stem. CopiesIn() would list it too, so the
    // empty list expected below means that both have gone.
    QVERIFY(testsupport::WriteFile(QDir(Folder()).filePath(QStringLiteral("recovery-1-1-1.origin")), "/x.dat"));
    QVERIFY(!recovery::FindLeftCopy(Folder()));
    QCOMPARE(CopiesIn(Folder()), QStringList());
}

void tst_recovery::adoptedCopyIsReplacedUnderItsNameAndStaysHeld()
{
    const OtherProgram ended(Folder(), Team(TeamWithMembersDone(1)), QStringLiteral("/srv/TEAM.dat"),
                             OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());
    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    QVERIFY(left);
    const QString file = left->file;

    RecoveryCopy copy(Folder());
    // Moves the lock along with the name. Adopting by file name alone would free the copy when
    // `left` is reset, and another questionnaire could then offer it.
    copy.Adopt(std::move(*left));
    // Destroys what remains of the offer before the next scan, which shows that the lock no longer
    // depends on it.
    left.reset();
    QCOMPARE(copy.fileName(), file);
    QVERIFY(!recovery::FindLeftCopy(Folder()));  // still held, now by us

    const testsupport::TeamRecord more = TeamWithMembersDone(2);
    QVERIFY(copy.Write(Team(more), QStringLiteral("/srv/TEAM.dat")));
    // A write under a fresh name, or an origin file placed beside the copy, would make this list
    // longer.
    QCOMPARE(CopiesIn(Folder()), QStringList{QFileInfo(file).fileName()});  // the origin is inside, nothing new
    QCOMPARE(RecordIn(file), more.bytes());
}

void tst_recovery::removeTakesTheCopyAndItsOrigin()
{
    RecoveryCopy copy(Folder());
    // There is no name before the first successful write, and after Remove() there is none again.
    QVERIFY(copy.fileName().isEmpty());
    QVERIFY(copy.Write(Team(TeamWithMembersDone(1)), QStringLiteral("/srv/TEAM.dat")));
    QCOMPARE(CopiesIn(Folder()).size(), 1);
    copy.Remove();
    QCOMPARE(CopiesIn(Folder()), QStringList());
    QVERIFY(copy.fileName().isEmpty());
    // No lock file is left either: the folder is as before.
    QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_recovery::writeFailsWhereTheFolderCannotBeMade()
{
    const QString regularFile = m_dir->filePath(QStringLiteral("state"));
    // A regular file where the parent folder should be stops mkpath() for root too, whereas taking
    // away permissions would not.
    QVERIFY(testsupport::WriteFile(regularFile));
    RecoveryCopy copy(QDir(regularFile).filePath(QStringLiteral("quillon")));
    QString why;
    QVERIFY(!copy.Write(Team(TeamWithMembersDone(1)), QString(), &why));
    QVERIFY2(why.contains(regularFile), qPrintable(why));
}

void tst_recovery::originLeadingToNoTeamFileRestoresANewSurvey_data()
{
    // How the origin is made, relative to the test's folder: what the copy
    // names and what sits there.
    QTest::addColumn<QString>("named");
    // Two values are markers and not contents: "-" writes nothing and "fifo" makes a FIFO at that
    // place.
    QTest::addColumn<QByteArray>("contents");  // written to `named` unless it is "-"
    const QByteArray team = TeamWithMembersDone(1).bytes();
    QTest::newRow("text file") << QStringLiteral("important.txt") << QByteArray("Wichtig, nicht überschreiben.\n");
    QTest::newRow("shorter than a record") << QStringLiteral("short.dat") << team.chopped(1);
    QTest::newRow("record no questionnaire writes")
        << QStringLiteral("odd.dat") << testsupport::TeamRecord(team).setAnswer(1, 7, 5).bytes();
    QTest::newRow("missing") << QStringLiteral("gone.dat") << QByteArray("-");
    // This is the parent of the recovery folder, so it exists by the time of the scan without
    // being made here.
    QTest::newRow("folder") << QStringLiteral("state") << QByteArray("-");
    // Opening a FIFO for reading normally waits for a writer, so a scan that simply opened the
    // origin would hang on this row.
    QTest::newRow("FIFO") << QStringLiteral("fifo.dat") << QByteArray("fifo");
}

void tst_recovery::originLeadingToNoTeamFileRestoresANewSurvey()
{
    QFETCH(QString, named);
    QFETCH(QByteArray, contents);
    const QString origin = m_dir->filePath(named);
    // The copy is written before the origin is put in place, so what the origin leads to is judged
    // at the scan and not at the write.
    const OtherProgram ended(Folder(), Team(TeamWithMembersDone(2)), origin, OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());
    if (contents == "fifo")
        QVERIFY(testsupport::MakeFifo(origin));
    else if (contents != "-")
        QVERIFY(testsupport::WriteFile(origin, contents));
    // Listed after the origin was made and before the scan, so that a lock or temporary left
    // beside it would show up as a difference.
    const QStringList besideBefore = AllIn(m_dir->path());

    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    QVERIFY(left);
    QCOMPARE(left->membersDone, 2);
    // The answers are still offered, with two members done; just the link to the file is dropped.
    QCOMPARE(left->originalFile, QString());  // a new survey: saving asks for a file
    // Looked at, never locked or changed.
    QCOMPARE(AllIn(m_dir->path()), besideBefore);
    if (contents == "fifo")
        QVERIFY(testsupport::IsFifo(origin));
    else if (contents != "-")
        QCOMPARE(testsupport::FileBytes(origin), contents);
}

void tst_recovery::copyOfTheEarlierVersionIsRestoredWithItsOrigin()
{
    // An earlier version's copy: the record alone, the origin beside it.
    const QString original = TeamFile(QStringLiteral("Team Süd.dat"), 1);
    const testsupport::TeamRecord record = TeamWithMembersDone(2);
    QVERIFY(QDir().mkpath(Folder()));
    const QString file = InFolder(QStringLiteral("recovery-7-1000-1.dat"));
    QVERIFY(record.writeTo(file));
    // The shared stem "recovery-7-1000-1" is what ties this origin to the copy above.
    QVERIFY(testsupport::WriteFile(InFolder(QStringLiteral("recovery-7-1000-1.origin")), original.toUtf8()));

    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    QVERIFY(left);
    QCOMPARE(left->file, file);
    QCOMPARE(left->originalFile, original);
    QCOMPARE(left->membersDone, 2);

    // Going on with it: the next write holds both in the copy, and the
    // origin file beside it has gone.
    RecoveryCopy copy(Folder());
    copy.Adopt(std::move(*left));
    left.reset();
    // Three members done, against two in the copy and one in the original, so the last check shows
    // that it reads this write and not an older state.
    QVERIFY(copy.Write(Team(TeamWithMembersDone(3)), original));
    // One entry means two things: the copy kept its name, and the separate .origin file is gone.
    QCOMPARE(CopiesIn(Folder()), QStringList{QFileInfo(file).fileName()});
    copy = RecoveryCopy(Folder());  // ends without Remove(), as a killed run does
    std::optional<LeftCopy> again = recovery::FindLeftCopy(Folder());
    QVERIFY(again);
    QCOMPARE(again->originalFile, original);
    QCOMPARE(again->membersDone, 3);
}

void tst_recovery::folderOpenToOthersIsClosed()
{
    QVERIFY(QDir().mkpath(Folder()));
    // Open to all with the sticky bit set, like /tmp. Expecting exactly 0700 below means that the
    // sticky bit has to go as well.
    QVERIFY(::chmod(QFile::encodeName(Folder()).constData(), 01777) == 0);
    RecoveryCopy copy(Folder());
    QString why;
    QVERIFY2(copy.Write(Team(TeamWithMembersDone(1)), QString(), &why), qPrintable(why));
    QCOMPARE(ModeOf(Folder()), mode_t(0700));

    // A folder still missing is made closed, whatever the umask lets through.
    const QString fresh = m_dir->filePath(QStringLiteral("other/quillon"));
    // With a umask of 0 nothing is masked out, so 0700 can only come from the code under test. The
    // umask belongs to the whole process and must be put back.
    const mode_t umaskBefore = ::umask(0);
    RecoveryCopy another(fresh);
    // The result is kept rather than checked on the spot, since a failing check would return
    // before the umask is restored.
    const bool written = another.Write(Team(TeamWithMembersDone(1)), QString(), &why);
    ::umask(umaskBefore);
    QVERIFY2(written, qPrintable(why));
    QCOMPARE(ModeOf(fresh), mode_t(0700));
}

void tst_recovery::folderOfAnotherUserIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");  // what the German reason says
    QTest::newRow("owned by nobody") << QStringLiteral("nobody") << QStringLiteral("gehört einem anderen Benutzer");
    // The link leads to a folder that would be fine under its own name; it is the link itself that
    // is refused.
    QTest::newRow("link to another folder") << QStringLiteral("link") << QStringLiteral("ist kein Ordner");
    QTest::newRow("regular file") << QStringLiteral("file") << QStringLiteral("ist kein Ordner");
}

void tst_recovery::folderOfAnotherUserIsRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    // A copy the user left where the refused name leads: it is not offered
    // through that name either.
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    // A usable copy, left by an ended program. Without it an empty scan result would prove nothing
    // about the refusal.
    const OtherProgram ended(elsewhere, Team(TeamWithMembersDone(1)), QString(), OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("state"))));
    const QByteArray folder = QFile::encodeName(Folder());
    if (how == QLatin1String("nobody")) {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to nobody");
        // The folder is given away with the user's own copy already in it, so the owner of the
        // folder decides and not the owner of the copy.
        QVERIFY(QDir().rename(elsewhere, Folder()));
        QVERIFY(::chown(folder.constData(), kNobody, kNobody) == 0);
    } else if (how == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere, Folder()));
    } else {
        QVERIFY(testsupport::WriteFile(Folder(), "kein Ordner"));
    }
    // For the regular file this list is empty before and after; for the other two it shows that
    // neither a lock nor a new copy was added.
    const QStringList before = AllIn(Folder());
    const mode_t modeBefore = ModeOf(Folder());

    QVERIFY(!recovery::FindLeftCopy(Folder()));
    RecoveryCopy copy(Folder());
    QString why;
    QVERIFY(!copy.Write(Team(TeamWithMembersDone(2)), QString(), &why));
    // The reason has to carry both the cause and the folder's path, so that the user can find the
    // place.
    QVERIFY2(why.contains(reason) && why.contains(Folder()), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("in diesem Lauf wird keine Sicherungskopie angelegt")), qPrintable(why));
    QCOMPARE(AllIn(Folder()), before);
    QCOMPARE(ModeOf(Folder()), modeBefore);
}

void tst_recovery::copyOfAnotherUserInASharedFolderIsIgnored()
{
    if (::geteuid() != 0)
        QSKIP("planting a copy as nobody takes root");
    // A shared folder open to all, as where the state folder lies on one:
    // nobody can reach it and write a copy into it.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    QVERIFY(QDir().mkpath(Folder()));
    QVERIFY(::chmod(QFile::encodeName(m_dir->filePath(QStringLiteral("state"))).constData(), 0755) == 0);
    // With the sticky bit all may add files, but nobody cannot remove those of others.
    QVERIFY(::chmod(QFile::encodeName(Folder()).constData(), 01777) == 0);
    const testsupport::TeamRecord theirs = TeamWithMembersDone(3);
    const QString planted = InFolder(QStringLiteral("recovery-1-1-1.dat"));
    QVERIFY(WriteAsNobody(planted, theirs.bytes()));
    QVERIFY(WriteAsNobody(InFolder(QStringLiteral("recovery-1-1-1.origin")), "/etc/passwd"));
    // Makes sure the planted copy really belongs to nobody; otherwise the test would pass or fail
    // for the wrong reason.
    QCOMPARE(QFileInfo(planted).ownerId(), uint(kNobody));
    const testsupport::TeamRecord ours = TeamWithMembersDone(1);
    const OtherProgram ended(Folder(), Team(ours), QString(), OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());

    // Only the user's own copy is offered, once; "Nein" removes it, and
    // then there is nothing more to offer: no question comes back.
    recovery::LeftCopies copies(Folder());
    std::optional<LeftCopy> left = copies.Next();
    QVERIFY(left);
    QCOMPARE(RecordIn(left->file), ours.bytes());
    QVERIFY(recovery::Discard(*left));
    QVERIFY(!copies.Next());
    QVERIFY(!recovery::FindLeftCopy(Folder()));
    // Closing the folder does not remove what others put there earlier, so the owner of each copy
    // has to be checked as well.
    QCOMPARE(ModeOf(Folder()), mode_t(0700));                   // closed from now on
    QCOMPARE(testsupport::FileBytes(planted), theirs.bytes());  // theirs, left alone
}

void tst_recovery::copyIsOfferedOnceEvenWhereItStays()
{
    const testsupport::TeamRecord older = TeamWithMembersDone(2);
    const testsupport::TeamRecord newer = TeamWithMembersDone(1);
    for (const testsupport::TeamRecord *record : {&older, &newer}) {
        const OtherProgram ended(Folder(), Team(*record), QString(), OtherProgram::Then::EndsWithoutAWord);
        QVERIFY(ended.wrote());
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &name : CopiesIn(Folder())) {
        QFile file(InFolder(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(RecordIn(file.fileName()) == newer.bytes() ? now : now.addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }

    // Neither is removed, as where removing fails: each still comes once.
    recovery::LeftCopies copies(Folder());
    std::optional<LeftCopy> first = copies.Next();
    QVERIFY(first);
    QCOMPARE(RecordIn(first->file), newer.bytes());
    // Gives the lock back while the file stays. From here on a lock no longer keeps the first copy
    // from coming up again; the memory of the round has to.
    first.reset();
    std::optional<LeftCopy> second = copies.Next();
    QVERIFY(second);
    QCOMPARE(RecordIn(second->file), older.bytes());
    // Frees the second copy too, so that the FindLeftCopy() at the end could take either.
    second.reset();
    QVERIFY(!copies.Next());
    QCOMPARE(CopiesIn(Folder()).size(), 2);
    // The next start offers them again.
    QVERIFY(recovery::FindLeftCopy(Folder()));
}

void tst_recovery::scanTakesAtMostOneTurnHoweverManyCopiesAreHeld_data()
{
    QTest::addColumn<bool>("oneLeft");  // one copy among them whose program has ended
    QTest::newRow("all held") << false;
    QTest::newRow("one left among the held") << true;
}

void tst_recovery::scanTakesAtMostOneTurnHoweverManyCopiesAreHeld()
{
    QFETCH(bool, oneLeft);
    // Enough copies that a turn for each would stand out: 300 against the 0 or 1 expected below.
    constexpr int kHeldCopies = 300;
    // A single process holds all the copies, each through its own RecoveryCopy.
    OtherProgram running(Folder(), Team(TeamWithMembersDone(2)), QString(), OtherProgram::Then::KeepsRunning,
                         kHeldCopies);
    QVERIFY(running.wrote());
    const testsupport::TeamRecord leftRecord = TeamWithMembersDone(1);
    if (oneLeft) {
        const OtherProgram ended(Folder(), Team(leftRecord), QString(), OtherProgram::Then::EndsWithoutAWord);
        QVERIFY(ended.wrote());
    }
    QCOMPARE(CopiesIn(Folder()).size(), kHeldCopies + (oneLeft ? 1 : 0));
    // Another program keeps the folder's turn the whole time.
    const HeldFlock other(Folder());
    QVERIFY(other.held());

    // The counter covers this whole process, so the difference is what the scan used. Turns taken
    // by the forked programs count in their own processes.
    const int turnsBefore = teamGLOBAL::FolderTurnsTaken();
    QElapsedTimer scan;
    scan.start();
    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    // The time is reported but not checked, because it depends on the machine; the number of turns
    // is the firm limit.
    qInfo("scan of %d held copies, the folder locked by another program: %lld ms", kHeldCopies, scan.elapsed());
    // A turn only where a lock is to be made, and one for the whole scan.
    QCOMPARE(teamGLOBAL::FolderTurnsTaken() - turnsBefore, oneLeft ? 1 : 0);
    QCOMPARE(bool(left), oneLeft);
    if (left)
        QCOMPARE(RecordIn(left->file), leftRecord.bytes());
    QCOMPARE(CopiesIn(Folder()).size(), kHeldCopies + (oneLeft ? 1 : 0));  // the held ones untouched
}

void tst_recovery::leftoverGoesOnlyWhenNobodyHoldsIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("held");  // the file whose flock a living program holds; empty: none
    QTest::addColumn<bool>("removed");
    const QString temporary = QStringLiteral(".recovery-5-5-1.dat.tmp");
    const QString lock = QStringLiteral(".recovery-5-5-1.dat.lock");
    const QString origin = QStringLiteral("recovery-5-5-1.origin");
    const QByteArray record = TeamWithMembersDone(2).bytes();
    // A lock file names the process, the program and the machine, a line each, with the machine
    // left empty here. The process number belongs to a program that has already ended.
    const QByteArray deadOwner = QByteArray::number(testsupport::EndedPid()) + "\ntst_recovery\n\n";
    QTest::newRow("temporary of a killed writer") << temporary << record << QString() << true;
    // Differs from the row above in the held flock and the unfinished contents, as while a writer
    // is still filling the file.
    QTest::newRow("temporary a writer fills") << temporary << record.left(100) << temporary << false;
    QTest::newRow("temporary of an earlier version's origin")
        << QStringLiteral(".recovery-5-5-1.origin.tmp") << QByteArray("/srv/TEAM.dat") << QString() << true;
    QTest::newRow("lock of a killed program") << lock << deadOwner << QString() << true;
    // With no owner named there is nothing to look up, and since nobody holds the flock the file
    // may go.
    QTest::newRow("empty lock nobody holds") << lock << QByteArray() << QString() << true;
    // The contents name an ended process, yet the lock stays: a held flock counts for more than
    // what is written in the file.
    QTest::newRow("lock a program holds") << lock << deadOwner << lock << false;
    // A process number says nothing about another machine, so this lock stays although the same
    // number has ended here.
    QTest::newRow("lock of another machine's program")
        << lock << QByteArray::number(testsupport::EndedPid()) + "\nquillon\nanderer-rechner\n"
        << QString() << false;
    QTest::newRow("origin without its copy") << origin << QByteArray("/srv/TEAM.dat") << QString() << true;
    // The flock is on the copy's lock file and not on the origin, so the scan has to look at the
    // lock that goes with the origin before removing it.
    QTest::newRow("origin whose copy is being written") << origin << QByteArray("/srv/TEAM.dat") << lock << false;
}

void tst_recovery::leftoverGoesOnlyWhenNobodyHoldsIt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, held);
    QFETCH(bool, removed);
    QVERIFY(QDir().mkpath(Folder()));
    QVERIFY(testsupport::WriteFile(InFolder(name), contents));
    // HeldFlock opens without creating, so a lock file that is not the one under test has to be
    // made first. It names this process, which is alive.
    if (!held.isEmpty() && held != name)
        QVERIFY(testsupport::WriteFile(InFolder(held), QByteArray::number(qint64(::getpid())) + "\ntst_recovery\n\n"));
    // Declared outside the block so that the flock lasts through the scan and the checks after it.
    std::unique_ptr<HeldFlock> holder;
    if (!held.isEmpty()) {
        holder = std::make_unique<HeldFlock>(InFolder(held));
        QVERIFY(holder->held());
    }

    // No row leaves a copy to offer, but the scan still has to clear what may go.
    QVERIFY(!recovery::FindLeftCopy(Folder()));
    QCOMPARE(!QFileInfo::exists(InFolder(name)), removed);
    if (!removed)
        QCOMPARE(testsupport::FileBytes(InFolder(name)), contents);
}

void tst_recovery::killsDuringWritesLeaveNothingAfterOneScan()
{
    // Two surveys, each always written with its own data file: a copy whose
    // origin is not its team's was written in two steps.
    const QString originOfOne = TeamFile(QStringLiteral("one.dat"), 1);
    const QString originOfTwo = TeamFile(QStringLiteral("two.dat"), 2);
    // Even writes pair the team with one member done with one.dat, odd ones the team with two and
    // two.dat. The number of members therefore tells which origin belongs to a copy.
    const TTeamData teams[] = {Team(TeamWithMembersDone(1)), Team(TeamWithMembersDone(2))};
    constexpr int kKills = 200;
    // Each writer lives between 0 and 19999 microseconds, so over 200 kills the end falls at many
    // different stages of a write.
    constexpr int kLongestLifeMicroseconds = 20000;
    // Made beforehand so that the folder exists even if a writer is killed before its first write
    // gets that far.
    QVERIFY(QDir().mkpath(Folder()));
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            RecoveryCopy copy(Folder());
            for (int write = 0;; ++write)
                copy.Write(teams[write % 2], write % 2 == 0 ? originOfOne : originOfTwo);
        }
        // Only the parent gets here, as the child never leaves its loop. Were fork() to fail with
        // -1, the kill() below would go to every process it may reach, so this check has to come
        // before it.
        QVERIFY(writer > 0);
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(kLongestLifeMicroseconds)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    const auto isLeftover = [](const QString &name) { return !name.endsWith(QLatin1String(".dat")); };
    const QStringList beforeScan = AllIn(Folder());
    // Without leftovers to begin with, an empty folder at the end would say nothing about the
    // cleaning up.
    QVERIFY(std::any_of(beforeScan.cbegin(), beforeScan.cend(), isLeftover));  // locks at least

    recovery::LeftCopies copies(Folder());
    // The first call does the cleaning; what it leaves is checked before any copy is discarded.
    std::optional<LeftCopy> left = copies.Next();
    QVERIFY(left);
    // What stays: copies, and the lock of the one offered now.
    QStringList leftovers = AllIn(Folder());
    leftovers.removeIf(
        [](const QString &name) { return !name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".dat")); });
    // The offered copy must stay locked while it is dealt with, so its lock file is the one
    // leftover allowed.
    QCOMPARE(leftovers, QStringList{QFileInfo(teamGLOBAL::LockFileName(left->file)).fileName()});
    int offered = 0;
    for (; left; left = copies.Next(), ++offered) {
        QVERIFY(left->membersDone == 1 || left->membersDone == 2);
        // A record with one member done beside two.dat, or the other way round, would mean that
        // record and origin came from different writes.
        QCOMPARE(left->originalFile, left->membersDone == 1 ? originOfOne : originOfTwo);
        QVERIFY(recovery::Discard(*left));
    }
    QVERIFY(offered > 0);
    // After the last offer neither copies nor locks are left, hidden files included.
    QCOMPARE(AllIn(Folder()), QStringList());
}

// Provides a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"
