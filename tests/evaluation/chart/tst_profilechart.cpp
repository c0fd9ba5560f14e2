// The profile chart's geometry without a window: the square plot in the
// chart, and where the pole labels go for a given plot.
#include "profilechart.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTest>

#include <cmath>

using profilechart::LabelBoxes;
using profilechart::LabelSizes;
using teamGLOBAL::Dimension;

Q_DECLARE_METATYPE(LabelSizes)

namespace {

constexpr qreal kLimit = 17;    // the axes run from -17 to 17
constexpr qreal kHighest = 16;  // the highest score, and the cross's reach
constexpr qreal kDesignOffset = 8;

// Where a value lies for the plot, as the test reads the design: the plot
// spans -17..17 on both axes, y upwards.
QPointF At(const QRectF &plot, qreal x, qreal y)
{
    return {plot.left() + (x + kLimit) / (2 * kLimit) * plot.width(),
            plot.bottom() - (y + kLimit) / (2 * kLimit) * plot.height()};
}

// The lines a label must not touch: the cross, the ticks at 4, 8, 12 and 16
// one unit either side of each half axis, and the largest diamond with its
// inside (every smaller one lies in it). Lines are drawn up to 2 pixels
// wide; a label keeps at least one more pixel away.
QPainterPath Lines(const QRectF &plot)
{
    QPainterPath lines;
    auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
        lines.moveTo(At(plot, x1, y1));
        lines.lineTo(At(plot, x2, y2));
    };
    line(0, -kHighest, 0, kHighest);
    line(-kHighest, 0, kHighest, 0);
    for (qreal t : {4, 8, 12, 16}) {
        line(-1, t, 1, t);
        line(-1, -t, 1, -t);
        line(t, -1, t, 1);
        line(-t, -1, -t, 1);
    }
    QPainterPathStroker stroker;
    stroker.setWidth(2 + 2 * 1);
    QPainterPath avoid = stroker.createStroke(lines);
    QPainterPath diamond;
    diamond.addPolygon(QPolygonF{At(plot, 0, kHighest), At(plot, kHighest, 0), At(plot, 0, -kHighest),
                                 At(plot, -kHighest, 0), At(plot, 0, kHighest)});
    return avoid.united(stroker.createStroke(diamond)).united(diamond);
}

// Typical boxes of "Distanz", "Nähe", "Dauer" and "Wechsel" in 12-pixel
// Arial with their padding, at a scale.
LabelSizes Sizes(qreal scale)
{
    return {QSizeF(47, 16) * scale, QSizeF(36, 16) * scale, QSizeF(39, 16) * scale, QSizeF(58, 16) * scale};
}

}  // namespace

class tst_profilechart : public QObject {
    Q_OBJECT
private slots:
    void squarePlotWithSharpCross_data();
    void squarePlotWithSharpCross();
    void labelBoxes_data();
    void labelBoxes();
    void placesAreKeptPerPlotArea();
    void placesAreKeptForTheProcess();
};

void tst_profilechart::squarePlotWithSharpCross_data()
{
    QTest::addColumn<QSizeF>("chart");
    QTest::addColumn<qreal>("titleHeight");
    QTest::newRow("design size") << QSizeF(465, 534) << qreal(32);
    QTest::newRow("twice the design") << QSizeF(930, 1068) << qreal(64);
    QTest::newRow("wide and low") << QSizeF(700, 400) << qreal(32);
    QTest::newRow("narrow and tall") << QSizeF(300, 700) << qreal(32);
}

// The plot is a square centred in the chart below the title, its edges on
// whole pixels and the cross in the middle of a pixel, so one-pixel lines
// stay sharp.
void tst_profilechart::squarePlotWithSharpCross()
{
    QFETCH(QSizeF, chart);
    QFETCH(qreal, titleHeight);
    const QMargins margins = profilechart::PlotMargins(chart, titleHeight);
    const QRectF plot = QRectF(QPointF(), chart).marginsRemoved(margins.toMarginsF());
    QCOMPARE(plot.width(), plot.height());
    QVERIFY(plot.width() > 0);
    QVERIFY2(plot.top() >= profilechart::TopMargin() + titleHeight, "the plot leaves room for the title");
    QVERIFY2(plot.left() >= 12 && plot.right() <= chart.width() - 12, "room for the side labels");
    QVERIFY(qAbs(margins.left() - margins.right()) <= 1);
    QVERIFY(qAbs(margins.top() - margins.bottom()) <= 1);
    const QPointF centre = profilechart::ToPosition(plot, QPointF(0, 0));
    QCOMPARE(centre, At(plot, 0, 0));
    QCOMPARE(centre.x() - std::floor(centre.x()), 0.5);
    QCOMPARE(centre.y() - std::floor(centre.y()), 0.5);
    for (qreal tick : {4.0, 8.0, 12.0, 16.0})
        QCOMPARE(profilechart::ToPosition(plot, QPointF(tick, -tick)), At(plot, tick, -tick));
}

void tst_profilechart::labelBoxes_data()
{
    QTest::addColumn<QRectF>("plot");
    QTest::addColumn<LabelSizes>("sizes");
    QTest::addColumn<bool>("dauerAsDesigned");  // room for "Dauer" beside the cross's top
    QTest::newRow("design plot") << QRectF(20, 54, 425, 425) << Sizes(1) << true;
    QTest::newRow("twice the design") << QRectF(40, 108, 850, 850) << Sizes(2) << true;
    QTest::newRow("large plot, small type") << QRectF(40, 90, 595, 595) << Sizes(1) << true;
    QTest::newRow("small plot: Dauer moves") << QRectF(20, 60, 255, 255) << Sizes(1) << false;
}

// Every label clear of the cross, the ticks and any diamond a score up to 16
// can draw; each centred on its point's x and near it; "Dauer", where it has
// room, as designed 8 pixels above its point; "Distanz" and "Nähe" on one
// height.
void tst_profilechart::labelBoxes()
{
    QFETCH(QRectF, plot);
    QFETCH(LabelSizes, sizes);
    QFETCH(bool, dauerAsDesigned);
    const LabelBoxes boxes = profilechart::FindLabelBoxes(plot, sizes);
    const QPainterPath lines = Lines(plot);
    const auto &poles = profilechart::Poles();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QString pole = teamGLOBAL::DimensionName(poles[i].dimension);
        const QPointF point = At(plot, poles[i].at.x(), poles[i].at.y());
        QCOMPARE(boxes[i].size(), sizes[i]);
        QVERIFY2(!lines.intersects(boxes[i]), qPrintable(pole + QStringLiteral(" touches a line")));
        QVERIFY2(qAbs(boxes[i].center().x() - point.x()) <= 0.5, qPrintable(pole));
        QVERIFY2(qAbs(boxes[i].bottom() - point.y()) < plot.height() / 4, qPrintable(pole + " is near its point"));
        if (poles[i].dimension == Dimension::Dauer && dauerAsDesigned)
            QVERIFY2(qAbs(boxes[i].bottom() - (point.y() - kDesignOffset)) <= 0.5, qPrintable(pole));
    }
    QCOMPARE(poles[0].dimension, Dimension::Distanz);
    QCOMPARE(poles[1].dimension, Dimension::Naehe);
    QCOMPARE(boxes[0].top(), boxes[1].top());
}

// The window asks for the places at every layout; the answer for a plot it
// has seen is the one found before.
void tst_profilechart::placesAreKeptPerPlotArea()
{
    profilechart::LabelPlaces places(Sizes(1));
    const QRectF design(20, 54, 425, 425);
    const QRectF small(20, 60, 255, 255);
    const LabelBoxes &first = places.For(design);
    QCOMPARE(&places.For(design), &first);
    QCOMPARE(places.For(small), profilechart::FindLabelBoxes(small, Sizes(1)));
    QCOMPARE(places.For(design), profilechart::FindLabelBoxes(design, Sizes(1)));
}

// A chart window opened again has new places of its own: it finds the boxes
// of the windows before it, unless its labels have other sizes.
void tst_profilechart::placesAreKeptForTheProcess()
{
    const QRectF design(20, 54, 425, 425);
    const LabelBoxes *closedWindows;
    {
        const profilechart::LabelPlaces closed(Sizes(1));
        closedWindows = &closed.For(design);
    }
    const profilechart::LabelPlaces reopened(Sizes(1));
    QCOMPARE(&reopened.For(design), closedWindows);
    const profilechart::LabelPlaces larger(Sizes(2));
    QVERIFY(&larger.For(design) != closedWindows);
    QCOMPARE(larger.For(design), profilechart::FindLabelBoxes(design, Sizes(2)));
}

QTEST_GUILESS_MAIN(tst_profilechart)
#include "tst_profilechart.moc"
