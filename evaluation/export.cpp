#include "export.h"

#include "report.h"
#include "scoretable.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace verrant {

namespace {

// Rounds of pending events (layout, first paint) before the picture counts
// as settled; far more than a chart ever takes.
constexpr int kSettleRounds = 20;

// The chart window for one view, shown as the main window shows it, and its
// picture once nothing in it changes any more.
QImage PictureOfView(int member)
{
    teamGLOBAL::currentMember = std::uint8_t(member);
    Tverrant1frm window(nullptr);
    window.show();
    QImage picture;
    for (int round = 0; round < kSettleRounds; ++round) {
        QCoreApplication::processEvents();
        QImage next = window.SnapshotPicture();
        if (next == picture)
            break;
        picture = std::move(next);
    }
    window.hide();
    return picture;
}

QString Message(const QString &path, const QString &text)
{
    return QStringLiteral("verrant: %1: %2").arg(path, text);
}

// The window's message, and why.
QString UnreadableMessage(const QString &file, const QString &reason)
{
    return Message(file, QStringLiteral("Datei lässt sich nicht öffnen. %1").arg(reason));
}

// Where each file's report goes: beside it, or in `folder` under its own
// name unless another file of the run has the same name.
QStringList ReportPaths(const QStringList &files, const QString &folder)
{
    QStringList paths;
    for (const QString &file : files)
        paths << ReportFileName(file, folder);
    if (folder.isEmpty())
        return paths;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString canonical = QFileInfo(files[i]).absoluteFilePath();
        for (qsizetype j = 0; j < files.size(); ++j) {
            if (i == j || paths[i] != ReportFileName(files[j], folder)
                || QFileInfo(files[j]).absoluteFilePath() == canonical)
                continue;
            const QString parent = QFileInfo(canonical).absoluteDir().dirName();
            paths[i] = QDir(folder).filePath(parent + QLatin1Char('-') + QFileInfo(paths[i]).fileName());
            break;
        }
    }
    return paths;
}

}  // namespace

QList<int> ViewsOfTeam()
{
    QList<int> views;
    const int members = std::min<int>(teamGLOBAL::teamData.count, teamGLOBAL::kMaxTeamSize);
    for (int member = 1; member <= members; ++member)
        views << member;
    views << 0;
    return views;
}

int ExportCharts(const QStringList &files, const LineSink &written, const LineSink &failed)
{
    bool allWritten = true;
    for (const QString &file : files) {
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &reason)) {
            failed(UnreadableMessage(file, reason));
            allWritten = false;
            continue;
        }
        teamGLOBAL::teamFileName = file;
        for (const int member : ViewsOfTeam()) {
            const QString path = verrant1::SnapshotFileName(file, member);
            QString reason;
            if (verrant1::WriteSnapshot(PictureOfView(member), path, &reason)) {
                written(path);
            } else {
                failed(Message(path, QStringLiteral("Die Grafik lässt sich nicht speichern: %1").arg(reason)));
                allWritten = false;
            }
        }
    }
    return allWritten ? 0 : 1;
}

int WriteReports(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed)
{
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        failed(Message(folder, QStringLiteral("Der Ordner lässt sich nicht anlegen")));
        return 1;
    }
    const QStringList paths = ReportPaths(files, folder);
    bool allWritten = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString unreadable;
        if (!teamGLOBAL::ReadUsableTeamFile(files[i], &unreadable)) {
            failed(UnreadableMessage(files[i], unreadable));
            allWritten = false;
            continue;
        }
        QString reason;
        if (WriteReport(MakeTeamReport(files[i], QDate::currentDate()), paths[i], &reason)) {
            written(paths[i]);
        } else {
            failed(Message(paths[i], QStringLiteral("Der Bericht lässt sich nicht speichern: %1").arg(reason)));
            allWritten = false;
        }
    }
    return allWritten ? 0 : 1;
}

int WriteScoresTable(const QStringList &files, const LineSink &table, const LineSink &failed)
{
    table(kByteOrderMark + ScoresCsvHeader());
    bool allRead = true;
    for (const QString &file : files) {
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &reason)) {
            failed(UnreadableMessage(file, reason));
            allRead = false;
            continue;
        }
        table(ScoresCsvLines(file, ScoreRows()));
    }
    return allRead ? 0 : 1;
}

}  // namespace verrant
