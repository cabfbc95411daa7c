/*
 * Answers the app's HTTP API from memory, so tests can run against accounts, profiles, sources and
 * sign-in codes they set up themselves. Requests under /api go through dispatch, which tries
 * injected failures first, then picks the most specific route, checks the token and the profile's
 * owner, and calls the handler. The handlers use the same public methods as the tests, so both see
 * one shared state. Expiry is measured on the injected clock, and order is kept in separate id
 * lists beside the hashes, which have none.
 */
#include "fakes/backend/fake_backend.h"

#include <QUuid>

#include "fakes/backend/fake_detail_routes.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_search_routes.h"
#include "fakes/backend/fake_skip_segment_routes.h"

namespace tavix::fakes {

namespace {

const QString kApi = QStringLiteral("/api");
// A method has to be listed here to reach dispatch; a route registered for another one would not
// be called.
const QList<QByteArray> kMethods = {"GET", "POST", "PUT", "PATCH", "DELETE"};

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Joins the prefix and 32 hex digits, since Id128 leaves out both braces and dashes.
QString newToken(const char* kind) {
    return QString::fromLatin1(kind) + QUuid::createUuid().toString(QUuid::Id128);
}

// Yields an empty string when the header is absent or has another scheme, which
// accountForAccessToken then turns down. The prefix is compared case-sensitively, and its 7
// characters include the space.
QString bearerOf(const RecordedRequest& request) {
    const QByteArray value = request.header("Authorization");
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(value.mid(7)).trimmed();
}

}  // namespace

FakeBackend::FakeBackend(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)) {
    // The server knows just one prefix per method; the choice between routes is made in dispatch.
    // Routes can therefore be added, replaced or removed at run time without touching the server.
    for (const auto& method : kMethods) {
        m_server.routePrefix(method, kApi + QLatin1Char('/'),
                             [this](const RecordedRequest& request) { return dispatch(request); });
    }
    installStandardRoutes();
    installDeviceAndPublicRoutes();
    // The route groups receive this object by reference, so they are created after the clock is
    // set and the standard routes are in place.
    m_history = std::make_unique<FakeHistoryRoutes>(*this);
    m_skipSegments = std::make_unique<FakeSkipSegmentRoutes>(*this);
    m_detail = std::make_unique<FakeDetailRoutes>(*this);
    m_search = std::make_unique<FakeSearchRoutes>(*this);
    m_favorites = std::make_unique<FakeFavoriteRoutes>(*this);
}

// Defined here, where the headers of the route groups are included, because unique_ptr needs a
// complete type to delete.
FakeBackend::~FakeBackend() = default;

bool FakeBackend::start(quint16 port) {
    return m_server.start(port);
}

QString FakeBackend::origin() const {
    return m_server.baseUrl().toString();
}

QString FakeBackend::apiBaseUrl() const {
    return origin() + kApi;
}

FakeResponse FakeBackend::error(int status, const QString& message) {
    return FakeResponse::json(QJsonObject{{QStringLiteral("error"), message}}, status);
}

// ---- routing ------------------------------------------------------------------

QStringList FakeBackend::split(const QString& path) {
    // Dropping empty parts makes "/profiles", "/profiles/" and "//profiles" the same path.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Compares segment by segment and returns the placeholder values, or nullopt on a mismatch.
// "/profiles/{p}/sources" against "/profiles/abc/sources" gives p = abc. A match without
// placeholders gives an empty hash, which is still a match. Placeholder names within a pattern
// must differ: a repeated one would overwrite the earlier value and distort the literal count in
// dispatch.
std::optional<QHash<QString, QString>> FakeBackend::match(const QStringList& pattern,
                                                          const QStringList& path) {
    if (pattern.size() != path.size())
        return std::nullopt;
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString& part = pattern.at(i);
        if (part.startsWith(QLatin1Char('{')) && part.endsWith(QLatin1Char('}')))
            params.insert(part.mid(1, part.size() - 2), path.at(i));
        else if (part != path.at(i))
            return std::nullopt;
    }
    return params;
}

// Registering the same method and pattern again replaces the earlier handler, which is not
// restored when the new owner's routes are removed. Patterns are compared as text, so "/a/{x}" and
// "/a/{y}" remain two routes.
void FakeBackend::route(const QByteArray& method, const QString& pattern, Handler handler, Access access,
                        const void* owner) {
    removeRoute(method, pattern);
    m_routes.push_back({method, split(pattern), std::move(handler), access, owner});
}

void FakeBackend::removeRoutesOf(const void* owner) {
    std::erase_if(m_routes, [owner](const Route& r) { return r.owner == owner; });
}

void FakeBackend::removeRoute(const QByteArray& method, const QString& pattern) {
    const auto segments = split(pattern);
    std::erase_if(m_routes, [&](const Route& r) { return r.method == method && r.segments == segments; });
}

// The pattern is kept as text and split when a request comes in, because "*" stands for any path
// of that method.
void FakeBackend::injectFailure(const QByteArray& method, const QString& pattern, InjectedFailure failure) {
    m_failures.push_back({method, pattern, std::move(failure)});
}

void FakeBackend::clearFailures() {
    m_failures.clear();
}

QList<RecordedRequest> FakeBackend::requests(const QString& path) const {
    return m_server.requests(kApi + path);
}

int FakeBackend::requestCount(const QByteArray& method, const QString& path) const {
    int count = 0;
    for (const auto& request : requests(path))
        count += request.method == method ? 1 : 0;
    return count;
}

// Failures are tried before routing and authorization, so a request that meets one changes no
// backend state through a handler.
FakeResponse FakeBackend::dispatch(const RecordedRequest& request) {
    // The prefix comes off before matching: "/api/health" becomes "/health", the form in which
    // routes and failures are written.
    const QString path = request.path.mid(kApi.size());
    const QStringList segments = split(path);

    // Walks backwards so that the failure injected last takes precedence over older ones.
    for (auto it = m_failures.rbegin(); it != m_failures.rend(); ++it) {
        if (it->method != request.method || it->failure.isUsedUp())
            continue;
        if (it->pattern != QLatin1String("*") && !match(split(it->pattern), segments))
            continue;
        // A failure that does not take this request lets the search go on to older failures and
        // then to the routes.
        if (it->failure.consume())
            return it->failure.response();
    }

    const Route* best = nullptr;
    QHash<QString, QString> bestParams;
    // Starts below zero so that a pattern made up of placeholders alone, with 0 literals, can
    // still win.
    qsizetype bestLiterals = -1;
    for (const auto& candidate : m_routes) {
        if (candidate.method != request.method)
            continue;
        const auto params = match(candidate.segments, segments);
        if (!params)
            continue;
        // Every segment that is not a placeholder counts as a literal: "/profiles/{p}/sources"
        // scores 3 - 1 = 2. The highest score wins, so a fixed path beats a placeholder in the
        // same position whatever the order of registration. On a tie the strict comparison keeps
        // the route registered first.
        const qsizetype literals = candidate.segments.size() - params->size();
        if (literals > bestLiterals) {
            best = &candidate;
            bestParams = *params;
            bestLiterals = literals;
        }
    }
    if (!best)
        return error(404, QStringLiteral("not found"));

    // The account is looked up for public routes as well; there it may stay empty, so a public
    // handler must not dereference it unchecked.
    BackendRequest backendRequest{request, bestParams, accountForAccessToken(bearerOf(request))};
    if (best->access == Access::SignedIn && !backendRequest.accountId)
        return error(401, QStringLiteral("unauthorized"));
    // The placeholder name "p" is reserved for a profile id. Any route that uses it gets this
    // ownership check, so handlers need not repeat it, and a foreign profile looks the same as one
    // that does not exist.
    const QString profileId = bestParams.value(QStringLiteral("p"));
    if (!profileId.isEmpty() && backendRequest.accountId &&
        !ownsProfile(*backendRequest.accountId, profileId))
        return error(404, QStringLiteral("profile not found"));
    return best->handler(backendRequest);
}

// ---- accounts and tokens ----------------------------------------------------------

QString FakeBackend::addAccount(const QString& email, const QString& password) {
    // Emails are stored in lower case, which the lookups here and in the login route rely on.
    // Duplicates are not refused at this point; the register route checks for them first.
    const QString id = newId();
    m_accounts.push_back({id, email.toLower(), password});
    return id;
}

std::optional<QString> FakeBackend::accountOf(const QString& email) const {
    for (const auto& account : m_accounts) {
        if (account.email == email.toLower())
            return account.id;
    }
    return std::nullopt;
}

// Adds a new pair and leaves earlier ones valid, so an account can be signed in several times at
// once. Both lifetimes count from the same reading of the clock.
FakeBackend::Tokens FakeBackend::issueTokens(const QString& accountId) {
    Tokens tokens{newToken("at_"), newToken("rt_")};
    const qint64 now = m_clock->nowMs();
    m_accessTokens.insert(tokens.accessToken, {accountId, now + m_accessLifetime.count()});
    m_refreshTokens.insert(tokens.refreshToken, {accountId, now + m_refreshLifetime.count()});
    return tokens;
}

// Setting the expiry to the present moment is enough, since the check uses <=, even if the clock
// does not move. Refresh tokens stay valid, so a client can still recover through /auth/refresh.
void FakeBackend::expireAccessTokens() {
    for (auto& token : m_accessTokens)
        token.expiresAtMs = m_clock->nowMs();
}

void FakeBackend::revokeTokens(const QString& accountId) {
    m_accessTokens.removeIf([&](const auto& it) { return it.value().accountId == accountId; });
    m_refreshTokens.removeIf([&](const auto& it) { return it.value().accountId == accountId; });
}

std::optional<QString> FakeBackend::accountForAccessToken(const QString& token) const {
    const auto it = m_accessTokens.constFind(token);
    // The expiry moment itself is already too late: a token issued at 1000 with a lifetime of 500
    // works at 1499 and fails at 1500.
    if (token.isEmpty() || it == m_accessTokens.cend() || it->expiresAtMs <= m_clock->nowMs())
        return std::nullopt;
    return it->accountId;
}

QJsonObject FakeBackend::tokensJson(const Tokens& tokens) const {
    // Lifetimes are held in milliseconds and sent in whole seconds, rounded down: 1500 is sent as
    // 1.
    return QJsonObject{{QStringLiteral("access_token"), tokens.accessToken},
                       {QStringLiteral("refresh_token"), tokens.refreshToken},
                       {QStringLiteral("expires_in"), static_cast<qint64>(m_accessLifetime.count() / 1000)}};
}

QJsonObject FakeBackend::accountJson(const QString& accountId) const {
    for (const auto& account : m_accounts) {
        if (account.id == accountId)
            return QJsonObject{{QStringLiteral("id"), account.id}, {QStringLiteral("email"), account.email}};
    }
    return {};
}

// ---- profiles and sources ---------------------------------------------------------

QString FakeBackend::addProfile(const QString& accountId, const QString& name, const QJsonObject& extra) {
    const QString id = newId();
    // The extra fields go in first, so an id or name among them is overwritten by the real one.
    QJsonObject profile = extra;
    profile.insert(QStringLiteral("id"), id);
    profile.insert(QStringLiteral("name"), name);
    // The default position is the number of profiles the account already has, counted before this
    // one is added: 0 for the first, 2 for the third.
    if (!profile.contains(QStringLiteral("sort_order")))
        profile.insert(QStringLiteral("sort_order"), static_cast<int>(profiles(accountId).size()));
    m_profiles.insert(id, profile);
    m_profileOwner.insert(id, accountId);
    m_profileOrder.append(id);
    return id;
}

// The sequence comes from m_profileOrder; the sort_order field is only data for the client and
// does not affect it.
QJsonArray FakeBackend::profiles(const QString& accountId) const {
    QJsonArray list;
    for (const auto& id : m_profileOrder) {
        if (m_profileOwner.value(id) == accountId)
            list.append(m_profiles.value(id));
    }
    return list;
}

bool FakeBackend::ownsProfile(const QString& accountId, const QString& profileId) const {
    // An unknown profile yields an empty owner, which would equal an empty account id; the second
    // condition rules that out.
    return m_profileOwner.value(profileId) == accountId && !accountId.isEmpty();
}

// Swaps the whole object, so fields missing from the new one are lost, unlike the PUT route, which
// merges. The id, owner and position stay, and an unknown profile is ignored.
void FakeBackend::replaceProfile(const QString& profileId, QJsonObject profile) {
    if (!m_profiles.contains(profileId))
        return;
    profile.insert(QStringLiteral("id"), profileId);
    m_profiles.insert(profileId, profile);
}

void FakeBackend::removeProfile(const QString& profileId) {
    m_profiles.remove(profileId);
    m_profileOwner.remove(profileId);
    m_profileOrder.removeAll(profileId);
}

// The list must name all of the account's profiles, as one left out drops out of m_profileOrder
// and so out of profiles(). With order a1, b1, a2 and the list a2, a1 for account a, the result is
// b1, a2, a1, with sort_order 0 for a2 and 1 for a1. Moving other accounts' profiles to the front
// is harmless because profiles() filters by owner.
void FakeBackend::reorderProfiles(const QString& accountId, const QStringList& profileIds) {
    QStringList others;
    for (const QString& id : m_profileOrder) {
        if (m_profileOwner.value(id) != accountId)
            others.append(id);
    }
    m_profileOrder = others + profileIds;
    for (int i = 0; i < profileIds.size(); ++i) {
        QJsonObject entry = m_profiles.value(profileIds.at(i));
        entry.insert(QStringLiteral("sort_order"), i);
        m_profiles.insert(profileIds.at(i), entry);
    }
}

QString FakeBackend::addSource(const QString& profileId, const QJsonObject& source,
                               const QJsonObject& credentials) {
    const QString id = newId();
    QJsonObject fields = source;
    fields.insert(QStringLiteral("id"), id);
    fields.insert(QStringLiteral("profile_id"), profileId);
    // Credentials are stored beside the fields, not in them, so source lists do not reveal them;
    // credentials() returns them.
    m_sources.insert(id, {profileId, fields, credentials});
    m_sourceOrder.append(id);
    return id;
}

QJsonArray FakeBackend::sources(const QString& profileId) const {
    QJsonArray list;
    for (const auto& id : m_sourceOrder) {
        if (m_sources.value(id).profileId == profileId)
            list.append(m_sources.value(id).fields);
    }
    return list;
}

std::optional<QJsonObject> FakeBackend::source(const QString& sourceId) const {
    if (!m_sources.contains(sourceId))
        return std::nullopt;
    return m_sources.value(sourceId).fields;
}

// Merges into the stored fields: keys given here are overwritten, the others keep their values.
bool FakeBackend::updateSource(const QString& sourceId, const QJsonObject& fields) {
    const auto it = m_sources.find(sourceId);
    if (it == m_sources.end())
        return false;
    for (auto field = fields.begin(); field != fields.end(); ++field)
        it->fields.insert(field.key(), field.value());
    return true;
}

QJsonObject FakeBackend::credentials(const QString& sourceId) const {
    return m_sources.value(sourceId).credentials;
}

// A key that was never set comes back as Undefined, which differs from a stored null.
QJsonValue FakeBackend::profileState(const QString& profileId, const QString& key) const {
    return m_profileState.value(profileId).value(key);
}

void FakeBackend::setProfileState(const QString& profileId, const QString& key, const QJsonValue& value) {
    m_profileState[profileId].insert(key, value);
}

// ---- the standard routes ------------------------------------------------------------

void FakeBackend::installStandardRoutes() {
    // Handlers outlive this function, so they capture this lambda by value. It issues a fresh pair
    // on each call.
    const auto signIn = [this](const QString& accountId, int status) {
        const Tokens tokens = issueTokens(accountId);
        return FakeResponse::json(QJsonObject{{QStringLiteral("tokens"), tokensJson(tokens)},
                                              {QStringLiteral("user"), accountJson(accountId)}},
                                  status);
    };

    route(
        "GET", QStringLiteral("/health"),
        [](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("ok")}});
        },
        Access::Public);

    route(
        "POST", QStringLiteral("/auth/login"),
        [this, signIn](const BackendRequest& request) {
            const auto body = request.body();
            const QString email = body.value(QLatin1String("email")).toString().toLower();
            const QString password = body.value(QLatin1String("password")).toString();
            for (const auto& account : m_accounts) {
                if (account.email == email && account.password == password)
                    return signIn(account.id, 200);
            }
            // An unknown email and a wrong password get the same answer.
            return error(401, QStringLiteral("Invalid email or password"));
        },
        Access::Public);

    route(
        "POST", QStringLiteral("/auth/register"),
        [this, signIn](const BackendRequest& request) {
            const auto body = request.body();
            const QString email = body.value(QLatin1String("email")).toString();
            const QString password = body.value(QLatin1String("password")).toString();
            if (email.isEmpty() || password.isEmpty())
                return error(422, QStringLiteral("Email and password are required"));
            // Has to come before addAccount, which would add a second account with the same email.
            // The comparison ignores case through accountOf.
            if (accountOf(email))
                return error(409, QStringLiteral("An account with this email already exists"));
            return signIn(addAccount(email, password), 201);
        },
        Access::Public);

    route(
        "POST", QStringLiteral("/auth/refresh"),
        [this](const BackendRequest& request) {
            // Counts refused attempts too, so a test sees each refresh request that reached this
            // handler.
            ++m_refreshCount;
            const QString token = request.body().value(QLatin1String("refresh_token")).toString();
            const auto it = m_refreshTokens.constFind(token);
            if (token.isEmpty() || it == m_refreshTokens.cend() || it->expiresAtMs <= m_clock->nowMs())
                return error(401, QStringLiteral("Invalid refresh token"));
            // Copied before the removal below, which would leave the iterator invalid.
            const QString accountId = it->accountId;
            if (m_rotates)
                m_refreshTokens.remove(token);
            Tokens tokens = issueTokens(accountId);
            // issueTokens always creates a new refresh token. Without rotation that one is dropped
            // again and the caller gets its old token back, with its original expiry unchanged.
            if (!m_rotates) {
                m_refreshTokens.remove(tokens.refreshToken);
                tokens.refreshToken = token;
            }
            return FakeResponse::json(QJsonObject{{QStringLiteral("tokens"), tokensJson(tokens)}});
        },
        Access::Public);

    route("POST", QStringLiteral("/auth/logout-all"), [this](const BackendRequest& request) {
        // This includes the token that made the request. The handler dereferences the account, so
        // the route must not be made public.
        revokeTokens(*request.accountId);
        return FakeResponse::empty(204);
    });

    route("GET", QStringLiteral("/profiles"),
          [this](const BackendRequest& request) { return FakeResponse::json(profiles(*request.accountId)); });

    route("POST", QStringLiteral("/profiles"), [this](const BackendRequest& request) {
        const auto body = request.body();
        const QString name = body.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty())
            return error(422, QStringLiteral("A profile needs a name"));
        // Everything else in the body is kept as profile data; addProfile sets the id itself,
        // whatever the body says.
        QJsonObject extra = body;
        extra.remove(QStringLiteral("name"));
        const QString id = addProfile(*request.accountId, name, extra);
        return FakeResponse::json(m_profiles.value(id), 201);
    });

    route("PUT", QStringLiteral("/profiles/{p}"), [this](const BackendRequest& request) {
        QJsonObject profile = m_profiles.value(request.param(QStringLiteral("p")));
        const auto body = request.body();
        // A partial body is enough, since fields it does not name keep their values. The id is
        // skipped because it is also the key in m_profiles.
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (it.key() != QLatin1String("id"))
                profile.insert(it.key(), it.value());
        }
        m_profiles.insert(request.param(QStringLiteral("p")), profile);
        return FakeResponse::json(profile);
    });

    route("DELETE", QStringLiteral("/profiles/{p}"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("p"));
        removeProfile(id);
        return FakeResponse::empty(204);
    });

    route("GET", QStringLiteral("/users/me/sources"), [this](const BackendRequest& request) {
        // Grouped by profile in the account's profile order, then by the order in which the
        // sources were added.
        QJsonArray all;
        for (const auto& profile : profiles(*request.accountId)) {
            for (const auto& source : sources(profile.toObject().value(QLatin1String("id")).toString()))
                all.append(source);
        }
        return FakeResponse::json(all);
    });

    route("GET", QStringLiteral("/profiles/{p}/sources"), [this](const BackendRequest& request) {
        return FakeResponse::json(sources(request.param(QStringLiteral("p"))));
    });

    route("POST", QStringLiteral("/profiles/{p}/sources"), [this](const BackendRequest& request) {
        QJsonObject fields = request.body();
        QJsonObject secrets;
        // Username and password move out of the public fields, while the server is copied and so
        // appears in both. A body with type, server, username and password leaves type and server
        // in the fields and puts server, username and password in the credentials.
        for (const auto& key : {QStringLiteral("username"), QStringLiteral("password")}) {
            if (fields.contains(key)) {
                secrets.insert(key, fields.value(key));
                fields.remove(key);
            }
        }
        if (fields.contains(QStringLiteral("server")))
            secrets.insert(QStringLiteral("server"), fields.value(QStringLiteral("server")));
        const QString id = addSource(request.param(QStringLiteral("p")), fields, secrets);
        // The source was added one line earlier, so the optional has a value.
        return FakeResponse::json(*source(id), 201);
    });

    route("PUT", QStringLiteral("/profiles/{p}/sources/{s}"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("s"));
        // dispatch has checked that the account owns the profile; this checks that the source
        // belongs to that same profile. Without it, a source id from another account would work
        // under one's own profile.
        if (!m_sources.contains(id) || m_sources.value(id).profileId != request.param(QStringLiteral("p")))
            return error(404, QStringLiteral("source not found"));
        auto& entry = m_sources[id];
        const auto body = request.body();
        for (auto it = body.begin(); it != body.end(); ++it) {
            // The same split as on creation keeps the login data out of the fields, which are sent
            // back below.
            if (it.key() == QLatin1String("username") || it.key() == QLatin1String("password"))
                entry.credentials.insert(it.key(), it.value());
            else if (it.key() != QLatin1String("id"))
                entry.fields.insert(it.key(), it.value());
        }
        return FakeResponse::json(entry.fields);
    });

    route("DELETE", QStringLiteral("/profiles/{p}/sources/{s}"), [this](const BackendRequest& request) {
        const QString id = request.param(QStringLiteral("s"));
        if (!m_sources.contains(id) || m_sources.value(id).profileId != request.param(QStringLiteral("p")))
            return error(404, QStringLiteral("source not found"));
        // The hash and the order list have to lose the id together, since sources() walks the list
        // and looks each id up in the hash.
        m_sources.remove(id);
        m_sourceOrder.removeAll(id);
        return FakeResponse::empty(204);
    });

    route("GET", QStringLiteral("/profiles/{p}/sources/{s}/credentials"),
          [this](const BackendRequest& request) {
              const QString id = request.param(QStringLiteral("s"));
              if (!m_sources.contains(id) ||
                  m_sources.value(id).profileId != request.param(QStringLiteral("p")))
                  return error(404, QStringLiteral("source not found"));
              return FakeResponse::json(credentials(id));
          });

    // Support log uploads: kept only as recorded requests.
    route("POST", QStringLiteral("/debug/logs"), [](const BackendRequest&) {
        return FakeResponse::json(QJsonObject{{QStringLiteral("success"), true}}, 201);
    });
}

// ---- TV sign-in codes, announcement, showcase posters -------------------------------

QString FakeBackend::issueDeviceCode() {
    // The 32 characters leave out I, O, 0 and 1. As 256 is a multiple of 32, the remainder below
    // favours no character: byte 37 gives index 5, which is F.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    do {
        const QByteArray random = QUuid::createUuid().toRfc4122();
        code.clear();
        for (int i = 0; i < 6; ++i)
            code.append(alphabet.at(static_cast<unsigned char>(random.at(i)) % alphabet.size()));
    } while (m_deviceCodes.contains(code));
    m_deviceCodes.insert(code,
                         DeviceCode{m_clock->nowMs() + m_deviceCodeLifetime.count(), std::nullopt, false});
    return code;
}

// Does not look at the code's state; the confirm route accepts pending codes only. Confirming an
// expired code has no effect on its status, since expiry is tested first.
void FakeBackend::confirmDeviceCode(const QString& code, const QString& accountId) {
    if (m_deviceCodes.contains(code))
        m_deviceCodes[code].confirmedBy = accountId;
}

void FakeBackend::expireDeviceCode(const QString& code) {
    if (m_deviceCodes.contains(code))
        m_deviceCodes[code].expiresAtMs = m_clock->nowMs();
}

FakeBackend::DeviceCodeStatus FakeBackend::deviceCodeStatus(const QString& code) const {
    const auto it = m_deviceCodes.constFind(code);
    if (it == m_deviceCodes.cend())
        return DeviceCodeStatus::Unknown;
    // Comes before the confirmation test because a used code keeps its confirmedBy; in the other
    // order it could be exchanged for tokens again.
    if (it->used || it->expiresAtMs <= m_clock->nowMs())
        return DeviceCodeStatus::Expired;
    return it->confirmedBy ? DeviceCodeStatus::Confirmed : DeviceCodeStatus::Pending;
}

void FakeBackend::installDeviceAndPublicRoutes() {
    route(
        "POST", QStringLiteral("/auth/device/code"),
        [this](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("code"), issueDeviceCode()}});
        },
        Access::Public);

    route(
        "GET", QStringLiteral("/auth/device/poll/{code}"),
        [this](const BackendRequest& request) {
            const QString code = request.param(QStringLiteral("code"));
            // An unknown code is an HTTP error, while expired and pending are normal answers that
            // a polling client reads from the status field.
            switch (deviceCodeStatus(code)) {
                case DeviceCodeStatus::Unknown:
                    return error(404, QStringLiteral("code not found"));
                case DeviceCodeStatus::Expired:
                    return FakeResponse::json(
                        QJsonObject{{QStringLiteral("status"), QStringLiteral("expired")}});
                case DeviceCodeStatus::Pending:
                    return FakeResponse::json(
                        QJsonObject{{QStringLiteral("status"), QStringLiteral("pending")}});
                case DeviceCodeStatus::Confirmed:
                    break;
            }
            auto& entry = m_deviceCodes[code];
            // Only a confirmed code gets this far, so confirmedBy has a value. Marking it used
            // makes the tokens a one-time handout: the next poll reports expired.
            entry.used = true;
            const Tokens tokens = issueTokens(*entry.confirmedBy);
            return FakeResponse::json(QJsonObject{{QStringLiteral("status"), QStringLiteral("confirmed")},
                                                  {QStringLiteral("tokens"), tokensJson(tokens)}});
        },
        Access::Public);

    route("POST", QStringLiteral("/auth/device/confirm/{code}"), [this](const BackendRequest& request) {
        const QString code = request.param(QStringLiteral("code"));
        // A code that is already confirmed is refused as well, so a second account cannot take it
        // over.
        if (deviceCodeStatus(code) != DeviceCodeStatus::Pending)
            return error(404, QStringLiteral("code not found or expired"));
        confirmDeviceCode(code, *request.accountId);
        return FakeResponse::json(QJsonObject{{QStringLiteral("success"), true}});
    });

    route(
        "GET", QStringLiteral("/announcement"),
        [this](const BackendRequest&) {
            // Any JSON value, null included: written inside a list, then unwrapped.
            const QByteArray wrapped =
                QJsonDocument(QJsonArray{m_announcement}).toJson(QJsonDocument::Compact);
            // Cuts off the two list brackets: [null] becomes null and ["hi"] becomes "hi". This
            // needs the compact form, where the brackets are the first and last bytes.
            return FakeResponse::bytes(wrapped.mid(1, wrapped.size() - 2), "application/json");
        },
        Access::Public);

    route(
        "GET", QStringLiteral("/public/showcase-posters"),
        [this](const BackendRequest&) {
            // Read when the request arrives, so a change to the posters shows in the next
            // response.
            return FakeResponse::json(QJsonObject{{QStringLiteral("posters"), m_showcasePosters}});
        },
        Access::Public);
}

}  // namespace tavix::fakes
