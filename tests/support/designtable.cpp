/*
 * Compares live widgets with rows of a design table and words the first mismatch as text for the
 * test log. DesignDifference finds the control by object name, then checks place, text, tool tip,
 * enabled state and glyph in that order. For QTest, a data function calls AddDesignColumn before
 * any AddDesignRow, and CheckDesignRow then fetches the current row by the same column name.
 * TabOrder works apart from the table and walks the window's focus chain.
 */
#include "designtable.h"

#include "glyphs.h"

#include <QAbstractButton>
#include <QTest>
#include <QVariant>
#include <QWidget>

namespace testsupport {

namespace {

constexpr const char *kDesignColumn = "control";

QString Show(const QRect &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool SamePlace(const QRect &seen, const DesignedControl &design)
{
    const QRect &designed = design.geometry;
    // A size counts as empty as soon as its width or height is zero or less.
    if (designed.size().isEmpty())
        return seen.topLeft() == designed.topLeft();
    if (!design.growsLeft)
        return seen == designed;
    // QRect's right() is left + width - 1. Designed at x 100 and 50 wide, the edge is 149; a
    // control at x 80 and 70 wide also ends at 149 and passes, while a narrower one than designed
    // fails.
    return seen.right() == designed.right() && seen.top() == designed.top() && seen.height() == designed.height()
        && seen.width() >= designed.width();
}

// The glyph a control shows: a button's platform glyph, kNoGlyph for a
// button without a picture and for anything else.
int GlyphShown(const QWidget &control)
{
    const auto *button = qobject_cast<const QAbstractButton *>(&control);
    if (!button || button->icon().isNull())
        return kNoGlyph;
    return int(platform::GlyphOf(button));
}

QString Says(const QString &what, const QString &seen, const QString &designed)
{
    // One arg call with all three texts replaces the markers in a single pass, so a caption that
    // itself contains %3 is left intact.
    return QStringLiteral(" %1 \"%2\", designed \"%3\"").arg(what, seen, designed);
}

}  // namespace

QString DesignDifference(const QWidget &window, const DesignedControl &design)
{
    const QList<QWidget *> found = window.findChildren<QWidget *>(design.name);
    if (found.size() != 1)
        return design.name + QStringLiteral(" is there %1 times, designed once").arg(found.size());
    const QWidget &control = *found.first();
    if (!SamePlace(control.geometry(), design))
        return design.name + QStringLiteral(" at ") + Show(control.geometry()) + QStringLiteral(", designed at ")
            + Show(design.geometry);
    // A control without this property yields an invalid QVariant, which reads as an empty string
    // and so matches a design without text.
    const QString text = control.property("text").toString();
    if (text != design.text)
        return design.name + Says(QStringLiteral("says"), text, design.text);
    if (control.toolTip() != design.toolTip)
        return design.name + Says(QStringLiteral("tells"), control.toolTip(), design.toolTip);
    if (control.isEnabled() != design.enabled)
        return design.name
            + (design.enabled ? QStringLiteral(" disabled, designed enabled")
                              : QStringLiteral(" enabled, designed disabled"));
    if (GlyphShown(control) != design.glyph)
        return design.name + QStringLiteral(" shows glyph %1, designed %2").arg(GlyphShown(control)).arg(design.glyph);
    return {};
}

void AddDesignColumn() { QTest::addColumn<DesignedControl>(kDesignColumn); }

void AddDesignRow(const DesignedControl &control) { QTest::newRow(qPrintable(control.name)) << control; }

void CheckDesignRow(const QWidget &window)
{
    const auto design =
        *static_cast<const DesignedControl *>(QTest::qData(kDesignColumn, QMetaType::fromType<DesignedControl>().id()));
    const QString difference = DesignDifference(window, design);
    // A failure returns from this function only; the calling test function carries on after it.
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QStringList TabOrder(QWidget *first)
{
    // The focus chain is a ring, so the walk ends on coming back to `first`, which must not be
    // null.
    QStringList names;
    QWidget *control = first;
    do {
        // A control that hands its focus on to another (as a view's
        // viewport does) is no stop of its own.
        if ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy())
            names << control->objectName();
        control = control->nextInFocusChain();
    } while (control && control != first);
    return names;
}

}  // namespace testsupport
