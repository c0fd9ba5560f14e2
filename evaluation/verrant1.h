// verrant1: the profile chart window. Shows one profile (a member's or the
// whole team's) as a diamond on a cross, and saves its picture as a JPEG
// when it is closed with "S&chließen" and the user asked for the graphics.
#pragma once

#include "profilescene.h"
#include "scaledpage.h"
#include "scoring.h"
#include "snapshot.h"
#include "ui_verrant1.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QImage;
class QLabel;

// The form's controls are the window's own members: Chart1 the chart,
// button_ende "S&chließen" and Image2 the logo, which the constructor puts
// in the form's place.
class Tverrant1frm : public QDialog, public Ui::verrant1Page {
    Q_OBJECT
public:
    explicit Tverrant1frm(QWidget *owner);
    ~Tverrant1frm() override;

    // The window's design caption; the caption of a view adds the member or
    // team to it.
    static QString DesignCaption();
    // The design size of the window's content. The window opens at this
    // size where the screen has room; resized, maximised or in full screen
    // (F11) its page scales with it, and the snapshot always has this size.
    static QSize DesignSize();
    // Height of the caption strip on top of the snapshot, and its font.
    static int CaptionStripHeight();
    static QFont CaptionFont();

    // Beside the chart, in the column between the logo and "S&chließen":
    // the scores in words (what a screen reader is told about the chart),
    // and below the button how complete the answers behind them are.
    QLabel *scoresLabel = nullptr;
    QLabel *completenessLabel = nullptr;
    // Where the two texts have their room on the page.
    static QRect ScoresPlace();
    static QRect CompletenessPlace();

    // The team's chart offers every member laid over the team: the check
    // box below the chart turns the members on, and a legend in the column
    // (in the completeness text's place while it is shown) names them, each
    // with a check box of its own to hide and show it again; keys 1..9 do
    // the same for the first nine.
    QCheckBox *allMembersBox = nullptr;
    QList<QCheckBox *> memberBoxes;
    static QRect AllMembersPlace();
    // Member m's (from 1) line in the legend.
    static QRect LegendPlace(int member);
    chart::ProfileScene *Scene() const { return m_scene; }

    // The design's entry points: the first activation draws the view of
    // teamGLOBAL::currentMember, unless a view was asked for with ShowView.
    void FormActivate();
    void button_endeClick();

    // Shows `view` (a member 1..count, 0 = the whole team) of the team in
    // teamGLOBAL::teamData: at once when the window is open, else when it
    // opens.
    void ShowView(int view);

signals:
    // "S&chließen" wrote the window's picture to `path`.
    void PictureSaved(const QString &path);

public:
    // The window's picture as "S&chließen" saves it: a strip with the
    // window's caption, then the window's content at its design size, in
    // device pixels of the window's screen.
    QImage SnapshotPicture();
    // The same picture as "S&chließen" takes it: copied from the pixels the
    // window has painted when it can, painted anew otherwise, into a buffer
    // kept for the run. Valid until the next picture is taken.
    const QImage &PaintedSnapshotPicture();

    // How much larger than designed the page is shown now.
    qreal PageScale() const { return m_scaledPage->Scale(); }
    // Where a control of the page sits at the design size, as the picture
    // shows it.
    QRect DesignPlace(const QWidget *control) const { return m_scaledPage->DesignPlace(control); }
    void ToggleFullScreen();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    int ShownView() const;
    void ShowCaption(int view);
    void DrawView(int view);
    void DescribeChart(const QString &scores, const QStringList &completeness);
    void ShowSideTexts(const chart::Scores &scores, int view);
    chart::SnapshotFrame SnapshotFrame() const;
    void RenderPage(QPaintDevice *picture, const QPoint &at);
    void FitPage();
    void MakeAllMembersBox();
    void MakeLegend();
    void ShowMembersControls(int view);
    void ShowAllMembers(bool shown);
    void ToggleMember(int index);

    QWidget *m_page = nullptr;  // the design's controls, at the design size
    chart::ProfileScene *m_scene = nullptr;
    std::unique_ptr<ScaledPage> m_scaledPage;
    std::optional<int> m_view;    // the view drawn or asked for
    bool m_chartPainted = false;  // the chart as drawn now has been painted
};
