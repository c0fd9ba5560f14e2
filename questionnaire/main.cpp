// Quillon: the team members answer the questionnaire one after the other.
#include "application.h"
#include "team0.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::NoDisplayMessage(QStringLiteral("quillon"))));
        return 1;
    }
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("de.orvane.Quillon"));
    if (!platform::PrepareApplication(app, QStringLiteral("Ermittlung Quillon Orvane")))
        return 1;
    Tteam0frm team0frm;
    team0frm.show();
    return QApplication::exec();
}
