#include "commandline.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <utility>

namespace platform {

namespace {

const QStringList kHelpNames{QStringLiteral("h"), QStringLiteral("help")};
const QStringList kVersionNames{QStringLiteral("v"), QStringLiteral("version")};

// Whether `run` is exactly one character in UTF-8. Bytes that are no UTF-8
// decode to U+FFFD, which encodes to other bytes.
bool IsOneCharacter(QByteArrayView run)
{
    const QString text = DecodedArgument(run);
    const bool oneCharacter = text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
    return oneCharacter && text.toUtf8() == run;
}

// "-h" for a one-letter name, "--help" for a longer one.
QByteArray Spelled(const QString &name)
{
    const QByteArray dashes = name.size() == 1 ? "-" : "--";
    return dashes + name.toLatin1();
}

}  // namespace

std::optional<QString> FirstUndecodableArgument(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (QFile::encodeName(DecodedArgument(argument)) != argument)
            return EscapedBytes(argument);
    }
    return std::nullopt;
}

QString DecodedArgument(QByteArrayView bytes)
{
    // Stateless: a character cut off at the end decodes to U+FFFD instead
    // of waiting in the decoder for bytes that never come.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

QStringList ProgramArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodedArgument(argv[i]);
    return arguments;
}

QString EscapedBytes(QByteArrayView bytes)
{
    constexpr qsizetype kLongestCharacter = 4;  // bytes of one UTF-8 character
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype length = 1;
        while (length <= kLongestCharacter && at + length <= bytes.size() && !IsOneCharacter(bytes.sliced(at, length)))
            ++length;
        if (length <= kLongestCharacter && at + length <= bytes.size()) {
            shown += DecodedArgument(bytes.sliced(at, length));
            at += length;
        } else {
            shown += QStringLiteral("\\x%1").arg(uint(uchar(bytes[at])), 2, 16, QLatin1Char('0'));
            ++at;
        }
    }
    return shown;
}

QString UndecodableArgumentMessage(const QString &program, const QString &escaped)
{
    return QStringLiteral("%1: Der Name „%2“ ist kein gültiges UTF-8 und lässt sich nicht sicher verwenden "
                          "(jedes \\xNN steht für ein Byte, das kein Zeichen ergibt). Bitte die Datei "
                          "oder ihren Ordner umbenennen.")
        .arg(program, escaped);
}

QList<QByteArray> OptionArguments(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        arguments << argument;
    }
    return arguments;
}

bool RunsWithoutWindow(int argc, char *argv[], const QStringList &windowless)
{
    const QStringList names = kHelpNames + kVersionNames + windowless;
    for (const QByteArray &argument : OptionArguments(argc, argv))
        for (const QString &name : names)
            if (argument == Spelled(name))
                return true;
    return false;
}

CommandLine::CommandLine(QString command, const QString &description, const QString &fileHelp)
    : m_command(std::move(command)), m_help(kHelpNames, QStringLiteral("Zeigt diese Hilfe an.")),
      m_version(kVersionNames, QStringLiteral("Zeigt die Versionsnummer an."))
{
    m_parser.setApplicationDescription(description);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    // The window takes one file; a program's forms that take several give
    // their own usage lines in its description.
    m_parser.addPositionalArgument(QStringLiteral("DATEI"), fileHelp, QStringLiteral("[DATEI]"));
}

std::optional<StartPlan> CommandLine::Parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        return Refusal(m_parser.errorText());
    StartPlan ended;
    ended.finished = 0;
    if (m_parser.isSet(m_help)) {
        // Qt names the program by the path it was started with; the usage
        // line reads better with the command as it is typed.
        QString text = m_parser.helpText();
        const QString startedAs = QCoreApplication::arguments().value(0);
        const qsizetype at = startedAs.isEmpty() ? -1 : text.indexOf(startedAs);
        if (at >= 0)
            text.replace(at, startedAs.size(), m_command);
        ended.out = text
            + QStringLiteral("\nDazu kommen die Standardoptionen von Qt, z. B. -platform offscreen oder "
                             "-style fusion.\nIm Programm öffnet die Taste F1 die Kurzanleitung.\n");
        return ended;
    }
    if (m_parser.isSet(m_version)) {
        ended.out = QStringLiteral("%1 %2\n").arg(m_command, QStringLiteral(QUILLON_VERSION));
        return ended;
    }
    return std::nullopt;
}

StartPlan CommandLine::Refusal(const QString &what) const
{
    StartPlan refused;
    refused.err = QStringLiteral("%1: %2\nHilfe: %1 --help\n").arg(m_command, what);
    refused.finished = kWrongUsage;
    return refused;
}

StartPlan CommandLine::ForWindow(const QStringList &files) const
{
    if (files.size() > 1)
        return Refusal(QStringLiteral("nur eine DATEI auf einmal"));
    StartPlan window;
    if (!files.isEmpty())
        window.file = QFileInfo(files.constFirst()).absoluteFilePath();
    return window;
}

}  // namespace platform
