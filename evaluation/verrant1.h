// verrant1: the profile chart window. Shows one profile (a member's or the
// whole team's) as a diamond on a cross, and saves its picture as a JPEG
// when it is closed with "S&chließen" and the user asked for the graphics.
#pragma once

#include <QDialog>

#include <array>

class QChart;
class QChartView;
class QImage;
class QGraphicsSimpleTextItem;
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

    QChartView *Chart1 = nullptr;
    QPushButton *button_ende = nullptr;
    QLabel *Image2 = nullptr;

    // Series1..Series30 in the chart's list order (n = 1..30).
    QLineSeries *Series(int n) const;
    QChart *chart() const;
    // The footer line inside the chart.
    QString footerText() const;

    void FormActivate();
    void button_endeClick();

    // The window's picture as "S&chließen" saves it.
    QImage SnapshotPicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void BuildChart();
    void PlaceFooter();

    std::array<QLineSeries *, 30> m_series{};
    QGraphicsSimpleTextItem *m_footer = nullptr;
};
