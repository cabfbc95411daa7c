#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/time/clock.h"
#include "fakes/backend/injected_failure.h"
#include "fakes/http/fake_http_server.h"

namespace tavix::fakes {

class FakeDetailRoutes;
class FakeFavoriteRoutes;
class FakeHistoryRoutes;
class FakeSkipSegmentRoutes;
class FakeSearchRoutes;

// One request as a FakeBackend route sees it.
struct BackendRequest {
    const RecordedRequest& http;
    // Values of the "{name}" segments of the route's pattern.
    QHash<QString, QString> params;
    // The account of a valid bearer token, when one came.
    std::optional<QString> accountId;

    QString param(const QString& name) const { return params.value(name); }
    QJsonObject body() const { return http.json().object(); }
};

// The backend contract on a real HTTP server on 127.0.0.1, for tests, benchmarks
// and the dev server. Everything lives in memory: accounts, tokens (with expiry
// on the given clock, refresh and rotation), profiles, sources with their
// provider credentials, and free per-profile state for later routes.
//
// Routes are patterns under "/api" with "{name}" segments ("/profiles/{p}");
// add or replace any with route(). Failures can be injected per method and
// pattern: statuses with bodies, retry-after, delays, dropped connections,
// hanging answers and malformed bodies, for a number of calls or for good.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const BackendRequest& request)>;
    enum class Access { Public, SignedIn };

    struct Tokens {
        QString accessToken;
        QString refreshToken;
    };

    explicit FakeBackend(std::shared_ptr<Clock> clock = systemClock(), QObject* parent = nullptr);
    ~FakeBackend() override;

    [[nodiscard]] bool start(quint16 port = 0);
    // The time the routes stamp their records with.
    const Clock& clock() const { return *m_clock; }
    FakeHttpServer& server() { return m_server; }
    // "http://127.0.0.1:PORT"; the app's backend setting.
    QString origin() const;
    // origin() + "/api"
    QString apiBaseUrl() const;

    // Routes. A SignedIn route answers 401 {"error": "unauthorized"} without a
    // valid bearer token; among matching patterns the one with the most literal
    // segments wins.
    void route(const QByteArray& method, const QString& pattern, Handler handler,
               Access access = Access::SignedIn, const void* owner = nullptr);
    void removeRoute(const QByteArray& method, const QString& pattern);
    // Every route added with this owner.
    void removeRoutesOf(const void* owner);

    // Failures, checked before the routes; the newest matching one wins. The
    // pattern "*" matches every path.
    void injectFailure(const QByteArray& method, const QString& pattern, InjectedFailure failure);
    void clearFailures();

    // Recorded requests to "/api" + path (path without the "/api" prefix).
    QList<RecordedRequest> requests(const QString& path) const;
    int requestCount(const QByteArray& method, const QString& path) const;

    // Accounts and tokens.
    QString addAccount(const QString& email, const QString& password);
    std::optional<QString> accountOf(const QString& email) const;
    Tokens issueTokens(const QString& accountId);
    void setAccessTokenLifetime(std::chrono::milliseconds lifetime) { m_accessLifetime = lifetime; }
    void setRefreshTokenLifetime(std::chrono::milliseconds lifetime) { m_refreshLifetime = lifetime; }
    // Off: a refresh token stays valid after use.
    void setRotatesRefreshTokens(bool rotates) { m_rotates = rotates; }
    void expireAccessTokens();
    void revokeTokens(const QString& accountId);
    std::optional<QString> accountForAccessToken(const QString& token) const;
    int refreshCount() const { return m_refreshCount; }

    // Profiles.
    QString addProfile(const QString& accountId, const QString& name, const QJsonObject& extra = {});
    QJsonArray profiles(const QString& accountId) const;
    bool ownsProfile(const QString& accountId, const QString& profileId) const;
    // The stored object of one profile (empty when unknown); replacing keeps
    // its id, owner and place.
    QJsonObject profile(const QString& profileId) const { return m_profiles.value(profileId); }
    void replaceProfile(const QString& profileId, QJsonObject profile);
    void removeProfile(const QString& profileId);
    // Puts the account's profiles in this order (ids of exactly those
    // profiles) and renumbers their "sort_order".
    void reorderProfiles(const QString& accountId, const QStringList& profileIds);

    // Sources: `source` holds the public fields (name, type, server, …),
    // `credentials` what only /credentials reveals (username, password, …).
    QString addSource(const QString& profileId, const QJsonObject& source,
                      const QJsonObject& credentials = {});
    QJsonArray sources(const QString& profileId) const;
    std::optional<QJsonObject> source(const QString& sourceId) const;
    // Merges `fields` into a source added with addSource; false when unknown.
    bool updateSource(const QString& sourceId, const QJsonObject& fields);
    QJsonObject credentials(const QString& sourceId) const;

    // Free per-profile state for routes added later (favourites, history, …).
    QJsonValue profileState(const QString& profileId, const QString& key) const;
    void setProfileState(const QString& profileId, const QString& key, const QJsonValue& value);

    static FakeResponse error(int status, const QString& message);

    // TV sign-in by code. A code waits ("pending") until a signed-in account
    // confirms it, then the next poll hands out that account's tokens once;
    // after its lifetime, or once used, it reads "expired".
    enum class DeviceCodeStatus { Pending, Confirmed, Expired, Unknown };
    QString issueDeviceCode();
    void confirmDeviceCode(const QString& code, const QString& accountId);
    void expireDeviceCode(const QString& code);
    DeviceCodeStatus deviceCodeStatus(const QString& code) const;
    void setDeviceCodeLifetime(std::chrono::milliseconds lifetime) { m_deviceCodeLifetime = lifetime; }

    // The watch-history read routes and their seeding.
    FakeHistoryRoutes& history() { return *m_history; }
    // The favourites and dismissal routes and their seeding.
    FakeFavoriteRoutes& favorites() { return *m_favorites; }
    // The skip-segment route and its seeding.
    FakeSkipSegmentRoutes& skipSegments() { return *m_skipSegments; }
    // The detail, credits, videos and actor routes and their seeding.
    FakeDetailRoutes& detail() { return *m_detail; }
    // The search and discovery routes and their TMDB stand-in.
    FakeSearchRoutes& search() { return *m_search; }

    // GET /announcement answers this body (null: no announcement).
    void setAnnouncement(const QJsonValue& announcement) { m_announcement = announcement; }
    // GET /public/showcase-posters answers {"posters": posters}.
    void setShowcasePosters(const QJsonArray& posters) { m_showcasePosters = posters; }

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
        Access access;
        const void* owner = nullptr;
    };
    struct Failure {
        QByteArray method;
        QString pattern;
        InjectedFailure failure;
    };
    struct IssuedToken {
        QString accountId;
        qint64 expiresAtMs;
    };
    struct Account {
        QString id;
        QString email;
        QString password;
    };
    struct SourceEntry {
        QString profileId;
        QJsonObject fields;
        QJsonObject credentials;
    };

    static QStringList split(const QString& path);
    static std::optional<QHash<QString, QString>> match(const QStringList& pattern, const QStringList& path);
    FakeResponse dispatch(const RecordedRequest& request);
    void installStandardRoutes();
    void installDeviceAndPublicRoutes();
    QJsonObject tokensJson(const Tokens& tokens) const;
    QJsonObject accountJson(const QString& accountId) const;

    std::shared_ptr<Clock> m_clock;
    FakeHttpServer m_server;
    std::vector<Route> m_routes;
    std::vector<Failure> m_failures;

    std::vector<Account> m_accounts;
    QHash<QString, IssuedToken> m_accessTokens;
    QHash<QString, IssuedToken> m_refreshTokens;
    std::chrono::milliseconds m_accessLifetime{std::chrono::hours(1)};
    std::chrono::milliseconds m_refreshLifetime{std::chrono::hours(24 * 30)};
    bool m_rotates = true;
    int m_refreshCount = 0;

    QHash<QString, QString> m_profileOwner;
    QHash<QString, QJsonObject> m_profiles;
    QStringList m_profileOrder;
    QHash<QString, SourceEntry> m_sources;
    QStringList m_sourceOrder;
    QHash<QString, QJsonObject> m_profileState;

    struct DeviceCode {
        qint64 expiresAtMs = 0;
        std::optional<QString> confirmedBy;
        bool used = false;
    };
    QHash<QString, DeviceCode> m_deviceCodes;
    std::chrono::milliseconds m_deviceCodeLifetime{std::chrono::minutes(10)};
    QJsonValue m_announcement{QJsonValue::Null};
    std::unique_ptr<FakeHistoryRoutes> m_history;
    std::unique_ptr<FakeSkipSegmentRoutes> m_skipSegments;
    std::unique_ptr<FakeFavoriteRoutes> m_favorites;
    std::unique_ptr<FakeDetailRoutes> m_detail;
    std::unique_ptr<FakeSearchRoutes> m_search;
    QJsonArray m_showcasePosters;
};

// The routes of a group that a test owns beside its FakeBackend, taken away
// with the group: a request still in flight when the group goes (a teardown
// that lets events run can pass one) answers 404 instead of reaching the
// group's freed state.
class ScopedRoutes {
public:
    explicit ScopedRoutes(FakeBackend& backend) : m_backend(backend) {}
    ~ScopedRoutes() { m_backend.removeRoutesOf(this); }
    ScopedRoutes(const ScopedRoutes&) = delete;
    ScopedRoutes& operator=(const ScopedRoutes&) = delete;

    void add(const QByteArray& method, const QString& pattern, FakeBackend::Handler handler,
             FakeBackend::Access access = FakeBackend::Access::SignedIn) {
        m_backend.route(method, pattern, std::move(handler), access, this);
    }

private:
    FakeBackend& m_backend;
};

}  // namespace tavix::fakes
