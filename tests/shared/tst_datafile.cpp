// The data file: reading and writing teamData, and what is refused.
#include "files.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace teamGLOBAL;
using testsupport::FileBytes;
using testsupport::PatternRecord;
using testsupport::TeamDataBytes;

namespace {

void WriteBytes(const QString &path, const QByteArray &bytes) { QVERIFY(testsupport::WriteFile(path, bytes)); }

// Lowers the largest file this process may write, so that a write fails
// half-way with EFBIG whoever runs the test (root ignores permissions, not
// this limit).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

// Stands by while a test reads a FIFO: should the reader have opened it and
// be waiting for a writer, it becomes that writer after a few seconds and
// hands over a whole record, so a reader that waits shows up as a read that
// succeeded instead of a test that hangs. While nobody has the FIFO open for
// reading it only ever fails to open it.
class FifoWriterOnDemand {
public:
    explicit FifoWriterOnDemand(const QString &fifo) : m_path(QFile::encodeName(fifo))
    {
        m_thread = std::thread([this] {
            for (int attempt = 0; attempt < 30 && !m_stop; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    const QByteArray record = PatternRecord();
                    (void)!::write(fd, record.constData(), size_t(record.size()));
                    ::close(fd);
                    return;
                }
            }
        });
    }
    ~FifoWriterOnDemand()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace

class tst_datafile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void newTeamIsEmptyWithAllAnswersOpen();
    void loadedFileSavesByteIdentical();
    void readingTakesExactlyOneRecord_data();
    void readingTakesExactlyOneRecord();
    void missingFileFails_data();
    void missingFileFails();
    void noRegularFileIsRefused_data();
    void noRegularFileIsRefused();
    void writeOverFifoIsRefused();
    void writeReplacesExistingFile();
    void unwritableTargetFails_data();
    void unwritableTargetFails();
    void writeFailingHalfWayKeepsEarlierFile();
    void usableFiles_data();
    void usableFiles();

private:
    QTemporaryDir m_dir;
};

void tst_datafile::init()
{
    QVERIFY(m_dir.isValid());
    std::memset(&teamData, 0, sizeof teamData);
}

void tst_datafile::newTeamIsEmptyWithAllAnswersOpen()
{
    ResetAnswers();
    const QString path = m_dir.filePath(QStringLiteral("new.dat"));
    QVERIFY(WriteTeamFile(path));
    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes.size(), 2116);
    QCOMPARE(quint8(bytes[0]), quint8(0));
    for (int i = 1; i <= kMaxMembers; ++i) {
        QCOMPARE(quint8(bytes[qsizetype(NameOffset(i))]), quint8(0));
        QCOMPARE(quint8(bytes[qsizetype(DoneOffset(i))]), quint8(0));
        QCOMPARE(bytes.mid(qsizetype(AnswerOffset(i, 1)), 128), QByteArray(128, char(0xff)));
    }
}

void tst_datafile::loadedFileSavesByteIdentical()
{
    // Alignment bytes and name bytes past the length survive the trip.
    const QString in = m_dir.filePath(QStringLiteral("in.dat"));
    const QString out = m_dir.filePath(QStringLiteral("out.dat"));
    WriteBytes(in, PatternRecord());
    QVERIFY(ReadTeamFile(in));
    QCOMPARE(TeamDataBytes(), PatternRecord());
    QVERIFY(WriteTeamFile(out));
    QCOMPARE(FileBytes(out), PatternRecord());
}

void tst_datafile::readingTakesExactlyOneRecord_data()
{
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<bool>("readable");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("100 bytes") << 100 << false;
    QTest::newRow("one byte short") << 2115 << false;
    QTest::newRow("exact") << 2116 << true;
    QTest::newRow("longer, tail ignored") << 3000 << true;
}

void tst_datafile::readingTakesExactlyOneRecord()
{
    QFETCH(int, fileSize);
    QFETCH(bool, readable);
    QByteArray bytes = PatternRecord();
    bytes.resize(fileSize, char(0x55));
    const QString path = m_dir.filePath(QStringLiteral("sized.dat"));
    WriteBytes(path, bytes);

    teamData.count = 9;  // a failed read must leave the team as it was
    QString error;
    QCOMPARE(ReadTeamFile(path, &error), readable);
    if (readable)
        QCOMPARE(TeamDataBytes(), PatternRecord());
    else {
        QCOMPARE(teamData.count, std::uint8_t(9));
        QVERIFY(!error.isEmpty());
    }
}

void tst_datafile::missingFileFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("no such file") << QStringLiteral("nothing.dat");
    QTest::newRow("no such folder") << QStringLiteral("nowhere/TEAM.dat");
    QTest::newRow("a folder") << QStringLiteral(".");
}

void tst_datafile::missingFileFails()
{
    QFETCH(QString, relativePath);
    QString error;
    QVERIFY(!ReadTeamFile(m_dir.filePath(relativePath), &error));
    QVERIFY(!error.isEmpty());
}

// Nothing that is no regular file is read, and nothing waits for one.
void tst_datafile::noRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("path");  // "fifo": a FIFO made for the test
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("/dev/zero, endless zeros") << QStringLiteral("/dev/zero");
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
}

void tst_datafile::noRegularFileIsRefused()
{
    QFETCH(QString, path);
    std::unique_ptr<FifoWriterOnDemand> writer;
    if (path == QLatin1String("fifo")) {
        path = m_dir.filePath(QStringLiteral("team.fifo"));
        QVERIFY(testsupport::MakeFifo(path));
        writer = std::make_unique<FifoWriterOnDemand>(path);
    }
    teamData.count = 2;
    QString error;
    QVERIFY(!ReadTeamFile(path, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(teamData.count, std::uint8_t(2));
}

void tst_datafile::writeOverFifoIsRefused()
{
    const QString fifo = m_dir.filePath(QStringLiteral("out.fifo"));
    QVERIFY(testsupport::MakeFifo(fifo));
    QString error;
    QVERIFY(!WriteTeamFile(fifo, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(testsupport::IsFifo(fifo));  // still the FIFO, not replaced by a file
}

void tst_datafile::writeReplacesExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    WriteBytes(path, QByteArray(5000, 'x'));
    teamData.count = 1;
    QVERIFY(WriteTeamFile(path));
    QCOMPARE(FileBytes(path), TeamDataBytes());
}

void tst_datafile::unwritableTargetFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing folder") << QStringLiteral("missing/TEAM.dat");
    QTest::newRow("under a regular file") << QStringLiteral("plain.txt/TEAM.dat");
}

void tst_datafile::unwritableTargetFails()
{
    QFETCH(QString, relativePath);
    WriteBytes(m_dir.filePath(QStringLiteral("plain.txt")), "not a folder");
    QString error;
    QVERIFY(!WriteTeamFile(m_dir.filePath(relativePath), &error));
    QVERIFY(!error.isEmpty());
}

void tst_datafile::writeFailingHalfWayKeepsEarlierFile()
{
    const QTemporaryDir own;  // only this test's files in it
    const QString path = own.filePath(QStringLiteral("TEAM.dat"));
    WriteBytes(path, PatternRecord());
    teamData.count = 2;
    SetMemberName(teamData.member(1), QStringLiteral("Neu"));
    bool written = true;
    {
        const FileSizeLimit limit(1000);  // the record stops after 1000 bytes
        written = WriteTeamFile(path);
    }
    QVERIFY(!written);
    QCOMPARE(FileBytes(path), PatternRecord());
    // No temporary file is left beside it either.
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TEAM.dat")});
}

// A file both programs can use is one they can read and whose record is
// sound; everything else is refused alike.
void tst_datafile::usableFiles_data()
{
    using testsupport::TeamRecord;
    QTest::addColumn<QByteArray>("contents");  // null: no file at all
    QTest::addColumn<bool>("usable");
    QTest::newRow("a team of three") << TeamRecord().setCount(3).setAnswer(3, 32, kHighestAnswer).bytes() << true;
    QTest::newRow("size not set yet") << TeamRecord().bytes() << true;
    QTest::newRow("answer above the scale")
        << TeamRecord().setCount(2).setAnswer(2, 7, kHighestAnswer + 1).bytes() << false;
    QTest::newRow("count beyond the record") << TeamRecord().setCount(kMaxMembers + 1).bytes() << false;
    QTest::newRow("shorter than a record") << TeamRecord().bytes().left(kRecordSize - 1) << false;
    QTest::newRow("no file") << QByteArray() << false;
}

void tst_datafile::usableFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, usable);
    const QString path = m_dir.filePath(QStringLiteral("usable.dat"));
    QFile::remove(path);
    if (!contents.isNull())
        WriteBytes(path, contents);
    QCOMPARE(ReadUsableTeamFile(path), usable);
    if (usable)
        QCOMPARE(TeamDataBytes(), contents);

    // Read into a record of the caller's (a report of several files):
    // teamData stays as it was, and the record changes only when the file
    // can be used; otherwise the reason is said.
    const QByteArray shown = testsupport::PatternRecord();
    testsupport::TeamRecord(shown).load();
    TTeamData other;
    std::memset(&other, 0x5A, sizeof other);
    const QByteArray untouched(reinterpret_cast<const char *>(&other), kRecordSize);
    QString reason;
    QCOMPARE(ReadUsableTeamRecord(path, other, &reason), usable);
    QCOMPARE(TeamDataBytes(), shown);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&other), kRecordSize), usable ? contents : untouched);
    QCOMPARE(reason.isEmpty(), usable);
}

QTEST_GUILESS_MAIN(tst_datafile)
#include "tst_datafile.moc"
