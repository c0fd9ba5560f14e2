// The chart window: "Teammitglied 1" pressed with the pointer until the
// chart window is on the screen as a user sees it, against a window of the
// same size whose pressed button builds and shows a Qt Charts chart doing
// the same work (and, for information, an empty chart).
#include "measures.h"

#include "inprocess.h"
#include "moment.h"
#include "paintwatch.h"
#include "samechart.h"
#include "seen.h"
#include "verrant1.h"

#include <QPushButton>

#include <memory>

namespace bench {

namespace {

// Goes with the same-work comparison; the empty-chart row passes 0 in its place.
constexpr double kChartTarget = 1.20;

// A small window whose button opens a baseline chart window; where the
// pointer presses for the baselines.
class ChartLauncher : public QWidget {
public:
    ChartLauncher()
    {
        setGeometry(20, 20, 220, 80);
        m_button = new QPushButton(QStringLiteral("Teammitglied 1"), this);
        m_button->setGeometry(20, 20, 150, 33);
    }

    // The chart is built inside the click handler, so its construction falls within the time from
    // release to seen. The local pointer owns it, so the window is gone again when the call
    // returns and the next sample starts with a new one.
    Sample Open(Pointer &pointer, ChartContent content)
    {
        if (!BringToFront(this))
            return Failed(QStringLiteral("the baseline's button never showed"));
        std::unique_ptr<BaselineChartWindow> chart;
        // The handler refers to a local, and the button outlives this call. It must therefore be
        // disconnected before the return, or the next sample's press would also run this one on a
        // dead reference.
        const auto connection = QObject::connect(m_button, &QPushButton::clicked, this, [&chart, content] {
            chart = std::make_unique<BaselineChartWindow>(content);
            chart->show();
        });
        std::int64_t seenAt = 0, releasedAt = 0;
        bool pressDone = false;
        const SeenWatch watch(&BaselineChartDrawnIn, [&](QWidget *, std::int64_t at) { seenAt = at; });
        pointer.Click(m_button, [&](std::int64_t at) {
            releasedAt = at;
            pressDone = true;
        });
        // A release moment of 0 means either "not reported yet" or "press not taken"; pressDone
        // tells them apart. A refused press thus ends the wait at once instead of using up the
        // whole timeout.
        WaitFor([&] { return seenAt != 0 || (pressDone && releasedAt == 0); }, kWindowTimeoutMs);
        QObject::disconnect(connection);
        // Checked before seenAt, because a press that was not taken leaves both at 0 and would
        // otherwise be reported as a chart never seen.
        if (releasedAt == 0)
            return Failed(QStringLiteral("the baseline's button did not take the press"));
        if (seenAt == 0)
            return Failed(QStringLiteral("the baseline chart was never seen"));
        return Milliseconds(Ms(releasedAt, seenAt));
    }

private:
    QPushButton *m_button = nullptr;
};

Sample ChartOfVerrant(InProcessVerrant &verrant)
{
    std::int64_t seenAt = 0;
    // The moment is stored before the window is dismissed, so closing it does not count in the
    // sample.
    const std::int64_t pressed = verrant.OpenChart([&](Tverrant1frm *window, std::int64_t at) {
        seenAt = at;
        window->reject();
    });
    if (pressed == 0)
        return Failed(QStringLiteral("the chart window was never seen"));
    return Milliseconds(Ms(pressed, seenAt));
}

}  // namespace

// The launcher is a widget, so the QApplication must exist before this is called. The events keep
// the launcher alive by shared ownership but hold the pointer and Verrant by reference, so
// `verrant` must outlive the returned set.
MeasureSet ChartMeasures(InProcessVerrant &verrant)
{
    const auto launcher = std::make_shared<ChartLauncher>();
    Pointer &pointer = verrant.pointer();
    MeasureSet set;
    set.events = {
        {QStringLiteral("chart/baseline_empty"),
         [launcher, &pointer] { return launcher->Open(pointer, ChartContent::Empty); }},
        {QStringLiteral("chart/baseline_same_work"),
         [launcher, &pointer] { return launcher->Open(pointer, ChartContent::SameWork); }},
        {QStringLiteral("chart/verrant"), [&verrant] { return ChartOfVerrant(verrant); }},
    };
    // Comparisons find their events by name, so these strings must match those above exactly.
    set.comparisons = {
        {QStringLiteral("Chart window seen, vs same-work chart"), QStringLiteral("chart/baseline_same_work"),
         QStringLiteral("chart/verrant"), kChartTarget},
        {QStringLiteral("Chart window seen, vs empty chart"), QStringLiteral("chart/baseline_empty"),
         QStringLiteral("chart/verrant"), 0},
    };
    set.legend = {QStringLiteral("  chart:    from the release of a pointer press; baseline: a %1 x %2 window with a "
                                 "Qt Charts chart where Verrant has its own, built and shown until seen: the same 30 "
                                 "series, hidden axes, title (or an empty chart)")
                      .arg(kChartWindowSize.width())
                      .arg(kChartWindowSize.height())};
    return set;
}

}  // namespace bench
