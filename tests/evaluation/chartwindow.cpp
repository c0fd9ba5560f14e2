/*
 * Finds a chart window's chart view and page by object name and gives tests the profile scene and
 * series behind them.
 */
#include "chartwindow.h"

#include "children.h"
#include "verrant1.h"

#include <QChartView>

namespace verranttest {

ProfileScene *SceneOf(const Tverrant1frm *window)
{
    auto *scene =
        qobject_cast<ProfileScene *>(testsupport::NamedChild<QChartView>(window, QStringLiteral("Chart1"))->chart());
    // The cast gives null for any other kind of chart; qFatal then aborts before a caller can
    // dereference it.
    if (!scene)
        qFatal("the chart window shows no profile");
    return scene;
}

QLineSeries *SeriesOf(const Tverrant1frm *window, int n) { return SceneOf(window)->Series(n); }

QWidget *PageOf(const Tverrant1frm *window) { return testsupport::NamedChild<QWidget>(window, QStringLiteral("page")); }

}  // namespace verranttest
