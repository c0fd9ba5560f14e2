#include "paintwatch.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace bench {

PaintWatch::PaintWatch(Predicate counts, Done done) : m_counts(std::move(counts)), m_done(std::move(done))
{
    qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch() { qApp->removeEventFilter(this); }

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_fired && watched->isWidgetType()
        && m_counts(static_cast<QWidget *>(watched))) {
        m_fired = true;
        // A zero timer runs once the paint and the flush it belongs to are
        // done; nothing else is waited for.
        QPointer<QWidget> painted(static_cast<QWidget *>(watched));
        QTimer::singleShot(0, this, [this, painted] {
            if (painted)
                m_done(painted);
        });
    }
    return false;
}

bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // so that a quiet event loop still looks at the deadline
    wake.start(5);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return condition();
}

}  // namespace bench
