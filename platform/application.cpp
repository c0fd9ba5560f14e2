#include "application.h"

#include "branding.h"
#include "palette.h"
#include "prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace platform {

namespace {

// The program's arguments up to "--", without the program name.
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

const QStringList kHelpNames{QStringLiteral("h"), QStringLiteral("help")};
const QStringList kVersionNames{QStringLiteral("v"), QStringLiteral("version")};
const QString kExportName = QStringLiteral("export");
const QString kReportName = QStringLiteral("report");
const QString kScoresName = QStringLiteral("scores");
const QString kOutputName = QStringLiteral("o");
const QString kCombineName = QStringLiteral("combine");
const QString kCompareName = QStringLiteral("compare");
const QString kLabelName = QStringLiteral("label");
// The files --compare takes: the earlier and the later survey.
constexpr int kComparedFiles = 2;

// Whether `run` is exactly one character in UTF-8. Bytes that are no UTF-8
// decode to U+FFFD, which encodes to other bytes.
bool IsOneCharacter(QByteArrayView run)
{
    const QString text = QString::fromUtf8(run);
    const bool oneCharacter = text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
    return oneCharacter && text.toUtf8() == run;
}

// "-platform NAME" is Qt's; it also takes it with two dashes.
bool NamesQtPlatform(const QList<QByteArray> &arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if ((arguments[i] == "-platform" || arguments[i] == "--platform") && !arguments[i + 1].isEmpty())
            return true;
    return false;
}

// --combine, --compare and --label into `request`; what is wrong with
// them, or an empty text.
QString ReadGrouping(const QCommandLineParser &parser, const QCommandLineOption &combine,
                     const QCommandLineOption &compare, const QCommandLineOption &label, StartRequest *request)
{
    using Batch = StartRequest::Batch;
    using Grouping = StartRequest::Grouping;
    if (parser.isSet(combine) && parser.isSet(compare))
        return QStringLiteral("--combine und --compare gehen nicht zusammen");
    if (parser.isSet(combine)) {
        if (request->batch != Batch::Report && request->batch != Batch::Scores)
            return QStringLiteral("--combine gilt nur mit --report oder --scores");
        request->grouping = Grouping::Combine;
    }
    if (parser.isSet(compare)) {
        if (request->batch != Batch::Report)
            return QStringLiteral("--compare gilt nur mit --report");
        if (request->files.size() != kComparedFiles)
            return QStringLiteral("--compare braucht genau zwei DATEIen: FRÜHER.dat SPÄTER.dat");
        request->grouping = Grouping::Compare;
    }
    if (parser.isSet(label)) {
        if (request->grouping != Grouping::Compare)
            return QStringLiteral("--label gilt nur mit --compare");
        request->labels = parser.value(label);
    }
    return {};
}

}  // namespace

std::optional<QString> FirstUndecodableArgument(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (QFile::encodeName(QFile::decodeName(argument)) != argument)
            return EscapedBytes(argument);
    }
    return std::nullopt;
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
            shown += QString::fromUtf8(bytes.sliced(at, length));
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

bool RunsWithoutWindow(int argc, char *argv[])
{
    for (const QByteArray &argument : OptionArguments(argc, argv)) {
        for (const QString &name : kHelpNames + kVersionNames + QStringList{kExportName, kReportName, kScoresName}) {
            const QByteArray dashes = name.size() == 1 ? "-" : "--";
            if (argument == dashes + name.toLatin1())
                return true;
        }
    }
    return false;
}

void UseOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for the program's own messages here; Qt's notes on
    // the offscreen platform (no runtime folder, no window manager) are
    // beside the point for a program that shows no window.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

bool DisplayAvailable(int argc, char *argv[])
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || NamesQtPlatform(OptionArguments(argc, argv));
}

QString NoDisplayMessage(const QString &program)
{
    return QStringLiteral("%1: kein Bildschirm gefunden (DISPLAY ist nicht gesetzt) – bitte in einer "
                          "grafischen Sitzung starten, ohne Bildschirm z. B. mit: xvfb-run %1 "
                          "oder QT_QPA_PLATFORM=vnc %1")
        .arg(program);
}

std::optional<int> ReadCommandLine(const QStringList &arguments, const ProgramInfo &info, StartRequest *request,
                                   QString *out, QString *err)
{
    using Batch = StartRequest::Batch;
    QCommandLineParser parser;
    parser.setApplicationDescription(info.description);
    const QCommandLineOption help(kHelpNames, QStringLiteral("Zeigt diese Hilfe an."));
    const QCommandLineOption version(kVersionNames, QStringLiteral("Zeigt die Versionsnummer an."));
    parser.addOption(help);
    parser.addOption(version);
    struct BatchOption {
        Batch batch;
        QCommandLineOption option;
        bool offered;
    };
    const QList<BatchOption> batchOptions{
        {Batch::Export,
         QCommandLineOption(kExportName,
                            QStringLiteral("Schreibt ohne Fenster alle Diagramme jeder DATEI als "
                                           "JPEG-Bilder neben die Datei (TEAM1.jpg, TEAM2.jpg, ..., "
                                           "TEAM-gesamt.jpg) und nennt jedes Bild. Was derselbe Aufruf "
                                           "schon geschrieben hat, wird nie ersetzt: Ergeben zwei "
                                           "DATEIen denselben Namen (TEAM.dat und TEAM.bak), wird er "
                                           "für die spätere abgelehnt (Exit-Status 1).")),
         bool(info.exportFiles)},
        {Batch::Report,
         QCommandLineOption(kReportName,
                            QStringLiteral("Schreibt ohne Fenster zu jeder DATEI einen Bericht als "
                                           "PDF neben die Datei (TEAM-Bericht.pdf): Teamdiagramm, "
                                           "Punktetabelle und eine Seite je Teammitglied. Ein Bericht, "
                                           "den derselbe Aufruf schon geschrieben hat, wird nie "
                                           "ersetzt, sondern für die spätere DATEI abgelehnt "
                                           "(Exit-Status 1).")),
         bool(info.reportFiles)},
        {Batch::Scores,
         QCommandLineOption(kScoresName,
                            QStringLiteral("Schreibt die Punkte aller DATEIen als CSV-Tabelle "
                                           "(UTF-8, Semikolon) auf die Standardausgabe oder mit -o in "
                                           "eine Datei: eine Zeile je Teammitglied und je Team. Felder, "
                                           "die mit =, +, -, @, Tabulator oder Wagenrücklauf beginnen, "
                                           "bekommen einen Apostroph davor (keine Formel).")),
         bool(info.scoreFiles)},
    };
    for (const BatchOption &batch : batchOptions)
        if (batch.offered)
            parser.addOption(batch.option);
    // One letter for "where the output goes": a folder for the reports, a
    // file for the one table.
    const QCommandLineOption output(kOutputName,
                                    QStringLiteral("Wohin die Ausgabe geht. Mit --report: der ORDNER für "
                                                   "die Berichte statt neben den Dateien (wird angelegt, "
                                                   "sobald ein Bericht hineinkommt). "
                                                   "Mit --scores: die DATEI für die CSV-Tabelle statt der "
                                                   "Standardausgabe (wird ersetzt)."),
                                    QStringLiteral("ZIEL"));
    if (info.reportFiles || info.scoreFiles)
        parser.addOption(output);
    const QCommandLineOption combine(kCombineName, info.combineHelp);
    const QCommandLineOption compare(kCompareName, info.compareHelp);
    const QCommandLineOption label(kLabelName, info.labelHelp, QStringLiteral("FRÜHER;SPÄTER"));
    if (info.groupedFiles)
        parser.addOptions({combine, compare, label});
    // The window takes one file; the batch forms, which take several, are
    // given with their own usage lines in the program's description.
    parser.addPositionalArgument(QStringLiteral("DATEI"), info.fileHelp, QStringLiteral("[DATEI]"));

    const QString hint = QStringLiteral("Hilfe: %1 --help\n").arg(info.command);
    auto refuse = [&](const QString &what) {
        *err = QStringLiteral("%1: %2\n").arg(info.command, what) + hint;
        return 2;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        // Qt names the program by the path it was started with; the usage
        // line reads better with the command as it is typed.
        QString text = parser.helpText();
        const QString startedAs = QCoreApplication::arguments().value(0);
        const qsizetype at = startedAs.isEmpty() ? -1 : text.indexOf(startedAs);
        if (at >= 0)
            text.replace(at, startedAs.size(), info.command);
        *out = text
            + QStringLiteral("\nDazu kommen die Standardoptionen von Qt, z. B. -platform offscreen oder "
                             "-style fusion.\nIm Programm öffnet die Taste F1 die Kurzanleitung.\n");
        return 0;
    }
    if (parser.isSet(version)) {
        *out = QStringLiteral("%1 %2\n").arg(info.command, QStringLiteral(QUILLON_VERSION));
        return 0;
    }

    QStringList chosen;
    for (const BatchOption &batch : batchOptions) {
        if (batch.offered && parser.isSet(batch.option)) {
            request->batch = batch.batch;
            chosen << QStringLiteral("--") + batch.option.names().constFirst();
        }
    }
    if (chosen.size() > 1)
        return refuse(QStringLiteral("%1 gehen nicht zusammen").arg(chosen.join(QStringLiteral(" und "))));
    request->files = parser.positionalArguments();
    if ((info.reportFiles || info.scoreFiles) && parser.isSet(output)) {
        if (request->batch != Batch::Report && request->batch != Batch::Scores)
            return refuse(QStringLiteral("-o gilt nur mit --report (ORDNER) oder --scores (DATEI.csv)"));
        request->output = parser.value(output);
        // An empty name would quietly mean "no -o" further on.
        if (request->output.isEmpty())
            return refuse(QStringLiteral("-o braucht einen Namen"));
    }
    if (request->batch != Batch::None && request->files.isEmpty())
        return refuse(QStringLiteral("%1 braucht mindestens eine DATEI").arg(chosen.constFirst()));
    if (info.groupedFiles) {
        if (const QString wrong = ReadGrouping(parser, combine, compare, label, request); !wrong.isEmpty())
            return refuse(wrong);
    }
    if (request->batch == Batch::None && request->files.size() > 1)
        return refuse(QStringLiteral("nur eine DATEI auf einmal"));
    // The window works with the full path, as the open dialog gives it.
    if (request->batch == Batch::None)
        for (QString &file : request->files)
            file = QFileInfo(file).absoluteFilePath();
    return std::nullopt;
}

bool PrepareApplication(QApplication &app, const QString &title, const QList<StartCheck> &checks)
{
    SetApplicationTitle(title);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Once for the whole application, before the first box can appear.
    UseDesignPalette();

    // Qt's own dialogs (file dialogs) speak German only with its catalogue,
    // whatever the machine's locale is.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    for (const StartCheck &check : checks) {
        if (const QString missing = check(); !missing.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(missing));
            return false;
        }
    }
    // Reading the logo is the check: it needs Qt's JPEG reader.
    if (Logo().isNull()) {
        std::fputs("Qt kann keine JPEG-Bilder lesen (Bildformat-Plugin fehlt).\n", stderr);
        return false;
    }
    return true;
}

QIcon BundledProgramIcon(const QString &iconName)
{
    QIcon bundled;
    for (const int size : {48, 128, 256})
        bundled.addFile(QStringLiteral(":/platform/icons/%1/%2.png").arg(size).arg(iconName), QSize(size, size));
    return bundled;
}

QIcon ProgramIcon(const QString &iconName) { return QIcon::fromTheme(iconName, BundledProgramIcon(iconName)); }

namespace {

// How long after the main window's first paint the theme's icon is looked
// up when no box or dialog appears over it first.
constexpr int kThemeIconDelayMs = 1000;

// Watches the application's paints for the moment the theme's icon may be
// looked up, does it once and goes.
class ThemeIconWatch : public QObject {
public:
    explicit ThemeIconWatch(QString iconName) : QObject(qApp), m_iconName(std::move(iconName))
    {
        qApp->installEventFilter(this);
        m_delay.setSingleShot(true);
        m_delay.setInterval(kThemeIconDelayMs);
        connect(&m_delay, &QTimer::timeout, this, &ThemeIconWatch::UseThemeIcon);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!m_mainWindow)
            m_mainWindow = window;
        if (window == m_mainWindow) {
            if (!m_delay.isActive())
                m_delay.start();
            return false;
        }
        // After this paint has reached the screen.
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, &ThemeIconWatch::UseThemeIcon);
        return false;
    }

private:
    void UseThemeIcon()
    {
        qApp->removeEventFilter(this);
        m_delay.stop();
        QApplication::setWindowIcon(ProgramIcon(m_iconName));
        deleteLater();
    }

    QString m_iconName;
    const QWidget *m_mainWindow = nullptr;
    QTimer m_delay;
};

}  // namespace

void UseProgramIcon(const QString &iconName)
{
    QApplication::setWindowIcon(BundledProgramIcon(iconName));
    new ThemeIconWatch(iconName);
}

}  // namespace platform
