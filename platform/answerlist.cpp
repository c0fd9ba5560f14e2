#include "answerlist.h"

#include "keyboard.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace platform {

namespace {

class AnswerListAccessible : public QAccessibleWidget {
public:
    explicit AnswerListAccessible(QWidget *list) : QAccessibleWidget(list, QAccessible::ComboBox) { }

    QString text(QAccessible::Text t) const override
    {
        const auto *list = static_cast<const QComboBox *>(widget());
        switch (t) {
        case QAccessible::Name:
            return list->accessibleName();
        case QAccessible::Value:
            return list->currentText().isEmpty() ? AnswerList::NoAnswer() : list->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // As Qt's own editable list: the drop-down list first, then the text
    // field. The drop-down is a window of its own, so a plain widget's
    // description would leave it out, and a reader would not announce it
    // when it opens.
    int childCount() const override { return 2; }

    QAccessibleInterface *child(int index) const override
    {
        const auto *list = static_cast<const QComboBox *>(widget());
        switch (index) {
        case kDropDown:
            return QAccessible::queryAccessibleInterface(list->view());
        case kTextField:
            return QAccessible::queryAccessibleInterface(list->lineEdit());
        default:
            return nullptr;
        }
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *list = static_cast<const QComboBox *>(widget());
        if (child->object() == list->view())
            return kDropDown;
        if (child->object() == list->lineEdit())
            return kTextField;
        return -1;
    }

private:
    static constexpr int kDropDown = 0;
    static constexpr int kTextField = 1;
};

QAccessibleInterface *AnswerListFactory(const QString &, QObject *object)
{
    if (auto *list = qobject_cast<AnswerList *>(object))
        return new AnswerListAccessible(list);
    return nullptr;
}

// Installs the description once, before the first list exists: Qt keeps
// the description it gave an object first, so the factory must be there
// before anything can ask about a list.
QWidget *DescribedToScreenReaders(QWidget *parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(AnswerListFactory), true);
    Q_UNUSED(factoryInstalled);
    return parent;
}

}  // namespace

AnswerList::AnswerList(QWidget *parent) : QComboBox(DescribedToScreenReaders(parent))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion is this list's own (CompleteTyped): Qt's completer would
    // complete on deleting as well, and know nothing of the answer kept.
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AnswerList::CompleteTyped);
}

QString AnswerList::NoAnswer() { return QStringLiteral("keine Antwort"); }

int AnswerList::Answer() const { return lineEdit()->text().isEmpty() ? -1 : currentIndex(); }

bool AnswerList::DropTypedText()
{
    const QString typed = lineEdit()->text();
    if (typed.isEmpty() || findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return false;
    const int kept = currentIndex();
    setEditText(kept >= 0 ? itemText(kept) : QString());
    emit TypedTextDropped(DroppedNotice(typed, currentText()));
    return true;
}

QString AnswerList::DroppedNotice(const QString &typed, const QString &kept)
{
    const QString dropped = QStringLiteral("„%1“ ist keine Antwort").arg(typed);
    return kept.isEmpty() ? dropped + QStringLiteral(", die Aussage bleibt offen.")
                          : dropped + QStringLiteral(", es bleibt „%1“.").arg(kept);
}

// Each printable key typed at the end of the text completes it to the first
// entry it starts, the rest selected so that the next key types over it; a
// completed entry is the list's answer. Backspace completes nothing. Text
// deleted whole clears the answer; other text leaves it as it was.
void AnswerList::CompleteTyped(const QString &text)
{
    if (text.isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    const bool typedAtEnd = m_typing && lineEdit()->cursorPosition() == text.size();
    const int entry = typedAtEnd ? EntryStartingWith(text) : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry < 0)
        return;
    setCurrentIndex(entry);
    setEditText(itemText(entry));
    lineEdit()->setSelection(int(itemText(entry).size()), int(text.size() - itemText(entry).size()));
}

int AnswerList::EntryStartingWith(const QString &typed) const
{
    for (int entry = 0; entry < count(); ++entry)
        if (itemText(entry).startsWith(typed, Qt::CaseInsensitive))
            return entry;
    return -1;
}

// The typing rules, in one place.
bool AnswerList::HandleKey(const QKeyEvent *event)
{
    if (HandleFastEntry(event))
        return true;
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint();
    // Alt with a letter reaches the text only when no accelerator took it:
    // it is a missed shortcut, not a letter to type.
    if (printable && (event->modifiers() & Qt::AltModifier))
        return true;
    m_typing = printable;
    return false;
}

// Fast entry from paper, where the boxes are headed by the entries'
// positions: the digit of an entry's position chooses it and moves on to the
// next statement, 0 or Delete clears the list and stays. No entry holds a
// digit, so a digit is never part of text being typed. Shift is allowed for
// the layouts whose digits need it; with Ctrl, Alt or Meta a key is no entry.
bool AnswerList::HandleFastEntry(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->key() == Qt::Key_Delete || event->text() == QLatin1String("0")) {
        Choose(-1);
        emit ChosenByKey();
        return true;
    }
    const int entry = event->text().size() == 1 ? event->text().at(0).digitValue() - 1 : -1;
    if (entry < 0 || entry >= count())
        return false;
    Choose(entry);
    emit ChosenByKey();
    MoveFocusOn(window());
    return true;
}

// `entry` becomes the answer and the list shows it, or shows nothing for -1.
void AnswerList::Choose(int entry)
{
    m_typing = false;
    setCurrentIndex(entry);
    setEditText(entry >= 0 ? itemText(entry) : QString());
}

bool AnswerList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lineEdit())
        return QComboBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleKey(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyRelease:
        m_typing = false;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // The text is a choice to make, not a place for a cursor. The list
        // opens as the button comes up: opened on the press, it would take
        // the release for a choice of the entry under the pointer.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        if (event->type() == QEvent::MouseButtonRelease) {
            setFocus(Qt::MouseFocusReason);
            showPopup();
        }
        return true;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            DropTypedText();
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(watched, event);
}

void AnswerList::keyPressEvent(QKeyEvent *event)
{
    if (HandleKey(event))
        return;
    QComboBox::keyPressEvent(event);
}

void AnswerList::keyReleaseEvent(QKeyEvent *event)
{
    m_typing = false;
    QComboBox::keyReleaseEvent(event);
}

void AnswerList::focusInEvent(QFocusEvent *event)
{
    if (!SelectsOnFocus(event->reason())) {
        QComboBox::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
    QComboBox::focusInEvent(&withoutSelection);
}

// Opening the list's own popup is no leaving.
void AnswerList::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        DropTypedText();
    QComboBox::focusOutEvent(event);
}

bool AnswerList::SelectsOnFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace platform
