// The colours of the window designs and the look the windows share.
#pragma once

#include <QPalette>

class QWidget;

namespace platform {

// The colours of the designs: dark text on white pages and fields and on the
// light grey of buttons and dialogs, greyed but still readable when
// disabled. Complete, so that no desktop palette (a dark theme) shows through.
QPalette DesignPalette();
// Makes DesignPalette the application's palette, once for all windows and
// Qt's own dialogs; windows do not set palettes of their own.
void UseDesignPalette();

// The look all main and chart windows share: the design palette, white
// background, the classic dialog face at 11 px.
void UseDesignLook(QWidget *window);
// A white background (the palette's base colour) for a window or a page
// inside one.
void PaintWhite(QWidget *widget);

}  // namespace platform
