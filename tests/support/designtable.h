// A window's design as a table, one row per control, read back from the
// window: where each control sits, what it says and shows, whether it
// starts enabled; and the order Tab visits the controls in. The tests of
// both programs' windows check their designs through these.
#pragma once

#include <QMetaType>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

inline constexpr int kNoGlyph = -1;

// A control as the design gives it. Every member has an initializer, so a
// row names only what its control has beyond the defaults.
struct DesignedControl {
    QString name{};  // object name, unique in the window
    // On the window's page. An empty size: only the position is the
    // design's, the size follows the font.
    QRect geometry{};
    QString text{};  // the "text" property; empty for controls without one
    QString toolTip{};
    bool enabled = true;
    int glyph = kNoGlyph;  // a platform::Glyph; kNoGlyph: a button without a picture
    // A caption wider than the design's may grow the control to the left:
    // its right edge, top and height stay as designed.
    bool growsLeft = false;
};

// The difference between `window`'s control and its design, told for the
// first property that differs; empty when the control is as designed.
QString DesignDifference(const QWidget &window, const DesignedControl &design);

// A design table for QTest: the one column, then one row per control,
// named after it; CheckDesignRow checks the current row in `window`.
void AddDesignColumn();
void AddDesignRow(const DesignedControl &control);
void CheckDesignRow(const QWidget &window);

// The object names of the controls Tab visits, from `first` round to it.
QStringList TabOrder(QWidget *first);

}  // namespace testsupport

Q_DECLARE_METATYPE(testsupport::DesignedControl)
