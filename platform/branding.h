// Product logo, publisher footer and the fonts of the window designs.
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

class QLabel;
class QWidget;

namespace platform {

// The product logo, decoded from its JPEG (through libjpeg). Null when the
// JPEG reader is missing, which the start-up check reports.
QImage Logo();

// A picture control at `geometry` showing the logo scaled proportionally.
QLabel *MakeLogoLabel(const QRect &geometry, QWidget *parent);

// The one-line publisher footer, with the version.
QString FooterText();
QLabel *MakeFooterLabel(const QPoint &position, int pixelSize, QWidget *parent);

// "Arial" at a pixel size; fonts-liberation2 gives a metric-compatible face.
QFont ArialFont(int pixelSize, bool bold = false);
// The classic dialog face of the designs, with close substitutes.
QFont SansSerifFont(int pixelSize, bool bold = false);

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

// Fixed-size window centred on the screen it will appear on: the design size,
// capped to the screen's available area, title bar and borders included.
void FixAndCentre(QWidget *window, const QSize &size);

}  // namespace platform
