#include "branding.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QEvent>
#include <QScreen>
#include <QTimer>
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

namespace {

// Once a window is on the screen its frame (title bar, borders) is known:
// the window then shrinks by whatever of the frame sticks out of the
// screen's available area, and is centred again.
class FrameFit : public QObject {
public:
    explicit FrameFit(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { Fit(); });
        return false;
    }

private:
    void Fit()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        const QSize decoration = frame.size() - m_window->size();
        const QSize fitting = m_window->size().boundedTo(available.size() - decoration).expandedTo(QSize(1, 1));
        if (fitting == m_window->size() && available.contains(frame))
            return;
        m_window->setFixedSize(fitting);
        QRect placed(QPoint(), fitting + decoration);
        placed.moveCenter(available.center());
        m_window->move(placed.topLeft());
    }

    QWidget *m_window;
};

}  // namespace

void FixAndCentre(QWidget *window, const QSize &size)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->setFixedSize(size);
        return;
    }
    // Never larger than the screen leaves room for: on a small or scaled
    // screen the window takes what there is and its content scrolls.
    const QRect available = screen->availableGeometry();
    window->setFixedSize(size.boundedTo(available.size()));
    QRect frame(QPoint(), window->size());
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
    constexpr const char *kFitted = "platformFrameFit";
    if (!window->property(kFitted).toBool()) {
        window->setProperty(kFitted, true);
        new FrameFit(window);
    }
}

}  // namespace platform
