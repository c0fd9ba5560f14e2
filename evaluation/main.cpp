// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "verrant.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::NoDisplayMessage(QStringLiteral("verrant"))));
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("de.orvane.Verrant"));
    if (!platform::PrepareApplication(app, QStringLiteral("Quillon-Auswertung")))
        return 1;
    Tverrantfrm verrantfrm;
    verrantfrm.show();
    return QApplication::exec();
}
