#include "verrant1.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "palette.h"
#include "prompts.h"
#include "scoring.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "windowfit.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QPainter>
#include <QPainterPathStroker>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

using teamGLOBAL::Dimension;
using verrant1::ScoreOf;

const QColor kCream(0xFF, 0xFB, 0xF0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

constexpr int kSeriesCount = 30;
constexpr qreal kAxisLimit = 17;   // both axes run from -17 to 17
constexpr qreal kOuterTick = 16;   // the highest possible score
constexpr qreal kTickHalf = 1;     // ticks reach one unit either side
const QSize kChartSize(465, 534);
constexpr qreal kOnTop = 10;       // z value of the window's own items

// Pixels per chart unit, the same on both axes: the largest square plot
// that leaves `reserve` above and below and `side` left and right. A whole
// number and a half, so that with the plot's edges on whole pixels its
// middle, and with it the cross and every tick, falls in the middle of a
// pixel: one-pixel lines stay sharp.
qreal PixelsPerUnit(const QSizeF &chart, qreal reserve, qreal side)
{
    const qreal room = std::min(chart.width() - 2 * side, chart.height() - 2 * reserve);
    return std::floor(room / (2 * kAxisLimit) - 0.5) + 0.5;
}

// Everything a pole label must keep clear of, in chart coordinates: the
// cross, the ticks and every diamond a score up to 16 can draw (they all
// lie inside the diamond of the highest scores), with some air around.
QPainterPath LinesToAvoid(QChart *chart)
{
    auto at = [chart](qreal x, qreal y) { return chart->mapToPosition(QPointF(x, y)); };
    QPainterPath lines;
    auto line = [&lines](const QPointF &from, const QPointF &to) {
        lines.moveTo(from);
        lines.lineTo(to);
    };
    line(at(0, -kOuterTick), at(0, kOuterTick));
    line(at(-kOuterTick, 0), at(kOuterTick, 0));
    for (int i = 1; i <= 4; ++i) {
        const qreal t = 4 * i;
        line(at(-kTickHalf, t), at(kTickHalf, t));
        line(at(-kTickHalf, -t), at(kTickHalf, -t));
        line(at(t, kTickHalf), at(t, -kTickHalf));
        line(at(-t, kTickHalf), at(-t, -kTickHalf));
    }
    QPolygonF outerDiamond{at(0, kOuterTick), at(kOuterTick, 0), at(0, -kOuterTick), at(-kOuterTick, 0)};
    outerDiamond << outerDiamond.first();
    lines.addPolygon(outerDiamond);
    QPainterPathStroker stroker;
    constexpr qreal kAir = 3;  // pixels on each side of a line, beyond its own width
    stroker.setWidth(2 + 2 * kAir);
    QPainterPath avoid = stroker.createStroke(lines);
    QPainterPath inside;
    inside.addPolygon(outerDiamond);
    return avoid.united(inside);
}

// The title each series carries in the window's design. Two of them share
// "strich14" and five share "strich19": the design was made that way, and
// the names only matter to whoever reads the series back.
QString DesignTitle(int n)
{
    if (n == 1)
        return QStringLiteral("xkoord");
    if (n == 2)
        return QStringLiteral("ykoord");
    if (n <= 16)
        return QStringLiteral("strich%1").arg(n - 2);
    if (n == 17)
        return QStringLiteral("strich14");
    if (n <= 22)
        return QStringLiteral("strich%1").arg(n - 3);
    if (n <= 26)
        return QString();  // the diamond's edges have no title
    return QStringLiteral("strich19");
}

// The colour each series is drawn in: the cross grey, the diamond navy,
// all ticks and label carriers silver. (The design's own colours, a green
// cross and a red diamond, never reach the screen: the drawing replaces
// them before the first paint.)
QColor DrawnColour(int n)
{
    if (n <= 2)
        return kGray;
    if (n >= 23 && n <= 26)
        return kNavy;
    return kSilver;
}

bool IsDiamondEdge(int n) { return n >= 23 && n <= 26; }

// The poles: where each label's point lies (Series27..30, in this order).
const struct {
    QPointF at;
    Dimension pole;
} kPoles[] = {
    {QPointF(16, 0), Dimension::Distanz},
    {QPointF(-16, 0), Dimension::Naehe},
    {QPointF(3, 15), Dimension::Dauer},
    {QPointF(3, -17), Dimension::Wechsel},
};

// The cross (Series1, 2) and the ticks at 4, 8, 12 and 16 on each half axis
// (Series3..21; Series7, 12, 17 and 22 stay empty) are the same in every
// view, as are the pole labels' points (Series27..30).
QList<QPointF> FixedPoints(int n)
{
    if (n == 1)
        return {QPointF(0, -kOuterTick), QPointF(0, kOuterTick)};
    if (n == 2)
        return {QPointF(-kOuterTick, 0), QPointF(kOuterTick, 0)};
    for (int i = 0; i < 4; ++i) {
        const qreal at = 4 * (i + 1);
        if (n == 3 + i)
            return {QPointF(-1, at), QPointF(1, at)};
        if (n == 8 + i)
            return {QPointF(-1, -at), QPointF(1, -at)};
        if (n == 13 + i)
            return {QPointF(at, 1), QPointF(at, -1)};
        if (n == 18 + i)
            return {QPointF(-at, 1), QPointF(-at, -1)};
    }
    if (n >= 27)
        return {kPoles[n - 27].at};
    return {};
}

void SetPenColour(QLineSeries *series, const QColor &colour, int width = 1)
{
    QPen pen = series->pen();
    pen.setColor(colour);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
}

}  // namespace

Tverrant1frm::Tverrant1frm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("verrant1frm"));
    setWindowTitle(DesignCaption());
    platform::UseDesignLook(this);

    // The design's controls sit on a page of the design size; a screen too
    // small for it shows the page in a scroll area.
    m_page = platform::MakeDesignPage(this, DesignSize());

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(kCream);
    // The single-line border is drawn by an item of its own on whole pixels.
    chart->setBackgroundPen(Qt::NoPen);
    chart->setDropShadowEnabled(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // The title's lines are items of the window's own, each centred on its
    // own line, and placed without taking room from the square plot.
    for (int i = 0; i < 2; ++i) {
        auto *line = new QGraphicsSimpleTextItem(chart);
        line->setFont(titleFont());
        line->setBrush(kNavy);
        line->setZValue(kOnTop);
        m_title.append(line);
    }
    SetTitle({QStringLiteral("Quillon-Auswertung")});
    // The plot area's frame: a 2-pixel pen, no fill, so the cream shows.
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart->setPlotAreaBackgroundPen(QPen(Qt::black, 2));

    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    // The axes only give the values their place: the cross and its ticks
    // are drawn as series, so the axes are never seen.
    for (QValueAxis *axis : {axisX, axisY}) {
        axis->setRange(-kAxisLimit, kAxisLimit);
        axis->setVisible(false);
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    for (int n = 1; n <= kSeriesCount; ++n) {
        auto *series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series%1").arg(n));
        series->setName(DesignTitle(n));
        series->setPointsVisible(false);
        // Points and pens go in before the series joins the chart: each
        // change to a series on a chart lays the chart out anew.
        series->append(FixedPoints(n));
        SetPenColour(series, DrawnColour(n), IsDiamondEdge(n) ? 2 : 1);
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        m_series[std::size_t(n - 1)] = series;
    }

    // The footer line lives inside the chart, below the plot, like a chart
    // footer.
    m_footer = new QGraphicsSimpleTextItem(platform::FooterText(), chart);
    m_footer->setFont(platform::ArialFont(11));
    m_footer->setBrush(Qt::black);

    m_border = new QGraphicsRectItem(chart);
    m_border->setPen(QPen(Qt::black, 1));
    m_border->setBrush(Qt::NoBrush);
    m_border->setZValue(kOnTop);

    Chart1 = new QChartView(chart, m_page);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(QRect(QPoint(112, 11), kChartSize));
    Chart1->setFrameShape(QFrame::NoFrame);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFocusPolicy(Qt::NoFocus);
    // The pole labels reach past their series' bounds; partial repaints would
    // leave them cut on screen. The chart is static, so repaint it whole.
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    connect(chart, &QGraphicsWidget::geometryChanged, this, &Tverrant1frm::LayOutChart);
    // The plot follows new margins only when the chart lays itself out.
    connect(chart, &QChart::plotAreaChanged, this, &Tverrant1frm::PlacePoleLabels);
    LayOutChart();

    button_ende = platform::MakeGlyphButton(QStringLiteral("S&chließen"), platform::Glyph::Door, m_page);
    button_ende->setObjectName(QStringLiteral("button_ende"));
    button_ende->setGeometry(640, 304, 113, 33);
    connect(button_ende, &QPushButton::clicked, this, &Tverrant1frm::button_endeClick);

    Image2 = platform::MakeLogoLabel(QRect(656, 24, 129, 129), m_page);
    Image2->setObjectName(QStringLiteral("Image2"));

    platform::FixAndCentre(this, DesignSize());
    platform::EnterPressesButtons(this);
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

Tverrant1frm::~Tverrant1frm() = default;

QString Tverrant1frm::DesignCaption() { return QStringLiteral("Quillon: Auswertung Orvane   Teammitglied"); }
QSize Tverrant1frm::DesignSize() { return {808, 580}; }
int Tverrant1frm::CaptionStripHeight() { return 24; }
QFont Tverrant1frm::CaptionFont() { return platform::SansSerifFont(12, true); }

QLineSeries *Tverrant1frm::Series(int n) const { return m_series.at(std::size_t(n - 1)); }
QChart *Tverrant1frm::chart() const { return Chart1->chart(); }
QString Tverrant1frm::footerText() const { return m_footer->text(); }
QList<Tverrant1frm::PoleLabel> Tverrant1frm::poleLabels() const { return m_poleLabels; }

void Tverrant1frm::FormCreate() { teamGLOBAL::firstActivation = true; }

void Tverrant1frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is activated as it opens; doing that work now, before the
    // first paint, spares the user a frame of the bare chart with its
    // default axes. The activation that follows finds it done.
    FormActivate();
}

void Tverrant1frm::FormActivate()
{
    using namespace teamGLOBAL;
    if (!isVisible())
        return;
    // The caption is built from the design caption each time, so a second
    // activation shows the same caption instead of adding the name again.
    if (currentMember >= 1)
        setWindowTitle(DesignCaption() + QStringLiteral(": ") + MemberName(teamData.member(currentMember)));
    else
        setWindowTitle(QStringLiteral("Quillon: Auswertung Orvane   Team"));

    // The window chooses the first focus itself: its frame shows at once,
    // as after a Tab.
    platform::FocusWithFrame(button_ende);

    if (!firstActivation)
        return;
    firstActivation = false;
    verrant1::ComputeScores();
    BuildChart();
}

void Tverrant1frm::BuildChart()
{
    QChart *chart = Chart1->chart();
    // The cross and the ticks are in place since the chart was made. The
    // diamond: corners on the four half axes at the scores.
    const qreal dauer = ScoreOf(Dimension::Dauer);
    const qreal naehe = ScoreOf(Dimension::Naehe);
    const qreal wechsel = ScoreOf(Dimension::Wechsel);
    const qreal distanz = ScoreOf(Dimension::Distanz);
    Series(23)->replace({QPointF(0, dauer), QPointF(distanz, 0)});
    Series(24)->replace({QPointF(distanz, 0), QPointF(0, -wechsel)});
    Series(25)->replace({QPointF(0, -wechsel), QPointF(-naehe, 0)});
    Series(26)->replace({QPointF(-naehe, 0), QPointF(0, dauer)});

    // The pole labels' points; the labels themselves are the window's own
    // items, so they can keep clear of the lines.
    LayOutChart();
    for (const PoleLabel &label : m_poleLabels)
        label.item->show();

    chart->setPlotAreaBackgroundPen(QPen(Qt::white, 2));

    // A member view names the member on a second title line. The title is
    // rich text, so the name is escaped and the line break is <br>.
    if (teamGLOBAL::currentMember >= 1) {
        const QString name = teamGLOBAL::MemberName(teamGLOBAL::teamData.member(teamGLOBAL::currentMember));
        SetTitle({QStringLiteral("Quillon-Auswertung"), QStringLiteral("Name: ") + name});
    }
    DescribeChart();
    Chart1->viewport()->update();
}

// What a screen reader says about the chart: its title, and the four
// scores in words, since the picture itself says nothing to it.
void Tverrant1frm::DescribeChart()
{
    Chart1->setAccessibleName(titleLines().join(QStringLiteral(", ")));
    QStringList scores;
    for (Dimension pole : {Dimension::Dauer, Dimension::Naehe, Dimension::Wechsel, Dimension::Distanz})
        scores << QStringLiteral("%1 %2").arg(teamGLOBAL::DimensionName(pole)).arg(ScoreOf(pole));
    Chart1->setAccessibleDescription(scores.join(QStringLiteral(", ")));
}

QFont Tverrant1frm::titleFont() const { return platform::ArialFont(13, true); }

QStringList Tverrant1frm::titleLines() const
{
    QStringList lines;
    for (const QGraphicsSimpleTextItem *line : m_title)
        if (line->isVisible())
            lines << line->text();
    return lines;
}

void Tverrant1frm::SetTitle(const QStringList &lines)
{
    for (int i = 0; i < int(m_title.size()); ++i) {
        m_title[i]->setText(lines.value(i));
        m_title[i]->setVisible(i < lines.size());
    }
    PlaceTitle();
}

// Each title line centred on its own, from the top margin down.
void Tverrant1frm::PlaceTitle()
{
    const qreal width = Chart1 ? Chart1->chart()->size().width() : kChartSize.width();
    qreal top = TopMargin();
    constexpr qreal kRoom = 8;  // on each side, inside the border
    for (QGraphicsSimpleTextItem *line : m_title) {
        // A long name with wide letters takes a smaller type rather than
        // being cut off at the border.
        QFont font = titleFont();
        while (QFontMetricsF(font).horizontalAdvance(line->text()) > width - 2 * kRoom && font.pixelSize() > 8)
            font.setPixelSize(font.pixelSize() - 1);
        line->setFont(font);
        const QRectF text = line->boundingRect();
        line->setPos(std::round((width - text.width()) / 2), top);
        top += QFontMetricsF(titleFont()).lineSpacing();
    }
}

int Tverrant1frm::TopMargin() { return kChartSize.height() * 3 / 100; }

// The chart's inner layout: a square plot centred in the chart with room
// for two title lines above it, the footer and the border.
void Tverrant1frm::LayOutChart()
{
    QChart *chart = Chart1->chart();
    const QSizeF size = chart->size().isEmpty() ? QSizeF(kChartSize) : chart->size();
    const qreal titleHeight = 2 * QFontMetricsF(titleFont()).lineSpacing();
    const qreal reserve = TopMargin() + titleHeight + 4;
    constexpr qreal kSideRoom = 12;  // for the half of "Distanz" and "Nähe" beyond the plot
    const qreal plotSide = 2 * kAxisLimit * PixelsPerUnit(size, reserve, kSideRoom);
    const int left = int(std::floor((size.width() - plotSide) / 2));
    const int top = int(std::floor((size.height() - plotSide) / 2));
    const QMargins margins(left, top, int(size.width() - plotSide) - left, int(size.height() - plotSide) - top);
    if (chart->margins() != margins)
        chart->setMargins(margins);
    PlaceTitle();
    PlaceFooter();
    m_border->setRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)));
    PlacePoleLabels();
}

// Each label on a cream box centred on its point's x: 8 pixels above the
// point as designed where that is clear of every line, else at the nearest
// height that is ("Distanz" and "Nähe" go up past the ticks and the
// diamond, "Wechsel" below the bottom tick).
void Tverrant1frm::PlacePoleLabels()
{
    QChart *chart = Chart1->chart();
    if (m_poleLabels.isEmpty()) {
        for (const auto &pole : kPoles) {
            auto *box = new QGraphicsRectItem(chart);
            box->setPen(Qt::NoPen);
            box->setBrush(kCream);
            box->setZValue(kOnTop);
            box->hide();  // until the chart is drawn
            auto *text = new QGraphicsSimpleTextItem(teamGLOBAL::DimensionName(pole.pole), box);
            text->setFont(platform::ArialFont(12));
            text->setBrush(Qt::black);
            m_poleLabels.append({text->text(), pole.at, box, QRectF()});
        }
    }
    constexpr QMarginsF kPadding(3, 1, 3, 1);
    // The clear places depend on nothing but where the plot lies (the
    // labels' texts and type never change), and finding them is path
    // geometry that costs more than the rest of the drawing: found once
    // per plot area, not at every opening.
    static std::map<std::tuple<qreal, qreal, qreal, qreal>, QList<QRectF>> clearPlaces;
    const QRectF plot = chart->plotArea();
    const auto key = std::make_tuple(plot.x(), plot.y(), plot.width(), plot.height());
    auto places = clearPlaces.find(key);
    if (places == clearPlaces.end())
        places = clearPlaces.emplace(key, FindClearPlaces(kPadding)).first;
    for (int i = 0; i < int(m_poleLabels.size()); ++i)
        m_poleLabels[i].box = places->second.at(i);
    // "Distanz" and "Nähe" face each other across the cross: one height for
    // both, the higher one's.
    const qreal poleTop = std::min(m_poleLabels[0].box.top(), m_poleLabels[1].box.top());
    for (int i : {0, 1})
        m_poleLabels[i].box.moveTop(poleTop);
    for (PoleLabel &label : m_poleLabels) {
        auto *box = static_cast<QGraphicsRectItem *>(label.item);
        box->setRect(QRectF(QPointF(), label.box.size()));
        box->setPos(label.box.topLeft());
        box->childItems().constFirst()->setPos(kPadding.left(), kPadding.top());
    }
}

// Each label's box at the place nearest to the design's (8 pixels above its
// point) that is clear of every line: a little higher, a little lower, then
// further away.
QList<QRectF> Tverrant1frm::FindClearPlaces(const QMarginsF &padding) const
{
    QChart *chart = Chart1->chart();
    const QPainterPath avoid = LinesToAvoid(chart);
    constexpr qreal kDesignOffset = 8;
    QList<QRectF> places;
    for (const PoleLabel &label : m_poleLabels) {
        const auto *text = label.item->childItems().constFirst();
        const QSizeF boxSize = text->boundingRect().marginsAdded(padding).size();
        const QPointF point = chart->mapToPosition(label.point);
        auto boxAt = [&](qreal offset) {
            const QPointF topLeft(point.x() - boxSize.width() / 2, point.y() - offset - boxSize.height());
            return QRectF(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), boxSize);
        };
        QRectF placed = boxAt(kDesignOffset);
        for (int step = 1; step < 100 && avoid.intersects(placed); ++step) {
            placed = boxAt(kDesignOffset + step);
            if (avoid.intersects(placed))
                placed = boxAt(kDesignOffset - step);
        }
        places.append(placed);
    }
    return places;
}

void Tverrant1frm::PlaceFooter()
{
    const QSizeF chartSize = Chart1 ? Chart1->chart()->size() : QSizeF();
    const QRectF text = m_footer->boundingRect();
    m_footer->setPos(std::round((chartSize.width() - text.width()) / 2), chartSize.height() - text.height() - 4);
}

QImage Tverrant1frm::SnapshotPicture()
{
    // The picture is painted from the window itself, not copied from the
    // screen, so it never shows another window that happens to be in front,
    // and the hidden button is already gone from it without waiting for a
    // repaint. It has the design size whatever size the window is shown at,
    // in the device pixels of the window's screen, as a screen copy would,
    // and a strip on top carries the caption a screen copy showed.
    const qreal ratio = devicePixelRatioF();
    const int strip = CaptionStripHeight();
    const QSize logical = DesignSize() + QSize(0, strip);
    QImage picture((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    PaintCaptionStrip(&picture);
    const bool buttonShown = button_ende->isVisibleTo(this);
    button_ende->hide();
    m_page->render(&picture, QPoint(0, strip), QRegion(), QWidget::DrawChildren);
    button_ende->setVisible(buttonShown);
    picture.setDevicePixelRatio(1);
    return picture;
}

// A plain title bar: the caption in the window's type face, bold, dark on
// light grey, centred, with a line below.
void Tverrant1frm::PaintCaptionStrip(QImage *picture) const
{
    const QRect strip(0, 0, DesignSize().width(), CaptionStripHeight());
    QPainter painter(picture);
    painter.fillRect(strip, QColor(0xE4, 0xE4, 0xE4));
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    painter.drawLine(strip.bottomLeft(), strip.bottomRight());
    painter.setPen(Qt::black);
    painter.setFont(CaptionFont());
    const QString caption = painter.fontMetrics().elidedText(windowTitle(), Qt::ElideRight, strip.width() - 16);
    painter.drawText(strip.adjusted(8, 0, -8, -1), Qt::AlignCenter, caption);
}

void Tverrant1frm::button_endeClick()
{
    if (teamGLOBAL::saveGraphics) {
        const QImage picture = SnapshotPicture();
        const QString path = verrant1::SnapshotFileName(teamGLOBAL::teamFileName, teamGLOBAL::currentMember);
        QString reason;
        if (!verrant1::WriteSnapshot(picture, path, &reason))
            platform::InformationBox(this, QStringLiteral("Die Grafik lässt sich nicht speichern:\n%1\n\n%2")
                                               .arg(QDir::toNativeSeparators(path), reason));
    }
    accept();
}
