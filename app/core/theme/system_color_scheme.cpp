/*
 * Follows the desktop's light or dark preference through the settings portal on the D-Bus session
 * bus. The constructor connects to the bus on a pool thread and then queues listen() on the
 * application's thread, which subscribes to changes and asks for the current value. Both the reply
 * and later signals end in apply(), which decodes the value, stores it and emits a signal only
 * when it differs.
 */
#include "core/theme/system_color_scheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QThreadPool>

namespace tavix {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
}  // namespace

SystemColorScheme::SystemColorScheme(QObject* parent) : QObject(parent) {
    // Reaching the session bus can mean starting one (no address in the
    // environment: the bus library runs its launcher and waits), which the
    // first frame must not wait for; the portal's answer comes later anyway.
    const QPointer<SystemColorScheme> self(this);
    QThreadPool::globalInstance()->start([self] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QCoreApplication* app = QCoreApplication::instance();
        // Without a bus or an application object the work ends here, and the preference keeps its
        // initial value.
        if (!bus.isConnected() || !app)
            return;
        // Queued on the application object because this one may be destroyed in the meantime;
        // `self` is tested only once the call runs there.
        QMetaObject::invokeMethod(
            app,
            [self] {
                if (self)
                    self->listen();
            },
            Qt::QueuedConnection);
    });
}

void SystemColorScheme::listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Subscribing before reading means a change made between the two is not missed. The slot is
    // looked up by its text signature at run time, so renaming it or changing its parameters must
    // be repeated here.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    // The read gives up after 2000 ms. An error or an empty reply leaves the current preference
    // alone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        apply(reply.arguments().constFirst());
    });
}

// A 1 wrapped in two variants is unwrapped in two passes and gives true; 2 gives false. Other
// numbers, and values that are no number, give none. At most four layers are removed.
std::optional<bool> SystemColorScheme::darkFromPortalValue(const QVariant& value) {
    QVariant inner = value;
    // Read() answers a variant inside a variant; the signal a plain one.
    for (int depth = 0; depth < 4 && inner.canConvert<QDBusVariant>() &&
                        inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        inner = inner.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = inner.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

void SystemColorScheme::onSettingChanged(const QString& nameSpace, const QString& key,
                                         const QDBusVariant& value) {
    // The signal covers other settings too, so both namespace and key have to match.
    if (nameSpace != kNamespace || key != kKey)
        return;
    apply(value.variant());
}

void SystemColorScheme::apply(const QVariant& value) {
    // No stated preference counts as dark: after a 2 (light), a 0 switches back to dark and emits
    // true.
    const bool dark = darkFromPortalValue(value).value_or(true);
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT prefersDarkChanged(dark);
}

}  // namespace tavix
