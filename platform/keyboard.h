// Keyboard behaviour of the windows: key preview (the window sees every key
// press of its controls before they do), Enter-as-Tab, Enter pressing the
// focused button, and a focus that shows its frame at once.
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
// answers true; any other key answers false. Only a focused button takes
// Enter itself: it is pressed.
bool EnterMovesFocus(QWidget *window, const QKeyEvent *event);

// Moves the focus of `window` on to the next control in tab order, along
// exactly the path a real Tab takes (a scroll area brings it into view).
void MoveFocusOn(QWidget *window);

// From now on Enter or the keypad's Enter, without other modifiers, clicks
// the button of `window` that has the keyboard focus. Other keys and other
// controls are left alone.
void EnterPressesButtons(QWidget *window);

// Gives `control` the keyboard focus with its focus frame showing at once,
// as after a Tab, also when it had the focus already.
void FocusWithFrame(QWidget *control);

// FocusWithFrame once the event being handled is done. For a focus that a
// handler moves while another move of the focus is under way (the handler
// of a field being left), which would otherwise finish after it: the
// control would have the focus, yet screen readers would be told of the
// control the first move was heading for.
void FocusWithFrameLater(QWidget *control);

}  // namespace platform
