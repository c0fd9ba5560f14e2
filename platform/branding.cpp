#include "branding.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace platform {

QImage Logo()
{
    static const QImage logo = [] {
        QImageReader reader(QStringLiteral(":/platform/logo.jpg"), "jpeg");
        return reader.read();
    }();
    return logo;
}

QLabel *MakeLogoLabel(const QRect &geometry, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("Image1"));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    const QImage logo = Logo();
    if (!logo.isNull())
        label->setPixmap(QPixmap::fromImage(logo.scaled(geometry.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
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

void UseDesignLook(QWidget *window)
{
    window->setFont(SansSerifFont(11));
    PaintWhite(window);
}

void PaintWhite(QWidget *widget)
{
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    widget->setAutoFillBackground(true);
}

void FixAndCentre(QWidget *window, const QSize &size)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->setFixedSize(screen ? size.boundedTo(screen->availableGeometry().size()) : size);
    if (!screen)
        return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}  // namespace platform
