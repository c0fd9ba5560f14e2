// The probe in Quillon (see probe.h). Tasks:
//   first-box      the moment "Neue Quillon-Ermittlung?" has been painted;
//   questionnaire  started on a saved survey: member 1's button pressed with
//                  the pointer once the main window is ready, until the
//                  questionnaire is on the screen with every list showing
//                  the member's stored answer.
#include "moment.h"
#include "pointer.h"
#include "probe.h"
#include "seen.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

void OpenQuestionnaire()
{
    auto *pointer = new bench::Pointer;
    auto *pressedAt = new std::int64_t(0);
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
