/*
 * Turns the user's choice of report into a PendingReport: a proposed path and functions that write
 * the file later, once a path has been settled. ChooseReport hands over to one function per kind
 * of report; that function gathers its input, computes the report at once and stores it by value
 * in the write function, which outlives the call that made it. An empty optional means that the
 * user cancelled or has been told in a box why there is nothing to write.
 */
#include "reportchoice.h"

#include "bericht1.h"
#include "combinedreport.h"
#include "comparison.h"
#include "handout.h"
#include "paaren1.h"
#include "prompts.h"
#include "report.h"
#include "reportoutput.h"
#include "teamfiles.h"
#include "teamfileset.h"
#include "teamglobal.h"

#include <QDate>
#include <QFileInfo>

namespace verrant {

namespace {

PendingReport ThisTeam()
{
    // The report is built now, with today's date; the function stored below merely writes it.
    const TeamReport report = MakeTeamReport(teamGLOBAL::teamData, teamGLOBAL::teamFileName, QDate::currentDate());
    return {ProposedReportPath(teamGLOBAL::teamFileName),
            [report](const QString &path, QString *reason) { return WriteReport(report, path, reason); }};
}

// The open dialog in the shown team's folder, its file already chosen.
platform::FileDialogSettings TeamFileChoice()
{
    const QFileInfo current(teamGLOBAL::teamFileName);
    platform::FileDialogSettings open = platform::TeamFileDialogSettings(current.fileName());
    open.initialFolder = current.absolutePath();
    open.mustExist = true;
    return open;
}

// Reads the files; those left out are said, with their reasons.
TeamFileSet ReadAndTell(QWidget *parent, const QStringList &files)
{
    // The box informs and stops nothing: the usable files are returned even when others were left
    // out, so the caller has to check whether enough remain.
    TeamFileSet set = ReadTeamFiles(files);
    if (!set.unusable.isEmpty())
        platform::InformationBox(parent, UnusableFilesText(set.unusable));
    return set;
}

std::optional<PendingReport> SeveralFiles(QWidget *parent)
{
    const QStringList files = platform::OpenFilesDialog(parent, TeamFileChoice());
    if (files.isEmpty())
        return std::nullopt;
    // If no file is usable, the list is empty, the members add up to 0 and CombineTeams refuses,
    // so that case needs no test here.
    const TeamFileSet set = ReadAndTell(parent, files);
    QString refusal;
    const std::optional<CombinedTeam> combined = CombineTeams(set.usable, CombinedOutput::Report, &refusal);
    if (!combined) {
        platform::InformationBox(parent, refusal);
        return std::nullopt;
    }
    const CombinedReport report = MakeCombinedReport(*combined, QDate::currentDate());
    // constFirst needs a list that is not empty. A team without members has been refused above, so
    // at least one file is in it.
    const QFileInfo first(combined->files.constFirst());
    return PendingReport{
        CombinedReportPath(first.absoluteFilePath(), QString()),
        [report](const QString &path, QString *reason) { return WriteCombinedReport(report, path, reason); }};
}

std::optional<PendingReport> Comparison(QWidget *parent)
{
    // Members are matched by their names. The test comes first so that nobody chooses a file in
    // vain.
    if (teamGLOBAL::NamesHidden()) {
        platform::InformationBox(parent, HiddenNamesCannotBeMatched());
        return std::nullopt;
    }
    platform::FileDialogSettings open = TeamFileChoice();
    open.fileName.clear();  // the earlier survey is another file
    const QString earlierFile = platform::OpenFileDialog(parent, open);
    if (earlierFile.isEmpty())
        return std::nullopt;
    // The order carries meaning: usable[0] becomes the earlier survey and usable[1] the later one.
    // The later survey is read from the team's file, not taken from teamGLOBAL::teamData.
    const TeamFileSet set = ReadAndTell(parent, {earlierFile, teamGLOBAL::teamFileName});
    if (set.usable.size() < 2) {
        if (set.unusable.isEmpty())  // the same file twice is said as such above; this is the rest
            platform::InformationBox(parent, QStringLiteral("Für einen Vergleich braucht es zwei Dateien."));
        return std::nullopt;
    }
    const Survey earlier = MakeSurvey(set.usable[0].path, set.usable[0].team);
    const Survey later = MakeSurvey(set.usable[1].path, set.usable[1].team);
    // The first pass shows who stays unmatched. Pairs made by hand change the views, the notes and
    // the lists of unmatched members, so the whole report is made again with them.
    ComparisonReport report = MakeComparison(earlier, later, QDate::currentDate());
    // Members in one survey only on both sides may be one person under two
    // names: the trainer pairs them before the report is written.
    if (!report.pairableEarlier.isEmpty() && !report.pairableLater.isEmpty()) {
        const std::optional<QList<NamePair>> pairs =
            Tpaaren1frm::Ask(parent, report.pairableEarlier, report.pairableLater);
        // Without a value the whole choice is given up; an empty list goes on with the report of
        // the first pass.
        if (!pairs)
            return std::nullopt;
        if (!pairs->isEmpty())
            report = MakeComparison(earlier, later, QDate::currentDate(), *pairs);
    }
    return PendingReport{
        ComparisonPath(teamGLOBAL::teamFileName, QString()),
        [report](const QString &path, QString *reason) { return WriteComparison(report, path, reason); }};
}

// The handouts go into the folder of the file chosen, each under its own
// name; the save dialog proposes the first member's.
std::optional<PendingReport> Handouts(QWidget *parent)
{
    const QList<Handout> handouts = MakeHandouts(teamGLOBAL::teamData, teamGLOBAL::teamFileName, QDate::currentDate());
    if (handouts.isEmpty()) {
        platform::InformationBox(parent,
                                 QStringLiteral("Das Team hat kein Teammitglied, für das ein Handzettel "
                                                "gemacht werden könnte."));
        return std::nullopt;
    }
    auto folderOf = [](const QString &path) { return QFileInfo(path).absolutePath(); };
    // Just the folder of the chosen path counts: with "x/any.pdf" the handouts go into "x" under
    // their own names.
    PendingReport pending{HandoutPath(handouts.constFirst(), QFileInfo(teamGLOBAL::teamFileName).absolutePath()),
                          [handouts, folderOf](const QString &path, QString *reason) {
                              return WriteHandoutsInto(handouts, folderOf(path), reason);
                          }};
    // Replaces the default, which would name the chosen path alone. It builds its paths with the
    // same folder rule as the write function, so three handouts give three paths.
    pending.filesWritten = [handouts, folderOf](const QString &path) {
        QStringList files;
        for (const Handout &handout : handouts)
            files << HandoutPath(handout, folderOf(path));
        return files;
    };
    return pending;
}

}  // namespace

std::optional<PendingReport> ChooseReport(QWidget *parent)
{
    const std::optional<ReportKind> kind = Tbericht1frm::Ask(parent);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case ReportKind::ThisTeam:
        return ThisTeam();
    case ReportKind::SeveralFiles:
        return SeveralFiles(parent);
    case ReportKind::Comparison:
        return Comparison(parent);
    case ReportKind::Handouts:
        return Handouts(parent);
    }
    // Every case above returns; this serves a value that is none of the enumerators.
    return std::nullopt;
}

}  // namespace verrant
