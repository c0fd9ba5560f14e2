// When a window of this program counts as "activated".
//
// The windows run their activation handler (FormActivate) each time they
// become the active window from inside the program: when they first appear
// and again when one of their message boxes or child windows closes. Coming
// back from another program is not such an activation; otherwise the
// questionnaire would throw away a member's unsaved choices each time the
// member switched to another program and back.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class ActivationWatch : public QObject {
    Q_OBJECT
public:
    // `onActivate` runs from the event loop, after the activation event has
    // been dealt with, so it may open modal boxes. It may be empty for a
    // window that only needs its focus back after a box.
    explicit ActivationWatch(QWidget *window, std::function<void()> onActivate = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ActivateWhenNothingIs();

    QWidget *m_window;
    std::function<void()> m_onActivate;
    bool m_activatedFromInside = true;  // the first activation always counts
};
