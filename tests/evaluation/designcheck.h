// Reading a window's design back: where its controls are, what they say,
// and the order Tab visits them in.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace verranttest {

// A control as the design gives it: its object name, geometry on the
// window's page and caption (empty for controls without one).
struct DesignedControl {
    QString name;
    QRect geometry;
    QString caption;
};

// Compares `window`'s control with the design; the first difference, or an
// empty string. A control whose caption needs more room than the design's
// may grow to the left, its right edge where the design has it.
QString DesignDifference(QWidget *window, const DesignedControl &design, bool mayGrowLeft = false);

// The object names of the controls Tab visits, from `first` round to it.
QStringList TabOrder(QWidget *first);

}  // namespace verranttest
