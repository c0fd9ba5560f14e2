/*
 * Starts programs with posix_spawn, times them and waits for them under a deadline. One path reads
 * the child's output through a pipe and takes its last line as the report; the other sends the
 * output to a file, samples the child's memory while it runs and can read the file back as a list.
 * Both take the start time just before the spawn and finish in Reap, which collects the child
 * whether it ended or had to be killed.
 */
#include "children.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char **environ;

namespace bench {

namespace {

// Keeps the argument strings alive for posix_spawn.
struct Argv {
    std::vector<std::string> strings;
    std::vector<char *> pointers;

    Argv(const QString &program, const QStringList &arguments)
    {
        strings.push_back(program.toStdString());
        for (const QString &argument : arguments)
            strings.push_back(argument.toStdString());
        // Pointers are taken only once all strings are in place: a growing vector moves its
        // strings, and short ones keep their text inside the object. For the same reason a copy of
        // this struct would still point into the original.
        for (std::string &s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

// Keeps this process's environment with more variables for a child.
struct Environment {
    std::vector<std::string> extra;
    std::vector<char *> pointers;

    explicit Environment(const QStringList &variables)
    {
        for (const QString &variable : variables)
            extra.push_back(variable.toStdString());
        // These entries are borrowed from this process, not copied, so its environment must not
        // change while the object is in use.
        for (char **entry = environ; *entry; ++entry)
            pointers.push_back(*entry);
        for (std::string &s : extra)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

// The child's own peak resident memory (VmHWM of its process image), or -1
// once it has ended. The kernel's account at the end (wait4's ru_maxrss)
// would not do: a spawned child starts from the harness's memory before it
// runs its program, and that peak stays in the account.
long PeakKibOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For example, "VmHWM:   51234 kB" loses its first 6 characters, is trimmed to "51234 kB" and
    // gives 51234. An ended child that is not yet collected has no such line, hence the -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    return -1;
}

// Waits for `pid` until `deadlineNs`; kills it when it does not end in time.
// Returns the wait status, or -1 after a kill; `peakKib` (when given) gets
// the child's peak resident memory, read while it runs.
int Reap(pid_t pid, std::int64_t deadlineNs, long *peakKib = nullptr)
{
    int status = 0;
    for (;;) {
        // Read before waitpid, while the pid still belongs to this child. Taking the maximum keeps
        // the last good reading when an ended child gives -1.
        if (peakKib)
            *peakKib = std::max(*peakKib, PeakKibOf(pid));
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return status;
        // An interrupted call is no failure; it goes on to the deadline check and the next round.
        if (done < 0 && errno != EINTR)
            return -1;
        if (NowNs() > deadlineNs) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is collected, so that no zombie stays behind.
            waitpid(pid, &status, 0);
            return -1;
        }
        // The end is noticed up to about a millisecond late, which is also the resolution of the
        // time RunToEnd gives.
        usleep(1000);
    }
}

QString Tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = file.readAll();
    return QString::fromLocal8Bit(all.right(600)).trimmed();
}

}  // namespace

ChildRun RunChild(const QString &program, const QStringList &arguments, const QString &logDir, int timeoutMs,
                  const QStringList &extraEnvironment)
{
    ChildRun run;
    const QString errorLog = logDir + QStringLiteral("/child-stderr.log");
    int out[2];
    // The flag closes both pipe ends when the child runs its program; the copy made onto standard
    // output does not inherit it and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        run.error = QStringLiteral("pipe failed");
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Argv argv(program, arguments);
    Environment environment(extraEnvironment);

    pid_t pid = 0;
    const std::int64_t startNs = NowNs();
    const int spawned =
        posix_spawn(&pid, argv.pointers[0], &actions, nullptr, argv.pointers.data(), environment.pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read below would never see the end of the
    // output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        run.error = QStringLiteral("cannot start %1").arg(program);
        return run;
    }

    // Widened before multiplying: 60000 ms is 60,000,000,000 ns, too much for 32 bits.
    const std::int64_t deadlineNs = startNs + std::int64_t(timeoutMs) * 1'000'000;
    QByteArray output;
    for (;;) {
        const std::int64_t leftMs = (deadlineNs - NowNs()) / 1'000'000;
        if (leftMs <= 0)
            break;
        pollfd readable{out[0], POLLIN, 0};
        // A timeout or an interrupting signal goes back to the top, where the time left is worked
        // out anew.
        if (poll(&readable, 1, int(leftMs)) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;  // the child closed its output: it ended
        output.append(buffer, got);
    }
    close(out[0]);
    // The same deadline covers reading and ending, so a child that used it up while writing is
    // killed here.
    const int status = Reap(pid, deadlineNs);

    const QString text = QString::fromUtf8(output).trimmed();
    const std::optional<Moment> moment = ParseMoment(text.section(QLatin1Char('\n'), -1));
    // A negative status is tested first, since the wait macros have no meaning for Reap's -1. A
    // report alone is not enough: the child must also exit with 0.
    if (!moment || status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = QStringLiteral("%1 %2 gave no report%3\n%4")
                        .arg(program, arguments.join(QLatin1Char(' ')),
                             status < 0 ? QStringLiteral(" (timed out)") : QString(), Tail(errorLog));
        return run;
    }
    run.ok = true;
    // With a start at 2.00 s and a moment at 2.35 s the result is 0.35; had the child reported its
    // own start at 2.30 s, it would be 0.05.
    run.seconds = double(moment->atNs - (moment->fromNs ? moment->fromNs : startNs)) / 1e9;
    run.moment = *moment;
    run.output = text;
    return run;
}

FinishedRun RunToEnd(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open, as the actions run in order; both streams then share one file position
    // and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    Argv argv(program, arguments);
    pid_t pid = 0;
    const std::int64_t startNs = NowNs();
    const int spawned = posix_spawnp(&pid, argv.pointers[0], &actions, nullptr, argv.pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    FinishedRun run;
    // Returns the defaults, so a failed start shows as exit code -1.
    if (spawned != 0)
        return run;
    const int status = Reap(pid, startNs + std::int64_t(timeoutMs) * 1'000'000, &run.peakKib);
    run.seconds = double(NowNs() - startNs) / 1e9;
    run.exitCode = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ListingRun RunListing(const QString &program, const QStringList &arguments, const QString &outputFile, int timeoutMs)
{
    ListingRun listing;
    listing.run = RunToEnd(program, arguments, outputFile, timeoutMs);
    QFile output(outputFile);
    if (listing.run.exitCode != 0 || !output.open(QIODevice::ReadOnly)) {
        listing.error = QStringLiteral("%1 ended with %2").arg(program).arg(listing.run.exitCode);
        return listing;
    }
    // Skipping empty parts keeps the final newline from adding an entry, so the number of lines
    // can serve as the number of things written.
    listing.lines = QString::fromLocal8Bit(output.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return listing;
}

}  // namespace bench
