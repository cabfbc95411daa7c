/*
 * Sends the HTTP requests for one profile's sources and sorts the errors a sync can end with. The
 * request methods build their address with sourcePath(), wait for the HttpClient and, where the
 * reply matters, check its JSON shape before decoding it. Syncing is handed to a SourceSyncStream,
 * which receives a shared pointer to this object. The static error helpers rethrow the given
 * exception_ptr to learn its type, and isTransientSyncError() also searches the text that
 * errorText() produces.
 */
#include "core/sources/source_actions.h"

#include <QStringList>
#include <QUrl>

#include "base/logging/redaction.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "core/sources/source_sync_stream.h"
#include "models/json_read_error.h"
#include "models/sync_failure.h"

namespace tavix {

SourceActions::SourceActions(Dependencies deps) : m_deps(std::move(deps)) {}

QString SourceActions::sourcePath(const QString& sourceId) const {
    // Ids travel as path segments: percent-encode them so an id can never add
    // segments or a query of its own.
    return QStringLiteral("/profiles/%1/sources/%2")
        .arg(pathSegment(m_deps.profileId), pathSegment(sourceId));
}

QJsonObject SourceActions::updateBody(const SourceUpdate& update) {
    QJsonObject body{
        {QStringLiteral("name"), update.name},
        {QStringLiteral("url"), update.url},
        {QStringLiteral("is_active"), update.isActive},
        {QStringLiteral("xtream_host"), update.xtreamHost.value_or(QString())},
        {QStringLiteral("xtream_username"), update.xtreamUsername.value_or(QString())},
        {QStringLiteral("xtream_password"), update.xtreamPassword.value_or(QString())},
    };
    // Two layers are unwrapped: the condition tests the outer optional and value_or() the inner
    // one, so a set outer with an empty inner still writes the key, with an empty text.
    if (update.epgUrl)
        body.insert(QStringLiteral("epg_url"), update.epgUrl->value_or(QString()));
    if (update.autoSyncEveryDays)
        body.insert(QStringLiteral("auto_sync_every_days"), *update.autoSyncEveryDays);
    return body;
}

QCoro::Task<Source> SourceActions::update(QString sourceId, SourceUpdate update) {
    // A copy of the shared pointer in the coroutine frame keeps the client alive during the wait
    // even if this object goes away. The path and body are built before the wait, and nothing
    // after it touches m_deps; the other request methods follow the same pattern.
    auto api = m_deps.api;
    auto request = api->put(sourcePath(sourceId), updateBody(update));
    const HttpResponse response = co_await request;
    // toObject() gives an empty object for a reply of another shape, and value() gives Undefined
    // for a missing key, so the single check below covers both cases.
    const QJsonValue source = response.json.toObject().value(QLatin1String("source"));
    if (!source.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("source"),
                            QStringLiteral("not an object"));
    co_return Source::fromJson(source.toObject(), QStringLiteral("source"));
}

QCoro::Task<void> SourceActions::link(QString sourceId) {
    auto api = m_deps.api;
    auto request = api->post(sourcePath(sourceId) + QStringLiteral("/link"));
    // The reply is not looked at; finishing without an exception is what signals success.
    co_await request;
}

QCoro::Task<void> SourceActions::unlink(QString sourceId) {
    auto api = m_deps.api;
    auto request = api->deleteResource(sourcePath(sourceId));
    co_await request;
}

QCoro::Task<SourceXtreamCredentials> SourceActions::getXtreamCredentials(QString sourceId) {
    auto api = m_deps.api;
    auto request = api->get(sourcePath(sourceId) + QStringLiteral("/credentials"));
    const HttpResponse response = co_await request;
    // Here the whole reply is the object, not one member of it, so the error names "(credentials)"
    // in place of a key.
    if (!response.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("(credentials)"),
                            QStringLiteral("not an object"));
    co_return SourceXtreamCredentials::fromJson(response.json.toObject());
}

std::shared_ptr<SourceSyncStream> SourceActions::syncWithProgress(QString sourceId,
                                                                  std::optional<CancelToken> cancel) {
    // shared_from_this() needs this object to be owned by a shared_ptr already; on a stack or
    // plain heap object it throws std::bad_weak_ptr.
    return std::make_shared<SourceSyncStream>(shared_from_this(), std::move(sourceId), std::move(cancel));
}

// A cancellation can arrive as a RequestError of kind Cancelled or as a CancelledError. A
// RequestError of another kind, another type or a null pointer answers false.
bool SourceActions::isCancellation(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& request) {
        return request.kind() == RequestError::Kind::Cancelled;
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString SourceActions::errorText(const std::exception_ptr& error) {
    if (!error)
        return QStringLiteral("unknown error");
    // Handlers are tried from top to bottom, so the two types with their own toString() stand
    // before the general std::exception one, which has only what(). Each text taken from an error
    // goes through redactSecrets(); a new handler must do the same, since a playlist address can
    // carry a user name and password.
    try {
        std::rethrow_exception(error);
    } catch (const RequestError& request) {
        return redactSecrets(request.toString());
    } catch (const SyncFailure& failure) {
        return redactSecrets(failure.toString());
    } catch (const std::exception& other) {
        return redactSecrets(QString::fromUtf8(other.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Decides in two passes, first by the error's type and then by its text. A type that matches
// without a transient kind or status does not settle the answer: a RequestError with status 503
// returns true at once, while one with status 500 goes on to the text search. Null counts as not
// transient.
bool SourceActions::isTransientSyncError(const std::exception_ptr& error) {
    if (!error)
        return false;
    // The entries must be lower case because they are searched in lowered text: "Connection reset
    // by peer" matches "connection reset".
    static const QStringList transientTexts{
        QStringLiteral("connection closed"),      QStringLiteral("connection reset"),
        QStringLiteral("connection abort"),       QStringLiteral("socket has been closed"),
        QStringLiteral("network is unreachable"), QStringLiteral("connection timeout"),
        QStringLiteral("connect timeout"),        QStringLiteral("receive timeout"),
        QStringLiteral("status code of 520"),     QStringLiteral("status code of 502"),
        QStringLiteral("status code of 503"),     QStringLiteral("status code of 504"),
        QStringLiteral("status code of 524"),     QStringLiteral("status code of 404"),
        QStringLiteral("status code of 451"),     QStringLiteral("status code of 401"),
    };
    // These are the same eight statuses as in the texts above; a change to one list belongs in the
    // other too.
    static const QList<int> transientStatuses{520, 502, 503, 504, 524, 404, 451, 401};
    try {
        std::rethrow_exception(error);
    } catch (const SyncFailure& failure) {
        if (failure.kind() == QLatin1String("provider"))
            return true;
    } catch (const RequestError& request) {
        // This client words its failures differently from the texts above;
        // its kinds and statuses say the same.
        switch (request.kind()) {
            case RequestError::Kind::ConnectionTimeout:
            case RequestError::Kind::ReceiveTimeout:
                return true;
            case RequestError::Kind::BadResponse:
                // The status is optional, so it is tested before being dereferenced; a bad
                // response without one falls through to the text search.
                if (request.status() && transientStatuses.contains(*request.status()))
                    return true;
                break;
            default:
                break;
        }
    } catch (...) {
    }
    const QString text = errorText(error).toLower();
    for (const QString& fragment : transientTexts) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

}  // namespace tavix
