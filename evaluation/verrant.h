// verrant: Verrant's main window. Opens a data file at start (a file that
// holds no survey is said so and the open dialog comes back), asks whether
// the charts are to be saved as pictures, and offers one view button per
// member, with the member's name beside it, and one for the whole team.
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
    // Beside each member button: the member's stored name.
    QLabel *label_name1 = nullptr;
    QLabel *label_name2 = nullptr;
    QLabel *label_name3 = nullptr;
    QPushButton *button_ende = nullptr;
    QPushButton *button_bericht = nullptr;  // "&Bericht…": the team report as PDF
    QPushButton *button_drucken = nullptr;  // "&Drucken…": the team report on paper
    QLabel *Image1 = nullptr;
    QLabel *Label3 = nullptr;

    void FormActivate();
    void button_endeClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button13Click();
    // Asks which report (this team, several team files as one team, a
    // comparison with an earlier survey), saves it as PDF (save dialog) and
    // says where, offering to open it; or prints the team report
    // ("&Drucken…" or Ctrl+P, print dialog).
    void button_berichtClick();
    void PrintReport();

    // Started with a data file: the first activation opens it instead of
    // showing the open dialog; a file that cannot be used ends the program
    // as before, else the graphics question follows as usual.
    void OpenAtStart(const QString &path) { m_startFile = path; }

private:
    void FormCreate();
    bool OpenTeamFile();
    QString ChooseTeamFile();
    bool ReadTeamFile(const QString &path);
    void ShowMemberNames();
    void OpenReport(const QString &path);
    // Opens the chart window for `member` (0 = whole team) and waits for it.
    void ShowView(int member, QPushButton *viewButton);

    // Where the focus goes on the next activation instead of Button1.
    QWidget *m_focusOnActivation = nullptr;
    QString m_startFile;
};
