/*
 * Asks the X server about windows over the connection Qt already holds, waiting for each reply
 * before going on. A failed request shows as an empty list or text, -1, false or an invalid size,
 * so a window that vanishes midway does not stop a search. Finding a window combines the listing
 * with the pid, visibility and title lookups, and closing one first reads the protocols it
 * announces. Property names go through a shared atom cache.
 */
#include "support/x11_windows.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tavix::e2e {

namespace {

// xcb allocates replies with malloc, so they must be released with free, not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Windows come and go while the test looks at them; a request about a vanished
// window fails with an error that is collected here and dropped, instead of
// reaching Qt's event handling as a logged X error.
template <typename T>
XcbReply<T> take(T* reply, xcb_generic_error_t* error) {
    std::free(error);
    return XcbReply<T>(reply);
}

}  // namespace

// Needs a running QGuiApplication. The connection stays Qt's, so it is never closed here, and the
// root is that of the server's first screen.
X11Windows::X11Windows() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        qFatal("The end-to-end tests need the xcb platform (run them under xvfb-run).");
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

QList<xcb_window_t> X11Windows::topLevelWindows() const {
    xcb_generic_error_t* error = nullptr;
    const auto tree =
        take(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), &error), error);
    if (!tree)
        return {};
    // The child ids lie inside the reply's own memory, so they are copied into the list before the
    // reply is freed.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

QString X11Windows::title(xcb_window_t window) const {
    // The length is counted in 32-bit units, so at most 4096 bytes of a title are read. A missing
    // property comes back as a reply of format 0, not as an error, hence the format check.
    const auto read = [this, window](xcb_atom_t property, xcb_atom_t type) -> QByteArray {
        xcb_generic_error_t* error = nullptr;
        const auto reply = take(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, false, window, property, type, 0, 1024), &error),
            error);
        if (!reply || reply->format != 8)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    };
    const QByteArray netName = read(atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (!netName.isEmpty())
        return QString::fromUtf8(netName);
    return QString::fromLatin1(read(XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

qint64 X11Windows::pid(xcb_window_t window) const {
    xcb_generic_error_t* error = nullptr;
    const auto reply =
        take(xcb_get_property_reply(
                 m_connection,
                 xcb_get_property(m_connection, false, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
                 &error),
             error);
    // An absent property has format 0, and one of another type has no value bytes; both must be
    // ruled out before the value is read as a number.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

bool X11Windows::isViewable(xcb_window_t window) const {
    xcb_generic_error_t* error = nullptr;
    const auto reply = take(xcb_get_window_attributes_reply(
                                m_connection, xcb_get_window_attributes(m_connection, window), &error),
                            error);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QSize X11Windows::size(xcb_window_t window) const {
    xcb_generic_error_t* error = nullptr;
    const auto reply =
        take(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), &error), error);
    return reply ? QSize(reply->width, reply->height) : QSize();
}

// The parameters hide the methods of the same names, hence the `this->` calls.
xcb_window_t X11Windows::findWindow(qint64 pid, const QString& title) const {
    // Qt also gives its hidden client-leader window the application's title, so
    // the title alone is not enough.
    for (const xcb_window_t window : topLevelWindows()) {
        if (this->pid(window) == pid && isViewable(window) && this->title(window) == title)
            return window;
    }
    return 0;
}

bool X11Windows::requestClose(xcb_window_t window) const {
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    // A vanished window gives an empty list and so ends here too.
    if (!atomList(window, protocols).contains(deleteWindow))
        return false;

    xcb_client_message_event_t event;
    // The server is sent the whole fixed-size event, so the unused data words must be zero and not
    // stack leftovers.
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(
        m_connection, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // Waits for the server's verdict on the request. No error means the event was accepted, not
    // that the window has closed; a caller has to watch for that itself.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
    return !error;
}

QString X11Windows::describeTopLevelWindows() const {
    QString text;
    // Each detail is a request of its own, so a window that goes away after the listing still gets
    // a line, with pid=-1, unmapped and -1x-1.
    for (const xcb_window_t window : topLevelWindows()) {
        const QSize extent = size(window);
        text += QStringLiteral("0x%1 pid=%2 %3 %4x%5 \"%6\"\n")
                    .arg(window, 0, 16)
                    .arg(pid(window))
                    .arg(isViewable(window) ? QStringLiteral("viewable") : QStringLiteral("unmapped"))
                    .arg(extent.width())
                    .arg(extent.height())
                    .arg(title(window));
    }
    return text;
}

xcb_atom_t X11Windows::atom(const char* name) const {
    const QByteArray key(name);
    // An atom keeps its value as long as the server runs, so a cached one does not go stale.
    if (const auto it = m_atoms.constFind(key); it != m_atoms.cend())
        return *it;
    xcb_generic_error_t* error = nullptr;
    const auto reply = take(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, false, key.size(), name), &error),
        error);
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    // A failed lookup is not cached, so the next call asks again.
    if (value != XCB_ATOM_NONE)
        m_atoms.insert(key, value);
    return value;
}

QList<xcb_atom_t> X11Windows::atomList(xcb_window_t window, xcb_atom_t property) const {
    xcb_generic_error_t* error = nullptr;
    const auto reply =
        take(xcb_get_property_reply(
                 m_connection, xcb_get_property(m_connection, false, window, property, XCB_ATOM_ATOM, 0, 64),
                 &error),
             error);
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes make three atoms. The request above
    // reads 64 at most.
    return QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace tavix::e2e
