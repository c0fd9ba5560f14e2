// The team report: one PDF (or print-out) with the team chart of all
// members' diamonds over each other, the score table, and one page per
// member with that member's chart. Drawn with a painter on any paged device,
// so the same pages go to a PDF file and to a printer.
#pragma once

#include "chartlayout.h"
#include "memberstyle.h"
#include "scoretable.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace verrant {

struct TeamReport {
    QString dataFile;      // the file's path; its name heads and foots the pages
    QDate date;            // the day the report was made
    QList<ScoreRow> rows;  // members, then the team
    ChartLayout teamChart;
    QList<ChartLayout> memberCharts;  // one per member row, in order
};

// The report of `team`, read from `dataFile`.
TeamReport MakeTeamReport(const teamGLOBAL::TTeamData &team, const QString &dataFile, const QDate &date);

// The team page, then one page per member.
int PageCount(const TeamReport &report);

// Paints every page onto `device`, in the page size and margins it has.
// False when the device cannot be painted on (a file that cannot be made).
bool PaintReport(QPagedPaintDevice *device, const TeamReport &report);

// The report as PDF bytes on `layout`'s paper, made in memory; empty when
// the pages cannot be painted.
QByteArray ReportPdf(const TeamReport &report, const QPageLayout &layout);

// The report on A4 (ReportFileLayout), or on `layout`'s paper, rendered in
// memory and written with WriteReportFile (reportoutput.h).
bool WriteReport(const TeamReport &report, const QString &path, QString *errorText);
bool WriteReport(const TeamReport &report, const QPageLayout &layout, const QString &path, QString *errorText);

}  // namespace verrant
