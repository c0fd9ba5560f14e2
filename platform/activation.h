// When a window of ours counts as "activated", and making sure it is.
//
// The windows run their activation handler (FormActivate) each time they
// become the active window from inside the program: when they first appear
// and again when one of their message boxes or child windows closes. Coming
// back from another program is not such an activation; otherwise the
// questionnaire would throw away a member's unsaved choices each time the
// member switched to another program and back.
//
// Without a window manager nobody hands the keyboard to a window that
// appears, or back to the window under a box that closes, so the watch asks
// for it. Should the window system still refuse (focus-stealing
// prevention), the handler runs once anyway a little later, so a window
// never sits there without its start-up work. When the refused activation
// does arrive after all, it is the one the handler already stood in for and
// does not run the handler a second time: the user may have begun working
// in the window by then.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace platform {

class ActivationWatch : public QObject {
    Q_OBJECT
public:
    // `onActivate` runs from the event loop, after the activation event has
    // been dealt with, so it may open modal boxes. It may be empty for a
    // window that only needs the keyboard back after a box.
    explicit ActivationWatch(QWidget *window, std::function<void()> onActivate = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ActivateUnlessBlocked();
    void RunHandler();

    QWidget *m_window;
    std::function<void()> m_onActivate;
    QTimer m_fallback;
    bool m_activatedFromInside = true;    // the first activation always counts
    bool m_stoodInForActivation = false;  // the fallback ran; its activation is still to come
};

}  // namespace platform
