/*
 * Talks to the X server and, through it, to the window manager, over the xcb connection that Qt
 * already holds. Answers are read from properties of the root window or of a client window;
 * requests go out as client messages sent to the root window. The connection exists only where Qt
 * runs on X11, so Available has to hold before anything is asked; RaiseWindowOf checks that for
 * itself.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// How long the window manager may take to answer the request for a frame
// estimate (asked once per kind of window in a run, before it is shown).
constexpr int kEstimatePolls = 20;
// Together with kEstimatePolls this bounds the wait: 20 polls of 5000 microseconds are 100 ms of
// sleep, the time for the replies not counted.
constexpr unsigned long kEstimatePollMicroseconds = 5000;

// _NET_ACTIVE_WINDOW's source: a pager, which window managers obey without
// their guard against windows that push themselves to the front.
constexpr uint32_t kSourcePager = 2;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t *Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(const char *name)
{
    xcb_connection_t *connection = Connection();
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Looked up once and kept for the run, as IsFrameExtentsChange compares events with it. The first
// call fixes the value, so the connection must exist by then.
xcb_atom_t FrameExtentsAtom()
{
    static const xcb_atom_t atom = Atom("_NET_FRAME_EXTENTS");
    return atom;
}

// A property of 32-bit values; empty when the window has none of that type.
QList<uint32_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint32_t longest)
{
    xcb_connection_t *connection = Connection();
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, longest);
    ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A window without the property gives a reply of format 0, which ends as an empty list here.
    // `longest` counts 32-bit units, but the length read below is in bytes, hence the division by
    // 4: 16 bytes are four values.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QList<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_window_t Root()
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(Connection()));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool WindowManagerSupports(const char *feature)
{
    return Property(Root(), Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 1024).contains(Atom(feature));
}

void SendToWindowManager(xcb_window_t window, xcb_atom_t type, const std::array<uint32_t, 3> &data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // The event goes to the root window, where window managers listen with these masks;
    // message.window names the window that is meant.
    xcb_send_event(Connection(), 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(Connection());
}

}  // namespace

// True means that the request was sent, not that the window has come to the front.
bool RaiseWindowOf(qint64 pid)
{
    if (pid <= 0 || !x11::Available())
        return false;
    // Bottom to top: the last window of the process is the one in front, a
    // modal window over its main window included.
    const QList<uint32_t> stacking = Property(Root(), Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 4096);
    const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
    for (auto window = stacking.crbegin(); window != stacking.crend(); ++window) {
        // A window that tells no process id gives an empty list, which never equals a list of one
        // value, so it is passed over.
        if (Property(*window, pidAtom, XCB_ATOM_CARDINAL, 1) == QList<uint32_t>{uint32_t(pid)}) {
            SendToWindowManager(*window, Atom("_NET_ACTIVE_WINDOW"), {kSourcePager, XCB_CURRENT_TIME, 0});
            return true;
        }
    }
    return false;
}

namespace x11 {

bool Available() { return Connection() != nullptr; }

bool WindowManagerRunning()
{
    return !Property(Root(), Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1).isEmpty();
}

bool WindowManagerTellsFrames() { return WindowManagerSupports("_NET_FRAME_EXTENTS"); }

std::optional<QMargins> FrameExtents(WId window)
{
    // The property's order is not that of QMargins (left, top, right, bottom): {1, 1, 24, 2}
    // becomes left 1, top 24, right 1, bottom 2.
    const QList<uint32_t> extents = Property(xcb_window_t(window), FrameExtentsAtom(), XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

// Blocks the calling thread while it polls; the first look comes before any sleep.
std::optional<QMargins> RequestFrameEstimate(WId window)
{
    if (!WindowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;
    SendToWindowManager(xcb_window_t(window), Atom("_NET_REQUEST_FRAME_EXTENTS"), {0, 0, 0});
    for (int poll = 0; poll < kEstimatePolls; ++poll) {
        if (const std::optional<QMargins> extents = FrameExtents(window))
            return extents;
        QThread::usleep(kEstimatePollMicroseconds);
    }
    return std::nullopt;
}

bool IsFrameExtentsChange(const QByteArray &eventType, const void *message, WId window)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event that a client sent with SendEvent; without it the type compares
    // equal either way.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    return property->window == xcb_window_t(window) && property->atom == FrameExtentsAtom();
}

}  // namespace x11
}  // namespace platform
