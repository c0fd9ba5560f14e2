#include "buttonkeys.h"

#include "keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace verrant1 {

namespace {

bool IsPlainEnter(const QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void EnterPressesButtons(QWidget *window)
{
    new platform::KeyPreview(window, [window](QKeyEvent *event) {
        if (!IsPlainEnter(event))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(window->focusWidget());
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        button->click();
        return true;
    });
}

void FocusWithFrame(QWidget *control)
{
    control->setFocus(Qt::TabFocusReason);
    // Styles draw the frame once the window has seen keyboard navigation;
    // a control that had the focus already would not set this.
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

}  // namespace verrant1
