#include "keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// Either Enter key, with no modifier but the keypad's own.
bool IsPlainEnter(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Clicks the button of `window` that has the focus, if one has; answers
// whether it did. A focused button takes Enter before the window's own
// handling, as on the toolkit the programs were designed on, and as screen
// reader users press buttons.
bool ClickFocusedButton(QWidget *window)
{
    auto *button = qobject_cast<QAbstractButton *>(window->focusWidget());
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

}  // namespace

KeyPreview::KeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    // Installed on the application so that keys reach the window before any
    // control, also inside the line edit of an editable drop-down list.
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Popups (an open drop-down list) and modal boxes are windows of their own.
    if (static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    return m_handler(static_cast<QKeyEvent *>(event));
}

bool EnterMovesFocus(QWidget *window, const QKeyEvent *event)
{
    if (!IsPlainEnter(event))
        return false;
    if (!ClickFocusedButton(window))
        MoveFocusOn(window);
    return true;
}

void MoveFocusOn(QWidget *window)
{
    // A Tab sent to the focused control takes exactly the path a real Tab takes.
    if (QWidget *focused = window->focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focused, &tab);
    }
}

void EnterPressesButtons(QWidget *window)
{
    new KeyPreview(window, [window](QKeyEvent *event) { return IsPlainEnter(event) && ClickFocusedButton(window); });
}

void FocusWithFrame(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
    // Styles draw the frame once the window has seen keyboard navigation;
    // a control that had the focus already would not set this.
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void FocusWithFrameLater(QWidget *control)
{
    QTimer::singleShot(0, control, [control] { FocusWithFrame(control); });
}

}  // namespace platform
