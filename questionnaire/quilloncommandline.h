// Quillon's command line: the main window, with the saved survey to
// continue when a file is given, or the questionnaire on paper written as
// a PDF file without a window (--fragebogen [-o DATEI.pdf]).
#pragma once

#include "commandline.h"

#include <QString>
#include <QStringList>

namespace quillon {

// The command as the user types it, in messages and the help.
inline const QString kCommand = QStringLiteral("quillon");

// The options after which Quillon shows no window.
QStringList WindowlessOptions();

// Reads the command line (Qt's own options already taken out by
// QApplication) into the plan the program entry follows.
platform::StartPlan PlanStart(const QStringList &arguments);

}  // namespace quillon
