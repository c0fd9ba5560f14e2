#include "application.h"

#include "branding.h"
#include "palette.h"
#include "prompts.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

namespace {

// "-platform NAME" is Qt's; it also takes it with two dashes.
bool NamesQtPlatform(const QList<QByteArray> &arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if ((arguments[i] == "-platform" || arguments[i] == "--platform") && !arguments[i + 1].isEmpty())
            return true;
    return false;
}

}  // namespace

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

namespace {

QString DisplayState(const char *variable, bool unreachable)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return QStringLiteral("%1 ist nicht gesetzt").arg(QLatin1String(variable));
    if (unreachable)
        return QStringLiteral("%1=%2 ist nicht erreichbar").arg(QLatin1String(variable), value);
    return QStringLiteral("%1=%2").arg(QLatin1String(variable), value);
}

// What Qt said while the display was being reached, to be said after all
// once it is reached.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct DisplayStartWatch {
    QString program;
    QtMessageHandler previous = nullptr;
    QList<HeldMessage> held;
};

DisplayStartWatch *&CurrentDisplayStart()
{
    static DisplayStartWatch *watch = nullptr;
    return watch;
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    DisplayStartWatch *watch = CurrentDisplayStart();
    if (type != QtFatalMsg) {
        watch->held.append({type, QByteArray(context.category), text});
        return;
    }
    // Qt found no platform to run on: it would abort now.
    std::fprintf(stderr, "%s\n", qPrintable(NoDisplayMessage(watch->program, true)));
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

QString NoDisplayMessage(const QString &program, bool unreachable)
{
    return QStringLiteral("%1: kein Bildschirm gefunden (%2, %3) – bitte in einer grafischen Sitzung starten, "
                          "ohne Bildschirm z. B. mit: xvfb-run %1 oder QT_QPA_PLATFORM=vnc %1")
        .arg(program, DisplayState("WAYLAND_DISPLAY", unreachable), DisplayState("DISPLAY", unreachable));
}

void WatchDisplayStart(const QString &program)
{
    auto *watch = new DisplayStartWatch{program, nullptr, {}};
    CurrentDisplayStart() = watch;
    watch->previous = qInstallMessageHandler(HoldOrEnd);
}

void DisplayStarted()
{
    const std::unique_ptr<DisplayStartWatch> watch(std::exchange(CurrentDisplayStart(), nullptr));
    if (!watch)
        return;
    qInstallMessageHandler(watch->previous);
    for (const HeldMessage &message : watch->held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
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

namespace {

constexpr int kStartIconSize = 48;
constexpr int kLargeIconSizes[] = {128, 256};

QString BundledIconFile(const QString &iconName, int size)
{
    return QStringLiteral(":/platform/icons/%1/%2.png").arg(size).arg(iconName);
}

// The small picture, decoded once: the start icon and the full one share it.
QPixmap SmallIconPicture(const QString &iconName)
{
    static QHash<QString, QImage> decoded;  // for speed: each PNG is read only once
    auto found = decoded.find(iconName);
    if (found == decoded.end())
        found = decoded.insert(iconName, QImage(BundledIconFile(iconName, kStartIconSize)));
    return QPixmap::fromImage(*found);
}

}  // namespace

QIcon StartProgramIcon(const QString &iconName) { return QIcon(SmallIconPicture(iconName)); }

QIcon BundledProgramIcon(const QString &iconName)
{
    QIcon bundled(SmallIconPicture(iconName));
    for (const int size : kLargeIconSizes)
        bundled.addFile(BundledIconFile(iconName, size), QSize(size, size));
    return bundled;
}

QIcon ProgramIcon(const QString &iconName) { return QIcon::fromTheme(iconName, BundledProgramIcon(iconName)); }

namespace {

// How long the program must have painted nothing and had no input before
// the theme's icon is looked up: long enough that a window opened right
// after start (a questionnaire, a chart) is on the screen first, short
// enough that the user hardly sees the small icon.
constexpr int kThemeIconIdleMs = 250;

// Watches the application's paints and input for the first quiet moment
// after something was painted, looks the theme's icon up then, once, and
// goes.
class ThemeIconWatch : public QObject {
public:
    explicit ThemeIconWatch(QString iconName) : QObject(qApp), m_iconName(std::move(iconName))
    {
        qApp->installEventFilter(this);
        m_idle.setSingleShot(true);
        m_idle.setInterval(kThemeIconIdleMs);
        connect(&m_idle, &QTimer::timeout, this, &ThemeIconWatch::UseThemeIcon);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool painted = event->type() == QEvent::Paint && watched->isWidgetType();
        if (painted || (m_idle.isActive() && IsInput(event->type())))
            m_idle.start();
        return false;
    }

private:
    static bool IsInput(QEvent::Type type)
    {
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::KeyPress;
    }

    void UseThemeIcon()
    {
        qApp->removeEventFilter(this);
        QApplication::setWindowIcon(ProgramIcon(m_iconName));
        deleteLater();
    }

    QString m_iconName;
    QTimer m_idle;
};

}  // namespace

void UseProgramIcon(const QString &iconName)
{
    // The window system gets every size of an icon for every window, which
    // for the large ones costs more than showing the first box or window;
    // one small picture until then.
    QApplication::setWindowIcon(StartProgramIcon(iconName));
    new ThemeIconWatch(iconName);
}

}  // namespace platform
