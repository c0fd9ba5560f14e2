// The probe in Quillon (see probe.h). Tasks:
//   first-box      the moment "Neue Quillon-Ermittlung?" has been painted;
//   questionnaire  started on a saved survey: member 1's button pressed with
//                  the pointer once the main window is ready, until the
//                  questionnaire is on the screen with every list showing
//                  the member's stored answer. Member 1 is finished, so
//                  Quillon first asks whether to look at the answers again:
//                  "Ja" is pressed once the box is painted, and the opening
//                  is measured from there, as the baseline's from its press.
#include "moment.h"
#include "pointer.h"
#include "probe.h"
#include "seen.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kReadyPollMs = 2;

bool ShowsStoredAnswers(QWidget *painted)
{
    const auto *questionnaire = qobject_cast<Tteam1frm *>(painted->window());
    if (!questionnaire)
        return false;
    const auto &member = teamGLOBAL::teamData.member(teamGLOBAL::currentMember);
    for (int slot = 1; slot <= teamGLOBAL::kSlots; ++slot)
        if (Tteam1frm::AnswerOf(questionnaire->ComboBox(slot)) != member.answer(slot))
            return false;
    return true;
}

Tteam0frm *ReadyMainWindow()
{
    if (QApplication::activeModalWidget())
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *team0 = qobject_cast<Tteam0frm *>(window))
            if (team0->windowHandle() && team0->windowHandle()->isExposed() && team0->MemberButton(1)->isVisible()
                && team0->MemberButton(1)->isEnabled())
                return team0;
    return nullptr;
}

// Answers the question before a finished member's questionnaire with "Ja"
// and restarts the measure at that press.
void ReopenFinishedMember(std::int64_t *pressedAt)
{
    new bench::SeenWatch([](QWidget *painted) { return qobject_cast<QMessageBox *>(painted->window()) != nullptr; },
                         [pressedAt](QWidget *window, std::int64_t) {
                             auto *box = static_cast<QMessageBox *>(window);
                             const QList<QAbstractButton *> buttons = box->buttons();
                             const auto yes = std::find_if(buttons.cbegin(), buttons.cend(), [box](auto *button) {
                                 return box->buttonRole(button) == QMessageBox::YesRole;
                             });
                             if (yes == buttons.cend())
                                 qFatal("the question before the questionnaire has no \"Ja\"");
                             *pressedAt = bench::NowNs();
                             bench::CountInstructionsFromHere();
                             (*yes)->click();
                         });
}

void OpenQuestionnaire()
{
    auto *pointer = new bench::Pointer;
    auto *pressedAt = new std::int64_t(0);
    ReopenFinishedMember(pressedAt);
    new bench::SeenWatch(&ShowsStoredAnswers, [pressedAt](QWidget *, std::int64_t seenAt) {
        bench::ReportMomentAndExit(seenAt, *pressedAt);
    });
    auto *ready = new QTimer(qApp);
    QObject::connect(ready, &QTimer::timeout, qApp, [ready, pointer, pressedAt] {
        Tteam0frm *team0 = ReadyMainWindow();
        if (!team0)
            return;
        ready->stop();
        pointer->Click(team0->MemberButton(1), [pressedAt](std::int64_t at) {
            if (at == 0)
                qFatal("member 1's button did not take the press");
            *pressedAt = at;
            bench::CountInstructionsFromHere();
        });
    });
    ready->start(kReadyPollMs);
}

void StartProbe()
{
    const QByteArray task = bench::ProbeTaskOfThisProcess();
    if (task == "first-box")
        bench::ReportFirstBox();
    else if (task == "questionnaire")
        OpenQuestionnaire();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
