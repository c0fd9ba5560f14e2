// verrant: Verrant's main window. Opens a data file at start (a file that
// holds no survey is said so and the open dialog comes back), asks whether
// the charts are to be saved as pictures, and offers one view button per
// member, with the member's name beside it, and one for the whole team.
#pragma once

#include "ui_verrant.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;

// The form's controls are the window's own members: beside each member
// button (Button1..3; Button13 the whole team) label_name1..3 the member's
// stored name; button_bericht "&Bericht…", the team report as PDF;
// button_drucken "&Drucken…", the team report on paper; Image1 the logo and
// Label3 the footer, which the constructor puts in the form's places.
class Tverrantfrm : public QWidget, public Ui::verrantPage {
    Q_OBJECT
public:
    explicit Tverrantfrm(QWidget *parent = nullptr);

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

    // "Namen &ausblenden": every window, picture, report and table of the
    // run names the members "Teammitglied 1..n" only, for a debriefing
    // where individual results stay private; the team is read anew with or
    // without its names.
    QCheckBox *namesHiddenBox = nullptr;
    static QRect NamesHiddenPlace();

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
    void ShowTeamFile();
    void HideNames(bool hidden);
    void OpenReport(const QString &path);
    // Opens the chart window for `member` (0 = whole team) and waits for it.
    void ShowView(int member, QPushButton *viewButton);

    // Where the focus goes on the next activation instead of Button1.
    QWidget *m_focusOnActivation = nullptr;
    QString m_startFile;
};
