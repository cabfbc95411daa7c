/*
 * Backs three desktop services with Qt and D-Bus: opening web links, clipboard text and keeping
 * the screen awake. The first two hold no state of their own. The wake lock keeps just the cookie
 * from the screen-saver service, and a non-zero cookie is what counts as enabled.
 */
#include "desktop_services.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QGuiApplication>

#include "base/logging/console_log.h"
#include "base/platform/web_address.h"

namespace tavix::host {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    // Checked here as well as by the callers: this is the last step before
    // the desktop runs whatever handler the scheme names.
    if (!isWebAddress(url)) {
        diagWarning("url-opener") << "not opening an address that is not http or https";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void SystemClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

namespace {
QDBusInterface screenSaver() {
    return QDBusInterface(QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
}
}  // namespace

ScreenSaverWakeLock::~ScreenSaverWakeLock() {
    // Gives back a lock still held; with cookie 0 the call returns at once.
    setEnabled(false);
}

void ScreenSaverWakeLock::setEnabled(bool enabled) {
    // Stops repeated requests, so a second enable cannot overwrite the cookie that UnInhibit must
    // later pass.
    if (enabled == isEnabled())
        return;
    if (!QDBusConnection::sessionBus().isConnected())
        return;
    auto iface = screenSaver();
    if (enabled) {
        QDBusReply<uint> reply =
            iface.call(QStringLiteral("Inhibit"), QGuiApplication::applicationDisplayName(),
                       QStringLiteral("Playing video"));
        // After a failed call the cookie stays 0, so isEnabled() remains false and the next
        // setEnabled(true) tries again.
        if (reply.isValid())
            m_cookie = reply.value();
    } else {
        iface.call(QStringLiteral("UnInhibit"), m_cookie);
        m_cookie = 0;
    }
}

}  // namespace tavix::host
