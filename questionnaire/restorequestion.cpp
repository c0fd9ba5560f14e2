/*
 * Words the question about a recovery copy as four lines: the question itself, the survey's file,
 * the time of the copy and the members done. CopiedTeam reads the record that the last line is
 * made from.
 */
#include "restorequestion.h"

#include "datafile.h"
#include "membername.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <algorithm>

using namespace teamGLOBAL;

namespace restorequestion {

namespace {

QString FileLine(const QString &originalFile)
{
    if (originalFile.isEmpty())
        return QStringLiteral("Datei: keine, neue Ermittlung");
    // Shown as every output shows a name: nothing in it turns or hides text.
    const QFileInfo file(originalFile);
    // One arg call for both, so a file name containing "%2" is not filled with the folder.
    return QStringLiteral("Datei: %1 im Ordner %2")
        .arg(ShownText(file.fileName()), ShownText(QDir::toNativeSeparators(file.absolutePath())));
}

// The German locale is named outright, so the system's language does not change the line.
QString WrittenLine(const QDateTime &written)
{
    return QStringLiteral("Stand: %1")
        .arg(QLocale(QLocale::German, QLocale::Germany)
                 .toString(written.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm")));
}

// "Fertig: 2 von 3 Teammitgliedern, Teammitglied 1 (Anna), Teammitglied 3
// (ohne Namen)"; a team whose size was never set counts the members done.
QString DoneLine(const TTeamData &team)
{
    // Goes through every possible member, not just up to team.count, which can still be 0.
    QStringList done;
    for (int member = 1; member <= kMaxTeamSize; ++member) {
        const TTeamMember &record = team.member(member);
        if (record.done != 0)
            done << CaptionWithName(member, ShownMemberName(record));
    }
    if (done.isEmpty())
        return QStringLiteral("Fertig: noch niemand");
    // The size is never below the number done: with members 1 and 3 done, a count of 3 gives "2
    // von 3", a count of 0 gives "2 von 2".
    const int size = std::max<int>(team.count, int(done.size()));
    const QString of =
        size == 1 ? QStringLiteral("von 1 Teammitglied") : QStringLiteral("von %1 Teammitgliedern").arg(size);
    return QStringLiteral("Fertig: %1 %2, %3").arg(done.size()).arg(of, done.join(QStringLiteral(", ")));
}

}  // namespace

QString RestoreQuestion(const QString &originalFile, const QDateTime &written, const TTeamData &team)
{
    return QStringList{QStringLiteral("Eine nicht gespeicherte Ermittlung wiederherstellen?"), FileLine(originalFile),
                       WrittenLine(written), DoneLine(team)}
        .join(QLatin1Char('\n'));
}

TTeamData CopiedTeam(const QString &copyFile)
{
    // The braces zero the record, so no member counts as done unless the read fills it in.
    TTeamData team{};
    ReadUsableTeamRecord(copyFile, team);
    return team;
}

}  // namespace restorequestion
