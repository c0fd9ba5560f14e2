#include "seen.h"

#include "moment.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace bench {

SeenWatch::SeenWatch(Predicate complete, Done done) : m_complete(std::move(complete)), m_done(std::move(done))
{
    qApp->installEventFilter(this);
}

SeenWatch::~SeenWatch() { qApp->removeEventFilter(this); }

bool SeenWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (m_fired)
        return false;
    if (event->type() == QEvent::Paint && !m_window && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (m_complete(widget)) {
            m_window = widget->window();
            const QWindow *handle = m_window->windowHandle();
            if (handle && handle->isExposed())
                FireAfterThisEvent();
        }
    } else if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle()
               && m_window->windowHandle()->isExposed()) {
        // Painted before the window system showed it: the expose flushes
        // the finished content.
        FireAfterThisEvent();
    }
    return false;
}

void SeenWatch::FireAfterThisEvent()
{
    m_fired = true;
    // A zero timer runs once the event being handled (the paint with the
    // flush it belongs to, or the expose) is through.
    QTimer::singleShot(0, this, [this] {
        XRoundTrip();
        const std::int64_t seenAt = NowNs();
        if (m_window)
            m_done(m_window, seenAt);
    });
}

void XRoundTrip()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace bench
