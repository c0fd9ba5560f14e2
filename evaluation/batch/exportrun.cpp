#include "exportrun.h"

#include "batchlines.h"
#include "messages.h"
#include "runoutputs.h"
#include "safefile.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QCoreApplication>
#include <QImage>

#include <utility>

namespace verrant {

namespace {

// Rounds of pending events (the chart's layout, the first paint) before
// the window is drawn for its picture; one has always been enough, the
// second is for safety and costs next to nothing beside a picture.
constexpr int kSettleRounds = 2;

// For speed: one chart window for the whole export, shown as the main
// window shows one and drawn anew for each view: building a window with
// its chart costs several times what encoding and writing its picture does.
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
            failed(UnreadableFile(file, reason));
            allWritten = false;
            continue;
        }
        // The pictures of one file share its folder: each reaches the disk
        // on its own, their names together with one sync of the folder, and
        // only then are they reported as written.
        QStringList done;
        for (const int view : ViewsOfTeam(teamGLOBAL::teamData)) {
            const QString path = chart::SnapshotFileName(file, view);
            QString reason = outputs.Conflict(path);
            if (reason.isEmpty()
                && chart::WriteSnapshot(window.PictureOfView(view), path, &reason, safefile::FolderSync::Later)) {
                outputs.Written(path, file);
                done << path;
            } else {
                failed(FileFailure(path, messages::CannotSavePicture(), reason));
                allWritten = false;
            }
        }
        if (!done.isEmpty())
            safefile::SyncFolderOf(done.constFirst());
        for (const QString &path : std::as_const(done))
            written(path);
    }
    return allWritten ? 0 : 1;
}

}  // namespace verrant
