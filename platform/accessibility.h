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

}  // namespace platform
