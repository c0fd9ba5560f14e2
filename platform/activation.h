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
//
// A Wayland compositor activates a new window, if at all, as it maps it,
// which is when the window's first frame arrives; one that does not
// (focus-stealing prevention, no seat) will not later either. There the
// handler stands in at the first frame unless the window is active by then,
// and an activation that follows is the one it stood in for. An X11 window
// manager may activate a window a while after mapping it, so there the
// handler waits for the activation.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace platform {

class ActivationWatch : public QObject {
    Q_OBJECT
public:
    enum class Run {
        // From the event loop, after the activation event has been dealt
        // with, so the handler may open modal boxes.
        AfterActivation,
        // Within the activation event, before any key or click that came
        // after it: for a handler that opens no box and sets up what the
        // user works on, so that a key pressed the moment the window comes
        // is not undone by the handler running after it.
        WithinActivation,
    };

    // `onActivate` may be empty for a window that only needs the keyboard
    // back after a box.
    explicit ActivationWatch(QWidget *window, std::function<void()> onActivate = {}, Run run = Run::AfterActivation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ActivateUnlessBlocked();
    void RunHandler();
    void StandInForActivation();
    void WatchFirstFrame();
    void StandInUnlessActive();

    QWidget *m_window;
    std::function<void()> m_onActivate;
    Run m_run;
    QTimer m_fallback;
    bool m_activatedFromInside = true;    // the first activation always counts
    bool m_stoodInForActivation = false;  // the fallback ran; its activation is still to come
    bool m_awaitingFirstFrame = false;    // shown, not yet exposed, where the first frame decides
};

}  // namespace platform
