#include "branding.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <map>
#include <tuple>

namespace platform {

QImage Logo()
{
    static const QImage logo = [] {
        QImageReader reader(QStringLiteral(":/platform/logo.jpg"), "jpeg");
        return reader.read();
    }();
    return logo;
}

namespace {

// The logo smoothly scaled to `pixels`, made once per size and ratio: every
// chart window shows it anew, and scaling the picture costs more than
// building the rest of the window.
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
    explicit LogoLabel(QWidget *parent) : QLabel(parent) {}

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

QPalette DesignPalette()
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor buttonFace(0xf0, 0xf0, 0xf0);
    // 5.7:1 on white, 5:1 on the button face.
    const QColor greyedText(0x66, 0x66, 0x66);

    // Dialogs keep the platform's button face; the white designs paint
    // themselves in the base colour (PaintWhite).
    QPalette palette(black, buttonFace, white, QColor(0xa0, 0xa0, 0xa0), QColor(0xa0, 0xa0, 0xa0), black,
                     white, white, buttonFace);
    palette.setColor(QPalette::Midlight, QColor(0xe3, 0xe3, 0xe3));
    palette.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    palette.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf5, 0xf5));
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x5a, 0xb4));  // white on it: 7:1
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    palette.setColor(QPalette::ToolTipText, black);
    palette.setColor(QPalette::PlaceholderText, greyedText);
    palette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xee));
    palette.setColor(QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));

    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyedText);
    palette.setColor(QPalette::Disabled, QPalette::Base, buttonFace);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xe3, 0xe3, 0xe3));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, greyedText);
    return palette;
}

namespace {

// Before the event loop runs, Qt keeps a new application palette from the
// widgets that exist already (the main window under construction), so they
// would keep the desktop's colours; they are told here as Qt tells them later.
void TellWidgetsOfNewPalette()
{
    QEvent change(QEvent::ApplicationPaletteChange);
    for (QWidget *widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &change);
}

}  // namespace

void UseDesignPalette()
{
    static const QPalette design = DesignPalette();
    // Set only when a role of the design differs: each setPalette reaches
    // every widget, and roles the design leaves alone may differ for good.
    const QPalette current = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (design.isBrushSet(g, r) && current.brush(g, r) != design.brush(g, r)) {
                QApplication::setPalette(design);
                TellWidgetsOfNewPalette();
                return;
            }
        }
    }
}

void UseDesignLook(QWidget *window)
{
    UseDesignPalette();
    window->setFont(SansSerifFont(11));
    PaintWhite(window);
}

void PaintWhite(QWidget *widget)
{
    // White is the design palette's base colour; its children inherit the
    // role and draw their text in the colour that belongs to it. A palette
    // of the widget's own would hide a dark desktop palette behind white
    // without changing the text colours.
    UseDesignPalette();
    widget->setBackgroundRole(QPalette::Base);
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
