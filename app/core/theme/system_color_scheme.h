#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <optional>

namespace tavix {

// Whether the desktop prefers a dark appearance, from the freedesktop
// settings portal ("org.freedesktop.appearance" / "color-scheme"), followed
// live through its change signal. Without a session bus or portal, or when the
// desktop states no preference, the appearance counts as dark (the app's own
// default).
class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    explicit SystemColorScheme(QObject* parent = nullptr);

    bool prefersDark() const { return m_dark; }

    // The portal's value (a uint, possibly wrapped in variants): 1 dark,
    // 2 light, anything else (0 = no preference) nothing.
    static std::optional<bool> darkFromPortalValue(const QVariant& value);

Q_SIGNALS:
    void prefersDarkChanged(bool dark);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    // Follows the portal once the session bus is reached.
    void listen();
    void apply(const QVariant& value);

    bool m_dark = true;
};

}  // namespace tavix
