#include "verrant1.h"

#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "palette.h"
#include "profilechart.h"
#include "prompts.h"
#include "scoring.h"
#include "snapshot.h"
#include "teamglobal.h"
#include "ui_verrant1.h"
#include "windowfit.h"

#include <QBackingStore>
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
#include <QPainter>
#include <QPushButton>
#include <QValueAxis>

#include <cmath>

namespace {

using teamGLOBAL::Dimension;
using verrant1::ScoreOf;

const QColor kCream = profilechart::BackgroundColour();
const QColor kNavy = profilechart::TitleColour();
constexpr qreal kOnTop = 10;  // z value of the window's own items

// A text in the free column beside the chart: plain, so a name shows as it
// was typed, and wrapped within its room. It takes no focus.
QLabel *MakeSideText(const QString &objectName, const QRect &place, const QFont &font, const QColor &colour,
                     QWidget *page)
{
    auto *label = new QLabel(page);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    // On the white page a label draws in the text colour, whichever role it
    // takes; both are the one colour.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    label->setPalette(palette);
    label->setGeometry(place);
    return label;
}

void SetPen(QLineSeries *series, const QColor &colour, int width)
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
    Ui::verrant1Page form;
    form.setupUi(m_page);

    QChart *const drawing = MakeChart();  // before Chart1 is set: the title is placed at the design width
    Chart1 = form.Chart1;
    Chart1->setRenderHint(QPainter::Antialiasing);
    // The pole labels reach past their series' bounds; partial repaints would
    // leave them cut on screen. The chart is static, so repaint it whole.
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    Chart1->viewport()->installEventFilter(this);
    QChart *const placeholder = Chart1->chart();
    Chart1->setChart(drawing);
    delete placeholder;  // the view lets go of the chart it started with
    connect(chart(), &QGraphicsWidget::geometryChanged, this, &Tverrant1frm::LayOutChart);
    // The plot follows new margins only when the chart lays itself out.
    connect(chart(), &QChart::plotAreaChanged, this, &Tverrant1frm::PlacePoleLabels);
    LayOutChart();

    button_ende = form.button_ende;
    platform::SetGlyph(button_ende, platform::Glyph::Door);
    connect(button_ende, &QPushButton::clicked, this, &Tverrant1frm::button_endeClick);

    // The form gives the logo its place; the logo itself keeps sharp on any screen.
    Image2 = platform::MakeLogoLabel(form.Image2->geometry(), m_page);
    delete form.Image2;
    Image2->setObjectName(QStringLiteral("Image2"));

    // The scores in the chart title's type and colour; the completeness in
    // the pole labels' type.
    scoresLabel =
        MakeSideText(QStringLiteral("scoresLabel"), ScoresPlace(), platform::ArialFont(13, true), kNavy, m_page);
    completenessLabel = MakeSideText(QStringLiteral("completenessLabel"), CompletenessPlace(), platform::ArialFont(12),
                                     Qt::black, m_page);

    platform::FixAndCentre(this, DesignSize());
    platform::EnterPressesButtons(this);
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

// The chart with the cross, the ticks and the pole points, which are the
// same in every view; the diamond follows when the window is activated.
QChart *Tverrant1frm::MakeChart()
{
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
    for (int i = 0; i < profilechart::kTitleLines; ++i) {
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
        axis->setRange(-profilechart::kAxisLimit, profilechart::kAxisLimit);
        axis->setVisible(false);
    }
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);

    for (int n = 1; n <= profilechart::kSeriesCount; ++n) {
        auto *series = new QLineSeries;
        series->setObjectName(QStringLiteral("Series%1").arg(n));
        series->setName(profilechart::DesignTitle(n));
        series->setPointsVisible(false);
        // Points and pens go in before the series joins the chart: each
        // change to a series on a chart lays the chart out anew.
        series->append(profilechart::FixedPoints(n));
        SetPen(series, profilechart::DrawnColour(n), profilechart::PenWidth(n));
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
    MakePoleLabels(chart);
    return chart;
}

Tverrant1frm::~Tverrant1frm() = default;

QString Tverrant1frm::DesignCaption() { return QStringLiteral("Quillon: Auswertung Orvane   Teammitglied"); }
QSize Tverrant1frm::DesignSize() { return {808, 580}; }
int Tverrant1frm::CaptionStripHeight() { return verrant1::kCaptionStripHeight; }
QFont Tverrant1frm::CaptionFont() { return platform::SansSerifFont(12, true); }

// The column right of the chart: below the logo and above the button, and
// below the button down to the window's foot.
QRect Tverrant1frm::ScoresPlace() { return {596, 168, 204, 128}; }
QRect Tverrant1frm::CompletenessPlace() { return {596, 352, 204, 216}; }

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
    profilechart::DiamondScores scores{};
    for (std::size_t d = 0; d < scores.size(); ++d)
        scores[d] = ScoreOf(Dimension(d));
    const auto edges = profilechart::DiamondEdges(scores);
    for (int i = 0; i < profilechart::kDiamondEdges; ++i)
        Series(profilechart::kFirstDiamondSeries + i)->replace(edges[std::size_t(i)]);

    // The pole labels' points; the labels themselves are the window's own
    // items, so they can keep clear of the lines.
    LayOutChart();
    for (const PoleLabel &label : m_poleLabels)
        label.item->show();

    chart->setPlotAreaBackgroundPen(QPen(Qt::white, 2));
    ShowSideTexts();

    // A member view names the member on a second title line. Each line is
    // plain text, so a name shows exactly as it was typed.
    if (teamGLOBAL::currentMember >= 1) {
        const QString name = teamGLOBAL::MemberName(teamGLOBAL::teamData.member(teamGLOBAL::currentMember));
        SetTitle({QStringLiteral("Quillon-Auswertung"), QStringLiteral("Name: ") + name});
    } else {
        SetTitle({QStringLiteral("Quillon-Auswertung")});
    }
    DescribeChart();
    m_chartPainted = false;
    Chart1->viewport()->update();
}

// What a screen reader says about the chart: the window tells the four
// scores in words as it opens (its description), since the picture itself
// says nothing to a reader; the chart, its title and the scores again, is
// there to come back to with Tab.
void Tverrant1frm::DescribeChart()
{
    const QString scores = verrant1::ScoresText();
    setAccessibleDescription(scores);
    Chart1->setAccessibleName(titleLines().join(QStringLiteral(", ")));
    Chart1->setAccessibleDescription(scores);
}

QFont Tverrant1frm::titleFont() const { return platform::ArialFont(profilechart::kTitlePixels, true); }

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
    const qreal width = Chart1 ? Chart1->chart()->size().width() : profilechart::kChartSize.width();
    QStringList texts;
    for (const QGraphicsSimpleTextItem *line : m_title)
        texts << line->text();
    const QList<profilechart::TitleLine> placed = profilechart::PlaceTitle(texts, titleFont(), width);
    for (qsizetype i = 0; i < m_title.size(); ++i) {
        m_title[i]->setFont(placed[i].font);
        m_title[i]->setPos(placed[i].box.topLeft());
    }
}

// The chart's inner layout: a square plot centred in the chart with room
// for the title lines above it, the footer and the border.
void Tverrant1frm::LayOutChart()
{
    QChart *chart = Chart1->chart();
    const QSizeF size = chart->size().isEmpty() ? QSizeF(profilechart::kChartSize) : chart->size();
    const QMargins margins = profilechart::PlotMargins(size, profilechart::TitleHeight(titleFont()));
    if (chart->margins() != margins)
        chart->setMargins(margins);
    PlaceTitle();
    PlaceFooter();
    m_border->setRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)));
    PlacePoleLabels();
}

// The pole labels, one cream box each with its text, hidden until the chart
// is drawn.
void Tverrant1frm::MakePoleLabels(QChart *chart)
{
    const QFont font = platform::ArialFont(profilechart::kLabelPixels);
    for (const profilechart::Pole &pole : profilechart::Poles()) {
        auto *box = new QGraphicsRectItem(chart);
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

// Each label on its box at the clear place for the current plot area.
void Tverrant1frm::PlacePoleLabels()
{
    const profilechart::LabelBoxes &boxes = m_labelPlaces->For(Chart1->chart()->plotArea());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        PoleLabel &label = m_poleLabels[qsizetype(i)];
        label.box = boxes[i];
        auto *box = static_cast<QGraphicsRectItem *>(label.item);
        box->setRect(QRectF(QPointF(), label.box.size()));
        box->setPos(label.box.topLeft());
    }
}

void Tverrant1frm::PlaceFooter()
{
    const QSizeF chartSize = Chart1 ? Chart1->chart()->size() : QSizeF();
    const QRectF text = m_footer->boundingRect();
    m_footer->setPos(std::round((chartSize.width() - text.width()) / 2), chartSize.height() - text.height() - 4);
}

namespace {

// The pixels a window painted last, when its backing store keeps them in
// memory (any raster platform); null otherwise.
const QImage *PaintedPixels(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device) : nullptr;
}

// Where `area` of `widget` lies in its window, or an empty rectangle when a
// parent (a scroll area's viewport) cuts part of it off.
QRect AreaInWindow(const QWidget *widget, QRect area)
{
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        if (!w->parentWidget()->rect().contains(area))
            return {};
    }
    return area;
}

}  // namespace

// Notes each paint of the chart, so the window knows whether its backing
// store shows the chart as it is now.
bool Tverrant1frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart1->viewport() && event->type() == QEvent::Paint)
        m_chartPainted = true;
    return QDialog::eventFilter(watched, event);
}

verrant1::SnapshotFrame Tverrant1frm::SnapshotFrame() const
{
    return {windowTitle(), CaptionFont(), DesignSize(), devicePixelRatioF()};
}

// The page painted anew onto the picture, without the close button.
void Tverrant1frm::RenderPage(QPaintDevice *picture, const QPoint &at)
{
    const bool buttonShown = button_ende->isVisibleTo(this);
    button_ende->hide();
    m_page->render(picture, at, QRegion(), QWidget::DrawChildren);
    button_ende->setVisible(buttonShown);
}

QImage Tverrant1frm::SnapshotPicture()
{
    // The picture is painted from the window itself, not copied from the
    // screen, so it never shows another window that happens to be in front,
    // and the hidden button is already gone from it without waiting for a
    // repaint. It has the design size whatever size the window is shown at,
    // in the device pixels of the window's screen, as a screen copy would.
    return verrant1::ComposeSnapshot(SnapshotFrame(),
                                     [this](QPaintDevice *picture, const QPoint &at) { RenderPage(picture, at); });
}

const QImage &Tverrant1frm::PaintedSnapshotPicture()
{
    // The backing store holds what the window showed, in device pixels, and
    // only what the window itself painted, never another window in front.
    // Copying it is a fraction of painting the page again. It serves when it
    // holds the whole page at the window's ratio and the drawn chart has
    // been painted into it.
    const QImage *painted = PaintedPixels(this);
    const qreal ratio = devicePixelRatioF();
    const QRect page = AreaInWindow(m_page, QRect(QPoint(), DesignSize()));
    const QRect source((QPointF(page.topLeft()) * ratio).toPoint(), (QSizeF(page.size()) * ratio).toSize());
    if (!painted || !m_chartPainted || page.isEmpty() || !qFuzzyCompare(painted->devicePixelRatio(), ratio)
        || !painted->rect().contains(source)) {
        return verrant1::ComposeKeptSnapshot(
            SnapshotFrame(), [this](QPaintDevice *picture, const QPoint &at) { RenderPage(picture, at); });
    }
    return verrant1::ComposeKeptSnapshot(
        SnapshotFrame(),
        [&](QPaintDevice *picture, const QPoint &at) {
            QPainter painter(picture);
            painter.drawImage(QRectF(at, DesignSize()), *painted, source);
            painter.end();
            BlankButton(picture, at);
        },
        verrant1::ContentCover::Whole);
}

// The close button has no place in the picture (pressed, it would show as
// pressed): its place shows the page's background, as with the button hidden.
void Tverrant1frm::BlankButton(QPaintDevice *picture, const QPoint &at) const
{
    QPainter painter(picture);
    painter.fillRect(button_ende->geometry().translated(at), m_page->palette().color(m_page->backgroundRole()));
}

void Tverrant1frm::button_endeClick()
{
    if (!teamGLOBAL::saveGraphics) {
        accept();
        return;
    }
    const QImage &picture = PaintedSnapshotPicture();
    // The user's wait ends with the window gone from the screen; the picture
    // is encoded and written after that.
    hide();  // sent to the window system at once
    const QString path = verrant1::SnapshotFileName(teamGLOBAL::teamFileName, teamGLOBAL::currentMember);
    QString reason;
    if (!verrant1::WriteSnapshot(picture, path, &reason))
        platform::InformationBox(parentWidget(),
                                 QStringLiteral("Die Grafik lässt sich nicht speichern:\n%1\n\n%2")
                                     .arg(QDir::toNativeSeparators(path), reason));
    accept();
}

namespace {

// A label wraps its lines only between words; a word wider than the label
// (a long name written as one word) is shortened to fit. A screen reader
// gets the whole text. Paragraphs are set apart by an empty line.
void ShowWrapped(QLabel *label, const QStringList &paragraphs)
{
    const QFontMetrics metrics(label->font());
    QStringList shown;
    for (const QString &paragraph : paragraphs) {
        QStringList lines = paragraph.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            QStringList words = line.split(QLatin1Char(' '));
            for (QString &word : words)
                word = metrics.elidedText(word, Qt::ElideRight, label->width());
            line = words.join(QLatin1Char(' '));
        }
        shown << lines.join(QLatin1Char('\n'));
    }
    label->setText(shown.join(QStringLiteral("\n\n")));
    label->setAccessibleName(paragraphs.join(QStringLiteral("\n\n")));
}

}  // namespace

void Tverrant1frm::ShowSideTexts()
{
    // The scores, then what they average; the completeness heading with its
    // first entry, each further member apart.
    QStringList scores{verrant1::ScoreLines().join(QLatin1Char('\n'))};
    if (const QString note = verrant1::AverageNote(); !note.isEmpty())
        scores << note;
    ShowWrapped(scoresLabel, scores);
    QStringList completeness = verrant1::CompletenessLines();
    if (completeness.size() > 1) {
        const QString heading = completeness.takeFirst();
        completeness.first().prepend(heading + QLatin1Char('\n'));
    }
    ShowWrapped(completenessLabel, completeness);
}
