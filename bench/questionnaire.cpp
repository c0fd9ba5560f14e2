// Opening a questionnaire: Quillon started on a saved survey, member 1's
// button pressed with the pointer, until the questionnaire is on the screen
// with every list showing the stored answer; against a plain Qt program
// whose pressed button opens a scroll page with 32 labels and 32 editable
// lists of three entries.
#include "measures.h"

#include "probe.h"
#include "workspace.h"

namespace bench {

namespace {
constexpr double kQuestionnaireTarget = 1.2;
}

MeasureSet QuestionnaireMeasures(const Workspace &workspace)
{
    MeasureSet set;
    set.events = {
        {QStringLiteral("questionnaire/baseline_lists"),
         [&workspace] { return ChildSample(workspace, QStringLiteral("bench_baseline_questionnaire"), {}); }},
        {QStringLiteral("questionnaire/quillon"),
         [&workspace] {
             return ChildSample(workspace, QStringLiteral("bench_quillon"), {workspace.teamFile()},
                                {ProbeTask(QStringLiteral("questionnaire"))});
         }},
    };
    set.comparisons = {{QStringLiteral("Questionnaire opened, lists filled"),
                        QStringLiteral("questionnaire/baseline_lists"), QStringLiteral("questionnaire/quillon"),
                        kQuestionnaireTarget}};
    set.legend = {QStringLiteral("  questionnaire: from the release of the pointer on the button; baseline: a scroll "
                                 "page with 32 labels and 32 editable lists of three entries, shown")};
    return set;
}

}  // namespace bench
