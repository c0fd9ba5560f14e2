// What the programs ask of an X11 desktop's window manager directly, where
// Qt offers no way: the frame it puts around a window (_NET_FRAME_EXTENTS)
// and bringing another program's window to the front. Everything answers
// "unknown" or does nothing on other platforms (Wayland, offscreen, VNC).
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace platform {

// Brings the window of the process `pid` (its topmost, where it has several)
// to the front and gives it the keyboard. False when there is no such window
// or no X11 window manager to ask.
bool RaiseWindowOf(qint64 pid);

namespace x11 {

bool Available();

// Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRunning();

// Whether the window manager tells the frames it draws (_NET_FRAME_EXTENTS);
// some do not (XWayland's window manager in weston).
bool WindowManagerTellsFrames();

// The frame around a window in the screen's device pixels, once the window
// manager has set it.
std::optional<QMargins> FrameExtents(WId window);

// Asks the window manager which frame it will give a window not yet mapped
// and waits a little for the answer; nothing where it does not estimate.
std::optional<QMargins> RequestFrameEstimate(WId window);

// Whether a native event (of type `eventType`, as Qt hands it to native
// event filters) tells that the window manager set the frame of `window`.
bool IsFrameExtentsChange(const QByteArray &eventType, const void *message, WId window);

}  // namespace x11
}  // namespace platform
