// Snapshot file names and the JPEG writer behind the chart window.
#include "files.h"
#include "jpegprobe.h"
#include "snapshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace verranttest;

// Tests snapshot naming, the JPEG writer and picture composition without opening a chart window.
// Names are compared as strings and need no files; the writing tests make a new QTemporaryDir for
// each run, so nothing is left over from the row before. Written pictures are read back through
// ParseJpeg or QImage, the composed one is probed pixel by pixel. Qt Test runs a _data slot before
// its namesake, whose QFETCH names and types must match the columns.
class tst_snapshot : public QObject {
    Q_OBJECT
private slots:
    void snapshotFileName_data();
    void snapshotFileName();
    void writesBaselineColourQuality90_data();
    void writesBaselineColourQuality90();
    void replacesAnExistingFile();
    void failureLeavesNothingAndSaysWhy_data();
    void failureLeavesNothingAndSaysWhy();
    void captionStripAboveTheContent_data();
    void captionStripAboveTheContent();
};

void tst_snapshot::snapshotFileName_data()
{
    QTest::addColumn<QString>("teamFileName");
    QTest::addColumn<int>("member");
    QTest::addColumn<QString>("expected");
    QTest::newRow("member 2") << R"(C:\Daten\TEAM.dat)" << 2 << R"(C:\Daten\TEAM2.jpg)";
    QTest::newRow("team") << R"(C:\Daten\TEAM.dat)" << 0 << R"(C:\Daten\TEAM-gesamt.jpg)";
    QTest::newRow("a.dat, member 1") << R"(C:\x\a.dat)" << 1 << R"(C:\x\a1.jpg)";
    QTest::newRow("TEAM.dat, no folder") << "TEAM.dat" << 1 << "TEAM1.jpg";
    QTest::newRow("unix path, member 3") << "/home/eva/umfrage/TEAM.dat" << 3 << "/home/eva/umfrage/TEAM3.jpg";
    QTest::newRow("other three-letter ending goes too") << "/d/team.txt" << 1 << "/d/team1.jpg";
    // An ending is a dot and exactly three characters: in team.data the dot is fifth from the end,
    // so nothing is cut and the 1 follows the whole name.
    QTest::newRow("four letters after the dot: kept whole") << "/d/team.data" << 1 << "/d/team.data1.jpg";
    QTest::newRow("one character") << "x" << 1 << "x1.jpg";
    QTest::newRow("a.da: too short to lose anything") << "a.da" << 1 << "a.da1.jpg";
    QTest::newRow(".dat: nothing before the dot") << ".dat" << 2 << ".dat2.jpg";
    QTest::newRow(".dat in a folder") << "/d/.dat" << 0 << "/d/.dat-gesamt.jpg";
    QTest::newRow("a.dat: one character before the dot") << "/d/a.dat" << 1 << "/d/a1.jpg";
    QTest::newRow("no dot: stays in its folder") << "sub/abc" << 1 << "sub/abc1.jpg";
    QTest::newRow("no dot, absolute") << "/home/eva/abc" << 0 << "/home/eva/abc-gesamt.jpg";
    // Cutting at the last dot of the whole path would give /d/x1.jpg, in the wrong folder.
    QTest::newRow("dot in the folder, none in the name") << "/d/x.dat/abc" << 1 << "/d/x.dat/abc1.jpg";
    QTest::newRow("spaces and umlauts") << "/home/jörg/Team Übung März.dat" << 0
                                        << "/home/jörg/Team Übung März-gesamt.jpg";
    QTest::newRow("spaces and umlauts, no ending") << "/home/jörg/Team Übung" << 3 << "/home/jörg/Team Übung3.jpg";
    QTest::newRow("empty") << "" << 2 << "2.jpg";
}

void tst_snapshot::snapshotFileName()
{
    QFETCH(QString, teamFileName);
    QFETCH(int, member);
    QFETCH(QString, expected);
    const QString name = chart::SnapshotFileName(teamFileName, member);
    QCOMPARE(name, expected);
    // Whatever the name, the picture lands in the data file's own folder.
    if (!teamFileName.isEmpty())
        QCOMPARE(QFileInfo(name).path(), QFileInfo(teamFileName).path());
}

void tst_snapshot::writesBaselineColourQuality90_data()
{
    QTest::addColumn<QImage>("image");
    QImage colour(120, 70, QImage::Format_RGB32);
    colour.fill(QColor(0xFF, 0xFB, 0xF0));
    // 33 x 17 is no multiple of the 8-pixel JPEG block either way; the header must still give the
    // true size, not a padded one.
    QImage grey(33, 17, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    QImage highDpi(50, 40, QImage::Format_ARGB32);
    highDpi.fill(Qt::white);
    // In logical units this is 25 x 20, but QImage::size() counts pixels, so the header has to say
    // 50 x 40.
    highDpi.setDevicePixelRatio(2);
    QTest::newRow("colour picture") << colour;
    QTest::newRow("grey picture still three components") << grey;
    QTest::newRow("device pixel ratio 2: pixels as they are") << highDpi;
}

void tst_snapshot::writesBaselineColourQuality90()
{
    QFETCH(QImage, image);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEAM1.jpg"));
    QString why;
    QVERIFY2(chart::WriteSnapshot(image, path, &why), qPrintable(why));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JpegHeader header = ParseJpeg(file.readAll());
    QVERIFY2(header.valid, qPrintable(header.problem));
    QCOMPARE(header.frameMarker, 0xC0);
    QCOMPARE(header.components, 3);
    QCOMPARE(QSize(header.width, header.height), image.size());
    // libjpeg keeps luminance in table 0 and chrominance in table 1 by default. value() returns an
    // empty list for an id the file lacks, so a missing table fails the comparison.
    QCOMPARE(header.quantTables.value(0), ExpectedQuantTable(false, 90));
    QCOMPARE(header.quantTables.value(1), ExpectedQuantTable(true, 90));
}

void tst_snapshot::replacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TEAM-gesamt.jpg"));
    QVERIFY(testsupport::WriteFile(path, QByteArray(100000, 'x')));  // longer than the new picture

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString why;
    QVERIFY2(chart::WriteSnapshot(image, path, &why), qPrintable(why));
    QImage back;
    QVERIFY(back.load(path, "JPEG"));
    QCOMPARE(back.size(), image.size());
    // A decoder can stop at the end of the picture and ignore what follows, so loading alone would
    // not reveal a leftover tail of the old 100000 bytes.
    QVERIFY(QFileInfo(path).size() < 100000);
}

void tst_snapshot::failureLeavesNothingAndSaysWhy_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("missing folder") << "missing/TEAM1.jpg";
    QTest::newRow("under a regular file") << "file/TEAM1.jpg";
    QTest::newRow("name of an existing folder") << "folder";
}

void tst_snapshot::failureLeavesNothingAndSaysWhy()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(testsupport::WriteFile(dir.filePath(QStringLiteral("file"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QString why;
    QVERIFY(!chart::WriteSnapshot(image, dir.filePath(relativePath), &why));
    QVERIFY(!why.isEmpty());
    // entryList sorts by name, so the expected order is fixed; a half-written picture or a newly
    // made "missing" folder would add an entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("file"), QStringLiteral("folder")}));
    // The listing above does not look inside the folder, where the third row could leave something
    // behind.
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void tst_snapshot::captionStripAboveTheContent_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
}

// The picture a screen copy gave: a light grey title bar 24 pixels high with
// a darker line below and the caption in dark type in its middle, then the
// window's content, all in device pixels.
void tst_snapshot::captionStripAboveTheContent()
{
    QFETCH(qreal, ratio);
    const QSize content(200, 100);
    const QColor contentColour(0x20, 0x80, 0x40);
    QPoint paintedAt(-1, -1);
    const QImage picture = chart::ComposeSnapshot({QStringLiteral("Quillon: Auswertung"), QFont(), content, ratio},
                                                  [&](QPaintDevice *device, const QPoint &at) {
                                                      paintedAt = at;
                                                      // Painted in logical units: at ratio 2 the callback
                                                      // still fills 200 x 100 from (0, 24), and the
                                                      // device's own ratio turns that into 400 x 200
                                                      // pixels.
                                                      QPainter(device).fillRect(QRect(at, content), contentColour);
                                                  });
    constexpr int kStrip = 24;
    QCOMPARE(paintedAt, QPoint(0, kStrip));
    QCOMPARE(picture.size(), (QSizeF(content.width(), content.height() + kStrip) * ratio).toSize());
    QCOMPARE(picture.devicePixelRatio(), 1.0);
    // Logical point to pixel: at ratio 2, (2, 23) reads pixel (4, 46), the upper of the darker
    // line's two pixel rows.
    auto at = [&](int x, int y) { return picture.pixelColor(int(x * ratio), int(y * ratio)); };
    QCOMPARE(at(2, 2), QColor(0xE4, 0xE4, 0xE4));
    QCOMPARE(at(2, kStrip - 1), QColor(0xA0, 0xA0, 0xA0));
    QCOMPARE(at(2, kStrip), contentColour);
    QCOMPARE(at(content.width() - 1, kStrip + content.height() - 1), contentColour);
    int darkInTheMiddle = 0;
    // Scans the middle half of the strip at half its height: x from 50 to 149 in row 12 at ratio
    // 1. One pixel darker than 0x60 is enough, as the glyphs depend on the font; the bar's 0xE4 is
    // far lighter.
    for (int x = int(content.width() * ratio / 4); x < int(content.width() * ratio * 3 / 4); ++x)
        darkInTheMiddle += qGray(picture.pixel(x, int(kStrip * ratio / 2))) < 0x60;
    QVERIFY2(darkInTheMiddle > 0, "the caption is written in the strip's middle");
}

QTEST_MAIN(tst_snapshot)
#include "tst_snapshot.moc"
