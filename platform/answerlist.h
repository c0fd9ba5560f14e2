// The editable list a statement is answered with, and what screen readers
// hear of it.
#pragma once

#include <QComboBox>

class QFocusEvent;

namespace platform {

// Qt's own description of an editable list gives its text as its name on
// this platform, so a screen reader would hear the answer instead of the
// statement. The answer lists are a class of their own only so that they
// can describe themselves: name the statement (the list's accessible
// name), value the answer, or NoAnswer() while it holds none. (Qt asks for
// a description by class name, its own classes first.)
class AnswerList : public QComboBox {
    Q_OBJECT
public:
    explicit AnswerList(QWidget *parent = nullptr);

    // What a screen reader says for a list that holds no answer, where it
    // would otherwise hear nothing, or the statement a second time.
    static QString NoAnswer();

protected:
    // A line edit selects all its text when Tab or a shortcut brings the
    // focus; a screen reader then says "Text unselected" and "<answer>
    // selected" before the statement, or instead of it when the user
    // presses on. The answer is the list's value, not text to overwrite:
    // the text field takes the focus as if it had been set by the program.
    void focusInEvent(QFocusEvent *event) override;

private:
    static bool SelectsOnFocus(Qt::FocusReason reason);
};

}  // namespace platform
