// The editable list a statement is answered with: how typing in it works,
// and what screen readers hear of it.
#pragma once

#include <QComboBox>

class QFocusEvent;
class QKeyEvent;

namespace platform {

// Qt's own description of an editable list gives its text as its name on
// this platform, so a screen reader would hear the answer instead of the
// statement. The answer lists describe themselves: name the statement (the
// list's accessible name), value the answer, or NoAnswer() while it holds
// none. (Qt asks for a description by class name, its own classes first.)
//
// Text can be typed, but only a choice counts (see Answer()). The typing
// rules all live in HandleKey() and CompleteTyped(): typing completes to an
// entry, Alt with a letter that no accelerator took types nothing, and a
// click on the text opens the list instead of placing a cursor. For entering
// answers from paper, the digit of an entry's position (1 for the first)
// chooses it and moves the focus on as Tab does; 0 or Delete clears the list,
// which keeps the focus.
class AnswerList : public QComboBox {
    Q_OBJECT
public:
    explicit AnswerList(QWidget *parent = nullptr);

    // What a screen reader says for a list that holds no answer, where it
    // would otherwise hear nothing, or the statement a second time.
    static QString NoAnswer();

    // The answer the list stands for, 0..count()-1, or -1 for none: the
    // entry chosen or completed last. Typed text that is no entry changes
    // nothing; a list whose text was deleted holds none, a deliberate clear.
    int Answer() const;

    // Typed text that is no entry is not kept: the list shows its answer
    // again. True when there was such text to drop.
    bool DropTypedText();

    // "„eher nichtelik“ ist keine Antwort, es bleibt „eher nicht“."
    static QString DroppedNotice(const QString &typed, const QString &kept);

signals:
    // Typed text was dropped on leaving the list; `notice` says so.
    void TypedTextDropped(const QString &notice);
    // A digit chose an answer, or 0 or Delete cleared the list, just before
    // the focus moves on, if it does: for saying what the list now holds,
    // which a screen reader says of the list with the focus only.
    void ChosenByKey();

protected:
    // A line edit selects all its text when Tab or a shortcut brings the
    // focus; a screen reader then says "Text unselected" and "<answer>
    // selected" before the statement, or instead of it when the user
    // presses on. The answer is the list's value, not text to overwrite:
    // the text field takes the focus as if it had been set by the program.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Keys come to the list and it hands them to its text field.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static bool SelectsOnFocus(Qt::FocusReason reason);
    bool HandleKey(const QKeyEvent *event);
    bool HandleFastEntry(const QKeyEvent *event);
    void Choose(int entry);
    void CompleteTyped(const QString &text);
    int EntryStartingWith(const QString &typed) const;

    bool m_typing = false;  // a printable key is being typed into the text
};

}  // namespace platform
