// Quillon: the team members answer the questionnaire one after the other.
#include "application.h"
#include "team0.h"

int main(int argc, char *argv[])
{
    return platform::RunProgram<Tteam0frm>(
        argc, argv,
        {QStringLiteral("quillon"), QStringLiteral("de.orvane.Quillon"), QStringLiteral("Ermittlung Quillon Orvane")});
}
