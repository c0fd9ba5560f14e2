// What both programs do before their main window appears.
#pragma once

#include <QString>

class QApplication;

namespace platform {

// True when a display (or a Qt platform chosen by the user) is there. Checked
// before QApplication exists, so a missing display gives one clear line
// instead of Qt's own abort.
bool DisplayAvailable();
QString NoDisplayMessage(const QString &program);

// Application title, German locale and Qt's German texts (file dialogs),
// and the checks the programs cannot run without (cp1252, JPEG reader).
// Returns false after printing why when a check fails.
bool PrepareApplication(QApplication &app, const QString &title);

}  // namespace platform
