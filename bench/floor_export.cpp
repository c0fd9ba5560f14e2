// Floor of the batch export: one process that does the export's work with
// nothing of Verrant's own. For each team file given it draws the same-work
// chart window offscreen once per view (members and team, as many as the
// file holds; each view with its own title and diamond), under a caption strip as the pictures have, encodes each
// picture with TurboJPEG at the program's quality and writes it durably
// beside the file (write, fdatasync, rename), the folder fsync'ed once per
// file; then it names the pictures, one line each, as the program does.
#include "floorwrite.h"
#include "samechart.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QLineSeries>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The caption strip, painted as plainly as a title bar gets.
void PaintStrip(QImage *picture)
{
    QPainter painter(picture);
    painter.fillRect(0, 0, picture->width(), chart::kCaptionStripHeight, QColor(0xE4, 0xE4, 0xE4));
    painter.drawText(QRect(0, 0, picture->width(), chart::kCaptionStripHeight), Qt::AlignCenter,
                     QStringLiteral("Quillon: Auswertung Orvane   Teammitglied"));
}

// Index of the first of the diamond's four edges among the same-work
// chart's series: after the cross (2) and the ticks (4 times 4 and an empty
// one).
constexpr int kFirstDiamondEdge = 2 + 4 * 5;

// The chart of another view, as the chart window shows one: a title of its
// own and a diamond of other scores, laid out anew.
void ShowView(bench::BaselineChartWindow *window, int view)
{
    QChart *chart = window->view()->chart();
    chart->setTitle(QStringLiteral("Quillon-Auswertung<br>Ansicht %1").arg(view));
    const qreal dauer = 9 + view, distanz = 12 - view, wechsel = 5 + view, naehe = 7 - view;
    const QPointF corners[] = {QPointF(0, dauer), QPointF(distanz, 0), QPointF(0, -wechsel), QPointF(-naehe, 0)};
    const QList<QAbstractSeries *> series = chart->series();
    for (int edge = 0; edge < 4; ++edge)
        static_cast<QLineSeries *>(series.at(kFirstDiamondEdge + edge))
            ->replace({corners[edge], corners[(edge + 1) % 4]});
}

// The members of a team file plus the team, as many pictures as the
// program writes for it; 0 when it cannot be read.
int ViewsOf(const QString &file)
{
    if (!teamGLOBAL::ReadUsableTeamFile(file, nullptr))
        return 0;
    return std::min<int>(teamGLOBAL::teamData.count, teamGLOBAL::kMaxTeamSize) + 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BaselineChartWindow window(bench::ChartContent::SameWork);
    window.show();
    QCoreApplication::processEvents();  // the chart's layout
    QImage picture(bench::kChartWindowSize + QSize(0, chart::kCaptionStripHeight), QImage::Format_RGB32);
    bench::JpegEncoder encoder(picture.size());
    for (const QString &file : QApplication::arguments().mid(1)) {
        QStringList written;
        const int views = ViewsOf(file);
        for (int view = 0; view < views; ++view) {
            ShowView(&window, view);
            QCoreApplication::processEvents();  // the new layout, as the window does it
            picture.fill(Qt::white);
            PaintStrip(&picture);
            window.render(&picture, QPoint(0, chart::kCaptionStripHeight));
            const QString path = QStringLiteral("%1.floor%2.jpg").arg(file).arg(view);
            if (!encoder.Encode(picture)
                || !bench::WriteDurably(path, encoder.data(), encoder.size(), bench::FolderSync::Later).ok)
                return 1;
            written << path;
        }
        if (!written.isEmpty() && !bench::SyncFolderOf(written.constFirst()))
            return 1;
        for (const QString &path : std::as_const(written))
            std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
