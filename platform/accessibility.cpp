#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

// The windows being built; the filter is installed only while there are any.
QList<QObject *> &QuietWindows()
{
    static QList<QObject *> windows;
    return windows;
}

QAccessible::UpdateHandler &PreviousHandler()
{
    static QAccessible::UpdateHandler previous = nullptr;
    return previous;
}

void FilterEvent(QAccessibleEvent *event);

void StopFiltering()
{
    QAccessible::installUpdateHandler(PreviousHandler());
    PreviousHandler() = nullptr;
}

void EndQuiet(QObject *window)
{
    QuietWindows().removeAll(window);
    if (QuietWindows().isEmpty())
        StopFiltering();
}

// The window being built that `object` belongs to, or nullptr. Its popups
// (an answer list's drop-down) are windows of their own, so the search
// follows parents across windows.
QObject *QuietWindowOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (QuietWindows().contains(o))
            return o;
    }
    return nullptr;
}

// Hands the event on as if no filter were installed.
void Forward(QAccessibleEvent *event)
{
    QAccessible::installUpdateHandler(PreviousHandler());
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&FilterEvent);
}

void FilterEvent(QAccessibleEvent *event)
{
    QObject *window = QuietWindowOf(event->object());
    if (!window) {
        Forward(event);
        return;
    }
    // Qt says the window is shown after all its controls: from here on the
    // reader may hear everything, starting with the window itself.
    if (event->type() == QAccessible::ObjectShow && event->object() == window) {
        EndQuiet(window);
        QAccessible::updateAccessibility(event);
    }
}

// Marks the widgets that ExposeAsMainWindow was called for.
constexpr char kMainWindowProperty[] = "quillonMainWindow";

QAccessibleInterface *MainWindowFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || !object->property(kMainWindowProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
}

}  // namespace

void ExposeAsMainWindow(QWidget *window)
{
    static const bool factoryInstalled = (QAccessible::installFactory(MainWindowFactory), true);
    Q_UNUSED(factoryInstalled);
    window->setProperty(kMainWindowProperty, true);
}

void QuietUntilShown(QWidget *window)
{
    if (QuietWindows().isEmpty())
        PreviousHandler() = QAccessible::installUpdateHandler(&FilterEvent);
    QuietWindows().append(window);
    QObject::connect(window, &QObject::destroyed, [window] {
        if (QuietWindows().contains(window))
            EndQuiet(window);
    });
}

}  // namespace platform
