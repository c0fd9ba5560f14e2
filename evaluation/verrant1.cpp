#include "verrant1.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "prompts.h"
#include "scoring.h"
#include "snapshot.h"
#include "teamglobal.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>

namespace {

using teamGLOBAL::Dimension;
using verrant1::ScoreOf;

const QColor kCream(0xFF, 0xFB, 0xF0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

constexpr int kSeriesCount = 30;
constexpr qreal kAxisLimit = 17;   // both axes run from -17 to 17
constexpr qreal kOuterTick = 16;   // the highest possible score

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

// Design colour of each series: the cross green, the diamond red, all ticks
// and label carriers silver. FormActivate recolours the cross and the
// diamond when it draws them.
QColor DesignColour(int n)
{
    if (n <= 2)
        return kGreen;
    if (n >= 23 && n <= 26)
        return kRed;
    return kSilver;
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

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(kCream);
    chart->setBackgroundPen(QPen(Qt::black, 1));  // single-line border
    chart->setDropShadowEnabled(false);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setTitle(QStringLiteral("Quillon-Auswertung"));
    chart->setTitleFont(platform::ArialFont(13, true));
    chart->setTitleBrush(kNavy);
    // The plot area's frame: a 2-pixel pen, no fill, so the cream shows.
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart->setPlotAreaBackgroundPen(QPen(Qt::black, 2));

    auto *axisX = new QValueAxis;
    auto *axisY = new QValueAxis;
    for (QValueAxis *axis : {axisX, axisY})
        axis->setRange(-kAxisLimit, kAxisLimit);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    for (int n = 1; n <= kSeriesCount; ++n) {
        auto *series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series%1").arg(n));
        series->setName(DesignTitle(n));
        series->setPointsVisible(false);
        chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        SetPenColour(series, DesignColour(n));
        m_series[std::size_t(n - 1)] = series;
    }
    // The pole labels: the label text in black on the chart's cream, above
    // the point. They sit at the plot's edge (Distanz at x = 16, Wechsel at
    // y = -17), so they must not be cut off there.
    for (int n = 27; n <= 30; ++n) {
        QLineSeries *series = Series(n);
        series->setPointLabelsFont(platform::ArialFont(12));
        series->setPointLabelsColor(Qt::black);
        series->setPointLabelsClipping(false);
    }

    // The footer line lives inside the chart, below the plot, like a chart
    // footer; it is kept centred whenever the chart changes size.
    m_footer = new QGraphicsSimpleTextItem(platform::FooterText(), chart);
    m_footer->setFont(platform::ArialFont(11));
    m_footer->setBrush(Qt::black);
    connect(chart, &QGraphicsWidget::geometryChanged, this, &Tverrant1frm::PlaceFooter);

    // Top and bottom margins of 3 % of the chart's height; the bottom one
    // also leaves room for the footer. The side margins leave room for the
    // half of the "Distanz" and "Nähe" labels that reaches past the plot.
    constexpr int kChartHeight = 534;
    const int margin = kChartHeight * 3 / 100;
    const int footerHeight = int(m_footer->boundingRect().height());
    constexpr int kSideMargin = 28;
    chart->setMargins(QMargins(kSideMargin, margin, kSideMargin, margin + footerHeight));

    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setGeometry(112, 11, 465, kChartHeight);
    Chart1->setFrameShape(QFrame::NoFrame);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFocusPolicy(Qt::NoFocus);
    // The pole labels reach past their series' bounds; partial repaints would
    // leave them cut on screen. The chart is static, so repaint it whole.
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);

    button_ende = platform::MakeGlyphButton(QStringLiteral("S&chließen"), platform::Glyph::Door, this);
    button_ende->setObjectName(QStringLiteral("button_ende"));
    button_ende->setGeometry(640, 304, 113, 33);
    connect(button_ende, &QPushButton::clicked, this, &Tverrant1frm::button_endeClick);

    Image2 = platform::MakeLogoLabel(QRect(656, 24, 129, 129), this);
    Image2->setObjectName(QStringLiteral("Image2"));

    platform::FixAndCentre(this, QSize(808, 580));
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

Tverrant1frm::~Tverrant1frm() = default;

QString Tverrant1frm::DesignCaption() { return QStringLiteral("Quillon: Auswertung Orvane   Teammitglied"); }

QLineSeries *Tverrant1frm::Series(int n) const { return m_series.at(std::size_t(n - 1)); }
QChart *Tverrant1frm::chart() const { return Chart1->chart(); }
QString Tverrant1frm::footerText() const { return m_footer->text(); }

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

    if (!firstActivation)
        return;
    firstActivation = false;
    verrant1::ComputeScores();
    BuildChart();
}

void Tverrant1frm::BuildChart()
{
    QChart *chart = Chart1->chart();
    for (QAbstractAxis *axis : chart->axes())
        axis->hide();

    // The cross.
    for (int n : {1, 2})
        SetPenColour(Series(n), kGray);
    Series(1)->replace({QPointF(0, -kOuterTick), QPointF(0, kOuterTick)});
    Series(2)->replace({QPointF(-kOuterTick, 0), QPointF(kOuterTick, 0)});

    // Ticks at 4, 8, 12 and 16 on each half axis. Series7, 12, 17 and 22
    // stay empty.
    for (int i = 0; i < 4; ++i) {
        const qreal at = 4 * (i + 1);
        Series(3 + i)->replace({QPointF(-1, at), QPointF(1, at)});
        Series(8 + i)->replace({QPointF(-1, -at), QPointF(1, -at)});
        Series(13 + i)->replace({QPointF(at, 1), QPointF(at, -1)});
        Series(18 + i)->replace({QPointF(-at, 1), QPointF(-at, -1)});
    }

    // The diamond: corners on the four half axes at the scores.
    for (int n = 23; n <= 26; ++n)
        SetPenColour(Series(n), kNavy, 2);
    const qreal dauer = ScoreOf(Dimension::Dauer);
    const qreal naehe = ScoreOf(Dimension::Naehe);
    const qreal wechsel = ScoreOf(Dimension::Wechsel);
    const qreal distanz = ScoreOf(Dimension::Distanz);
    Series(23)->replace({QPointF(0, dauer), QPointF(distanz, 0)});
    Series(24)->replace({QPointF(distanz, 0), QPointF(0, -wechsel)});
    Series(25)->replace({QPointF(0, -wechsel), QPointF(-naehe, 0)});
    Series(26)->replace({QPointF(-naehe, 0), QPointF(0, dauer)});

    // The pole labels, one point each.
    const struct {
        int series;
        QPointF at;
        Dimension pole;
    } poles[] = {
        {27, QPointF(16, 0), Dimension::Distanz},
        {28, QPointF(-16, 0), Dimension::Naehe},
        {29, QPointF(3, 15), Dimension::Dauer},
        {30, QPointF(3, -17), Dimension::Wechsel},
    };
    for (const auto &pole : poles) {
        QLineSeries *series = Series(pole.series);
        series->replace({pole.at});
        series->setPointLabelsFormat(teamGLOBAL::DimensionName(pole.pole));
        series->setPointLabelsVisible(true);
    }

    chart->setPlotAreaBackgroundPen(QPen(Qt::white, 2));

    // A member view names the member on a second title line. The title is
    // rich text, so the name is escaped and the line break is <br>.
    if (teamGLOBAL::currentMember >= 1) {
        const QString name = teamGLOBAL::MemberName(teamGLOBAL::teamData.member(teamGLOBAL::currentMember));
        chart->setTitle(QStringLiteral("Quillon-Auswertung<br>Name: ") + name.toHtmlEscaped());
    }
    Chart1->viewport()->update();
}

void Tverrant1frm::PlaceFooter()
{
    const QSizeF chartSize = Chart1 ? Chart1->chart()->size() : QSizeF();
    const QRectF text = m_footer->boundingRect();
    m_footer->setPos((chartSize.width() - text.width()) / 2, chartSize.height() - text.height() - 4);
}

QImage Tverrant1frm::SnapshotPicture()
{
    // The picture is painted from this window itself, not copied from the
    // screen, so it never shows another window that happens to be in front,
    // and the hidden button is already gone from it without waiting for a
    // repaint. Device pixel ratio 1: the file has exactly the window's size
    // in pixels.
    button_ende->hide();
    QImage picture(size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    picture.fill(Qt::white);
    render(&picture);
    button_ende->show();
    return picture;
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
