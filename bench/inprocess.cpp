/*
 * Drives the main window in the harness's own process. The constructor registers this object as
 * prompter, so the window's questions are answered here without a user. Start shows the window,
 * waits for it to fill and then opens the chart once for the reference picture. OpenChart clicks
 * the real button and hands the chart window to the caller's callback from inside the modal loop.
 * Start has to come first, since OpenChart uses the window it creates.
 */
#include "inprocess.h"

#include "chartdrawn.h"
#include "paintwatch.h"
#include "seen.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "verrant.h"
#include "verrant1.h"
#include "workspace.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <turbojpeg.h>

namespace bench {

InProcessVerrant::InProcessVerrant(const Workspace &workspace) : m_workspace(workspace) { platform::SetPrompter(this); }

InProcessVerrant::~InProcessVerrant()
{
    // The window goes while the prompter is still registered, so a prompt raised during its
    // teardown still reaches this object.
    m_window.reset();
    platform::SetPrompter(nullptr);
}

platform::Button InProcessVerrant::confirm(QWidget *, const QString &, const QList<platform::Button> &)
{
    return platform::Button::Yes;  // save the graphics
}
// Kept instead of shown, so no box blocks the run; Start adds the texts to its own error.
void InProcessVerrant::inform(QWidget *, const QString &text) { m_failures << text; }
QString InProcessVerrant::openFile(QWidget *, const platform::FileDialogSettings &) { return m_workspace.teamFile(); }
QString InProcessVerrant::saveFile(QWidget *, const platform::FileDialogSettings &) { return {}; }

QString InProcessVerrant::SnapshotPath() const { return chart::SnapshotFileName(m_workspace.teamFile(), 1); }

bool InProcessVerrant::Start(QString *why)
{
    if (!m_pointer.ready()) {
        *why = QStringLiteral("no X server with the XTEST extension");
        return false;
    }
    m_window = std::make_unique<Tverrantfrm>();
    m_window->show();
    Tverrantfrm *window = m_window.get();
    // A filled Edit1 marks the end of loading, so saveGraphics is tested only after the wait has
    // succeeded.
    if (!WaitFor([window] { return !window->Edit1->text().isEmpty(); }, kWindowTimeoutMs)
        || !teamGLOBAL::saveGraphics) {
        *why = QStringLiteral("Verrant did not start: ") + Failures();
        return false;
    }
    return TakeSnapshotPicture(why);
}

bool BringToFront(QWidget *window)
{
    window->show();
    window->raise();
    // windowHandle() is null until the native window exists, hence the test before isExposed().
    const bool exposed =
        WaitFor([window] { return window->windowHandle() && window->windowHandle()->isExposed(); }, kWindowTimeoutMs);
    XRoundTrip();
    QApplication::processEvents();
    return exposed;
}

std::int64_t InProcessVerrant::OpenChart(const WhenSeen &whenSeen)
{
    // An open modal window would keep the click from the main window, so that case gives 0 without
    // pressing.
    if (QApplication::activeModalWidget() || !BringToFront(m_window.get()))
        return 0;
    bool seen = false;
    const SeenWatch watch(&ChartDrawnIn, [&](QWidget *window, std::int64_t seenAt) {
        seen = true;
        whenSeen(qobject_cast<Tverrant1frm *>(window), seenAt);
    });
    // A chart window that never gets seen must not keep the run waiting.
    QTimer guard;
    guard.setSingleShot(true);
    // Rejects only a chart window; another modal widget is left alone. The timer is local, so it
    // cannot fire after the return.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *window = qobject_cast<Tverrant1frm *>(QApplication::activeModalWidget()))
            window->reject();
    });
    guard.start(kWindowTimeoutMs);

    // With pressDone set, 0 means the press failed, and the wait below ends at once instead of
    // after 2 * 10000 ms = 20 s. The guard fires at 10 s, which leaves time for the window to
    // close.
    std::int64_t releasedAt = 0;
    bool pressDone = false;
    m_pointer.Click(m_window->Button1, [&](std::int64_t at) {
        releasedAt = at;
        pressDone = true;
    });
    // The chart window runs its own loop inside this wait, from the click
    // until it closes.
    WaitFor([&] { return (pressDone && releasedAt == 0) || (seen && !QApplication::activeModalWidget()); },
            2 * kWindowTimeoutMs);
    return seen ? releasedAt : 0;
}

// The picture "S&chließen" saves, taken once from a chart window on the
// screen; it must have the size of the JPEG the program wrote.
bool InProcessVerrant::TakeSnapshotPicture(QString *why)
{
    // The picture is taken before the click, because the click ends the window it comes from.
    const bool seen = OpenChart([this](Tverrant1frm *window, std::int64_t) {
                          m_snapshotPicture = window->SnapshotPicture().convertToFormat(QImage::Format_RGB32);
                          window->button_ende->click();
                      })
        != 0;
    if (!seen || m_snapshotPicture.isNull()) {
        *why = QStringLiteral("no chart window came up: ") + Failures();
        return false;
    }
    QFile file(SnapshotPath());
    if (!file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no snapshot was written");
        return false;
    }
    const QByteArray jpeg = file.readAll();
    tjhandle decoder = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    // Reads only the header, no pixels. If that fails on an empty or damaged file, the sizes may
    // still be 0 in the message.
    const bool read = tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                          (unsigned long)(jpeg.size()), &width, &height, &subsampling, &colourspace)
        == 0;
    tjDestroy(decoder);
    if (!read || QSize(width, height) != m_snapshotPicture.size()) {
        *why = QStringLiteral("the snapshot is %1 x %2, the picture %3 x %4")
                   .arg(width)
                   .arg(height)
                   .arg(m_snapshotPicture.width())
                   .arg(m_snapshotPicture.height());
        return false;
    }
    return true;
}

}  // namespace bench
