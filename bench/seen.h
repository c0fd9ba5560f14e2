// Notices the moment a window is on the screen as a user sees it, the end
// point of the chart measures. Program and baselines use the same moment.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QWidget;

namespace bench {

// The window counts as seen once all of this has happened:
//   - a widget in it was painted with its content complete (`complete`
//     decides, asked at the start of each paint);
//   - the window system has exposed the window (mapped and visible);
//   - the paint, or the expose after it, has been flushed to the window
//     system, i.e. the event that carried it has been handled;
//   - the X server has handled everything sent so far (one round trip), so
//     the pixels are in the server's frame buffer.
// `done` then runs once from the event loop with the window and the moment
// (NowNs) it was seen.
class SeenWatch : public QObject {
public:
    using Predicate = std::function<bool(QWidget *painted)>;
    using Done = std::function<void(QWidget *window, std::int64_t seenAt)>;

    SeenWatch(Predicate complete, Done done);
    ~SeenWatch() override;

    bool fired() const { return m_fired; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FireAfterThisEvent();

    Predicate m_complete;
    Done m_done;
    QPointer<QWidget> m_window;  // the window whose content is complete
    bool m_fired = false;
};

// Waits until the X server has handled every request this process has sent
// so far (nothing on other window systems).
void XRoundTrip();

}  // namespace bench
