#include "activation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

ActivationWatch::ActivationWatch(QWidget *window, std::function<void()> onActivate)
    : QObject(window), m_window(window), m_onActivate(std::move(onActivate))
{
    window->installEventFilter(this);
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowUnblocked:
        // Without a window manager nobody hands the keyboard to a window that
        // appears, or back to the window under a message box that closes;
        // the X server leaves it with the desktop. Ask for it ourselves, once
        // the show or the closing box has gone through.
        QTimer::singleShot(0, this, &ActivationWatch::ActivateWhenNothingIs);
        break;
    case QEvent::WindowDeactivate:
        // Whoever takes over tells where the user went: a box or child window
        // of ours, or (nothing active here) another program.
        m_activatedFromInside = QApplication::activeWindow() != nullptr;
        break;
    case QEvent::WindowActivate:
        if (m_activatedFromInside && m_onActivate)
            QTimer::singleShot(0, this, [this] {
                if (m_window->isVisible())
                    m_onActivate();
            });
        break;
    default:
        break;
    }
    return false;
}

void ActivationWatch::ActivateWhenNothingIs()
{
    if (!m_window->isVisible() || QApplication::activeWindow())
        return;
    // A window that a modal box still blocks must leave the keyboard to it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_window)
        return;
    m_window->activateWindow();
}
