/*
 * Checks one stored title's TMDB id against the backend and records the outcome. The row is read
 * first and cheap local checks end the call early; only then are the profile looked up and the
 * backend asked, under a time limit. The hit is written under the database's write lock, and a
 * changed id is followed by a request to move the history. Failures before or during that write
 * meet in one handler that logs and answers false, while a failed history move is logged
 * separately and leaves the result true.
 */
#include "core/sync/tmdb_validation.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/sync/sync_diagnostics.h"
#include "core/sync/timed_wait.h"
#include "core/sync/tmdb_resolve_reply.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

// Where the answer is awaited: the request keeps running on its own after
// the wait gives up, and its answer is then dropped.
QCoro::Task<QJsonValue> resolveOne(std::shared_ptr<HttpClient> backend, QString path, QJsonObject body) {
    // `path` and `body` are by-value parameters, so they live in this coroutine's frame, which can
    // outlast the caller's wait.
    auto request = backend->post(path, body);
    const HttpResponse response = co_await request;
    co_return response.isJson ? response.json : QJsonValue();
}

}  // namespace

TmdbValidation::TmdbValidation(Dependencies deps) : m_deps(std::move(deps)) {
    // Both the freshness limit and the answer wait need a clock, so a missing one is replaced by
    // the system clock.
    if (!m_deps.clock)
        m_deps.clock = systemClock();
}

QCoro::Task<bool> TmdbValidation::ensureTmdbValidated(QString channelId) const {
    // The copy lives in the coroutine frame and keeps the shared objects alive across the waits,
    // whatever happens to this object.
    const Dependencies deps = m_deps;
    std::exception_ptr error;
    try {
        auto find = deps.channels->findById(channelId);
        const std::optional<LocalChannel> row = co_await find;
        if (!row)
            co_return false;
        if (row->type != QLatin1String("movie") && row->type != QLatin1String("series"))
            co_return false;
        if (!row->tmdbId || *row->tmdbId < 1)
            co_return false;
        // With a limit of 7 days, an id validated 6 days ago is later than `freshSince` and ends
        // the call; one validated exactly 7 days ago is checked again.
        const QDateTime freshSince = deps.clock->now().addSecs(-kFreshFor.count());
        if (row->tmdbValidatedAt && *row->tmdbValidatedAt > freshSince)
            co_return false;

        auto profileTask = deps.currentProfileId();
        const QString profileId = co_await profileTask;
        QJsonObject item{{QStringLiteral("source_local_ref"), row->sourceLocalRef},
                         {QStringLiteral("name"), row->cleanedName},
                         {QStringLiteral("type"), row->type},
                         {QStringLiteral("current_tmdb_id"), *row->tmdbId},
                         {QStringLiteral("live"), true}};
        if (row->year)
            item.insert(QStringLiteral("year"), *row->year);
        const QString path = QStringLiteral("/profiles/%1/sources/%2/tmdb-resolve")
                                 .arg(pathSegment(profileId), pathSegment(row->sourceId));
        // Running out of time throws into the outer handler. This call has written nothing by
        // then, so the row's validation time is unchanged and a later call can ask again.
        auto answerTask = awaitWithin(
            resolveOne(deps.backend, path, QJsonObject{{QStringLiteral("items"), QJsonArray{item}}}),
            *deps.clock, kAnswerWait, QStringLiteral("tmdb-resolve"));
        const QJsonValue answer = co_await answerTask;
        const TmdbHits hits = TmdbResolveReply::hits(answer, row->sourceLocalRef);
        if (hits.empty())
            co_return false;
        const TmdbResolveHit hit = hits.front().second;
        // If the row holds 603 and the answer is 603, the hit goes in the first list as a
        // confirmation; if the answer is 605, it goes in the second as a correction.
        const bool confirmed = hit.tmdbId == *row->tmdbId;
        const TmdbHits one{{row->sourceLocalRef, hit}};
        const TmdbHits none;
        const auto channels = deps.channels;
        const QString sourceId = row->sourceId;
        const QString type = row->type;
        // The lambda refers to locals of this frame, so `write` has to be awaited before they go
        // out of scope.
        auto write = deps.database->writeLock().protect([&]() -> QCoro::Task<int> {
            auto apply = confirmed ? channels->applyTmdbCorrections(sourceId, one, none, type)
                                   : channels->applyTmdbCorrections(sourceId, none, one, type);
            const int count = co_await apply;
            co_return count;
        });
        co_await write;
        if (confirmed)
            co_return true;

        // The correction is already stored at this point. An inner handler keeps a failed history
        // move from reaching the outer one, which would report the whole check as skipped and
        // return false.
        std::exception_ptr migrateError;
        try {
            const QJsonObject migration{{QStringLiteral("old_tmdb_id"), *row->tmdbId},
                                        {QStringLiteral("new_tmdb_id"), hit.tmdbId},
                                        {QStringLiteral("content_type"), row->type}};
            auto migrate = deps.backend->post(
                QStringLiteral("/profiles/%1/history/migrate-tmdb").arg(pathSegment(profileId)),
                QJsonObject{{QStringLiteral("migrations"), QJsonArray{migration}}});
            co_await migrate;
        } catch (...) {
            migrateError = std::current_exception();
        }
        if (migrateError) {
            syncDiag("tmdb-validate", QStringLiteral("migrate-tmdb failed for %1 (%2 → %3): %4")
                                          .arg(channelId)
                                          .arg(*row->tmdbId)
                                          .arg(hit.tmdbId)
                                          .arg(syncErrorText(migrateError)));
        }
        co_return true;
    } catch (...) {
        error = std::current_exception();
    }
    syncDiag("tmdb-validate", QStringLiteral("skipped for %1: %2").arg(channelId, syncErrorText(error)));
    co_return false;
}

}  // namespace tavix
