/*
 * Watches one window's events and calls a handler on activation, with a single-shot timer, started
 * on show, as the fallback.
 */
#include "activation.h"

#include <QEvent>
#include <QWidget>

namespace {
// Long enough for any window system that grants the request to have done so.
constexpr int kFallbackMs = 1000;
}

ActivationTrigger::ActivationTrigger(QWidget *window, std::function<void()> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(kFallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, [this] { m_handler(); });
    window->installEventFilter(this);
}

bool ActivationTrigger::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_window->activateWindow();
        m_fallback.start();
        break;
    case QEvent::Hide:
        // A window hidden before its activation must not get the late call.
        m_fallback.stop();
        break;
    case QEvent::WindowActivate:
        // Stopped first, so that this activation does not run the handler twice.
        m_fallback.stop();
        QMetaObject::invokeMethod(this, [this] { m_handler(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // Only observes: the window still receives each event.
    return false;
}
