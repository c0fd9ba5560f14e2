// What both programs do before their main window appears.
#pragma once

#include <QApplication>
#include <QString>

#include <cstdio>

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

struct ProgramInfo {
    QString command;      // the executable's name, for the no-display hint
    QString desktopFile;  // the desktop entry, so the desktop shows its icon
    QString title;        // the application title
};

// The whole program entry: check for a display, set the application up,
// show the main window and run until it closes.
template <typename MainWindow>
int RunProgram(int argc, char *argv[], const ProgramInfo &info)
{
    if (!DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(NoDisplayMessage(info.command)));
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(info.desktopFile);
    if (!PrepareApplication(app, info.title))
        return 1;
    MainWindow mainWindow;
    mainWindow.show();
    return QApplication::exec();
}

}  // namespace platform
