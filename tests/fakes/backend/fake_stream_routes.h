#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <memory>

#include "base/time/clock.h"
#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

struct BackendRequest;

// The stream arbitration of the backend contract on a FakeBackend:
// POST /streams/start, POST /streams/heartbeat and DELETE /streams/stop.
//
// An account may hold `accountLimit` registrations at once (0: any number);
// a start beyond it is refused with 409 naming the profile and device that
// hold the oldest slot. A source may be given a connection limit of its own:
// a start on a full source moves to the first of its alternatives whose
// source has room ({"switched": true, "alternative": {…}}), or is refused
// with 409 and "no_source_free": true. A registration that has had no start
// or heartbeat for 45 s lapses. Every request is recorded by the backend.
class FakeStreamRoutes {
public:
    static constexpr std::chrono::seconds kLapseAfter{45};

    struct Registration {
        QString accountId{};
        QString deviceId{};
        QString profileId{};
        QString deviceName{};
        QString channelId{};
        QString sourceId{};
        qint64 lastSeenMs = 0;
    };

    FakeStreamRoutes(FakeBackend& backend, std::shared_ptr<Clock> clock);

    void setAccountLimit(int limit) { m_accountLimit = limit; }
    void setSourceLimit(const QString& sourceId, int limit) { m_sourceLimits.insert(sourceId, limit); }
    // A registration made elsewhere (another device of the account).
    void addRegistration(Registration registration);

    // The registrations that have not lapsed, oldest first.
    QList<Registration> active();

private:
    void install();
    void dropLapsed();
    QString profileName(const QString& accountId, const QString& profileId) const;
    int onSource(const QString& sourceId, const QString& exceptDevice) const;
    bool sourceHasRoom(const QString& sourceId, const QString& exceptDevice) const;

    FakeBackend& m_backend;
    ScopedRoutes m_routes{m_backend};
    std::shared_ptr<Clock> m_clock;
    int m_accountLimit = 0;
    QHash<QString, int> m_sourceLimits;
    QList<Registration> m_registrations;
};

}  // namespace tavix::fakes
