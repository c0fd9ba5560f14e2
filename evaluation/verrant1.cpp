#include "verrant1.h"

#include "accessibility.h"
#include "activation.h"
#include "branding.h"
#include "glyphs.h"
#include "keyboard.h"
#include "membername.h"
#include "memberstyle.h"
#include "messages.h"
#include "palette.h"
#include "prompts.h"
#include "scoring.h"
#include "teamglobal.h"
#include "windowfit.h"

#include <QChartView>
#include <QCheckBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>

namespace {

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

// The first members the number keys show and hide, 1..9.
constexpr int kMembersByKey = 9;
// A legend line's sample of the member's diamond: its line and a marker.
constexpr QSize kSampleSize(28, 12);
constexpr int kLegendLineHeight = 22;

QIcon MemberSample(const verrant::MemberStyle &style, qreal ratio)
{
    QPixmap sample(kSampleSize * ratio);
    sample.setDevicePixelRatio(ratio);
    sample.fill(Qt::transparent);
    QPainter painter(&sample);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = kSampleSize.height() / 2.0;
    painter.setPen(QPen(style.colour, verrant::kMemberLineWidth, style.line, Qt::FlatCap));
    painter.drawLine(QPointF(0, middle), QPointF(kSampleSize.width(), middle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(style.colour);
    painter.drawPath(
        verrant::MarkerPath(style.marker, QPointF(kSampleSize.width() / 2.0, middle), verrant::kMemberMarkerSize));
    return QIcon(sample);
}

}  // namespace

Tverrant1frm::Tverrant1frm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("verrant1frm"));
    setWindowTitle(DesignCaption());
    platform::UseDesignLook(this);

    // The design's controls sit on a page of the design size, which grows
    // and shrinks with the window: on a projector the chart fills the room.
    m_page = new QWidget(this);
    m_page->setObjectName(QStringLiteral("page"));
    m_page->resize(DesignSize());
    setupUi(m_page);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_scene = new chart::ProfileScene;
    Chart1->setRenderHint(QPainter::Antialiasing);
    // The pole labels reach past their series' bounds; partial repaints would
    // leave them cut on screen. The chart is static, so repaint it whole.
    Chart1->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    Chart1->viewport()->installEventFilter(this);
    QChart *const placeholder = Chart1->chart();
    Chart1->setChart(m_scene);
    delete placeholder;  // the view lets go of the chart it started with
    m_scene->LayOut();
    Chart1->SetDesignSize(Chart1->size());

    platform::SetGlyph(button_ende, platform::Glyph::Door);
    connect(button_ende, &QPushButton::clicked, this, &Tverrant1frm::button_endeClick);

    // The form gives the logo its place; the logo itself keeps sharp on any screen.
    QLabel *const logoPlace = Image2;
    Image2 = platform::MakeLogoLabel(logoPlace->geometry(), m_page);
    delete logoPlace;
    Image2->setObjectName(QStringLiteral("Image2"));

    // The scores in the chart title's type and colour; the completeness in
    // the pole labels' type.
    scoresLabel = MakeSideText(QStringLiteral("scoresLabel"), ScoresPlace(), platform::ArialFont(13, true),
                               profilechart::TitleColour(), m_page);
    completenessLabel = MakeSideText(QStringLiteral("completenessLabel"), CompletenessPlace(), platform::ArialFont(12),
                                     Qt::black, m_page);
    // Both are said once, in the window's description, as it opens; as
    // loose labels a screen reader would say them in its place and the
    // scores a second time.
    platform::ReadAsParagraph(scoresLabel);
    platform::ReadAsParagraph(completenessLabel);

    m_scaledPage = std::make_unique<ScaledPage>(m_page, DesignSize());
    MakeAllMembersBox();
    for (int key = 0; key < kMembersByKey; ++key) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::Key_1 + key), this);
        connect(shortcut, &QShortcut::activated, this, [this, key] { ToggleMember(key); });
    }
    auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this, &Tverrant1frm::ToggleFullScreen);
    platform::FitResizableWindow(this, DesignSize(), owner);
    platform::EnterPressesButtons(this);
    new platform::ActivationWatch(this, [this] { FormActivate(); });
    FormCreate();
}

Tverrant1frm::~Tverrant1frm() = default;

QString Tverrant1frm::DesignCaption() { return QStringLiteral("Quillon: Auswertung Orvane   Teammitglied"); }
QSize Tverrant1frm::DesignSize() { return {808, 580}; }
int Tverrant1frm::CaptionStripHeight() { return chart::kCaptionStripHeight; }
QFont Tverrant1frm::CaptionFont() { return platform::SansSerifFont(12, true); }

// The column right of the chart: below the logo and above the button, and
// below the button down to the window's foot.
QRect Tverrant1frm::ScoresPlace() { return {596, 168, 204, 128}; }
QRect Tverrant1frm::CompletenessPlace() { return {596, 352, 204, 216}; }
// Below the chart, in the strip the design leaves free; the legend's lines
// from the top of the completeness text's place.
QRect Tverrant1frm::AllMembersPlace() { return {112, 550, 465, 24}; }
QRect Tverrant1frm::LegendPlace(int member)
{
    const QRect column = CompletenessPlace();
    return {column.left(), column.top() + (member - 1) * kLegendLineHeight, column.width(), kLegendLineHeight};
}

void Tverrant1frm::MakeAllMembersBox()
{
    allMembersBox = new QCheckBox(QStringLiteral("&Alle Teammitglieder zeigen"), m_page);
    allMembersBox->setObjectName(QStringLiteral("allMembersBox"));
    allMembersBox->setFont(platform::ArialFont(12));
    allMembersBox->setGeometry(AllMembersPlace());
    allMembersBox->hide();
    m_scaledPage->Add(allMembersBox);
    setTabOrder(Chart1, allMembersBox);
    connect(allMembersBox, &QCheckBox::toggled, this, &Tverrant1frm::ShowAllMembers);
}

// One line per shown member, made once: the window shows one team.
void Tverrant1frm::MakeLegend()
{
    if (!memberBoxes.isEmpty())
        return;
    const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
    const ScaledPage::AtDesignSize designed(*m_scaledPage);
    QWidget *previous = allMembersBox;
    for (int m = 1; m <= teamGLOBAL::ShownMembers(team); ++m) {
        const QString name = teamGLOBAL::ShownMemberName(team.member(m));
        auto *box = new QCheckBox(QStringLiteral("%1  %2").arg(m).arg(teamGLOBAL::NameOrNone(name)), m_page);
        box->setObjectName(QStringLiteral("memberBox%1").arg(m));
        box->setFont(platform::ArialFont(12));
        box->setIcon(MemberSample(verrant::MemberStyleOf(m), devicePixelRatioF()));
        box->setIconSize(kSampleSize);
        box->setGeometry(LegendPlace(m));
        box->setChecked(true);
        box->setAccessibleName(teamGLOBAL::CaptionWithName(m, name));
        box->hide();
        m_scaledPage->Add(box);
        setTabOrder(previous, box);
        previous = box;
        const int index = m - 1;
        connect(box, &QCheckBox::toggled, this, [this, index](bool shown) {
            m_scene->SetMemberShown(index, shown);
            m_chartPainted = false;
        });
        memberBoxes.append(box);
    }
}

// The members' controls belong to the team's chart only.
void Tverrant1frm::ShowMembersControls(int view)
{
    const bool team = view == 0 && teamGLOBAL::ShownMembers(teamGLOBAL::teamData) > 0;
    if (!team)
        allMembersBox->setChecked(false);
    allMembersBox->setVisible(team);
}

void Tverrant1frm::ShowAllMembers(bool shown)
{
    QList<chart::ProfileScene::MemberOverlay> members;
    if (shown) {
        MakeLegend();
        const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
        for (int m = 1; m <= int(memberBoxes.size()); ++m)
            members.append({profilechart::ToDiamondScores(chart::ScoresOf(team, m)), verrant::MemberStyleOf(m)});
    }
    m_scene->ShowMembers(members);
    for (qsizetype i = 0; i < memberBoxes.size(); ++i) {
        if (shown)
            m_scene->SetMemberShown(int(i), memberBoxes[i]->isChecked());
        memberBoxes[i]->setVisible(shown);
    }
    completenessLabel->setVisible(!shown);
    m_chartPainted = false;
    Chart1->viewport()->update();
}

void Tverrant1frm::ToggleMember(int index)
{
    if (allMembersBox->isChecked() && index < memberBoxes.size())
        memberBoxes[index]->toggle();
}

void Tverrant1frm::FormCreate() { teamGLOBAL::firstActivation = true; }

void Tverrant1frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is activated as it opens; doing that work now, before the
    // first paint, spares the user a frame of the bare chart with its
    // default axes. The activation that follows finds it done.
    FormActivate();
}

void Tverrant1frm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitPage();
}

// The page at the scale the window allows; the pole names grow with the
// other texts, faster than the chart itself.
void Tverrant1frm::FitPage()
{
    const qreal scale = m_scaledPage->FitInto(size());
    m_scene->SetLabelGain(pagescale::TextScale(scale) / scale);
    m_chartPainted = false;
}

void Tverrant1frm::ToggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void Tverrant1frm::FormActivate()
{
    if (!isVisible())
        return;
    const int view = ShownView();
    ShowCaption(view);
    // The window chooses the first focus itself: its frame shows at once,
    // as after a Tab.
    platform::FocusWithFrame(button_ende);

    if (!teamGLOBAL::firstActivation)
        return;
    teamGLOBAL::firstActivation = false;
    DrawView(view);
}

void Tverrant1frm::ShowView(int view)
{
    m_view = view;
    if (!isVisible())
        return;  // its first activation draws it
    ShowCaption(view);
    DrawView(view);
}

// The view drawn or asked for with ShowView, else the one the main window
// chose before opening the window.
int Tverrant1frm::ShownView() const { return m_view.value_or(teamGLOBAL::currentMember); }

// The caption is built from the design caption each time, so a second
// activation shows the same caption instead of adding the name again.
void Tverrant1frm::ShowCaption(int view)
{
    if (view >= 1)
        setWindowTitle(DesignCaption() + QStringLiteral(": ")
                       + teamGLOBAL::ShownMemberName(teamGLOBAL::teamData.member(view)));
    else
        setWindowTitle(QStringLiteral("Quillon: Auswertung Orvane   Team"));
    setAccessibleName(platform::ForSpeech(windowTitle()));
}

void Tverrant1frm::DrawView(int view)
{
    m_view = view;
    const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
    const chart::Scores scores = chart::ScoresOf(team, view);
    // A member view names the member on a second title line.
    m_scene->ShowProfile(profilechart::ToDiamondScores(scores), profilechart::TitleLines(team, view));
    ShowSideTexts(scores, view);
    ShowMembersControls(view);
    DescribeChart(chart::ScoresText(team, view), chart::CompletenessLines(team, view));
    m_chartPainted = false;
    Chart1->viewport()->update();
}

// What a screen reader says about the chart: the window tells the four
// scores in words as it opens (its description), since the picture itself
// says nothing to a reader, and how complete the answers are; the chart,
// its title and the scores again, is there to come back to with Tab.
void Tverrant1frm::DescribeChart(const QString &scores, const QStringList &completeness)
{
    // The team's heading ("Nicht vollständig beantwortet:") leads into its
    // entries.
    const QString said = completeness.size() > 1
        ? completeness.first() + QLatin1Char(' ') + completeness.mid(1).join(QStringLiteral(", "))
        : completeness.join(QString());
    setAccessibleDescription(platform::ForSpeech(said.isEmpty() ? scores : scores + QStringLiteral(". ") + said));
    Chart1->setAccessibleName(m_scene->TitleLines().join(QStringLiteral(", ")));
    Chart1->setAccessibleDescription(scores);
}

// Notes each paint of the chart, so the window knows whether its backing
// store shows the chart as it is now.
bool Tverrant1frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Chart1->viewport() && event->type() == QEvent::Paint)
        m_chartPainted = true;
    return QDialog::eventFilter(watched, event);
}

chart::SnapshotFrame Tverrant1frm::SnapshotFrame() const
{
    return {windowTitle(), CaptionFont(), DesignSize(), devicePixelRatioF()};
}

// The page painted anew onto the picture, without the close button.
void Tverrant1frm::RenderPage(QPaintDevice *picture, const QPoint &at)
{
    const bool buttonShown = button_ende->isVisibleTo(this);
    button_ende->hide();
    {
        // The picture shows the page as designed, whatever the window's size.
        const ScaledPage::AtDesignSize designed(*m_scaledPage);
        const qreal gain = m_scene->LabelGain();
        m_scene->SetLabelGain(1);
        m_page->render(picture, at, QRegion(), QWidget::DrawChildren);
        m_scene->SetLabelGain(gain);
    }
    button_ende->setVisible(buttonShown);
}

QImage Tverrant1frm::SnapshotPicture()
{
    // The picture is painted from the window itself, not copied from the
    // screen, so it never shows another window that happens to be in front,
    // and the hidden button is already gone from it without waiting for a
    // repaint. It has the design size whatever size the window is shown at,
    // in the device pixels of the window's screen, as a screen copy would.
    return chart::ComposeSnapshot(SnapshotFrame(),
                                  [this](QPaintDevice *picture, const QPoint &at) { RenderPage(picture, at); });
}

const QImage &Tverrant1frm::PaintedSnapshotPicture()
{
    // The close button has no place in the picture (pressed, it would show
    // as pressed).
    // The painted pixels serve only while the page is shown as designed.
    const bool asDesigned = qFuzzyCompare(PageScale(), 1.0);
    const QRect place = asDesigned ? platform::AreaInWindow(m_page, QRect(QPoint(), DesignSize())) : QRect();
    const chart::PaintedPage painted{backingStore(), place, m_chartPainted && asDesigned, button_ende->geometry(),
                                     m_page->palette().color(m_page->backgroundRole())};
    return chart::KeptPageSnapshot(SnapshotFrame(), painted,
                                   [this](QPaintDevice *picture, const QPoint &at) { RenderPage(picture, at); });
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
    const QString path = chart::SnapshotFileName(teamGLOBAL::teamFileName, ShownView());
    QString reason;
    if (chart::WriteSnapshot(picture, path, &reason))
        emit PictureSaved(path);
    else
        platform::InformationBox(
            parentWidget(), messages::WithReason(messages::AboutFile(messages::CannotSavePicture(), path), reason));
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

void Tverrant1frm::ShowSideTexts(const chart::Scores &scores, int view)
{
    const teamGLOBAL::TTeamData &team = teamGLOBAL::teamData;
    // The scores, then what they average; the completeness heading with its
    // first entry, each further member apart.
    QStringList said{chart::ScoreLines(scores).join(QLatin1Char('\n'))};
    if (const QString note = chart::AverageNote(team, view); !note.isEmpty())
        said << note;
    ShowWrapped(scoresLabel, said);
    QStringList completeness = chart::CompletenessLines(team, view);
    if (completeness.size() > 1) {
        const QString heading = completeness.takeFirst();
        completeness.first().prepend(heading + QLatin1Char('\n'));
    }
    ShowWrapped(completenessLabel, completeness);
}
