// verrant: Verrant's main window. Opens a data file at start, asks whether
// the charts are to be saved as pictures, and offers one view button per
// member and one for the whole team.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class Tverrantfrm : public QWidget {
    Q_OBJECT
public:
    explicit Tverrantfrm(QWidget *parent = nullptr);

    QLabel *Label18 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button13 = nullptr;
    QPushButton *button_ende = nullptr;
    QPushButton *button_bericht = nullptr;  // "&Bericht…": the team report as PDF
    QLabel *Image1 = nullptr;
    QLabel *Label3 = nullptr;

    void FormActivate();
    void button_endeClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button13Click();
    // Saves the team report as PDF (save dialog), or prints it (Ctrl+P,
    // print dialog).
    void button_berichtClick();
    void PrintReport();

    // Started with a data file: the first activation opens it instead of
    // showing the open dialog; the graphics question follows as usual.
    void OpenAtStart(const QString &path) { m_startFile = path; }

private:
    void FormCreate();
    bool OpenTeamFile();
    // Opens the chart window for `member` (0 = whole team) and waits for it.
    void ShowView(int member, QPushButton *viewButton);

    // Where the focus goes on the next activation instead of Button1.
    QWidget *m_focusOnActivation = nullptr;
    QString m_startFile;
};
