// What can sit at a name the programs write to or read from, and what they
// make of it: Verrant's picture and report writers (the report as
// "Bericht…" and "verrant --report" write it, and as the main window prints
// it to a file), Quillon's data-file writer, the data-file reader of both,
// and Quillon's lock. Whatever sits there, the
// user's other files stay as they were, the answer is German and nothing
// waits for a FIFO.
#include "bericht1.h"
#include "files.h"
#include "messages.h"
#include "modal.h"
#include "report.h"
#include "reportoutput.h"
#include "safefile.h"
#include "scriptedprompter.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "verrant.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::FileBytes;
using testsupport::TeamRecord;
using namespace teamGLOBAL;

namespace {

// What a test puts at the name before a program writes, reads or locks it.
enum class Occupant {
    Nothing,
    Regular,
    ReadOnly,
    LinkToFile,  // to a file of the user's elsewhere
    DanglingLink,
    LinkToDevice,  // to /dev/null
    Fifo,
    Device,  // a character device node of our own (mknod)
    Folder,  // with a file in it
    Socket,
    LiveLock,  // a lock another program here holds
    DeadLock,  // left by a program that has ended on this machine
    EmptyLock,
    GarbageLock,
    OtherHostLock,
};

// How long an operation may run before it counts as waiting on a FIFO.
// Far beyond any file operation here; only a hang comes near it.
constexpr std::chrono::seconds kPatience(5);
const QString kOtherHost = QStringLiteral("rechner-im-keller");

// The record the files hold before a program writes: a team of two.
QByteArray OldRecord() { return TeamRecord().setCount(2).setAnswer(2, 7, 1).bytes(); }

// The record a program has in memory to write: a team of three.
void LoadNewRecord() { TeamRecord().setCount(3).setAnswer(3, 32, 2).load(); }

QByteArray NewRecordBytes() { return QByteArray(reinterpret_cast<const char *>(&teamData), kRecordSize); }

QByteArray Encoded(const QString &path) { return QFile::encodeName(path); }

mode_t ModeAt(const QString &path)
{
    struct stat status { };
    return ::lstat(Encoded(path).constData(), &status) == 0 ? status.st_mode : 0;
}

QString LinkTarget(const QString &path) { return QFile::symLinkTarget(path); }

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QImage SmallPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Runs `operation` on a thread. Should it still run after kPatience, it is
// waiting on the FIFO at `fifo`: the FIFO is then opened from both ends so
// that the operation can return, and the answer is false. The test fails
// instead of hanging.
bool FinishesWithoutWaiting(const QString &fifo, const std::function<void()> &operation)
{
    std::future<void> done = std::async(std::launch::async, operation);
    if (done.wait_for(kPatience) == std::future_status::ready)
        return true;
    // Both ends at once: a waiting reader or writer gets its partner; once
    // closed, a reader waiting for data sees the end.
    const int bothEnds = ::open(Encoded(fifo).constData(), O_RDWR | O_NONBLOCK);
    done.wait_for(kPatience);
    if (bothEnds >= 0)
        ::close(bothEnds);
    done.wait();
    return false;
}

// The same for an operation that must run on this thread (a window's): a
// watcher opens the FIFO from both ends should it still run after kPatience.
bool FinishesHereWithoutWaiting(const QString &fifo, const std::function<void()> &operation)
{
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    bool rescued = false;
    std::thread watcher([&] {
        if (done.wait_for(kPatience) == std::future_status::ready)
            return;
        rescued = true;
        const int bothEnds = ::open(Encoded(fifo).constData(), O_RDWR | O_NONBLOCK);
        done.wait_for(kPatience);
        if (bothEnds >= 0)
            ::close(bothEnds);
    });
    operation();
    finished.set_value();
    watcher.join();
    return !rescued;
}

// The ways a report reaches a file.
enum class ReportWay {
    Written,          // the report's writer, as "verrant --report" calls it
    SavedWithButton,  // "Bericht…" in the main window, the name chosen in the save dialog
    PrintedToFile,    // Ctrl+P in the main window, with a dialog that gives a file
};

// A report of the team in memory.
verrant::TeamReport SomeReport()
{
    return verrant::MakeTeamReport(teamData, QStringLiteral("/daten/TEAM.dat"), QDate(2026, 12, 18));
}

bool IsPdf(const QString &path) { return FileBytes(path).startsWith("%PDF-"); }

// Verrant's main window on a team file of its own, printing through the
// prompt seam; `data` lies outside the folder under test.
struct PrintingWindow {
    testsupport::ScriptedPrompter prompter;
    Tverrantfrm window;
};

bool OpenForPrinting(PrintingWindow &started, const QString &data)
{
    started.prompter.chooseFile(data).answer(platform::Button::No);
    started.window.show();
    return QTest::qWaitFor([&] { return !started.window.Edit1->text().isEmpty(); });
}

// Ctrl+P to `path`: true when the report was written (no box), false with
// the box's text in `why` otherwise.
bool PrintToFile(PrintingWindow &started, const QString &path, QString *why)
{
    const qsizetype boxesBefore = started.prompter.texts().size();
    started.prompter.printToFile(path).acknowledge();
    QTest::keySequence(&started.window, QKeySequence::Print);
    const QStringList texts = started.prompter.texts();
    if (texts.size() == boxesBefore)
        return true;
    *why = texts.constLast();
    return false;
}

// "Bericht…" to `path`: true when the box says the report was saved, false
// with the box's text in `why` otherwise.
bool SaveWithButton(PrintingWindow &started, const QString &path, QString *why)
{
    started.prompter.chooseFile(path).press(platform::Button::Ok);
    // "Bericht…" asks which report first: this team's.
    testsupport::ModalHandler thisTeam(testsupport::IsA<Tbericht1frm>(),
                                       [](QWidget *dialog) { qobject_cast<Tbericht1frm *>(dialog)->b_ok->click(); });
    QTest::mouseClick(started.window.button_bericht, Qt::LeftButton);
    *why = started.prompter.texts().constLast();
    return why->startsWith(QStringLiteral("Der Bericht ist gespeichert"));
}

}  // namespace

Q_DECLARE_METATYPE(Occupant)
Q_DECLARE_METATYPE(ReportWay)
Q_DECLARE_METATYPE(teamGLOBAL::LockResult)

class tst_filesafety : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictureWriter_data();
    void pictureWriter();
    void reportWriter_data();
    void reportWriter();
    void dataFileWriter_data();
    void dataFileWriter();
    void dataFileReader_data();
    void dataFileReader();
    void lock_data();
    void lock();
    void leftoverTemporary_data();
    void leftoverTemporary();
    void longNames();
    void fullFileSystemMidPicture();
    void fullFileSystemMidReport_data();
    void fullFileSystemMidReport();
    void readOnlyFolder();
    void reasonsAreGerman();

private:
    // Puts `occupant` at `path`; false (after QSKIP or a failed check) when
    // it cannot be made.
    bool place(Occupant occupant, const QString &path);
    // The files around the name are as they were: the user's file elsewhere,
    // /dev/null, the missing target of a dangling link, and the folder holds
    // only `expected`.
    void checkSurroundings(const QStringList &expected);
    // What sits at `path` is still `occupant`, untouched.
    void checkStillThere(Occupant occupant, const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;      // where the names are
    std::unique_ptr<QTemporaryDir> m_outside;  // the user's other files
    std::unique_ptr<DataFileLock> m_liveLock;  // "another program" holding a lock
    QString m_skip;                            // why an occupant cannot be made here
    QString m_userFile;                        // a link's target
    QString m_missing;                         // a dangling link's target
};

void tst_filesafety::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_outside = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid() && m_outside->isValid());
    m_userFile = m_outside->filePath(QStringLiteral("meine.dat"));
    m_missing = m_outside->filePath(QStringLiteral("fehlt.dat"));
    QVERIFY(testsupport::WriteFile(m_userFile, OldRecord()));
    LoadNewRecord();
}

void tst_filesafety::cleanup()
{
    m_liveLock.reset();
    m_skip.clear();
}

// Puts the occupant in place, or ends the test: skipped where this machine
// cannot make it, failed otherwise.
#define PLACE_OR_END(occupant, path)                                                                                   \
    do {                                                                                                               \
        if (!place(occupant, path)) {                                                                                  \
            if (!m_skip.isEmpty())                                                                                     \
                QSKIP(qPrintable(m_skip));                                                                             \
            QFAIL("the occupant could not be made");                                                                   \
        }                                                                                                              \
    } while (false)

bool tst_filesafety::place(Occupant occupant, const QString &path)
{
    const QByteArray name = Encoded(path);
    switch (occupant) {
    case Occupant::Nothing:
        return true;
    case Occupant::Regular:
        return testsupport::WriteFile(path, OldRecord());
    case Occupant::ReadOnly:
        return testsupport::WriteFile(path, OldRecord()) && ::chmod(name.constData(), 0444) == 0;
    case Occupant::LinkToFile:
        return QFile::link(m_userFile, path);
    case Occupant::DanglingLink:
        return QFile::link(m_missing, path);
    case Occupant::LinkToDevice:
        return QFile::link(QStringLiteral("/dev/null"), path);
    case Occupant::Fifo:
        return testsupport::MakeFifo(path);
    case Occupant::Device:
        if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            m_skip = QStringLiteral("no device node can be made here (errno %1, root needed)").arg(errno);
            return false;
        }
        return true;
    case Occupant::Folder:
        return QDir().mkdir(path) && testsupport::WriteFile(path + QStringLiteral("/drin.txt"), "Inhalt");
    case Occupant::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    case Occupant::LiveLock:
        return false;  // made by LockDataFile in the lock test
    case Occupant::DeadLock: {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return testsupport::WriteFile(
            path, QByteArray::number(child) + "\nquillon\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    case Occupant::EmptyLock:
        return testsupport::WriteFile(path, QByteArray());
    case Occupant::GarbageLock:
        return testsupport::WriteFile(path, QByteArray("\x89PNG\r\n\x1a\n kein Schloss", 20));
    case Occupant::OtherHostLock:
        return testsupport::WriteFile(path, "4242\nquillon\n" + kOtherHost.toUtf8() + '\n');
    }
    return false;
}

void tst_filesafety::checkSurroundings(const QStringList &expected)
{
    QCOMPARE(FileBytes(m_userFile), OldRecord());
    QVERIFY(!QFileInfo::exists(m_missing));
    QCOMPARE(Entries(m_outside->path()), QStringList{QStringLiteral("meine.dat")});
    QVERIFY(S_ISCHR(ModeAt(QStringLiteral("/dev/null"))));
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(Entries(m_dir->path()), sorted);
}

void tst_filesafety::checkStillThere(Occupant occupant, const QString &path)
{
    const mode_t mode = ModeAt(path);
    switch (occupant) {
    case Occupant::Regular:
    case Occupant::ReadOnly:
        QVERIFY(S_ISREG(mode));
        QCOMPARE(FileBytes(path), OldRecord());
        if (occupant == Occupant::ReadOnly)
            QCOMPARE(mode & 0777, mode_t(0444));
        break;
    case Occupant::LinkToFile:
        QCOMPARE(LinkTarget(path), m_userFile);
        break;
    case Occupant::DanglingLink:
        QCOMPARE(LinkTarget(path), m_missing);
        break;
    case Occupant::LinkToDevice:
        QCOMPARE(LinkTarget(path), QStringLiteral("/dev/null"));
        break;
    case Occupant::Fifo:
        QVERIFY(S_ISFIFO(mode));
        break;
    case Occupant::Device:
        QVERIFY(S_ISCHR(mode));
        break;
    case Occupant::Folder:
        QVERIFY(S_ISDIR(mode));
        QCOMPARE(Entries(path), QStringList{QStringLiteral("drin.txt")});
        break;
    case Occupant::Socket:
        QVERIFY(S_ISSOCK(mode));
        break;
    default:
        QVERIFY(mode != 0);
        break;
    }
}

// Common rows: what sits at the name, and the part of the German answer
// that says why it was refused (empty: written).
static void AddOccupantRows(const QList<std::tuple<const char *, Occupant, QString>> &rows)
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<QString>("refusal");
    for (const auto &[name, occupant, refusal] : rows)
        QTest::newRow(name) << occupant << refusal;
}

void tst_filesafety::pictureWriter_data()
{
    const QString noFile = QStringLiteral("ist keine gewöhnliche Datei, sondern ");
    AddOccupantRows({
        {"nothing yet", Occupant::Nothing, {}},
        {"an older picture", Occupant::Regular, {}},
        {"a read-only picture", Occupant::ReadOnly, QStringLiteral("ist schreibgeschützt.")},
        {"link to a file of the user's", Occupant::LinkToFile, {}},
        {"dangling link", Occupant::DanglingLink, {}},
        {"link to /dev/null", Occupant::LinkToDevice, {}},
        {"FIFO", Occupant::Fifo, noFile + QStringLiteral("eine FIFO (benannte Pipe).")},
        {"device", Occupant::Device, noFile + QStringLiteral("eine Gerätedatei.")},
        {"folder", Occupant::Folder, noFile + QStringLiteral("ein Ordner.")},
        {"socket", Occupant::Socket, noFile + QStringLiteral("ein Socket.")},
    });
}

// A picture replaces what is at its name, a link included (never what the
// link points to); what is no file and a read-only picture are refused.
void tst_filesafety::pictureWriter()
{
    QFETCH(Occupant, occupant);
    QFETCH(QString, refusal);
    const QString path = m_dir->filePath(QStringLiteral("TEAM1.jpg"));
    PLACE_OR_END(occupant, path);

    bool written = false;
    QString why;
    QVERIFY2(FinishesWithoutWaiting(path, [&] { written = chart::WriteSnapshot(SmallPicture(), path, &why); }),
             "waited on the FIFO");
    if (refusal.isEmpty()) {
        QVERIFY2(written, qPrintable(why));
        QVERIFY(S_ISREG(ModeAt(path)));  // a new file in place of the link
        QImage back;
        QVERIFY(back.load(path, "JPEG"));
        QCOMPARE(back.size(), SmallPicture().size());
    } else {
        QVERIFY(!written);
        QCOMPARE(why, QStringLiteral("Die Grafik „%1“ ").arg(path) + refusal);
        checkStillThere(occupant, path);
    }
    checkSurroundings({QStringLiteral("TEAM1.jpg")});
}

void tst_filesafety::reportWriter_data()
{
    const QString noFile = QStringLiteral("ist keine gewöhnliche Datei, sondern ");
    const QList<std::tuple<const char *, Occupant, QString>> occupants{
        {"nothing yet", Occupant::Nothing, {}},
        {"an older report", Occupant::Regular, {}},
        {"a read-only report", Occupant::ReadOnly, QStringLiteral("ist schreibgeschützt.")},
        {"link to a file of the user's", Occupant::LinkToFile, {}},
        {"dangling link", Occupant::DanglingLink, {}},
        {"link to /dev/null", Occupant::LinkToDevice, {}},
        {"FIFO", Occupant::Fifo, noFile + QStringLiteral("eine FIFO (benannte Pipe).")},
        {"device", Occupant::Device, noFile + QStringLiteral("eine Gerätedatei.")},
        {"folder", Occupant::Folder, noFile + QStringLiteral("ein Ordner.")},
        {"socket", Occupant::Socket, noFile + QStringLiteral("ein Socket.")},
    };
    QTest::addColumn<ReportWay>("way");
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<QString>("refusal");
    for (const auto &[way, wayName] :
         {std::pair{ReportWay::Written, "written"}, std::pair{ReportWay::SavedWithButton, "saved with Bericht…"},
          std::pair{ReportWay::PrintedToFile, "printed to a file"}})
        for (const auto &[name, occupant, refusal] : occupants)
            QTest::addRow("%s, %s", wayName, name) << way << occupant << refusal;
}

// A report replaces what is at its name as a picture does, a link included
// (never what the link points to), whether saved or printed to a file; what
// is no file and a read-only report are refused in German, naming the
// report, and stay as they were.
void tst_filesafety::reportWriter()
{
    QFETCH(ReportWay, way);
    QFETCH(Occupant, occupant);
    QFETCH(QString, refusal);
    const QString path = m_dir->filePath(QStringLiteral("TEAM-Bericht.pdf"));
    PLACE_OR_END(occupant, path);

    bool written = false;
    QString why;
    if (way == ReportWay::Written) {
        QVERIFY2(FinishesHereWithoutWaiting(path, [&] { written = verrant::WriteReport(SomeReport(), path, &why); }),
                 "waited on the FIFO");
    } else {
        const QString data = m_outside->filePath(QStringLiteral("team.dat"));
        QVERIFY(testsupport::WriteFile(data, OldRecord()));
        PrintingWindow started;
        QVERIFY(OpenForPrinting(started, data));
        QVERIFY2(FinishesHereWithoutWaiting(path,
                                            [&] {
                                                written = way == ReportWay::PrintedToFile
                                                    ? PrintToFile(started, path, &why)
                                                    : SaveWithButton(started, path, &why);
                                            }),
                 "waited on the FIFO");
        QVERIFY(started.prompter.surprises().isEmpty());
        started.window.close();
        QVERIFY(QFile::remove(data));
    }
    if (refusal.isEmpty()) {
        QVERIFY2(written, qPrintable(why));
        QVERIFY(S_ISREG(ModeAt(path)));  // a new file in place of the link
        QVERIFY(IsPdf(path));
    } else {
        QVERIFY(!written);
        const QString reason = QStringLiteral("Der Bericht „%1“ ").arg(path) + refusal;
        if (way == ReportWay::Written)
            QCOMPARE(why, reason);
        else  // the window's box names the report and gives the reason
            QVERIFY2(why.startsWith(messages::CannotSaveReport()) && why.contains(path) && why.endsWith(reason),
                     qPrintable(why));
        checkStillThere(occupant, path);
    }
    checkSurroundings({QStringLiteral("TEAM-Bericht.pdf")});
}

// What the data file's writer and reader both refuse at its name, with the
// reason either gives.
static QList<std::tuple<const char *, Occupant, QString>> DataFileRefusals()
{
    const QString noFile = QStringLiteral("ist keine gewöhnliche Datei, sondern ");
    const QString linkTo = QStringLiteral("ist eine Verknüpfung auf ");
    return {
        {"dangling link", Occupant::DanglingLink, linkTo + QStringLiteral("eine Datei, die es nicht gibt.")},
        {"link to /dev/null", Occupant::LinkToDevice,
         linkTo + QStringLiteral("eine Gerätedatei, nicht auf eine gewöhnliche Datei.")},
        {"FIFO", Occupant::Fifo, noFile + QStringLiteral("eine FIFO (benannte Pipe).")},
        {"device", Occupant::Device, noFile + QStringLiteral("eine Gerätedatei.")},
        {"folder", Occupant::Folder, noFile + QStringLiteral("ein Ordner.")},
        {"socket", Occupant::Socket, noFile + QStringLiteral("ein Socket.")},
    };
}

void tst_filesafety::dataFileWriter_data()
{
    AddOccupantRows({
        {"nothing yet", Occupant::Nothing, {}},
        {"the survey saved before", Occupant::Regular, {}},
        {"a read-only file", Occupant::ReadOnly, QStringLiteral("ist schreibgeschützt.")},
        {"link to the user's data file", Occupant::LinkToFile, {}},
    });
    AddOccupantRows(DataFileRefusals());
}

// The data file is written where it is, through a link to a regular file
// too (the link stays); anything else is refused and the team stays.
void tst_filesafety::dataFileWriter()
{
    QFETCH(Occupant, occupant);
    QFETCH(QString, refusal);
    const QString path = m_dir->filePath(QStringLiteral("TEAM.dat"));
    PLACE_OR_END(occupant, path);

    bool written = false;
    QString why;
    QVERIFY2(FinishesWithoutWaiting(path, [&] { written = WriteTeamFile(path, &why); }), "waited on the FIFO");
    QCOMPARE(NewRecordBytes(), TeamRecord().setCount(3).setAnswer(3, 32, 2).bytes());  // the team in memory
    if (occupant == Occupant::LinkToFile) {
        QVERIFY2(written, qPrintable(why));
        QCOMPARE(LinkTarget(path), m_userFile);
        QCOMPARE(FileBytes(m_userFile), NewRecordBytes());
        QCOMPARE(Entries(m_outside->path()), QStringList{QStringLiteral("meine.dat")});
        return;
    }
    if (refusal.isEmpty()) {
        QVERIFY2(written, qPrintable(why));
        QVERIFY(S_ISREG(ModeAt(path)));
        QCOMPARE(FileBytes(path), NewRecordBytes());
    } else {
        QVERIFY(!written);
        QCOMPARE(why, QStringLiteral("Die Datei „%1“ ").arg(path) + refusal);
        checkStillThere(occupant, path);
    }
    checkSurroundings({QStringLiteral("TEAM.dat")});
}

void tst_filesafety::dataFileReader_data()
{
    AddOccupantRows({
        {"nothing", Occupant::Nothing, QStringLiteral("gibt es nicht.")},
        {"a saved survey", Occupant::Regular, {}},
        {"a read-only survey", Occupant::ReadOnly, {}},
        {"link to the user's data file", Occupant::LinkToFile, {}},
    });
    AddOccupantRows(DataFileRefusals());
}

// Reading takes a regular file or a link to one, and refuses the rest at
// once, without opening it and without touching it.
void tst_filesafety::dataFileReader()
{
    QFETCH(Occupant, occupant);
    QFETCH(QString, refusal);
    const QString path = m_dir->filePath(QStringLiteral("TEAM.dat"));
    PLACE_OR_END(occupant, path);

    bool read = false;
    QString why;
    QVERIFY2(FinishesWithoutWaiting(path, [&] { read = ReadTeamFile(path, &why); }), "waited on the FIFO");
    if (refusal.isEmpty()) {
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(NewRecordBytes(), OldRecord());
    } else {
        QVERIFY(!read);
        QCOMPARE(why, QStringLiteral("Die Datei „%1“ ").arg(path) + refusal);
        QCOMPARE(NewRecordBytes(), TeamRecord().setCount(3).setAnswer(3, 32, 2).bytes());  // left as it was
    }
    if (occupant != Occupant::Nothing)
        checkStillThere(occupant, path);
    checkSurroundings(occupant == Occupant::Nothing ? QStringList{} : QStringList{QStringLiteral("TEAM.dat")});
}

void tst_filesafety::lock_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<LockResult>("found");
    QTest::addColumn<LockResult>("takenOver");  // after the user's "Trotzdem öffnen"
    QTest::newRow("nothing") << Occupant::Nothing << LockResult::Held << LockResult::Held;
    QTest::newRow("held by a program running here")
        << Occupant::LiveLock << LockResult::HeldElsewhere << LockResult::HeldElsewhere;
    QTest::newRow("left by a program that ended here") << Occupant::DeadLock << LockResult::Held << LockResult::Held;
    QTest::newRow("empty") << Occupant::EmptyLock << LockResult::Damaged << LockResult::Held;
    QTest::newRow("garbage") << Occupant::GarbageLock << LockResult::Damaged << LockResult::Held;
    QTest::newRow("from another host") << Occupant::OtherHostLock << LockResult::OtherHost << LockResult::Held;
    QTest::newRow("link to a file of the user's") << Occupant::LinkToFile << LockResult::NotAFile << LockResult::Held;
    QTest::newRow("dangling link") << Occupant::DanglingLink << LockResult::NotAFile << LockResult::Held;
    QTest::newRow("link to /dev/null") << Occupant::LinkToDevice << LockResult::NotAFile << LockResult::Held;
    QTest::newRow("FIFO") << Occupant::Fifo << LockResult::NotAFile << LockResult::Held;
    QTest::newRow("device") << Occupant::Device << LockResult::NotAFile << LockResult::Held;
    QTest::newRow("socket") << Occupant::Socket << LockResult::NotAFile << LockResult::Held;
    // A folder with something in it is never emptied: the file goes unprotected.
    QTest::newRow("folder") << Occupant::Folder << LockResult::NotAFile << LockResult::Impossible;
}

// The lock answers at once whatever sits at its name; only a program
// running here keeps the file, everything else is the user's to take over.
void tst_filesafety::lock()
{
    QFETCH(Occupant, occupant);
    QFETCH(LockResult, found);
    QFETCH(LockResult, takenOver);
    const QString dataFile = m_dir->filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(testsupport::WriteFile(dataFile, OldRecord()));
    const QString lockFile = LockFileName(dataFile);
    if (occupant == Occupant::LiveLock) {
        LockResult other = LockResult::Impossible;
        m_liveLock = LockDataFile(dataFile, &other);
        QCOMPARE(other, LockResult::Held);
    } else {
        PLACE_OR_END(occupant, lockFile);
    }

    LockResult result = LockResult::Impossible;
    LockFinding finding;
    std::unique_ptr<DataFileLock> lock;
    QVERIFY2(FinishesWithoutWaiting(lockFile, [&] { lock = LockDataFile(dataFile, &result, &finding); }),
             "waited on the FIFO");
    QCOMPARE(result, found);
    QCOMPARE(finding.result, found);
    QCOMPARE(finding.lockFile, lockFile);
    QCOMPARE(bool(lock), found == LockResult::Held);
    if (found == LockResult::OtherHost)
        QCOMPARE(finding.host, kOtherHost);
    if (found == LockResult::NotAFile)
        QCOMPARE(finding.mode & S_IFMT, ModeAt(lockFile) & S_IFMT);
    if (found != LockResult::Held)
        checkStillThere(occupant, lockFile);  // looked at, not changed

    lock.reset();
    QVERIFY2(FinishesWithoutWaiting(lockFile, [&] { lock = TakeOverLock(dataFile, &result); }), "waited on the FIFO");
    QCOMPARE(result, takenOver);
    QCOMPARE(bool(lock), takenOver == LockResult::Held);
    if (takenOver == LockResult::Held) {
        // Now this program's lock: a regular file naming this process.
        QVERIFY(S_ISREG(ModeAt(lockFile)));
        QVERIFY(FileBytes(lockFile).startsWith(QByteArray::number(qint64(::getpid())) + '\n'));
        LockResult again = LockResult::Held;
        QVERIFY(!LockDataFile(dataFile, &again));
        QCOMPARE(again, LockResult::HeldElsewhere);
    } else {
        checkStillThere(occupant, lockFile);
    }
    QCOMPARE(FileBytes(dataFile), OldRecord());
    const QStringList expected{QStringLiteral("TEAM.dat"), QFileInfo(lockFile).fileName()};
    lock.reset();
    m_liveLock.reset();
    checkSurroundings(takenOver == LockResult::Impossible ? expected : QStringList{QStringLiteral("TEAM.dat")});
}

void tst_filesafety::leftoverTemporary_data()
{
    QTest::addColumn<Occupant>("occupant");  // at the temporary's name
    QTest::addColumn<bool>("written");
    QTest::newRow("complete file left by a killed save") << Occupant::Regular << true;
    QTest::newRow("link to a file of the user's") << Occupant::LinkToFile << true;
    QTest::newRow("FIFO") << Occupant::Fifo << true;
    QTest::newRow("being written by a save running now") << Occupant::LiveLock << false;
}

// The temporary beside a file has a fixed name: whatever a killed save or
// someone else left there is cleared at the next save; a save running right
// now keeps its own and this one is refused.
void tst_filesafety::leftoverTemporary()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, written);
    const QString path = m_dir->filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(testsupport::WriteFile(path, OldRecord()));
    const QString temporary =
        m_dir->filePath(safefile::CompanionName(QStringLiteral("TEAM.dat"), QStringLiteral(".tmp")));
    std::optional<safefile::Descriptor> runningSave;  // the other save's hold on its temporary
    if (occupant == Occupant::LiveLock) {
        QVERIFY(testsupport::WriteFile(temporary, "halb"));
        runningSave.emplace(::open(Encoded(temporary).constData(), O_RDONLY | O_CLOEXEC));
        QVERIFY(runningSave->valid() && ::flock(runningSave->get(), LOCK_EX) == 0);
    } else {
        PLACE_OR_END(occupant, temporary);
    }

    bool saved = false;
    QString why;
    QVERIFY2(FinishesWithoutWaiting(temporary, [&] { saved = WriteTeamFile(path, &why); }), "waited on the FIFO");
    QCOMPARE(saved, written);
    if (written) {
        QCOMPARE(FileBytes(path), NewRecordBytes());
        checkSurroundings({QStringLiteral("TEAM.dat")});
    } else {
        QCOMPARE(why, QStringLiteral("„%1“ wird gerade von einem anderen Programm gespeichert.").arg(path));
        QCOMPARE(FileBytes(path), OldRecord());
        QCOMPARE(FileBytes(temporary), QByteArray("halb"));
    }
}

// Names up to the longest a folder takes save, lock and read; their
// temporaries and locks get shorter names that still tell them apart.
void tst_filesafety::longNames()
{
    constexpr int kExtension = 4;  // ".dat"
    const QString longest = QString(safefile::kNameMax - kExtension, u'x') + QStringLiteral(".dat");
    // Differs from the longest only at its end, where a shortened name is cut.
    const QString twin = QString(safefile::kNameMax - kExtension - 1, u'x') + QStringLiteral("y.dat");
    // Two bytes a character: a cut must fall between characters.
    const QString umlauts = QString((safefile::kNameMax - kExtension) / 2, u'ä') + QStringLiteral(".dat");
    QCOMPARE(Encoded(longest).size(), safefile::kNameMax);
    QCOMPARE(Encoded(umlauts).size(), safefile::kNameMax - 1);

    std::vector<std::unique_ptr<DataFileLock>> locks;
    for (const QString &name : {longest, twin, umlauts}) {
        const QString path = m_dir->filePath(name);
        QString why;
        QVERIFY2(WriteTeamFile(path, &why), qPrintable(why));
        TeamRecord().load();
        QVERIFY2(ReadTeamFile(path, &why), qPrintable(why));
        QCOMPARE(teamData.count, std::uint8_t(3));
        LockResult result = LockResult::Impossible;
        locks.push_back(LockDataFile(path, &result));
        QCOMPARE(result, LockResult::Held);
        const QString lockName = QFileInfo(locks.back()->fileName()).fileName();
        QVERIFY(Encoded(lockName).size() <= safefile::kNameMax);
        QVERIFY2(!lockName.contains(QChar::ReplacementCharacter), qPrintable(lockName));
        LoadNewRecord();
    }
    QVERIFY(locks[0]->fileName() != locks[1]->fileName());
    QCOMPARE(Entries(m_dir->path()).size(), 6);  // three files, three locks, no temporary

    // A picture's name one byte too long for the folder is refused in words.
    QString why;
    QVERIFY(!chart::WriteSnapshot(SmallPicture(), chart::SnapshotFileName(m_dir->filePath(longest), 0), &why));
    QCOMPARE(why, QStringLiteral("Der Name ist zu lang."));
    // The report's alike.
    QVERIFY(!verrant::WriteReport(SomeReport(), verrant::ReportFileName(m_dir->filePath(longest)), &why));
    QCOMPARE(why, QStringLiteral("Der Name ist zu lang."));
    QCOMPARE(Entries(m_dir->path()).size(), 6);
}

// A picture larger than the room left on its disk fails part-way through:
// the older picture stays whole, no temporary is left, the reason is said.
void tst_filesafety::fullFileSystemMidPicture()
{
    const QByteArray where = Encoded(m_dir->path());
    constexpr const char *kRoom = "size=256k";  // far less than a picture of noise
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, kRoom) != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (errno %1, root needed); the full disk "
                                        "case goes untested")
                             .arg(errno)));
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });

    const QString path = m_dir->filePath(QStringLiteral("TEAM-gesamt.jpg"));
    QString why;
    QVERIFY2(chart::WriteSnapshot(SmallPicture(), path, &why), qPrintable(why));
    const QByteArray older = FileBytes(path);

    QImage noise(1200, 900, QImage::Format_RGB32);
    QRandomGenerator random(22);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    QVERIFY(!chart::WriteSnapshot(noise, path, &why));
    QCOMPARE(why, QStringLiteral("Der Datenträger ist voll."));
    QCOMPARE(FileBytes(path), older);
    QCOMPARE(Entries(m_dir->path()), QStringList{QStringLiteral("TEAM-gesamt.jpg")});

    // The data file alike, on a disk filled to the last byte.
    const QString dataFile = m_dir->filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(testsupport::WriteFile(dataFile, OldRecord()));
    QFile filler(m_dir->filePath(QStringLiteral("füller")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    filler.close();
    QVERIFY(!WriteTeamFile(dataFile, &why));
    QCOMPARE(why, QStringLiteral("Der Datenträger ist voll."));
    QCOMPARE(FileBytes(dataFile), OldRecord());
    QCOMPARE(Entries(m_dir->path()).size(), 3);
}

void tst_filesafety::fullFileSystemMidReport_data()
{
    QTest::addColumn<ReportWay>("way");
    QTest::newRow("written") << ReportWay::Written;
    QTest::newRow("printed to a file") << ReportWay::PrintedToFile;
}

// A report that no longer fits on its disk: the older report stays whole,
// no temporary is left, and the reason is said in German.
void tst_filesafety::fullFileSystemMidReport()
{
    QFETCH(ReportWay, way);
    const QByteArray where = Encoded(m_dir->path());
    constexpr const char *kRoom = "size=512k";
    if (::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, kRoom) != 0)
        QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (errno %1, root needed); the full disk "
                                        "case goes untested")
                             .arg(errno)));
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });

    const QString path = m_dir->filePath(QStringLiteral("TEAM-Bericht.pdf"));
    QString why;
    QVERIFY2(verrant::WriteReport(SomeReport(), path, &why), qPrintable(why));
    const QByteArray older = FileBytes(path);
    QVERIFY(older.startsWith("%PDF-"));
    // The disk filled to the last byte.
    QFile filler(m_dir->filePath(QStringLiteral("füller")));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    filler.close();

    const QString full = QStringLiteral("Der Datenträger ist voll.");
    if (way == ReportWay::Written) {
        QVERIFY(!verrant::WriteReport(SomeReport(), path, &why));
        QCOMPARE(why, full);
    } else {
        const QString data = m_outside->filePath(QStringLiteral("team.dat"));
        QVERIFY(testsupport::WriteFile(data, OldRecord()));
        PrintingWindow started;
        QVERIFY(OpenForPrinting(started, data));
        QVERIFY(!PrintToFile(started, path, &why));
        QVERIFY2(why.endsWith(full) && why.contains(path), qPrintable(why));
        started.window.close();
    }
    QCOMPARE(FileBytes(path), older);
    QStringList left = Entries(m_dir->path());
    left.sort();
    QCOMPARE(left, (QStringList{QStringLiteral("TEAM-Bericht.pdf"), QStringLiteral("füller")}));
}

// A writable file in a folder mounted read-only: replacing a file needs its
// folder, and the answer says so instead of blaming the file.
void tst_filesafety::readOnlyFolder()
{
    const QString data = m_dir->filePath(QStringLiteral("TEAM.dat"));
    const QString picture = m_dir->filePath(QStringLiteral("TEAM1.jpg"));
    QVERIFY(testsupport::WriteFile(data, OldRecord()));
    QVERIFY(testsupport::WriteFile(picture, "altes Bild"));
    const QByteArray where = Encoded(m_dir->path());
    if (::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP(qPrintable(QStringLiteral("no bind mount here (errno %1, root needed)").arg(errno)));
    const auto unmount = qScopeGuard([&] { ::umount2(where.constData(), MNT_DETACH); });
    QVERIFY(::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0);

    const QString expected = QStringLiteral("Der Ordner „%1“ ist schreibgeschützt.").arg(m_dir->path());
    QString why;
    QVERIFY(!WriteTeamFile(data, &why));
    QCOMPARE(why, expected);
    QVERIFY(!chart::WriteSnapshot(SmallPicture(), picture, &why));
    QCOMPARE(why, expected);
    QVERIFY(!verrant::WriteReport(SomeReport(), m_dir->filePath(QStringLiteral("TEAM-Bericht.pdf")), &why));
    QCOMPARE(why, expected);
    QCOMPARE(FileBytes(data), OldRecord());
    QCOMPARE(FileBytes(picture), QByteArray("altes Bild"));
    // The lock cannot be made either: the file goes unprotected, not refused.
    LockResult result = LockResult::Held;
    QVERIFY(!LockDataFile(data, &result));
    QCOMPARE(result, LockResult::Impossible);
}

// No system error reaches the user in the system's English words, nor as
// an error without a name.
void tst_filesafety::reasonsAreGerman()
{
    constexpr int kHighestErrno = 133;  // EHWPOISON, the last one Linux knows
    for (int error = 1; error <= kHighestErrno; ++error) {
        const QString reason = messages::SystemReason(error);
        QVERIFY2(reason != QString::fromLocal8Bit(std::strerror(error)), qPrintable(reason));
        QVERIFY2(!reason.contains(QStringLiteral("Unbekannt")), qPrintable(reason));
        QVERIFY2(reason.endsWith(QLatin1Char('.')) && reason.at(0).isUpper(), qPrintable(reason));
        QVERIFY2(reason.contains(QLatin1Char(' ')), qPrintable(reason));
    }
}

QTEST_MAIN(tst_filesafety)
#include "tst_filesafety.moc"
