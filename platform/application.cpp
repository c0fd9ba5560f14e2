#include "application.h"

#include "branding.h"
#include "prompts.h"
#include "teamglobal.h"

#include <QApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

bool DisplayAvailable()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString NoDisplayMessage(const QString &program)
{
    return QStringLiteral("%1: kein Bildschirm gefunden (DISPLAY ist nicht gesetzt) – bitte in einer "
                          "grafischen Sitzung starten, ohne Bildschirm z. B. mit: xvfb-run %1 "
                          "oder QT_QPA_PLATFORM=vnc %1")
        .arg(program);
}

bool PrepareApplication(QApplication &app, const QString &title)
{
#ifdef __GLIBC__
    // Large, short-lived buffers (a snapshot's picture is about 2 MiB) are
    // to go back to the system when freed. glibc raises its mmap threshold
    // after the first such buffer is freed and then serves later ones from
    // the heap, where their pages stay resident for the rest of the run; a
    // fixed threshold keeps them mapped and unmapped each time.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    SetApplicationTitle(title);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Qt's own dialogs (file dialogs) speak German only with its catalogue,
    // whatever the machine's locale is.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    if (!teamGLOBAL::CodePageAvailable()) {
        std::fputs("Qt kann die Zeichenkodierung windows-1252 nicht umwandeln (Qt ohne ICU?).\n", stderr);
        return false;
    }
    if (!QImageReader::supportedImageFormats().contains("jpeg") || Logo().isNull()) {
        std::fputs("Qt kann keine JPEG-Bilder lesen (Bildformat-Plugin fehlt).\n", stderr);
        return false;
    }
    return true;
}

}  // namespace platform
