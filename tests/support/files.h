// Small file and process fixtures for tests.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <cstdint>

namespace testsupport {

// Creates or replaces `path` with exactly `bytes`; false when that failed.
bool WriteFile(const QString &path, const QByteArray &bytes = {});

// Makes a FIFO at `path` (false when that failed), and tells whether `path`
// still is one: a reader or writer that mistakes it for a file blocks or
// replaces it.
bool MakeFifo(const QString &path);
bool IsFifo(const QString &path);

// This process's environment less everything that names a display or a Qt
// platform: a program started with it is as in a terminal without a screen.
QProcessEnvironment EnvironmentWithoutDisplay();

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
