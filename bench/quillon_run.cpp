// Quillon as it starts, with every question answered through the prompt
// seam. It reports the moment its first confirmation box ("Neue
// Quillon-Ermittlung?") has been painted, and ends there.
//
// The start is the program's own (questionnaire/main.cpp): same checks,
// same application set-up, same main window.
#include "application.h"
#include "moment.h"
#include "seamanswers.h"
#include "team0.h"
#include "teamglobal.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!platform::DisplayAvailable()) {
        std::fprintf(stderr, "%s\n", qPrintable(platform::NoDisplayMessage(QStringLiteral("bench_quillon"))));
        return 1;
    }
    QApplication app(argc, argv);
    if (!platform::PrepareApplication(app, QStringLiteral("Ermittlung Quillon Orvane"), {teamGLOBAL::CodePageProblem}))
        return 1;
    const bench::SeamAnswers answers(QString(), [] { bench::ReportMomentAndExit(); });
    Tteam0frm team0frm;
    team0frm.show();
    return QApplication::exec();
}
