// anwender1: asks for the name of the member whose questionnaire was just
// closed. The questionnaire window fills in the stored name, shows the dialog
// and takes whatever the field holds afterwards, however it was closed.
#pragma once

#include "nameinput.h"
#include "ui_anwender1.h"

#include <QDialog>

class QKeyEvent;

// The form's controls are the dialog's own members: Label3 the question,
// Edit1 the name, which holds only what the data file can (at most 40
// characters of cp1252), b_ok, and hintLabel, which says what was changed in
// the name until the dialog closes.
class Tanwender1frm : public QDialog, public Ui::anwender1frm {
    Q_OBJECT
public:
    // Asks for the name of member teamGLOBAL::currentMember.
    explicit Tanwender1frm(QWidget *parent = nullptr);

    void b_okClick();
    bool FormKeyPress(QKeyEvent *event);

    // What was changed, and says it below the field and to a screen reader.
    void NoteChanges(const QList<nameinput::Change> &changes);
    void NoteLimitReached();

private:
    // Puts the plain letters of a typed character the data file cannot hold
    // into the field in its place, or nothing, before the field sees it.
    bool ReplaceUnstorableKey(const QKeyEvent *event);
    void ShowNotes(bool somethingNew);

    nameinput::ChangeNotes m_notes;
};
