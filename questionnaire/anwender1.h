// anwender1: asks for the name of the member whose questionnaire was just
// closed. The questionnaire window fills in the stored name, shows the dialog
// and takes whatever the field holds afterwards, however it was closed.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class Tanwender1frm : public QDialog {
    Q_OBJECT
public:
    explicit Tanwender1frm(QWidget *parent = nullptr);

    QLabel *Label3;
    QLineEdit *Edit1;  // room for typing 50; the record keeps the first 40 characters
    QPushButton *b_ok;
    QLabel *hintLabel;  // names a character the data file cannot hold

    // The hint for a character that was refused.
    static QString RefusedHint(const QString &character);

    void b_okClick();
    void ShowRefused(const QString &character);  // empty: nothing refused
    bool FormKeyPress(QKeyEvent *event);

private:
    // Swallows a key whose character the data file cannot hold, before the
    // field inserts it, and names the character.
    bool RefuseUnstorableKey(const QKeyEvent *event);
};
