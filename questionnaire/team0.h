// team0: Quillon's main window. Starts a new survey or continues a saved
// one, takes the team size, opens each member's questionnaire and saves the
// team with "B&eenden".
#pragma once

#include "recovery.h"
#include "teamglobal.h"
#include "ui_team0.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace team0 {
// True once the window may close without asking about quitting unsaved.
// Every activation clears it again.
extern bool quitConfirmed;
}  // namespace team0

// The form's controls (Edit1 the team size, BitBtn1 "B&eenden", BitBtn2
// "Abbrechen", button_fragebogen the questionnaire on paper, FileLabel the
// data file the survey belongs to once there is one, NameLabel1..3 the names
// beside the member buttons, SizeHintLabel what to type while the size typed
// is none the buttons take) are the window's own members.
class Tteam0frm : public QWidget, public Ui::team0frm {
    Q_OBJECT
public:
    explicit Tteam0frm(QWidget *parent = nullptr);
    ~Tteam0frm() override;

    QPushButton *MemberButton(int member) const;  // 1..kMaxTeamSize
    // The data file the survey belongs to: the file continued or restored
    // with it, or the last one chosen to save to; empty for a new survey.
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
    void button_fragebogenClick();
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
    bool OfferLeftRecovery();
    void RestoreSurvey(recovery::LeftCopy &&copy);
    void ShowTeam();
    void ShowTeamFile(const QString &path);
    void KeepRecoveryCopy();
    void DropRecoveryCopy();
    void ContinueSurveyFrom(const QString &path);
    void EndAfterSaving(const QString &path);
    bool LockForContinuing(const QString &path);
    bool LockForSaving(const QString &path, std::unique_ptr<teamGLOBAL::DataFileLock> *writeLock);
    void RunEdit1Exit();
    bool TeamSizeSettled();
    bool SizeTakenForMember(int member);
    void ShowSizeHint(bool shown);
    void ShowMemberName(int member);
    void EndProgram();

    std::array<QPushButton *, teamGLOBAL::kMaxTeamSize> m_memberButtons{};
    std::array<QLabel *, teamGLOBAL::kMaxTeamSize> m_nameLabels{};
    // The lock on the data file being continued, held until the program ends.
    std::unique_ptr<teamGLOBAL::DataFileLock> m_lock;
    QString m_saveFileName;
    // The team as it was after the last member, for the next start should
    // this run end without saving.
    recovery::RecoveryCopy m_recovery;
    bool m_recoveryFailureTold = false;
    QString m_startFile;
    bool m_inEdit1Exit = false;
    bool m_sizeLeftByClick = false;  // the size field is being left by a click on a control
    QString m_designTip;             // the member buttons' tooltip as designed
    int m_designButtonWidth = 0;
};
