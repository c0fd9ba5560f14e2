/*
 * Compares a live window with its design: DesignDifference checks one named control for presence,
 * place and caption and stops at the first difference, while TabOrder follows Qt's focus chain
 * from a given control.
 */
#include "designcheck.h"

#include <QVariant>
#include <QWidget>

namespace verranttest {

namespace {

QString Show(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool SamePlace(const QRect &seen, const QRect &design, bool mayGrowLeft)
{
    if (!mayGrowLeft)
        return seen == design;
    // A control designed at x 100 and 50 wide has right() 149; at x 90 and 60 wide it still ends
    // there and passes, while a narrower one fails.
    return seen.right() == design.right() && seen.top() == design.top() && seen.height() == design.height()
        && seen.width() >= design.width();
}

}  // namespace

QString DesignDifference(QWidget *window, const DesignedControl &design, bool mayGrowLeft)
{
    auto *control = window->findChild<QWidget *>(design.name);
    if (!control)
        return design.name + QStringLiteral(" is missing");
    if (!SamePlace(control->geometry(), design.geometry, mayGrowLeft))
        return design.name + QStringLiteral(" at ") + Show(control->geometry()) + QStringLiteral(", designed at ")
            + Show(design.geometry);
    const QString caption = control->property("text").toString();
    // An empty design caption skips this check; a control without a text property reads as an
    // empty string.
    if (!design.caption.isEmpty() && caption != design.caption)
        return design.name + QStringLiteral(" says \"%1\", designed \"%2\"").arg(caption, design.caption);
    return {};
}

QStringList TabOrder(QWidget *first)
{
    QStringList names;
    QWidget *control = first;
    // The focus chain is a ring, so the walk ends back at first, which is itself examined before
    // the first step.
    do {
        // A control that hands its focus on to another (as a view's
        // viewport does) is no stop of its own.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            names << control->objectName();
        control = control->nextInFocusChain();
    } while (control && control != first);
    return names;
}

}  // namespace verranttest
