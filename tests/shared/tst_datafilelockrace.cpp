// Two questionnaires locking one data file at the same instant, as two real
// processes: this test program started twice more, as racers, which meet at
// a shared start time round after round.
#include "datafilelock.h"
#include "files.h"
#include "messages.h"
#include "teamrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/prctl.h>

using namespace teamGLOBAL;

namespace {

constexpr char kRacerArgument[] = "--lock-racer";
constexpr qint64 kNsPerMs = 1000000;
// One round every 10 ms leaves both racers time for their whole locking even
// on a busy machine, and keeps 500 rounds at about 5 seconds.
constexpr qint64 kRoundNs = 10 * kNsPerMs;
// From handing out the start time to the first round.
constexpr qint64 kLeadNs = 200 * kNsPerMs;
// Racers that began a round this close together raced for real.
constexpr qint64 kSameInstantNs = kNsPerMs / 5;
constexpr unsigned long kTimerSlackNs = 1;
constexpr qint64 kSpinNs = kNsPerMs;
constexpr int kRacers = 2;
constexpr int kRacerStartMs = 30000;
constexpr QByteArrayView kGarbage = "\x01\x02 Unsinn\n";

// What the racers' users do: both answer "&Ja" to the question about a
// damaged lock at the same instant, or both open a file whose lock leaves
// nothing to ask (nobody may be asked then).
enum class Race { TakeOver, Open };

const char *RaceName(Race race) { return race == Race::TakeOver ? "take-over" : "open"; }

qint64 RealtimeNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 * kNsPerMs + now.tv_nsec;
}

// The wall clock, not the monotonic one: it is the clock both processes
// share. The last stretch is spun rather than slept: on a busy machine a
// woken process may start a time slice late, a running one starts at once.
void WaitUntil(qint64 ns)
{
    const qint64 wake = ns - kSpinNs;
    const timespec until{time_t(wake / (1000 * kNsPerMs)), long(wake % (1000 * kNsPerMs))};
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) { }
    while (RealtimeNs() < ns) { }
}

QString RoundFile(const QString &folder, int round)
{
    return QDir(folder).filePath(QStringLiteral("race-%1.dat").arg(round));
}

const char *OutcomeWord(LockOutcome outcome)
{
    switch (outcome) {
    case LockOutcome::GoOn:
        return "go-on";
    case LockOutcome::HeldElsewhere:
        return "held-elsewhere";
    case LockOutcome::Declined:
        return "declined";
    }
    return "?";
}

// One racer: says "ready", reads the start time, then opens one file per
// round at its start, as Quillon's "&Nein" to a new survey does. A question
// about a doubtful lock is answered half a round later, "&Ja" in a take-over
// race, "&Nein" otherwise. Every lock is kept until the test closes the
// racer's input, so that a late rival cannot find a released one. One line
// per round: round, outcome, whether a lock is held, whether asked, when
// the locking that decides began (at the round's start, or the answer to the
// question) and what the user was told.
int RunRacer(const QStringList &arguments)
{
    const Race race = arguments.value(0) == QLatin1String("take-over") ? Race::TakeOver : Race::Open;
    const QString folder = arguments.value(1);
    const int rounds = arguments.value(2).toInt();
    ::prctl(PR_SET_TIMERSLACK, kTimerSlackNs);  // woken at the start time, not up to 50 µs later
    std::puts("ready");
    std::fflush(stdout);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const qint64 start = input.readLine().trimmed().toLongLong();
    std::vector<std::unique_ptr<DataFileLock>> held;
    for (int round = 0; round < rounds; ++round) {
        const QString file = RoundFile(folder, round);
        const qint64 roundStart = start + round * kRoundNs;
        WaitUntil(roundStart);
        qint64 began = RealtimeNs();
        bool asked = false;
        QString told;
        const LockDialogue user{[&](const QString &) {
                                    asked = true;
                                    WaitUntil(roundStart + kRoundNs / 2);
                                    began = RealtimeNs();  // the decisive step starts now
                                    return race == Race::TakeOver;
                                },
                                [&](qint64) { told = messages::HeldElsewhere(file); }};
        std::unique_ptr<DataFileLock> lock;
        const LockOutcome outcome = LockAskingUser(file, LockPurpose::Continuing, nullptr, &lock, user);
        std::printf("%d\t%s\t%d\t%d\t%lld\t%s\n", round, OutcomeWord(outcome), int(bool(lock)), int(asked),
                    static_cast<long long>(began), told.toUtf8().constData());
        held.push_back(std::move(lock));
    }
    std::puts("done");
    std::fflush(stdout);
    input.readAll();  // until the test closes it
    return 0;
}

// What one racer reported of one round.
struct RoundSeen {
    QString outcome;
    bool held = false;
    bool asked = false;
    qint64 began = 0;
    QString told;
};

QList<RoundSeen> ParseRounds(const QByteArray &output)
{
    QList<RoundSeen> rounds;
    constexpr int kFields = 6;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != kFields)
            continue;
        rounds << RoundSeen{QString::fromUtf8(fields[1]), fields[2] == "1", fields[3] == "1", fields[4].toLongLong(),
                            QString::fromUtf8(fields[5])};
    }
    return rounds;
}

// A racer as the test sees it: its output as it comes.
struct Racer {
    QProcess process;
    QByteArray output;
};

// Why a round went wrong, empty when exactly one racer holds the file's lock
// (it is the lock at the name) and the other was told that another Quillon
// window has the file; in an open race neither may be asked about a lock.
QString RoundFault(Race race, const QString &file, const RoundSeen (&seen)[kRacers], const qint64 (&pids)[kRacers])
{
    const auto holds = [](const RoundSeen &r) { return r.outcome == QLatin1String("go-on") && r.held; };
    const int holders = int(holds(seen[0])) + int(holds(seen[1]));
    for (const RoundSeen &r : seen) {
        if (r.outcome == QLatin1String("go-on") && !r.held)
            return QStringLiteral("went on without a lock, as where none can be made");
    }
    if (race == Race::Open && (seen[0].asked || seen[1].asked))
        return QStringLiteral("asked about a doubtful lock");
    if (holders != 1)
        return QStringLiteral("%1 holders").arg(holders);
    const int winner = holds(seen[0]) ? 0 : 1;
    const RoundSeen &loser = seen[1 - winner];
    if (loser.outcome != QLatin1String("held-elsewhere") || loser.told != messages::HeldElsewhere(file))
        return QStringLiteral("the other %1, told „%2“").arg(loser.outcome, loser.told);
    if (!testsupport::FileBytes(LockFileName(file)).startsWith(QByteArray::number(pids[winner]) + '\n'))
        return QStringLiteral("the lock at the name is not the holder's");
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(Race)

class tst_datafilelockrace : public QObject {
    Q_OBJECT
private slots:
    void simultaneousLocking_data();
    void simultaneousLocking();
};

void tst_datafilelockrace::simultaneousLocking_data()
{
    QTest::addColumn<Race>("race");
    QTest::addColumn<QByteArray>("lockBytes");  // in each round's lock file beforehand; none when empty
    QTest::addColumn<int>("rounds");
    const QByteArray stale =
        QByteArray::number(testsupport::EndedPid()) + '\n' + QCoreApplication::applicationName().toUtf8() + "\n\n";
    QTest::newRow("two take over a damaged lock") << Race::TakeOver << kGarbage.toByteArray() << 500;
    QTest::newRow("two open a free file") << Race::Open << QByteArray() << 200;
    QTest::newRow("two open a file left locked by an ended program") << Race::Open << stale << 200;
}

void tst_datafilelockrace::simultaneousLocking()
{
    QFETCH(Race, race);
    QFETCH(QByteArray, lockBytes);
    QFETCH(int, rounds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!lockBytes.isEmpty()) {
        for (int round = 0; round < rounds; ++round)
            QVERIFY(testsupport::WriteFile(LockFileName(RoundFile(dir.path(), round)), lockBytes));
    }

    Racer racers[kRacers];
    qint64 pids[kRacers] = {};
    for (int i = 0; i < kRacers; ++i) {
        Racer &racer = racers[i];
        QObject::connect(&racer.process, &QProcess::readyReadStandardOutput,
                         [&racer] { racer.output += racer.process.readAllStandardOutput(); });
        racer.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        racer.process.start(
            QCoreApplication::applicationFilePath(),
            {QLatin1String(kRacerArgument), QLatin1String(RaceName(race)), dir.path(), QString::number(rounds)});
        QVERIFY(racer.process.waitForStarted());
        pids[i] = racer.process.processId();
    }
    for (Racer &racer : racers)
        QTRY_VERIFY_WITH_TIMEOUT(racer.output.startsWith("ready\n"), kRacerStartMs);
    const QByteArray start = QByteArray::number(RealtimeNs() + kLeadNs) + '\n';
    for (Racer &racer : racers)
        racer.process.write(start);
    const int runMs = int(rounds * kRoundNs / kNsPerMs) + kRacerStartMs;
    QTRY_VERIFY_WITH_TIMEOUT(racers[0].output.endsWith("done\n") && racers[1].output.endsWith("done\n"), runMs);

    // Judged while both still hold what they got.
    const QList<RoundSeen> reports[kRacers] = {ParseRounds(racers[0].output), ParseRounds(racers[1].output)};
    QCOMPARE(reports[0].size(), rounds);
    QCOMPARE(reports[1].size(), rounds);
    QStringList faults;
    QMap<QString, int> faultKinds;
    int sameInstant = 0;
    QList<qint64> gaps;
    for (int round = 0; round < rounds; ++round) {
        const RoundSeen seen[kRacers] = {reports[0][round], reports[1][round]};
        gaps << qAbs(seen[0].began - seen[1].began);
        sameInstant += int(gaps.last() < kSameInstantNs);
        const QString fault = RoundFault(race, RoundFile(dir.path(), round), seen, pids);
        if (fault.isEmpty())
            continue;
        faults << QStringLiteral("round %1: %2").arg(round).arg(fault);
        ++faultKinds[fault];
    }
    for (Racer &racer : racers) {
        racer.process.closeWriteChannel();
        QVERIFY(racer.process.waitForFinished(kRacerStartMs));
        QCOMPARE(racer.process.exitCode(), 0);
    }
    std::sort(gaps.begin(), gaps.end());
    const QString summary =
        QStringLiteral("%1: %2 of %3 rounds failed; both began within %4 µs in %5 rounds (median gap %6 µs)")
            .arg(QLatin1String(QTest::currentDataTag()))
            .arg(faults.size())
            .arg(rounds)
            .arg(kSameInstantNs / 1000)
            .arg(sameInstant)
            .arg(gaps[rounds / 2] / 1000);
    QStringList kinds;
    for (auto kind = faultKinds.cbegin(); kind != faultKinds.cend(); ++kind)
        kinds << QStringLiteral("%1: %2").arg(kind.key()).arg(kind.value());
    qInfo().noquote() << summary << kinds.join(QStringLiteral("; "));
    QVERIFY2(faults.isEmpty(), qPrintable(summary + QStringLiteral("\n") + faults.mid(0, 20).join(u'\n')));
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kRacerArgument) == 0)
        return RunRacer(app.arguments().mid(2));
    tst_datafilelockrace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_datafilelockrace.moc"
