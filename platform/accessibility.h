// What screen readers hear from our windows.
#pragma once

class QWidget;

namespace platform {

// Keeps a window that is being built quiet towards screen readers until it
// is shown: a window nobody can see has nothing to announce, yet filling
// its controls (texts, entries, answers) would send a message over the
// accessibility bus for each step, hundreds for a large form, and a screen
// reader works through all of them before it speaks again. The reader
// learns the window as it is once it appears. Events of other windows pass
// as ever. Call it first thing in the window's constructor.
void QuietUntilShown(QWidget *window);

// Shows a main window that is a plain widget to screen readers as what it
// is, an application window (a frame, named by its caption), so that their
// command for the window's title finds it; otherwise it would be a mere
// filler. Call it first thing in the window's constructor, before anything
// asks about the window.
void ExposeAsMainWindow(QWidget *window);

}  // namespace platform
