// ./run.sh as a newcomer starts a program with it: whatever follows the
// program's name reaches the program unchanged, in the folder run.sh was
// called from, so relative paths mean what the caller meant; standard output
// is the program's alone. The set-up (install-deps.sh, cmake) and the
// programs are stood in for in a copy of the script's folder, so the test
// installs and builds nothing.
#include "files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Prints its own name, the folder it runs in and each argument, a line each.
const QByteArray kProgramStandIn = "#!/bin/sh\nprintf '%s\\n' \"$(basename \"$0\")\" \"$(pwd -P)\" \"$@\"\n";
// Talks on standard output, as apt-get and ninja do.
const QByteArray kSetUpStandIn = "#!/bin/sh\necho \"$(basename \"$0\") $*\"\n";
// Compared with startsWith in refusesWithoutProgram, so the script may print more after this line,
// but the wording here has to match run.sh exactly.
const QString kUsage = QStringLiteral("Aufruf: ./run.sh quillon|verrant");
constexpr int kRunTimeoutMs = 30000;

// Creates missing parent folders first, so callers can name deep paths in an empty tree. The
// execute bit is set last because the file has to exist by then; a failure in one step skips the
// rest and returns false.
bool WriteScript(const QString &path, const QByteArray &text)
{
    return QDir().mkpath(QFileInfo(path).path()) && testsupport::WriteFile(path, text)
        && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The defaults stand for a run that did not end normally: -1 matches neither expected status (0 or
// 2), so such a run fails at the first comparison.
struct ScriptRun {
    int status = -1;
    QStringList out;
    QString err;
};

}  // namespace

class TestRunScript : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void passesArgumentsOn_data();
    void passesArgumentsOn();
    void refusesWithoutProgram_data();
    void refusesWithoutProgram();

private:
    ScriptRun Run(const QStringList &arguments) const;

    // Holds all three folders below and is deleted with the test object. The rows of both tests
    // share it.
    QTemporaryDir m_root;
    QString m_repo;
    QString m_caller;
    QString m_bin;
};

void TestRunScript::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_repo = m_root.filePath(QStringLiteral("repo"));
    m_caller = m_root.filePath(QStringLiteral("caller"));
    m_bin = m_root.filePath(QStringLiteral("bin"));
    QFile script(QStringLiteral(RUN_SCRIPT));
    QVERIFY2(script.open(QIODevice::ReadOnly), qPrintable(script.errorString()));
    QVERIFY(WriteScript(m_repo + QStringLiteral("/run.sh"), script.readAll()));
    QVERIFY(WriteScript(m_repo + QStringLiteral("/scripts/install-deps.sh"), kSetUpStandIn));
    // Run puts this folder at the front of PATH, so a plain "cmake" in run.sh finds this one
    // before an installed one.
    QVERIFY(WriteScript(m_bin + QStringLiteral("/cmake"), kSetUpStandIn));
    QVERIFY(WriteScript(m_repo + QStringLiteral("/build/release/questionnaire/quillon"), kProgramStandIn));
    QVERIFY(WriteScript(m_repo + QStringLiteral("/build/release/evaluation/verrant"), kProgramStandIn));
    QVERIFY(QDir().mkpath(m_caller + QStringLiteral("/team")));
    QVERIFY(QDir().mkpath(m_caller + QStringLiteral("/mit Leerzeichen")));
    QVERIFY(testsupport::WriteFile(m_caller + QStringLiteral("/team/TEAM.dat")));
    QVERIFY(testsupport::WriteFile(m_caller + QStringLiteral("/mit Leerzeichen/TEAM.dat")));
}

// Starts the copied run.sh with m_caller as working folder and collects its exit status, its
// output lines and its error text.
ScriptRun TestRunScript::Run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), m_bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_caller);
    process.start(m_repo + QStringLiteral("/run.sh"), arguments);
    ScriptRun run;
    // False from waitForFinished covers a script that could not be started as well as one that ran
    // out of time; a crash is caught by the second condition.
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Only one newline is dropped, so an empty last argument survives: "quillon\n/x\n\n" becomes
    // "quillon\n/x\n", which splits into "quillon", "/x" and "".
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    // Splitting an empty string would give a list with one empty entry, and the comparison with an
    // empty list in refusesWithoutProgram would fail.
    run.out = out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestRunScript::passesArgumentsOn_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // m_caller is already set here, since Qt Test runs initTestCase before the data functions.
    const QString absolute = m_caller + QStringLiteral("/team/TEAM.dat");
    QTest::newRow("verrant alone") << "verrant" << QStringList();
    QTest::newRow("verrant, relative file") << "verrant" << QStringList{"team/TEAM.dat"};
    QTest::newRow("verrant, file through ..") << "verrant" << QStringList{"../caller/team/TEAM.dat"};
    QTest::newRow("verrant, absolute file") << "verrant" << QStringList{absolute};
    QTest::newRow("verrant, batch with output folder")
        << "verrant" << QStringList{"--report", "team/TEAM.dat", "-o", "berichte"};
    // An unquoted expansion in run.sh would split the path at its space, and a second evaluation
    // by the shell would end the command at the semicolon.
    QTest::newRow("verrant, spaces and semicolon")
        << "verrant"
        << QStringList{"--report", "--compare", "mit Leerzeichen/TEAM.dat", "team/TEAM.dat", "--label", "März;Oktober"};
    QTest::newRow("quillon, relative file") << "quillon" << QStringList{"team/TEAM.dat"};
    QTest::newRow("quillon, empty argument kept") << "quillon" << QStringList{""};
}

void TestRunScript::passesArgumentsOn()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const ScriptRun run = Run(QStringList{program} + arguments);
    QCOMPARE(run.status, 0);
    const QString callerFolder = QDir(m_caller).canonicalPath();
    // The whole list is compared, so a set-up line on standard output, or a lost, split or
    // reordered argument, fails here.
    QCOMPARE(run.out, QStringList({program, callerFolder}) + arguments);
    for (const QString &argument : arguments) {
        // Resolves the argument against the reported folder, as a program would; an absolute path
        // ignores that folder.
        if (argument.endsWith(QStringLiteral(".dat")))
            QVERIFY2(QFileInfo(QDir(callerFolder), argument).isFile(), qPrintable(argument));
    }
    // The set-up ran, built that program, and spoke on standard error only.
    QVERIFY2(run.err.contains(QStringLiteral("install-deps.sh")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("--target ") + program), qPrintable(run.err));
}

void TestRunScript::refusesWithoutProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("misspelt program") << QStringList{"verant"};
    // A valid program name in second place does not help: the first argument has to be the
    // program.
    QTest::newRow("file before program") << QStringList{"team/TEAM.dat", "verrant"};
}

void TestRunScript::refusesWithoutProgram()
{
    QFETCH(QStringList, arguments);
    const ScriptRun run = Run(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QStringList());
    QVERIFY2(run.err.startsWith(kUsage), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("install-deps.sh")), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestRunScript)
#include "tst_runscript.moc"
