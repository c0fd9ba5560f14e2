// A window's page of fixed design that grows and shrinks with the window:
// every control keeps its designed place and proportion, scaled as a whole,
// and the texts grow a little faster than the page once it is larger than
// designed, so they can be read from the back of a room on a projector.
#pragma once

#include <QChartView>
#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>

// A chart view that draws its chart at the chart's design size, scaled to
// the view: the chart is laid out once for its design, and a larger view
// shows the same vector drawing larger, never as enlarged pixels.
class ScaledChartView : public QChartView {
    Q_OBJECT
public:
    explicit ScaledChartView(QWidget *parent = nullptr);

    // The size the chart is laid out at, whatever the view's size.
    void SetDesignSize(const QSize &size);
    QSize DesignSize() const { return m_designSize; }
    // How much larger the view shows the chart than its design.
    qreal Scale() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitChart();

    QSize m_designSize;
};

namespace pagescale {

// How much larger than designed a page of `designSize` is shown in `room`:
// as large as fits, proportions kept.
qreal ScaleFor(const QSize &designSize, const QSize &room);

// How much larger than designed the texts are drawn on a page shown at
// `scale`: as the page up to the design size, and beyond it growing by
// kTextGrowth of each further step, so that a full screen of 1920 × 1080
// draws the chart's 12-pixel pole names at more than 28 pixels.
inline constexpr qreal kTextGrowth = 0.6;
qreal TextScale(qreal scale);

}  // namespace pagescale

// The page's controls, remembered at their design places and fonts, put at
// the scale the window's room allows. The page is centred in its window.
class ScaledPage {
public:
    ScaledPage(QWidget *page, const QSize &designSize);

    // Lays the page out for the window's room; returns the scale.
    qreal FitInto(const QSize &room);
    qreal Scale() const { return m_scale; }
    // Remembers a control added after the page was made, at its design place.
    void Add(QWidget *control);
    // Where a control of the page sits in the design (as a picture shows it).
    QRect DesignPlace(const QWidget *control) const;

    // Lays the page out at its design size until destroyed, then back at the
    // scale it had: for a picture of the page as designed.
    class AtDesignSize {
    public:
        explicit AtDesignSize(ScaledPage &page);
        ~AtDesignSize();
        AtDesignSize(const AtDesignSize &) = delete;
        AtDesignSize &operator=(const AtDesignSize &) = delete;

    private:
        ScaledPage &m_page;
        QPoint m_at;
        qreal m_scale;
    };

private:
    struct Control {
        QWidget *widget;
        QRect place;
        QFont font;
    };
    void Place(qreal scale);

    QWidget *m_page;
    QSize m_designSize;
    QList<Control> m_controls;
    qreal m_scale = 1;
};
