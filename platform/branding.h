// Product logo, publisher footer and the fonts of the window designs.
#pragma once

#include <QFont>
#include <QImage>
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

}  // namespace platform
