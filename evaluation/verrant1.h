// verrant1: the profile chart window. Shows one profile (a member's or the
// whole team's) as a diamond on a cross, and saves its picture as a JPEG
// when it is closed with "S&chließen" and the user asked for the graphics.
#pragma once

#include "profilechart.h"
#include "snapshot.h"

#include <QDialog>

#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>
#include <memory>

class QChart;
class QChartView;
class QGraphicsItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QImage;
class QLabel;
class QLineSeries;
class QPushButton;

class Tverrant1frm : public QDialog {
    Q_OBJECT
public:
    explicit Tverrant1frm(QWidget *owner);
    ~Tverrant1frm() override;

    // The window's design caption; FormActivate adds the member or team to it.
    static QString DesignCaption();
    // The design size of the window's content. A smaller screen shows it in
    // a scroll area; the snapshot always has this size.
    static QSize DesignSize();
    // Height of the caption strip on top of the snapshot, and its font.
    static int CaptionStripHeight();
    static QFont CaptionFont();

    QChartView *Chart1 = nullptr;
    QPushButton *button_ende = nullptr;
    QLabel *Image2 = nullptr;
    // Beside the chart, in the column between the logo and "S&chließen":
    // the scores in words (what a screen reader is told about the chart),
    // and below the button how complete the answers behind them are.
    QLabel *scoresLabel = nullptr;
    QLabel *completenessLabel = nullptr;
    // Where the two texts have their room on the page.
    static QRect ScoresPlace();
    static QRect CompletenessPlace();

    // Series1..Series30 in the chart's list order (n = 1..kSeriesCount).
    QLineSeries *Series(int n) const;
    QChart *chart() const;
    // The footer line inside the chart.
    QString footerText() const;
    // The chart's title, line by line: "Quillon-Auswertung", and in a
    // member's view "Name: " and the member's name.
    QStringList titleLines() const;
    // The title's font.
    QFont titleFont() const;
    // The page holding the design's controls, at the design size.
    QWidget *page() const { return m_page; }
    // The pole labels, drawn by the window on their own cream boxes.
    struct PoleLabel {
        QString text;
        QPointF point;        // the point it belongs to, in chart values
        QGraphicsItem *item;  // its box with the text
        QRectF box;           // the box in the chart's coordinates
    };
    QList<PoleLabel> poleLabels() const;

    void FormActivate();
    void button_endeClick();

    // The window's picture as "S&chließen" saves it: a strip with the
    // window's caption, then the window's content at its design size, in
    // device pixels of the window's screen.
    QImage SnapshotPicture();
    // The same picture as "S&chließen" takes it: copied from the pixels the
    // window has painted when it can, painted anew otherwise, into a buffer
    // kept for the run. Valid until the next picture is taken.
    const QImage &PaintedSnapshotPicture();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    QChart *MakeChart();
    void MakePoleLabels(QChart *chart);
    void BuildChart();
    void PlaceFooter();
    void PlaceTitle();
    void SetTitle(const QStringList &lines);
    void LayOutChart();
    void PlacePoleLabels();
    void DescribeChart();
    void ShowSideTexts();
    verrant1::SnapshotFrame SnapshotFrame() const;
    void RenderPage(QPaintDevice *picture, const QPoint &at);
    void BlankButton(QPaintDevice *picture, const QPoint &at) const;

    QWidget *m_page = nullptr;
    std::array<QLineSeries *, profilechart::kSeriesCount> m_series{};
    QGraphicsSimpleTextItem *m_footer = nullptr;
    QGraphicsRectItem *m_border = nullptr;
    QList<QGraphicsSimpleTextItem *> m_title;
    QList<PoleLabel> m_poleLabels;
    std::unique_ptr<profilechart::LabelPlaces> m_labelPlaces;
    bool m_chartPainted = false;  // the chart as drawn now has been painted
};
