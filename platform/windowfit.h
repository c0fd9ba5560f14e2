// Windows wholly on the screen, title bar and borders included, on screens
// of any size: a window of fixed design size takes its design size where the
// screen has room, and less where it has not, its content scrolling.
//
// The window manager draws the frame; its size is known for certain only
// once the window has been framed. Before the window is mapped the frame is
// therefore taken from what is known already (the frame of an earlier window
// of the program, or the window manager's answer to the request for an
// estimate), else a typical title bar; once the window manager tells the
// real frame the window is fitted again.
//
// A Wayland client learns no work area (the whole output is all it is
// told: panels are not taken off) and cannot place its windows; an X11
// window manager that tells no frames leaves the same doubt. There a window
// that would not fit the output with its frame is shown maximised, so that
// the compositor fits it into the work area and its content scrolls.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QWidget;

namespace platform {

// Where a window's own area goes: as large as `wanted` allows while its
// frame fits in `available`, the frame centred on `centre` and then moved
// into `available`. Logical pixels.
QRect FittedClientRect(const QRect &available, const QSize &wanted, const QMargins &frame, const QPoint &centre);

// The frame expected around `window` before it is shown.
QMargins ExpectedFrame(QWidget *window);

// Whether the program runs as a Wayland client (Qt's Wayland platforms).
bool RunsOnWayland();

// Whether `wanted` with `frame` around it is larger than `output` in
// either direction.
bool ExceedsOutput(const QRect &output, const QSize &wanted, const QMargins &frame);

// Whether the desktop tells the program neither its work area nor the
// frames of its windows: Wayland, or an X11 window manager that does not
// tell frames.
bool WorkAreaUnknown();

// A window of fixed size: the design size, capped so that its frame fits the
// screen's available area, the frame centred on it; fitted again when the
// frame becomes known. Where the work area is unknown and the window would
// not fit the output, it is shown maximised instead.
void FixAndCentre(QWidget *window, const QSize &size);

// A dialog whose size its toolkit chooses (file and print dialogs): never
// larger than the output with its frame, wherever the compositor puts it.
void KeepWithinOutput(QWidget *dialog);

// A window the user may resize (the help): up to `wanted`, its frame
// centred over `over` (or on the screen), kept on the screen.
void FitResizableWindow(QWidget *window, const QSize &wanted, const QWidget *over);

// Fills `window` with a frameless scroll area whose page is at least
// `designSize`; scroll bars appear only where the window is smaller. The
// page is transparent, so the window's own background shows. Returns the
// page, the parent for the window's controls.
QWidget *MakeDesignPage(QWidget *window, const QSize &designSize);

// Fills a small dialog, whose form sizes itself, with one page edge to
// edge: the parent for the form's controls.
QWidget *MakeFormPage(QWidget *dialog);

// Where `area` of `widget` lies in its window, or an empty rectangle where a
// parent (the design page's scroll area) shows only part of it.
QRect AreaInWindow(const QWidget *widget, QRect area);

// The label before a field, right-aligned against it at its designed place
// and height, so the texts line up: where the font runs wider than the
// designed width, the label grows to the left rather than cut off its first
// letter.
void FitLabelBeforeField(QLabel *label);

}  // namespace platform
