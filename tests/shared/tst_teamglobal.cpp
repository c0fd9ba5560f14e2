// The team record and its data file: byte layout, reading, writing, names.
#include "files.h"
#include "teamglobal.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace teamGLOBAL;

namespace {

QByteArray RecordBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&teamData), kRecordSize);
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

}  // namespace

class TestTeamGlobal : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        std::memset(&teamData, 0, sizeof teamData);
    }

    void fieldsSitAtTheirFileOffsets()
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

    void newTeamIsEmptyWithAllAnswersOpen()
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

    void resetAnswersLeavesEverythingElse()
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

    void loadedFileSavesByteIdentical()
    {
        // Alignment bytes and name bytes past the length survive the trip.
        const QString in = m_dir.filePath(QStringLiteral("in.dat"));
        const QString out = m_dir.filePath(QStringLiteral("out.dat"));
        WriteBytes(in, PatternRecord());
        QVERIFY(ReadTeamFile(in));
        QCOMPARE(RecordBytes(), PatternRecord());
        QVERIFY(WriteTeamFile(out));
        QCOMPARE(FileBytes(out), PatternRecord());
    }

    void readingTakesExactlyOneRecord_data()
    {
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("100 bytes") << 100 << false;
        QTest::newRow("one byte short") << 2115 << false;
        QTest::newRow("exact") << 2116 << true;
        QTest::newRow("longer, tail ignored") << 3000 << true;
    }
    void readingTakesExactlyOneRecord()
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
            QCOMPARE(RecordBytes(), PatternRecord());
        else {
            QCOMPARE(teamData.count, std::uint8_t(9));
            QVERIFY(!error.isEmpty());
        }
    }

    void missingFileFails_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("no such file") << QStringLiteral("nothing.dat");
        QTest::newRow("no such folder") << QStringLiteral("nowhere/TEAM.dat");
        QTest::newRow("a folder") << QStringLiteral(".");
    }
    void missingFileFails()
    {
        QFETCH(QString, relativePath);
        QString error;
        QVERIFY(!ReadTeamFile(m_dir.filePath(relativePath), &error));
        QVERIFY(!error.isEmpty());
    }

    void writeReplacesExistingFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("TEAM.dat"));
        WriteBytes(path, QByteArray(5000, 'x'));
        teamData.count = 1;
        QVERIFY(WriteTeamFile(path));
        QCOMPARE(FileBytes(path), RecordBytes());
    }

    void unwritableTargetFails_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << QStringLiteral("missing/TEAM.dat");
        QTest::newRow("under a regular file") << QStringLiteral("plain.txt/TEAM.dat");
    }
    void unwritableTargetFails()
    {
        QFETCH(QString, relativePath);
        WriteBytes(m_dir.filePath(QStringLiteral("plain.txt")), "not a folder");
        QString error;
        QVERIFY(!WriteTeamFile(m_dir.filePath(relativePath), &error));
        QVERIFY(!error.isEmpty());
    }

    void writeFailingHalfWayKeepsEarlierFile()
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

    void namesAreCodePage1252_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("umlauts, sharp s, euro")
            << QStringLiteral("Jörg Müßig-Äbü €") << QByteArray("J\xf6rg M\xfc\xdfig-\xc4" "b\xfc \x80");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("40 characters fill the field")
            << QString(40, u'é') << QByteArray(40, char(0xe9));
        QTest::newRow("45 characters keep the first 40")
            << QString(40, u'a') + QStringLiteral("bcdef") << QByteArray(40, 'a');
        QTest::newRow("characters outside cp1252 are left out")
            << QStringLiteral("Łukasz 李 Ōta") << QByteArray("ukasz  ta");
    }
    void namesAreCodePage1252()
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

    void codePageCheck_data()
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
    void codePageCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QVERIFY(CodePageAvailable());
        QCOMPARE(FitsCodePage(text), fits);
    }

    void damagedLengthByteReadsOnlyTheField()
    {
        TTeamMember &member = teamData.member(12);
        member.nameLength = 255;
        std::memset(member.nameChars.data(), 'z', member.nameChars.size());
        member.alignment1 = {'!', '!', '!'};  // must not show up
        QCOMPARE(MemberName(member), QString(40, u'z'));
    }

    void countOutsideTheRecordIsRecognised_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("within");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("3") << 3 << true;
        QTest::newRow("12") << 12 << true;
        QTest::newRow("13") << 13 << false;
        QTest::newRow("255") << 255 << false;
    }
    void countOutsideTheRecordIsRecognised()
    {
        QFETCH(int, count);
        QFETCH(bool, within);
        teamData.count = std::uint8_t(count);
        QCOMPARE(CountIsWithinRecord(teamData), within);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTeamGlobal)
#include "tst_teamglobal.moc"
