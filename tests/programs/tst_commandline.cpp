// The start of both programs: help, version, a file to open, the batch
// export, the check for a display before Qt starts and the checks after.
#include "application.h"
#include "files.h"
#include "quilloncommandline.h"
#include "teamfiles.h"
#include "teamrecord.h"
#include "verrantcommandline.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Batch = verrant::StartRequest::Batch;
// Lets a QVariant carry the enum, which addColumn<Batch>() and QFETCH(Batch, ...) rely on. The
// macro has to stand at global scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Batch)

namespace {

// Reads `arguments` with Verrant's command line, or with Quillon's, whose
// plan is put into a request of the same shape.
std::optional<int> ReadCommandLine(bool verrant, const QStringList &arguments, verrant::StartRequest *request,
                                   QString *out, QString *err)
{
    // The parameter has the same name as the namespace, which does no harm: a name before :: is
    // looked up among namespaces, types and templates, so the bool is passed over. The qualified
    // call therefore reaches the program's own reader and does not recurse into this helper.
    if (verrant)
        return verrant::ReadCommandLine(arguments, request, out, err);
    // Quillon's plan has no batch mode to copy, so request->batch keeps the value the caller gave
    // it. The texts are copied even when the plan is finished, since the rows compare them in both
    // cases.
    const platform::StartPlan plan = quillon::PlanStart(arguments);
    *out = plan.out;
    *err = plan.err;
    // Without a file the request's list is left alone, so it stays empty for a fresh request
    // instead of holding one empty name.
    if (!plan.file.isEmpty())
        request->files = {plan.file};
    // An exit status means the program is done; an empty optional means it goes on to its window
    // or batch.
    return plan.finished;
}

// argv for the checks that run before QApplication exists.
struct Argv {
    // Builds writable, null-terminated C strings from QStrings. The object has to outlive the call
    // that gets argv(), because the pointers lead into its own storage.
    explicit Argv(const QStringList &arguments)
    {
        // Stands in for argv[0], the program's name, so the arguments under test begin at index 1
        // as they do in main().
        storage.push_back("program");
        for (const QString &argument : arguments)
            storage.push_back(argument.toUtf8());
        // A second loop, so that pointers are taken once storage has its final size. The non-const
        // data() also detaches a shared array, which makes the bytes behind each pointer this
        // object's own.
        for (QByteArray &argument : storage)
            pointers.push_back(argument.data());
        // C guarantees that argv[argc] is null, and code walking the array may stop there. The
        // entry is in pointers alone, so argc() does not count it: {"--", "-platform",
        // "offscreen"} gives argc 4 and five pointers.
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }
    std::vector<QByteArray> storage;
    std::vector<char *> pointers;
};

// Sets the display variables for one check and puts them back afterwards.
class DisplayEnvironment {
public:
    // Takes the name of the variable to set, not a value; an empty name leaves all three unset.
    // The name should be one of kNames, as the destructor puts back no others.
    explicit DisplayEnvironment(const QByteArray &setOne)
    {
        for (const char *name : kNames) {
            // qgetenv() gives an empty array both for an unset variable and for one set to
            // nothing, so whether it was set is kept separately. The value has to be read before
            // the next line removes it.
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        // The same value serves whichever variable is named, QT_QPA_PLATFORM included. The rows
        // ask whether a platform can be expected, and nothing connects to a display here.
        if (!setOne.isEmpty())
            qputenv(setOne.constData(), ":1");
    }
    // Runs when a check returns early too, so a failed comparison does not leave later tests
    // without their display variables.
    ~DisplayEnvironment()
    {
        for (const Saved &saved : m_saved) {
            // A variable that was unset has to be removed again: putting back its empty value
            // would leave it set, which is a different state.
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    static constexpr const char *kNames[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    struct Saved {
        // Points at one of the literals in kNames, which live as long as the program, so no copy
        // is needed.
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> m_saved;
};

// The result of one program run. A status of -1 remains when the program did not start, did not
// end in time or crashed; since the rows expect 0, 1 or 2, such a run fails the comparison.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program as a user would in a terminal without any display.
Run RunWithoutDisplay(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Has to be set before start(), because the child gets its environment at that moment.
    process.setProcessEnvironment(testsupport::EnvironmentWithoutDisplay());
    process.start(program, arguments);
    Run run;
    // waitForFinished() is false after 30 seconds and also when the program could not be started.
    // A crash counts as finished, hence the second condition; its exit code would mean nothing.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// What `run` writes to this process's standard error.
QString StandardErrorOf(const std::function<void()> &run)
{
    // Catches the output at the level of the file descriptor, so text printed through stdio and
    // text written straight to descriptor 2 both end up in the file.
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("(no file to catch standard error in)");
    // Text still buffered from before belongs to the real standard error; without this flush it
    // would be written into the file and counted as output of `run`.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, as dup2() closes the one it replaces.
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    run();
    // Has to come before the old descriptor is put back, or buffered text of `run` would miss the
    // file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file's own handle, so after the writes
    // it stands at the end and reading from there would give nothing.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

// Qt Test calls the private slots in the order they are declared, initTestCase() first, and runs a
// test once for each row its _data() slot adds. The parsing tests call the functions directly; the
// later ones start the built programs. Tests that change the icon theme, the window icon or the
// environment put the old state back, since all of them share one process and one QApplication.
class tst_commandline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsTheCommandLine_data();
    void readsTheCommandLine();
    void readsTheBatchModes_data();
    void readsTheBatchModes();
    void helpIsGermanAndComplete();
    void findsAPlatformBeforeQtStarts_data();
    void findsAPlatformBeforeQtStarts();
    void knowsWhatNeedsNoWindow_data();
    void knowsWhatNeedsNoWindow();
    void startChecksStopAtTheFirstMissing_data();
    void startChecksStopAtTheFirstMissing();

    // The icon theme's picture where the theme has one, the bundled ones
    // otherwise.
    void iconComesFromTheThemeFirst_data();
    void iconComesFromTheThemeFirst();
    void themeIconFollowsTheFirstBox_data();
    void themeIconFollowsTheFirstBox();

    // The programs themselves, started without any display.
    void programsAnswerWithoutDisplay_data();
    void programsAnswerWithoutDisplay();

    // File names that are no UTF-8: shown with their bytes, never replaced.
    void undecodableArgumentsAreFound_data();
    void undecodableArgumentsAreFound();
    void undecodableNameBesideItsTwin_data();
    void undecodableNameBesideItsTwin();
    void settingsFifoStopsNeitherProgram_data();
    void settingsFifoStopsNeitherProgram();
};

// When a check fails in this slot, Qt Test skips the test functions, so none of them runs on a
// half-prepared application.
void tst_commandline::initTestCase()
{
    // Installs Qt's German catalogue, as the programs do before reading
    // their command line.
    QVERIFY(platform::PrepareApplication(*qApp, QStringLiteral("Test")));
}

void tst_commandline::readsTheCommandLine_data()
{
    // Chooses the program: true reads with Verrant's command line, false with Quillon's.
    QTest::addColumn<bool>("withExport");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the program goes on
    // Both texts are fragments that the output has to contain. An empty one is stricter: nothing
    // at all may be printed there.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The batch and the files are compared in rows with status -1 alone. Where the program ends,
    // Batch::None and the empty list merely fill the columns.
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<QStringList>("files");

    // A file for the window is expected with its full path, which depends on where the test itself
    // was started, so the expectation is put together at run time.
    const QString here = QDir::currentPath();
    const QString version = QStringLiteral(QUILLON_VERSION);
    QTest::newRow("nothing: the windows as always") << false << QStringList{} << -1 << ""
                                                    << "" << Batch::None << QStringList{};
    QTest::newRow("a file, made absolute for the window") << false << QStringList{"TEAM.dat"} << -1 << ""
                                                          << "" << Batch::None << QStringList{here + "/TEAM.dat"};
    // After "--" a leading dash has no meaning any more, so "-x.dat" is a file and is made
    // absolute like one.
    QTest::newRow("a file after --, though it looks like an option")
        << false << QStringList{"--", "-x.dat"} << -1 << ""
        << "" << Batch::None << QStringList{here + "/-x.dat"};
    QTest::newRow("-h") << false << QStringList{"-h"} << 0 << "Aufruf: quillon [Optionen] [DATEI]\n"
                        << "" << Batch::None << QStringList{};
    // Help ends the start with status 0 even though a file is given too; the fragment checked is
    // one line out of the option list.
    QTest::newRow("--help with a file: help only")
        << false << QStringList{"--help", "a.dat"} << 0 << "  -h, --help      Zeigt diese Hilfe an.\n"
        << "" << Batch::None << QStringList{};
    QTest::newRow("verrant --help: one file for the window")
        << true << QStringList{"--help"} << 0 << "Aufruf: verrant [Optionen] [DATEI]\n"
        << "" << Batch::None << QStringList{};
    QTest::newRow("-v") << false << QStringList{"-v"} << 0 << "quillon " + version + "\n"
                        << "" << Batch::None << QStringList{};
    QTest::newRow("--version") << true << QStringList{"--version"} << 0 << "verrant " + version + "\n"
                               << "" << Batch::None << QStringList{};
    QTest::newRow("unknown option") << false << QStringList{"--bunt"} << 2 << ""
                                    << "quillon: Unbekannte Option 'bunt'.\nHilfe: quillon --help\n"
                                    << Batch::None << QStringList{};
    QTest::newRow("quillon has no --export") << false << QStringList{"--export", "a.dat"} << 2 << ""
                                             << "quillon: Unbekannte Option 'export'.\n"
                                             << Batch::None << QStringList{};
    // The same two names are accepted once --export is given, as the rows below show; the limit of
    // one file belongs to the window.
    QTest::newRow("two files for the window") << true << QStringList{"a.dat", "b.dat"} << 2 << ""
                                              << "verrant: nur eine DATEI auf einmal\n"
                                              << Batch::None << QStringList{};
    QTest::newRow("--export without a file") << true << QStringList{"--export"} << 2 << ""
                                             << "verrant: --export braucht mindestens eine DATEI\n"
                                             << Batch::None << QStringList{};
    // Unlike a file for the window, "sub/b.dat" stays relative here instead of turning into the
    // current folder plus "/sub/b.dat".
    QTest::newRow("--export keeps the names as given")
        << true << QStringList{"--export", "a.dat", "sub/b.dat"} << -1 << ""
        << "" << Batch::Export << QStringList{"a.dat", "sub/b.dat"};
    QTest::newRow("--export after the files") << true << QStringList{"a.dat", "--export"} << -1 << ""
                                              << "" << Batch::Export << QStringList{"a.dat"};
}

void tst_commandline::readsTheCommandLine()
{
    QFETCH(bool, withExport);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(QStringList, files);

    verrant::StartRequest request;
    QString printed;
    QString complained;
    // The first entry is the program's path and is not read as an argument. Messages are expected
    // to begin with "quillon:" or "verrant:" although the path ends in "program", so they must not
    // take the name from it.
    const std::optional<int> finished =
        ReadCommandLine(withExport, QStringList{"/usr/bin/program"} + arguments, &request, &printed, &complained);
    // Turns "goes on" into -1, a number that no row uses as an exit status.
    QCOMPARE(finished.value_or(-1), status);
    // The empty case needs a comparison of its own, because contains() with an empty string is
    // true for any text and would let unexpected output pass.
    if (out.isEmpty())
        QCOMPARE(printed, QString());
    else
        QVERIFY2(printed.contains(out), qPrintable(printed));
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.contains(err), qPrintable(complained));
    // After a finished start the request is not looked at: what a refused command line leaves in
    // it is no part of what is tested.
    if (!finished) {
        QCOMPARE(request.batch, batch);
        QCOMPARE(request.files, files);
    }
}

// The batch modes of Verrant: their files kept as given, where -o sends the
// output (the report's folder, the score table's file), and what does not
// go together.
void tst_commandline::readsTheBatchModes_data()
{
    // Chooses the program, true for Verrant and false for Quillon. The Quillon rows all end with
    // status 2, so it does not matter that ReadCommandLine() copies no output name for Quillon.
    QTest::addColumn<bool>("withBatches");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the program goes on
    QTest::addColumn<QString>("err");
    QTest::addColumn<Batch>("batch");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("output");
    // The relative name in the second place shows that batch files are handed on as given, without
    // the current folder in front.
    const QStringList twoFiles{"a.dat", "sub/b.dat"};
    QTest::newRow("--report beside the files")
        << true << QStringList{"--report", "a.dat", "sub/b.dat"} << -1 << "" << Batch::Report << twoFiles << "";
    // "out dir" has to be taken as the value of -o although files stand on both sides of it;
    // otherwise it would show up as a third entry in the list of files. The space is part of the
    // name.
    QTest::newRow("--report into a folder, -o anywhere")
        << true << QStringList{"a.dat", "-o", "out dir", "--report", "sub/b.dat"} << -1 << "" << Batch::Report
        << twoFiles << "out dir";
    QTest::newRow("--scores") << true << QStringList{"--scores", "a.dat", "sub/b.dat"} << -1 << "" << Batch::Scores
                              << twoFiles << "";
    QTest::newRow("--scores without a file")
        << true << QStringList{"--scores"} << 2 << "verrant: --scores braucht mindestens eine DATEI\n"
        << Batch::None << QStringList{} << "";
    // The name "x" belongs to -o and does not count as the file that --report needs.
    QTest::newRow("--report without a file")
        << true << QStringList{"--report", "-o", "x"} << 2 << "verrant: --report braucht mindestens eine DATEI\n"
        << Batch::None << QStringList{} << "";
    QTest::newRow("--scores into a file, -o anywhere")
        << true << QStringList{"-o", "punkte.csv", "--scores", "a.dat", "sub/b.dat"} << -1 << "" << Batch::Scores
        << twoFiles << "punkte.csv";
    QTest::newRow("-o with --export")
        << true << QStringList{"--export", "a.dat", "-o", "x"} << 2
        << "verrant: -o gilt nur mit --report oder --handouts (ORDNER), --scores oder --answers (DATEI.csv)\n"
        << Batch::None << QStringList{} << "";
    // The fragment stops earlier than in the row above, and contains() accepts that. What differs
    // is the command line: here no batch mode is given at all.
    QTest::newRow("-o with a file to open")
        << true << QStringList{"a.dat", "-o", "x"} << 2
        << "verrant: -o gilt nur mit --report oder --handouts (ORDNER), --scores oder --answers" << Batch::None
        << QStringList{} << "";
    // An empty string is an argument that is there but useless, so it gets a message of its own.
    // The next row leaves the value out altogether, and there just the closing hint at the help is
    // compared.
    QTest::newRow("-o with an empty name")
        << true << QStringList{"--scores", "a.dat", "-o", ""} << 2 << "verrant: -o braucht einen Namen\n"
        << Batch::None << QStringList{} << "";
    QTest::newRow("-o without a folder") << true << QStringList{"--report", "a.dat", "-o"} << 2
                                         << "Hilfe: verrant --help\n"
                                         << Batch::None << QStringList{} << "";
    QTest::newRow("two batch modes at once") << true << QStringList{"--report", "--scores", "a.dat"} << 2
                                             << "verrant: --report und --scores gehen nicht zusammen\n"
                                             << Batch::None << QStringList{} << "";
    QTest::newRow("quillon has no --report")
        << false << QStringList{"--report", "a.dat"} << 2 << "quillon: Unbekannte Option 'report'.\n"
        << Batch::None << QStringList{} << "";
    // Quillon does know -o, so the answer is not "unknown option": it is refused because
    // --fragebogen is missing.
    QTest::newRow("quillon's -o is --fragebogen's")
        << false << QStringList{"-o", "x", "a.dat"} << 2 << "quillon: -o gilt nur mit --fragebogen\n"
        << Batch::None << QStringList{} << "";
    QTest::newRow("quillon --fragebogen takes no file")
        << false << QStringList{"--fragebogen", "a.dat"} << 2
        << "quillon: --fragebogen nimmt keine DATEI, die Ausgabe nennt -o\n"
        << Batch::None << QStringList{} << "";
    QTest::newRow("quillon --fragebogen, -o with an empty name")
        << false << QStringList{"--fragebogen", "-o", ""} << 2 << "quillon: -o braucht einen Namen\n"
        << Batch::None << QStringList{} << "";
    QTest::newRow("verrant has no --fragebogen")
        << true << QStringList{"--fragebogen"} << 2 << "verrant: Unbekannte Option 'fragebogen'.\n"
        << Batch::None << QStringList{} << "";
}

void tst_commandline::readsTheBatchModes()
{
    QFETCH(bool, withBatches);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(Batch, batch);
    QFETCH(QStringList, files);
    QFETCH(QString, output);

    verrant::StartRequest request;
    QString printed;
    QString complained;
    // Goes through the same helper as readsTheCommandLine(), so a row for Quillon is refused by
    // Quillon's own rules and not by Verrant's.
    const std::optional<int> finished =
        ReadCommandLine(withBatches, QStringList{"/usr/bin/program"} + arguments, &request, &printed, &complained);
    QCOMPARE(finished.value_or(-1), status);
    // No row asks for help or the version, so standard output has to stay empty in all of them,
    // refused or not.
    QCOMPARE(printed, QString());
    if (err.isEmpty())
        QCOMPARE(complained, QString());
    else
        QVERIFY2(complained.contains(err), qPrintable(complained));
    if (!finished) {
        QCOMPARE(request.batch, batch);
        QCOMPARE(request.files, files);
        QCOMPARE(request.output, output);
    }
}

void tst_commandline::helpIsGermanAndComplete()
{
    verrant::StartRequest request;
    QString printed;
    QString complained;
    QCOMPARE(ReadCommandLine(true, {"verrant", "--help"}, &request, &printed, &complained), std::optional<int>(0));
    // The plain text is tried first because one entry spans two lines: simplified() turns
    // "Argumente:\n  DATEI " into words with single spaces, where that entry could not be found.
    // The simplified text in turn finds phrases that were broken across lines.
    for (const char *line :
         {"Optionen:", "Zeigt die Versionsnummer an.", "--export ", "--report ", "--scores ", "-o <ZIEL>",
          "Mit --report oder --handouts: der ORDNER", "Mit --scores oder --answers:", "Bericht als PDF", "CSV-Tabelle",
          "Argumente:\n  DATEI ", "Datei der Ermittlung (z. B. TEAM.dat)", "Standardoptionen von Qt",
          "-platform offscreen", "F1"})
        // A long option's text is wrapped at the help's width.
        QVERIFY2(printed.contains(QString::fromUtf8(line)) || printed.simplified().contains(QString::fromUtf8(line)),
                 line);
    // The heading is where an untranslated help would show first, so its English word must not
    // appear.
    QVERIFY(!printed.contains("Usage"));
}

void tst_commandline::findsAPlatformBeforeQtStarts_data()
{
    // The variable that DisplayEnvironment sets; an empty name leaves the process without all
    // three.
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("available");
    QTest::newRow("nothing at all") << QByteArray() << QStringList{} << false;
    QTest::newRow("only a file") << QByteArray() << QStringList{"TEAM.dat"} << false;
    QTest::newRow("X display") << QByteArray("DISPLAY") << QStringList{} << true;
    QTest::newRow("Wayland") << QByteArray("WAYLAND_DISPLAY") << QStringList{} << true;
    QTest::newRow("QT_QPA_PLATFORM") << QByteArray("QT_QPA_PLATFORM") << QStringList{} << true;
    // Naming a platform on the command line is enough without any variable, and the next row
    // expects the same of the spelling with two dashes.
    QTest::newRow("-platform offscreen") << QByteArray() << QStringList{"-platform", "offscreen"} << true;
    QTest::newRow("--platform vnc, then a file")
        << QByteArray() << QStringList{"--platform", "vnc", "TEAM.dat"} << true;
    // The option stands last with no name behind it, so it names no platform and the answer has to
    // be the same as for no option.
    QTest::newRow("-platform without a name") << QByteArray() << QStringList{"-platform"} << false;
    QTest::newRow("-platform after --: a file name")
        << QByteArray() << QStringList{"--", "-platform", "offscreen"} << false;
}

void tst_commandline::findsAPlatformBeforeQtStarts()
{
    QFETCH(QByteArray, variable);
    QFETCH(QStringList, arguments);
    QFETCH(bool, available);
    // A named object, so the changed environment lasts until the function returns. As an unnamed
    // temporary it would be destroyed at the end of this line, and the old variables would be back
    // before the check.
    const DisplayEnvironment environment(variable);
    Argv argv(arguments);
    QCOMPARE(platform::DisplayAvailable(argv.argc(), argv.argv()), available);
}

void tst_commandline::knowsWhatNeedsNoWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("windowless");
    QTest::newRow("nothing") << QStringList{} << false;
    QTest::newRow("a file") << QStringList{"TEAM.dat"} << false;
    // The option stands behind a file name, so the answer must not depend on the option being
    // first. The option also serves as the name of its row.
    for (const char *option : {"-h", "--help", "-v", "--version", "--export", "--report", "--scores"})
        QTest::newRow(option) << QStringList{"TEAM.dat", option} << true;
    // With a single dash this is a different word from "--help", so a window is still expected.
    QTest::newRow("-help is no help option") << QStringList{"-help"} << false;
    // Behind "--" the word is a file name, even though it reads exactly like the option.
    QTest::newRow("file named --help after --") << QStringList{"--", "--help"} << false;
}

void tst_commandline::knowsWhatNeedsNoWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, windowless);
    Argv argv(arguments);
    // Checked against Verrant's own list of options, which is why --export, --report and --scores
    // count as windowless here.
    QCOMPARE(platform::RunsWithoutWindow(argv.argc(), argv.argv(), verrant::WindowlessOptions()), windowless);
}

void tst_commandline::startChecksStopAtTheFirstMissing_data()
{
    // An empty answer means that the thing is there; any other text is the message about what is
    // missing. The number of answers is also the number of checks handed over.
    QTest::addColumn<QStringList>("answers");  // of each check in turn; empty: all there
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<int>("checksRun");
    QTest::addColumn<QString>("printed");
    QTest::newRow("no checks of the program's own") << QStringList{} << true << 0 << QString();
    QTest::newRow("all there") << QStringList{QString(), QString()} << true << 2 << QString();
    // The second answer would be fine, but that check must not run at all, hence one run out of
    // two.
    QTest::newRow("the first missing") << QStringList{QStringLiteral("Kodierung fehlt"), QString()} << false << 1
                                       << QStringLiteral("Kodierung fehlt\n");
    QTest::newRow("the last missing") << QStringList{QString(), QStringLiteral("Bildformat fehlt")} << false << 2
                                      << QStringLiteral("Bildformat fehlt\n");
}

void tst_commandline::startChecksStopAtTheFirstMissing()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, prepared);
    QFETCH(int, checksRun);
    QFETCH(QString, printed);
    int run = 0;
    QList<platform::StartCheck> checks;
    for (const QString &answer : answers)
        checks << [&run, answer] {
            ++run;
            return answer;
        };
    // Starts as the opposite of what is expected. StandardErrorOf() returns without running the
    // lambda if it has no file to write to, and the comparison below then fails instead of passing
    // by chance.
    bool result = !prepared;
    const QString error =
        StandardErrorOf([&] { result = platform::PrepareApplication(*qApp, QStringLiteral("Test"), checks); });
    QCOMPARE(result, prepared);
    QCOMPARE(run, checksRun);
    // The whole output is compared, not a part of it, so a successful start must leave standard
    // error empty and a failed one must print its single line and nothing else.
    QCOMPARE(error, printed);
}

void tst_commandline::iconComesFromTheThemeFirst_data()
{
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<bool>("inTheme");
    // Both programs' icons in both cases, which makes four rows.
    for (const char *name : {"de.orvane.Quillon", "de.orvane.Verrant"}) {
        QTest::addRow("%s from the theme", name) << QString::fromLatin1(name) << true;
        QTest::addRow("%s bundled", name) << QString::fromLatin1(name) << false;
    }
}

void tst_commandline::iconComesFromTheThemeFirst()
{
    QFETCH(QString, iconName);
    QFETCH(bool, inTheme);
    QTemporaryDir themes;
    // Qt finds a theme as a folder of the theme's name below a search path, with an index.theme in
    // it. Without that file "probe" would be no theme, and the rows for the theme's icon could not
    // succeed.
    const QString theme = themes.filePath(QStringLiteral("probe"));
    QVERIFY(QDir().mkpath(theme + QStringLiteral("/48x48/apps")));
    QFile index(theme + QStringLiteral("/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // One folder of fixed size 48, the very size asked for below, so the picture needs no scaling
    // and keeps its plain colour.
    index.write("[Icon Theme]\nName=probe\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    // Closing writes out what is buffered, so that the index is complete on disk when Qt reads it.
    index.close();
    // A full red square is easy to tell from the bundled icon by a single pixel. In the other rows
    // the theme exists but lacks the icon, so it is the fallback that is tested and not a missing
    // theme.
    if (inTheme) {
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(theme + QStringLiteral("/48x48/apps/") + iconName + QStringLiteral(".png")));
    }
    // Search paths and theme name belong to the whole process, so they are kept here and put back
    // below.
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("probe"));

    // The picture is drawn while the probe theme is still set, because an icon may look up its
    // theme as late as that.
    const QImage shown = platform::ProgramIcon(iconName).pixmap(48, 48).toImage();
    // Put back ahead of the checks: a failing QVERIFY returns at once and would leave the probe
    // theme, whose folder is then deleted, to the tests that follow.
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);

    QVERIFY(!shown.isNull());
    const QColor middle = shown.pixelColor(24, 24);
    QCOMPARE(middle == QColor(Qt::red), inTheme);
    if (!inTheme) {
        const QImage bundled(QStringLiteral(":/platform/icons/48/%1.png").arg(iconName));
        // Images of different formats are never equal in Qt, whatever their pixels, so both are
        // brought to one format first.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 bundled.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

namespace {

// A one-size icon theme "probe" in `folder`, with a red icon `iconName`.
bool MakeRedIconTheme(const QString &folder, const QString &iconName)
{
    const QString theme = folder + QStringLiteral("/probe");
    QFile index(theme + QStringLiteral("/index.theme"));
    QImage red(48, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The steps depend on their order: opening the index does not create folders, so mkpath()
    // comes first, and && stops at the first failure. The flush puts the index on disk while the
    // file is still open; it is closed on return.
    return QDir().mkpath(theme + QStringLiteral("/48x48/apps")) && index.open(QIODevice::WriteOnly)
        && index.write("[Icon Theme]\nName=probe\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n") > 0
        && index.flush() && red.save(theme + QStringLiteral("/48x48/apps/") + iconName + QStringLiteral(".png"));
}

// Takes no arguments so that it can be handed to QTest::qWaitFor() as the condition. It reads the
// application's icon afresh at every call, so a later change is seen.
bool WindowIconIsRed()
{
    return QApplication::windowIcon().pixmap(48, 48).toImage().pixelColor(24, 24) == QColor(Qt::red);
}

}  // namespace

void tst_commandline::themeIconFollowsTheFirstBox_data()
{
    // Whether a dialog is shown over the main window. Both rows expect the theme's icon within the
    // same five seconds, so the row without a dialog covers the way that depends on time alone.
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("a box over the main window") << true;
    QTest::newRow("no box: a while after the main window") << false;
}

void tst_commandline::themeIconFollowsTheFirstBox()
{
    QFETCH(bool, boxShown);
    const QString iconName = QStringLiteral("de.orvane.Quillon");
    QTemporaryDir themes;
    QVERIFY(MakeRedIconTheme(themes.path(), iconName));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    // UseProgramIcon() changes the icon of the whole application, so this is kept as well, next to
    // the theme settings.
    const QIcon windowIcon = QApplication::windowIcon();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("probe"));

    // The probe theme has to be set before this call. From here to the restoring lines the results
    // are merely noted in variables, since a failing check would return with the theme still
    // changed.
    platform::UseProgramIcon(iconName);
    // The small bundled icon at once, and still while the main window appears.
    const bool bundledFirst = !WindowIconIsRed();
    // The icon set at the start is expected to offer 48 by 48 and no other size.
    const QList<QSize> startSizes = QApplication::windowIcon().availableSizes();
    QWidget mainWindow;
    mainWindow.show();
    // Waiting runs the event loop, so work put off by UseProgramIcon() gets a chance to happen.
    // That the icon is still not red afterwards shows that the main window alone does not bring
    // the change about at once.
    const bool exposed = QTest::qWaitForWindowExposed(&mainWindow);
    const bool bundledWithMainWindow = !WindowIconIsRed();
    // Declared after its parent and therefore destroyed before it. In the opposite order the main
    // window would delete a dialog that lives on the stack.
    QDialog box(&mainWindow);
    if (boxShown)
        box.show();
    // The theme's once the box is painted, or after a while without one.
    const bool themeLater = QTest::qWaitFor(WindowIconIsRed, 5000);

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(themeName);
    QApplication::setWindowIcon(windowIcon);
    // The noted results are judged now that the process is back in its old state, in the order in
    // which they were taken.
    QVERIFY(bundledFirst);
    QCOMPARE(startSizes, QList<QSize>{QSize(48, 48)});
    QVERIFY(exposed);
    QVERIFY(bundledWithMainWindow);
    QVERIFY(themeLater);
}

void tst_commandline::programsAnswerWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // The paths of the built programs come in as compile definitions, so these rows run the real
    // executables and not functions linked into the test.
    const QString quillon = QStringLiteral(QUILLON_PROGRAM);
    const QString verrant = QStringLiteral(VERRANT_PROGRAM);
    const QString version = QStringLiteral(QUILLON_VERSION);
    QTest::newRow("quillon --help") << quillon << QStringList{"--help"} << 0 << "Aufruf: quillon [Optionen] [DATEI]\n"
                                    << "";
    QTest::newRow("verrant -h: the window's usage first")
        << verrant << QStringList{"-h"} << 0 << "Aufruf: verrant [Optionen] [DATEI]\n"
        << "";
    QTest::newRow("no display: a wrong option is named, not the display")
        << quillon << QStringList{"--bunt"} << 2 << ""
        << "quillon: Unbekannte Option 'bunt'.\nHilfe: quillon --help\n";
    QTest::newRow("no display: two files for the window are refused as such")
        << verrant << QStringList{"a.dat", "b.dat"} << 2 << ""
        << "verrant: nur eine DATEI auf einmal\n";
    QTest::newRow("quillon --version") << quillon << QStringList{"--version"} << 0 << "quillon " + version + "\n"
                                       << "";
    QTest::newRow("verrant -v") << verrant << QStringList{"-v"} << 0 << "verrant " + version + "\n"
                                << "";
    // The platform option is valid and must not be complained about, so the message names "bunt"
    // and not "platform".
    QTest::newRow("Qt's own -platform is Qt's, a wrong option is ours")
        << quillon << QStringList{"-platform", "offscreen", "--bunt"} << 2 << ""
        << "quillon: Unbekannte Option 'bunt'.\nHilfe: quillon --help\n";
    // Status 1, not 2: the command line is in order, but there is nowhere to show a window.
    QTest::newRow("no display, no platform: one line") << verrant << QStringList{"TEAM.dat"} << 1 << ""
                                                       << "verrant: kein Bildschirm gefunden";
}

void tst_commandline::programsAnswerWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = RunWithoutDisplay(program, arguments);
    QCOMPARE(run.status, status);
    // Standard output has to begin with the expected text, which is stricter than the test for
    // errors below: nothing may be printed in front of the usage or the version.
    if (out.isEmpty())
        QCOMPARE(run.out, QString());
    else
        QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
    if (err.isEmpty())
        QCOMPARE(run.err, QString());
    else
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // A command line refused is refused for what is wrong with it alone.
    if (status == 2)
        QVERIFY2(!run.err.contains(QStringLiteral("Bildschirm")), qPrintable(run.err));
}

void tst_commandline::undecodableArgumentsAreFound_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("shown");  // empty: decodes exactly
    QTest::newRow("plain") << QByteArray("TEAM.dat") << QString();
    // A \x escape takes in every hex digit that follows it. Here "l" ends it; with a letter from a
    // to f next, the literal would have to be split in two.
    QTest::newRow("umlaut in UTF-8") << QByteArray("M\xc3\xbcller.dat") << QString();
    QTest::newRow("emoji, four bytes") << QByteArray("\xf0\x9f\x98\x80.dat") << QString();
    // The bytes EF BF BD are the valid encoding of U+FFFD. A check that merely looks for this
    // character in the decoded name would wrongly refuse the row, as decoding puts the same
    // character in place of broken bytes.
    QTest::newRow("a real U+FFFD") << QByteArray("nonutf\xef\xbf\xbd/TEAM.dat") << QString();
    // Valid UTF-8 that Qt's own decoding shortens: the mark is a character of the name.
    QTest::newRow("byte order mark in front") << QByteArray("\xef\xbb\xbfTEAM.dat") << QString();
    QTest::newRow("byte order mark alone") << QByteArray("\xef\xbb\xbf") << QString();
    // The mark decodes and is kept as a character, while the byte after it is written out as \xff.
    // One broken byte does not turn the rest of the name into escapes.
    QTest::newRow("byte order mark, then a lone byte")
        << QByteArray("\xef\xbb\xbf\xff.dat") << QStringLiteral("\uFEFF\\xff.dat");
    QTest::newRow("a lone byte") << QByteArray("nonutf\xff/TEAM.dat") << QStringLiteral("nonutf\\xff/TEAM.dat");
    QTest::newRow("Latin-1 umlaut") << QByteArray("M\xfcller.dat") << QStringLiteral("M\\xfcller.dat");
    // C3 announces a character of two bytes, but the name ends there, so the byte stands alone.
    QTest::newRow("cut-off character") << QByteArray("a\xc3") << QStringLiteral("a\\xc3");
    // C0 AF would give 2F, the slash, in two bytes where one is enough. UTF-8 forbids such longer
    // forms, so both bytes are shown and no slash appears.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\\xc0\\xaf");
    // ED A0 80 works out as D800, one half of a UTF-16 pair, which UTF-8 does not allow. All three
    // bytes are shown, and the "x" behind them stays as it is.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80x") << QStringLiteral("\\xed\\xa0\\x80x");
}

void tst_commandline::undecodableArgumentsAreFound()
{
    QFETCH(QByteArray, argument);
    QFETCH(QString, shown);
    // Held in arrays of their own because argv needs writable strings, which literals are not.
    QByteArray program("verrant");
    QByteArray option("--export");
    char *argv[] = {program.data(), option.data(), argument.data(), nullptr};
    const std::optional<QString> found = platform::FirstUndecodableArgument(3, argv);
    // An empty `shown` stands for "nothing found", which works because an undecodable argument is
    // shown with at least one escaped byte.
    QCOMPARE(found.has_value(), !shown.isEmpty());
    if (found)
        QCOMPARE(*found, shown);
}

void tst_commandline::undecodableNameBesideItsTwin_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    // Without an option the file is meant for the window; the last row takes the same name through
    // a batch mode.
    QTest::newRow("quillon") << QStringLiteral(QUILLON_PROGRAM) << QString();
    QTest::newRow("verrant") << QStringLiteral(VERRANT_PROGRAM) << QString();
    QTest::newRow("verrant --export") << QStringLiteral(VERRANT_PROGRAM) << QStringLiteral("--export");
}

// "nonutf\xff" and "nonutf\uFFFD" side by side: the first one given is
// refused in words that show its byte, and neither folder is touched.
void tst_commandline::undecodableNameBesideItsTwin()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QTemporaryDir dir;
    // The names are put together as bytes and go straight to the system calls, since a QString
    // cannot hold the lone byte FF.
    const QByteArray base = QFile::encodeName(dir.path());
    const QByteArray record = testsupport::TeamRecord().setCount(2).bytes();
    for (const QByteArray &folder : {base + "/nonutf\xff", base + "/nonutf\xef\xbf\xbd"}) {
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        // O_EXCL makes the call fail if the file is already there, so the second round proves that
        // the two folders really are different ones.
        const int fd = ::open((folder + "/TEAM.dat").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, record.constData(), std::size_t(record.size())), ssize_t(record.size()));
        ::close(fd);
    }
    // QProcess passes only text; the shell hands the byte over as it is.
    QProcess process;
    QProcessEnvironment environment = testsupport::EnvironmentWithoutDisplay();
    environment.insert(QStringLiteral("PROGRAM"), program);
    // $OPTION stands without quotes in the command, so an empty value vanishes. In quotes it would
    // reach the program as an empty argument.
    environment.insert(QStringLiteral("OPTION"), option);
    environment.insert(QStringLiteral("FOLDER"), dir.path());
    // Gives the program a platform in spite of the missing display, so that a refusal is due to
    // the name and not to the display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    // The shell's printf turns octal 377, which is 255 or FF, into the single byte. With exec the
    // program takes the place of the shell, so the exit code is the program's own. The path comes
    // through the environment and needs no escaping here.
    const QString command = QStringLiteral("exec \"$PROGRAM\" $OPTION \"$FOLDER/$(printf 'nonutf\\377')/TEAM.dat\"");
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const QString programName = QFileInfo(program).fileName();
    // The whole text is compared, so no second message may follow. Both values go into one arg()
    // call, which fills the places in a single pass; a percent sign with a digit in the folder's
    // path is then not taken for a place.
    QCOMPARE(err,
             QStringLiteral("%1: Der Name „%2/nonutf\\xff/TEAM.dat“ ist kein gültiges UTF-8 und lässt sich "
                            "nicht sicher verwenden (jedes \\xNN steht für ein Byte, das kein Zeichen ergibt). "
                            "Bitte die Datei oder ihren Ordner umbenennen.\n")
                 .arg(programName, dir.path()));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    // Listed by bytes: a QString path would name the twin for both.
    for (const QByteArray &folder : {base + "/nonutf\xff", base + "/nonutf\xef\xbf\xbd"}) {
        // A new list for each folder, so that entries of the first cannot hide something missing
        // in the second.
        QList<QByteArray> entries;
        DIR *listing = ::opendir(folder.constData());
        QVERIFY(listing);
        while (const dirent *entry = ::readdir(listing))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                entries << QByteArray(entry->d_name);
        ::closedir(listing);
        // TEAM.dat has to be the only entry, so an export or any other file written beside it
        // would show up, in the refused folder as well as in its twin.
        QCOMPARE(entries, QList<QByteArray>{"TEAM.dat"});
    }
}

void tst_commandline::settingsFifoStopsNeitherProgram_data()
{
    QTest::addColumn<QString>("program");
    // Whether a team file is written and passed as the argument. Verrant needs none to get as far
    // as the settings, Quillon does.
    QTest::addColumn<bool>("withFile");
    // Verrant's open dialog comes at once; Quillon reads the settings when
    // it opens the survey it was given.
    QTest::newRow("verrant") << QStringLiteral(VERRANT_PROGRAM) << false;
    QTest::newRow("quillon with a survey") << QStringLiteral(QUILLON_PROGRAM) << true;
}

// A FIFO as the settings file: each program goes on to its first question
// (and leaves the FIFO alone) instead of waiting on it for a writer. The
// note that it was left alone is the sign that the program got past it; the
// program then waits for the user and is ended here.
void tst_commandline::settingsFifoStopsNeitherProgram()
{
    QFETCH(QString, program);
    QFETCH(bool, withFile);
    QTemporaryDir home;
    const QDir folder(home.path());
    QVERIFY(folder.mkpath(QStringLiteral(".config/Orvane")) && folder.mkpath(QStringLiteral("state")));
    QVERIFY(folder.mkpath(QStringLiteral("runtime")));
    // The runtime folder is meant for its owner alone, mode 0700, and Qt checks this and complains
    // about wider rights.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString settings = folder.filePath(QStringLiteral(".config/Orvane/Quillon.conf"));
    // Opening a FIFO for reading blocks until somebody opens it for writing. Nobody does so in
    // this test, so a program that opened it would hang and the note would not come.
    QCOMPARE(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    QStringList arguments;
    if (withFile) {
        QVERIFY(testsupport::TeamRecord().setCount(1).writeTo(folder.filePath(QStringLiteral("TEAM.dat"))));
        arguments << folder.filePath(QStringLiteral("TEAM.dat"));
    }

    // Starts from the environment of the test and changes what matters: no display but the
    // offscreen platform, and home, settings, state and runtime folders inside the temporary one,
    // so the user's own settings are neither read nor changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    // The program is still running when the note has been seen, and a failing check returns early.
    // The guard covers both ways out, and waiting after the kill keeps the QProcess from being
    // destroyed with a live child.
    const auto end = qScopeGuard([&process] {
        process.kill();
        process.waitForFinished();
    });
    QString err;
    // The condition is evaluated again and again, and each reading empties the buffer, so the
    // pieces are added up in `err`; a note that arrives in two parts is still found. section()
    // drops the text before the first colon of the note made here, so that part is not compared.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(process.readAllStandardError()))
                                 .contains(platform::SettingsIgnoredNote(settings).section(QLatin1Char(':'), 1)),
                             30000);
    // lstat() looks at the entry itself without opening it or following a link, so the check
    // cannot block on the FIFO and would notice if a regular file or a link had taken its place.
    struct stat left { };
    QVERIFY(::lstat(QFile::encodeName(settings).constData(), &left) == 0 && S_ISFIFO(left.st_mode));
}

// Creates the QApplication that the icon and window tests need and that initTestCase() prepares
// through qApp. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_commandline)
#include "tst_commandline.moc"
