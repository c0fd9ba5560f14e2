#include "activation.h"

#include "help.h"
#include "windowfit.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
// Long enough for any window system that grants the request to have done so.
constexpr int kFallbackMs = 1000;

// Where a window's first frame is the moment to be activated, and nothing
// is gained by waiting for an activation after it: Wayland.
bool FirstFrameDecidesActivation() { return RunsOnWayland(); }
}  // namespace

ActivationWatch::ActivationWatch(QWidget *window, std::function<void()> onActivate, Run run)
    : QObject(window), m_window(window), m_onActivate(std::move(onActivate)), m_run(run)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(kFallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, &ActivationWatch::StandInForActivation);
    window->installEventFilter(this);
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window->windowHandle() && watched != m_window) {
        if (event->type() == QEvent::Expose && m_awaitingFirstFrame && m_window->windowHandle()->isExposed()) {
            m_awaitingFirstFrame = false;
            // After the window system's events that came with the frame, an
            // activation among them included.
            QTimer::singleShot(0, this, &ActivationWatch::StandInUnlessActive);
        }
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_stoodInForActivation = false;
        m_fallback.start();
        if (FirstFrameDecidesActivation())
            WatchFirstFrame();
        // Ask once the show has gone through.
        QTimer::singleShot(0, this, &ActivationWatch::ActivateUnlessBlocked);
        break;
    case QEvent::WindowBlocked:
        // A box or child window opens: the next activation is a new one.
        m_stoodInForActivation = false;
        break;
    case QEvent::WindowUnblocked:
        // A box or child window over this one has closed.
        QTimer::singleShot(0, this, &ActivationWatch::ActivateUnlessBlocked);
        break;
    case QEvent::Hide:
        m_fallback.stop();
        m_awaitingFirstFrame = false;
        break;
    case QEvent::WindowDeactivate:
        // Whoever takes over tells where the user went: a box or child window
        // of ours, or (nothing active here) another program. Reading the
        // help is no step of the program either.
        m_activatedFromInside = QApplication::activeWindow() != nullptr && !IsHelpWindow(QApplication::activeWindow());
        break;
    case QEvent::WindowActivate:
        m_fallback.stop();
        m_awaitingFirstFrame = false;
        if (m_stoodInForActivation)
            m_stoodInForActivation = false;
        else if (m_activatedFromInside && m_run == Run::WithinActivation)
            RunHandler();
        else if (m_activatedFromInside)
            QTimer::singleShot(0, this, &ActivationWatch::RunHandler);
        break;
    default:
        break;
    }
    return false;
}

void ActivationWatch::ActivateUnlessBlocked()
{
    if (!m_window->isVisible() || QApplication::activeWindow() == m_window)
        return;
    // A window that a modal box still blocks must leave the keyboard to it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window)
        return;
    m_window->activateWindow();
}

void ActivationWatch::StandInForActivation()
{
    m_fallback.stop();
    m_stoodInForActivation = true;
    RunHandler();
}

void ActivationWatch::WatchFirstFrame()
{
    QWindow *handle = m_window->windowHandle();
    if (!handle)
        return;
    m_awaitingFirstFrame = true;
    handle->removeEventFilter(this);  // once, however often the window is shown
    handle->installEventFilter(this);
}

void ActivationWatch::StandInUnlessActive()
{
    if (m_fallback.isActive() && QApplication::activeWindow() != m_window)
        StandInForActivation();
}

void ActivationWatch::RunHandler()
{
    if (m_window->isVisible() && m_onActivate)
        m_onActivate();
}

}  // namespace platform
