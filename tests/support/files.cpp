/*
 * Sets up files, FIFOs and child processes for tests and reads their outcome back. Most failures
 * come back as a return value, but EndedPid stops the test program if its helper cannot start.
 * RunWithoutDisplay starts its child in the environment that EnvironmentWithoutDisplay builds, a
 * copy, so the test's own environment stays as it is.
 */
#include "files.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace testsupport {

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Fails when anything already exists at the path; only the owner may read or write the FIFO.
bool MakeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool IsFifo(const QString &path)
{
    struct stat status { };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

qint64 EndedPid()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    if (!gone.waitForStarted())
        qFatal("cannot start true");
    const qint64 pid = gone.processId();  // 0 once it has ended
    // Waiting also collects the ended child, which would otherwise keep its id as a zombie.
    gone.waitForFinished();
    return pid;
}

QProcessEnvironment EnvironmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

ProgramRun RunWithoutDisplay(const QString &program, const QString &folder, const QStringList &arguments)
{
    constexpr int kLongestRunMs = 60000;
    QProcess process;
    process.setProcessEnvironment(EnvironmentWithoutDisplay());
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ProgramRun run;
    // The wait also returns false when the program could not be started, so that case too leaves
    // the status at -1.
    if (!process.waitForFinished(kLongestRunMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    // Blank lines are dropped, so the list holds only lines with text.
    run.err = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

void AddDamagedTeamRows()
{
    // Each row below must stream its values in the order of these columns.
    QTest::addColumn<qint32>("value");
    QTest::addColumn<int>("member");  // in a team of two
    QTest::addColumn<bool>("refused");
    for (const auto &[name, value] : kDamagedAnswers) {
        QTest::addRow("%s in member 1", name) << value << 1 << true;
        QTest::addRow("%s in member 2", name) << value << 2 << true;
        QTest::addRow("%s in member 3, beyond the team", name) << value << 3 << false;
    }
}

}  // namespace testsupport
