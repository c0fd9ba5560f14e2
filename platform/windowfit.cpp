#include "windowfit.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace platform {

namespace {

// How long the window manager may take to answer the request for a frame
// estimate, asked once per run, before the first window is shown.
constexpr int kEstimatePolls = 20;
constexpr unsigned long kEstimatePollMicroseconds = 5000;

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

// ---- the X window manager's _NET_FRAME_EXTENTS ------------------------------

xcb_connection_t *X11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t *connection)
{
    static const xcb_atom_t atom = Atom(connection, "_NET_FRAME_EXTENTS");
    return atom;
}

std::optional<QMargins> ReadFrameExtents(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, FrameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

xcb_window_t RootOf(xcb_connection_t *connection, xcb_window_t window)
{
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool WindowManagerEstimates(xcb_connection_t *connection, xcb_window_t root)
{
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// Asks the window manager which frame it will give the (not yet mapped)
// window, and waits a little for its answer.
std::optional<QMargins> RequestFrameEstimate(QWidget *window)
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const xcb_window_t root = RootOf(connection, id);
    if (root == XCB_WINDOW_NONE || !WindowManagerEstimates(connection, root))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    for (int poll = 0; poll < kEstimatePolls; ++poll) {
        if (const std::optional<QMargins> extents = ReadFrameExtents(connection, id))
            return extents;
        QThread::usleep(kEstimatePollMicroseconds);
    }
    return std::nullopt;
}

// The frame around a shown window, in logical pixels, when the window
// manager has told it.
std::optional<QMargins> CurrentFrame(QWidget *window)
{
    if (xcb_connection_t *connection = X11Connection()) {
        const std::optional<QMargins> device = ReadFrameExtents(connection, xcb_window_t(window->winId()));
        if (!device)
            return std::nullopt;
        KnownDeviceFrame(window) = *device;
        return ToLogical(*device, window->devicePixelRatioF());
    }
    const QMargins margins = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (margins.isNull())
        return std::nullopt;
    return margins;
}

// A title bar as the style draws one, when nothing better is known.
QMargins TypicalFrame(const QWidget *window)
{
    const QStyle *style = window->style();
    const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, titleBar + border, border, border};
}

QRect AvailableArea(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(), window->size());
}

// Fits a window again each time the window manager tells its frame, and at
// the first move or resize after it is shown (where the frame is not told
// as a property). Until then the window was placed with the expected frame.
class FrameFit : public QObject, public QAbstractNativeEventFilter {
public:
    FrameFit(QWidget *window, const QSize &wanted, bool fixedSize, std::optional<QPoint> centre)
        : QObject(window), m_window(window), m_wanted(wanted), m_fixedSize(fixedSize), m_centre(centre)
    {
        window->installEventFilter(this);
        if (X11Connection())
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
        const QRect client =
            FittedClientRect(available, m_wanted, frame, m_centre.value_or(available.center()));
        if (m_fixedSize)
            m_window->setFixedSize(client.size());
        m_window->setGeometry(client);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || !m_window->testAttribute(Qt::WA_WState_Created))
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
        if (property->window == xcb_window_t(m_window->winId())
            && property->atom == FrameExtentsAtom(X11Connection()))
            QMetaObject::invokeMethod(this, [this] { FitToKnownFrame(); }, Qt::QueuedConnection);
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_waitingForFirstChange = true;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_waitingForFirstChange) {
                m_waitingForFirstChange = false;
                QMetaObject::invokeMethod(this, [this] { FitToKnownFrame(); }, Qt::QueuedConnection);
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
        if (!m_window->isVisible())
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

FrameFit *FitOf(QWidget *window, const QSize &wanted, bool fixedSize, std::optional<QPoint> centre)
{
    // One fit per window: fitting again replaces the earlier one.
    constexpr const char *kFit = "platformFrameFit";
    delete qvariant_cast<QObject *>(window->property(kFit));
    auto *fit = new FrameFit(window, wanted, fixedSize, centre);
    window->setProperty(kFit, QVariant::fromValue<QObject *>(fit));
    return fit;
}

}  // namespace

QRect FittedClientRect(const QRect &available, const QSize &wanted, const QMargins &frame, const QPoint &centre)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = wanted.boundedTo(available.size() - frameSize).expandedTo(QSize(1, 1));
    QRect framed(QPoint(), size + frameSize);
    framed.moveCenter(centre);
    framed.moveLeft(std::clamp(framed.left(), available.left(), std::max(available.left(), available.right() + 1 - framed.width())));
    framed.moveTop(std::clamp(framed.top(), available.top(), std::max(available.top(), available.bottom() + 1 - framed.height())));
    return framed.marginsRemoved(frame);
}

QMargins ExpectedFrame(QWidget *window)
{
    std::optional<QMargins> &known = KnownDeviceFrame(window);
    if (!known)
        known = RequestFrameEstimate(window);
    if (known)
        return ToLogical(*known, window->devicePixelRatioF());
    return TypicalFrame(window);
}

void FixAndCentre(QWidget *window, const QSize &size)
{
    window->setFixedSize(size);  // a window of fixed size gets the frame of one
    FitOf(window, size, true, std::nullopt)->Place(ExpectedFrame(window));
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

}  // namespace platform
