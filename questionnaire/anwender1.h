// anwender1: asks for the name of the member whose questionnaire was just
// closed. The questionnaire window fills in the stored name, shows the dialog
// and takes whatever the field holds afterwards, however it was closed.
#pragma once

#include "nameinput.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class Tanwender1frm : public QDialog {
    Q_OBJECT
public:
    // Asks for the name of member teamGLOBAL::currentMember.
    explicit Tanwender1frm(QWidget *parent = nullptr);

    QLabel *Label3;
    // Holds only what the data file can: at most 40 characters of cp1252.
    QLineEdit *Edit1;
    QPushButton *b_ok;
    // Says what was changed in the name, until the dialog closes.
    QLabel *hintLabel;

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
