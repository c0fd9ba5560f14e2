// Glyphs and logo at scale factors above 1: drawn for the device's pixels,
// not stretched from the design's. The program runs once per scale factor
// (QT_SCALE_FACTOR, see CMakeLists.txt).
#include "branding.h"
#include "glyphs.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(platform::Glyph)

namespace {

constexpr int kGlyphSize = 18;

// The largest step in opacity between two neighbouring pixels of a row: a
// picture drawn at its size has hard edges, one stretched from fewer pixels
// spreads every edge over several.
int SharpestEdge(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    int sharpest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            sharpest = std::max(sharpest, std::abs(qAlpha(image.pixel(x, y)) - qAlpha(image.pixel(x - 1, y))));
    return sharpest;
}

// Mean difference in opacity, 0..255, of two pictures of one size.
double MeanAlphaDifference(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            sum += std::abs(qAlpha(first.pixel(x, y)) - qAlpha(second.pixel(x, y)));
    return sum / (first.width() * first.height());
}

}  // namespace

class tst_scaling : public QObject {
    Q_OBJECT
private slots:
    void glyphsAreDrawnAtTheDevicePixelRatio_data();
    void glyphsAreDrawnAtTheDevicePixelRatio();
    void logoHasThePixelsOfTheScreen();
};

void tst_scaling::glyphsAreDrawnAtTheDevicePixelRatio_data()
{
    QTest::addColumn<platform::Glyph>("glyph");
    QTest::addColumn<qreal>("ratio");
    const std::pair<const char *, platform::Glyph> glyphs[] = {{"door", platform::Glyph::Door},
                                                               {"check", platform::Glyph::Check},
                                                               {"cross", platform::Glyph::Cancel},
                                                               {"warning", platform::Glyph::Unfinished}};
    for (const auto &[name, glyph] : glyphs) {
        QTest::addRow("%s at 1.5", name) << glyph << 1.5;
        QTest::addRow("%s at 2", name) << glyph << 2.0;
    }
}

void tst_scaling::glyphsAreDrawnAtTheDevicePixelRatio()
{
    QFETCH(platform::Glyph, glyph);
    QFETCH(qreal, ratio);
    const QIcon icon = platform::GlyphIcon(glyph);
    const QPixmap pixmap = icon.pixmap(QSize(kGlyphSize, kGlyphSize), ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.size(), (QSizeF(kGlyphSize, kGlyphSize) * ratio).toSize());

    // The same drawing: brought back to 18 pixels it is the 18-pixel glyph
    // (another glyph differs by about 100).
    const QImage design = icon.pixmap(QSize(kGlyphSize, kGlyphSize), 1.0).toImage();
    const QImage sharp = pixmap.toImage();
    const QImage shrunk = sharp.scaled(design.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(MeanAlphaDifference(shrunk, design) < 30,
             qPrintable(QString::number(MeanAlphaDifference(shrunk, design))));

    // And sharper than the 18-pixel glyph stretched to the same size.
    const QImage stretched = design.scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(
        SharpestEdge(sharp) > SharpestEdge(stretched) + 50,
        qPrintable(QStringLiteral("drawn %1, stretched %2").arg(SharpestEdge(sharp)).arg(SharpestEdge(stretched))));
}

void tst_scaling::logoHasThePixelsOfTheScreen()
{
    const qreal screenRatio = qApp->devicePixelRatio();
    QWidget window;
    const QRect box(496, 32, 137, 129);
    QLabel *logo = platform::MakeLogoLabel(box, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPixmap pixmap = logo->pixmap();
    QCOMPARE(pixmap.devicePixelRatio(), screenRatio);
    QCOMPARE(logo->devicePixelRatioF(), screenRatio);
    // In the box's logical size, proportional, with the screen's pixels.
    const QSizeF shown = pixmap.deviceIndependentSize();
    QVERIFY2(shown.width() <= box.width() + 0.5 && shown.height() <= box.height() + 0.5,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    QVERIFY(qMax(box.width() - shown.width(), box.height() - shown.height()) < 1.5);
    QVERIFY(qAbs(shown.width() / shown.height() - 274.0 / 258.0) < 0.02);
}

QTEST_MAIN(tst_scaling)
#include "tst_scaling.moc"
