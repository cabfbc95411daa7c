// The main window carries the app's own icon and a window class that matches
// the desktop entry, so a desktop shows the icon in its task switcher and ties
// the window to the menu entry.

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <memory>

#include "support/app_launcher.h"
#include "support/launched_app_test.h"
#include "support/x11_windows.h"

using namespace std::chrono_literals;

namespace tavix::e2e {
namespace {

constexpr auto kIdentityDeadline = 30s;

// One window property read on a connection of the test's own.
class WindowProperty {
public:
    WindowProperty(const char* name, xcb_atom_t type) : m_name(name), m_type(type) {}

    QByteArray read(xcb_window_t window) const {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        QByteArray value;
        if (xcb_connection_has_error(connection) == 0) {
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
                xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, qstrlen(m_name), m_name),
                                      nullptr),
                &free);
            if (atom && atom->atom != XCB_ATOM_NONE) {
                const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
                    xcb_get_property_reply(
                        connection,
                        xcb_get_property(connection, false, window, atom->atom, m_type, 0, 1 << 22), nullptr),
                    &free);
                if (reply) {
                    value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                       xcb_get_property_value_length(reply.get()));
                }
            }
        }
        xcb_disconnect(connection);
        return value;
    }

private:
    const char* m_name;
    xcb_atom_t m_type;
};

// The largest picture of a _NET_WM_ICON value, a list of pictures each
// written as width, height, then width x height ARGB pixels.
struct IconPicture {
    quint32 width = 0;
    quint32 height = 0;
    QList<quint32> argb;
};

IconPicture largestIconPicture(const QByteArray& value) {
    IconPicture largest;
    const auto* words = reinterpret_cast<const quint32*>(value.constData());
    const qsizetype count = value.size() / qsizetype(sizeof(quint32));
    qsizetype at = 0;
    while (count - at >= 2) {
        const quint64 pixels = quint64(words[at]) * words[at + 1];
        if (pixels == 0 || quint64(count - at - 2) < pixels)
            break;
        if (words[at] > largest.width) {
            largest.width = words[at];
            largest.height = words[at + 1];
            largest.argb = QList<quint32>(words + at + 2, words + at + 2 + pixels);
        }
        at += 2 + qsizetype(pixels);
    }
    return largest;
}

QString desktopEntryValue(const QString& key) {
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR "/app/assets/desktop/app.tavix.Player.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1);
}

using WindowIdentityTest = LaunchedAppTest;

TEST_F(WindowIdentityTest, MainWindowCarriesTheAppIconAndTheDesktopEntrysClass) {
    const X11Windows windows;
    ASSERT_TRUE(m_app.start());
    const xcb_window_t window =
        m_app.waitForWindow(windows, QStringLiteral("Tavix Player"), kIdentityDeadline);
    ASSERT_NE(window, 0u) << windows.describeTopLevelWindows().toStdString();

    // The icon comes once the first frame is drawn.
    IconPicture icon;
    (void)QTest::qWaitFor(
        [&] {
            icon = largestIconPicture(WindowProperty("_NET_WM_ICON", XCB_ATOM_CARDINAL).read(window));
            return icon.width > 0;
        },
        int(std::chrono::milliseconds(kIdentityDeadline).count()));
    ASSERT_GT(icon.width, 0u) << "the window has no icon";
    ASSERT_EQ(icon.width, icon.height);
    // The mark: opaque warm pixels in the middle, transparent margins at the sides.
    const quint32 middle = icon.argb[(icon.height / 2) * icon.width + icon.width / 5];
    EXPECT_EQ(middle >> 24, 0xFFu);
    EXPECT_GT(int((middle >> 16) & 0xFF), int(middle & 0xFF) + 50) << std::hex << middle;
    EXPECT_EQ(icon.argb[(icon.height / 2) * icon.width] >> 24, 0u);

    // WM_CLASS is "instance\0class\0"; desktops match StartupWMClass against it.
    const QList<QByteArray> wmClass = WindowProperty("WM_CLASS", XCB_ATOM_STRING).read(window).split('\0');
    const QString startupClass = desktopEntryValue(QStringLiteral("StartupWMClass"));
    ASSERT_FALSE(startupClass.isEmpty());
    EXPECT_TRUE(wmClass.contains(startupClass.toUtf8()))
        << WindowProperty("WM_CLASS", XCB_ATOM_STRING).read(window).replace('\0', '|').toStdString();
}

}  // namespace
}  // namespace tavix::e2e
