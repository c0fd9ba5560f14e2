/*
 * Puts several team files into one report or table, either as one combined team or as an earlier
 * and a later survey side by side. Each run reads all its files into a TeamFileSet first, tells
 * the unusable ones on `failed`, and goes on only if the rest suffice. Reports then pass through
 * WriteAt, which makes the folder, writes and reports the path. The table run sends its rows to a
 * sink instead. The result is the exit status.
 */
#include "groupedbatch.h"

#include "batchlines.h"
#include "combinedreport.h"
#include "comparison.h"
#include "messages.h"
#include "runoutputs.h"
#include "scoretable.h"
#include "teamfileset.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace verrant {

namespace {

// The exit status of a command line that asks for something impossible.
constexpr int kWrongUsage = 2;

// Each file left out, with its reason, on a line of its own.
void TellUnusable(const QList<UnusableFile> &unusable, const LineSink &failed)
{
    for (const UnusableFile &file : unusable)
        failed(UnreadableFile(file.path, file.reason));
}

// The report written at `path` (its folder made when missing), or why not.
bool WriteAt(const QString &path, const std::function<bool(const QString &, QString *)> &write, const LineSink &written,
             const LineSink &failed)
{
    // QFileInfo::path gives "out" for "out/b.pdf" and "." for a bare "b.pdf"; MakeOutputFolder
    // finds the latter in place and creates nothing.
    const QString folder = QFileInfo(path).path();
    QString reason;
    if (!MakeOutputFolder(folder, &reason)) {
        failed(CannotMakeFolder(folder, reason));
        return false;
    }
    if (!write(path, &reason)) {
        failed(FileFailure(path, messages::CannotSaveReport(), reason));
        return false;
    }
    written(path);
    return true;
}

// The usable files' members as one team, or why they cannot be one.
std::optional<CombinedTeam> CombineOrSayWhyNot(const TeamFileSet &set, CombinedOutput output, const LineSink &failed)
{
    // The reason is told here, so a caller that gets an empty optional only has to return its
    // status.
    QString refusal;
    std::optional<CombinedTeam> combined = CombineTeams(set.usable, output, &refusal);
    if (!combined)
        failed(RunMessage(refusal));
    return combined;
}

}  // namespace

// Used both while the command line is read and in WriteComparisonFile, so the same mistake gets
// the same words in either place.
QString ComparedFilesRule() { return QStringLiteral("--compare braucht genau zwei DATEIen: FRÜHER.dat SPÄTER.dat"); }

// Expects two names already known to lead to one file. The texts alone choose the wording: "a.dat"
// twice is named once, while "a.dat" and "./a.dat" are both shown.
QString SelfComparison(const QString &earlier, const QString &later)
{
    const QString names = earlier == later
        ? QStringLiteral("„%1“ ist zweimal angegeben").arg(ShownPath(earlier))
        : QStringLiteral("„%1“ und „%2“ sind dieselbe Datei").arg(ShownPath(earlier), ShownPath(later));
    return QStringLiteral("Eine Ermittlung lässt sich nicht mit sich selbst vergleichen: %1. Bitte die "
                          "frühere und die spätere Ermittlung angeben.")
        .arg(names);
}

int WriteCombinedReportFile(const QStringList &files, const QString &output, const LineSink &written,
                            const LineSink &failed)
{
    const TeamFileSet set = ReadTeamFiles(files);
    TellUnusable(set.unusable, failed);
    const std::optional<CombinedTeam> combined = CombineOrSayWhyNot(set, CombinedOutput::Report, failed);
    if (!combined)
        return 1;
    const CombinedReport report = MakeCombinedReport(*combined, QDate::currentDate());
    // Named after the first usable file, not the first one given: if A.dat is unreadable and B.dat
    // is fine, B.dat decides the name. constFirst needs a non-empty list, so this relies on
    // CombineTeams having refused an empty set.
    const bool done = WriteAt(
        CombinedReportPath(set.usable.constFirst().path, output),
        [&report](const QString &path, QString *reason) { return WriteCombinedReport(report, path, reason); }, written,
        failed);
    // A report made without some of the files still ends in 1, so a script notices the gap.
    return done && set.unusable.isEmpty() ? 0 : 1;
}

int WriteComparisonFile(const QStringList &files, const QString &output, const QString &labels, const LineSink &written,
                        const LineSink &failed, const QStringList &pairs)
{
    if (files.size() != kComparedFiles) {
        failed(RunMessage(ComparedFilesRule()));
        return kWrongUsage;
    }
    const auto named = ParseLabels(labels);
    // Empty labels mean that none were given, so only a text that cannot be split into two names
    // is refused.
    if (!labels.isEmpty() && !named) {
        failed(RunMessage(QStringLiteral("--label braucht zwei Namen, durch ein Semikolon getrennt, z. B. "
                                         "\"März;Oktober\"")));
        return kWrongUsage;
    }
    // Checked before anything is read, because this is a mistake in the command line and not in
    // the files.
    if (SameFile(files[0], files[1])) {
        failed(RunMessage(SelfComparison(files[0], files[1])));
        return kWrongUsage;
    }
    const TeamFileSet set = ReadTeamFiles(files);
    TellUnusable(set.unusable, failed);
    if (set.usable.size() < kComparedFiles) {
        failed(RunMessage(QStringLiteral("Für einen Vergleich braucht es zwei lesbare Dateien (FRÜHER.dat "
                                         "SPÄTER.dat), lesbar %1 von %2.")
                              .arg(set.usable.size())
                              .arg(files.size())));
        return 1;
    }
    // The first label belongs to the first file. Past the check above both files are usable, so
    // index 0 is the earlier survey as long as ReadTeamFiles keeps the order given.
    const Survey earlier = MakeSurvey(set.usable[0].path, set.usable[0].team, named ? named->first : QString());
    const Survey later = MakeSurvey(set.usable[1].path, set.usable[1].team, named ? named->second : QString());
    QList<NamePair> namePairs;
    for (const QString &pair : pairs) {
        const std::optional<NamePair> parsed = ParsePair(pair);
        if (!parsed) {
            failed(RunMessage(QStringLiteral("--pair braucht zwei Namen, durch = getrennt: „%1“").arg(pair)));
            return kWrongUsage;
        }
        namePairs << *parsed;
    }
    // Needs both surveys' members and therefore comes after reading. The pairs are well formed by
    // now, so a problem here ends in 1 and not in kWrongUsage.
    if (const QString problem = PairingProblem(earlier, later, namePairs); !problem.isEmpty()) {
        failed(RunMessage(problem));
        return 1;
    }
    const ComparisonReport report = MakeComparison(earlier, later, QDate::currentDate(), namePairs);
    const bool done = WriteAt(
        ComparisonPath(later.file, output),
        [&report](const QString &path, QString *reason) { return WriteComparison(report, path, reason); }, written,
        failed);
    return done && set.unusable.isEmpty() ? 0 : 1;
}

int WriteCombinedScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed)
{
    const TeamFileSet set = ReadTeamFiles(files);
    // The header and the rows of each file go out before the members are combined. A refused
    // combination thus ends in 1 but leaves the table of the single files with the sink.
    table(kByteOrderMark + ScoresCsvHeader());
    for (const TeamFile &file : set.usable)
        table(ScoresCsvLines(file.path, ScoreRows(file.team)));
    TellUnusable(set.unusable, failed);
    const std::optional<CombinedTeam> combined = CombineOrSayWhyNot(set, CombinedOutput::Table, failed);
    if (!combined)
        return 1;
    table(CombinedScoresCsvLine(*combined));
    return set.unusable.isEmpty() ? 0 : 1;
}

}  // namespace verrant
