#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/playback/stream_owner.h"
#include "core/playback/stream_start_result.h"
#include "core/sources/source_xtream_credentials.h"

namespace tavix {

class HttpClient;
class TokenStorage;

// The client side of the backend's stream arbitration: registers a stream
// before it opens (POST /streams/start), keeps it alive with a heartbeat
// every 15 s and ends it (DELETE /streams/stop). It can also ask an Xtream
// panel whether all of its connections are taken by players elsewhere.
//
// The backend's limit is advisory: a start that fails for any reason but a
// refusal (409) answers allowed and plays unregistered.
//
// A registration belongs to the owner that made it: a stop from an owner
// whose registration a newer start replaced changes nothing, so a page that
// goes away late never ends the registration of the page that followed it.
//
// Create it with std::make_shared; everything runs on the UI event loop.
class StreamConcurrencyService : public std::enable_shared_from_this<StreamConcurrencyService> {
public:
    static constexpr std::chrono::seconds kHeartbeatInterval{15};
    static constexpr std::chrono::seconds kProbeTimeout{5};
    static constexpr std::chrono::seconds kProbeCacheAge{60};
    static constexpr std::chrono::seconds kLastStopWindow{15};

    struct Dependencies {
        // The backend's shared client (its token, its headers).
        std::shared_ptr<HttpClient> backend;
        // The client for provider hosts: the panel probe never carries the
        // backend's token.
        std::shared_ptr<HttpClient> providerHttp;
        std::shared_ptr<TokenStorage> tokens;
        std::shared_ptr<Clock> clock;
    };

    struct StartOptions {
        QList<StreamAlternative> alternatives{};
        bool forceExternal = false;
        std::optional<QString> sourceId{};
        std::optional<SourceXtreamCredentials> xtreamCredentials{};
    };

    // A source id to that source's panel account, or none.
    using CredentialsLookup =
        std::function<QCoro::Task<std::optional<SourceXtreamCredentials>>(QString sourceId)>;

    explicit StreamConcurrencyService(Dependencies dependencies);
    ~StreamConcurrencyService();

    QCoro::Task<StreamStartResult> startStream(StreamOwner owner, std::optional<QString> channelId,
                                               QString deviceName, QString profileId, StartOptions options);
    // Ends the owner's registration; completes when the backend answered or failed.
    QCoro::Task<void> stopStream(StreamOwner owner);
    // The probe's answer when "external_use_detection" is on, else false.
    QCoro::Task<bool> checkExternalUse(QString sourceId, SourceXtreamCredentials credentials);
    // With "auto_source_switch" on: the first alternative whose panel has a
    // free connection (a failed probe counts as free).
    QCoro::Task<std::optional<StreamAlternative>> findFreeExternalAlternative(
        QList<StreamAlternative> alternatives, CredentialsLookup credentialsFor);
    void clearExternalUseCache();
    // Called by its holder only: stops the heartbeat and ends a registration
    // without waiting.
    void dispose();

    bool isRegistered() const { return m_registeredDevice.has_value(); }
    const std::optional<QString>& registeredSourceId() const { return m_registeredSource; }

private:
    struct ProbeRecord {
        QDateTime at;
        bool inUse = false;
    };
    struct LastStop {
        QString sourceId;
        QDateTime at;
    };

    QCoro::Task<bool> probe(QString sourceId, SourceXtreamCredentials credentials);
    void startHeartbeat();
    void beat();
    void sendStopWithoutWaiting(const QString& deviceId);

    Dependencies m_deps;
    TimerHandle m_heartbeat;
    std::optional<QString> m_registeredDevice;
    std::optional<QString> m_registeredSource;
    std::optional<StreamOwner> m_owner;
    QHash<QString, ProbeRecord> m_cache;
    std::optional<LastStop> m_lastStop;
    bool m_disposed = false;
};

}  // namespace tavix
