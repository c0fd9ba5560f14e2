#include "answerlist.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QLineEdit>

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

AnswerList::AnswerList(QWidget *parent) : QComboBox(DescribedToScreenReaders(parent)) { }

QString AnswerList::NoAnswer() { return QStringLiteral("keine Antwort"); }

void AnswerList::focusInEvent(QFocusEvent *event)
{
    if (!SelectsOnFocus(event->reason())) {
        QComboBox::focusInEvent(event);
        return;
    }
    QFocusEvent withoutSelection(event->type(), Qt::OtherFocusReason);
    QComboBox::focusInEvent(&withoutSelection);
}

bool AnswerList::SelectsOnFocus(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace platform
