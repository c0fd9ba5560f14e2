// The lock beside a data file: where it sits, who gets it, who may save.
#include "files.h"
#include "safefile.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace teamGLOBAL;
using safefile::Descriptor;
using testsupport::PatternRecord;

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes) { QVERIFY(testsupport::WriteFile(path, bytes)); }

qint64 OwnPid() { return qint64(::getpid()); }

// The user as a script: answers each question in turn ("&Ja" true, "&Nein"
// false; a question beyond the script gets "&Nein") and keeps what it was
// asked and told. `whileAsking` stands for what happens elsewhere while a
// question is open.
struct ScriptedUser {
    QList<bool> answers;
    QStringList asked;
    QList<qint64> refusedHolders;
    std::function<void()> whileAsking;

    LockDialogue dialogue()
    {
        return {[this](const QString &question) {
                    asked << question;
                    if (whileAsking)
                        whileAsking();
                    return !answers.isEmpty() && answers.takeFirst();
                },
                [this](qint64 holder) { refusedHolders << holder; }};
    }
};

// What the tests put at a lock's name before locking.
enum class Found { Nothing, OwnFile, LiveLock, LiveProcess, EndedProcess, NoFolder };

}  // namespace

Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(teamGLOBAL::LockPurpose)
Q_DECLARE_METATYPE(teamGLOBAL::LockOutcome)

class tst_datafilelock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lockFileSitsHiddenBesideTheFile();
    void oneLockPerDataFile();
    void lockWhereNoneCanBeMade();
    void whoMaySave_data();
    void whoMaySave();
    void doubtfulLockIsPutToTheUser_data();
    void doubtfulLockIsPutToTheUser();
    void clearCasesAskNothing_data();
    void clearCasesAskNothing();
    void takenMeanwhileIsRefused();
    void lockBeingWrittenIsNotDamaged();
    void folderLockedElsewhereDelaysOnly();

private:
    QTemporaryDir m_dir;
};

void tst_datafilelock::init() { QVERIFY(m_dir.isValid()); }

void tst_datafilelock::lockFileSitsHiddenBesideTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    WriteBytes(path, PatternRecord());
    QCOMPARE(LockFileName(path), m_dir.filePath(QStringLiteral(".TEAM.dat.lock")));
    // Another spelling of the same file, and a link to it, share the lock.
    const QString other = m_dir.filePath(QStringLiteral("sub/../TEAM.dat"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(LockFileName(other), LockFileName(path));
    const QString link = m_dir.filePath(QStringLiteral("sub/link.dat"));
    QVERIFY(QFile::link(path, link));
    QCOMPARE(LockFileName(link), LockFileName(path));
    // A file not yet there gets its lock beside where it will be.
    QCOMPARE(LockFileName(m_dir.filePath(QStringLiteral("sub/new.dat"))),
             m_dir.filePath(QStringLiteral("sub/.new.dat.lock")));
}

void tst_datafilelock::oneLockPerDataFile()
{
    const QString path = m_dir.filePath(QStringLiteral("locked.dat"));
    LockResult first = LockResult::Impossible;
    std::unique_ptr<DataFileLock> held = LockDataFile(path, &first);
    QCOMPARE(first, LockResult::Held);
    QVERIFY(held && held->isLocked());
    QCOMPARE(held->fileName(), LockFileName(path));

    LockResult second = LockResult::Held;
    QVERIFY(!LockDataFile(path, &second));
    QCOMPARE(second, LockResult::HeldElsewhere);

    held.reset();  // released: the next program gets it
    LockResult third = LockResult::Impossible;
    QVERIFY(LockDataFile(path, &third));
    QCOMPARE(third, LockResult::Held);
}

void tst_datafilelock::lockWhereNoneCanBeMade()
{
    WriteBytes(m_dir.filePath(QStringLiteral("plain.txt")), "not a folder");
    for (const QString &relativePath : {QStringLiteral("missing/TEAM.dat"), QStringLiteral("plain.txt/TEAM.dat")}) {
        LockResult result = LockResult::Held;
        QVERIFY(!LockDataFile(m_dir.filePath(relativePath), &result));
        QCOMPARE(result, LockResult::Impossible);
    }
}

// Saving is refused only onto a file another program holds; the file this
// program continued is its own, and a free file is held while it is saved.
void tst_datafilelock::whoMaySave_data()
{
    QTest::addColumn<QString>("target");      // relative to the test folder
    QTest::addColumn<QString>("ownFile");     // the file this program continued, or empty
    QTest::addColumn<QString>("othersFile");  // held by another program, or empty
    QTest::addColumn<bool>("maySave");
    QTest::addColumn<bool>("newLockHeld");
    const QString team = QStringLiteral("TEAM.dat");
    QTest::newRow("a free file") << team << QString() << QString() << true << true;
    QTest::newRow("the file continued") << team << team << QString() << true << false;
    QTest::newRow("the file continued, spelt otherwise")
        << QStringLiteral("sub/../TEAM.dat") << team << QString() << true << false;
    QTest::newRow("another file than the one continued")
        << QStringLiteral("other.dat") << team << QString() << true << true;
    QTest::newRow("held by another program") << team << QString() << team << false << false;
    QTest::newRow("continued here, another one held elsewhere")
        << team << QStringLiteral("own.dat") << team << false << false;
    QTest::newRow("no lock possible, saved unprotected")
        << QStringLiteral("missing/TEAM.dat") << QString() << QString() << true << false;
}

void tst_datafilelock::whoMaySave()
{
    QFETCH(QString, target);
    QFETCH(QString, ownFile);
    QFETCH(QString, othersFile);
    QFETCH(bool, maySave);
    QFETCH(bool, newLockHeld);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
    WriteBytes(m_dir.filePath(QStringLiteral("TEAM.dat")), PatternRecord());
    LockResult result = LockResult::Impossible;
    const std::unique_ptr<DataFileLock> own =
        ownFile.isEmpty() ? nullptr : LockDataFile(m_dir.filePath(ownFile), &result);
    // Another program's lock: the same file, the same rules.
    const std::unique_ptr<DataFileLock> others =
        othersFile.isEmpty() ? nullptr : LockDataFile(m_dir.filePath(othersFile), &result);
    QCOMPARE(bool(own), !ownFile.isEmpty());
    QCOMPARE(bool(others), !othersFile.isEmpty());

    std::unique_ptr<DataFileLock> writeLock;
    ScriptedUser user;
    const LockOutcome outcome =
        LockAskingUser(m_dir.filePath(target), LockPurpose::Saving, own.get(), &writeLock, user.dialogue());
    QCOMPARE(outcome == LockOutcome::GoOn, maySave);
    QVERIFY(user.asked.isEmpty());
    QCOMPARE(bool(writeLock), newLockHeld);
    if (newLockHeld) {
        // Nobody else gets the file while it is being saved.
        LockResult meanwhile = LockResult::Held;
        QVERIFY(!LockDataFile(m_dir.filePath(target), &meanwhile));
        QCOMPARE(meanwhile, LockResult::HeldElsewhere);
    }
}

// Which question a doubtful lock raises, for opening and for saving; "&Nein"
// leaves the lock found as it was and the file unlocked, "&Ja" takes it over.
void tst_datafilelock::doubtfulLockIsPutToTheUser_data()
{
    QTest::addColumn<QByteArray>("lockBytes");  // "fifo": a FIFO instead of a file
    QTest::addColumn<LockPurpose>("purpose");
    QTest::addColumn<QString>("question");  // %1: the lock file
    QTest::addColumn<bool>("yes");
    const QString damaged = QStringLiteral("Die Sperrdatei „%1“ ist beschädigt (leer oder unlesbar), vielleicht "
                                           "nach einem Absturz. Ob die Datei noch anderswo bearbeitet wird, ist "
                                           "nicht zu erkennen. Trotzdem %2?");
    const QString otherHost = QStringLiteral("Die Sperrdatei „%1“ stammt von Rechner buero-7; dort wird die Datei "
                                             "vielleicht noch bearbeitet. Trotzdem %2?");
    const QString fifo = QStringLiteral("Die Sperrdatei „%1“ ist keine Datei, sondern eine FIFO (benannte Pipe). "
                                        "Trotzdem %2?");
    const QString folder = QStringLiteral("Die Sperrdatei „%1“ ist keine Datei, sondern ein Ordner. Trotzdem %2?");
    for (const bool yes : {false, true}) {
        const char *said = yes ? "Ja" : "Nein";
        for (const LockPurpose purpose : {LockPurpose::Continuing, LockPurpose::Saving}) {
            const bool saving = purpose == LockPurpose::Saving;
            const char *doing = saving ? "saving" : "opening";
            const QString action = saving ? QStringLiteral("speichern") : QStringLiteral("öffnen");
            QTest::addRow("empty, %s, %s", doing, said)
                << QByteArray("") << purpose << damaged.arg(QStringLiteral("%1"), action) << yes;
            QTest::addRow("garbage, %s, %s", doing, said)
                << QByteArray("\x01\x02 Unsinn\n") << purpose << damaged.arg(QStringLiteral("%1"), action) << yes;
            QTest::addRow("another host, %s, %s", doing, said) << QByteArray("77\nquillon\nbuero-7\n") << purpose
                                                               << otherHost.arg(QStringLiteral("%1"), action) << yes;
            QTest::addRow("FIFO, %s, %s", doing, said)
                << QByteArray("fifo") << purpose << fifo.arg(QStringLiteral("%1"), action) << yes;
            QTest::addRow("empty folder, %s, %s", doing, said)
                << QByteArray("folder") << purpose << folder.arg(QStringLiteral("%1"), action) << yes;
        }
    }
}

void tst_datafilelock::doubtfulLockIsPutToTheUser()
{
    QFETCH(QByteArray, lockBytes);
    QFETCH(LockPurpose, purpose);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    const QString path = m_dir.filePath(QStringLiteral("doubt-%1.dat").arg(QTest::currentDataTag()));
    const QString lockFile = LockFileName(path);
    if (lockBytes == "fifo")
        QVERIFY(testsupport::MakeFifo(lockFile));
    else if (lockBytes == "folder")
        QVERIFY(QDir().mkdir(lockFile));
    else
        WriteBytes(lockFile, lockBytes);

    ScriptedUser user;
    user.answers = {yes};
    std::unique_ptr<DataFileLock> lock;
    const LockOutcome outcome = LockAskingUser(path, purpose, nullptr, &lock, user.dialogue());
    QCOMPARE(user.asked, QStringList{question.arg(lockFile)});
    QVERIFY(user.refusedHolders.isEmpty());
    if (!yes) {
        QCOMPARE(outcome, LockOutcome::Declined);
        QVERIFY(!lock);
        if (lockBytes == "fifo")
            QVERIFY(testsupport::IsFifo(lockFile));
        else if (lockBytes == "folder")
            QVERIFY(QFileInfo(lockFile).isDir());
        else
            QCOMPARE(testsupport::FileBytes(lockFile), lockBytes);  // left for whoever it belongs to
        return;
    }
    QCOMPARE(outcome, LockOutcome::GoOn);
    QVERIFY(lock && lock->isLocked());
    QCOMPARE(lock->fileName(), lockFile);
    QVERIFY(testsupport::FileBytes(lockFile).startsWith(QByteArray::number(OwnPid()) + '\n'));
}

// Where the lock leaves nothing to judge, nobody is asked: a free file is
// locked, a lock whose program has ended is taken over, a file where no lock
// can be made goes unprotected, the file this program continued needs no
// second lock, and a file another running program holds is refused with
// that program named.
void tst_datafilelock::clearCasesAskNothing_data()
{
    QTest::addColumn<Found>("found");
    QTest::addColumn<LockPurpose>("purpose");
    QTest::addColumn<LockOutcome>("outcome");
    QTest::addColumn<bool>("newLock");
    for (const LockPurpose purpose : {LockPurpose::Continuing, LockPurpose::Saving}) {
        const char *doing = purpose == LockPurpose::Saving ? "saving" : "opening";
        QTest::addRow("nothing there, %s", doing) << Found::Nothing << purpose << LockOutcome::GoOn << true;
        QTest::addRow("left by an ended program, %s", doing)
            << Found::EndedProcess << purpose << LockOutcome::GoOn << true;
        QTest::addRow("no folder, %s", doing) << Found::NoFolder << purpose << LockOutcome::GoOn << false;
        QTest::addRow("held, %s", doing) << Found::LiveLock << purpose << LockOutcome::HeldElsewhere << false;
        QTest::addRow("written by a running program, %s", doing)
            << Found::LiveProcess << purpose << LockOutcome::HeldElsewhere << false;
    }
    QTest::newRow("the file continued, saving") << Found::OwnFile << LockPurpose::Saving << LockOutcome::GoOn << false;
}

void tst_datafilelock::clearCasesAskNothing()
{
    QFETCH(Found, found);
    QFETCH(LockPurpose, purpose);
    QFETCH(LockOutcome, outcome);
    QFETCH(bool, newLock);
    const QString path = found == Found::NoFolder
        ? m_dir.filePath(QStringLiteral("missing/TEAM.dat"))
        : m_dir.filePath(QStringLiteral("clear-%1.dat").arg(QTest::currentDataTag()));
    const QString lockFile = LockFileName(path);
    LockResult result = LockResult::Impossible;
    std::unique_ptr<DataFileLock> elsewhere;  // the other program's, or this one's own
    if (found == Found::LiveLock || found == Found::OwnFile)
        elsewhere = LockDataFile(path, &result);
    QCOMPARE(bool(elsewhere), found == Found::LiveLock || found == Found::OwnFile);
    const QByteArray program = QCoreApplication::applicationName().toUtf8();
    if (found == Found::LiveProcess)
        WriteBytes(lockFile, QByteArray::number(OwnPid()) + '\n' + program + "\n\n");
    if (found == Found::EndedProcess)
        WriteBytes(lockFile, QByteArray::number(testsupport::EndedPid()) + '\n' + program + "\n\n");

    ScriptedUser user;
    std::unique_ptr<DataFileLock> lock;
    const DataFileLock *own = found == Found::OwnFile ? elsewhere.get() : nullptr;
    QCOMPARE(LockAskingUser(path, purpose, own, &lock, user.dialogue()), outcome);
    QVERIFY(user.asked.isEmpty());
    QCOMPARE(bool(lock), newLock);
    if (newLock)
        QVERIFY(testsupport::FileBytes(lockFile).startsWith(QByteArray::number(OwnPid()) + '\n'));
    // The holder named is the process written in the lock: this test's.
    const QList<qint64> refused = outcome == LockOutcome::HeldElsewhere ? QList<qint64>{OwnPid()} : QList<qint64>{};
    QCOMPARE(user.refusedHolders, refused);
}

// "&Ja" to a damaged lock, but while the question was open another program
// locked the file properly: that one keeps it, and the user is told.
void tst_datafilelock::takenMeanwhileIsRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("race.dat"));
    const QString lockFile = LockFileName(path);
    WriteBytes(lockFile, "");
    std::unique_ptr<DataFileLock> theirs;
    ScriptedUser user;
    user.answers = {true};
    user.whileAsking = [&] {
        QVERIFY(QFile::remove(lockFile));
        LockResult result = LockResult::Impossible;
        theirs = LockDataFile(path, &result);
    };
    std::unique_ptr<DataFileLock> lock;
    QCOMPARE(LockAskingUser(path, LockPurpose::Continuing, nullptr, &lock, user.dialogue()),
             LockOutcome::HeldElsewhere);
    QVERIFY(theirs && theirs->isLocked());
    QCOMPARE(user.asked.size(), 1);
    QCOMPARE(user.refusedHolders, QList<qint64>{OwnPid()});
    QVERIFY(!lock);
}

// An older Quillon makes its lock empty, and holds and writes it a moment
// later. Caught in between, its lock is not taken for damaged: the user is
// told that another window has the file, not asked to take it over.
void tst_datafilelock::lockBeingWrittenIsNotDamaged()
{
    const QString path = m_dir.filePath(QStringLiteral("older.dat"));
    const QByteArray lockFile = QFile::encodeName(LockFileName(path));
    WriteBytes(QFile::decodeName(lockFile), "");
    const Descriptor older(::open(lockFile.constData(), O_RDWR | O_CLOEXEC));
    const Descriptor watch(::inotify_init1(IN_CLOEXEC));
    QVERIFY(older.valid() && watch.valid());
    QVERIFY(::inotify_add_watch(watch.get(), lockFile.constData(), IN_CLOSE_NOWRITE) >= 0);
    // The older program goes on the moment this one has had a first look.
    std::thread olderQuillon([&] {
        constexpr int kLongestLookMs = 10000;
        pollfd looked{watch.get(), POLLIN, 0};
        if (::poll(&looked, 1, kLongestLookMs) != 1)
            return;
        const QByteArray contents =
            QByteArray::number(OwnPid()) + '\n' + QCoreApplication::applicationName().toUtf8() + "\n\n";
        if (::flock(older.get(), LOCK_EX) == 0)
            (void)!::write(older.get(), contents.constData(), size_t(contents.size()));
    });
    LockResult result = LockResult::Impossible;
    const std::unique_ptr<DataFileLock> lock = LockDataFile(path, &result);
    olderQuillon.join();
    QCOMPARE(result, LockResult::HeldElsewhere);
    QVERIFY(!lock);
}

// A folder that some other program keeps locked delays locking a moment,
// never for good.
void tst_datafilelock::folderLockedElsewhereDelaysOnly()
{
    constexpr qint64 kLongestMs = 10000;
    const Descriptor folder(::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QVERIFY(folder.valid());
    QCOMPARE(::flock(folder.get(), LOCK_EX), 0);
    QElapsedTimer clock;
    clock.start();
    LockResult result = LockResult::Impossible;
    const std::unique_ptr<DataFileLock> lock = LockDataFile(m_dir.filePath(QStringLiteral("busy.dat")), &result);
    QCOMPARE(result, LockResult::Held);
    QVERIFY(lock && lock->isLocked());
    QVERIFY2(clock.elapsed() < kLongestMs, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(tst_datafilelock)
#include "tst_datafilelock.moc"
