/*
 * Builds the window that the program's chart window is measured against: fixed in size, white,
 * with a Qt Charts view at a fixed place. The constructor leaves the chart empty or has
 * AddSameWork fill it with constant data, so each run draws the same picture. BaselineChartDrawnIn
 * then tells a paint watcher whether a painted widget belongs to such a window and its chart is
 * laid out.
 */
#include "samechart.h"

#include "chartlaidout.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace bench {

namespace {

// One unit beyond the outermost tick at 16, so the cross ends short of the plot's edge.
constexpr qreal kAxisLimit = 17;
constexpr qreal kOuterTick = 16;

// The chart takes ownership of the series; the returned pointer is only for further settings. The
// flat cap ends a line exactly at its points, where QPen's default square cap would add half the
// pen's width.
QLineSeries *AddSeries(QChart *chart, const QList<QPointF> &points, const QColor &colour, int width = 1)
{
    auto *series = new QLineSeries;
    series->append(points);
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
    chart->addSeries(series);
    return series;
}

// What Verrant's chart window shows for a member: the cross, four ticks on
// each half axis (four series left empty), a diamond and the pole labels.
void AddSameWork(QChart *chart)
{
    chart->legend()->hide();
    chart->setTitle(QStringLiteral("Quillon-Auswertung<br>Name: Anna"));
    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    const QColor gray(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0), navy(0x00, 0x00, 0x80);
    AddSeries(chart, {QPointF(0, -kOuterTick), QPointF(0, kOuterTick)}, gray);
    AddSeries(chart, {QPointF(-kOuterTick, 0), QPointF(kOuterTick, 0)}, gray);
    // Each pass adds four ticks and one empty series. With the cross (2), the diamond (4) and the
    // pole labels (4) that makes 2 + 4 * 5 + 4 + 4 = 30 series.
    for (int half = 0; half < 4; ++half) {
        for (int i = 0; i < 4; ++i) {
            // Gives 4, 8, 12 and 16; the last is kOuterTick, the end of the cross.
            const qreal at = 4 * (i + 1);
            // `half` picks the row: up, down, right, left. Each tick reaches one unit to both
            // sides of its axis.
            const QList<QPointF> ticks[] = {{QPointF(-1, at), QPointF(1, at)},
                                            {QPointF(-1, -at), QPointF(1, -at)},
                                            {QPointF(at, 1), QPointF(at, -1)},
                                            {QPointF(-at, 1), QPointF(-at, -1)}};
            AddSeries(chart, ticks[half], silver);
        }
        AddSeries(chart, {}, silver);
    }
    const qreal dauer = 9, distanz = 12, wechsel = 5, naehe = 7;
    AddSeries(chart, {QPointF(0, dauer), QPointF(distanz, 0)}, navy, 2);
    AddSeries(chart, {QPointF(distanz, 0), QPointF(0, -wechsel)}, navy, 2);
    AddSeries(chart, {QPointF(0, -wechsel), QPointF(-naehe, 0)}, navy, 2);
    AddSeries(chart, {QPointF(-naehe, 0), QPointF(0, dauer)}, navy, 2);
    const struct {
        QPointF at;
        const char *label;
    } poles[] = {{QPointF(16, 0), "Distanz"},
                 {QPointF(-16, 0), "Nähe"},
                 {QPointF(3, 15), "Dauer"},
                 {QPointF(3, -17), "Wechsel"}};
    QFont labelFont(QStringLiteral("Liberation Sans"));
    labelFont.setPixelSize(12);
    for (const auto &pole : poles) {
        // A single point gives no line to see, so the series only carries its label.
        QLineSeries *series = AddSeries(chart, {pole.at}, silver);
        series->setPointLabelsFormat(QString::fromUtf8(pole.label));
        series->setPointLabelsFont(labelFont);
        series->setPointLabelsColor(Qt::black);
        // "Wechsel" sits at y = -17, right on the axis limit; clipping to the plot area would cut
        // it.
        series->setPointLabelsClipping(false);
        series->setPointLabelsVisible(true);
    }

    // Has to follow the last AddSeries: the default axes are made for the series present now.
    // Their ranges, taken from the data, are then replaced by the fixed one.
    chart->createDefaultAxes();
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setRange(-kAxisLimit, kAxisLimit);
        axis->hide();
    }
}

}  // namespace

BaselineChartWindow::BaselineChartWindow(ChartContent content)
{
    setObjectName(QStringLiteral("baselineChartWindow"));
    setFixedSize(kChartWindowSize);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto *chart = new QChart;
    if (content == ChartContent::SameWork)
        AddSameWork(chart);
    // The view takes over the chart and is itself a child of the window, so both go with it.
    m_view = new QChartView(chart, this);
    m_view->setGeometry(kChartGeometry);
    m_view->setRenderHint(QPainter::Antialiasing);
}

bool BaselineChartDrawnIn(QWidget *painted)
{
    // Null for a widget in any other window, which makes the answer false before `view()` is
    // reached.
    const auto *window = dynamic_cast<const BaselineChartWindow *>(painted->window());
    return window && ChartLaidOutIn(painted, window->view());
}

}  // namespace bench
