// Small file and process fixtures for tests.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace testsupport {

// Creates or replaces `path` with exactly `bytes`; false when that failed.
bool WriteFile(const QString &path, const QByteArray &bytes = {});

// Makes a FIFO at `path` (false when that failed), and tells whether `path`
// still is one: a reader or writer that mistakes it for a file blocks or
// replaces it.
bool MakeFifo(const QString &path);
bool IsFifo(const QString &path);

// A process id that no process has any more.
qint64 EndedPid();

// This process's environment less everything that names a display or a Qt
// platform: a program started with it is as in a terminal without a screen.
QProcessEnvironment EnvironmentWithoutDisplay();

// A program run to its end as from a terminal without a screen, in `folder`:
// its exit status (-1 when it crashed or did not end within a minute, then
// it is killed, as one waiting on a FIFO would be), standard output, and
// standard error's lines.
struct ProgramRun {
    int status = -1;
    QByteArray out;
    QStringList err;
};
ProgramRun RunWithoutDisplay(const QString &program, const QString &folder, const QStringList &arguments);

// Answers no questionnaire can store, with a row name for each.
struct DamagedAnswer {
    const char *name;
    qint32 value;
};
inline constexpr DamagedAnswer kDamagedAnswers[] = {{"3", 3},
                                                    {"1000", 1000},
                                                    {"-2", -2},
                                                    {"INT_MIN", INT32_MIN},
                                                    {"INT_MAX", INT32_MAX}};

// Rows for a program reading a team of two with one damaged answer: columns
// "value", "member" and "refused"; a member beyond the team is not checked.
void AddDamagedTeamRows();

}  // namespace testsupport
