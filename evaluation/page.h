// The design's controls on a page of the design size, shown in a scroll
// area that fills the window: on a screen too small for the design the
// window is capped to the screen and the page scrolls.
#pragma once

class QSize;
class QWidget;

namespace verrant1 {

// Lays out `window` with a frameless scroll area and returns the white page
// inside it, `designSize` large, on which the window places its controls.
QWidget *MakeScrollablePage(QWidget *window, const QSize &designSize);

}  // namespace verrant1
