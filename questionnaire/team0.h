// team0: Quillon's main window. Starts a new survey or continues a saved
// one, takes the team size, opens each member's questionnaire and saves the
// team with "B&eenden".
#pragma once

#include "teamglobal.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace team0 {
// True once the window may close without asking about quitting unsaved.
// Every activation clears it again.
extern bool quitConfirmed;

// Where the open dialog starts: the folder "orvane" in the user's home, or
// the home folder itself when there is none.
QString InitialFolder();
}  // namespace team0

class Tteam0frm : public QWidget {
    Q_OBJECT
public:
    explicit Tteam0frm(QWidget *parent = nullptr);
    ~Tteam0frm() override;

    QLabel *Label18;
    QLineEdit *Edit1;  // team size
    QPushButton *button1;
    QPushButton *button2;
    QPushButton *button3;
    QPushButton *BitBtn1;  // "B&eenden"
    QPushButton *BitBtn2;  // "Abbrechen"

    QPushButton *MemberButton(int member) const;  // 1..kMaxTeamSize
    // The file the save dialog proposes: "TEAM.dat", or the file loaded.
    QString SaveDialogFileName() const { return m_saveFileName; }

    void ShowMemberButtons();
    void OfferMemberButtons();
    void MarkMemberDone();
    void ShowAnsweredCount(int member);

    void FormCreate();
    void FormActivate();
    void Edit1Exit();
    bool FormKeyPress(QKeyEvent *event);
    void BitBtn1Click();
    void BitBtn2Click();
    bool FormCloseQuery();
    void Button1Click();
    void Button2Click();
    void Button3Click();

    // Started with a data file: the first activation continues that survey
    // as if "&Nein" had been answered and the file chosen.
    void ContinueAtStart(const QString &path) { m_startFile = path; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenMember(int member);
    void ContinueSavedSurvey();
    void ContinueSurveyFrom(const QString &path);
    bool LockForContinuing(const QString &path);
    bool LockForSaving(const QString &path, std::unique_ptr<teamGLOBAL::DataFileLock> *writeLock);
    void RunEdit1Exit();
    bool TeamSizeSettled();
    void EndProgram();

    std::array<QPushButton *, teamGLOBAL::kMaxTeamSize> m_memberButtons{};
    // The lock on the data file being continued, held until the program ends.
    std::unique_ptr<teamGLOBAL::DataFileLock> m_lock;
    QString m_saveFileName = QStringLiteral("TEAM.dat");
    QString m_startFile;
    bool m_inEdit1Exit = false;
    bool m_sizeLeftByClick = false;  // the size field is being left by a click on a control
    QString m_designTip;             // the member buttons' tooltip as designed
    int m_designButtonWidth = 0;
};
