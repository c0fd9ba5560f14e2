#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QTimer>
#include <QVariant>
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

// How long an announcement stands in its place: long enough to be read on
// the screen too, short enough not to hide the place for long.
constexpr int kAnnouncementShownMs = 4000;

// The role ReadAsParagraph or ReadAsNotification gave a label.
constexpr char kLabelRoleProperty[] = "quillonLabelRole";

// A label in another role, named by its text.
class RoleLabelAccessible : public QAccessibleWidget {
public:
    RoleLabelAccessible(QLabel *label, QAccessible::Role role) : QAccessibleWidget(label, role) { }

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const QLabel *>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *LabelRoleFactory(const QString &, QObject *object)
{
    auto *label = qobject_cast<QLabel *>(object);
    const QVariant role = label ? label->property(kLabelRoleProperty) : QVariant();
    if (!role.isValid())
        return nullptr;
    return new RoleLabelAccessible(label, QAccessible::Role(role.toInt()));
}

void GiveLabelRole(QLabel *label, QAccessible::Role role)
{
    static const bool factoryInstalled = (QAccessible::installFactory(LabelRoleFactory), true);
    Q_UNUSED(factoryInstalled);
    label->setProperty(kLabelRoleProperty, int(role));
    // A description Qt made of the label before (as a plain label) would
    // stay in use: it is dropped, the next question gets the new role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(label); made && made->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// An absolute path, said as its file and the folder that holds it
// ("TEAM.dat im Ordner Workshop") instead of mark by mark. A mark that ends
// the sentence after the path is not part of the file's name.
QString PathsInWords(QString text)
{
    static const QRegularExpression path(
        QStringLiteral("(?<![\\w.])(?:/[^/\\s]+)*/([^/\\s]+)/([^/\\s]*[^/\\s.,;:!?)])"));
    return text.replace(path, QStringLiteral("\\2 im Ordner \\1"));
}

// A date and a time as they are spoken: "18.12.2026 05:28" is "18. Dezember
// 2026 5 Uhr 28", where a reader would name the points and the colon.
QString DatesInWords(QString text)
{
    static const QRegularExpression date(QStringLiteral("\\b(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\b"));
    static const QRegularExpression time(QStringLiteral("\\b(\\d{1,2}):(\\d{2})\\b"));
    static const QLocale german(QLocale::German, QLocale::Germany);
    for (QRegularExpressionMatch found = date.match(text); found.hasMatch(); found = date.match(text)) {
        const int month = found.captured(2).toInt();
        const QString said =
            QStringLiteral("%1. %2 %3").arg(found.captured(1).toInt()).arg(german.monthName(month), found.captured(3));
        text.replace(found.capturedStart(), found.capturedLength(), said);
    }
    for (QRegularExpressionMatch found = time.match(text); found.hasMatch(); found = time.match(text))
        text.replace(found.capturedStart(), found.capturedLength(),
                     QStringLiteral("%1 Uhr %2").arg(found.captured(1).toInt()).arg(found.captured(2)));
    return text;
}

}  // namespace

QString ForSpeech(const QString &text)
{
    static const QRegularExpression numberRange(QStringLiteral("(\\d)\\s*–\\s*(\\d)"));
    // Colons and semicolons before a space, and dashes standing alone (an
    // en dash, or a hyphen as a list's bullet: "- eher nicht"), however
    // many follow each other.
    static const QRegularExpression pauseMarks(QStringLiteral("(?:\\s*(?:[;:]|(?<!\\S)[–-])(?=\\s))+\\s*"));
    // Before a mark that ends the phrase anyway, the closing pause is left out.
    static const QRegularExpression bracketsBeforeMark(QStringLiteral("\\s*\\(([^()]*)\\)(?=[.,;:?!])"));
    static const QRegularExpression brackets(QStringLiteral("\\s*\\(([^()]*)\\)"));
    // Quotation marks only set a word apart, which the reader's voice cannot
    // show; said, they are names ("Anführungszeichen unten").
    static const QRegularExpression quotes(QStringLiteral("[\"„“”‚‘«»]"));
    static const QRegularExpression leadingPause(QStringLiteral("^, "));
    QString said = DatesInWords(PathsInWords(text));
    said.remove(quotes);
    said.replace(bracketsBeforeMark, QStringLiteral(", \\1"));
    said.replace(brackets, QStringLiteral(", \\1,"));
    said.replace(numberRange, QStringLiteral("\\1 bis \\2"));
    said.replace(pauseMarks, QStringLiteral(", "));
    said.remove(leadingPause);
    return said;
}

void ReadAsParagraph(QLabel *label) { GiveLabelRole(label, QAccessible::Paragraph); }

void ReadAsNotification(QLabel *label) { GiveLabelRole(label, QAccessible::Notification); }

void Announce(QLabel *place, const QString &text)
{
    auto *note = new QLabel(place->parentWidget());
    note->setObjectName(QStringLiteral("announcement"));
    note->setFont(place->font());
    note->setGeometry(place->geometry());
    note->setText(text);
    note->setAccessibleName(ForSpeech(text));
    ReadAsNotification(note);
    const bool placeShown = !place->isHidden();
    place->hide();
    note->show();
    QTimer::singleShot(kAnnouncementShownMs, note, [note, place, placeShown] {
        place->setVisible(placeShown);
        note->deleteLater();
    });
}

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
