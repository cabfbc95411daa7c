/*
 * Stores detail payloads as text in a database table, keyed by TMDB id and type, and hands them
 * back while they are fresh enough. Reads in JSON form go through the text read, and writes in
 * JSON form through the text write, so the age check and the time stamp each sit in one place.
 * Both use the same clock, which makes the stored time comparable with the time of reading.
 */
#include "data/local/repositories/local_detail_cache_repository.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <stdexcept>

namespace tavix {

// A null clock is replaced by the system clock, so the age check and the stamping can use it
// without a test.
LocalDetailCacheRepository::LocalDetailCacheRepository(std::shared_ptr<AppDatabase> database,
                                                       std::chrono::seconds maxAge,
                                                       std::shared_ptr<Clock> clock)
    : m_database(std::move(database)), m_maxAge(maxAge), m_clock(clock ? std::move(clock) : systemClock()) {}

QCoro::Task<std::optional<QString>> LocalDetailCacheRepository::get(qint64 tmdbId, QString type) const {
    auto task = m_database->selectSingle(m_database->localDetailCache(),
                                         QStringLiteral("WHERE tmdb_id = ? AND type = ? LIMIT 1"),
                                         SqlArgs{tmdbId, type});
    const std::optional<LocalDetailCacheEntry> entry = co_await task;
    if (!entry)
        co_return std::nullopt;
    // With a maximum age of 60 s and an entry fetched at 1000, a read at 1060 still returns it and
    // one at 1061 does not.
    const qint64 age = m_clock->nowSeconds() - entry->fetchedAt.toSecsSinceEpoch();
    if (age > m_maxAge.count())
        co_return std::nullopt;
    co_return entry->payloadJson;
}

QCoro::Task<std::optional<QJsonObject>> LocalDetailCacheRepository::getJson(qint64 tmdbId,
                                                                            QString type) const {
    auto task = get(tmdbId, type);
    const std::optional<QString> text = co_await task;
    if (!text)
        co_return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Empty or broken text throws instead of counting as a miss; only an absent or expired entry
    // gives nullopt.
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("cached detail is not valid JSON: " + error.errorString().toStdString());
    // Valid JSON can still be an array, which object() would silently turn into an empty object.
    if (!document.isObject())
        throw std::runtime_error("cached detail is not a JSON object");
    co_return document.object();
}

QCoro::Task<void> LocalDetailCacheRepository::put(qint64 tmdbId, QString type, QString payloadJson) const {
    // Whole seconds, as the column keeps them.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    // One companion serves as insert and as update, so an overwrite renews the payload and its
    // fetch time together.
    const LocalDetailCacheCompanion entry = LocalDetailCacheCompanion::insert(tmdbId, type, payloadJson, now);
    auto task = m_database->upsert(m_database->localDetailCache(), entry, entry);
    co_await task;
}

QCoro::Task<void> LocalDetailCacheRepository::putJson(qint64 tmdbId, QString type, QJsonObject detail) const {
    const QString text = QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact));
    auto task = put(tmdbId, type, text);
    co_await task;
}

QCoro::Task<void> LocalDetailCacheRepository::remove(qint64 tmdbId, QString type) const {
    // Age plays no part here, so an expired entry that reads already hide is deleted too.
    auto task = m_database->deleteWhere(m_database->localDetailCache(),
                                        QStringLiteral("tmdb_id = ? AND type = ?"), SqlArgs{tmdbId, type});
    co_await task;
}

}  // namespace tavix
