#include "export.h"

#include "snapshot.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QCoreApplication>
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
            failed(Message(file, QStringLiteral("Datei lässt sich nicht öffnen. %1").arg(reason)));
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

}  // namespace verrant
