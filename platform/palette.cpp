#include "palette.h"

#include "branding.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace platform {

QPalette DesignPalette()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor buttonFace(0xf0, 0xf0, 0xf0);
    // 5.7:1 on white, 5:1 on the button face.
    const QColor greyedText(0x66, 0x66, 0x66);

    // Dialogs keep the platform's button face; the white designs paint
    // themselves in the base colour (PaintWhite).
    QPalette palette(black, buttonFace, white, QColor(0xa0, 0xa0, 0xa0), QColor(0xa0, 0xa0, 0xa0), black, white, white,
                     buttonFace);
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3));
    palette.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf5, 0xf5));
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x5a, 0xb4));  // white on it: 7:1
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, greyedText);
    palette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xee));
    palette.setColor(QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));

    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyedText);
    palette.setColor(QPalette::Disabled, QPalette::Base, buttonFace);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xe3, 0xe3, 0xe3));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, greyedText);
    return palette;
}

namespace {

// Before the event loop runs, Qt keeps a new application palette from the
// widgets that exist already (the main window under construction), so they
// would keep the desktop's colours; they are told here as Qt tells them later.
void TellWidgetsOfNewPalette()
{
    QEvent change(QEvent::ApplicationPaletteChange);
    for (QWidget *widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &change);
}

}  // namespace

void UseDesignPalette()
{
    static const QPalette design = DesignPalette();
    // Set only when a role of the design differs: each setPalette reaches
    // every widget, and roles the design leaves alone may differ for good.
    const QPalette current = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (design.isBrushSet(g, r) && current.brush(g, r) != design.brush(g, r)) {
                QApplication::setPalette(design);
                TellWidgetsOfNewPalette();
                return;
            }
        }
    }
}

void UseDesignLook(QWidget *window)
{
    UseDesignPalette();
    window->setFont(SansSerifFont(11));
    PaintWhite(window);
}

void PaintWhite(QWidget *widget)
{
    // White is the design palette's base colour; its children inherit the
    // role and draw their text in the colour that belongs to it. A palette
    // of the widget's own would hide a dark desktop palette behind white
    // without changing the text colours.
    UseDesignPalette();
    widget->setBackgroundRole(QPalette::Base);
    widget->setAutoFillBackground(true);
}

}  // namespace platform
