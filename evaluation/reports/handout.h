// A handout per member: one member's own result to take home, with nothing
// of the others in it. Its first page is the member's diamond with the four
// scores and the answered count, its second says in plain words what the
// four tendencies mean and how to read one's own diamond, in the guide's
// own words (one text for the help and the handouts). No widgets.
#pragma once

#include "chartlayout.h"
#include "scoretable.h"
#include "teamdata.h"

#include <QDate>
#include <QList>
#include <QString>

namespace verrant {

// Whether a handout carries the member's name, in its file name and on its
// pages; without it the member is only "Teammitglied n".
enum class HandoutNaming { WithName, Anonymous };

struct Handout {
    QString dataFile;
    QDate date;
    ScoreRow row;  // the member's own row: number, name, scores, answered
    ChartLayout chart;
    HandoutNaming naming = HandoutNaming::WithName;
};

// One handout for each shown member of `team`. A member's chart is laid out
// from that member alone, so no other member's name or score is in it.
QList<Handout> MakeHandouts(const teamGLOBAL::TTeamData &team, const QString &dataFile, const QDate &date,
                            HandoutNaming naming = HandoutNaming::WithName);

// The part of the guide a handout explains with, as Markdown: what the four
// values mean and how to read a diamond, without what concerns the team or
// the window.
QString HandoutGuideText();

// `name` as a part of a file name: letters and digits kept, every blank
// run an underscore, every other character (a slash, a colon, a control
// character) left out, so that the name can neither leave the folder nor
// be refused by another system.
QString FileNameSafe(const QString &name);

// "<stem>-<n>-<Name>.pdf" beside the data file or in `folder`, or
// "<stem>-<n>.pdf" without a name (HandoutNaming::Anonymous, or a member
// without one).
QString HandoutPath(const Handout &handout, const QString &folder);

int PageCount(const Handout &handout);
// Writes the handout's PDF at `path` by the careful writer's rules
// (WriteReportFile); on failure `errorText` says why.
bool WriteHandout(const Handout &handout, const QString &path, QString *errorText);

// Every handout in `folder` at its HandoutPath, one after the other; stops
// at the first that cannot be written, `errorText` naming it and why.
bool WriteHandoutsInto(const QList<Handout> &handouts, const QString &folder, QString *errorText);

}  // namespace verrant
