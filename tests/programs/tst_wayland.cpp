// Both programs as a Wayland compositor shows them (weston, headless, with
// its desktop shell and panel; see tests/support/under-weston.sh). The
// compositor here activates no window (it has no seat), tells no client its
// work area and places every window itself: the first box must come at
// the first frame all the same, a window too tall for the output must be
// left to the compositor to fit, and every box must belong to its window.
#include "anwender1.h"
#include "chart/snapshot.h"
#include "modal.h"
#include "prompts.h"
#include "team0.h"
#include "team1.h"
#include "teamglobal.h"
#include "teamrecord.h"
#include "verrant.h"
#include "verrant1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>
#include <utility>

namespace {

// The first box on a desktop that activates the window comes within this
// of the window's first frame; the program's fallback for a window that is
// never activated waits a second, far beyond it.
constexpr qint64 kFirstBoxWithinMs = 300;
// On a loaded machine everything else may take long.
constexpr int kPatienceMs = 20000;

// When the first window's first frame and the first box were shown.
class StartClock : public QObject {
public:
    StartClock() { qApp->installEventFilter(this); }
    ~StartClock() override { qApp->removeEventFilter(this); }

    std::optional<qint64> firstFrameMs;
    std::optional<qint64> firstBoxMs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed() && !firstFrameMs)
            firstFrameMs = m_clock.elapsed();
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() == QEvent::Show && box && !firstBoxMs)
            firstBoxMs = m_clock.elapsed();
        return false;
    }

private:
    QElapsedTimer m_clock{[] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }()};
};

// The window with the frame the toolkit draws around it on Wayland.
QRect Framed(const QWidget *window)
{
    return QRect(QPoint(), window->size()).marginsAdded(window->windowHandle()->frameMargins());
}

// A picture of the whole output as the compositor shows it
// (weston-screenshooter), or a null image.
QImage OutputPicture()
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(kPatienceMs) || shooter.exitCode() != 0)
        return {};
    const QStringList pictures = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    return pictures.size() == 1 ? QImage(folder.filePath(pictures.constFirst())) : QImage();
}

// Toolkit title bars are light, weston's panel and background dark: the
// first rows lighter than this, as many as a title bar is high at least,
// are where the compositor put a window at column `x`.
constexpr int kTitleBarGrey = 200;
constexpr int kTitleBarRows = 20;
// Columns looked at, across the output: some miss the caption's letters.
constexpr int kColumnStep = 64;

int FirstTitleBarRow(const QImage &picture, int x)
{
    int lightRows = 0;
    for (int row = 0; row < picture.height(); ++row) {
        lightRows = qGray(picture.pixel(x, row)) >= kTitleBarGrey ? lightRows + 1 : 0;
        if (lightRows == kTitleBarRows)
            return row - kTitleBarRows + 1;
    }
    return -1;
}

// The topmost window's top row over all columns, -1 where there is none.
int TopmostTitleBarRow(const QImage &picture)
{
    int top = -1;
    for (int x = kColumnStep / 2; x < picture.width(); x += kColumnStep) {
        const int row = FirstTitleBarRow(picture, x);
        if (row >= 0 && (top < 0 || row < top))
            top = row;
    }
    return top;
}

QString WriteTeam(const QTemporaryDir &folder)
{
    testsupport::TeamRecord team;
    team.setCount(2);
    const QString path = folder.filePath(QStringLiteral("TEAM.dat"));
    return team.writeTo(path) ? path : QString();
}

}  // namespace

class tst_wayland : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstBoxAtTheFirstFrame_data();
    void firstBoxAtTheFirstFrame();
    void tallWindowLeftToTheCompositor();
    void windowThatFitsKeepsItsSize();
    void boxBelongsToTheWindowInFront();
    void chartPictureWritten();
    void continuedSurveySavedUnchanged();
};

void tst_wayland::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName().startsWith(QLatin1String("wayland")),
             "runs as a Wayland client (tests/support/under-weston.sh)");
    QVERIFY(QGuiApplication::primaryScreen());
}

void tst_wayland::firstBoxAtTheFirstFrame_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("Quillon: new or continue") << QStringLiteral("quillon");
    QTest::newRow("Verrant: save the pictures") << QStringLiteral("verrant");
}

void tst_wayland::firstBoxAtTheFirstFrame()
{
    QFETCH(QString, program);
    QTemporaryDir folder;
    const QString teamFile = WriteTeam(folder);
    QVERIFY(!teamFile.isEmpty());

    StartClock clock;
    std::unique_ptr<QWidget> window;
    if (program == QLatin1String("quillon")) {
        window = std::make_unique<Tteam0frm>();
    } else {
        auto verrant = std::make_unique<Tverrantfrm>();
        verrant->OpenAtStart(teamFile);
        window = std::move(verrant);
    }
    // The box runs its own event loop: it is looked at from within it.
    QString title;
    const QWindow *transientParent = nullptr;
    Qt::WindowFlags flags;
    testsupport::ModalHandler answer(
        testsupport::IsA<QMessageBox>(),
        [&](QWidget *box) {
            title = box->windowTitle();
            transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            flags = box->windowFlags();
            static_cast<QMessageBox *>(box)->reject();  // Escape: Quillon ends, Verrant keeps no pictures
        },
        kPatienceMs);
    window->show();
    QTRY_VERIFY_WITH_TIMEOUT(answer.handled(), kPatienceMs);
    QVERIFY(clock.firstFrameMs && clock.firstBoxMs);
    const qint64 waited = *clock.firstBoxMs - *clock.firstFrameMs;
    qInfo("%s: first frame at %lld ms, \"Bestätigung\" %lld ms after it", qPrintable(program), *clock.firstFrameMs,
          waited);
    QCOMPARE(title, QStringLiteral("Bestätigung"));
    QVERIFY2(waited < kFirstBoxWithinMs, qPrintable(QStringLiteral("%1 ms").arg(waited)));
    // The box is the window's dialog, placed by the compositor over it.
    QCOMPARE(transientParent, window->windowHandle());
    QVERIFY(!(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));

    if (program == QLatin1String("quillon"))
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), kPatienceMs);
    else
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<Tverrantfrm *>(window.get())->Edit1->text(), QStringLiteral("2"),
                                  kPatienceMs);
}

// The questionnaire is taller than a 768-pixel output: maximised, the
// compositor takes its panel off, and the page scrolls, its scroll bar
// whole within the window.
void tst_wayland::tallWindowLeftToTheCompositor()
{
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    QVERIFY2(output.height() < 900, "an output lower than the questionnaire's design");
    teamGLOBAL::currentMember = 1;
    Tteam1frm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    // The compositor's work area: the output less its panel, frame included.
    QTRY_VERIFY_WITH_TIMEOUT(Framed(&window).height() < output.height(), kPatienceMs);
    QVERIFY2(Framed(&window).width() <= output.width(), qPrintable(QString::number(Framed(&window).width())));
    // On the output: the window begins below the panel and its frame's
    // bottom edge is on the output too. The window is drawn a little after
    // it is exposed: pictures until two in a row show it at one place.
    int top = -1;
    int previousTop = -1;
    const auto settledOnOutput = [&] {
        previousTop = std::exchange(top, TopmostTitleBarRow(OutputPicture()));
        return top >= 0 && top == previousTop;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settledOnOutput(), kPatienceMs);
    QVERIFY2(top > 0, "weston's panel above the window");
    QVERIFY2(top + Framed(&window).height() <= output.height(),
             qPrintable(QStringLiteral("frame from row %1, %2 high").arg(top).arg(Framed(&window).height())));
    auto *scrollArea = window.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
    QVERIFY(scrollArea);
    QScrollBar *bar = scrollArea->verticalScrollBar();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), kPatienceMs);
    QVERIFY(bar->maximum() > 0);
    const QRect barInWindow(bar->mapTo(&window, QPoint()), bar->size());
    QVERIFY2(window.rect().contains(barInWindow),
             qPrintable(QStringLiteral("scroll bar %1,%2 %3x%4")
                            .arg(barInWindow.x())
                            .arg(barInWindow.y())
                            .arg(barInWindow.width())
                            .arg(barInWindow.height())));
}

// A window that fits is shown at its design size, its frame inside the
// output.
void tst_wayland::windowThatFitsKeepsItsSize()
{
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    Tanwender1frm dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    QVERIFY(!(dialog.windowState() & Qt::WindowMaximized));
    QCOMPARE(dialog.size(), dialog.minimumSize());
    QVERIFY(Framed(&dialog).width() <= output.width());
    QVERIFY(Framed(&dialog).height() <= output.height());
}

// A box asked for without a window still belongs to the window in front.
void tst_wayland::boxBelongsToTheWindowInFront()
{
    Tanwender1frm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kPatienceMs));
    const QWindow *transientParent = nullptr;
    QRect framed;
    testsupport::ModalHandler answer(
        testsupport::IsA<QMessageBox>(),
        [&](QWidget *box) {
            transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
            framed = Framed(box);
            static_cast<QMessageBox *>(box)->accept();
        },
        kPatienceMs);
    platform::InformationBox(nullptr, QStringLiteral("Datei gespeichert."));
    QVERIFY(answer.handled());
    QCOMPARE(transientParent, window.windowHandle());
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(framed.width() <= output.width() && framed.height() <= output.height());
}

// Verrant keeping its pictures: the chart window, drawn at its first frame
// although nothing activates it, writes its picture when it is closed.
void tst_wayland::chartPictureWritten()
{
    QTemporaryDir folder;
    const QString teamFile = WriteTeam(folder);
    QVERIFY(!teamFile.isEmpty());
    Tverrantfrm window;
    window.OpenAtStart(teamFile);
    testsupport::ModalHandler keepPictures(
        testsupport::IsA<QMessageBox>(),
        [](QWidget *box) {
            for (QAbstractButton *button : static_cast<QMessageBox *>(box)->buttons())
                if (button->text() == QStringLiteral("&Ja"))
                    button->click();
        },
        kPatienceMs);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(keepPictures.handled(), kPatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(teamGLOBAL::saveGraphics, kPatienceMs);

    // Closed once its chart is drawn, which its first activation does.
    QRect framedChart;
    testsupport::ModalHandler closeChart(
        [](QWidget *widget) { return qobject_cast<Tverrant1frm *>(widget) && !teamGLOBAL::firstActivation; },
        [&](QWidget *chart) {
            framedChart = Framed(chart);
            static_cast<Tverrant1frm *>(chart)->button_ende->click();
        },
        kPatienceMs);
    QTimer::singleShot(0, window.Button1, &QPushButton::click);
    QTRY_VERIFY_WITH_TIMEOUT(closeChart.handled(), kPatienceMs);
    const QRect output = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(framedChart.width() <= output.width() && framedChart.height() <= output.height());

    const QString picture = chart::SnapshotFileName(teamFile, 1);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(picture), kPatienceMs);
    QImageReader reader(picture);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QVERIFY(!reader.read().isNull());
}

// A survey continued and saved through the real save dialog under a new
// name: the file holds the team record byte for byte as it was read.
void tst_wayland::continuedSurveySavedUnchanged()
{
    QTemporaryDir folder;
    testsupport::TeamRecord team;
    team.setCount(2);
    team.setDone(1, 1).setName(1, "Mitglied 1").setAnswers(1, testsupport::AllAnswers(2));
    const QString teamFile = folder.filePath(QStringLiteral("TEAM.dat"));
    QVERIFY(team.writeTo(teamFile));
    const QString savedFile = folder.filePath(QStringLiteral("GESPEICHERT.dat"));

    Tteam0frm window;
    window.ContinueAtStart(teamFile);
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(window.Edit1->text(), QStringLiteral("2"), kPatienceMs);
    QRect framedDialog;
    testsupport::ModalHandler save(
        testsupport::IsA<QFileDialog>(),
        [&](QWidget *widget) {
            auto *dialog = static_cast<QFileDialog *>(widget);
            framedDialog = Framed(dialog);
            dialog->selectFile(savedFile);
            QMetaObject::invokeMethod(dialog, "accept");  // as the dialog's "Speichern" does
        },
        kPatienceMs);
    QTimer::singleShot(0, window.BitBtn1, &QPushButton::click);
    QTRY_VERIFY_WITH_TIMEOUT(save.handled(), kPatienceMs);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kPatienceMs);  // saving ends the program

    const QRect output = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(framedDialog.width() <= output.width() && framedDialog.height() <= output.height());
    QFile original(teamFile);
    QFile saved(savedFile);
    QVERIFY(original.open(QIODevice::ReadOnly) && saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.size(), qint64(2116));
    QCOMPARE(saved.readAll(), original.readAll());
}

QTEST_MAIN(tst_wayland)
#include "tst_wayland.moc"
