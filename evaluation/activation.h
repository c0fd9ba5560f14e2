// Runs a window's activation handler each time the window becomes the
// active window, and makes sure the first one comes.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Each activation queues `handler`, so it runs after the window system has
// finished activating the window (the handler may open modal boxes).
//
// When the window is shown it asks to be activated: on an X server without
// a window manager nobody else would, and the start-up work that hangs on
// the first activation would never run. Should the window system still
// refuse (focus-stealing prevention), the handler runs once anyway a little
// later, so the window never sits there without its start-up.
class ActivationTrigger : public QObject {
    Q_OBJECT
public:
    ActivationTrigger(QWidget *window, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_handler;
    QTimer m_fallback;
};
