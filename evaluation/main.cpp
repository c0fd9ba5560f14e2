// Verrant: shows the profile of a surveyed team and of each member.
#include "application.h"
#include "verrant.h"

int main(int argc, char *argv[])
{
    return platform::RunProgram<Tverrantfrm>(
        argc, argv, {QStringLiteral("verrant"), QStringLiteral("de.orvane.Verrant"), QStringLiteral("Quillon-Auswertung")});
}
