// Quillon's command line: the main window, with the saved survey to
// continue when a file is given.
#pragma once

#include "commandline.h"

#include <QString>
#include <QStringList>

namespace quillon {

// The command as the user types it, in messages and the help.
inline const QString kCommand = QStringLiteral("quillon");

// Reads the command line (Qt's own options already taken out by
// QApplication) into the plan the program entry follows.
platform::StartPlan PlanStart(const QStringList &arguments);

}  // namespace quillon
