// Notices when a window has been painted, the end point of the chart and
// start-up measures.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace bench {

// Watches every paint of the application. The first paint of a widget that
// `counts` accepts arms `done`, which then runs from the event loop with that
// widget once the paint has gone through, i.e. after the window's backing
// store was handed to the window system. `counts` is asked at the start of
// each paint, so it can demand that the content is complete (for example,
// the chart drawn).
class PaintWatch : public QObject {
public:
    using Predicate = std::function<bool(QWidget *)>;

    using Done = std::function<void(QWidget *painted)>;

    PaintWatch(Predicate counts, Done done);
    ~PaintWatch() override;

    bool fired() const { return m_fired; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Predicate m_counts;
    Done m_done;
    bool m_fired = false;
};

// Runs the event loop until `condition` holds or `timeoutMs` have passed;
// returns the condition's last answer.
bool WaitFor(const std::function<bool()> &condition, int timeoutMs);

}  // namespace bench
