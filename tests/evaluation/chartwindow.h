// What a chart window draws, read back through its controls' names.
#pragma once

#include "profilescene.h"

class QLineSeries;
class QWidget;
class Tverrant1frm;

namespace verranttest {

using ProfileScene = chart::ProfileScene;
using PoleLabel = ProfileScene::PoleLabel;

// The chart the window's "Chart1" shows.
ProfileScene *SceneOf(const Tverrant1frm *window);
// Series n of that chart.
QLineSeries *SeriesOf(const Tverrant1frm *window, int n);
// The window's "page": the design's controls, at the design size.
QWidget *PageOf(const Tverrant1frm *window);

}  // namespace verranttest
