// The team record and its data file: byte layout, reading, writing, names.
#include "files.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace teamGLOBAL;
using testsupport::FileBytes;

namespace {

// teamData as the bytes of a data file.
QByteArray TeamDataBytes() { return QByteArray(reinterpret_cast<const char *>(&teamData), kRecordSize); }

void WriteBytes(const QString &path, const QByteArray &bytes) { QVERIFY(testsupport::WriteFile(path, bytes)); }

std::int32_t Int32At(const QByteArray &bytes, std::size_t offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// A record in which every byte differs from its neighbours, alignment
// bytes included, so that a shifted field or a lost byte shows.
QByteArray PatternRecord()
{
    QByteArray bytes(kRecordSize, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + 3) & 0xff);
    return bytes;
}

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

class tst_teamglobal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fieldsSitAtTheirFileOffsets();
    void newTeamIsEmptyWithAllAnswersOpen();
    void resetAnswersLeavesEverythingElse();
    void loadedFileSavesByteIdentical();
    void readingTakesExactlyOneRecord_data();
    void readingTakesExactlyOneRecord();
    void missingFileFails_data();
    void missingFileFails();
    void decodingTakesTheFirstRecord_data();
    void decodingTakesTheFirstRecord();
    void noRegularFileIsRefused_data();
    void noRegularFileIsRefused();
    void writeOverFifoIsRefused();
    void writeReplacesExistingFile();
    void unwritableTargetFails_data();
    void unwritableTargetFails();
    void writeFailingHalfWayKeepsEarlierFile();
    void namesAreCodePage1252_data();
    void namesAreCodePage1252();
    void codePageCheck_data();
    void codePageCheck();
    void damagedLengthByteReadsOnlyTheField();
    void firstCharacterOutsideCodePage_data();
    void firstCharacterOutsideCodePage();
    void soundRecords_data();
    void soundRecords();
    void lockFileSitsHiddenBesideTheFile();
    void countOutsideTheRecordIsRecognised_data();
    void countOutsideTheRecordIsRecognised();
    void usableFiles_data();
    void usableFiles();
    void oneLockPerDataFile();
    void lockWhereNoneCanBeMade();
    void whoMaySave_data();
    void whoMaySave();
    void completeness_data();
    void completeness();

private:
    QTemporaryDir m_dir;
};

void tst_teamglobal::init()
{
    QVERIFY(m_dir.isValid());
    std::memset(&teamData, 0, sizeof teamData);
}

void tst_teamglobal::fieldsSitAtTheirFileOffsets()
{
    teamData.count = 3;
    for (int i = 1; i <= kMaxMembers; ++i) {
        TTeamMember &member = teamData.member(i);
        SetMemberName(member, QStringLiteral("M%1").arg(i));
        member.done = std::uint8_t(i % 2);
        for (int k = 1; k <= kSlots; ++k)
            member.answer(k) = i * 100 + k;
    }
    const QString path = m_dir.filePath(QStringLiteral("layout.dat"));
    QVERIFY(WriteTeamFile(path));
    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes.size(), 2116);
    QCOMPARE(quint8(bytes[0]), quint8(3));
    for (int i = 1; i <= kMaxMembers; ++i) {
        const QByteArray name = QStringLiteral("M%1").arg(i).toLatin1();
        QCOMPARE(quint8(bytes[qsizetype(NameOffset(i))]), quint8(name.size()));
        QCOMPARE(bytes.mid(qsizetype(NameOffset(i)) + 1, name.size()), name);
        QCOMPARE(quint8(bytes[qsizetype(DoneOffset(i))]), quint8(i % 2));
        for (int k = 1; k <= kSlots; ++k)
            QCOMPARE(Int32At(bytes, AnswerOffset(i, k)), i * 100 + k);
    }
    // The offsets are the documented ones, not just self-consistent.
    QCOMPARE(NameOffset(1), std::size_t(4));
    QCOMPARE(AnswerOffset(1, 1), std::size_t(48));
    QCOMPARE(AnswerOffset(2, 32), std::size_t(48 + 176 + 124));
    QCOMPARE(DoneOffset(1), std::size_t(176));
}

void tst_teamglobal::newTeamIsEmptyWithAllAnswersOpen()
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

void tst_teamglobal::resetAnswersLeavesEverythingElse()
{
    teamData.count = 2;
    SetMemberName(teamData.member(2), QStringLiteral("Bea"));
    teamData.member(2).done = 1;
    teamData.member(2).answer(7) = 2;
    ResetAnswers();
    QCOMPARE(teamData.count, std::uint8_t(2));
    QCOMPARE(MemberName(teamData.member(2)), QStringLiteral("Bea"));
    QCOMPARE(teamData.member(2).done, std::uint8_t(1));
    QCOMPARE(teamData.member(2).answer(7), kNotAnswered);
    QCOMPARE(teamData.member(12).answer(32), kNotAnswered);
}

void tst_teamglobal::loadedFileSavesByteIdentical()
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

void tst_teamglobal::readingTakesExactlyOneRecord_data()
{
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<bool>("readable");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("100 bytes") << 100 << false;
    QTest::newRow("one byte short") << 2115 << false;
    QTest::newRow("exact") << 2116 << true;
    QTest::newRow("longer, tail ignored") << 3000 << true;
}

void tst_teamglobal::readingTakesExactlyOneRecord()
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

void tst_teamglobal::missingFileFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("no such file") << QStringLiteral("nothing.dat");
    QTest::newRow("no such folder") << QStringLiteral("nowhere/TEAM.dat");
    QTest::newRow("a folder") << QStringLiteral(".");
}

void tst_teamglobal::missingFileFails()
{
    QFETCH(QString, relativePath);
    QString error;
    QVERIFY(!ReadTeamFile(m_dir.filePath(relativePath), &error));
    QVERIFY(!error.isEmpty());
}

void tst_teamglobal::decodingTakesTheFirstRecord_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("nothing") << 0 << false;
    QTest::newRow("one byte short") << 2115 << false;
    QTest::newRow("exact") << 2116 << true;
    QTest::newRow("longer, tail ignored") << 3000 << true;
}

void tst_teamglobal::decodingTakesTheFirstRecord()
{
    QFETCH(int, size);
    QFETCH(bool, decoded);
    QByteArray bytes = PatternRecord();
    bytes.resize(size, char(0x55));
    TTeamData record{};
    record.count = 9;
    QCOMPARE(DecodeTeamRecord(bytes, record), decoded);
    const QByteArray result(reinterpret_cast<const char *>(&record), kRecordSize);
    if (decoded)
        QCOMPARE(result, PatternRecord());
    else
        QCOMPARE(record.count, std::uint8_t(9));  // left as it was
}

// Nothing that is no regular file is read, and nothing waits for one.
void tst_teamglobal::noRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("path");  // "fifo": a FIFO made for the test
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("/dev/zero, endless zeros") << QStringLiteral("/dev/zero");
    QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
}

void tst_teamglobal::noRegularFileIsRefused()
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

void tst_teamglobal::writeOverFifoIsRefused()
{
    const QString fifo = m_dir.filePath(QStringLiteral("out.fifo"));
    QVERIFY(testsupport::MakeFifo(fifo));
    QString error;
    QVERIFY(!WriteTeamFile(fifo, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(testsupport::IsFifo(fifo));  // still the FIFO, not replaced by a file
}

void tst_teamglobal::writeReplacesExistingFile()
{
    const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
    WriteBytes(path, QByteArray(5000, 'x'));
    teamData.count = 1;
    QVERIFY(WriteTeamFile(path));
    QCOMPARE(FileBytes(path), TeamDataBytes());
}

void tst_teamglobal::unwritableTargetFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing folder") << QStringLiteral("missing/TEAM.dat");
    QTest::newRow("under a regular file") << QStringLiteral("plain.txt/TEAM.dat");
}

void tst_teamglobal::unwritableTargetFails()
{
    QFETCH(QString, relativePath);
    WriteBytes(m_dir.filePath(QStringLiteral("plain.txt")), "not a folder");
    QString error;
    QVERIFY(!WriteTeamFile(m_dir.filePath(relativePath), &error));
    QVERIFY(!error.isEmpty());
}

void tst_teamglobal::writeFailingHalfWayKeepsEarlierFile()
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

void tst_teamglobal::namesAreCodePage1252_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("umlauts, sharp s, euro") << QStringLiteral("Jörg Müßig-Äbü €")
                                            << QByteArray("J\xf6rg M\xfc\xdfig-\xc4"
                                                          "b\xfc \x80");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("40 characters fill the field") << QString(40, u'é') << QByteArray(40, char(0xe9));
    QTest::newRow("45 characters keep the first 40")
        << QString(40, u'a') + QStringLiteral("bcdef") << QByteArray(40, 'a');
    QTest::newRow("characters outside cp1252 are left out")
        << QStringLiteral("Łukasz 李 Ōta") << QByteArray("ukasz  ta");
}

void tst_teamglobal::namesAreCodePage1252()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    SetMemberName(teamData.member(2), name);
    const QString path = m_dir.filePath(QStringLiteral("names.dat"));
    QVERIFY(WriteTeamFile(path));
    const QByteArray bytes = FileBytes(path);
    const qsizetype field = qsizetype(NameOffset(2));
    QCOMPARE(quint8(bytes[field]), quint8(stored.size()));
    QCOMPARE(bytes.mid(field + 1, stored.size()), stored);

    std::memset(&teamData, 0, sizeof teamData);
    QVERIFY(ReadTeamFile(path));
    QStringDecoder decode("windows-1252");
    const QString expected = decode(stored);
    QCOMPARE(MemberName(teamData.member(2)), expected);
}

void tst_teamglobal::codePageCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("plain") << QStringLiteral("Anna") << true;
    QTest::newRow("German") << QStringLiteral("Äöüß") << true;
    QTest::newRow("euro and dashes") << QStringLiteral("€ – „x“") << true;
    QTest::newRow("Polish") << QStringLiteral("Łódź") << false;
    QTest::newRow("Chinese") << QStringLiteral("李") << false;
    QTest::newRow("emoji") << QStringLiteral("🙂") << false;
    QTest::newRow("question mark is real") << QStringLiteral("?") << true;
}

void tst_teamglobal::codePageCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QVERIFY(CodePageAvailable());
    QCOMPARE(FitsCodePage(text), fits);
}

void tst_teamglobal::damagedLengthByteReadsOnlyTheField()
{
    TTeamMember &member = teamData.member(12);
    member.nameLength = 255;
    std::memset(member.nameChars.data(), 'z', member.nameChars.size());
    member.alignment1 = {'!', '!', '!'};  // must not show up
    QCOMPARE(MemberName(member), QString(40, u'z'));
}

void tst_teamglobal::firstCharacterOutsideCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused");
    QTest::newRow("all fit") << QStringLiteral("Jörg €") << QString();
    QTest::newRow("Polish L") << QStringLiteral("Paweł Łukasz") << QStringLiteral("ł");
    QTest::newRow("emoji, two UTF-16 units") << QStringLiteral("Ann🙂a") << QStringLiteral("🙂");
    QTest::newRow("empty") << QString() << QString();
}

void tst_teamglobal::firstCharacterOutsideCodePage()
{
    QFETCH(QString, text);
    QFETCH(QString, refused);
    QCOMPARE(FirstCharacterOutsideCodePage(text), refused);
}

// A record is usable when its count fits and every answer of members
// 1..count is -1..2; members above count are not looked at.
void tst_teamglobal::soundRecords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("slot");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<bool>("sound");
    for (const auto &[name, value] : testsupport::kDamagedAnswers) {
        QTest::addRow("%s, member 1 slot 1", name) << 2 << 1 << 1 << value << false;
        QTest::addRow("%s, last member slot 32", name) << 2 << 2 << 32 << value << false;
        QTest::addRow("%s, member above count", name) << 2 << 3 << 5 << value << true;
        QTest::addRow("%s, count 0", name) << 0 << 1 << 1 << value << true;
    }
    for (const qint32 value : {-1, 0, 1, 2})
        QTest::addRow("%d is an answer", value) << 3 << 3 << 32 << value << true;
    QTest::newRow("count 12, all unanswered") << 12 << 12 << 32 << -1 << true;
    QTest::newRow("count 13") << 13 << 1 << 1 << 0 << false;
}

void tst_teamglobal::soundRecords()
{
    QFETCH(int, count);
    QFETCH(int, member);
    QFETCH(int, slot);
    QFETCH(qint32, value);
    QFETCH(bool, sound);
    ResetAnswers();
    teamData.count = std::uint8_t(count);
    teamData.member(member).answer(slot) = value;
    QCOMPARE(RecordIsSound(teamData), sound);
}

void tst_teamglobal::lockFileSitsHiddenBesideTheFile()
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

void tst_teamglobal::countOutsideTheRecordIsRecognised_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("within");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("12") << 12 << true;
    QTest::newRow("13") << 13 << false;
    QTest::newRow("255") << 255 << false;
}

void tst_teamglobal::countOutsideTheRecordIsRecognised()
{
    QFETCH(int, count);
    QFETCH(bool, within);
    teamData.count = std::uint8_t(count);
    QCOMPARE(CountIsWithinRecord(teamData), within);
}

// A file both programs can use is one they can read and whose record is
// sound; everything else is refused alike.
void tst_teamglobal::usableFiles_data()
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

void tst_teamglobal::usableFiles()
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
}

void tst_teamglobal::oneLockPerDataFile()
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

void tst_teamglobal::lockWhereNoneCanBeMade()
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
void tst_teamglobal::whoMaySave_data()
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

void tst_teamglobal::whoMaySave()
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
    QCOMPARE(MaySaveTo(m_dir.filePath(target), own.get(), &writeLock), maySave);
    QCOMPARE(bool(writeLock), newLockHeld);
    if (newLockHeld) {
        // Nobody else gets the file while it is being saved.
        LockResult meanwhile = LockResult::Held;
        QVERIFY(!LockDataFile(m_dir.filePath(target), &meanwhile));
        QCOMPARE(meanwhile, LockResult::HeldElsewhere);
    }
}

void tst_teamglobal::completeness_data()
{
    QTest::addColumn<QList<std::pair<int, int>>>("answers");  // (slot, value); every other slot -1
    QTest::addColumn<int>("answered");
    QTest::addColumn<QList<int>>("open");  // display numbers
    QTest::addColumn<QString>("text");
    QList<int> allNumbers;
    for (int number = 1; number <= 32; ++number)
        allNumbers << number;
    QList<std::pair<int, int>> everySlot;
    for (int slot = 1; slot <= 32; ++slot)
        everySlot.append({slot, slot % 3});
    QTest::newRow("nothing") << QList<std::pair<int, int>>{} << 0 << allNumbers << "0 von 32 beantwortet";
    QTest::newRow("everything, 0 included") << everySlot << 32 << QList<int>{} << "32 von 32 beantwortet";
    // Slot 6 holds statement 1, slot 1 statement 4.
    QTest::newRow("slots 6 and 1") << QList<std::pair<int, int>>{{6, 0}, {1, 2}} << 2
                                   << allNumbers.mid(1, 2) + allNumbers.mid(4) << "2 von 32 beantwortet";
    // Values no questionnaire writes are no answers.
    QTest::newRow("outside the scale") << QList<std::pair<int, int>>{{6, 3}, {8, -2}, {1, INT_MIN}} << 0 << allNumbers
                                       << "0 von 32 beantwortet";
}

void tst_teamglobal::completeness()
{
    QFETCH(QList<int>, open);
    QFETCH(int, answered);
    QFETCH(QString, text);
    using Answers = QList<std::pair<int, int>>;
    QFETCH(Answers, answers);
    TTeamMember member{};
    for (int slot = 1; slot <= kSlots; ++slot)
        member.answer(slot) = kNotAnswered;
    for (const auto &[slot, value] : answers)
        member.answer(slot) = value;
    QCOMPARE(AnsweredCount(member), answered);
    QCOMPARE(OpenStatements(member), open);
    QCOMPARE(AnsweredText(AnsweredCount(member)), text);
}

QTEST_GUILESS_MAIN(tst_teamglobal)
#include "tst_teamglobal.moc"
