// The chart window: what it draws, its captions and its JPEG snapshot.
#include "chartprobe.h"
#include "chartrun.h"
#include "files.h"
#include "jpegprobe.h"
#include "scriptedprompter.h"
#include "teamfixture.h"
#include "teamglobal.h"
#include "verrant1.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using namespace verranttest;

Q_DECLARE_METATYPE(verranttest::CloseBy)
using testsupport::ScriptedPrompter;

namespace {

using Points = QList<QPointF>;

struct SeriesSeen {
    QString objectName;
    QString name;
    Points points;
    QColor colour;
    int width;
    bool labelsVisible;
    QString labelFormat;
};

QList<SeriesSeen> ReadSeries(const Tverrant1frm *window)
{
    QList<SeriesSeen> seen;
    for (QAbstractSeries *abstract : window->chart()->series()) {
        auto *series = qobject_cast<QLineSeries *>(abstract);
        if (!series)
            return {};
        seen.append({series->objectName(), series->name(), series->points(), series->pen().color(),
                     series->pen().width(), series->pointLabelsVisible(), series->pointLabelsFormat()});
    }
    return seen;
}

// One member with a name, the team of one, answers giving `sums`.
void OneMember(const QString &name, const std::array<int, 4> &sums)
{
    teamGLOBAL::teamData.count = 1;
    teamGLOBAL::SetMemberName(teamGLOBAL::teamData.member(1), name);
    SetAnswers(1, AnswersWithSums(sums));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGray(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

class tst_verrant1 : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetTeamState(); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void drawsCrossTicksDiamondAndLabels_data();
    void drawsCrossTicksDiamondAndLabels();
    void chartSettings();
    void titleAndCaption_data();
    void titleAndCaption();
    void captionStaysOnLaterActivations();
    void drawingIsReadyForTheFirstPaint();

    void snapshotIsBaselineQuality90OfTheWindow_data();
    void snapshotIsBaselineQuality90OfTheWindow();
    void noSnapshot_data();
    void noSnapshot();
    void showingTwiceReplacesTheFile();
    void unwritableSnapshotIsReportedAndWindowCloses_data();
    void unwritableSnapshotIsReportedAndWindowCloses();
};

void tst_verrant1::drawsCrossTicksDiamondAndLabels_data()
{
    QTest::addColumn<QList<int>>("sums");        // Dauer, Nähe, Wechsel, Distanz
    QTest::addColumn<Points>("diamond");         // corners in drawing order
    QTest::newRow("16, 8, 4, 12") << QList<int>{16, 8, 4, 12}
                                  << Points{{0, 16}, {12, 0}, {0, -4}, {-8, 0}};
    QTest::newRow("nothing answered: diamond in the centre")
        << QList<int>{0, 0, 0, 0} << Points{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
}

void tst_verrant1::drawsCrossTicksDiamondAndLabels()
{
    QFETCH(QList<int>, sums);
    QFETCH(Points, diamond);
    OneMember(QStringLiteral("Anna"), {sums[0], sums[1], sums[2], sums[3]});

    QList<SeriesSeen> seen;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) { seen = ReadSeries(w); }));
    QCOMPARE(seen.size(), 30);

    // Names and order as in the window's design.
    const QStringList titles{"xkoord",   "ykoord",   "strich1",  "strich2",  "strich3",  "strich4",
                             "strich5",  "strich6",  "strich7",  "strich8",  "strich9",  "strich10",
                             "strich11", "strich12", "strich13", "strich14", "strich14", "strich15",
                             "strich16", "strich17", "strich18", "strich19", "",         "",
                             "",         "",         "strich19", "strich19", "strich19", "strich19"};
    for (int n = 1; n <= 30; ++n) {
        QCOMPARE(seen[n - 1].objectName, QStringLiteral("Series%1").arg(n));
        QCOMPARE(seen[n - 1].name, titles[n - 1]);
    }

    // The cross, in grey.
    QCOMPARE(seen[0].points, (Points{{0, -16}, {0, 16}}));
    QCOMPARE(seen[1].points, (Points{{-16, 0}, {16, 0}}));
    QCOMPARE(seen[0].colour, kGray);
    QCOMPARE(seen[1].colour, kGray);

    // Ticks at 4, 8, 12, 16 on each half axis; the spare tick series stay empty.
    for (int i = 0; i < 4; ++i) {
        const qreal at = 4 * (i + 1);
        QCOMPARE(seen[2 + i].points, (Points{{-1, at}, {1, at}}));
        QCOMPARE(seen[7 + i].points, (Points{{-1, -at}, {1, -at}}));
        QCOMPARE(seen[12 + i].points, (Points{{at, 1}, {at, -1}}));
        QCOMPARE(seen[17 + i].points, (Points{{-at, 1}, {-at, -1}}));
    }
    for (int n = 3; n <= 22; ++n)
        QCOMPARE(seen[n - 1].colour, kSilver);
    for (int n : {7, 12, 17, 22})
        QVERIFY2(seen[n - 1].points.isEmpty(), qPrintable(QStringLiteral("Series%1").arg(n)));

    // The diamond: four navy edges of width 2, each from one corner to the next.
    for (int edge = 0; edge < 4; ++edge) {
        const SeriesSeen &s = seen[22 + edge];
        QCOMPARE(s.points, (Points{diamond[edge], diamond[(edge + 1) % 4]}));
        QCOMPARE(s.colour, kNavy);
        QCOMPARE(s.width, 2);
    }

    // Pole labels; no other series shows labels.
    const QList<std::pair<QPointF, QString>> poles{
        {{16, 0}, "Distanz"}, {{-16, 0}, "Nähe"}, {{3, 15}, "Dauer"}, {{3, -17}, "Wechsel"}};
    for (int i = 0; i < 4; ++i) {
        const SeriesSeen &s = seen[26 + i];
        QCOMPARE(s.points, Points{poles[i].first});
        QVERIFY(s.labelsVisible);
        QCOMPARE(s.labelFormat, poles[i].second);
    }
    for (int n = 1; n <= 26; ++n)
        QVERIFY2(!seen[n - 1].labelsVisible, qPrintable(QStringLiteral("Series%1").arg(n)));
}

void tst_verrant1::chartSettings()
{
    OneMember(QStringLiteral("Anna"), {1, 1, 1, 1});
    QVERIFY(RunChart(nullptr, 1, [](Tverrant1frm *w) {
        QChart *chart = w->chart();
        QVERIFY(!chart->legend()->isVisible());
        QCOMPARE(chart->backgroundBrush().color(), QColor(0xFF, 0xFB, 0xF0));
        QCOMPARE(chart->titleBrush().color(), kNavy);
        QVERIFY(chart->titleFont().bold());
        QCOMPARE(chart->titleFont().pixelSize(), 13);
        const auto axes = chart->axes();
        QCOMPARE(axes.size(), 2);
        for (QAbstractAxis *axis : axes) {
            auto *value = qobject_cast<QValueAxis *>(axis);
            QVERIFY(value);
            QCOMPARE(value->min(), -17.0);
            QCOMPARE(value->max(), 17.0);
            QVERIFY(!value->isVisible());
        }
        // The labels sit at the plot's edge and must not be cut off there.
        for (int n = 27; n <= 30; ++n) {
            QVERIFY(!w->Series(n)->pointLabelsClipping());
            QCOMPARE(w->Series(n)->pointLabelsFont().pixelSize(), 12);
        }
        QVERIFY(w->footerText().contains(QStringLiteral("Orvane")));
        QCOMPARE(w->size(), QSize(808, 580));
        QCOMPARE(w->Chart1->geometry(), QRect(112, 11, 465, 534));
    }));
}

void tst_verrant1::titleAndCaption_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QByteArray>("nameField");  // length byte and characters as in the file
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");

    QTest::newRow("member Anna") << 1 << QByteArray("\x04" "Anna")
                                 << "Quillon: Auswertung Orvane   Teammitglied: Anna"
                                 << "Quillon-Auswertung<br>Name: Anna";
    QTest::newRow("member with umlaut, cp1252") << 1 << QByteArray("\x04J\xF6rg")
                                                << "Quillon: Auswertung Orvane   Teammitglied: Jörg"
                                                << "Quillon-Auswertung<br>Name: Jörg";
    QTest::newRow("member name that looks like markup") << 1 << QByteArray("\x06<b>A&B")
                                                        << "Quillon: Auswertung Orvane   Teammitglied: <b>A&B"
                                                        << "Quillon-Auswertung<br>Name: &lt;b&gt;A&amp;B";
    const QByteArray long45 = QByteArray(1, char(45)) + QByteArray(40, 'x');
    QTest::newRow("length byte 45 shows the first 40 characters")
        << 1 << long45 << "Quillon: Auswertung Orvane   Teammitglied: " + QString(40, 'x')
        << "Quillon-Auswertung<br>Name: " + QString(40, 'x');
    QTest::newRow("team") << 0 << QByteArray("\x04" "Anna") << "Quillon: Auswertung Orvane   Team"
                          << "Quillon-Auswertung";
}

void tst_verrant1::titleAndCaption()
{
    QFETCH(int, member);
    QFETCH(QByteArray, nameField);
    QFETCH(QString, caption);
    QFETCH(QString, title);

    teamGLOBAL::teamData.count = 1;
    teamGLOBAL::TTeamMember &m = teamGLOBAL::teamData.member(1);
    m.nameLength = quint8(nameField[0]);
    std::copy(nameField.cbegin() + 1, nameField.cend(), m.nameChars.begin());

    QString captionSeen, titleSeen;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) {
        captionSeen = w->windowTitle();
        titleSeen = w->chart()->title();
    }));
    QCOMPARE(captionSeen, caption);
    QCOMPARE(titleSeen, title);
}

void tst_verrant1::captionStaysOnLaterActivations()
{
    OneMember(QStringLiteral("Anna"), {4, 4, 4, 4});
    QString caption, title;
    Points diamond;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) {
        w->FormActivate();
        w->FormActivate();
        caption = w->windowTitle();
        title = w->chart()->title();
        diamond = w->Series(23)->points();
    }));
    QCOMPARE(caption, QStringLiteral("Quillon: Auswertung Orvane   Teammitglied: Anna"));
    QCOMPARE(title, QStringLiteral("Quillon-Auswertung<br>Name: Anna"));
    QCOMPARE(diamond, (Points{{0, 4}, {4, 0}}));
}

namespace {

// Notes what the diamond held when the chart's view was first painted.
class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(QWidget *viewport, const QLineSeries *diamondEdge) : m_edge(diamondEdge)
    {
        viewport->installEventFilter(this);
    }
    bool painted = false;
    Points diamondAtFirstPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            diamondAtFirstPaint = m_edge->points();
        }
        return false;
    }

private:
    const QLineSeries *m_edge;
};

}  // namespace

void tst_verrant1::drawingIsReadyForTheFirstPaint()
{
    // No frame of the bare chart with its default axes: the drawing is in
    // place before the window is painted for the first time.
    OneMember(QStringLiteral("Anna"), {8, 4, 4, 4});
    teamGLOBAL::currentMember = 1;
    Tverrant1frm window(nullptr);
    FirstPaintProbe probe(window.chart()->scene()->views().constFirst()->viewport(), window.Series(23));
    window.show();
    QTRY_VERIFY(probe.painted);
    QCOMPARE(probe.diamondAtFirstPaint, (Points{{0, 8}, {4, 0}}));
    window.close();
}

void tst_verrant1::snapshotIsBaselineQuality90OfTheWindow_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("member 1") << 1 << "TEAM1.jpg";
    QTest::newRow("team") << 0 << "TEAM-gesamt.jpg";
}

void tst_verrant1::snapshotIsBaselineQuality90OfTheWindow()
{
    QFETCH(int, member);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {16, 8, 4, 12});  // team of one: same diamond

    DiamondPlaces places;
    QVERIFY(RunChart(nullptr, member, [&](Tverrant1frm *w) { places = PlacesOfDiamond(w, {16, 8, 4, 12}); }));

    const QByteArray bytes = ReadAll(dir.filePath(fileName));
    QVERIFY2(!bytes.isEmpty(), qPrintable(fileName));
    const JpegHeader header = ParseJpeg(bytes);
    QVERIFY2(header.valid, qPrintable(header.problem));
    QCOMPARE(header.frameMarker, 0xC0);  // baseline
    QCOMPARE(header.precision, 8);
    QCOMPARE(header.components, 3);
    QCOMPARE(QSize(header.width, header.height), places.windowSize);
    QCOMPARE(header.quantTables.value(0), ExpectedQuantTable(false, 90));
    QCOMPARE(header.quantTables.value(1), ExpectedQuantTable(true, 90));

    QImage picture;
    QVERIFY(picture.loadFromData(bytes, "JPEG"));
    for (const QPoint &at : std::as_const(places.on))
        QVERIFY2(NavyNear(picture, at, 2), qPrintable(QStringLiteral("no navy at %1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint &at : std::as_const(places.off))
        QVERIFY2(!NavyNear(picture, at, 1), qPrintable(QStringLiteral("navy at %1,%2").arg(at.x()).arg(at.y())));
    // The close button was hidden for the picture: its place shows only the
    // window's white, no frame, glyph or caption.
    int marked = 0;
    for (int y = 304 - 2; y < 304 + 33 + 2; ++y)
        for (int x = 640 - 2; x < 640 + 113 + 2; ++x)
            marked += picture.pixelColor(x, y).lightness() < 235;
    QCOMPARE(marked, 0);
}

void tst_verrant1::noSnapshot_data()
{
    QTest::addColumn<bool>("saveGraphics");
    QTest::addColumn<CloseBy>("closeBy");
    QTest::newRow("graphics not wanted, S&chließen") << false << CloseBy::Button;
    QTest::newRow("graphics wanted, title bar close box") << true << CloseBy::CloseBox;
}

void tst_verrant1::noSnapshot()
{
    QFETCH(bool, saveGraphics);
    QFETCH(CloseBy, closeBy);
    QTemporaryDir dir;
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = saveGraphics;
    OneMember(QStringLiteral("Anna"), {3, 3, 3, 3});
    ScriptedPrompter prompter;

    QVERIFY(RunChart(nullptr, 1, {}, closeBy));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(prompter.asked().size(), 0);
}

void tst_verrant1::showingTwiceReplacesTheFile()
{
    QTemporaryDir dir;
    teamGLOBAL::teamFileName = dir.filePath(QStringLiteral("TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    const QString target = dir.filePath(QStringLiteral("TEAM1.jpg"));

    OneMember(QStringLiteral("Anna"), {16, 16, 16, 16});
    DiamondPlaces first;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) { first = PlacesOfDiamond(w, {16, 16, 16, 16}); }));
    QImage picture;
    QVERIFY(picture.load(target, "JPEG"));
    QVERIFY(NavyNear(picture, first.on.first(), 2));

    // Same view again with other answers: the file now shows the new diamond.
    SetAnswers(1, AnswersWithSums({4, 4, 4, 4}));
    DiamondPlaces second;
    QVERIFY(RunChart(nullptr, 1, [&](Tverrant1frm *w) { second = PlacesOfDiamond(w, {4, 4, 4, 4}); }));
    QVERIFY(picture.load(target, "JPEG"));
    QVERIFY(NavyNear(picture, second.on.first(), 2));
    QVERIFY(!NavyNear(picture, first.on.first(), 1));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TEAM1.jpg")});
}

void tst_verrant1::unwritableSnapshotIsReportedAndWindowCloses_data()
{
    QTest::addColumn<QString>("folder");  // relative to a fresh temporary folder
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("path under a regular file") << "file";
}

void tst_verrant1::unwritableSnapshotIsReportedAndWindowCloses()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(testsupport::WriteFile(dir.filePath(QStringLiteral("file"))));
    teamGLOBAL::teamFileName = dir.filePath(folder + QStringLiteral("/TEAM.dat"));
    teamGLOBAL::saveGraphics = true;
    OneMember(QStringLiteral("Anna"), {3, 3, 3, 3});
    ScriptedPrompter prompter;
    prompter.acknowledge();

    QVERIFY(RunChart(nullptr, 1, {}));  // closes all the same
    QCOMPARE(prompter.texts().size(), 1);
    const QString message = prompter.texts().constFirst();
    QVERIFY2(message.contains(dir.filePath(folder + QStringLiteral("/TEAM1.jpg"))), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("lässt sich nicht speichern")), qPrintable(message));
    QVERIFY(prompter.surprises().isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
}

QTEST_MAIN(tst_verrant1)
#include "tst_verrant1.moc"
