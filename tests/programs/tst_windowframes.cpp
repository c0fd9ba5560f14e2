// Every window of both programs as a window manager frames it: title bar and
// borders included, the whole frame lies inside the screen's work area, and
// on a window that had to shrink every control and both scroll bars can be
// brought onto the screen. Measured outside Qt, from what the window manager
// tells the X server (_NET_FRAME_EXTENTS) and where the server has the
// window. The program runs once per screen size and scale, each time under
// openbox on its own virtual X server (see CMakeLists.txt).
#include "anwender1.h"
#include "bericht1.h"
#include "help.h"
#include "paaren1.h"
#include "prompts.h"
#include "quillontest.h"
#include "scriptedprompter.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "verrant.h"
#include "verrant1.h"
#include "xdesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Grey levels between the title bar and what is drawn on it.
constexpr int kInkContrast = 60;
// Columns without drawing that still belong to one caption (between words).
constexpr int kWordGap = 8;
// A window far wider than any caption, to see the caption drawn in full.
constexpr int kWideWidth = 760;

enum class Window {
    QuillonMain,
    Questionnaire,
    NameDialog,
    VerrantMain,
    MemberChart,
    TeamChart,
    ReportChoice,
    Pairing,
    Help,
    ConfirmBox,
    InformationBox,
    OpenDialog,
    SaveDialog
};

// A team of three, every answer given, in a file for Verrant.
QString WriteTeam(const QTemporaryDir &folder)
{
    testsupport::TeamRecord team;
    team.setCount(3);
    for (int member = 1; member <= 3; ++member) {
        team.setDone(member, 1).setName(member, "Mitglied " + QByteArray::number(member));
        team.setAnswers(member, testsupport::AllAnswers(member % 3));
    }
    const QString path = folder.filePath(QStringLiteral("TEAM.dat"));
    return team.writeTo(path) ? path : QString();
}

// The window a row names, made as its program makes it. Boxes and dialogs
// are the real ones, shown without waiting for an answer.
std::unique_ptr<QWidget> MakeWindow(Window which, QWidget *owner, const QString &teamFile)
{
    platform::FileDialogSettings file;
    file.fileName = QStringLiteral("TEAM.dat");
    switch (which) {
    case Window::QuillonMain:
        return std::make_unique<Tteam0frm>();
    case Window::Questionnaire:
        teamGLOBAL::currentMember = 1;
        return std::make_unique<Tteam1frm>(owner);
    case Window::NameDialog:
        return std::make_unique<Tanwender1frm>(owner);
    case Window::VerrantMain: {
        auto window = std::make_unique<Tverrantfrm>();
        window->OpenAtStart(teamFile);
        return window;
    }
    case Window::MemberChart:
        teamGLOBAL::currentMember = 1;
        return std::make_unique<Tverrant1frm>(owner);
    case Window::TeamChart:
        teamGLOBAL::currentMember = 0;
        return std::make_unique<Tverrant1frm>(owner);
    case Window::ReportChoice:
        return std::make_unique<Tbericht1frm>(owner);
    case Window::Pairing:
        return std::make_unique<Tpaaren1frm>(QStringList{"Hans", "Ben"}, QStringList{"Johannes"}, owner);
    case Window::Help:
        return std::make_unique<platform::HelpWindow>(owner);
    case Window::ConfirmBox:
        return platform::MakeConfirmBox(owner, QStringLiteral("Neue Quillon-Ermittlung?"),
                                        {platform::Button::Yes, platform::Button::No, platform::Button::Cancel});
    case Window::InformationBox:
        return platform::MakeInformationBox(owner, QStringLiteral("Datei lässt sich nicht öffnen"));
    case Window::OpenDialog:
        return platform::MakeOpenDialog(owner, file);
    case Window::SaveDialog:
        return platform::MakeSaveDialog(owner, file);
    }
    return {};
}

// What a user needs to reach on a window that scrolls: every control that
// takes input, and the scroll bars themselves.
QList<QWidget *> ControlsToReach(QScrollArea *scrollArea)
{
    QList<QWidget *> controls;
    for (QWidget *child : scrollArea->widget()->findChildren<QWidget *>()) {
        const bool takesInput = qobject_cast<QAbstractButton *>(child) || qobject_cast<QComboBox *>(child)
            || (qobject_cast<QLineEdit *>(child) && !qobject_cast<QComboBox *>(child->parent()));
        if (takesInput && child->isVisibleTo(scrollArea->window()))
            controls << child;
    }
    return controls;
}

// The title bar as the window manager drew it, in device pixels.
QImage TitleBar(WId window)
{
    const QRect frame = xdesktop::FrameRect(window);
    const QRect client = xdesktop::ClientRect(window);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return screen.copy(frame.x(), frame.y(), frame.width(), client.y() - frame.y());
}

// Where a title bar shows its caption: of what stands out from the bar
// (each row's own colour; bars are shaded from top to bottom), the widest
// run of columns without a wide gap. The icon and the buttons are narrower.
QPair<int, int> CaptionColumns(const QImage &bar)
{
    QList<bool> ink(bar.width(), false);
    for (int y = 0; y < bar.height(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = 0; x < bar.width(); ++x)
            ++counts[bar.pixel(x, y)];
        const QRgb background = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                                    return a.second < b.second;
                                })->first;
        for (int x = 0; x < bar.width(); ++x)
            if (std::abs(qGray(bar.pixel(x, y)) - qGray(background)) > kInkContrast)
                ink[x] = true;
    }
    QPair<int, int> widest(0, 0);
    int start = -1;
    int lastInk = -kWordGap;
    for (int x = 0; x <= bar.width(); ++x) {
        const bool here = x < bar.width() && ink[x];
        if (here && start < 0)
            start = x;
        if (start >= 0 && (x == bar.width() || (!here && x - lastInk >= kWordGap))) {
            if (lastInk + 1 - start > widest.second - widest.first)
                widest = {start, lastInk + 1};
            start = -1;
        }
        if (here)
            lastInk = x;
    }
    return widest;
}

QString RectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

}  // namespace

Q_DECLARE_METATYPE(Window)

class tst_windowframes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frameInsideWorkArea_data();
    void frameInsideWorkArea();
    void captionShownWhole_data();
    void captionShownWhole();

private:
    QTemporaryDir m_folder;
    QString m_teamFile;
};

void tst_windowframes::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_teamFile = WriteTeam(m_folder);
    QVERIFY(!m_teamFile.isEmpty());
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "needs an X server with a window manager");
}

void tst_windowframes::init()
{
    quillontest::ResetState();
    QVERIFY(teamGLOBAL::ReadTeamFile(m_teamFile));
}

void tst_windowframes::cleanup()
{
    const QWidgetList left = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(left.cbegin(), left.cend(), [](const QWidget *w) { return w->isVisible(); }));
}

void tst_windowframes::frameInsideWorkArea_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<bool>("ownedByMainWindow");
    QTest::addColumn<bool>("placedByUs");  // false: Qt places its own boxes and dialogs as they are shown

    QTest::newRow("Quillon main window") << Window::QuillonMain << false << true;
    QTest::newRow("questionnaire") << Window::Questionnaire << true << true;
    QTest::newRow("name dialog") << Window::NameDialog << true << true;
    QTest::newRow("Verrant main window") << Window::VerrantMain << false << true;
    QTest::newRow("member chart") << Window::MemberChart << true << true;
    QTest::newRow("team chart") << Window::TeamChart << true << true;
    QTest::newRow("report choice") << Window::ReportChoice << true << true;
    QTest::newRow("pairing before a comparison") << Window::Pairing << true << true;
    QTest::newRow("help") << Window::Help << true << true;
    QTest::newRow("confirmation box") << Window::ConfirmBox << true << false;
    QTest::newRow("information box") << Window::InformationBox << true << false;
    QTest::newRow("open dialog") << Window::OpenDialog << true << false;
    QTest::newRow("save dialog") << Window::SaveDialog << true << false;
}

void tst_windowframes::frameInsideWorkArea()
{
    QFETCH(Window, window);
    QFETCH(bool, ownedByMainWindow);
    QFETCH(bool, placedByUs);

    testsupport::ScriptedPrompter prompter;
    prompter.answer(platform::Button::Yes);  // Quillon: a new survey
    prompter.answer(platform::Button::No);   // Verrant: no chart pictures

    // Windows that belong to another open where it is, as in the programs.
    std::unique_ptr<QWidget> owner;
    if (ownedByMainWindow) {
        owner = std::make_unique<Tteam0frm>();
        team0::quitConfirmed = true;
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
    }
    std::unique_ptr<QWidget> shown = MakeWindow(window, owner.get(), m_teamFile);
    // Where the window was placed before it was shown, with the frame it
    // expected, in the screen's pixels.
    const qreal ratio = shown->devicePixelRatioF();
    const QRect planned(shown->geometry().topLeft() * ratio, shown->geometry().size() * ratio);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const WId id = shown->winId();
    QTRY_VERIFY2(xdesktop::FrameExtents(id).has_value(), "the window manager framed the window");

    const QRect area = xdesktop::WorkArea();
    QTRY_VERIFY2(area.contains(xdesktop::FrameRect(id)), qPrintable(xdesktop::Describe(id)));
    // No jump: the window stands where it was placed before it was shown;
    // the frame it expected was the frame it got.
    if (placedByUs)
        QCOMPARE(xdesktop::ClientRect(id), planned);

    if (auto *scrollArea = shown->findChild<QScrollArea *>(QStringLiteral("scrollArea"))) {
        // The page laid out anew for the window's final size.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QRect onScreen = xdesktop::ScreenRect(scrollArea->viewport()).intersected(area);
        for (QScrollBar *bar : {scrollArea->verticalScrollBar(), scrollArea->horizontalScrollBar()}) {
            if (bar->isVisible())
                QVERIFY2(area.contains(xdesktop::ScreenRect(bar)),
                         qPrintable(QStringLiteral("scroll bar at %1").arg(RectText(xdesktop::ScreenRect(bar)))));
        }
        for (QWidget *control : ControlsToReach(scrollArea)) {
            // The whole control, not only its text cursor (which is what
            // ensureWidgetVisible brings into view for an editable list).
            const QRect onPage(control->mapTo(scrollArea->widget(), QPoint()), control->size());
            scrollArea->ensureVisible(onPage.center().x(), onPage.center().y(), onPage.width() / 2 + 1,
                                      onPage.height() / 2 + 1);
            const QRect place = xdesktop::ScreenRect(control);
            QVERIFY2(onScreen.contains(place),
                     qPrintable(QStringLiteral("%1 at %2, seen part of the page %3")
                                    .arg(control->objectName(), RectText(place), RectText(onScreen))));
        }
    }
    team0::quitConfirmed = true;
    team1::answersHandled = true;
}

void tst_windowframes::captionShownWhole_data()
{
    QTest::addColumn<bool>("confirmation");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("Quillon's information box")
        << false << QStringLiteral("Ermittlung Quillon Orvane") << QStringLiteral("Bitte geben Sie Ihren Namen an");
    QTest::newRow("Verrant's information box")
        << false << QStringLiteral("Quillon-Auswertung") << QStringLiteral("Datei lässt sich nicht öffnen");
    QTest::newRow("confirmation box") << true << QStringLiteral("Bestätigung") << QStringLiteral("OK?");
}

// The window manager shortens a caption that does not fit its title bar;
// drawn in a box as wide as it needs, the caption is drawn exactly as in a
// wide window of the same kind.
void tst_windowframes::captionShownWhole()
{
    QFETCH(bool, confirmation);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    platform::SetApplicationTitle(caption);
    Tteam0frm owner;
    testsupport::ScriptedPrompter prompter;
    prompter.answer(platform::Button::Yes);
    team0::quitConfirmed = true;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    std::unique_ptr<QMessageBox> box = confirmation ? platform::MakeConfirmBox(&owner, text, {platform::Button::Ok})
                                                    : platform::MakeInformationBox(&owner, text);
    // The same kind of window, of fixed size like a box, but wide.
    QDialog wide(&owner, box->windowFlags());
    wide.setWindowTitle(caption);
    wide.setFixedSize(kWideWidth, box->sizeHint().height());

    QImage bars[2];
    QWidget *windows[2] = {&wide, box.get()};
    for (int i = 0; i < 2; ++i) {
        windows[i]->show();
        QVERIFY(QTest::qWaitForWindowActive(windows[i]));
        const WId id = windows[i]->winId();
        QTRY_VERIFY(xdesktop::FrameExtents(id).has_value());
        // Once the window manager has drawn the bar as active, it stays.
        QImage previous;
        const auto settled = [&] {
            const QImage now = TitleBar(id);
            const bool same = !now.isNull() && now == previous;
            previous = now;
            return same;
        };
        QTRY_VERIFY(settled());
        bars[i] = previous;
        windows[i]->hide();
    }
    const QPair<int, int> whole = CaptionColumns(bars[0]);
    const QPair<int, int> shown = CaptionColumns(bars[1]);
    const auto Width = [](const QPair<int, int> &columns) { return columns.second - columns.first; };
    QVERIFY2(Width(whole) > 0, "a caption drawn in the wide window");
    QVERIFY2(
        Width(shown) == Width(whole),
        qPrintable(QStringLiteral("the box shows %1 columns of a caption of %2").arg(Width(shown)).arg(Width(whole))));
    QCOMPARE(bars[1].copy(shown.first, 0, Width(shown), bars[1].height()),
             bars[0].copy(whole.first, 0, Width(whole), bars[0].height()));
}

QTEST_MAIN(tst_windowframes)
#include "tst_windowframes.moc"
