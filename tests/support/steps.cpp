#include "steps.h"

#include <QApplication>
#include <QWidget>
#include <QtGlobal>

namespace testsupport {

namespace {
constexpr int kPollMs = 50;
// A step the program never gets ready for fails the run instead of hanging
// it: about 20 seconds of polls, far beyond any window's opening.
constexpr int kPatiencePolls = 400;
// Modal windows over one another at most: questionnaire, name dialog, box.
constexpr int kModalLevels = 5;
}  // namespace

Steps::Steps()
{
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &Steps::poll);
}

Steps &Steps::then(const QString &what, Condition ready, Action act)
{
    m_steps.push_back({what, std::move(ready), std::move(act)});
    return *this;
}

Steps &Steps::until(const QString &what, Condition reached, Action act, int limit)
{
    m_steps.push_back({what, std::move(reached), std::move(act), true, limit});
    return *this;
}

void Steps::start() { m_timer.start(); }

QString Steps::state() const
{
    if (failed())
        return m_failure;
    if (done())
        return QStringLiteral("all steps done");
    return QStringLiteral("waiting for step %1: %2").arg(m_next + 1).arg(m_steps[m_next].what);
}

void Steps::Fail(const QString &failure)
{
    m_failure = failure;
    // The test function waits under the modal windows the program opened
    // (their exec() runs inside its wait): close them, so it can report.
    for (int tries = 0; tries < kModalLevels; ++tries) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->close();
        if (modal->isVisible())
            modal->hide();
    }
}

void Steps::poll()
{
    if (done() || failed()) {
        m_timer.stop();
        return;
    }
    // No step starts while another runs: an action may send events whose
    // handling opens a window and polls from inside it.
    m_timer.stop();
    Step &step = m_steps[m_next];
    if (!step.repeats) {
        if (step.ready()) {
            qInfo("step %zu: %s", m_next + 1, qPrintable(step.what));
            step.act();
            ++m_next;
            m_waited = 0;
        } else if (++m_waited > kPatiencePolls) {
            Fail(QStringLiteral("step %1 never came: %2").arg(m_next + 1).arg(step.what));
        }
    } else if (step.ready()) {
        ++m_next;
        m_repeated = 0;
    } else if (m_repeated++ < step.limit) {
        step.act();
    } else {
        Fail(QStringLiteral("step %1 not reached after %2 tries: %3").arg(m_next + 1).arg(step.limit).arg(step.what));
    }
    if (!done() && !failed())
        m_timer.start();
}

}  // namespace testsupport
