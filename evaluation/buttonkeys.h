// Enter on a focused button presses it, in Verrant's windows (which have no
// Enter-as-Tab): the keyboard behaviour users of the classic desktop expect.
#pragma once

class QWidget;

namespace verrant1 {

// From now on Enter or the keypad's Enter, without other modifiers, clicks
// the button of `window` that has the keyboard focus. Other keys and other
// controls are left alone.
void EnterPressesButtons(QWidget *window);

}  // namespace verrant1
