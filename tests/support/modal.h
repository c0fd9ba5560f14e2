// Answers modal windows that a test opens through real code (exec()).
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Waits for the next modal window that `matches` accepts and runs `action`
// on it from the event loop, once. Polls, because exec() gives the test no
// other way in. Gives up after `timeoutMs`; check handled() afterwards.
class ModalHandler : public QObject {
    Q_OBJECT
public:
    using Predicate = std::function<bool(QWidget *)>;
    using Action = std::function<void(QWidget *)>;

    ModalHandler(Predicate matches, Action action, int timeoutMs = 10000);

    bool handled() const { return m_handled; }

private:
    void poll();

    Predicate m_matches;
    Action m_action;
    QTimer m_timer;
    int m_remainingPolls;
    bool m_handled = false;
};

// A predicate accepting modal windows of class T (by qobject_cast).
template <typename T>
ModalHandler::Predicate IsA()
{
    return [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; };
}

}  // namespace testsupport
