// What both programs do before their main window appears: the display
// check, the application set-up and the icons, around the program's own
// command line (commandline.h).
#pragma once

#include "commandline.h"
#include "help.h"

#include <QApplication>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <optional>

namespace platform {

// Something a program cannot run without, looked at once at start-up:
// answers in one line what is missing, or an empty string when all is there.
using StartCheck = std::function<QString()>;

struct ProgramInfo {
    QString command;      // the executable's name, for messages
    QString desktopFile;  // the desktop entry, also the icon's name
    QString title;        // the application title
    // The long options after which the program shows no window (its batch
    // modes), without the dashes; --help and --version never show one.
    QStringList windowlessOptions;
    // What the program needs beyond what every program here needs.
    QList<StartCheck> startChecks;
};

// Lets Qt run on its offscreen platform, whatever display there is.
void UseOffscreenPlatform();

// True when Qt will find a platform to show windows on: a display, a
// platform chosen in QT_QPA_PLATFORM, or Qt's own "-platform" option.
// Checked before QApplication exists, so a missing display gives one clear
// line instead of Qt's own abort.
bool DisplayAvailable(int argc = 0, char *argv[] = nullptr);
// One line naming what is missing: the Wayland display (WAYLAND_DISPLAY),
// the X display (DISPLAY), each unset or, with `unreachable`, not to be
// reached where it is set.
QString NoDisplayMessage(const QString &program, bool unreachable = false);

// Around the making of the QApplication on a display: should Qt reach
// none of the displays named, the program ends with NoDisplayMessage and
// status 1 instead of Qt's abort and its messages. What Qt says while the
// display is reached is held back and said once it is reached.
void WatchDisplayStart(const QString &program);
void DisplayStarted();

// Application title, German locale and Qt's German texts (file dialogs),
// then the checks: the program's own `checks` and the JPEG reader every
// program here needs for its logo. Returns false after printing why when a
// check fails.
bool PrepareApplication(QApplication &app, const QString &title, const QList<StartCheck> &checks = {});

// The program's icon from the icon theme, with the bundled pictures where
// the theme has none.
QIcon ProgramIcon(const QString &iconName);
// The bundled pictures alone (48, 128 and 256 pixels), read without asking
// the icon theme.
QIcon BundledProgramIcon(const QString &iconName);
// The bundled 48-pixel picture alone, the icon while the program starts.
QIcon StartProgramIcon(const QString &iconName);

// Gives the windows the small bundled icon at once and the theme's
// (ProgramIcon, all sizes) at the first quiet moment after the first paint,
// when the program has painted nothing and had no input for a moment: that
// is after the first box is on the screen, or after a window opened right
// after start. Looking through the icon theme and handing every size to the
// window system for each window takes longer than showing a box, and would
// keep the user waiting for it.
void UseProgramIcon(const QString &iconName);

// The whole program entry: check the arguments, read the command line
// with the program's own `readCommandLine`, check for a display, set the
// application up, then run the plan's batch or show the main window and run
// until it closes. A file the plan names goes to the main window through
// `openAtStart` before it is shown.
template <typename MainWindow>
int RunProgram(int argc, char *argv[], const ProgramInfo &info, const CommandLineReader &readCommandLine,
               void (MainWindow::*openAtStart)(const QString &))
{
    if (const std::optional<QString> undecodable = FirstUndecodableArgument(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(UndecodableArgumentMessage(info.command, *undecodable)));
        return kWrongUsage;
    }
    // Without a display Qt still starts, on its offscreen platform, so that
    // the command line is read as anywhere: help, version and batch work,
    // and a wrong option is named as such before the missing display is.
    const bool display = DisplayAvailable(argc, argv);
    if (RunsWithoutWindow(argc, argv, info.windowlessOptions) || !display)
        UseOffscreenPlatform();
    else
        WatchDisplayStart(info.command);
    QApplication app(argc, argv);
    DisplayStarted();
    QGuiApplication::setDesktopFileName(info.desktopFile);
    if (!PrepareApplication(app, info.title, info.startChecks))
        return 1;

    // QApplication has taken its own options out of argv by now.
    const StartPlan plan = readCommandLine(ProgramArguments(argc, argv));
    std::fputs(qPrintable(plan.out), stdout);
    std::fputs(qPrintable(plan.err), stderr);
    if (plan.finished)
        return *plan.finished;
    if (plan.batch)
        return plan.batch();
    if (!display) {
        std::fprintf(stderr, "%s\n", qPrintable(NoDisplayMessage(info.command)));
        return 1;
    }

    UseProgramIcon(info.desktopFile);
    InstallHelpKey();
    MainWindow mainWindow;
    if (!plan.file.isEmpty())
        (mainWindow.*openAtStart)(plan.file);
    mainWindow.show();
    return QApplication::exec();
}

}  // namespace platform
