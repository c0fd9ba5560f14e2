// Keyboard behaviour of Verrant's windows: Enter on a focused button
// presses it (there is no Enter-as-Tab here), and the focus the window sets
// itself is visible at once.
#pragma once

class QWidget;

namespace verrant1 {

// From now on Enter or the keypad's Enter, without other modifiers, clicks
// the button of `window` that has the keyboard focus. Other keys and other
// controls are left alone.
void EnterPressesButtons(QWidget *window);

// Gives `control` the keyboard focus with its focus frame showing at once,
// as after a Tab, also when it had the focus already.
void FocusWithFrame(QWidget *control);

}  // namespace verrant1
