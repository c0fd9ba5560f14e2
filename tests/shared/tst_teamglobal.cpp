// The program-wide state: what it holds at start, and ResetProgramState
// bringing every piece of it back there, whatever was changed before.
#include "teamglobal.h"

#include <QByteArray>
#include <QTest>

#include <cstring>

using namespace teamGLOBAL;

namespace {

// The parts of the state a run changes, one at a time or all together.
enum class Piece {
    TeamSize,
    MemberName,
    Answer,
    AnswersNotAnswered,  // as Quillon's first activation leaves them
    DoneFlag,
    KeptBytes,  // the record's alignment bytes, kept as read
    WholeRecord,
    TeamFileName,
    FirstActivation,
    CurrentMember,
    SaveGraphics,
};

// Every piece of the state as plain values, the record byte for byte.
struct ProgramState {
    QByteArray record;
    QString teamFileName;
    bool firstActivation = false;
    int currentMember = 0;
    bool saveGraphics = false;

    bool operator==(const ProgramState &) const = default;
};

ProgramState CurrentState()
{
    return {QByteArray(reinterpret_cast<const char *>(&teamData), sizeof teamData), teamFileName, firstActivation,
            currentMember, saveGraphics};
}

// The state the program's documentation promises at start: a record of
// zero bytes, no file name, no member, no flag set.
ProgramState DocumentedStartState() { return {QByteArray(sizeof teamData, '\0'), QString(), false, 0, false}; }

void Dirty(Piece piece)
{
    switch (piece) {
    case Piece::TeamSize:
        teamData.count = kMaxTeamSize;
        break;
    case Piece::MemberName:
        SetMemberName(teamData.member(2), QStringLiteral("Anna"));
        break;
    case Piece::Answer:
        teamData.member(kMaxMembers).answer(kSlots) = kHighestAnswer;
        break;
    case Piece::AnswersNotAnswered:
        ResetAnswers();
        break;
    case Piece::DoneFlag:
        teamData.member(1).done = 1;
        break;
    case Piece::KeptBytes:
        teamData.alignment[1] = 0x5a;
        teamData.member(3).alignment1[0] = 0x5a;
        teamData.member(3).alignment2[2] = 0x5a;
        break;
    case Piece::WholeRecord:
        std::memset(&teamData, 0xa5, sizeof teamData);
        break;
    case Piece::TeamFileName:
        teamFileName = QStringLiteral("/daten/TEAM.dat");
        break;
    case Piece::FirstActivation:
        firstActivation = true;
        break;
    case Piece::CurrentMember:
        currentMember = 2;
        break;
    case Piece::SaveGraphics:
        saveGraphics = true;
        break;
    }
}

}  // namespace

Q_DECLARE_METATYPE(Piece)

class tst_teamglobal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resetBringsBackTheStartState_data();
    void resetBringsBackTheStartState();

private:
    ProgramState m_atStart;
};

// Taken before any test has touched the state: what this process started
// with, as every program does.
void tst_teamglobal::initTestCase()
{
    m_atStart = CurrentState();
    QCOMPARE(m_atStart, DocumentedStartState());
}

void tst_teamglobal::resetBringsBackTheStartState_data()
{
    QTest::addColumn<QList<Piece>>("pieces");
    QTest::newRow("team size") << QList<Piece>{Piece::TeamSize};
    QTest::newRow("a member's name") << QList<Piece>{Piece::MemberName};
    QTest::newRow("an answer") << QList<Piece>{Piece::Answer};
    QTest::newRow("every answer not answered") << QList<Piece>{Piece::AnswersNotAnswered};
    QTest::newRow("a done flag") << QList<Piece>{Piece::DoneFlag};
    QTest::newRow("the alignment bytes") << QList<Piece>{Piece::KeptBytes};
    QTest::newRow("every byte of the record") << QList<Piece>{Piece::WholeRecord};
    QTest::newRow("team file name") << QList<Piece>{Piece::TeamFileName};
    QTest::newRow("first activation") << QList<Piece>{Piece::FirstActivation};
    QTest::newRow("current member") << QList<Piece>{Piece::CurrentMember};
    QTest::newRow("save graphics") << QList<Piece>{Piece::SaveGraphics};
    QTest::newRow("everything at once") << QList<Piece>{Piece::WholeRecord, Piece::TeamFileName, Piece::FirstActivation,
                                                        Piece::CurrentMember, Piece::SaveGraphics};
}

void tst_teamglobal::resetBringsBackTheStartState()
{
    QFETCH(QList<Piece>, pieces);
    for (const Piece piece : pieces)
        Dirty(piece);
    QVERIFY(CurrentState() != m_atStart);

    ResetProgramState();
    const ProgramState reset = CurrentState();
    QCOMPARE(reset.record, m_atStart.record);
    QCOMPARE(reset.teamFileName, m_atStart.teamFileName);
    QCOMPARE(reset.firstActivation, m_atStart.firstActivation);
    QCOMPARE(reset.currentMember, m_atStart.currentMember);
    QCOMPARE(reset.saveGraphics, m_atStart.saveGraphics);
}

QTEST_GUILESS_MAIN(tst_teamglobal)
#include "tst_teamglobal.moc"
