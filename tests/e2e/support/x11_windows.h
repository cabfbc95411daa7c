#pragma once

#include <xcb/xcb.h>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>

namespace tavix::e2e {

// Looks at and acts on top-level windows of the X server the test runs in,
// through the test application's own xcb connection. Under Xvfb there is no
// window manager, so top-level windows are the root window's children and
// nobody else sends them close requests: the test does what a WM would.
class X11Windows {
public:
    X11Windows();

    QList<xcb_window_t> topLevelWindows() const;
    // _NET_WM_NAME, or WM_NAME when a client sets only that.
    QString title(xcb_window_t window) const;
    // _NET_WM_PID; -1 when absent.
    qint64 pid(xcb_window_t window) const;
    // Mapped, with every ancestor mapped: what a user could see.
    bool isViewable(xcb_window_t window) const;
    QSize size(xcb_window_t window) const;
    // The viewable top-level window of process `pid` titled `title`; 0 when there is none.
    xcb_window_t findWindow(qint64 pid, const QString& title) const;
    // Sends WM_DELETE_WINDOW as a window manager does when the user clicks the close
    // button. False when the window does not take part in that protocol or the
    // request could not be sent.
    bool requestClose(xcb_window_t window) const;
    // One line per top-level window (id, pid, viewable, size, title), for failure messages.
    QString describeTopLevelWindows() const;

private:
    xcb_atom_t atom(const char* name) const;
    QList<xcb_atom_t> atomList(xcb_window_t window, xcb_atom_t property) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    mutable QHash<QByteArray, xcb_atom_t> m_atoms;
};

}  // namespace tavix::e2e
