// The team record's layout, decoding and soundness.
#include "files.h"
#include "teamglobal.h"
#include "teamrecord.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace teamGLOBAL;
using testsupport::FileBytes;
using testsupport::PatternRecord;

namespace {

// The offset is not checked against the array, so the size has to be settled before calling this.
std::int32_t Int32At(const QByteArray &bytes, std::size_t offset)
{
    std::int32_t value;
    // A copy works at any offset, whereas reading through a cast pointer would need an alignment
    // the byte array does not promise.
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

}  // namespace

class tst_teamdata : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fieldsSitAtTheirFileOffsets();
    void resetAnswersLeavesEverythingElse();
    void decodingTakesTheFirstRecord_data();
    void decodingTakesTheFirstRecord();
    void soundRecords_data();
    void soundRecords();
    void countOutsideTheRecordIsRecognised_data();
    void countOutsideTheRecordIsRecognised();

private:
    QTemporaryDir m_dir;
};

// QTest runs this before each test function and each data row. teamData is one global, so without
// the clearing one test's members would reach the next.
void tst_teamdata::init()
{
    QVERIFY(m_dir.isValid());
    std::memset(&teamData, 0, sizeof teamData);
}

// Fills the global record, writes it out and looks for its fields in the raw bytes, which holds
// the offset functions against a real file.
void tst_teamdata::fieldsSitAtTheirFileOffsets()
{
    // The count stays below the number of members filled, so the checks also show that members
    // above it are written.
    teamData.count = 3;
    for (int i = 1; i <= kMaxMembers; ++i) {
        TTeamMember &member = teamData.member(i);
        SetMemberName(member, QStringLiteral("M%1").arg(i));
        member.done = std::uint8_t(i % 2);
        // Slots stay below 100, so no two answers share a value: member 2 slot 32 holds 232, and
        // an answer found in the wrong place cannot match.
        for (int k = 1; k <= kSlots; ++k)
            member.answer(k) = i * 100 + k;
    }
    const QString path = m_dir.filePath(QStringLiteral("layout.dat"));
    QVERIFY(WriteTeamFile(path));
    const QByteArray bytes = FileBytes(path);
    // Four bytes come before the first member and each of the 12 takes 176: 4 + 12 * 176 = 2116. A
    // wrong size ends the test here, before the indexing below could run past the end.
    QCOMPARE(bytes.size(), 2116);
    QCOMPARE(quint8(bytes[0]), quint8(3));
    for (int i = 1; i <= kMaxMembers; ++i) {
        const QByteArray name = QStringLiteral("M%1").arg(i).toLatin1();
        // A name is a length byte and then its characters, so M10 is a 3 followed by three bytes.
        QCOMPARE(quint8(bytes[qsizetype(NameOffset(i))]), quint8(name.size()));
        QCOMPARE(bytes.mid(qsizetype(NameOffset(i)) + 1, name.size()), name);
        QCOMPARE(quint8(bytes[qsizetype(DoneOffset(i))]), quint8(i % 2));
        for (int k = 1; k <= kSlots; ++k)
            QCOMPARE(Int32At(bytes, AnswerOffset(i, k)), i * 100 + k);
    }
    // The offsets are the documented ones, not just self-consistent.
    QCOMPARE(NameOffset(1), std::size_t(4));
    QCOMPARE(AnswerOffset(1, 1), std::size_t(48));
    // Member 2 starts 176 bytes after member 1, and slot 32 lies 31 answers of 4 bytes after slot
    // 1, which is 124.
    QCOMPARE(AnswerOffset(2, 32), std::size_t(48 + 176 + 124));
    // 48 + 32 * 4 = 176, the byte after member 1's last answer.
    QCOMPARE(DoneOffset(1), std::size_t(176));
}

void tst_teamdata::resetAnswersLeavesEverythingElse()
{
    TTeamData record{};
    record.count = 2;
    SetMemberName(record.member(2), QStringLiteral("Bea"));
    record.member(2).done = 1;
    record.member(2).answer(7) = 2;
    ResetAnswers(record);
    QCOMPARE(record.count, std::uint8_t(2));
    QCOMPARE(MemberName(record.member(2)), QStringLiteral("Bea"));
    QCOMPARE(record.member(2).done, std::uint8_t(1));
    QCOMPARE(record.member(2).answer(7), kNotAnswered);
    // Member 12 is above the count of 2 and its answers began as 0, so the reset must reach the
    // whole record, not just the team.
    QCOMPARE(record.member(12).answer(32), kNotAnswered);
}

void tst_teamdata::decodingTakesTheFirstRecord_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("nothing") << 0 << false;
    QTest::newRow("one byte short") << 2115 << false;
    QTest::newRow("exact") << 2116 << true;
    QTest::newRow("longer, tail ignored") << 3000 << true;
}

void tst_teamdata::decodingTakesTheFirstRecord()
{
    QFETCH(int, size);
    QFETCH(bool, decoded);
    QByteArray bytes = PatternRecord();
    // Cuts the pattern short or pads it with 0x55, bytes that must not show up in the decoded
    // record.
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

// A record is usable when its count fits and every answer of members
// 1..count is -1..2; members above count are not looked at.
void tst_teamdata::soundRecords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("slot");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<bool>("sound");
    for (const auto &[name, value] : testsupport::kDamagedAnswers) {
        // This row and the next take the first and the last answer within the count, so a check
        // that starts late or stops early is caught.
        QTest::addRow("%s, member 1 slot 1", name) << 2 << 1 << 1 << value << false;
        QTest::addRow("%s, last member slot 32", name) << 2 << 2 << 32 << value << false;
        QTest::addRow("%s, member above count", name) << 2 << 3 << 5 << value << true;
        QTest::addRow("%s, count 0", name) << 0 << 1 << 1 << value << true;
    }
    for (const qint32 value : {-1, 0, 1, 2})
        QTest::addRow("%d is an answer", value) << 3 << 3 << 32 << value << true;
    QTest::newRow("count 12, all unanswered") << 12 << 12 << 32 << -1 << true;
    // The answer 0 is valid, so the count alone makes this record unsound.
    QTest::newRow("count 13") << 13 << 1 << 1 << 0 << false;
}

void tst_teamdata::soundRecords()
{
    QFETCH(int, count);
    QFETCH(int, member);
    QFETCH(int, slot);
    QFETCH(qint32, value);
    QFETCH(bool, sound);
    TTeamData record{};
    // Has to come before the value is planted, which it would otherwise overwrite.
    ResetAnswers(record);
    record.count = std::uint8_t(count);
    record.member(member).answer(slot) = value;
    QCOMPARE(RecordIsSound(record), sound);
}

void tst_teamdata::countOutsideTheRecordIsRecognised_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("within");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("3") << 3 << true;
    QTest::newRow("12") << 12 << true;
    QTest::newRow("13") << 13 << false;
    QTest::newRow("255") << 255 << false;
}

void tst_teamdata::countOutsideTheRecordIsRecognised()
{
    QFETCH(int, count);
    QFETCH(bool, within);
    TTeamData record{};
    record.count = std::uint8_t(count);
    QCOMPARE(CountIsWithinRecord(record), within);
}

QTEST_GUILESS_MAIN(tst_teamdata)
#include "tst_teamdata.moc"
