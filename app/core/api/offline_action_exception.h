#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tavix {

class ApiHealthTracker;

// A write action refused up front because the backend is degraded.
class OfflineActionException : public std::exception {
public:
    static constexpr auto kUnavailableOffline = "unavailable_offline";

    explicit OfflineActionException(QString code = QLatin1String(kUnavailableOffline));

    QString code() const { return m_code; }
    // "OfflineActionException: unavailable_offline"
    QString toString() const { return QStringLiteral("OfflineActionException: ") + m_code; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QByteArray m_what;
};

// Returns while the backend is healthy; throws OfflineActionException otherwise.
void assertApiHealthy(bool degraded);

}  // namespace tavix
