#include "desktop_services.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QGuiApplication>

namespace tavix::host {

bool DesktopUrlOpener::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void SystemClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString SystemClipboard::text() const { return QGuiApplication::clipboard()->text(); }

namespace {
QDBusInterface screenSaver() {
    return QDBusInterface(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
}
}  // namespace

ScreenSaverWakeLock::~ScreenSaverWakeLock() { setEnabled(false); }

void ScreenSaverWakeLock::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    if (!QDBusConnection::sessionBus().isConnected()) return;
    auto iface = screenSaver();
    if (enabled) {
        QDBusReply<uint> reply = iface.call(QStringLiteral("Inhibit"), QGuiApplication::applicationDisplayName(),
                                            QStringLiteral("Playing video"));
        if (reply.isValid()) m_cookie = reply.value();
    } else {
        iface.call(QStringLiteral("UnInhibit"), m_cookie);
        m_cookie = 0;
    }
}

}  // namespace tavix::host
