// A user's actions, one after the other, each once the program is ready for
// it. Runs from the event loop, so it goes on inside the modal windows the
// program opens (exec()), where the test function itself waits.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace testsupport {

class Steps : public QObject {
    Q_OBJECT
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    Steps();

    // Once `ready` holds, `act` (described by `what`).
    Steps &then(const QString &what, Condition ready, Action act);
    // `act` again and again until `reached` holds, at most `limit` times.
    // A step that does not come about fails the run rather than hang it.
    Steps &until(const QString &what, Condition reached, Action act, int limit);

    void start();
    bool done() const { return m_next >= m_steps.size(); }
    bool failed() const { return !m_failure.isEmpty(); }
    // The step waited for, or what went wrong.
    QString state() const;

private:
    struct Step {
        QString what;
        Condition ready;
        Action act;
        bool repeats = false;
        int limit = 0;
    };
    void poll();
    void Fail(const QString &failure);

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_repeated = 0;
    int m_waited = 0;
    QString m_failure;
    QTimer m_timer;
};

}  // namespace testsupport
