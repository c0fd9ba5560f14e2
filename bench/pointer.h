// Real pointer presses: the X server is told through its XTEST extension
// that the left button went down and up over a button, and delivers them as
// it delivers a user's, so the measured program handles press, repaint and
// release as it does for a user (QAbstractButton::click() skips them).
#pragma once

#include <cstdint>
#include <functional>

class QAbstractButton;
struct _XDisplay;

namespace bench {

class Pointer {
public:
    Pointer();
    ~Pointer();
    Pointer(const Pointer &) = delete;
    Pointer &operator=(const Pointer &) = delete;

    // False without an X server with the XTEST extension.
    bool ready() const { return m_display != nullptr; }

    // Moves the pointer to the middle of `button` and presses the left
    // button there. Once the button shows itself pressed and that paint has
    // gone out, the pointer button is released and `released` runs with the
    // moment of the release (NowNs), which is where the button acts, as a
    // user's click does. `released` gets 0 when the button never went down
    // (something covered it). Returns at once; the rest happens in the event
    // loop.
    using Released = std::function<void(std::int64_t releasedAt)>;
    void Click(QAbstractButton *button, Released released);

private:
    void Move(int x, int y);
    void Button(bool down);

    _XDisplay *m_display = nullptr;
};

}  // namespace bench
