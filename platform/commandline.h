// What every program's command line has, whatever else it offers: the
// arguments checked as bytes before Qt decodes them, --help and --version,
// the one file the main window opens, and the shape of a refusal. Each
// program builds its own options on top (its batch modes, say) and hands
// the result to RunProgram as a StartPlan.
#pragma once

#include <QByteArrayView>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// The exit status of a command line that asks for something impossible.
inline constexpr int kWrongUsage = 2;

// What a program's command line asks for once it is read.
struct StartPlan {
    QString out;                  // for standard output, printed first
    QString err;                  // for standard error
    std::optional<int> finished;  // the program ends here with this status
    std::function<int()> batch;   // a run without a window, instead of it; gives the exit status
    QString file;                 // the file the main window opens (absolute), or empty
};

// Reads the arguments (Qt's own options already taken out) into a plan.
using CommandLineReader = std::function<StartPlan(const QStringList &arguments)>;

// File names arrive as bytes; Qt turns bytes that are no UTF-8 into U+FFFD,
// which can name another file (a folder "a\xff" becomes "a�", which may
// exist too). Every argument therefore passes this check before Qt decodes
// it. Returns the first argument that does not decode exactly, shown with
// each undecodable byte as \xNN, or nothing when all decode.
std::optional<QString> FirstUndecodableArgument(int argc, char *argv[]);
// One argument's bytes as UTF-8, a byte order mark in front kept as the
// character U+FEFF. Qt's own decoding (QString::fromUtf8, QFile::decodeName
// and so QCoreApplication::arguments()) drops it, as if it marked the
// encoding of a text; in a name it is a character of the name, and without
// it "\uFEFFTEAM.dat" would name another file, "TEAM.dat".
QString DecodedArgument(QByteArrayView bytes);
// The arguments as DecodedArgument reads them, the program name first: in
// place of QCoreApplication::arguments() once Qt has taken its own options
// out of argv.
QStringList ProgramArguments(int argc, char *argv[]);
// The bytes as text: UTF-8 where they are UTF-8, "\xNN" for every other byte.
QString EscapedBytes(QByteArrayView bytes);
QString UndecodableArgumentMessage(const QString &program, const QString &escaped);

// The program's arguments up to "--", without the program name.
QList<QByteArray> OptionArguments(int argc, char *argv[]);

// True when the command line asks for something that needs no window:
// --help, --version or one of the program's `windowless` options (long
// names, without the dashes). Looked at before QApplication exists, so these
// also work without a display.
bool RunsWithoutWindow(int argc, char *argv[], const QStringList &windowless);

// The parser with what every program offers: -h/--help, -v/--version and
// one DATEI for the main window. The program adds its own options to
// Parser() before Parse().
class CommandLine {
public:
    // `command` as the user types it, `fileHelp` what a DATEI given does.
    CommandLine(QString command, const QString &description, const QString &fileHelp);

    QCommandLineParser &Parser() { return m_parser; }
    const QCommandLineParser &Parser() const { return m_parser; }

    // Parses `arguments`. The plan that ends the program here for --help,
    // --version and an argument the parser refuses; nothing otherwise.
    std::optional<StartPlan> Parse(const QStringList &arguments);

    // Ends the program with "<command>: <what>" and the hint at --help.
    StartPlan Refusal(const QString &what) const;

    // The main window's plan for the given files: at most one, made
    // absolute, as the open dialog gives it.
    StartPlan ForWindow(const QStringList &files) const;

private:
    QString m_command;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
};

}  // namespace platform
