// The chart window: what it draws, its captions and its JPEG snapshot.
#include "chartlayout.h"
#include "chartprobe.h"
#include "chartrun.h"
#include "chartwindow.h"
#include "designtable.h"
#include "files.h"
#include "glyphs.h"
#include "jpegprobe.h"
#include "memberstyle.h"
#include "modal.h"
#include "scaledpage.h"
#include "scriptedprompter.h"
#include "snapshot.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QAccessible>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <QtMath>

#include <climits>
#include <cmath>

using namespace verranttest;
using testsupport::AddDesignColumn;
using testsupport::AddDesignRow;
using testsupport::CheckDesignRow;
using testsupport::TabOrder;

Q_DECLARE_METATYPE(verranttest::CloseBy)
using testsupport::ScriptedPrompter;

namespace {

using Points = QList<QPointF>;

struct SeriesSeen {
    QString objectName;
    QString name;
    Points points;
    QColor colour;
    int width;
    bool labelsVisible;
    QString labelFormat;
};

QList<SeriesSeen> ReadSeries(const Tverrant1frm *window)
{
    QList<SeriesSeen> seen;
    for (QAbstractSeries *abstract : SceneOf(window)->series()) {
        auto *series = qobject_cast<QLineSeries *>(abstract);
        if (!series)
            return {};
        seen.append({series->objectName(), series->name(), series->points(), series->pen().color(),
                     series->pen().width(), series->pointLabelsVisible(), series->pointLabelsFormat()});
    }
    return seen;
}

// One member with a name, the team of one, answers giving `sums`.
void OneMember(const QString &name, const std::array<int, 4> &sums)
{
    TeamRecord().setCount(1).setNameFromText(1, name).setAnswers(1, AnswersWithSums(sums)).load();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using MemberSums = QList<std::array<int, 4>>;

// A team of `sums.size()` members named Mitglied1.., member m's answers
// giving sums[m - 1].
void TeamWithSums(const MemberSums &sums)
{
    TeamRecord record;
    record.setCount(int(sums.size()));
    for (int m = 1; m <= int(sums.size()); ++m)
        record.setNameFromText(m, QStringLiteral("Mitglied%1").arg(m)).setAnswers(m, AnswersWithSums(sums[m - 1]));
    record.load();
}

// True when a pixel within `radius` of `at` has `colour` (antialiasing
// and the band beneath allowed for).
bool ColourNear(const QImage &image, const QPoint &at, int radius, const QColor &colour)
{
    constexpr int kTolerance = 60;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            const QColor seen = image.pixelColor(p);
            if (std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green())
                    + std::abs(seen.blue() - colour.blue())
                < kTolerance)
                return true;
        }
    return false;
}

// Member m's corners (Dauer, Distanz, Wechsel, Nähe) in the window's picture.
QList<QPoint> MemberCornersInPicture(const Tverrant1frm *w, const std::array<int, 4> &sums)
{
    const auto [dauer, naehe, wechsel, distanz] = sums;
    QList<QPoint> corners;
    for (const QPointF value : {QPointF(0, dauer), QPointF(distanz, 0), QPointF(0, -wechsel), QPointF(-naehe, 0)})
        corners << PicturePoint(w, PagePosition(w, value));
    return corners;
}

// Which of member m's corners show its colour in `picture`.
int CornersInColour(const Tverrant1frm *w, const QImage &picture, int m, const std::array<int, 4> &sums)
{
    const int radius = qCeil(2 * w->devicePixelRatioF());
    int coloured = 0;
    for (const QPoint &corner : MemberCornersInPicture(w, sums))
        coloured += ColourNear(picture, corner, radius, verrant::MemberColour(m)) ? 1 : 0;
    return coloured;
}

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

class tst_verrant1 : public QObject {
    Q_OBJECT
private slots:
    void init() { teamGLOBAL::ResetProgramState(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void drawsCrossTicksDiamondAndLabels_data();
    void drawsCrossTicksDiamondAndLabels();
    void designOfTheControls_data();
    void designOfTheControls();
    void chartLook();
    void titleAndCaption_data();
    void titleAndCaption();
    void captionStaysOnLaterActivations();
    void drawingIsReadyForTheFirstPaint();
    void geometryMeasuredOnThePicture_data();
    void geometryMeasuredOnThePicture();
    void titleLinesAreCentred_data();
    void titleLinesAreCentred();
    void crossIsSharpAndBorderBlack();
    void scaleMarksBesideTheTicks_data();
    void scaleMarksBesideTheTicks();
    void scalesWithTheWindow_data();
    void scalesWithTheWindow();
    void fullScreenByF11();
    void membersOverTheTeam_data();
    void membersOverTheTeam();
    void memberViewOffersNoMembers();
    void accessibleChart_data();
    void accessibleChart();
    void firstFocusShowsAndEnterCloses();

    void snapshotIsBaselineQuality90OfTheWindow_data();
    void snapshotIsBaselineQuality90OfTheWindow();
    void savedPictureIsThePaintedWindow_data();
    void savedPictureIsThePaintedWindow();
    void noSnapshot_data();
    void noSnapshot();
    void showingTwiceReplacesTheFile();
    void unwritableSnapshotIsReportedAndWindowCloses_data();
    void unwritableSnapshotIsReportedAndWindowCloses();
};

void tst_verrant1::drawsCrossTicksDiamondAndLabels_data()
{
    QTest::addColumn<QList<int>>("sums");  // Dauer, Nähe, Wechsel, Distanz
    QTest::addColumn<Points>("diamond");   // corners in drawing order
    QTest::newRow("16, 8, 4, 12") << QList<int>{16, 8, 4, 12} << Points{{0, 16}, {12, 0}, {0, -4}, {-8, 0}};
    QTest::newRow("nothing answered: diamond in the centre")
        << QList<int>{0, 0, 0, 0} << Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
}

void tst_verrant1::drawsCrossTicksDiamondAndLabels()
{
    QFETCH(QList<int>, sums);
    QFETCH(Points, diamond);
    OneMember(QStringLiteral("Anna"), {sums[0], sums[1], sums[2], sums[3]});

    QList<SeriesSeen> seen;
    QList<PoleLabel> labels;  // their items are gone once the window is
    QList<bool> labelsShown;
    QList<std::pair<QPointF, QPointF>> mapped;  // where the chart and the label search put a point
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        seen = ReadSeries(w);
        for (const QPointF value : {QPointF(0, 0), QPointF(16, 0), QPointF(-16, 0), QPointF(3, 15), QPointF(3, -17)})
            mapped.append({SceneOf(w)->mapToPosition(value), profilechart::ToPosition(SceneOf(w)->plotArea(), value)});
        labels = SceneOf(w)->PoleLabels();
        for (const auto &label : std::as_const(labels))
            labelsShown << label.item->isVisible();
    }));
    QCOMPARE(seen.size(), 30);

    // Names and order as in the window's design.
    const QStringList titles{"xkoord",   "ykoord",   "strich1",  "strich2",  "strich3",  "strich4",
                             "strich5",  "strich6",  "strich7",  "strich8",  "strich9",  "strich10",
                             "strich11", "strich12", "strich13", "strich14", "strich14", "strich15",
                             "strich16", "strich17", "strich18", "strich19", "",         "",
                             "",         "",         "strich19", "strich19", "strich19", "strich19"};
    for (int n = 1; n <= 30; ++n) {
        QCOMPARE(seen[n - 1].objectName, QStringLiteral("Series%1").arg(n));
        QCOMPARE(seen[n - 1].name, titles[n - 1]);
    }

    // The cross, in grey.
    QCOMPARE(seen[0].points, (Points{{0, -16}, {0, 16}}));
    QCOMPARE(seen[1].points, (Points{{-16, 0}, {16, 0}}));
    QCOMPARE(seen[0].colour, kGray);
    QCOMPARE(seen[1].colour, kGray);

    // Ticks at 4, 8, 12, 16 on each half axis; the spare tick series stay empty.
    for (int i = 0; i < 4; ++i) {
        const qreal at = 4 * (i + 1);
        QCOMPARE(seen[2 + i].points, (Points{{-1, at}, {1, at}}));
        QCOMPARE(seen[7 + i].points, (Points{{-1, -at}, {1, -at}}));
        QCOMPARE(seen[12 + i].points, (Points{{at, 1}, {at, -1}}));
        QCOMPARE(seen[17 + i].points, (Points{{-at, 1}, {-at, -1}}));
    }
    for (int n = 3; n <= 22; ++n)
        QCOMPARE(seen[n - 1].colour, kSilver);
    for (int n : {7, 12, 17, 22})
        QVERIFY2(seen[n - 1].points.isEmpty(), qPrintable(QStringLiteral("Series%1").arg(n)));

    // The diamond: four navy edges of width 2, each from one corner to the next.
    for (int edge = 0; edge < 4; ++edge) {
        const SeriesSeen &s = seen[22 + edge];
        QCOMPARE(s.points, (Points{diamond[edge], diamond[(edge + 1) % 4]}));
        QCOMPARE(s.colour, kNavy);
        QCOMPARE(s.width, 2);
    }

    // Pole labels: one point each in Series27..30, the text drawn by the
    // window itself; no series shows Qt's own point labels.
    const QList<std::pair<QPointF, QString>> poles{{{16, 0}, "Distanz"},
                                                   {{-16, 0}, "Nähe"},
                                                   {{3, 15}, "Dauer"},
                                                   {{3, -17}, "Wechsel"}};
    QCOMPARE(labels.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(seen[26 + i].points, Points{poles[i].first});
        QCOMPARE(labels[i].point, poles[i].first);
        QCOMPARE(labels[i].text, poles[i].second);
        QVERIFY2(labelsShown.value(i), qPrintable(labels[i].text));
    }
    // The labels keep clear of the lines where the chart draws them.
    for (const auto &[chart, search] : std::as_const(mapped))
        QCOMPARE(search, chart);
    for (int n = 1; n <= 30; ++n)
        QVERIFY2(!seen[n - 1].labelsVisible, qPrintable(QStringLiteral("Series%1").arg(n)));
}

void tst_verrant1::designOfTheControls_data()
{
    AddDesignColumn();
    AddDesignRow({.name = QStringLiteral("Chart1"), .geometry = QRect(112, 11, 465, 534)});
    AddDesignRow({.name = QStringLiteral("button_ende"),
                  .geometry = QRect(640, 304, 113, 33),
                  .text = QStringLiteral("S&chließen"),
                  .glyph = int(platform::Glyph::Door)});
    AddDesignRow({.name = QStringLiteral("Image2"), .geometry = QRect(656, 24, 129, 129)});
    AddDesignRow({.name = QStringLiteral("allMembersBox"),
                  .geometry = QRect(112, 550, 465, 24),
                  .text = QStringLiteral("&Alle Teammitglieder zeigen")});
}

void tst_verrant1::designOfTheControls()
{
    Tverrant1frm w(nullptr);
    CheckDesignRow(w);
    QCOMPARE(PageOf(&w)->size(), QSize(808, 580));
    // After "S&chließen" the chart, which tells a screen reader its scores,
    // then (on the team's chart) the members' check box.
    QCOMPARE(TabOrder(w.button_ende), (QStringList{"button_ende", "Chart1", "allMembersBox"}));
}

void tst_verrant1::chartLook()
{
    OneMember(QStringLiteral("Anna"), {1, 1, 1, 1});
    QVERIFY(RunChart(nullptr, 1, [](Tverrant1frm *w) {
        QChart *chart = SceneOf(w);
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->backgroundBrush().color(), QColor(0xFF, 0xFB, 0xF0));
        QCOMPARE(ProfileScene::TitleFont().pixelSize(), 13);
        QVERIFY(ProfileScene::TitleFont().bold());
        const auto axes = chart->axes();
        QCOMPARE(axes.size(), 2);
        for (QAbstractAxis *axis : axes) {
            auto *value = qobject_cast<QValueAxis *>(axis);
            QVERIFY(value);
            QCOMPARE(value->min(), -17.0);
            QCOMPARE(value->max(), 17.0);
            QVERIFY(!value->isVisible());
        }
        QVERIFY(SceneOf(w)->FooterText().contains(QStringLiteral("Orvane")));
    }));
}

void tst_verrant1::titleAndCaption_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QByteArray>("nameField");  // length byte and characters as in the file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("title");
    const QString first = QStringLiteral("Quillon-Auswertung");

    QTest::newRow("member Anna") << 1
                                 << QByteArray("\x04"
                                               "Anna")
                                 << "Quillon: Auswertung Orvane   Teammitglied: Anna"
                                 << QStringList{first, "Name: Anna"};
    QTest::newRow("member with umlaut, cp1252")
        << 1 << QByteArray("\x04J\xF6rg") << "Quillon: Auswertung Orvane   Teammitglied: Jörg"
        << QStringList{first, "Name: Jörg"};
    QTest::newRow("member name that looks like markup")
        << 1 << QByteArray("\x06<b>A&B") << "Quillon: Auswertung Orvane   Teammitglied: <b>A&B"
        << QStringList{first, "Name: <b>A&B"};
    const QByteArray long45 = QByteArray(1, char(45)) + QByteArray(40, 'x');
    QTest::newRow("length byte 45 shows the first 40 characters")
        << 1 << long45 << "Quillon: Auswertung Orvane   Teammitglied: " + QString(40, 'x')
        << QStringList{first, "Name: " + QString(40, 'x')};
    QTest::newRow("team") << 0
                          << QByteArray("\x04"
                                        "Anna")
                          << "Quillon: Auswertung Orvane   Team" << QStringList{first};
}

void tst_verrant1::titleAndCaption()
{
    QFETCH(int, member);
    QFETCH(QByteArray, nameField);
    QFETCH(QString, caption);
    QFETCH(QStringList, title);

    teamGLOBAL::teamData.count = 1;
    teamGLOBAL::TTeamMember &m = teamGLOBAL::teamData.member(1);
    m.nameLength = quint8(nameField[0]);
    std::copy(nameField.cbegin() + 1, nameField.cend(), m.nameChars.begin());

    QString captionSeen;
    QStringList titleSeen;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        captionSeen = w->windowTitle();
        titleSeen = SceneOf(w)->TitleLines();
    }));
    QCOMPARE(captionSeen, caption);
    QCOMPARE(titleSeen, title);
}

void tst_verrant1::captionStaysOnLaterActivations()
{
    OneMember(QStringLiteral("Anna"), {4, 4, 4, 4});
    QString caption;
    QStringList title;
    Points diamond;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        w->FormActivate();
        w->FormActivate();
        caption = w->windowTitle();
        title = SceneOf(w)->TitleLines();
        diamond = SeriesOf(w, 23)->points();
    }));
    QCOMPARE(caption, QStringLiteral("Quillon: Auswertung Orvane   Teammitglied: Anna"));
    QCOMPARE(title, (QStringList{"Quillon-Auswertung", "Name: Anna"}));
    QCOMPARE(diamond, (Points{{0, 4}, {4, 0}}));
}

namespace {

// Notes what the diamond held when the chart's view was first painted.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget *viewport, const QLineSeries *diamondEdge) : m_edge(diamondEdge)
    {
        viewport->installEventFilter(this);
    }
    bool painted = false;
    Points diamondAtFirstPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            diamondAtFirstPaint = m_edge->points();
        }
        return false;
    }

private:
    const QLineSeries *m_edge;
};

}  // namespace

void tst_verrant1::drawingIsReadyForTheFirstPaint()
{
    // No frame of the bare chart with its default axes: the drawing is in
    // place before the window is painted for the first time.
    OneMember(QStringLiteral("Anna"), {8, 4, 4, 4});
    teamGLOBAL::currentMember = 1;
    Tverrant1frm window(nullptr);
    FirstPaintProbe probe(SceneOf(&window)->scene()->views().constFirst()->viewport(), SeriesOf(&window, 23));
    window.show();
    QTRY_VERIFY(probe.painted);
    QCOMPARE(probe.diamondAtFirstPaint, (Points{{0, 8}, {4, 0}}));
    window.close();
}

namespace {

// The cross as the picture shows it, measured with the diamond and the
// labels hidden: the longest run of drawn pixels in a row is the horizontal
// arm, in a column the vertical arm. Values in picture pixels.
struct Cross {
    qreal centreX = 0, centreY = 0;  // middle of the arms
    qreal pixelsPerUnitX = 0, pixelsPerUnitY = 0;
};

struct Run {
    int line = -1, from = 0, length = 0;
};

Run LongestRun(const QImage &picture, const QRect &area, bool rows)
{
    Run best;
    const int lines = rows ? area.height() : area.width();
    const int steps = rows ? area.width() : area.height();
    for (int i = 0; i < lines; ++i) {
        int from = 0, length = 0;
        for (int j = 0; j <= steps; ++j) {
            const QPoint p = rows ? QPoint(area.left() + j, area.top() + i) : QPoint(area.left() + i, area.top() + j);
            if (j < steps && !IsBackground(picture.pixelColor(p))) {
                if (length++ == 0)
                    from = j;
            } else {
                if (length > best.length)
                    best = {(rows ? area.top() : area.left()) + i, (rows ? area.left() : area.top()) + from, length};
                length = 0;
            }
        }
    }
    return best;
}

// The middle of a line that may be several pixels thick (at a device pixel
// ratio above 1): the run's line and the next ones of the same length.
qreal MiddleOfThickLine(const QImage &picture, const QRect &area, bool rows, const Run &run)
{
    int thickness = 1;
    for (int next = run.line + 1;; ++next) {
        const QRect one = rows ? QRect(area.left(), next, area.width(), 1) : QRect(next, area.top(), 1, area.height());
        if (LongestRun(picture, one, rows).length < run.length - 2)
            break;
        ++thickness;
    }
    return run.line + thickness / 2.0;
}

Cross MeasureCross(const QImage &picture, const QRect &chartArea)
{
    // The chart's border lies outside the area looked at.
    const QRect inside = chartArea.adjusted(4, 4, -4, -4);
    const Run horizontal = LongestRun(picture, inside, true);
    const Run vertical = LongestRun(picture, inside, false);
    Cross cross;
    // Each arm runs from -16 to 16: 32 units.
    cross.pixelsPerUnitX = horizontal.length / 32.0;
    cross.pixelsPerUnitY = vertical.length / 32.0;
    cross.centreY = MiddleOfThickLine(picture, inside, true, horizontal);
    cross.centreX = MiddleOfThickLine(picture, inside, false, vertical);
    return cross;
}

void ShowDiamondAndLabels(Tverrant1frm *w, bool diamond, bool labels)
{
    for (int n = 23; n <= 26; ++n)
        SeriesOf(w, n)->setVisible(diamond);
    for (const auto &label : SceneOf(w)->PoleLabels())
        label.item->setVisible(labels);
}

}  // namespace

void tst_verrant1::geometryMeasuredOnThePicture_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QList<int>>("sums");  // Dauer, Nähe, Wechsel, Distanz
    QTest::newRow("nothing answered") << 1 << QList<int>{0, 0, 0, 0};
    QTest::newRow("all 16") << 1 << QList<int>{16, 16, 16, 16};
    QTest::newRow("all 16, team view") << 0 << QList<int>{16, 16, 16, 16};
    QTest::newRow("16, 8, 4, 12") << 1 << QList<int>{16, 8, 4, 12};
    QTest::newRow("12, 4, 11, 9, team view") << 0 << QList<int>{12, 4, 11, 9};
    QTest::newRow("16 up and right only") << 1 << QList<int>{16, 0, 0, 16};
    QTest::newRow("16 down and left only") << 1 << QList<int>{0, 16, 16, 0};
    QTest::newRow("unequal pairs 3, 14, 7, 1") << 1 << QList<int>{3, 14, 7, 1};
}

void tst_verrant1::geometryMeasuredOnThePicture()
{
    QFETCH(int, member);
    QFETCH(QList<int>, sums);
    OneMember(QStringLiteral("Anna"), {sums[0], sums[1], sums[2], sums[3]});

    QImage cross, chart, unlabelled;
    QRect chartArea;
    qreal ratio = 1;
    QList<QRect> labelBoxes;
    QList<QPoint> labelPoints;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        ratio = w->devicePixelRatioF();
        chartArea = PictureRect(w, w->DesignPlace(w->Chart1));
        ShowDiamondAndLabels(w, false, false);
        cross = w->SnapshotPicture();
        ShowDiamondAndLabels(w, true, false);
        unlabelled = w->SnapshotPicture();
        ShowDiamondAndLabels(w, true, true);
        chart = w->SnapshotPicture();
        for (const auto &label : SceneOf(w)->PoleLabels()) {
            labelBoxes << PictureRect(w, PageRect(w, label.box));
            labelPoints << PicturePoint(w, PagePosition(w, label.point));
        }
    }));

    // One unit is as long across as it is up: at most half a pixel apart
    // over 16 units.
    const Cross measured = MeasureCross(cross, chartArea);
    qInfo("pixels per unit: %.3f across, %.3f up (device pixel ratio %.1f)", measured.pixelsPerUnitX / ratio,
          measured.pixelsPerUnitY / ratio, ratio);
    QVERIFY(measured.pixelsPerUnitX / ratio > 10);
    QVERIFY2(qAbs(16 * (measured.pixelsPerUnitX - measured.pixelsPerUnitY)) / ratio <= 0.5,
             qPrintable(QStringLiteral("%1 across, %2 up").arg(measured.pixelsPerUnitX).arg(measured.pixelsPerUnitY)));
    // The plot is centred in the chart.
    QVERIFY(qAbs(measured.centreX - (chartArea.left() + chartArea.width() / 2.0)) <= 1.5 * ratio);

    // Every corner at its score on the measured scale; nothing navy between
    // the centre and the edges, nor beyond them.
    const qreal unit = measured.pixelsPerUnitX;
    auto at = [&](qreal x, qreal y) {
        return QPoint(qFloor(measured.centreX + x * unit), qFloor(measured.centreY - y * unit));
    };
    const QList<QPointF> corners{{0, qreal(sums[0])}, {qreal(sums[3]), 0}, {0, -qreal(sums[2])}, {-qreal(sums[1]), 0}};
    const bool collapsed = sums == QList<int>{0, 0, 0, 0};  // nothing to see but the cross
    for (const QPointF &corner : corners)
        QVERIFY2(collapsed || NavyNear(chart, at(corner.x(), corner.y()), qCeil(2 * ratio)),
                 qPrintable(QStringLiteral("no corner at %1,%2").arg(corner.x()).arg(corner.y())));
    for (int i = 0; i < 4; ++i) {
        const QPointF middle = (corners[i] + corners[(i + 1) % 4]) / 2;
        QVERIFY(collapsed || NavyNear(chart, at(middle.x(), middle.y()), qCeil(2 * ratio)));
        // Off the diamond, unless this edge runs along an arm to the centre.
        if (!corners[i].isNull() && !corners[(i + 1) % 4].isNull()) {
            QVERIFY(!NavyNear(chart, at(middle.x() * 0.6, middle.y() * 0.6), 1));
            QVERIFY(!NavyNear(chart, at(middle.x() * 1.4, middle.y() * 1.4), 1));
        }
    }

    // The label boxes: nothing drawn beneath them (the picture without the
    // labels shows only the chart's background there), inside the chart,
    // centred above their points, and with their text on top.
    QCOMPARE(labelBoxes.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QRect &box = labelBoxes[i];
        QVERIFY(chartArea.adjusted(2, 2, -2, -2).contains(box));
        QVERIFY2(qAbs(box.center().x() - labelPoints[i].x()) <= 2 * ratio,
                 qPrintable(QStringLiteral("label %1: box %2..%3, point %4")
                                .arg(i)
                                .arg(box.left())
                                .arg(box.right())
                                .arg(labelPoints[i].x())));
        // Near its point: within three units above or below it.
        const int gap = std::max(box.top() - labelPoints[i].y(), labelPoints[i].y() - box.bottom());
        QVERIFY2(gap <= 3 * measured.pixelsPerUnitY,
                 qPrintable(QStringLiteral("label %1 %2 px from its point").arg(i).arg(gap)));
        int lines = 0, text = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                lines += !IsBackground(unlabelled.pixelColor(x, y));
                text += chart.pixelColor(x, y).lightness() < 100;
            }
        QVERIFY2(lines == 0, qPrintable(QStringLiteral("%1 line pixels under label %2").arg(lines).arg(i)));
        QVERIFY(text > 10);
    }
}

void tst_verrant1::titleLinesAreCentred_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::newRow("team: one line") << 0 << "Anna" << 1;
    QTest::newRow("short name") << 1 << "Al" << 2;
    QTest::newRow("40 characters") << 1 << QString(40, QLatin1Char('W')) << 2;
    QTest::newRow("40 characters, narrow") << 1 << QString(40, QLatin1Char('i')) << 2;
}

void tst_verrant1::titleLinesAreCentred()
{
    QFETCH(int, member);
    QFETCH(QString, name);
    QFETCH(int, lines);
    OneMember(name, {16, 16, 16, 16});

    QImage picture;
    QRect chartArea;
    int titleBottom = 0;
    qreal ratio = 1;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        ratio = w->devicePixelRatioF();
        picture = w->SnapshotPicture();
        chartArea = PictureRect(w, w->DesignPlace(w->Chart1));
        // Above the diamond's highest possible corner.
        titleBottom = PicturePoint(w, PagePosition(w, QPointF(0, 16.5))).y();
    }));

    // Navy rows above the plot, grouped into lines of text.
    QList<std::pair<int, int>> extents;  // left and right of each line
    bool inLine = false;
    for (int y = chartArea.top() + 2; y < titleBottom; ++y) {
        int left = INT_MAX, right = -1;
        for (int x = chartArea.left() + 2; x < chartArea.right() - 1; ++x)
            if (IsNavyish(picture.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine)
            extents.append({left, right});
        inLine = true;
        extents.last() = {std::min(extents.last().first, left), std::max(extents.last().second, right)};
    }
    QCOMPARE(extents.size(), lines);
    const qreal middle = chartArea.left() + chartArea.width() / 2.0;
    for (const auto &[left, right] : extents) {
        QVERIFY(left > chartArea.left() + 4 && right < chartArea.right() - 4);  // not cut
        QVERIFY2(qAbs((left + right + 1) / 2.0 - middle) <= 2 * ratio,
                 qPrintable(QStringLiteral("line from %1 to %2, chart middle %3").arg(left).arg(right).arg(middle)));
    }
}

void tst_verrant1::crossIsSharpAndBorderBlack()
{
    OneMember(QStringLiteral("Anna"), {0, 0, 0, 0});
    QImage picture;
    QRect chartArea;
    qreal ratio = 1;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        ratio = w->devicePixelRatioF();
        ShowDiamondAndLabels(w, false, false);
        picture = w->SnapshotPicture();
        chartArea = PictureRect(w, w->DesignPlace(w->Chart1));
    }));
    const Cross cross = MeasureCross(picture, chartArea);
    const int thickness = qRound(ratio);
    // Across each arm, between two ticks: exactly one line of the cross's
    // grey, as thick as one pixel of the window, cream on both sides.
    auto across = [&](QPoint at, QPoint step) {
        int drawn = 0;
        for (int i = -4 * thickness; i <= 4 * thickness; ++i) {
            const QColor c = picture.pixelColor(at + i * step);
            if (IsBackground(c))
                continue;
            ++drawn;
            if (qAbs(c.red() - 0x80) > 6 || qAbs(c.blue() - 0x80) > 6)
                return -1;  // a soft, blended pixel
        }
        return drawn;
    };
    const int twoUnits = qRound(2 * cross.pixelsPerUnitX);
    QCOMPARE(across(QPoint(qFloor(cross.centreX) + twoUnits, qFloor(cross.centreY)), QPoint(0, 1)), thickness);
    QCOMPARE(across(QPoint(qFloor(cross.centreX), qFloor(cross.centreY) - twoUnits), QPoint(1, 0)), thickness);

    // The chart's border: black, one window pixel, all round.
    const QPoint middle = chartArea.center();
    const QList<std::pair<QPoint, QPoint>> edges{{QPoint(middle.x(), chartArea.top()), QPoint(0, 1)},
                                                 {QPoint(middle.x(), chartArea.bottom()), QPoint(0, -1)},
                                                 {QPoint(chartArea.left(), middle.y()), QPoint(1, 0)},
                                                 {QPoint(chartArea.right(), middle.y()), QPoint(-1, 0)}};
    for (const auto &[edge, inward] : edges) {
        for (int i = 0; i < thickness; ++i)
            QVERIFY(picture.pixelColor(edge + i * inward).lightness() < 20);
        QVERIFY(IsBackground(picture.pixelColor(edge + thickness * inward)));
    }
}

void tst_verrant1::scaleMarksBesideTheTicks_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QList<int>>("sums");  // Dauer, Nähe, Wechsel, Distanz
    QTest::newRow("member, all 16") << 1 << QList<int>{16, 16, 16, 16};
    QTest::newRow("team, nothing answered") << 0 << QList<int>{0, 0, 0, 0};
}

// Each tick carries its score, small and grey: left of the vertical axis,
// below the horizontal one, clear of the pole labels; seen in the picture,
// and laid out for the report in the same places.
void tst_verrant1::scaleMarksBesideTheTicks()
{
    QFETCH(int, member);
    QFETCH(QList<int>, sums);
    OneMember(QStringLiteral("Anna"), {sums[0], sums[1], sums[2], sums[3]});
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        const QList<profilechart::ScaleMark> marks = SceneOf(w)->ScaleMarks();
        QCOMPARE(marks.size(), 4 * profilechart::kTicksPerHalfAxis);
        const QImage picture = w->SnapshotPicture();
        const QRectF plot = SceneOf(w)->plotArea();
        int vertical = 0;
        for (const profilechart::ScaleMark &mark : marks) {
            const int value = mark.text.toInt();
            QVERIFY2(QList<int>({4, 8, 12, 16}).contains(value), qPrintable(mark.text));
            const QPointF centre = mark.box.center();
            // Which tick it belongs to: the one of its value it is nearest.
            const QList<QPointF> ticks{{-profilechart::kTickHalf, qreal(value)},
                                       {-profilechart::kTickHalf, -qreal(value)},
                                       {qreal(value), -profilechart::kTickHalf},
                                       {-qreal(value), -profilechart::kTickHalf}};
            QPointF tick = profilechart::ToPosition(plot, ticks[0]);
            for (const QPointF &t : ticks)
                if (QLineF(profilechart::ToPosition(plot, t), centre).length() < QLineF(tick, centre).length())
                    tick = profilechart::ToPosition(plot, t);
            const bool onVerticalAxis = qAbs(centre.y() - tick.y()) <= 1;
            if (onVerticalAxis) {
                ++vertical;
                QVERIFY(mark.box.right() <= tick.x());
                QVERIFY(mark.box.right() >= tick.x() - 2 * profilechart::kMarkGap);
            } else {
                QVERIFY(qAbs(centre.x() - tick.x()) <= 1);
                QVERIFY(mark.box.top() >= tick.y());
                QVERIFY(mark.box.top() <= tick.y() + 2 * profilechart::kMarkGap);
            }
            for (const auto &label : SceneOf(w)->PoleLabels())
                QVERIFY2(!label.box.intersects(mark.box), qPrintable(label.text + QLatin1Char(' ') + mark.text));
            // Grey ink within its place on the picture.
            const QRect onPicture = PictureRect(w, PageRect(w, mark.box));
            int grey = 0;
            for (int y = onPicture.top(); y <= onPicture.bottom(); ++y)
                for (int x = onPicture.left(); x <= onPicture.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    if (c.lightness() < 200 && qAbs(c.red() - c.blue()) < 24)
                        ++grey;
                }
            QVERIFY2(grey > 0, qPrintable(mark.text));
        }
        QCOMPARE(vertical, 2 * profilechart::kTicksPerHalfAxis);

        // The report's chart carries them in the same places.
        const verrant::ChartLayout report = verrant::LayOutChart(teamGLOBAL::teamData, member);
        QCOMPARE(report.scaleMarks.size(), marks.size());
        QCOMPARE(report.markColour, profilechart::MarkColour());
        for (qsizetype i = 0; i < marks.size(); ++i) {
            QCOMPARE(report.scaleMarks[i].text, marks[i].text);
            QVERIFY(QLineF(report.scaleMarks[i].box.center(), marks[i].box.center()).length() <= 1);
        }
    }));
}

void tst_verrant1::scalesWithTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    // The offscreen screen is 800 x 600, smaller than the design.
    QTest::newRow("as it opens") << QSize();
    QTest::newRow("smaller than the screen") << QSize(640, 460);
    QTest::newRow("design") << Tverrant1frm::DesignSize();
    QTest::newRow("twice the design") << Tverrant1frm::DesignSize() * 2;
    QTest::newRow("full screen 1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("tall and narrow") << QSize(700, 1200);
}

// The page grows and shrinks with the window as a whole: every control
// within the window at its designed place scaled, the chart drawn at its
// design size scaled in its view, the texts a little larger still; and the
// picture is the design's, pixel for pixel, whatever the window's size.
void tst_verrant1::scalesWithTheWindow()
{
    QFETCH(QSize, size);
    OneMember(QStringLiteral("Anna"), {12, 4, 11, 9});
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        const QImage designed = w->SnapshotPicture();
        QCOMPARE(designed.size(), ExpectedPictureSize(w));
        if (size.isValid()) {
            w->resize(size);
            QTRY_COMPARE(w->size(), size);
        } else {
            const QRect available = w->screen()->availableGeometry();
            QVERIFY(w->width() <= available.width() && w->height() <= available.height());
        }
        const qreal scale = qMin(qreal(w->width()) / Tverrant1frm::DesignSize().width(),
                                 qreal(w->height()) / Tverrant1frm::DesignSize().height());
        QCOMPARE(w->PageScale(), scale);
        const QList<QWidget *> controls{w->button_ende, w->Image2, w->Chart1, w->scoresLabel, w->completenessLabel};
        for (QWidget *control : controls) {
            const QRect inWindow(control->mapTo(w, QPoint()), control->size());
            QVERIFY2(w->rect().contains(inWindow), qPrintable(control->objectName()));
            const QRect designPlace = w->DesignPlace(control);
            QVERIFY(qAbs(control->width() - designPlace.width() * scale) <= 1);
            QVERIFY(qAbs(control->height() - designPlace.height() * scale) <= 1);
        }
        // The chart as designed, scaled by its view: no pixels enlarged.
        QCOMPARE(SceneOf(w)->size(), QSizeF(w->DesignPlace(w->Chart1).size()));
        QVERIFY(qAbs(w->Chart1->transform().m11() - scale) < 0.01);
        QCOMPARE(w->Chart1->transform().m11(), w->Chart1->transform().m22());
        // The texts: at the design size as designed, larger ones grow faster.
        const int buttonPixels = w->button_ende->font().pixelSize();
        QCOMPARE(buttonPixels, qMax(1, qRound(11 * pagescale::TextScale(scale))));
        const qreal poleNamePixels =
            SceneOf(w)->PoleLabels().first().item->childItems().first()->boundingRect().height()
            * w->Chart1->transform().m11();
        if (scale > 1)
            QVERIFY2(poleNamePixels > profilechart::kLabelPixels * scale, qPrintable(QString::number(poleNamePixels)));
        // The picture does not follow the window.
        const QImage picture = w->SnapshotPicture();
        QCOMPARE(picture.size(), designed.size());
        QVERIFY(picture == designed);
        QCOMPARE(w->PageScale(), scale);
    }));
}

// F11 shows the window on the whole screen and back; a 1920 x 1080 screen
// draws the pole names and the scores at 28 pixels or more.
void tst_verrant1::fullScreenByF11()
{
    OneMember(QStringLiteral("Anna"), {12, 4, 11, 9});
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        QVERIFY(!(w->windowState() & Qt::WindowFullScreen));
        QTest::keyClick(w, Qt::Key_F11);
        QVERIFY(w->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(w, Qt::Key_F11);
        QVERIFY(!(w->windowState() & Qt::WindowFullScreen));

        w->resize(1920, 1080);
        QTRY_COMPARE(w->width(), 1920);
        const qreal chartScale = w->Chart1->transform().m11();
        const QFont poleFont =
            static_cast<QGraphicsSimpleTextItem *>(SceneOf(w)->PoleLabels().first().item->childItems().first())->font();
        const qreal poleNamePixels = poleFont.pixelSize() * chartScale;
        QVERIFY2(poleNamePixels >= 28, qPrintable(QString::number(poleNamePixels)));
        QVERIFY2(w->scoresLabel->font().pixelSize() >= 28,
                 qPrintable(QString::number(w->scoresLabel->font().pixelSize())));
        // The scores still fit their place, all four lines.
        const QStringList lines = w->scoresLabel->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 4);
        QVERIFY(QFontMetrics(w->scoresLabel->font()).lineSpacing() * 4 <= w->scoresLabel->height());
    }));
}

void tst_verrant1::membersOverTheTeam_data()
{
    QTest::addColumn<MemberSums>("sums");
    QTest::newRow("three members") << MemberSums{{12, 4, 11, 9}, {6, 14, 3, 16}, {16, 8, 7, 2}};
    QTest::newRow("two members") << MemberSums{{10, 10, 10, 10}, {4, 4, 4, 4}};
    QTest::newRow("one member") << MemberSums{{8, 12, 5, 14}};
}

// Every member's diamond where its scores say, in its colour, over the team;
// the legend names them and each is hidden and shown again by key and by
// its check box.
void tst_verrant1::membersOverTheTeam()
{
    QFETCH(MemberSums, sums);
    TeamWithSums(sums);
    const int count = int(sums.size());
    QVERIFY(RunChart(nullptr, 0, [&](Tverrant1frm *w) {
        QVERIFY(w->allMembersBox->isVisible());
        QVERIFY(!w->allMembersBox->isChecked());
        QCOMPARE(SceneOf(w)->MemberCount(), 0);
        for (int m = 1; m <= count; ++m)
            QCOMPARE(CornersInColour(w, w->SnapshotPicture(), m, sums[m - 1]), 0);

        QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(w->allMembersBox->isChecked());  // the mnemonic clicks with an animation
        QCOMPARE(int(w->memberBoxes.size()), count);
        QVERIFY(!w->completenessLabel->isVisible());
        const QImage all = w->SnapshotPicture();
        for (int m = 1; m <= count; ++m) {
            QCheckBox *box = w->memberBoxes[m - 1];
            QVERIFY(box->isVisible());
            QVERIFY(box->isChecked());
            QVERIFY2(box->text().contains(QStringLiteral("Mitglied%1").arg(m)), qPrintable(box->text()));
            QCOMPARE(box->accessibleName(), QStringLiteral("Teammitglied %1 (Mitglied%1)").arg(m));
            QCOMPARE(CornersInColour(w, all, m, sums[m - 1]), 4);
        }

        // The last member hidden by its number key, shown again by its box.
        QTest::keyClick(w, Qt::Key(Qt::Key_0 + count));
        QVERIFY(!w->memberBoxes.last()->isChecked());
        QVERIFY(!SceneOf(w)->MemberShown(count - 1));
        const QImage hidden = w->SnapshotPicture();
        QCOMPARE(CornersInColour(w, hidden, count, sums.last()), 0);
        for (int m = 1; m < count; ++m)
            QCOMPARE(CornersInColour(w, hidden, m, sums[m - 1]), 4);
        w->memberBoxes.last()->click();
        QVERIFY(SceneOf(w)->MemberShown(count - 1));
        QCOMPARE(CornersInColour(w, w->SnapshotPicture(), count, sums.last()), 4);

        // A key beyond the team changes nothing.
        QTest::keyClick(w, Qt::Key(Qt::Key_1 + count));
        for (int m = 1; m <= count; ++m)
            QVERIFY(SceneOf(w)->MemberShown(m - 1));

        QTest::keyClick(w, Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(SceneOf(w)->MemberCount(), 0);
        QVERIFY(w->completenessLabel->isVisible());
        for (QCheckBox *box : std::as_const(w->memberBoxes))
            QVERIFY(!box->isVisible());
    }));
}

void tst_verrant1::memberViewOffersNoMembers()
{
    TeamWithSums({{12, 4, 11, 9}, {6, 14, 3, 16}});
    QVERIFY(RunChart(nullptr, 2, [&](Tverrant1frm *w) {
        QVERIFY(!w->allMembersBox->isVisible());
        QTest::keyClick(w, Qt::Key_1);
        QCOMPARE(SceneOf(w)->MemberCount(), 0);
    }));
}

void tst_verrant1::accessibleChart_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("completeness");
    QTest::newRow("member") << 1 << "Quillon-Auswertung, Name: Anna"
                            << "Dauer 12 von 16, Nähe 4 von 16, Wechsel 11 von 16, Distanz 9 von 16"
                            << "32 von 32 beantwortet";
    QTest::newRow("team")
        << 0 << "Quillon-Auswertung"
        << "Dauer 12 von 16, Nähe 4 von 16, Wechsel 11 von 16, Distanz 9 von 16, Durchschnitt von 1 Teammitglied"
        << "Alle Fragebögen vollständig";
}

void tst_verrant1::accessibleChart()
{
    QFETCH(int, member);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, completeness);
    OneMember(QStringLiteral("Anna"), {12, 4, 11, 9});
    QString nameHeard, descriptionHeard, windowDescription, scoresShown;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        QAccessibleInterface *chart = QAccessible::queryAccessibleInterface(w->Chart1);
        QVERIFY(chart);
        nameHeard = chart->text(QAccessible::Name);
        descriptionHeard = chart->text(QAccessible::Description);
        // The window says the scores as it opens.
        windowDescription = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        scoresShown = w->scoresLabel->text();
        for (QLabel *side : {w->scoresLabel, w->completenessLabel})
            QCOMPARE(QAccessible::queryAccessibleInterface(side)->role(), QAccessible::Paragraph);
    }));
    QCOMPARE(nameHeard, name);
    QCOMPARE(descriptionHeard, description);
    // The window says them once, and then how complete the answers are; its
    // texts beside the chart are paragraphs, which a reader does not say in
    // its place (as loose labels they would be said and the scores twice).
    QCOMPARE(windowDescription, description + QStringLiteral(". ") + completeness);
    // What is heard is what the window shows beside the chart, line by line,
    // each score with its range, which the window's lines leave to the picture.
    QCOMPARE(scoresShown.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(", ")),
             QString(description).remove(QStringLiteral(" von %1").arg(chart::kHighestScore)));
}

void tst_verrant1::firstFocusShowsAndEnterCloses()
{
    QTemporaryDir dir;
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {4, 4, 4, 4});
    ScriptedPrompter prompter;
    bool focusShown = false;
    testsupport::ModalHandler enter(testsupport::IsA<Tverrant1frm>(), [&](QWidget *modal) {
        auto *w = static_cast<Tverrant1frm *>(modal);
        const bool ready = QTest::qWaitFor([w] { return ChartDrawn(w) && QApplication::activeWindow() == w; }, 5000);
        // The focus frame shows without a Tab first.
        focusShown = ready && w->focusWidget() == w->button_ende && w->testAttribute(Qt::WA_KeyboardFocusChange);
        QTest::keyClick(w->button_ende, Qt::Key_Return);
    });
    {
        Tverrant1frm window(nullptr);
        teamGLOBAL::currentMember = 1;
        window.exec();
    }
    QVERIFY(enter.handled());
    QVERIFY(focusShown);
    // Enter pressed "S&chließen": its handler ran and saved the picture.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("TEAM1.jpg"))));
    QVERIFY(prompter.asked().isEmpty());
}

void tst_verrant1::snapshotIsBaselineQuality90OfTheWindow_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("member 1") << 1 << "TEAM1.jpg";
    QTest::newRow("team") << 0 << "TEAM-gesamt.jpg";
}

void tst_verrant1::snapshotIsBaselineQuality90OfTheWindow()
{
    QFETCH(int, member);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {16, 8, 4, 12});  // team of one: same diamond

    DiamondPlaces places;
    QString caption;
    QRect buttonRect;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        places = PlacesOfDiamond(w, {16, 8, 4, 12});
        caption = w->windowTitle();
        buttonRect = PictureRect(w, w->DesignPlace(w->button_ende));
    }));
    QCOMPARE(caption,
             member ? QStringLiteral("Quillon: Auswertung Orvane   Teammitglied: Anna")
                    : QStringLiteral("Quillon: Auswertung Orvane   Team"));

    const QByteArray bytes = ReadAll(dir.filePath(fileName));
    QVERIFY2(!bytes.isEmpty(), qPrintable(fileName));
    const JpegHeader header = ParseJpeg(bytes);
    QVERIFY2(header.valid, qPrintable(header.problem));
    QCOMPARE(header.frameMarker, 0xC0);  // baseline
    QCOMPARE(header.precision, 8);
    QCOMPARE(header.components, 3);
    QCOMPARE(QSize(header.width, header.height), places.pictureSize);
    QCOMPARE(header.quantTables.value(0), ExpectedQuantTable(false, 90));
    QCOMPARE(header.quantTables.value(1), ExpectedQuantTable(true, 90));

    QImage picture;
    QVERIFY(picture.loadFromData(bytes, "JPEG"));
    const int near = qCeil(2 * places.ratio);
    for (const QPoint &at : std::as_const(places.on))
        QVERIFY2(NavyNear(picture, at, near), qPrintable(QStringLiteral("no navy at %1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint &at : std::as_const(places.off))
        QVERIFY2(!NavyNear(picture, at, 1), qPrintable(QStringLiteral("navy at %1,%2").arg(at.x()).arg(at.y())));
    // The close button was hidden for the picture: its place shows only the
    // window's white, no frame, glyph or caption.
    int marked = 0;
    const QRect buttonPlace = buttonRect.adjusted(-2, -2, 2, 2);
    for (int y = buttonPlace.top(); y <= buttonPlace.bottom(); ++y)
        for (int x = buttonPlace.left(); x <= buttonPlace.right(); ++x)
            marked += picture.pixelColor(x, y).lightness() < 235;
    QCOMPARE(marked, 0);

    // The strip on top carries the window's caption, centred, in dark type
    // on light grey, as wide as the caption's text.
    const int stripHeight = qRound(Tverrant1frm::CaptionStripHeight() * places.ratio);
    QCOMPARE(picture.height() - stripHeight, qRound(580 * places.ratio));
    QVERIFY(picture.pixelColor(2, 2).lightness() > 200);
    QVERIFY(picture.pixelColor(2, 2).lightness() < 245);  // not the window's white
    int textLeft = picture.width(), textRight = -1;
    for (int y = 0; y < stripHeight; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).lightness() < 90) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
    QVERIFY2(textRight >= 0, "no caption in the strip");
    const qreal expectedWidth = QFontMetricsF(Tverrant1frm::CaptionFont()).horizontalAdvance(caption) * places.ratio;
    QVERIFY2(qAbs((textRight - textLeft + 1) - expectedWidth) <= 4 * places.ratio,
             qPrintable(QStringLiteral("caption %1 px wide, \"%2\" is %3")
                            .arg(textRight - textLeft + 1)
                            .arg(caption)
                            .arg(expectedWidth)));
    QVERIFY(qAbs((textLeft + textRight + 1) / 2.0 - picture.width() / 2.0) <= 3 * places.ratio);
}

void tst_verrant1::savedPictureIsThePaintedWindow_data()
{
    QTest::addColumn<bool>("buttonHeld");
    QTest::newRow("button up") << false;
    QTest::newRow("button held down") << true;
}

void tst_verrant1::savedPictureIsThePaintedWindow()
{
    QFETCH(bool, buttonHeld);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {16, 8, 4, 12});

    QImage rendered, taken;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        if (buttonHeld)
            w->button_ende->setDown(true);
        // Whatever is pending painted, as before any press a user can make.
        QTest::qWait(50);
        rendered = w->SnapshotPicture().copy();
        taken = w->PaintedSnapshotPicture().copy();
        w->button_ende->setDown(false);
    }));
    // Taken from what the window painted (the pressed button left out), the
    // picture has every pixel of the window painted anew without its button.
    QCOMPARE(taken.size(), rendered.size());
    QCOMPARE(taken, rendered);
    // And "S&chließen" saved exactly that picture.
    const QString renderedFile = dir.filePath(QStringLiteral("rendered.jpg"));
    QString reason;
    QVERIFY2(chart::WriteSnapshot(rendered, renderedFile, &reason), qPrintable(reason));
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("TEAM1.jpg"))), ReadAll(renderedFile));
}

void tst_verrant1::noSnapshot_data()
{
    QTest::addColumn<bool>("saveGraphics");
    QTest::addColumn<CloseBy>("closeBy");
    QTest::newRow("graphics not wanted, S&chließen") << false << CloseBy::Button;
    QTest::newRow("graphics wanted, title bar close box") << true << CloseBy::CloseBox;
}

void tst_verrant1::noSnapshot()
{
    QFETCH(bool, saveGraphics);
    QFETCH(CloseBy, closeBy);
    QTemporaryDir dir;
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = saveGraphics;
    OneMember(QStringLiteral("Anna"), {3, 3, 3, 3});
    ScriptedPrompter prompter;

    QVERIFY(RunChart(nullptr, 1, {}, closeBy));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(prompter.asked().size(), 0);
}

void tst_verrant1::showingTwiceReplacesTheFile()
{
    QTemporaryDir dir;
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    const QString target = dir.filePath(QStringLiteral("TEAM1.jpg"));

    OneMember(QStringLiteral("Anna"), {16, 16, 16, 16});
    DiamondPlaces first;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) { first = PlacesOfDiamond(w, {16, 16, 16, 16}); }));
    QImage picture;
    QVERIFY(picture.load(target, "JPEG"));
    QVERIFY(NavyNear(picture, first.on.first(), qCeil(2 * first.ratio)));

    // Same view again with other answers: the file now shows the new diamond.
    OneMember(QStringLiteral("Anna"), {4, 4, 4, 4});
    DiamondPlaces second;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) { second = PlacesOfDiamond(w, {4, 4, 4, 4}); }));
    QVERIFY(picture.load(target, "JPEG"));
    QVERIFY(NavyNear(picture, second.on.first(), qCeil(2 * second.ratio)));
    QVERIFY(!NavyNear(picture, first.on.first(), 1));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TEAM1.jpg")});
}

void tst_verrant1::unwritableSnapshotIsReportedAndWindowCloses_data()
{
    QTest::addColumn<QString>("folder");  // relative to a fresh temporary folder
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("path under a regular file") << "file";
}

void tst_verrant1::unwritableSnapshotIsReportedAndWindowCloses()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(testsupport::WriteFile(dir.filePath(QStringLiteral("file"))));
    teamGLOBAL::teamFileName = dir.filePath(folder + QStringLiteral("/TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {3, 3, 3, 3});
    ScriptedPrompter prompter;
    prompter.acknowledge();

    QVERIFY(RunChart(nullptr, 1, {}));  // closes all the same
    QCOMPARE(prompter.texts().size(), 1);
    const QString message = prompter.texts().constFirst();
    QVERIFY2(message.contains(dir.filePath(folder + QStringLiteral("/TEAM1.jpg"))), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("lässt sich nicht speichern")), qPrintable(message));
    QVERIFY(prompter.surprises().isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
}

QTEST_MAIN(tst_verrant1)
#include "tst_verrant1.moc"
