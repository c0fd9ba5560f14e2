// The designed content of a window on a page that scrolls when the window
// is smaller than its design, as on a small or scaled screen.
#pragma once

class QScrollArea;
class QSize;
class QWidget;

namespace platform {

// Fills `window` with a frameless scroll area whose page is at least
// `designSize`; scroll bars appear only where the window is smaller. The
// page is transparent, so the window's own background shows. Returns the
// page, the parent for the window's controls.
QWidget *MakeDesignPage(QWidget *window, const QSize &designSize);

}  // namespace platform
