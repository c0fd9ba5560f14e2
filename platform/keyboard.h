// Key preview for a window: the window sees every key press of its controls
// before they do, like a form with key preview switched on.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // `handler` gets each key press aimed at a control of `window` and
    // answers whether it swallowed it. The preview lives as long as the window.
    KeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<bool(QKeyEvent *)> m_handler;
};

// Enter-as-Tab: for Enter (either key, no modifier) moves the focus of
// `window` to the next control in tab order, exactly as Tab would, and
// answers true; any other key answers false.
bool EnterMovesFocus(QWidget *window, const QKeyEvent *event);

}  // namespace platform
