// A child window of a program's main window: shown modally, freed once the
// user has closed it.
#pragma once

#include <memory>

class QDialog;

namespace platform {

// Shows `window` modally until it closes, then frees it together with what
// was drawn for it alone, so that opening and closing child windows over a
// long session does not make the program grow.
void ShowModalAndFree(std::unique_ptr<QDialog> window);

}  // namespace platform
