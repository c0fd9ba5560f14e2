// Verrant's command line: which grouping of several files a run asks for,
// and a comparison that takes exactly the earlier and the later survey.
#include "batchlines.h"
#include "groupedbatch.h"
#include "reportrun.h"
#include "runoutputs.h"
#include "teamrecord.h"
#include "verrantcommandline.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Batch = verrant::StartRequest::Batch;
using Grouping = verrant::StartRequest::Grouping;
// Registers the enum with Qt's meta-type system, through which addColumn, newRow and QFETCH carry
// it from the data function to the test.
Q_DECLARE_METATYPE(Batch)
Q_DECLARE_METATYPE(Grouping)

namespace {

// Verrant's command line read in this process, with what it would print.
struct ReadArguments {
    // Puts the program's name in front, as argv[0] would be, so the rows list just what a user
    // types after it.
    explicit ReadArguments(const QStringList &arguments)
        : finished(verrant::ReadCommandLine(QStringList{"verrant"} + arguments, &request, &printed, &complained))
    { }
    // These three are filled by the call that initialises `finished`. Members are built in the
    // order they are declared, so they have to stand above it; below it, the call would write into
    // objects not yet constructed.
    verrant::StartRequest request;
    QString printed;
    QString complained;
    // Empty when the run goes on, else the exit status the program would end with.
    std::optional<int> finished;
};

}  // namespace

// Two tests read argument lists and inspect the request or the complaint; the others call the
// batch functions directly with files in a temporary folder or with bare paths. Lines for the user
// are collected through callbacks, so messages can be compared without starting Verrant. Just the
// quoting test starts another process, a shell.
class tst_verrantcommandline : public QObject {
    Q_OBJECT
private slots:
    void readsTheGrouping_data();
    void readsTheGrouping();
    void comparisonOfThreeFilesWritesNothing();
    void pathsInTheLinesCanBeFoundByAScript_data();
    void pathsInTheLinesCanBeFoundByAScript();
    void outputFolderThatCannotBeMadeSaysWhy_data();
    void outputFolderThatCannotBeMadeSaysWhy();
    void readsTheHandoutsTheAnswersAndThePairs_data();
    void readsTheHandoutsTheAnswersAndThePairs();
};

void tst_verrantcommandline::readsTheGrouping_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the run goes on
    QTest::addColumn<QString>("err");
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<Grouping>("grouping");
    // The text after --label exactly as typed; it is not split at the semicolon at this stage.
    QTest::addColumn<QString>("labels");
    // The beginning of the message is enough here, because the test compares the start and the
    // closing help hint separately.
    const QString twoFiles = QStringLiteral("verrant: --compare braucht genau zwei DATEIen");

    QTest::newRow("report of three files as one team")
        << QStringList{"--report", "--combine", "a.dat", "b.dat", "c.dat"} << -1 << "" << Batch::Report
        << Grouping::Combine << "";
    // Here --combine stands before --scores, while the row above has it after --report: the
    // grouping may come on either side of the option it belongs to.
    QTest::newRow("table of two files as one team") << QStringList{"--combine", "--scores", "a.dat", "b.dat"} << -1
                                                    << "" << Batch::Scores << Grouping::Combine << "";
    QTest::newRow("two surveys compared, with names")
        << QStringList{"--report", "--compare", "a.dat", "b.dat", "--label", "März;Oktober"} << -1 << ""
        << Batch::Report << Grouping::Compare << "März;Oktober";
    // From here on the rows are refused with status 2. Their batch and grouping columns just fill
    // the row, since the test compares the request when the run goes on and not otherwise.
    QTest::newRow("three files compared") << QStringList{"--report", "--compare", "a.dat", "b.dat", "c.dat"} << 2
                                          << twoFiles << Batch::None << Grouping::EachFile << "";
    QTest::newRow("one file compared") << QStringList{"--report", "--compare", "a.dat"} << 2 << twoFiles << Batch::None
                                       << Grouping::EachFile << "";
    QTest::newRow("combined and compared")
        << QStringList{"--report", "--combine", "--compare", "a.dat", "b.dat"} << 2
        << "verrant: --combine und --compare gehen nicht zusammen" << Batch::None << Grouping::EachFile << "";
    QTest::newRow("a compared table") << QStringList{"--scores", "--compare", "a.dat", "b.dat"} << 2
                                      << "verrant: --compare gilt nur mit --report" << Batch::None << Grouping::EachFile
                                      << "";
    // A single file is enough to be refused: the complaint is about the kind of output, not about
    // how many files there are to combine.
    QTest::newRow("pictures of one team")
        << QStringList{"--export", "--combine", "a.dat"} << 2
        << "verrant: --combine gilt nur mit --report oder --scores" << Batch::None << Grouping::EachFile << "";
    QTest::newRow("a comparison with hidden names")
        << QStringList{"--report", "--compare", "a.dat", "b.dat", "--anonym"} << 2
        << "verrant: --anonym gilt nicht mit --compare" << Batch::None << Grouping::EachFile << "";
    QTest::newRow("labels without a comparison")
        << QStringList{"--report", "a.dat", "--label", "März;Oktober"} << 2 << "verrant: --label gilt nur mit --compare"
        << Batch::None << Grouping::EachFile << "";
}

void tst_verrantcommandline::readsTheGrouping()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(Grouping, grouping);
    QFETCH(QString, labels);

    const ReadArguments read(arguments);
    const verrant::StartRequest &request = read.request;
    const QString &complained = read.complained;
    const std::optional<int> &finished = read.finished;
    // Folds the empty optional into -1, which the rows use for a run that goes on, so one
    // comparison covers both outcomes.
    QCOMPARE(finished.value_or(-1), status);
    QCOMPARE(read.printed, QString());
    // A refusal has to begin with the row's text and end with the pointer to --help, line break
    // included. What lies between is left open, such as the file names a message may add.
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.startsWith(err) && complained.endsWith("\nHilfe: verrant --help\n"),
                 qPrintable(complained));
    if (!finished) {
        QCOMPARE(request.batch, batch);
        QCOMPARE(request.grouping, grouping);
        QCOMPARE(request.labels, labels);
        // filter keeps the arguments that contain ".dat", in their order, which here are exactly
        // the files. A new row must not use ".dat" in a label or an option's value, or it would be
        // expected as a file too.
        QCOMPARE(request.files, arguments.filter(QStringLiteral(".dat")));
    }
}

// Three readable surveys handed to the comparison itself: it would compare
// the first two without a word; it refuses and writes no report.
void tst_verrantcommandline::comparisonOfThreeFilesWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    for (const char *name : {"jan.dat", "mai.dat", "okt.dat"}) {
        files << dir.filePath(name);
        // Each file holds a complete one-member record, so a refusal cannot be put down to an
        // unreadable or unfinished survey.
        QVERIFY(testsupport::TeamRecord()
                    .setCount(1)
                    .setAnswers(1, testsupport::AllAnswers(1))
                    .setDone(1, 1)
                    .writeTo(files.constLast()));
    }
    const QString report = dir.filePath("vergleich.pdf");
    QStringList written;
    QStringList failed;
    // The two callbacks keep lines about written files apart from complaints, so the test can show
    // that the refusal reports nothing as written.
    const int status = verrant::WriteComparisonFile(
        files, report, QString(), [&written](const QString &line) { written << line; },
        [&failed](const QString &line) { failed << line; });
    // Status 2 is also what the command line gives for a wrong number of files; a folder that
    // cannot be made gives 1 further down.
    QCOMPARE(status, 2);
    QCOMPARE(written, QStringList());
    QCOMPARE(failed, QStringList{"verrant: --compare braucht genau zwei DATEIen: FRÜHER.dat SPÄTER.dat"});
    // Has to be checked before the second call, which creates a file under this same name.
    QVERIFY(!QFileInfo::exists(report));

    // The same two files compared: the report is there, so the refusal
    // above is the number of files and nothing else.
    QCOMPARE(
        verrant::WriteComparisonFile(
            files.mid(0, verrant::kComparedFiles), report, QString(), [](const QString &) {}, [](const QString &) {}),
        0);
    QVERIFY(QFileInfo::exists(report));
}

// Every line of a run names a path by one rule: as it is where each
// character shows as itself, else in the shell's $'...' quoting, which the
// shell turns back into the very name; nothing in a line acts on the
// terminal or turns the text around.
void tst_verrantcommandline::pathsInTheLinesCanBeFoundByAScript_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("/tmp/TEAM1.jpg") << QStringLiteral("/tmp/TEAM1.jpg");
    // Neither a space nor a quote mark alone brings on the quoting, because both show as
    // themselves. Such a line is for reading and cannot be pasted into a shell unchanged.
    QTest::newRow("spaces, umlauts, a quote")
        << QStringLiteral("Team Süd's 1.jpg") << QStringLiteral("Team Süd's 1.jpg");
    QTest::newRow("newline") << QStringLiteral("new\nline1.jpg") << QStringLiteral("$'new\\nline1.jpg'");
    // The newline brings on the quoting, and then the other two need escapes as well: inside
    // $'...' a bare ' would end the text and a bare backslash would start an escape. So a'b\c
    // becomes a\'b\\c.
    QTest::newRow("newline, quote and backslash")
        << QStringLiteral("a'b\\c\nd.jpg") << QStringLiteral("$'a\\'b\\\\c\\nd.jpg'");
    QTest::newRow("tab and carriage return") << QStringLiteral("a\tb\r.jpg") << QStringLiteral("$'a\\tb\\r.jpg'");
    // Control characters without a short escape get \x and two digits. The shell reads at most two
    // hex digits there, so the character that follows stays separate.
    QTest::newRow("escape sequence") << QStringLiteral("\x1b]0;x\x07.jpg") << QStringLiteral("$'\\x1b]0;x\\x07.jpg'");
    QTest::newRow("right-to-left override")
        << QStringLiteral("Team\u202Etxt.jpg") << QStringLiteral("$'Team\\u202etxt.jpg'");
    QTest::newRow("byte order mark in front")
        << QStringLiteral("\uFEFFTEAM1.jpg") << QStringLiteral("$'\\ufeffTEAM1.jpg'");
    // QString holds this character as a surrogate pair. It has to be read as one code point and
    // written as \U with eight digits; looked at unit by unit, neither half would be recognised as
    // a format character.
    QTest::newRow("language tag, two UTF-16 units")
        << QStringLiteral("a\U000E0001.jpg") << QStringLiteral("$'a\\U000e0001.jpg'");
    // Each character shows as itself, yet a name beginning with $' would be taken for quoting and
    // read back as x.jpg. Quoting it once more keeps the two cases apart.
    QTest::newRow("a plain name that looks quoted") << QStringLiteral("$'x'.jpg") << QStringLiteral("$'$\\'x\\'.jpg'");
}

void tst_verrantcommandline::pathsInTheLinesCanBeFoundByAScript()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // All three functions have to agree on the form, so a script can use one rule for a bare path
    // and for a path inside a message.
    QCOMPARE(verrant::ShownPath(path), shown);
    QCOMPARE(verrant::WrittenLine(path), shown);
    QCOMPARE(verrant::FileMessage(path, QStringLiteral("Text")), QStringLiteral("verrant: %1: Text").arg(shown));
    // Checks the rule itself beside the expected text: a row whose expected text let a control or
    // format character through would fail here.
    for (const QChar c : shown)
        QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format, qPrintable(shown));
    // Names shown as they are stop here: the shell would split them at spaces or stumble over a
    // lone quote mark, and they need no decoding.
    if (!shown.startsWith(QStringLiteral("$'")))
        return;
    // What a script gets back from the line: the shell reads the quoting.
    QProcess shell;
    // Starts from the whole environment so that bash is still found through PATH. LC_ALL is the
    // one to set because it overrides LANG and the other LC_ variables.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // \u escapes as UTF-8
    shell.setProcessEnvironment(environment);
    // bash is named outright because not every sh knows $'...'. QProcess hands over the arguments
    // without a shell of its own, so the quoting is read exactly once, and printf %s adds no
    // newline that would spoil the comparison.
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + shown});
    // Also false when bash could not be started or takes longer than 30 seconds.
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(shell.readAllStandardOutput(), path.toUtf8());  // bytes: fromUtf8 would drop a leading U+FEFF
}

// A folder for the reports that cannot be made: the line says which part of
// the path is in the way, or what the system says, and nothing is written.
void tst_verrantcommandline::outputFolderThatCannotBeMadeSaysWhy_data()
{
    QTest::addColumn<QString>("folder");  // "%1": the test's folder
    QTest::addColumn<QString>("reason");  // "%1": the test's folder
    QTest::newRow("a device") << QStringLiteral("/dev/null")
                              << QStringLiteral("„/dev/null“ ist eine Gerätedatei, kein Ordner.");
    // The reason names the part of the path that is in the way, /dev/null, and not the longer path
    // that was asked for.
    QTest::newRow("below a device") << QStringLiteral("/dev/null/berichte")
                                    << QStringLiteral("„/dev/null“ ist eine Gerätedatei, kein Ordner.");
    QTest::newRow("a file in the way") << QStringLiteral("%1/team.dat/berichte")
                                       << QStringLiteral("„%1/team.dat“ ist eine Datei, kein Ordner.");
    QTest::newRow("a FIFO in the way") << QStringLiteral("%1/fifo/berichte")
                                       << QStringLiteral("„%1/fifo“ ist eine FIFO (benannte Pipe), kein Ordner.");
}

void tst_verrantcommandline::outputFolderThatCannotBeMadeSaysWhy()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString team = dir.filePath("team.dat");
    // Serves twice: as the readable survey handed to WriteReports, and as the file in the way in
    // the row that asks for a folder below it.
    QVERIFY(testsupport::TeamRecord().setCount(1).writeTo(team));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    // The device rows have no place marker, and QString::arg warns when there is none to fill, so
    // it is called just where "%1" occurs.
    if (folder.contains(QStringLiteral("%1")))
        folder = folder.arg(dir.path());
    if (reason.contains(QStringLiteral("%1")))
        reason = reason.arg(dir.path());
    QString why;
    // Asks for the bare reason first; the same text has to turn up again below, inside the line
    // WriteReports hands to its callback.
    QVERIFY(!verrant::MakeOutputFolder(folder, &why));
    QCOMPARE(why, reason);

    QStringList written;
    QStringList failed;
    const int status = verrant::WriteReports(
        {team}, folder, [&written](const QString &line) { written << line; },
        [&failed](const QString &line) { failed << line; });
    QCOMPARE(status, 1);
    QCOMPARE(written, QStringList());
    // One line for the whole run, with the folder as asked for and then the reason: for
    // /dev/null/berichte it names that path first and /dev/null as the obstacle.
    QCOMPARE(failed,
             QStringList{QStringLiteral("verrant: %1: Der Ordner lässt sich nicht anlegen: %2").arg(folder, reason)});
}

void tst_verrantcommandline::readsTheHandoutsTheAnswersAndThePairs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the run goes on
    QTest::addColumn<QString>("err");
    QTest::addColumn<Batch>("batch");
    // The value of -o as typed; empty when the option is missing, as in the row for standard
    // output.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("pairs");

    QTest::newRow("handouts into a folder") << QStringList{"--handouts", "a.dat", "-o", "zettel"} << -1 << ""
                                            << Batch::Handouts << "zettel" << QStringList{};
    QTest::newRow("answers into a file") << QStringList{"--answers", "a.dat", "b.dat", "-o", "antworten.csv"} << -1
                                         << "" << Batch::Answers << "antworten.csv" << QStringList{};
    QTest::newRow("answers on standard output")
        << QStringList{"--answers", "a.dat"} << -1 << "" << Batch::Answers << "" << QStringList{};
    // --pair may be repeated. The pairs arrive in the order given, each still one string with its
    // "=", and spaces within a name are kept.
    QTest::newRow("two pairs") << QStringList{"--report", "--compare",     "a.dat",
                                              "b.dat",    "--pair",        "Jürgen Groß=Jürgen Gross",
                                              "--pair",   "anna=Anna Lena"}
                               << -1 << "" << Batch::Report << ""
                               << QStringList{"Jürgen Groß=Jürgen Gross", "anna=Anna Lena"};
    QTest::newRow("a pair without a comparison")
        << QStringList{"--report", "a.dat", "--pair", "a=b"} << 2 << "verrant: --pair gilt nur mit --compare"
        << Batch::None << "" << QStringList{};
    QTest::newRow("a pair of one name") << QStringList{"--report", "--compare", "a.dat", "b.dat", "--pair", "Anna"} << 2
                                        << "verrant: --pair braucht zwei Namen" << Batch::None << "" << QStringList{};
    // The side after "=" holds a single space, which counts as no name, so this gets the same
    // complaint as a pair without "=".
    QTest::newRow("a pair with an empty side")
        << QStringList{"--report", "--compare", "a.dat", "b.dat", "--pair", "Anna= "} << 2
        << "verrant: --pair braucht zwei Namen" << Batch::None << "" << QStringList{};
    QTest::newRow("handouts and answers at once")
        << QStringList{"--handouts", "--answers", "a.dat"} << 2
        << "verrant: --handouts und --answers gehen nicht zusammen" << Batch::None << "" << QStringList{};
    QTest::newRow("handouts without a file")
        << QStringList{"--handouts"} << 2 << "verrant: --handouts braucht mindestens eine DATEI" << Batch::None << ""
        << QStringList{};
    // The expected text stops before the list of options that -o goes with, so that list can grow
    // without touching this row.
    QTest::newRow("pictures with -o") << QStringList{"--export", "a.dat", "-o", "x"} << 2 << "verrant: -o gilt nur mit"
                                      << Batch::None << "" << QStringList{};
}

void tst_verrantcommandline::readsTheHandoutsTheAnswersAndThePairs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(QString, output);
    QFETCH(QStringList, pairs);

    const ReadArguments read(arguments);
    const verrant::StartRequest &request = read.request;
    const QString &complained = read.complained;
    const std::optional<int> &finished = read.finished;
    QCOMPARE(finished.value_or(-1), status);
    QCOMPARE(read.printed, QString());
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.startsWith(err), qPrintable(complained));
    // A refused run ends here; the request columns of such rows are never compared.
    if (finished)
        return;
    QCOMPARE(request.batch, batch);
    QCOMPARE(request.output, output);
    QCOMPARE(request.pairs, pairs);
    QCOMPARE(request.files, arguments.filter(QStringLiteral(".dat")));
    // PlanStart reads the same arguments by itself and has to come to a batch run as well, so the
    // two ways into the command line cannot drift apart for these rows.
    QVERIFY(verrant::PlanStart(QStringList{"verrant"} + arguments).batch);
}

// Creates the Qt application object before the first test, so the report code called in this
// process finds one.
QTEST_MAIN(tst_verrantcommandline)
#include "tst_verrantcommandline.moc"
