// Small file fixtures for tests.
#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// Creates or replaces `path` with exactly `bytes`; false when that failed.
bool WriteFile(const QString &path, const QByteArray &bytes = {});

}  // namespace testsupport
