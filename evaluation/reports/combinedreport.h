// One team from several team files: a file holds at most three members, so
// a larger team is surveyed in several files and reported as one. Its
// members go into one team record (which has room for twelve) and are
// averaged by the team chart's own rule (chart::AverageScores): the sum
// of the members' scores divided by their number. No widgets.
#pragma once

#include "chartlayout.h"
#include "reportpage.h"
#include "scoretable.h"
#include "teamfileset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class QPagedPaintDevice;

namespace verrant {

// More members would make the overlaid chart unreadable; it is also the
// room of one team record.
inline constexpr int kMostCombinedMembers = teamGLOBAL::kMaxMembers;

struct CombinedTeam {
    teamGLOBAL::TTeamData team{};  // every member, in the files' order (CombinedMembers)
    QStringList files;             // the files the members come from, in order
    QList<int> fileOfMember;       // per member (from 0): its file's index in `files`
    QList<int> numberInFile;       // per member (from 0): its number in its own file
};

// What a combined team is made for; a refusal names it.
enum class CombinedOutput { Report, Table };

// The members each file shows (teamGLOBAL::ShownMembers) as one team; nothing, with `error` saying why, when
// there is no member or more than kMostCombinedMembers.
std::optional<CombinedTeam> CombineTeams(const QList<TeamFile> &teams, CombinedOutput output, QString *error);

// Every member of the combined team, in order: what its rows and average
// are scored from. (The record's own team view takes three members only.)
std::span<const teamGLOBAL::TTeamMember> CombinedMembers(const CombinedTeam &combined);

// The refusal of a team of `members` that is too large for `output`,
// naming the limit and why it is there.
QString TooManyMembersMessage(int members, CombinedOutput output);

// How the combined team's average is taken, as the report states it.
QString AverageStatement(int members);

// "b.dat, Teammitglied 2" for member `member` (from 1) of the combined team.
QString MemberOrigin(const CombinedTeam &combined, int member);

struct CombinedReport {
    CombinedTeam combined;
    QDate date;
    QList<ScoreRow> rows;  // members, then the whole team, as the team chart scores them
    ChartLayout teamChart;
    QList<ChartLayout> memberCharts;  // one per member
};

CombinedReport MakeCombinedReport(const CombinedTeam &combined, const QDate &date);
int PageCount(const CombinedReport &report);

bool PaintCombinedReport(QPagedPaintDevice *device, const CombinedReport &report);
bool WriteCombinedReport(const CombinedReport &report, const QString &path, QString *errorText);

// Where the report goes: `output` when it names a PDF file, else
// "<stem>-kombiniert-Bericht.pdf" of the first file, in `output` as a folder
// or beside that file.
QString CombinedReportPath(const QString &firstFile, const QString &output);

// The score table's row of the combined team: the files joined with " + ",
// "Gesamtteam", the team's average and the answers given.
QString CombinedScoresCsvLine(const CombinedTeam &combined);

}  // namespace verrant
