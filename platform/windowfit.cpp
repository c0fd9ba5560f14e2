#include "windowfit.h"

#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Qt's own window decoration on Wayland, until a shown window tells it: its
// title bar and thin borders.
constexpr QMargins kToolkitDecoration{3, 30, 3, 3};
// Under an X11 window manager that tells no frames: more than any common
// one draws, so that a window fitted with it is whole.
constexpr QMargins kConservativeFrame{8, 40, 8, 8};

// The frame in the screen's device pixels, as the window manager sets it.
// Known from the first window it framed, one for windows of fixed size and
// one for those the user may resize (which get handles to do so); the window
// manager gives all windows of a kind the same.
std::optional<QMargins> &KnownDeviceFrame(const QWidget *window)
{
    static std::optional<QMargins> fixed;
    static std::optional<QMargins> resizable;
    return window->minimumSize() == window->maximumSize() ? fixed : resizable;
}

QMargins ToLogical(const QMargins &device, qreal ratio)
{
    // Rounded up: a frame taken a fraction too small would stick out.
    const auto up = [ratio](int pixels) { return int(std::ceil(pixels / ratio - 1e-6)); };
    return {up(device.left()), up(device.top()), up(device.right()), up(device.bottom())};
}

// The frame around a shown window, in logical pixels, when the window
// manager has told it.
std::optional<QMargins> CurrentFrame(QWidget *window)
{
    if (x11::Available()) {
        const std::optional<QMargins> device = x11::FrameExtents(window->winId());
        if (!device)
            return std::nullopt;
        KnownDeviceFrame(window) = *device;
        return ToLogical(*device, window->devicePixelRatioF());
    }
    const QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.isNull())
        return std::nullopt;
    KnownDeviceFrame(window) = margins * window->devicePixelRatioF();
    return margins;
}

// A title bar as the style draws one, when nothing better is known.
QMargins TypicalFrame(const QWidget *window)
{
    if (RunsOnWayland())
        return kToolkitDecoration;
    if (WorkAreaUnknown())
        return kConservativeFrame;
    const QStyle *style = window->style();
    const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, titleBar + border, border, border};
}

// Whether something puts frames around the windows: a window manager on
// X11, the compositor elsewhere; not Qt's platforms that draw the windows
// alone (offscreen, VNC, a bare frame buffer).
bool FramesWindows()
{
    static const QStringList unframed{QStringLiteral("offscreen"), QStringLiteral("minimal"), QStringLiteral("vnc"),
                                      QStringLiteral("eglfs"), QStringLiteral("linuxfb")};
    if (x11::Available())
        return x11::WindowManagerRunning();
    return !unframed.contains(QGuiApplication::platformName());
}

QRect AvailableArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(), window->size());
}

// Fits a window again each time the window manager tells its frame, as it
// is shown (platforms that know the frame then) and at the first move or
// resize after that (where the frame is not told as a property). Until then
// the window was placed with the expected frame.
class FrameFit : public QObject, public QAbstractNativeEventFilter {
public:
    FrameFit(QWidget *window, const QSize &wanted, bool fixedSize, std::optional<QPoint> centre)
        : QObject(window), m_window(window), m_wanted(wanted), m_fixedSize(fixedSize), m_centre(centre)
    {
        window->installEventFilter(this);
        if (x11::Available())
            qApp->installNativeEventFilter(this);
    }
    ~FrameFit() override
    {
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    void Place(const QMargins &frame)
    {
        const QRect available = AvailableArea(m_window);
        const QRect client = FittedClientRect(available, m_wanted, frame, m_centre.value_or(available.center()));
        if (m_fixedSize)
            m_window->setFixedSize(client.size());
        m_window->setGeometry(client);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (m_window->testAttribute(Qt::WA_WState_Created)
            && x11::IsFrameExtentsChange(eventType, message, m_window->winId()))
            QMetaObject::invokeMethod(
                this, [this] { FitToKnownFrame(); }, Qt::QueuedConnection);
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Where the platform tells the frame as soon as the window is
            // shown (Qt's own platforms, compositors), it is fitted now.
            m_waitingForFirstChange = true;
            QMetaObject::invokeMethod(
                this, [this] { FitToKnownFrame(); }, Qt::QueuedConnection);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_waitingForFirstChange) {
                m_waitingForFirstChange = false;
                QMetaObject::invokeMethod(
                    this, [this] { FitToKnownFrame(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void FitToKnownFrame()
    {
        // A window the user (or the window manager) maximised or put on
        // the whole screen keeps the size it was given.
        if (!m_window->isVisible() || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const std::optional<QMargins> frame = CurrentFrame(m_window);
        if (!frame)
            return;
        const QRect available = AvailableArea(m_window);
        const QRect framed = m_window->geometry().marginsAdded(*frame);
        const QSize fitting = FittedClientRect(available, m_wanted, *frame, available.center()).size();
        if (available.contains(framed) && (!m_fixedSize || m_window->size() == fitting))
            return;
        Place(*frame);
    }

    QWidget *m_window;
    QSize m_wanted;
    bool m_fixedSize;
    std::optional<QPoint> m_centre;
    bool m_waitingForFirstChange = false;
};

constexpr const char *kFitProperty = "platformFrameFit";

void DropFit(QWidget *window)
{
    delete qvariant_cast<QObject *>(window->property(kFitProperty));
    window->setProperty(kFitProperty, QVariant());
}

FrameFit *FitOf(QWidget *window, const QSize &wanted, bool fixedSize, std::optional<QPoint> centre)
{
    // One fit per window: fitting again replaces the earlier one.
    DropFit(window);
    auto *fit = new FrameFit(window, wanted, fixedSize, centre);
    window->setProperty(kFitProperty, QVariant::fromValue<QObject *>(fit));
    return fit;
}

// The compositor gives the window its work area; what does not fit there
// scrolls, as on a small screen. Restored, it has the size that fits the
// output.
void ShowMaximised(QWidget *window, const QSize &wanted, const QMargins &frame)
{
    DropFit(window);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QRect available = AvailableArea(window);
    window->setGeometry(FittedClientRect(available, wanted, frame, available.center()));
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

}  // namespace

QRect FittedClientRect(const QRect &available, const QSize &wanted, const QMargins &frame, const QPoint &centre)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = wanted.boundedTo(available.size() - frameSize).expandedTo(QSize(1, 1));
    QRect framed(QPoint(), size + frameSize);
    framed.moveCenter(centre);
    // Inside the area; a frame larger than the area (a frame wider than the
    // screen) starts at its top left corner.
    const auto within = [](int start, int first, int length, int room) {
        return std::clamp(start, first, std::max(first, first + room - length));
    };
    framed.moveLeft(within(framed.left(), available.left(), framed.width(), available.width()));
    framed.moveTop(within(framed.top(), available.top(), framed.height(), available.height()));
    return framed.marginsRemoved(frame);
}

QMargins ExpectedFrame(QWidget *window)
{
    if (!FramesWindows())
        return {};
    std::optional<QMargins> &known = KnownDeviceFrame(window);
    if (!known && x11::Available())
        known = x11::RequestFrameEstimate(window->winId());
    if (known)
        return ToLogical(*known, window->devicePixelRatioF());
    return TypicalFrame(window);
}

bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool ExceedsOutput(const QRect &output, const QSize &wanted, const QMargins &frame)
{
    const QSize framed = wanted.grownBy(frame);
    return framed.width() > output.width() || framed.height() > output.height();
}

bool WorkAreaUnknown()
{
    if (x11::Available())
        return x11::WindowManagerRunning() && !x11::WindowManagerTellsFrames();
    return RunsOnWayland();
}

void FixAndCentre(QWidget *window, const QSize &size)
{
    window->setFixedSize(size);  // a window of fixed size gets the frame of one
    const QMargins frame = ExpectedFrame(window);
    if (WorkAreaUnknown() && ExceedsOutput(AvailableArea(window), size, frame))
        ShowMaximised(window, size, frame);
    else
        FitOf(window, size, true, std::nullopt)->Place(frame);
}

void KeepWithinOutput(QWidget *dialog)
{
    const QMargins frame = ExpectedFrame(dialog);
    dialog->setMaximumSize(AvailableArea(dialog).size().shrunkBy(frame).expandedTo(QSize(1, 1)));
}

void FitResizableWindow(QWidget *window, const QSize &wanted, const QWidget *over)
{
    std::optional<QPoint> centre;
    if (over)
        centre = over->window()->frameGeometry().center();
    FitOf(window, wanted, false, centre)->Place(ExpectedFrame(window));
}

QWidget *MakeDesignPage(QWidget *window, const QSize &designSize)
{
    auto *scrollArea = new QScrollArea(window);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);  // Tab goes from control to control
    scrollArea->setWidgetResizable(true);
    scrollArea->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setMinimumSize(designSize);
    scrollArea->setWidget(page);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    return page;
}

QRect AreaInWindow(const QWidget *widget, QRect area)
{
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        area.translate(w->pos());
        if (!w->parentWidget()->rect().contains(area))
            return {};
    }
    return area;
}

void FitLabelBeforeField(QLabel *label)
{
    const QRect designed = label->geometry();
    const int width = std::max(designed.width(), label->sizeHint().width());
    label->setGeometry(designed.right() + 1 - width, designed.y(), width, designed.height());
}

QWidget *MakeFormPage(QWidget *dialog)
{
    auto *page = new QWidget(dialog);
    auto *whole = new QVBoxLayout(dialog);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(page);
    return page;
}

}  // namespace platform
