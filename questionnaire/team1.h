// team1: one member answers the 32 statements. The main window opens it for
// the member in teamGLOBAL::currentMember. Closing it in any way but
// "Abbrechen" takes the answers over, marks the member done and asks for the
// member's name; with statements still open it asks first. "Abbrechen" and
// Escape ask before they throw away choices made in this opening.
#pragma once

#include "teamglobal.h"
#include "ui_team1.h"

#include <QDialog>

#include <QList>

#include <array>

class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QScrollArea;
class QShowEvent;

namespace team1 {
// True once the open window's answers were taken over or thrown away, so that
// closing it does not take them over (again).
extern bool answersHandled;
}  // namespace team1

// The form's controls are the window's own members: BitBtn1 "Alles
// beantwortet", BitBtn2 "Abbrechen", and beside the lower statements, left
// of their lists, the completeness panel: whose questionnaire this is
// (memberLabel), how many statements are answered (answeredLabel) and which
// are still open (openLabel), and a button (Alt+O, nextOpenButton) that goes
// to the next open one, with noticeLabel "Keine offene Aussage" shown when
// it finds nothing to go to. None of the panel takes the focus, so Tab and
// Enter walk the lists and buttons as before.
class Tteam1frm : public QDialog, public Ui::team1frm {
    Q_OBJECT
public:
    explicit Tteam1frm(QWidget *parent = nullptr);

    // ComboBox(k) edits answer[k] of the member, k = slot 1..32.
    QComboBox *ComboBox(int slot) const;
    // The answer a list stands for: its last choice (typed text that is no
    // entry changes nothing), or -1 for a list that holds none.
    static int AnswerOf(const QComboBox *list);
    // Whether the lists hold other answers than when this opening began.
    bool ChoicesChanged() const;

    // The whole page scrolls in it, the form and the statement rows.
    QScrollArea *scrollArea;
    // The answers the lists hold now, in slot order.
    QList<int> ShownAnswers() const;
    // Moves the focus to the next list without an answer after the focused
    // one, in statement order, wrapping round; scrolls it into view.
    void GoToNextOpen();
    // The same from the top: the first statement without an answer.
    void GoToFirstOpen();

    void FormCreate();
    void FormActivate();
    void FormClose();
    bool FormKeyPress(QKeyEvent *event);
    void BitBtn1Click();
    void BitBtn2Click();

    // Escape means "Abbrechen".
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SizeLists();
    void ShowStoredAnswers();
    void SetUpButtons();
    void SetUpCompletenessPanel();
    void ShowWhoseQuestionnaire();
    void ShowCompleteness();
    void ScrollIntoView(QWidget *list);
    void GoToOpenAfter(int from);
    teamGLOBAL::TTeamMember ShownRecord() const;
    // Asks before answers with statements open are taken over; false when
    // the member goes back to answer them.
    bool MayTakeOver();
    // Asks before the choices of this opening are thrown away; false when
    // the member goes back to the questionnaire.
    bool MayDiscard();
    void ShowTypingNotice(const QString &notice);
    void ShowChosenByKey(int number);

    // Where the focus goes back to once this window's own question was
    // answered "&Nein": the choices of this opening stay either way.
    enum class Back { NotAsked, ToFirstOpen, WhereItWas };

    std::array<QComboBox *, teamGLOBAL::kSlots> m_lists{};  // by answer slot
    QList<int> m_answersAtOpening;                          // as shown when the stored answers came in
    Back m_backFromQuestion = Back::NotAsked;
    bool m_fillingLists = false;  // the stored answers are coming in: completeness waits for all
};
