// The profile chart as Qt Charts draws it: the thirty line series in the
// design's numbering, the title lines, the footer, the single-line border
// and the pole labels on their cream boxes. The chart window shows it in its
// chart view; the geometry comes from profilechart.
#pragma once

#include "memberstyle.h"
#include "profilechart.h"

#include <QChart>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <memory>

class QGraphicsItem;
class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QLineSeries;

namespace chart {

class ProfileScene : public QChart {
    Q_OBJECT
public:
    // The cross, the ticks, the pole points and the title's first line,
    // which are the same in every view; the diamond and the labels follow
    // with ShowProfile.
    ProfileScene();
    ~ProfileScene() override;

    // The title's type: Arial bold in pixels of the design.
    static QFont TitleFont();

    // Draws a profile: the diamond's corners at `scores`, the pole labels,
    // the plot's frame in white and the title's lines.
    void ShowProfile(const profilechart::DiamondScores &scores, const QStringList &title);

    // The scene's inner layout for its size: a square plot centred in the
    // chart with room for the title lines above it, the footer and the
    // border. Follows every change of the chart's size by itself.
    void LayOut();

    // Draws the pole labels `gain` times their design size (1 as designed),
    // for a window that shows the chart larger than its design and wants
    // its pole names larger still.
    void SetLabelGain(qreal gain);
    qreal LabelGain() const { return m_labelGain; }

    // The members laid over the team's diamond, each in its style; the
    // team's diamond becomes the band beneath them. An empty list shows the
    // team's diamond as designed again.
    struct MemberOverlay {
        profilechart::DiamondScores scores;
        verrant::MemberStyle style;
    };
    void ShowMembers(const QList<MemberOverlay> &members);
    // Member `index` (from 0 in the list given) hidden or shown again.
    void SetMemberShown(int index, bool shown);
    bool MemberShown(int index) const;
    int MemberCount() const { return int(m_members.size()); }
    // Member `index`'s corners as drawn, in the chart's coordinates.
    QList<QPointF> MemberCorners(int index) const;

    // Series1..Series30 in the chart's list order (n = 1..kSeriesCount).
    QLineSeries *Series(int n) const;
    // The footer line inside the chart.
    QString FooterText() const;
    // The title's lines as shown.
    QStringList TitleLines() const;

    // The pole labels, drawn on their own cream boxes.
    struct PoleLabel {
        QString text;
        QPointF point;        // the point it belongs to, in chart values
        QGraphicsItem *item;  // its box with the text
        QRectF box;           // the box in the chart's coordinates
    };
    QList<PoleLabel> PoleLabels() const { return m_poleLabels; }
    // The scale marks as drawn: text and place in the chart's coordinates.
    QList<profilechart::ScaleMark> ScaleMarks() const;

private:
    void MakeAxesAndSeries();
    void MakeTitle();
    void MakePoleLabels();
    void SetTitle(const QStringList &lines);
    void PlaceTitle();
    void PlaceFooter();
    void PlacePoleLabels();
    void MakeScaleMarks();
    void PlaceScaleMarks();
    QSizeF DrawnSize() const;
    void PlaceMembers();
    void ShowTeamAsBand(bool band);

    struct MemberItems {
        profilechart::DiamondScores scores;
        verrant::Marker marker;
        QGraphicsPathItem *outline;
        QGraphicsPathItem *markers;
    };
    QList<MemberItems> m_members;

    std::array<QLineSeries *, profilechart::kSeriesCount> m_series{};
    QGraphicsSimpleTextItem *m_footer = nullptr;
    QGraphicsRectItem *m_border = nullptr;
    QList<QGraphicsSimpleTextItem *> m_title;
    QList<QGraphicsSimpleTextItem *> m_scaleMarks;
    QList<PoleLabel> m_poleLabels;
    std::unique_ptr<profilechart::LabelPlaces> m_labelPlaces;
    qreal m_labelGain = 1;
    // How much taller the pole labels are than designed: the plot keeps that
    // much more room below the title, so the label above the cross stays
    // clear of it.
    qreal m_labelGrowth = 0;
    qreal LabelGrowth() const { return m_labelGrowth; }
};

}  // namespace chart
