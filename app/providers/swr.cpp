/*
 * Answers a holder's GET from the cache or network and can refresh it behind the holder's back.
 * swr returns the first answer, while a spawned revalidate fetches again, compares the two bodies
 * and invalidates the holder if they differ; the recomputation then runs swr anew. Times of
 * network answers are kept in the preference store, one key per path and query.
 */
#include "providers/swr.h"

#include <QJsonDocument>
#include <QStringList>
#include <QUrlQuery>

#include "base/async/spawn.h"
#include "base/storage/preference_store.h"
#include "core/api/http_client.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"

namespace tavix {

namespace {

QUrlQuery toQuery(const QMap<QString, QString>& query) {
    QUrlQuery result;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        result.addQueryItem(it.key(), it.value());
    return result;
}

// JSON is written out again in compact form, so differences in whitespace between two responses do
// not count as a changed body.
QByteArray bodyText(const HttpResponse& response) {
    if (response.isJson)
        return response.json.isArray()
                   ? QJsonDocument(response.json.toArray()).toJson(QJsonDocument::Compact)
                   : QJsonDocument(response.json.toObject()).toJson(QJsonDocument::Compact);
    return response.body;
}

// Takes its arguments by value because it is spawned and runs on after swr has returned; the
// coroutine frame then owns them.
QCoro::Task<void> revalidate(Ref ref, std::shared_ptr<HttpClient> client, QString path,
                             RequestOptions options, std::shared_ptr<PreferenceStore> preferences,
                             std::optional<QString> timeKey, QByteArray firstBody,
                             std::shared_ptr<Clock> clock) {
    try {
        auto request = client->get(path, options);
        const HttpResponse fresh = co_await request;
        // Stored before the invalidation below, so the recomputed holder finds a recent time and
        // does not start another fetch straight away.
        if (timeKey) {
            auto storing = preferences->setString(*timeKey, QString::number(clock->nowMs()));
            co_await storing;
        }
        // Without a time key this comparison is what ends the cycle of recomputing and fetching:
        // it stops once a refetch matches the first answer. A holder that has moved on is left
        // alone.
        if (bodyText(fresh) != firstBody && ref.isCurrent())
            ref.invalidateSelf();
    } catch (...) {
        // The holder keeps its answer; the next read tries again.
    }
}

}  // namespace

QString swrTimeKey(const QString& path, const QMap<QString, QString>& query) {
    QString key = QStringLiteral("swr_ts:") + path;
    if (query.isEmpty())
        return key;
    QStringList pairs;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value();
    // Whole pairs are sorted, which can differ from the map's key order: keys "a" and "a1" give
    // "a1=2" before "a=1", because "1" sorts before "=".
    pairs.sort();
    return key + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QCoro::Task<HttpResponse> swr(Ref& ref, std::shared_ptr<HttpClient> client, QString path,
                              QMap<QString, QString> query,
                              std::optional<std::chrono::milliseconds> revalidateAfter) {
    const auto cache = ref.read(cacheServiceProvider);
    const auto preferences = ref.read(preferenceStoreProvider);
    const auto clock = ref.read(clockProvider);
    // Captured before the first await: the Ref outlives this frame only as a copy.
    Ref self = ref;

    RequestOptions first = cache->contentCache().value_or(RequestOptions());
    first.query = toQuery(query);
    auto request = client->get(path, first);
    HttpResponse answer = co_await request;
    const QByteArray firstBody = bodyText(answer);

    std::optional<QString> timeKey;
    if (revalidateAfter) {
        timeKey = swrTimeKey(path, query);
        const qint64 now = clock->nowMs();
        if (!answer.servedFromStore()) {
            auto storing = preferences->setString(*timeKey, QString::number(now));
            co_await storing;
            co_return answer;
        }
        bool ok = false;
        // A missing or unreadable time leaves ok false, which counts as due. With an interval of
        // 60000 ms, an age of 59999 returns the stored answer and an age of 60000 refreshes.
        const qint64 last = preferences->getString(*timeKey).value_or(QString()).toLongLong(&ok);
        if (ok && now - last < revalidateAfter->count())
            co_return answer;
    }

    auto refreshOptions = cache->networkRefresh();
    if (refreshOptions) {
        refreshOptions->query = toQuery(query);
        spawn(revalidate(self, client, path, *refreshOptions, preferences, timeKey, firstBody, clock),
              QStringLiteral("swr refresh"));
    }
    co_return answer;
}

}  // namespace tavix
