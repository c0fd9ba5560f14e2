// The recovery copy: written by one questionnaire, offered at the next start
// only once its program no longer runs, and restored byte for byte. Other
// programs are real processes here (fork): one that ends without a word, as
// a killed program does, and one that keeps running.
#include "files.h"
#include "recovery.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/wait.h>
#include <unistd.h>

using recovery::LeftCopy;
using recovery::RecoveryCopy;
using teamGLOBAL::TTeamData;

namespace {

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
    for (int member = 1; member <= done; ++member)
        record.setAnswers(member, testsupport::AllAnswers(member - 1))
            .setNameFromText(member, QStringLiteral("Mitglied %1").arg(member))
            .setDone(member, 1);
    return record;
}

QStringList CopiesIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("recovery-*")}, QDir::Files);
}

// Another questionnaire, as a process of its own: it writes `team` as its
// copy and then either ends at once without cleaning up (as when killed) or
// keeps running until it is killed.
class OtherProgram {
public:
    enum class Then { EndsWithoutAWord, KeepsRunning };

    OtherProgram(const QString &folder, const TTeamData &team, const QString &originalFile, Then then)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            RecoveryCopy copy(folder);
            const char written = copy.Write(team, originalFile) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &written, 1);
            if (then == Then::KeepsRunning)
                ::pause();
            ::_exit(0);  // no destructors: the copy and its lock file stay
        }
        ::close(ready[1]);
        char written = 'n';
        m_wrote = ::read(ready[0], &written, 1) == 1 && written == 'y';
        ::close(ready[0]);
        if (then == Then::EndsWithoutAWord)
            Reap();
    }
    ~OtherProgram() { Kill(); }

    bool wrote() const { return m_wrote; }
    void Kill()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGKILL);
        Reap();
    }

private:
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
    void restoreQuestion_data();
    void restoreQuestion();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString Folder() const { return m_dir->filePath(QStringLiteral("state/quillon")); }
};

void tst_recovery::init() { m_dir = std::make_unique<QTemporaryDir>(); }

void tst_recovery::recoveryFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome");  // empty: not set
    QTest::addColumn<QString>("expected");      // "~" for the home folder
    QTest::newRow("state home set") << QByteArray("/srv/state") << QStringLiteral("/srv/state/quillon");
    QTest::newRow("not set") << QByteArray() << QStringLiteral("~/.local/state/quillon");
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
    const QString folder = recovery::RecoveryFolder();
    qputenv("XDG_STATE_HOME", before);
    QCOMPARE(folder, QString(expected).replace(QLatin1Char('~'), QDir::homePath()));
}

void tst_recovery::copyLeftByAnEndedProgramIsRestoredByteForByte_data()
{
    QTest::addColumn<int>("membersDone");
    QTest::addColumn<QString>("originalFile");
    QTest::newRow("first member, new survey") << 1 << QString();
    QTest::newRow("second member, new survey") << 2 << QString();
    QTest::newRow("third member, continued survey") << 3 << QStringLiteral("/home/trainer/Workshop/Team Süd.dat");
}

void tst_recovery::copyLeftByAnEndedProgramIsRestoredByteForByte()
{
    QFETCH(int, membersDone);
    QFETCH(QString, originalFile);
    const testsupport::TeamRecord record = TeamWithMembersDone(membersDone);
    const OtherProgram ended(Folder(), Team(record), originalFile, OtherProgram::Then::EndsWithoutAWord);
    QVERIFY(ended.wrote());

    std::optional<LeftCopy> left = recovery::FindLeftCopy(Folder());
    QVERIFY(left);
    QCOMPARE(testsupport::FileBytes(left->file), record.bytes());
    QCOMPARE(left->membersDone, membersDone);
    QCOMPARE(left->originalFile, originalFile);
    QCOMPARE(left->written, QFileInfo(left->file).lastModified());
    QVERIFY(left->lock && left->lock->isLocked());
    // Held while it is offered: nobody else offers it meanwhile.
    QVERIFY(!recovery::FindLeftCopy(Folder()));
}

void tst_recovery::copyOfARunningProgramIsNeitherOfferedNorRemoved()
{
    OtherProgram running(Folder(), Team(TeamWithMembersDone(2)), QString(), OtherProgram::Then::KeepsRunning);
    QVERIFY(running.wrote());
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
    const QString theirFile = QDir(Folder()).filePath(CopiesIn(Folder()).constFirst());

    const testsupport::TeamRecord ours = TeamWithMembersDone(2);
    RecoveryCopy copy(Folder());
    QVERIFY(copy.Write(Team(ours), QString()));
    QVERIFY(copy.fileName() != theirFile);
    QCOMPARE(testsupport::FileBytes(copy.fileName()), ours.bytes());
    QCOMPARE(testsupport::FileBytes(theirFile), theirs.bytes());

    // Neither is offered while its program runs, and removing ours leaves theirs.
    QVERIFY(!recovery::FindLeftCopy(Folder()));
    copy.Remove();
    QVERIFY(!QFileInfo::exists(copy.fileName()));
    QCOMPARE(testsupport::FileBytes(theirFile), theirs.bytes());
}

void tst_recovery::newestCopyIsOfferedFirst()
{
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
        const bool isNewer = testsupport::FileBytes(file.fileName()) == newer.bytes();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(isNewer ? now : now.addSecs(-3600), QFileDevice::FileModificationTime));
    }

    std::optional<LeftCopy> first = recovery::FindLeftCopy(Folder());
    QVERIFY(first);
    QCOMPARE(testsupport::FileBytes(first->file), newer.bytes());
    recovery::Discard(*first);
    QVERIFY(!QFileInfo::exists(first->file));
    std::optional<LeftCopy> second = recovery::FindLeftCopy(Folder());
    QVERIFY(second);
    QCOMPARE(testsupport::FileBytes(second->file), older.bytes());
}

void tst_recovery::copyWithoutAUsableTeamIsRemoved_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte short") << TeamWithMembersDone(1).bytes().chopped(1);
    QTest::newRow("answer no questionnaire stores")
        << testsupport::TeamRecord(TeamWithMembersDone(1)).setAnswer(1, 7, 5).bytes();
}

void tst_recovery::copyWithoutAUsableTeamIsRemoved()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(Folder()));
    const QString file = QDir(Folder()).filePath(QStringLiteral("recovery-1-1-1.dat"));
    QVERIFY(testsupport::WriteFile(file, bytes));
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
    copy.Adopt(std::move(*left));
    left.reset();
    QCOMPARE(copy.fileName(), file);
    QVERIFY(!recovery::FindLeftCopy(Folder()));  // still held, now by us

    const testsupport::TeamRecord more = TeamWithMembersDone(2);
    QVERIFY(copy.Write(Team(more), QStringLiteral("/srv/TEAM.dat")));
    QCOMPARE(CopiesIn(Folder()).size(), 2);  // the copy and its origin, nothing new
    QCOMPARE(testsupport::FileBytes(file), more.bytes());
}

void tst_recovery::removeTakesTheCopyAndItsOrigin()
{
    RecoveryCopy copy(Folder());
    QVERIFY(copy.fileName().isEmpty());
    QVERIFY(copy.Write(Team(TeamWithMembersDone(1)), QStringLiteral("/srv/TEAM.dat")));
    QCOMPARE(CopiesIn(Folder()).size(), 2);
    copy.Remove();
    QCOMPARE(CopiesIn(Folder()), QStringList());
    QVERIFY(copy.fileName().isEmpty());
    // No lock file is left either: the folder is as before.
    QCOMPARE(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void tst_recovery::writeFailsWhereTheFolderCannotBeMade()
{
    const QString regularFile = m_dir->filePath(QStringLiteral("state"));
    QVERIFY(testsupport::WriteFile(regularFile));
    RecoveryCopy copy(QDir(regularFile).filePath(QStringLiteral("quillon")));
    QString why;
    QVERIFY(!copy.Write(Team(TeamWithMembersDone(1)), QString(), &why));
    QVERIFY2(why.contains(regularFile), qPrintable(why));
}

void tst_recovery::restoreQuestion_data()
{
    QTest::addColumn<int>("membersDone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << 1
                         << QStringLiteral("Eine nicht gespeicherte Ermittlung von 15.12.2026 14:05 mit 1 "
                                           "Teammitglied wiederherstellen?");
    QTest::newRow("two") << 2
                         << QStringLiteral("Eine nicht gespeicherte Ermittlung von 15.12.2026 14:05 mit 2 "
                                           "Teammitgliedern wiederherstellen?");
}

void tst_recovery::restoreQuestion()
{
    QFETCH(int, membersDone);
    QFETCH(QString, expected);
    LeftCopy copy;
    copy.membersDone = membersDone;
    copy.written = QDateTime(QDate(2026, 12, 15), QTime(14, 5, 59));
    QCOMPARE(recovery::RestoreQuestion(copy), expected);
}

QTEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"
