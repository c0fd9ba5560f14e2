// Windows of a fixed design size on screens of any size: the window fits the
// screen and is centred on it, and its content scrolls where the window had
// to be made smaller than its design.
#pragma once

class QSize;
class QWidget;

namespace platform {

// Fixed-size window centred on the screen it will appear on: the design size,
// capped to the screen's available area, title bar and borders included.
void FixAndCentre(QWidget *window, const QSize &size);

// Fills `window` with a frameless scroll area whose page is at least
// `designSize`; scroll bars appear only where the window is smaller. The
// page is transparent, so the window's own background shows. Returns the
// page, the parent for the window's controls.
QWidget *MakeDesignPage(QWidget *window, const QSize &designSize);

}  // namespace platform
