#include "profilescene.h"

#include "branding.h"
#include "catalogue.h"

#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

const QColor kCream = profilechart::BackgroundColour();
const QColor kNavy = profilechart::TitleColour();
constexpr qreal kOnTop = 10;  // z value of the scene's own items
// Above the chart's background and plot frame, below its grid and series.
constexpr qreal kUnderTheLines = 0.5;
constexpr qreal kFooterAboveBottom = 4;
// Members over the team's lines, under the pole labels.
constexpr qreal kOverTheLines = kOnTop - 1;

void SetPen(QLineSeries *series, const QColor &colour, int width)
{
    QPen pen = series->pen();
    pen.setColor(colour);
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
}

}  // namespace

ProfileScene::ProfileScene()
{
    legend()->hide();
    setBackgroundRoundness(0);
    setBackgroundBrush(kCream);
    // The single-line border is drawn by an item of its own on whole pixels.
    setBackgroundPen(Qt::NoPen);
    setDropShadowEnabled(false);
    layout()->setContentsMargins(0, 0, 0, 0);
    MakeTitle();
    // The plot area's frame: a 2-pixel pen, no fill, so the cream shows.
    setPlotAreaBackgroundVisible(true);
    setPlotAreaBackgroundBrush(Qt::NoBrush);
    setPlotAreaBackgroundPen(QPen(Qt::black, 2));
    MakeAxesAndSeries();

    // The footer line lives inside the chart, below the plot, like a chart
    // footer.
    m_footer = new QGraphicsSimpleTextItem(platform::FooterText(), this);
    m_footer->setFont(platform::ArialFont(11));
    m_footer->setBrush(Qt::black);

    m_border = new QGraphicsRectItem(this);
    m_border->setPen(QPen(Qt::black, 1));
    m_border->setBrush(Qt::NoBrush);
    m_border->setZValue(kOnTop);
    MakePoleLabels();
    MakeScaleMarks();

    connect(this, &QGraphicsWidget::geometryChanged, this, &ProfileScene::LayOut);
    // The plot follows new margins only when the chart lays itself out.
    connect(this, &QChart::plotAreaChanged, this, &ProfileScene::PlacePoleLabels);
    connect(this, &QChart::plotAreaChanged, this, &ProfileScene::PlaceScaleMarks);
    connect(this, &QChart::plotAreaChanged, this, &ProfileScene::PlaceMembers);
}

ProfileScene::~ProfileScene() = default;

QFont ProfileScene::TitleFont() { return platform::ArialFont(profilechart::kTitlePixels, true); }

// The title's lines are items of the scene's own, each centred on its own
// line, and placed without taking room from the square plot.
void ProfileScene::MakeTitle()
{
    for (int i = 0; i < profilechart::kTitleLines; ++i) {
        auto *line = new QGraphicsSimpleTextItem(this);
        line->setFont(TitleFont());
        line->setBrush(kNavy);
        line->setZValue(kOnTop);
        m_title.append(line);
    }
    SetTitle({QStringLiteral("Quillon-Auswertung")});
}

void ProfileScene::MakeAxesAndSeries()
{
    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    // The axes only give the values their place: the cross and its ticks
    // are drawn as series, so the axes are never seen.
    for (QValueAxis *axis : {axisX, axisY}) {
        axis->setRange(-profilechart::kAxisLimit, profilechart::kAxisLimit);
        axis->setVisible(false);
    }
    addAxis(axisX, Qt::AlignBottom);
    addAxis(axisY, Qt::AlignLeft);

    for (int n = 1; n <= profilechart::kSeriesCount; ++n) {
        auto *series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series%1").arg(n));
        series->setName(profilechart::DesignTitle(n));
        series->setPointsVisible(false);
        // Points and pens go in before the series joins the chart: each
        // change to a series on a chart lays the chart out anew.
        series->append(profilechart::FixedPoints(n));
        SetPen(series, profilechart::DrawnColour(n), profilechart::PenWidth(n));
        addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        m_series[std::size_t(n - 1)] = series;
    }
}

// The pole labels, one cream box each with its text, hidden until a profile
// is drawn; their own items, so they can keep clear of the lines.
void ProfileScene::MakePoleLabels()
{
    const QFont font = platform::ArialFont(profilechart::kLabelPixels);
    for (const profilechart::Pole &pole : profilechart::Poles()) {
        auto *box = new QGraphicsRectItem(this);
        box->setPen(Qt::NoPen);
        box->setBrush(kCream);
        box->setZValue(kOnTop);
        box->hide();
        auto *text = new QGraphicsSimpleTextItem(teamGLOBAL::DimensionName(pole.dimension), box);
        text->setFont(font);
        text->setBrush(Qt::black);
        text->setPos(profilechart::kLabelPadding.left(), profilechart::kLabelPadding.top());
        m_poleLabels.append({text->text(), pole.at, box, QRectF()});
    }
    m_labelPlaces = std::make_unique<profilechart::LabelPlaces>(profilechart::PoleLabelSizes(font));
}

// The marks lie under the lines: a diamond's edge crossing one stays whole.
void ProfileScene::MakeScaleMarks()
{
    for (const profilechart::ScaleMark &mark : profilechart::ScaleMarks(plotArea())) {
        auto *item = new QGraphicsSimpleTextItem(mark.text, this);
        item->setFont(profilechart::MarkFont());
        item->setBrush(profilechart::MarkColour());
        item->setZValue(kUnderTheLines);
        m_scaleMarks.append(item);
    }
}

void ProfileScene::PlaceScaleMarks()
{
    const QList<profilechart::ScaleMark> marks = profilechart::ScaleMarks(plotArea());
    for (qsizetype i = 0; i < marks.size(); ++i)
        m_scaleMarks[i]->setPos(marks[i].box.topLeft());
}

QList<profilechart::ScaleMark> ProfileScene::ScaleMarks() const
{
    QList<profilechart::ScaleMark> marks;
    for (const QGraphicsSimpleTextItem *item : m_scaleMarks)
        marks.append({item->text(), QRectF(item->pos(), item->boundingRect().size())});
    return marks;
}

void ProfileScene::SetLabelGain(qreal gain)
{
    if (qFuzzyCompare(gain, m_labelGain))
        return;
    m_labelGain = gain;
    QFont font = platform::ArialFont(profilechart::kLabelPixels);
    font.setPixelSize(std::max(profilechart::kLabelPixels, int(std::lround(profilechart::kLabelPixels * gain))));
    for (const PoleLabel &label : std::as_const(m_poleLabels))
        for (QGraphicsItem *child : label.item->childItems())
            static_cast<QGraphicsSimpleTextItem *>(child)->setFont(font);
    m_labelPlaces = std::make_unique<profilechart::LabelPlaces>(profilechart::PoleLabelSizes(font));
    m_labelGrowth = profilechart::PoleLabelSizes(font)[0].height()
        - profilechart::PoleLabelSizes(platform::ArialFont(profilechart::kLabelPixels))[0].height();
    LayOut();
}

void ProfileScene::ShowProfile(const profilechart::DiamondScores &scores, const QStringList &title)
{
    // The cross and the ticks are in place since the scene was made. The
    // diamond: corners on the four half axes at the scores.
    const auto edges = profilechart::DiamondEdges(scores);
    for (int i = 0; i < profilechart::kDiamondEdges; ++i)
        Series(profilechart::kFirstDiamondSeries + i)->replace(edges[std::size_t(i)]);
    LayOut();
    for (const PoleLabel &label : std::as_const(m_poleLabels))
        label.item->show();
    setPlotAreaBackgroundPen(QPen(Qt::white, 2));
    SetTitle(title);
}

void ProfileScene::ShowMembers(const QList<MemberOverlay> &members)
{
    for (const MemberItems &items : std::as_const(m_members)) {
        delete items.outline;
        delete items.markers;
    }
    m_members.clear();
    for (const MemberOverlay &member : members) {
        auto *outline = new QGraphicsPathItem(this);
        QPen pen(member.style.colour, verrant::kMemberLineWidth, member.style.line, Qt::FlatCap, Qt::MiterJoin);
        outline->setPen(pen);
        outline->setBrush(Qt::NoBrush);
        outline->setZValue(kOverTheLines);
        auto *markers = new QGraphicsPathItem(this);
        markers->setPen(Qt::NoPen);
        markers->setBrush(member.style.colour);
        markers->setZValue(kOverTheLines);
        m_members.append({member.scores, member.style.marker, outline, markers});
    }
    ShowTeamAsBand(!members.isEmpty());
    PlaceMembers();
}

void ProfileScene::SetMemberShown(int index, bool shown)
{
    const MemberItems &items = m_members.at(index);
    items.outline->setVisible(shown);
    items.markers->setVisible(shown);
}

bool ProfileScene::MemberShown(int index) const { return m_members.at(index).outline->isVisible(); }

QList<QPointF> ProfileScene::MemberCorners(int index) const
{
    QList<QPointF> corners;
    for (const QPointF &corner : profilechart::DiamondCorners(m_members.at(index).scores))
        corners << profilechart::ToPosition(plotArea(), corner);
    return corners;
}

// Each member's closed diamond and its markers at the plot's present scale.
void ProfileScene::PlaceMembers()
{
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        const MemberItems &items = m_members[i];
        const QList<QPointF> corners = MemberCorners(int(i));
        QPainterPath outline;
        outline.addPolygon(QPolygonF(corners));
        outline.closeSubpath();
        items.outline->setPath(outline);
        QPainterPath markers;
        for (const QPointF &corner : corners)
            markers.addPath(verrant::MarkerPath(items.marker, corner, verrant::kMemberMarkerSize));
        items.markers->setPath(markers);
    }
}

// Under its members the team's diamond is a broad see-through band; alone,
// its edges as designed.
void ProfileScene::ShowTeamAsBand(bool band)
{
    for (int i = 0; i < profilechart::kDiamondEdges; ++i) {
        const int n = profilechart::kFirstDiamondSeries + i;
        QLineSeries *edge = Series(n);
        QPen pen = edge->pen();
        pen.setColor(band ? verrant::TeamBandColour(profilechart::DrawnColour(n)) : profilechart::DrawnColour(n));
        pen.setWidthF(band ? verrant::kTeamBandWidth : profilechart::PenWidth(n));
        pen.setCapStyle(band ? Qt::RoundCap : Qt::FlatCap);
        edge->setPen(pen);
    }
}

QLineSeries *ProfileScene::Series(int n) const { return m_series.at(std::size_t(n - 1)); }
QString ProfileScene::FooterText() const { return m_footer->text(); }

QStringList ProfileScene::TitleLines() const
{
    QStringList lines;
    for (const QGraphicsSimpleTextItem *line : m_title)
        if (line->isVisible())
            lines << line->text();
    return lines;
}

void ProfileScene::SetTitle(const QStringList &lines)
{
    for (int i = 0; i < int(m_title.size()); ++i) {
        m_title[i]->setText(lines.value(i));
        m_title[i]->setVisible(i < lines.size());
    }
    PlaceTitle();
}

// The chart's size, or its design size while it has none yet.
QSizeF ProfileScene::DrawnSize() const { return size().isEmpty() ? QSizeF(profilechart::kChartSize) : size(); }

void ProfileScene::LayOut()
{
    const QSizeF drawn = DrawnSize();
    const QMargins margins = profilechart::PlotMargins(drawn, profilechart::TitleHeight(TitleFont()) + LabelGrowth());
    if (this->margins() != margins)
        setMargins(margins);
    PlaceTitle();
    PlaceFooter();
    m_border->setRect(QRectF(QPointF(0.5, 0.5), drawn - QSizeF(1, 1)));
    PlacePoleLabels();
    PlaceScaleMarks();
}

// Each title line centred on its own, from the top margin down.
void ProfileScene::PlaceTitle()
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *line : std::as_const(m_title))
        texts << line->text();
    const QList<profilechart::TitleLine> placed = profilechart::PlaceTitle(texts, TitleFont(), DrawnSize().width());
    for (qsizetype i = 0; i < m_title.size(); ++i) {
        m_title[i]->setFont(placed[i].font);
        m_title[i]->setPos(placed[i].box.topLeft());
    }
}

void ProfileScene::PlaceFooter()
{
    const QSizeF drawn = DrawnSize();
    const QRectF text = m_footer->boundingRect();
    m_footer->setPos(std::round((drawn.width() - text.width()) / 2),
                     drawn.height() - text.height() - kFooterAboveBottom);
}

// Each label on its box at the clear place for the current plot area.
void ProfileScene::PlacePoleLabels()
{
    const profilechart::LabelBoxes &boxes = m_labelPlaces->For(plotArea());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        PoleLabel &label = m_poleLabels[qsizetype(i)];
        label.box = boxes[i];
        auto *box = static_cast<QGraphicsRectItem *>(label.item);
        box->setRect(QRectF(QPointF(), label.box.size()));
        box->setPos(label.box.topLeft());
    }
}

}  // namespace chart
