#include "pointer.h"

#include "moment.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace bench {

namespace {

constexpr int kLeftButton = 1;
constexpr int kPressTimeoutMs = 3000;
constexpr int kPollMs = 1;

}  // namespace

Pointer::Pointer()
{
    // A connection of its own, as an input device is: the press reaches the
    // program only through the X server.
    m_display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

Pointer::~Pointer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void Pointer::Move(int x, int y)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XSync(m_display, False);
}

void Pointer::Button(bool down)
{
    XTestFakeButtonEvent(m_display, kLeftButton, down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void Pointer::Click(QAbstractButton *button, Released released)
{
    if (!m_display) {
        released(0);
        return;
    }
    const QPoint centre = button->mapToGlobal(button->rect().center());
    Move(centre.x(), centre.y());
    Button(true);

    // Wait, in the event loop, until the program has taken the press and
    // painted the button down; then one more pass, so that paint is flushed.
    auto *poll = new QTimer;
    poll->setInterval(kPollMs);
    const QDeadlineTimer deadline(kPressTimeoutMs);
    QObject::connect(
        poll, &QTimer::timeout, poll,
        [this, poll, deadline, target = QPointer(button), released = std::move(released), passes = 0]() mutable {
            const bool down = target && target->isDown();
            if (!down && !deadline.hasExpired())
                return;
            if (down && ++passes < 2)
                return;
            poll->stop();
            poll->deleteLater();
            const std::int64_t at = NowNs();
            Button(false);
            released(down ? at : 0);
        });
    poll->start();
}

}  // namespace bench
