#include "branding.h"

#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include <map>
#include <tuple>

namespace platform {

QImage Logo()
{
    // For speed: decoded once, every window with the logo shares it.
    static const QImage logo = [] {
        QImageReader reader(QStringLiteral(":/platform/logo.jpg"), "jpeg");
        return reader.read();
    }();
    return logo;
}

namespace {

// For speed: the logo smoothly scaled to `pixels`, made once per size and
// ratio: every chart window shows it anew, and scaling the picture costs
// more than building the rest of the window.
QImage ScaledLogo(const QSize &pixels, qreal ratio)
{
    static std::map<std::tuple<int, int, qreal>, QImage> made;
    const auto key = std::make_tuple(pixels.width(), pixels.height(), ratio);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    const QImage logo = Logo();
    if (logo.isNull())
        return {};
    QImage scaled = logo.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return made.emplace(key, scaled).first->second;
}

// The logo scaled to its box at the device pixel ratio of the screen it is
// shown on, so it stays sharp at scale factors above 1; drawn anew when the
// window moves to a screen of another ratio.
class LogoLabel : public QLabel {
public:
    explicit LogoLabel(QWidget *parent) : QLabel(parent) { }

    void showLogo()
    {
        const QImage logo = ScaledLogo((QSizeF(size()) * devicePixelRatioF()).toSize(), devicePixelRatioF());
        if (!logo.isNull())
            setPixmap(QPixmap::fromImage(logo));
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QLabel::event(event);
        if (IsRatioChange(event->type()) && pixmap().devicePixelRatio() != devicePixelRatioF())
            showLogo();
        return handled;
    }

private:
    static bool IsRatioChange(QEvent::Type type)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        if (type == QEvent::DevicePixelRatioChange)
            return true;
#endif
        return type == QEvent::ScreenChangeInternal || type == QEvent::Show;
    }
};

}  // namespace

QLabel *MakeLogoLabel(const QRect &geometry, QWidget *parent)
{
    auto *label = new LogoLabel(parent);
    label->setObjectName(QStringLiteral("Image1"));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->showLogo();
    label->setAccessibleName(QStringLiteral("Quillon-Logo"));
    return label;
}

QString FooterText()
{
    return QStringLiteral("Quillon %1 · Teamprofil-Werkzeug der Marke Orvane · Alle Rechte vorbehalten")
        .arg(QStringLiteral(QUILLON_VERSION));
}

QLabel *MakeFooterLabel(const QPoint &position, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(FooterText(), parent);
    label->setObjectName(QStringLiteral("Label3"));
    label->setFont(ArialFont(pixelSize));
    label->move(position);
    label->adjustSize();
    return label;
}

QFont ArialFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont SansSerifFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace platform
