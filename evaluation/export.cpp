#include "export.h"

#include "messages.h"
#include "report.h"
#include "runoutputs.h"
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

// Rounds of pending events (the chart's layout, the first paint) before
// the window is drawn for its picture; one has always been enough, the
// second is for safety and costs next to nothing beside a picture.
constexpr int kSettleRounds = 2;

// One chart window for the whole export, shown as the main window shows
// one and drawn anew for each view: building a window with its chart costs
// several times what encoding and writing its picture does.
class ExportWindow {
public:
    ExportWindow() = default;
    ~ExportWindow() { m_window.hide(); }
    ExportWindow(const ExportWindow &) = delete;
    ExportWindow &operator=(const ExportWindow &) = delete;

    // The window's picture of `view` once nothing in it changes any more.
    QImage PictureOfView(int view)
    {
        m_window.ShowView(view);
        m_window.show();
        for (int round = 0; round < kSettleRounds; ++round)
            QCoreApplication::processEvents();
        return m_window.PaintedSnapshotPicture();
    }

private:
    Tverrant1frm m_window{nullptr};
};

QString Message(const QString &path, const QString &text) { return QStringLiteral("verrant: %1: %2").arg(path, text); }

// A failure about `path` and why, on one line.
QString Failure(const QString &path, const QString &message, const QString &reason)
{
    return Message(path, messages::WithReasonOnOneLine(message, reason));
}

// The window's message, and why.
QString UnreadableMessage(const QString &file, const QString &reason)
{
    return Failure(file, messages::CannotOpenFile(), reason);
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

QList<int> ViewsOfTeam(const teamGLOBAL::TTeamData &team)
{
    QList<int> views;
    const int members = teamGLOBAL::ShownMembers(team);
    for (int member = 1; member <= members; ++member)
        views << member;
    views << 0;
    return views;
}

int ExportCharts(const QStringList &files, const LineSink &written, const LineSink &failed)
{
    bool allWritten = true;
    ExportWindow window;
    RunOutputs outputs;
    for (const QString &file : files) {
        QString reason;
        if (!teamGLOBAL::ReadUsableTeamFile(file, &reason)) {
            failed(UnreadableMessage(file, reason));
            allWritten = false;
            continue;
        }
        for (const int view : ViewsOfTeam(teamGLOBAL::teamData)) {
            const QString path = verrant1::SnapshotFileName(file, view);
            QString reason = outputs.Conflict(path);
            if (reason.isEmpty() && verrant1::WriteSnapshot(window.PictureOfView(view), path, &reason)) {
                outputs.Written(path, file);
                written(path);
            } else {
                failed(Failure(path, messages::CannotSavePicture(), reason));
                allWritten = false;
            }
        }
    }
    return allWritten ? 0 : 1;
}

int WriteReports(const QStringList &files, const QString &folder, const LineSink &written, const LineSink &failed)
{
    const QStringList paths = ReportPaths(files, folder);
    // The folder is made for the first report that can be written, so that
    // a run with nothing to write leaves nothing behind.
    bool folderReady = folder.isEmpty();
    RunOutputs outputs;
    bool allWritten = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QString unreadable;
        if (!teamGLOBAL::ReadUsableTeamFile(files[i], &unreadable)) {
            failed(UnreadableMessage(files[i], unreadable));
            allWritten = false;
            continue;
        }
        QString reason = outputs.Conflict(paths[i]);
        if (!reason.isEmpty()) {
            failed(Failure(paths[i], messages::CannotSaveReport(), reason));
            allWritten = false;
            continue;
        }
        if (!folderReady && !QDir().mkpath(folder)) {
            failed(Message(folder, QStringLiteral("Der Ordner lässt sich nicht anlegen")));
            return 1;
        }
        folderReady = true;
        if (WriteReport(MakeTeamReport(teamGLOBAL::teamData, files[i], QDate::currentDate()), paths[i], &reason)) {
            outputs.Written(paths[i], files[i]);
            written(paths[i]);
        } else {
            failed(Failure(paths[i], messages::CannotSaveReport(), reason));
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
        table(ScoresCsvLines(file, ScoreRows(teamGLOBAL::teamData)));
    }
    return allRead ? 0 : 1;
}

}  // namespace verrant
