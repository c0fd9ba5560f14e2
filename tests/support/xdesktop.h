// The desktop as the X server and its window manager see it, read and
// driven from outside Qt: frames from _NET_FRAME_EXTENTS (xprop), window
// places from the server (xwininfo), real pointer and key events through
// XTest (xdotool). Everything is in the screen's device pixels.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace xdesktop {

// The area the window manager leaves to windows (_NET_WORKAREA), or the
// whole screen when it names none.
QRect WorkArea();

// The frame the window manager put around a top-level window, once it has
// told it (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<QMargins> FrameExtents(WId window);

// The window's own area on the screen, without the frame.
QRect ClientRect(WId window);

// The whole frame of a top-level window: its area and the frame around it.
// Empty while the window manager has not framed it.
QRect FrameRect(WId window);

// Where a widget is on the screen, in device pixels.
QRect ScreenRect(const QWidget *widget);
QRect ScreenRect(const QWidget *widget, const QRect &local);

// Real pointer and keyboard events, as a user makes them.
void Click(const QPoint &devicePoint);
void ClickCentre(const QWidget *widget);
// A click with a key held, as xdotool names it ("ctrl", "shift").
void ClickWith(const QString &key, const QPoint &devicePoint);
// The two halves of a click, for a click held as long as a person holds
// it: the program handles the press before the button comes up again.
void Press(const QPoint &devicePoint);
void Release();
void Type(const QString &text);
void Key(const QString &keys);

// A short description of a window's frame against the work area, for
// failure messages.
QString Describe(WId window);

}  // namespace xdesktop
