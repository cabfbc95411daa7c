#pragma once

#include <QJsonObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "data/local/app_database.h"

namespace tavix {

// The only reader and writer of `local_detail_cache`: entries older than
// `maxAge` count as missing (they stay stored until overwritten, deleted or
// wiped). No copy of any entry is kept in memory.
// Built once per run over the one AppDatabase (see database_providers.h).
class LocalDetailCacheRepository {
public:
    LocalDetailCacheRepository(std::shared_ptr<AppDatabase> database, std::chrono::seconds maxAge,
                               std::shared_ptr<Clock> clock = systemClock());

    AppDatabase& database() const { return *m_database; }
    std::chrono::seconds maxAge() const { return m_maxAge; }

    // The stored text when the entry is at most maxAge old (an entry from the
    // future counts as fresh).
    QCoro::Task<std::optional<QString>> get(qint64 tmdbId, QString type) const;
    // `get` decoded; throws std::runtime_error when the text is not a JSON object.
    QCoro::Task<std::optional<QJsonObject>> getJson(qint64 tmdbId, QString type) const;
    // Stores the text as fresh from now, replacing the entry of the key.
    QCoro::Task<void> put(qint64 tmdbId, QString type, QString payloadJson) const;
    QCoro::Task<void> putJson(qint64 tmdbId, QString type, QJsonObject detail) const;
    // `delete` is a keyword: the entry of the key goes, if any.
    QCoro::Task<void> remove(qint64 tmdbId, QString type) const;

private:
    std::shared_ptr<AppDatabase> m_database;
    std::chrono::seconds m_maxAge;
    std::shared_ptr<Clock> m_clock;
};

}  // namespace tavix
