// "verrant --export": every chart picture of each data file, written without
// a display, equal to the window's own snapshot of the same view.
#include "chartrun.h"
#include "files.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace verranttest;

namespace {

struct Run {
    int status = -1;
    QStringList out;
    QStringList err;
};

QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program as typed in a terminal without any display, in `folder`.
Run Export(const QString &folder, const QStringList &files)
{
    QProcess process;
    process.setProcessEnvironment(testsupport::EnvironmentWithoutDisplay());
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VERRANT_PROGRAM), QStringList{QStringLiteral("--export")} + files);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = Lines(process.readAllStandardOutput());
    run.err = Lines(process.readAllStandardError());
    return run;
}

// A team of `count` whose members differ, saved at `path`; members beyond
// the three described keep every answer open.
bool SaveTeam(const QString &path, int count)
{
    const std::array<std::array<int, 4>, 3> sums{{{16, 2, 9, 5}, {3, 12, 7, 14}, {8, 8, 0, 16}}};
    const QStringList names{QStringLiteral("Jürgen"), QStringLiteral("Anna-Lena"), QStringLiteral("Zoë")};
    TeamRecord record;
    record.setCount(count);
    for (int member = 1; member <= std::min<int>(count, sums.size()); ++member)
        record.setAnswers(member, AnswersWithSums(sums[std::size_t(member - 1)]))
            .setNameFromText(member, names[member - 1])
            .setDone(member, 1);
    return record.writeTo(path);
}

}  // namespace

class tst_export : public QObject {
    Q_OBJECT
private slots:
    void init();

    void writesEveryPictureAndReportsEachFailure_data();
    void writesEveryPictureAndReportsEachFailure();
    void hostileNamesAtThePictures_data();
    // In a folder others can write to, the picture names may hold a link to
    // one of the user's files, a link to /dev/null and a FIFO: the links
    // are replaced by pictures and what they pointed to stays, the FIFO is
    // refused in words, and nothing waits on it.
    void hostileNamesAtThePictures();
    // The export and "S&chließen" in the chart window give the same picture
    // for every view.
    void picturesEqualTheWindowSnapshots();
    // Each picture reaches the disk on its own, the folder once for all
    // pictures of a data file, and only then are they named as written.
    void picturesOfAFileAreOnTheDiskBeforeTheyAreNamed();
    // A name with a newline is printed in the shell's $'...' quoting, each
    // on its one line, so that a script finds the very file.
    void namesWithANewlineCanBeFoundByAScript();
};

void tst_export::init() { teamGLOBAL::ResetProgramState(); }

void tst_export::writesEveryPictureAndReportsEachFailure_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("errors");  // each line starts so

    const QString unreadable = QStringLiteral(": Datei lässt sich nicht öffnen");
    const QString unwritable = QStringLiteral(": Die Grafik lässt sich nicht speichern: ");
    QTest::newRow("good file") << QStringList{"TEAM.dat"} << 0
                               << QStringList{"TEAM1.jpg", "TEAM2.jpg", "TEAM-gesamt.jpg"} << QStringList{};
    QTest::newRow("team of one") << QStringList{"eins.dat"} << 0 << QStringList{"eins1.jpg", "eins-gesamt.jpg"}
                                 << QStringList{};
    QTest::newRow("size never set: the team view only")
        << QStringList{"leer.dat"} << 0 << QStringList{"leer-gesamt.jpg"} << QStringList{};
    QTest::newRow("damaged file") << QStringList{"kaputt.dat"} << 1 << QStringList{}
                                  << QStringList{"verrant: kaputt.dat" + unreadable};
    QTest::newRow("missing file") << QStringList{"fehlt.dat"} << 1 << QStringList{}
                                  << QStringList{"verrant: fehlt.dat" + unreadable};
    QTest::newRow("file under a regular file")
        << QStringList{"TEAM.dat/x.dat"} << 1 << QStringList{} << QStringList{"verrant: TEAM.dat/x.dat" + unreadable};
    QTest::newRow("a picture's place is taken by a folder")
        << QStringList{"ziel.dat"} << 1 << QStringList{"ziel2.jpg", "ziel-gesamt.jpg"}
        << QStringList{"verrant: ziel1.jpg" + unwritable};
    QTest::newRow("one failure does not stop the others")
        << QStringList{"kaputt.dat", "TEAM.dat", "fehlt.dat", "ziel.dat"} << 1
        << QStringList{"TEAM1.jpg", "TEAM2.jpg", "TEAM-gesamt.jpg", "ziel2.jpg", "ziel-gesamt.jpg"}
        << QStringList{"verrant: kaputt.dat" + unreadable, "verrant: fehlt.dat" + unreadable,
                       "verrant: ziel1.jpg" + unwritable};
}

void tst_export::writesEveryPictureAndReportsEachFailure()
{
    QFETCH(QStringList, files);
    QFETCH(int, status);
    QFETCH(QStringList, written);
    QFETCH(QStringList, errors);

    QTemporaryDir dir;
    QVERIFY(SaveTeam(dir.filePath("TEAM.dat"), 2));
    QVERIFY(SaveTeam(dir.filePath("eins.dat"), 1));
    QVERIFY(SaveTeam(dir.filePath("leer.dat"), 0));
    QVERIFY(SaveTeam(dir.filePath("ziel.dat"), 2));
    QVERIFY(testsupport::WriteFile(dir.filePath("kaputt.dat"), QByteArray(100, '\x02')));
    QVERIFY(QDir(dir.path()).mkdir("ziel1.jpg"));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    const Run run = Export(dir.path(), files);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, written);
    QCOMPARE(run.err.size(), errors.size());
    for (qsizetype i = 0; i < errors.size(); ++i)
        QVERIFY2(run.err[i].startsWith(errors[i]), qPrintable(run.err[i]));

    // Exactly the reported pictures are new, each a whole JPEG.
    QStringList added = QDir(dir.path()).entryList(QDir::Files);
    for (const QString &old : before)
        added.removeOne(old);
    QStringList expected = written;
    expected.sort();
    added.sort();
    QCOMPARE(added, expected);
    for (const QString &picture : written)
        QVERIFY2(!QImage(dir.filePath(picture), "JPEG").isNull(), qPrintable(picture));
    QVERIFY(QFileInfo(dir.filePath("ziel1.jpg")).isDir());
}

void tst_export::hostileNamesAtThePictures_data()
{
    QTest::addColumn<bool>("window");  // the chart window's "S&chließen", else the export
    QTest::newRow("verrant --export") << false;
    QTest::newRow("chart window") << true;
}

void tst_export::hostileNamesAtThePictures()
{
    QFETCH(bool, window);
    QTemporaryDir dir;
    QTemporaryDir home;
    const QString own = home.filePath("bericht.txt");
    QVERIFY(testsupport::WriteFile(own, "Mein Bericht"));
    const QString data = dir.filePath("TEAM.dat");
    QVERIFY(SaveTeam(data, 2));
    QVERIFY(QFile::link(own, dir.filePath("TEAM1.jpg")));
    QVERIFY(testsupport::MakeFifo(dir.filePath("TEAM2.jpg")));
    QVERIFY(QFile::link("/dev/null", dir.filePath("TEAM-gesamt.jpg")));
    const QString refusal = QStringLiteral("Die Grafik „%1“ ist keine gewöhnliche Datei, sondern eine FIFO "
                                           "(benannte Pipe).")
                                .arg(window ? dir.filePath("TEAM2.jpg") : "TEAM2.jpg");
    if (window) {
        QVERIFY(teamGLOBAL::ReadTeamFile(data));
        teamGLOBAL::teamFileName = data;
        teamGLOBAL::saveGraphics = true;
        testsupport::ScriptedPrompter prompter;
        prompter.acknowledge();
        QWidget owner;
        for (const int member : {1, 2, 0})
            QVERIFY(RunChart(&owner, member, {}));
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY2(prompter.texts().constFirst().endsWith(refusal), qPrintable(prompter.texts().constFirst()));
    } else {
        const Run run = Export(dir.path(), {"TEAM.dat"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, (QStringList{"TEAM1.jpg", "TEAM-gesamt.jpg"}));
        QCOMPARE(run.err, QStringList{"verrant: TEAM2.jpg: Die Grafik lässt sich nicht speichern: " + refusal});
    }
    for (const char *picture : {"TEAM1.jpg", "TEAM-gesamt.jpg"}) {
        QVERIFY2(!QFileInfo(dir.filePath(picture)).isSymLink(), picture);
        QVERIFY2(!QImage(dir.filePath(picture), "JPEG").isNull(), picture);
    }
    QVERIFY(testsupport::IsFifo(dir.filePath("TEAM2.jpg")));
    QCOMPARE(testsupport::FileBytes(own), QByteArray("Mein Bericht"));
    struct stat devNull { };
    QVERIFY(::stat("/dev/null", &devNull) == 0 && S_ISCHR(devNull.st_mode));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"TEAM-gesamt.jpg", "TEAM.dat", "TEAM1.jpg", "TEAM2.jpg"}));
}

void tst_export::picturesEqualTheWindowSnapshots()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("export"));
    QVERIFY(QDir(dir.path()).mkpath("fenster"));
    const QString exported = dir.filePath("export/TEAM.dat");
    const QString shown = dir.filePath("fenster/TEAM.dat");
    QVERIFY(SaveTeam(exported, 3));
    QVERIFY(SaveTeam(shown, 3));

    const Run run = Export(dir.path(), {"export/TEAM.dat"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out.size(), 4);

    QVERIFY(teamGLOBAL::ReadTeamFile(shown));
    teamGLOBAL::teamFileName = shown;
    teamGLOBAL::saveGraphics = true;
    QWidget owner;
    for (const int member : {1, 2, 3, 0}) {
        QVERIFY(RunChart(&owner, member, {}));
        const QString name = member ? QStringLiteral("TEAM%1.jpg").arg(member) : QStringLiteral("TEAM-gesamt.jpg");
        const QImage fromWindow(dir.filePath("fenster/" + name), "JPEG");
        const QImage fromExport(dir.filePath("export/" + name), "JPEG");
        QVERIFY2(!fromWindow.isNull(), qPrintable(name));
        QCOMPARE(fromExport.size(), fromWindow.size());
        QVERIFY2(fromExport == fromWindow, qPrintable(name + " differs from the window's snapshot"));
    }
}

void tst_export::namesWithANewlineCanBeFoundByAScript()
{
    QTemporaryDir dir;
    QVERIFY(SaveTeam(dir.filePath("new\nline.dat"), 1));
    const Run run = Export(dir.path(), {"new\nline.dat", "gone\nfile.dat"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, (QStringList{"$'new\\nline1.jpg'", "$'new\\nline-gesamt.jpg'"}));
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err[0].startsWith("verrant: $'gone\\nfile.dat': Datei lässt sich nicht öffnen"),
             qPrintable(run.err[0]));
    for (const QString &line : run.out) {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(dir.path());
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("test -f ") + line});
        QVERIFY(shell.waitForFinished(30000));
        QVERIFY2(shell.exitCode() == 0, qPrintable(line));
    }
    QVERIFY(!QImage(dir.filePath("new\nline1.jpg"), "JPEG").isNull());
}

QTEST_MAIN(tst_export)
namespace {

// What the program did, in order, from its first sync of a file on: "D" for
// an fdatasync, "F" for an fsync, "W" for a picture named on its output.
QString SyncsAndLines(const QString &trace)
{
    static const QRegularExpression event(
        QStringLiteral(R"re(^(?:\[pid +\d+\] |\d+ +)?(fdatasync|fsync|write)\((\d+)(.*)$)re"),
        QRegularExpression::MultilineOption);
    QString order;
    auto events = event.globalMatch(trace);
    while (events.hasNext()) {
        const QRegularExpressionMatch call = events.next();
        if (call.captured(1) == QLatin1String("fdatasync"))
            order += QLatin1Char('D');
        else if (call.captured(1) == QLatin1String("fsync") && !order.isEmpty())
            order += QLatin1Char('F');
        else if (call.captured(1) == QLatin1String("write") && call.captured(2) == QLatin1String("1")
                 && call.captured(3).contains(QLatin1String(".jpg")))
            order += QLatin1Char('W');
    }
    return order;
}

}  // namespace

void tst_export::picturesOfAFileAreOnTheDiskBeforeTheyAreNamed()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is missing (scripts/install-deps.sh --tests installs it)");
    QTemporaryDir folder;
    QVERIFY(SaveTeam(folder.filePath(QStringLiteral("A.dat")), 2));
    QVERIFY(SaveTeam(folder.filePath(QStringLiteral("B.dat")), 1));
    QProcess process;
    QProcessEnvironment environment = testsupport::EnvironmentWithoutDisplay();
    // The leak checker cannot run in a traced process and would end it; the
    // sanitizer build's other checks stay on.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    const QString trace = folder.filePath(QStringLiteral("trace.txt"));
    process.start(strace,
                  {QStringLiteral("-f"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                   QStringLiteral("trace=fdatasync,fsync,write"), QStringLiteral(VERRANT_PROGRAM),
                   QStringLiteral("--export"), QStringLiteral("A.dat"), QStringLiteral("B.dat")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QFile traced(trace);
    QVERIFY(traced.open(QIODevice::ReadOnly));
    // A: two members and the team; B: one member and the team.
    QCOMPARE(SyncsAndLines(QString::fromUtf8(traced.readAll())), QStringLiteral("DDDFWWWDDFWW"));
}

#include "tst_export.moc"
