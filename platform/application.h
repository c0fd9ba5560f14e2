// What both programs do before their main window appears: the command line,
// the display check and the application set-up.
#pragma once

#include "help.h"

#include <QApplication>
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

struct StartRequest;

struct ProgramInfo {
    QString command;      // the executable's name, for messages and --help
    QString desktopFile;  // the desktop entry, also the icon's name
    QString title;        // the application title
    QString description;  // what the program does, for --help
    QString fileHelp;     // what a DATEI given on the command line does
    // Batch modes, each offered when set; each gets the files (the report
    // also its output folder, empty for beside each file; the score table
    // its output file, empty for standard output) and returns the exit
    // status.
    std::function<int(const QStringList &)> exportFiles;                   // --export DATEI...
    std::function<int(const QStringList &, const QString &)> reportFiles;  // --report DATEI... [-o ORDNER]
    std::function<int(const QStringList &, const QString &)> scoreFiles;   // --scores DATEI... [-o DATEI.csv]
    // --combine and --compare, which make one report (or one more table row)
    // of several files; offered when set, each with its help text.
    std::function<int(const StartRequest &)> groupedFiles;
    QString combineHelp;  // --combine
    QString compareHelp;  // --compare
    QString labelHelp;    // --label
    // What the program needs beyond what every program here needs.
    QList<StartCheck> startChecks;
};

// What the command line asks for once --help and --version are dealt with.
struct StartRequest {
    enum class Batch { None, Export, Report, Scores };
    Batch batch = Batch::None;
    QStringList files;  // at most one without a batch mode; absolute in that case
    // -o: the folder of --report or the file of --scores; empty when not given
    QString output;
    // --combine: all files' members as one team; --compare: two surveys.
    enum class Grouping { EachFile, Combine, Compare };
    Grouping grouping = Grouping::EachFile;
    QString labels;  // --label: the compared surveys' names, as given
};

// True when the command line asks for something that needs no window
// (--help, --version, a batch mode). Looked at before QApplication exists, so
// these also work without a display.
bool RunsWithoutWindow(int argc, char *argv[]);
// File names arrive as bytes; Qt turns bytes that are no UTF-8 into U+FFFD,
// which can name another file (a folder "a\xff" becomes "a�", which may
// exist too). Every argument therefore passes this check before Qt decodes
// it. Returns the first argument that does not decode exactly, shown with
// each undecodable byte as \xNN, or nothing when all decode.
std::optional<QString> FirstUndecodableArgument(int argc, char *argv[]);
// The bytes as text: UTF-8 where they are UTF-8, "\xNN" for every other byte.
QString EscapedBytes(QByteArrayView bytes);
QString UndecodableArgumentMessage(const QString &program, const QString &escaped);

// Lets Qt run on its offscreen platform, whatever display there is.
void UseOffscreenPlatform();

// True when Qt will find a platform to show windows on: a display, a
// platform chosen in QT_QPA_PLATFORM, or Qt's own "-platform" option.
// Checked before QApplication exists, so a missing display gives one clear
// line instead of Qt's own abort.
bool DisplayAvailable(int argc = 0, char *argv[] = nullptr);
QString NoDisplayMessage(const QString &program);

// Reads the command line (Qt's own options already taken out by
// QApplication). Prints the help, the version or what is wrong to `out` and
// `err` and returns the exit status when the program is to end here;
// otherwise fills `request` and returns nothing.
std::optional<int> ReadCommandLine(const QStringList &arguments, const ProgramInfo &info, StartRequest *request,
                                   QString *out, QString *err);

// Application title, German locale and Qt's German texts (file dialogs),
// then the checks: the program's own `checks` and the JPEG reader every
// program here needs for its logo. Returns false after printing why when a
// check fails.
bool PrepareApplication(QApplication &app, const QString &title, const QList<StartCheck> &checks = {});

// The program's icon from the icon theme, with the bundled pictures where
// the theme has none.
QIcon ProgramIcon(const QString &iconName);
// The bundled pictures alone, read without asking the icon theme.
QIcon BundledProgramIcon(const QString &iconName);

// Gives the windows the bundled icon at once and the theme's (ProgramIcon)
// once the first window over the main window (its first box or dialog) has
// been painted, or a little after the main window's first paint when none
// comes: looking through the icon theme takes longer than showing a box,
// and would keep the user waiting for the first one.
void UseProgramIcon(const QString &iconName);

// The whole program entry: read the command line, check for a display, set
// the application up, show the main window and run until it closes. A file
// on the command line goes to the main window through `openAtStart` before
// it is shown.
template <typename MainWindow>
int RunProgram(int argc, char *argv[], const ProgramInfo &info, void (MainWindow::*openAtStart)(const QString &))
{
    if (const std::optional<QString> undecodable = FirstUndecodableArgument(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(UndecodableArgumentMessage(info.command, *undecodable)));
        return 2;
    }
    // Without a display Qt still starts, on its offscreen platform, so that
    // the command line is read as anywhere: help, version and batch work,
    // and a wrong option is named as such before the missing display is.
    const bool display = DisplayAvailable(argc, argv);
    if (RunsWithoutWindow(argc, argv) || !display)
        UseOffscreenPlatform();
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(info.desktopFile);
    if (!PrepareApplication(app, info.title, info.startChecks))
        return 1;

    StartRequest request;
    QString out;
    QString err;
    const std::optional<int> finished = ReadCommandLine(QApplication::arguments(), info, &request, &out, &err);
    std::fputs(qPrintable(out), stdout);
    std::fputs(qPrintable(err), stderr);
    if (finished)
        return *finished;
    if (request.grouping != StartRequest::Grouping::EachFile)
        return info.groupedFiles(request);
    switch (request.batch) {
    case StartRequest::Batch::Export:
        return info.exportFiles(request.files);
    case StartRequest::Batch::Report:
        return info.reportFiles(request.files, request.output);
    case StartRequest::Batch::Scores:
        return info.scoreFiles(request.files, request.output);
    case StartRequest::Batch::None:
        break;
    }
    if (!display) {
        std::fprintf(stderr, "%s\n", qPrintable(NoDisplayMessage(info.command)));
        return 1;
    }

    UseProgramIcon(info.desktopFile);
    InstallHelpKey();
    MainWindow mainWindow;
    if (!request.files.isEmpty())
        (mainWindow.*openAtStart)(request.files.constFirst());
    mainWindow.show();
    return QApplication::exec();
}

}  // namespace platform
