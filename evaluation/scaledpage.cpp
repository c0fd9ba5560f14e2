/*
 * Fits a fixed design into the room a window gives, by one factor for width and height. The chart
 * view leaves its chart at design size and puts the factor into the view's transform, while the
 * page moves its controls and changes their fonts. Both start from the design values at every fit,
 * so rounding never adds up over many resizes.
 */
#include "scaledpage.h"

#include <QChart>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

ScaledChartView::ScaledChartView(QWidget *parent) : QChartView(parent) { }

void ScaledChartView::SetDesignSize(const QSize &size)
{
    m_designSize = size;
    FitChart();
}

qreal ScaledChartView::Scale() const
{
    return m_designSize.isEmpty() ? 1 : pagescale::ScaleFor(m_designSize, viewport()->size());
}

// The chart view's own handling would lay the chart out anew at the view's
// size; the scroll area's is all this view needs before it scales.
void ScaledChartView::resizeEvent(QResizeEvent *event)
{
    if (m_designSize.isEmpty()) {
        QChartView::resizeEvent(event);
        return;
    }
    QGraphicsView::resizeEvent(event);
    FitChart();
}

void ScaledChartView::FitChart()
{
    if (m_designSize.isEmpty() || !chart())
        return;
    // Resizing lays the chart out anew; when only the window changed, the transform below is
    // enough.
    if (chart()->size() != QSizeF(m_designSize))
        chart()->resize(m_designSize);
    setSceneRect(QRectF(QPointF(), QSizeF(m_designSize)));
    const qreal scale = Scale();
    // Replaces the former transform, where scale() would multiply onto it at every resize.
    setTransform(QTransform::fromScale(scale, scale));
    centerOn(sceneRect().center());
}

namespace pagescale {

qreal ScaleFor(const QSize &designSize, const QSize &room)
{
    if (designSize.isEmpty() || room.isEmpty())
        return 1;
    // The tighter direction decides: a 600 × 400 design in 900 × 800 gives min(1.5, 2) = 1.5.
    return std::min(qreal(room.width()) / designSize.width(), qreal(room.height()) / designSize.height());
}

// Both branches meet at 1; a page scale of 2 gives 2 * (1 + 0.6 * 1) = 3.2.
qreal TextScale(qreal scale) { return scale <= 1 ? scale : scale * (1 + kTextGrowth * (scale - 1)); }

}  // namespace pagescale

ScaledPage::ScaledPage(QWidget *page, const QSize &designSize) : m_page(page), m_designSize(designSize)
{
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        Add(child);
}

// The control's geometry and font at this moment count as its design, so call this before it is
// scaled. The pointer is kept and used at every layout.
void ScaledPage::Add(QWidget *control) { m_controls.append({control, control->geometry(), control->font()}); }

QRect ScaledPage::DesignPlace(const QWidget *control) const
{
    for (const Control &known : m_controls)
        if (known.widget == control)
            return known.place;
    return {};
}

qreal ScaledPage::FitInto(const QSize &room)
{
    const qreal scale = pagescale::ScaleFor(m_designSize, room);
    const QSize size = (QSizeF(m_designSize) * scale).toSize();
    m_page->setGeometry(QRect(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size));
    Place(scale);
    return scale;
}

void ScaledPage::Place(qreal scale)
{
    m_scale = scale;
    const qreal textScale = pagescale::TextScale(scale);
    const auto scaled = [scale](int length) { return int(std::lround(length * scale)); };
    for (const Control &control : std::as_const(m_controls)) {
        const QRect &place = control.place;
        control.widget->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()),
                                    scaled(place.height()));
        QFont font = control.font;
        // A font set in points reports a pixel size of -1. The lower limit of 1 is there because
        // Qt refuses a pixel size of 0.
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * textScale))));
        else
            font.setPointSizeF(font.pointSizeF() * textScale);
        control.widget->setFont(font);
    }
}

ScaledPage::AtDesignSize::AtDesignSize(ScaledPage &page) : m_page(page), m_at(page.m_page->pos()), m_scale(page.m_scale)
{
    if (m_scale == 1)
        return;
    m_page.m_page->setGeometry(QRect(m_at, m_page.m_designSize));
    m_page.Place(1);
}

ScaledPage::AtDesignSize::~AtDesignSize()
{
    // Tests the saved scale, as the constructor did, so only a page that was really changed is put
    // back.
    if (m_scale == 1)
        return;
    const QSize size = (QSizeF(m_page.m_designSize) * m_scale).toSize();
    m_page.m_page->setGeometry(QRect(m_at, size));
    m_page.Place(m_scale);
}
