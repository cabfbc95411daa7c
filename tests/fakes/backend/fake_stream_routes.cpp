/*
 * Plays the part of a server that limits how many devices may stream at once, per account and per
 * source. A list of registrations is the shared state: a start adds one, a heartbeat renews its
 * time, and a stop or a long silence removes it. Nothing expires by timer; lapsed entries are
 * dropped when a start, a heartbeat or active() comes in, which must happen before anything is
 * counted. Time comes from the clock passed in, so a test can move it without waiting.
 */
#include "fakes/backend/fake_stream_routes.h"

#include <QJsonArray>
#include <QJsonObject>

#include "fakes/backend/fake_backend.h"

namespace tavix::fakes {

namespace {

QString streamBodyText(const QJsonObject& body, const char* key) {
    return body.value(QLatin1String(key)).toString();
}

}  // namespace

FakeStreamRoutes::FakeStreamRoutes(FakeBackend& backend, std::shared_ptr<Clock> clock)
    : m_backend(backend), m_clock(clock ? std::move(clock) : systemClock()) {
    install();
}

// The time is always set to now, whatever the caller filled in, so a seeded registration begins
// fresh. No limit is checked, which lets a test start from a full account or source.
void FakeStreamRoutes::addRegistration(Registration registration) {
    registration.lastSeenMs = m_clock->nowMs();
    m_registrations.append(std::move(registration));
}

QList<FakeStreamRoutes::Registration> FakeStreamRoutes::active() {
    dropLapsed();
    return m_registrations;
}

void FakeStreamRoutes::dropLapsed() {
    const qint64 now = m_clock->nowMs();
    const qint64 lapse = std::chrono::milliseconds(kLapseAfter).count();
    // The bound is inclusive: a registration silent for exactly the lapse time is already gone.
    m_registrations.removeIf([&](const Registration& r) { return now - r.lastSeenMs >= lapse; });
}

QString FakeStreamRoutes::profileName(const QString& accountId, const QString& profileId) const {
    for (const QJsonValue& profile : m_backend.profiles(accountId)) {
        if (profile.toObject().value(QLatin1String("id")).toString() == profileId)
            return profile.toObject().value(QLatin1String("name")).toString();
    }
    return QString();
}

// Counts registrations of every account, as a source's limit is shared by all who use it. Lapsed
// ones are included unless dropLapsed() ran before.
int FakeStreamRoutes::onSource(const QString& sourceId, const QString& exceptDevice) const {
    int count = 0;
    for (const Registration& r : m_registrations) {
        if (r.sourceId == sourceId && r.deviceId != exceptDevice)
            ++count;
    }
    return count;
}

bool FakeStreamRoutes::sourceHasRoom(const QString& sourceId, const QString& exceptDevice) const {
    const auto limit = m_sourceLimits.constFind(sourceId);
    // A source without a set limit has endless room, while a limit of 0 never has any.
    return limit == m_sourceLimits.cend() || onSource(sourceId, exceptDevice) < *limit;
}

void FakeStreamRoutes::install() {
    m_routes.add("POST", QStringLiteral("/streams/start"), [this](const BackendRequest& request) {
        const QJsonObject body = request.body();
        const QString deviceId = streamBodyText(body, "device_id");
        if (deviceId.isEmpty())
            return FakeBackend::error(400, QStringLiteral("device_id is required"));
        dropLapsed();
        const QString account = request.accountId.value_or(QString());
        // A new start of the same device replaces its registration.
        m_registrations.removeIf([&](const Registration& r) { return r.deviceId == deviceId; });

        // The flag tells the two refusals apart: false for a full account, true when no source has
        // room. The first registration of the account, if there is one, supplies the names of who
        // is watching.
        const auto refusal = [&](bool noSourceFree) {
            QJsonObject answer{{QStringLiteral("no_source_free"), noSourceFree}};
            for (const Registration& r : std::as_const(m_registrations)) {
                if (r.accountId == account) {
                    answer.insert(QStringLiteral("active_profile_name"), profileName(account, r.profileId));
                    answer.insert(QStringLiteral("active_device_name"), r.deviceName);
                    break;
                }
            }
            return FakeResponse::json(answer, 409);
        };

        const auto held = std::count_if(m_registrations.cbegin(), m_registrations.cend(),
                                        [&](const Registration& r) { return r.accountId == account; });
        // A limit of 0 or less switches the account check off. With a limit of 2, two other
        // devices lead to a refusal, and one other device does not.
        if (m_accountLimit > 0 && held >= m_accountLimit)
            return refusal(false);

        // Values are given by position, so they must follow the field order of Registration.
        Registration registration{account,
                                  deviceId,
                                  streamBodyText(body, "profile_id"),
                                  streamBodyText(body, "device_name"),
                                  streamBodyText(body, "channel_id"),
                                  streamBodyText(body, "source_id"),
                                  m_clock->nowMs()};
        QJsonObject answer{{QStringLiteral("allowed"), true}, {QStringLiteral("switched"), false}};
        // A start without a source id skips the source limits altogether and is bound by the
        // account limit alone.
        if (!registration.sourceId.isEmpty() && !sourceHasRoom(registration.sourceId, deviceId)) {
            bool moved = false;
            // Alternatives are tried in the order sent, and the first with room wins. The
            // registration takes over its source and channel, so later counts charge the source
            // really in use.
            for (const QJsonValue& value : body.value(QLatin1String("alternatives")).toArray()) {
                const QJsonObject alternative = value.toObject();
                const QString sourceId = streamBodyText(alternative, "source_id");
                if (sourceId.isEmpty() || !sourceHasRoom(sourceId, deviceId))
                    continue;
                registration.sourceId = sourceId;
                registration.channelId = streamBodyText(alternative, "channel_id");
                answer.insert(QStringLiteral("switched"), true);
                answer.insert(
                    QStringLiteral("alternative"),
                    QJsonObject{{QStringLiteral("stream_url"), streamBodyText(alternative, "stream_url")},
                                {QStringLiteral("channel_id"), registration.channelId},
                                {QStringLiteral("source_id"), sourceId}});
                moved = true;
                break;
            }
            if (!moved)
                return refusal(true);
        }
        // Reached only when every limit allowed the start, so a refused one is never counted.
        m_registrations.append(registration);
        return FakeResponse::json(answer);
    });

    m_routes.add("POST", QStringLiteral("/streams/heartbeat"), [this](const BackendRequest& request) {
        const QString deviceId = streamBodyText(request.body(), "device_id");
        // Dropping first means a heartbeat that comes too late cannot revive its stream; it gets
        // 404, and the device has to start again.
        dropLapsed();
        for (Registration& r : m_registrations) {
            if (r.deviceId == deviceId && r.accountId == request.accountId.value_or(QString())) {
                r.lastSeenMs = m_clock->nowMs();
                return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
            }
        }
        return FakeBackend::error(404, QStringLiteral("no such stream"));
    });

    m_routes.add("DELETE", QStringLiteral("/streams/stop"), [this](const BackendRequest& request) {
        const QString deviceId = streamBodyText(request.body(), "device_id");
        const QString account = request.accountId.value_or(QString());
        // Device and account must both match, so one account cannot stop another's stream. The
        // answer is ok even when nothing was removed, which makes a repeated stop harmless.
        m_registrations.removeIf(
            [&](const Registration& r) { return r.deviceId == deviceId && r.accountId == account; });
        return FakeResponse::json(QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace tavix::fakes
