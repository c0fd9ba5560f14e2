// The snapshot: "S&chließen" pressed with the pointer on a chart window on
// the screen
//   - until the JPEG has landed at its path (inotify), against the floor:
//     a window showing the same pixels, whose pressed button copies them
//     from its backing store into a buffer kept for the run, hides the
//     window as the program does, encodes them with TurboJPEG at the
//     program's quality and replaces the file durably with plain system
//     calls (write, fdatasync, rename, fsync of the folder), until landed
//     (renamed into place, for both sides alike); the
//     floor's parts and the program's excess over it are printed;
//   - until the window is hidden (the user's wait), against hiding the same
//     window without a snapshot.
#include "measures.h"

#include "filelanding.h"
#include "floorwrite.h"
#include "inprocess.h"
#include "moment.h"
#include "paintwatch.h"
#include "seen.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "verrant1.h"
#include "workspace.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPushButton>

#include <cstring>
#include <memory>

namespace bench {

namespace {

constexpr double kLandedTarget = 1.25;
constexpr double kHiddenTarget = 1.5;
constexpr int kLandingWaitMs = 1000;

const QStringList kFloorParts{QStringLiteral("copy_hide"), QStringLiteral("encode"), QStringLiteral("write"),
                              QStringLiteral("fdatasync"), QStringLiteral("rename"), QStringLiteral("folder_fsync")};

// Notes the moment a window is hidden on the X server.
class HiddenWatch : public QObject {
public:
    explicit HiddenWatch(QWidget *window) { window->installEventFilter(this); }
    std::int64_t hiddenAt = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The window system was asked to unmap the window just before this
        // event; the round trip waits until the server has done it.
        if (event->type() == QEvent::Hide && hiddenAt == 0) {
            XRoundTrip();
            hiddenAt = NowNs();
        }
        return false;
    }
};

// "S&chließen" pressed on a chart window once it is on the screen; gives
// the moments of the release and of the window hidden.
struct ClosePress {
    std::int64_t releasedAt = 0;
    std::int64_t hiddenAt = 0;
};

ClosePress PressClose(InProcessVerrant &verrant)
{
    ClosePress press;
    std::shared_ptr<HiddenWatch> hidden;
    const std::int64_t opened = verrant.OpenChart([&](Tverrant1frm *window, std::int64_t) {
        hidden = std::make_shared<HiddenWatch>(window);
        verrant.pointer().Click(window->button_ende, [&press, window](std::int64_t at) {
            press.releasedAt = at;
            if (at == 0)
                window->reject();
        });
    });
    if (opened != 0 && hidden)
        press.hiddenAt = hidden->hiddenAt;
    return press;
}

Sample SnapshotOfVerrant(InProcessVerrant &verrant)
{
    teamGLOBAL::saveGraphics = true;
    // Replacing the file each time: "landed" is its rename into place.
    const FileLanding landing(verrant.SnapshotPath());
    if (!landing.watching())
        return Failed(QStringLiteral("cannot watch the snapshot's folder (inotify)"));
    const ClosePress press = PressClose(verrant);
    if (press.releasedAt == 0)
        return Failed(QStringLiteral("\"S&chließen\" was never pressed"));
    WaitFor([&] { return landing.landedAt() != 0; }, kLandingWaitMs);
    if (landing.landedAt() == 0)
        return Failed(QStringLiteral("no snapshot was written: ") + verrant.Failures());
    Sample sample = Milliseconds(Ms(press.releasedAt, landing.landedAt()));
    sample.values.insert(QStringLiteral("hidden_ms"), press.hiddenAt ? Ms(press.releasedAt, press.hiddenAt) : -1);
    return sample;
}

Sample HidingWithoutSnapshot(InProcessVerrant &verrant)
{
    teamGLOBAL::saveGraphics = false;
    const ClosePress press = PressClose(verrant);
    teamGLOBAL::saveGraphics = true;
    if (press.releasedAt == 0 || press.hiddenAt == 0)
        return Failed(QStringLiteral("the chart window was not closed"));
    Sample sample;
    sample.values.insert(QStringLiteral("hidden_ms"), Ms(press.releasedAt, press.hiddenAt));
    return sample;
}

// The floor: a window showing the snapshot's pixels with a button; pressed,
// it writes them durably with nothing but a copy, TurboJPEG and system
// calls, each part timed.
class FloorWindow : public QWidget {
public:
    FloorWindow(const QImage &picture, QString path)
        : m_picture(picture), m_path(std::move(path)), m_encoder(picture.size())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(picture.size());
        m_button = new QPushButton(QStringLiteral("S&chließen"), this);
        m_button->setGeometry(width() - 130, height() - 45, 110, 33);
        m_kept = QImage(picture.size(), QImage::Format_RGB32);
        connect(m_button, &QPushButton::clicked, this, &FloorWindow::WriteByParts);
    }

    QPushButton *button() const { return m_button; }
    // The parts of the last write in ms, or an error.
    Sample parts;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    void WriteByParts();

    QImage m_picture;
    QString m_path;
    JpegEncoder m_encoder;
    QPushButton *m_button = nullptr;
    QImage m_kept;  // the copy's buffer, kept for the window's life
};

void FloorWindow::WriteByParts()
{
    const std::int64_t start = NowNs();
    const auto *painted = dynamic_cast<const QImage *>(backingStore()->paintDevice());
    if (!painted || painted->size() != m_kept.size()) {
        parts = Failed(QStringLiteral("the floor window's backing store is no picture of its size"));
        return;
    }
    for (int y = 0; y < m_kept.height(); ++y)
        std::memcpy(m_kept.scanLine(y), painted->constScanLine(y), std::size_t(m_kept.bytesPerLine()));
    // The user's wait ends here, as in the program.
    hide();
    const std::int64_t copied = NowNs();
    if (!m_encoder.Encode(m_kept)) {
        parts = Failed(m_encoder.error());
        return;
    }
    const std::int64_t encoded = NowNs();
    const DurableWrite write = WriteDurably(m_path, m_encoder.data(), m_encoder.size());
    if (!write.ok) {
        parts = Failed(QStringLiteral("cannot write %1").arg(m_path));
        return;
    }
    parts = Sample{};
    const std::int64_t moments[] = {start,        copied,        encoded,           write.written,
                                    write.synced, write.renamed, write.folderSynced};
    for (qsizetype i = 0; i < kFloorParts.size(); ++i)
        parts.values.insert(kFloorParts[i] + QStringLiteral("_ms"), Ms(moments[i], moments[i + 1]));
}

Sample Floor(FloorWindow &window, Pointer &pointer, const QString &path)
{
    const FileLanding landing(path);
    if (!landing.watching())
        return Failed(QStringLiteral("cannot watch the floor's folder (inotify)"));
    if (!BringToFront(&window))
        return Failed(QStringLiteral("the floor window never showed"));
    std::int64_t releasedAt = 0;
    bool pressDone = false;
    pointer.Click(window.button(), [&](std::int64_t at) {
        releasedAt = at;
        pressDone = true;
    });
    WaitFor([&] { return pressDone && (releasedAt == 0 || landing.landedAt() != 0); }, kWindowTimeoutMs);
    window.hide();
    if (releasedAt == 0)
        return Failed(QStringLiteral("the floor's button did not take the press"));
    if (!window.parts.error.isEmpty())
        return window.parts;
    if (landing.landedAt() == 0)
        return Failed(QStringLiteral("the floor's file never landed"));
    Sample sample = window.parts;
    sample.values.insert(QStringLiteral("ms"), Ms(releasedAt, landing.landedAt()));
    return sample;
}

QList<Row> FloorParts(const Results &results)
{
    const QString floorEvent = QStringLiteral("snapshot/floor");
    const QString ms = QStringLiteral("ms");
    QList<Row> rows;
    for (const QString &part : kFloorParts)
        rows << InformationRow(QStringLiteral("  floor's part: ") + part,
                               Amount(results.MedianOf(floorEvent, part + QStringLiteral("_ms")), ms), {});
    const double floor = results.MedianOf(floorEvent, ms);
    const double program = results.MedianOf(QStringLiteral("snapshot/verrant"), ms);
    const QString excess = floor > 0 && program > 0 ? QStringLiteral("%1%2 ms")
                                                          .arg(program >= floor ? QStringLiteral("+") : QString())
                                                          .arg(program - floor, 0, 'f', 2)
                                                    : QStringLiteral("-");
    rows << InformationRow(QStringLiteral("  program's excess over the floor"), Amount(floor, ms), Amount(program, ms),
                           excess);
    return rows;
}

}  // namespace

MeasureSet SnapshotMeasures(InProcessVerrant &verrant, const Workspace &workspace)
{
    const QString floorPath = workspace.filePath(QStringLiteral("FLOOR.jpg"));
    const auto floorWindow = std::make_shared<FloorWindow>(verrant.snapshotPicture(), floorPath);
    MeasureSet set;
    set.events = {
        {QStringLiteral("snapshot/floor"),
         [floorWindow, &verrant, floorPath] { return Floor(*floorWindow, verrant.pointer(), floorPath); }},
        {QStringLiteral("snapshot/verrant"), [&verrant] { return SnapshotOfVerrant(verrant); }},
        {QStringLiteral("snapshot/hide_only"), [&verrant] { return HidingWithoutSnapshot(verrant); }},
    };
    set.comparisons = {
        {QStringLiteral("S&chließen to JPEG landed, vs floor"), QStringLiteral("snapshot/floor"),
         QStringLiteral("snapshot/verrant"), kLandedTarget},
        {QStringLiteral("S&chließen to window hidden, vs hiding alone"), QStringLiteral("snapshot/hide_only"),
         QStringLiteral("snapshot/verrant"), kHiddenTarget, QStringLiteral("hidden_ms")},
    };
    set.summary = &FloorParts;
    const QSize picture = verrant.snapshotPicture().size();
    set.legend = {QStringLiteral("  snapshot: from the release of a pointer press; floor: the same %1 x %2 pixels "
                                 "copied from a window's backing store, the window hidden, encoded with TurboJPEG "
                                 "(quality %3), written, fdatasync'ed, renamed, the folder fsync'ed; landed: renamed "
                                 "into place (inotify), for both; hiding alone: the same chart window closed "
                                 "without saving the graphics")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(chart::kSnapshotQuality)};
    return set;
}

}  // namespace bench
