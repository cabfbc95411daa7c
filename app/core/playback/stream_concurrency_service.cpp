/*
 * Keeps one stream registration with the backend and judges whether a panel's connections are used
 * up. startStream() may probe the panel, then posts the start and, once accepted, records device,
 * owner and source and starts the heartbeat. stopStream() and dispose() clear that record before
 * they send the DELETE. The stop time noted by stopStream() feeds back into probe(), which
 * discounts the connection just closed. The member coroutines hold a shared pointer to the
 * service, so it outlives their waits.
 */
#include "core/playback/stream_concurrency_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/state/providers.h"
#include "core/api/http_client.h"
#include "core/api/request_error.h"
#include "core/auth/token_storage.h"
#include "core/playback/complete_within.h"
#include "core/playback/ordered_json_object.h"
#include "core/xtream/xtream_client.h"

namespace tavix {

namespace {

const QString kStreamStartPath = QStringLiteral("/streams/start");
const QString kStreamHeartbeatPath = QStringLiteral("/streams/heartbeat");
const QString kStreamStopPath = QStringLiteral("/streams/stop");

HttpRequest streamStopRequest(const QString& deviceId) {
    // DELETE with a body: the convenience call sends none.
    HttpRequest request = HttpRequest::make("DELETE", kStreamStopPath);
    request.setJsonBody(QJsonObject{{QStringLiteral("device_id"), deviceId}});
    return request;
}

QJsonObject streamAlternativeJson(const StreamAlternative& alternative) {
    return QJsonObject{{QStringLiteral("source_id"), alternative.sourceId},
                       {QStringLiteral("channel_id"), alternative.channelId},
                       {QStringLiteral("stream_url"), alternative.streamUrl}};
}

// The reason is redacted because the error text of a panel request may contain the account's
// login.
void logExternalUseProbeFailure(const QString& reason) {
    diag("StreamConcurrency") << (QStringLiteral("external-use probe failed: ") + redactSecrets(reason));
}

}  // namespace

StreamConcurrencyService::StreamConcurrencyService(Dependencies dependencies)
    : m_deps(std::move(dependencies)) {}

// Destruction sends no stop to the backend; ending a registration takes stopStream() or dispose()
// beforehand.
StreamConcurrencyService::~StreamConcurrencyService() = default;

QCoro::Task<StreamStartResult> StreamConcurrencyService::startStream(StreamOwner owner,
                                                                     std::optional<QString> channelId,
                                                                     QString deviceName, QString profileId,
                                                                     StartOptions options) {
    auto self = shared_from_this();
    // The probe is skipped while a stream is registered, since that stream may itself be among the
    // connections the panel counts. It also needs both the source id and its credentials; without
    // either one, the start goes straight to the backend.
    if (!options.forceExternal && !isRegistered() && options.sourceId && options.xtreamCredentials) {
        auto detection = m_deps.tokens->getExternalUseDetection();
        if (co_await detection) {
            auto probing = probe(*options.sourceId, *options.xtreamCredentials);
            if (co_await probing)
                co_return StreamStartResult::externalInUseResult();
        }
    }

    auto deviceIdTask = m_deps.tokens->getOrCreateDeviceId();
    const QString deviceId = co_await deviceIdTask;

    // The backend reads the keys in this order.
    OrderedJsonObject body;
    body.add(QStringLiteral("device_id"), deviceId)
        .add(QStringLiteral("profile_id"), profileId)
        .add(QStringLiteral("device_name"), deviceName);
    // Absent values leave their key out of the body instead of sending a null.
    if (channelId)
        body.add(QStringLiteral("channel_id"), *channelId);
    if (options.sourceId)
        body.add(QStringLiteral("source_id"), *options.sourceId);
    if (!options.alternatives.isEmpty()) {
        QJsonArray alternatives;
        for (const StreamAlternative& alternative : options.alternatives)
            alternatives.append(streamAlternativeJson(alternative));
        body.add(QStringLiteral("alternatives"), alternatives);
    }
    HttpRequest request = HttpRequest::make("POST", kStreamStartPath);
    // The body is set as finished text because setJsonBody() is given a QJsonObject, which keeps
    // its keys sorted: device_name would then come before profile_id.
    request.body = body.toCompactJson();

    HttpResponse response;
    try {
        auto sending = m_deps.backend->send(std::move(request));
        response = co_await sending;
    } catch (const RequestError& error) {
        // A 409 is a refusal even without a response to read; blocked() then gets a null value and
        // returns a result without names. Other errors let playback go on, with nothing recorded
        // and no heartbeat.
        if (error.status() == 409 && error.response())
            co_return StreamStartResult::blocked(error.response()->json);
        if (error.status() == 409)
            co_return StreamStartResult::blocked(QJsonValue());
        co_return StreamStartResult::allowedResult();
    } catch (...) {
        // No answer (offline, cancelled, …): play unregistered.
        co_return StreamStartResult::allowedResult();
    }

    StreamStartResult result = StreamStartResult::allowedResult();
    // Only a JSON true counts as a switch. If the "alternative" object is missing, toObject()
    // gives an empty one, the result carries no source id, and the requested source is recorded
    // below.
    if (response.json.isObject() &&
        response.json.toObject().value(QLatin1String("switched")) == QJsonValue(true))
        result = StreamStartResult::switchedTo(
            response.json.toObject().value(QLatin1String("alternative")).toObject());

    if (m_disposed) {
        // The service was let go while the answer travelled: nobody would
        // keep this registration alive or end it.
        sendStopWithoutWaiting(deviceId);
        co_return result;
    }
    // This replaces the record of any earlier owner, whose later stopStream() then returns without
    // effect.
    m_registeredDevice = deviceId;
    m_owner = owner;
    // After a switch the stream plays on the alternative's panel: that is the
    // panel whose connection the last-stop correction has to discount.
    if (result.switched && result.sourceId && !result.sourceId->isEmpty())
        m_registeredSource = result.sourceId;
    else
        m_registeredSource = options.sourceId;
    startHeartbeat();
    co_return result;
}

QCoro::Task<void> StreamConcurrencyService::stopStream(StreamOwner owner) {
    auto self = shared_from_this();
    // With nothing registered, any owner passes this check and still empties the probe cache, so
    // the next probe asks the panel again.
    if (isRegistered() && m_owner != owner)
        co_return;  // a newer start replaced this owner's registration
    m_heartbeat.cancel();
    m_cache.clear();
    if (!m_registeredDevice)
        co_return;
    // The record is cleared before the wait: a second stop then finds nothing to send, and a start
    // that completes meanwhile does not have its new record wiped when this coroutine resumes.
    const QString deviceId = *m_registeredDevice;
    m_registeredDevice.reset();
    m_owner.reset();
    if (m_registeredSource)
        m_lastStop = LastStop{*m_registeredSource, m_deps.clock->now()};
    m_registeredSource.reset();
    try {
        auto sending = m_deps.backend->send(streamStopRequest(deviceId));
        co_await sending;
    } catch (...) {
        // The registration lapses on the backend without heartbeats.
    }
}

void StreamConcurrencyService::dispose() {
    // Set first so that a startStream() still waiting for its answer sees it on resuming and ends
    // its own registration, which is not yet recorded here.
    m_disposed = true;
    m_heartbeat.cancel();
    if (!m_registeredDevice)
        return;
    const QString deviceId = *m_registeredDevice;
    m_registeredDevice.reset();
    m_registeredSource.reset();
    m_owner.reset();
    sendStopWithoutWaiting(deviceId);
}

void StreamConcurrencyService::sendStopWithoutWaiting(const QString& deviceId) {
    auto backend = m_deps.backend;
    // The client and the request are parameters, not captures: a coroutine keeps its parameters in
    // its own frame, while captures would die with the temporary lambda at the end of this
    // statement. The request also needs nothing from the service, which may be gone before it
    // finishes.
    spawn(
        [](std::shared_ptr<HttpClient> client, HttpRequest request) -> QCoro::Task<void> {
            try {
                auto sending = client->send(std::move(request));
                co_await sending;
            } catch (...) {
            }
        }(backend, streamStopRequest(deviceId)),
        QStringLiteral("stream stop"));
}

void StreamConcurrencyService::startHeartbeat() {
    m_heartbeat.cancel();
    // The callback holds a weak pointer so that a running timer does not keep the service alive.
    std::weak_ptr<StreamConcurrencyService> weak = weak_from_this();
    m_heartbeat = m_deps.clock->every(kHeartbeatInterval, [weak] {
        if (auto self = weak.lock())
            self->beat();
    });
}

void StreamConcurrencyService::beat() {
    if (!m_registeredDevice)
        return;
    HttpRequest request = HttpRequest::make("POST", kStreamHeartbeatPath);
    request.setJsonBody(QJsonObject{{QStringLiteral("device_id"), *m_registeredDevice}});
    // The request is not awaited, so a slow answer does not hold up the next beat.
    spawn(
        [](std::shared_ptr<HttpClient> client, HttpRequest request) -> QCoro::Task<void> {
            try {
                auto sending = client->send(std::move(request));
                co_await sending;
            } catch (...) {
                // A missed beat is made good by the next one.
            }
        }(m_deps.backend, std::move(request)),
        QStringLiteral("stream heartbeat"));
}

QCoro::Task<bool> StreamConcurrencyService::checkExternalUse(QString sourceId,
                                                             SourceXtreamCredentials credentials) {
    auto self = shared_from_this();
    auto detection = m_deps.tokens->getExternalUseDetection();
    if (!co_await detection)
        co_return false;
    auto probing = probe(sourceId, credentials);
    co_return co_await probing;
}

QCoro::Task<std::optional<StreamAlternative>> StreamConcurrencyService::findFreeExternalAlternative(
    QList<StreamAlternative> alternatives, CredentialsLookup credentialsFor) {
    auto self = shared_from_this();
    auto switching = m_deps.tokens->getAutoSourceSwitch();
    if (!co_await switching || alternatives.isEmpty())
        co_return std::nullopt;
    // The panels are asked one after another in the caller's order, and the first free one ends
    // the search. An alternative without a source id or credentials is passed over, not taken as
    // free.
    for (const StreamAlternative& alternative : alternatives) {
        if (alternative.sourceId.isEmpty())
            continue;
        auto lookup = credentialsFor(alternative.sourceId);
        const std::optional<SourceXtreamCredentials> credentials = co_await lookup;
        if (!credentials)
            continue;
        auto probing = probe(alternative.sourceId, *credentials);
        if (!co_await probing)
            co_return alternative;
    }
    co_return std::nullopt;
}

void StreamConcurrencyService::clearExternalUseCache() {
    m_cache.clear();
}

QCoro::Task<bool> StreamConcurrencyService::probe(QString sourceId, SourceXtreamCredentials credentials) {
    auto self = shared_from_this();
    // No wait lies between this lookup and its use, so the iterator cannot be invalidated by
    // another coroutine changing the cache. An answer 59,999 ms old is reused; at 60,000 ms the
    // panel is asked again.
    const auto cached = m_cache.constFind(sourceId);
    if (cached != m_cache.cend() &&
        cached->at.msecsTo(m_deps.clock->now()) < std::chrono::milliseconds(kProbeCacheAge).count())
        co_return cached->inUse;

    std::optional<XtreamAccountInfo> info;
    try {
        // The request runs on past the limit, so it keeps its own client.
        auto client =
            std::make_shared<XtreamClient>(credentials.xtreamHost, credentials.xtreamUsername,
                                           credentials.xtreamPassword, m_deps.providerHttp, m_deps.clock);
        auto request = [](std::shared_ptr<XtreamClient> panel) -> QCoro::Task<XtreamAccountInfo> {
            auto reading = panel->getAccountInfo();
            co_return co_await reading;
        }(client);
        auto asking = completeWithin(m_deps.clock, kProbeTimeout, std::move(request));
        info = co_await asking;
    } catch (...) {
        // Neither a failure nor a timeout is cached, so the next probe asks the panel again.
        logExternalUseProbeFailure(describeError(std::current_exception()));
        co_return false;
    }
    if (!info) {
        logExternalUseProbeFailure(QStringLiteral("no answer within %1 s").arg(kProbeTimeout.count()));
        co_return false;
    }

    // Read after the wait, so the cache age runs from the panel's answer and not from the request.
    const QDateTime now = m_deps.clock->now();
    qint64 active = info->activeCons();
    const qint64 max = info->maxConnections();
    // The panel may still count the connection this device has just closed.
    if (m_lastStop && m_lastStop->sourceId == sourceId &&
        m_lastStop->at.msecsTo(now) < std::chrono::milliseconds(kLastStopWindow).count())
        active = std::max<qint64>(0, active - 1);
    // A maximum below 1 never counts as in use. With a maximum of 1 and 1 active, a stop on this
    // source 10 s ago lowers active to 0 and gives false; a stop 20 s ago is outside the window
    // and gives true.
    const bool inUse = max >= 1 && active >= max;
    // The stored verdict includes the discount and stays in use until it ages out or stopStream()
    // or clearExternalUseCache() empties the cache.
    m_cache.insert(sourceId, ProbeRecord{now, inUse});
    co_return inUse;
}

}  // namespace tavix
