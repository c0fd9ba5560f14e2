/*
 * A 10 ms timer checks the active modal widget, so the default 10000 ms allows 1000 polls.
 */
#include "modal.h"

#include <QApplication>

namespace testsupport {

namespace {
constexpr int kPollMs = 10;
}

ModalHandler::ModalHandler(Predicate matches, Action action, int timeoutMs)
    : m_matches(std::move(matches)), m_action(std::move(action)), m_remainingPolls(timeoutMs / kPollMs)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalHandler::poll);
    m_timer.start(kPollMs);
}

void ModalHandler::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && m_matches(modal)) {
        // Stopped before the action runs, or an action that spins its own event loop would be
        // polled into again.
        m_timer.stop();
        m_handled = true;
        m_action(modal);
        return;
    }
    if (--m_remainingPolls <= 0)
        m_timer.stop();
}

}  // namespace testsupport
