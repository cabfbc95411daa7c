/*
 * Reads and writes a source record and answers whether one of its syncs is running. Reading fills
 * the fields key by key and throws at the first bad value; writing uses the same keys, with null
 * for absent values. The helpers add reads that JsonReader lacks: an optional time and a boolean
 * that must be present. The sync questions combine a stored flag with the age of the last progress
 * update, so a flag left set stops counting once updates cease.
 */
#include "models/source.h"

#include "models/iso_date_time.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

// Missing and null give nothing. An empty text is not absence: it fails to parse and throws a
// Format error, while a number throws a Type error.
std::optional<QDateTime> optionalDateTime(const QJsonObject& json, const JsonReader& r, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) {
        return std::nullopt;
    }
    if (!v.isString()) {
        r.throwTypeError(key, QStringLiteral("an ISO-8601 text"));
    }
    auto parsed = parseIsoDateTime(v.toString());
    if (!parsed) {
        throw JsonReadError(JsonReadError::Kind::Format, r.pathOf(key),
                            QStringLiteral("not an ISO-8601 date-time"));
    }
    return parsed;
}

// Unlike JsonReader::boolOr(), a missing key or null is an error here.
bool requiredBool(const QJsonObject& json, const JsonReader& r, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isBool()) {
        r.throwTypeError(key, QStringLiteral("a bool"));
    }
    return v.toBool();
}

// The overloads are chosen by the optional's type. They return an explicit Null because inserting
// an Undefined value into a QJsonObject removes the key instead.
QJsonValue orNull(const std::optional<QString>& v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
QJsonValue orNull(const std::optional<qint64>& v) {
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}
// Converts to UTC text with milliseconds, the form optionalDateTime() reads back.
QJsonValue orNull(const std::optional<QDateTime>& v) {
    return v ? QJsonValue(toIsoDateTime(*v)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

Source Source::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    Fields f;
    f.id = r.requiredString("id");
    f.userId = r.requiredString("user_id");
    f.name = r.requiredString("name");
    f.url = r.requiredString("url");
    // Strict read: 2.5 throws here, whereas the truncated reads below would take it as 2.
    f.autoSyncEveryDays = r.optionalInteger("auto_sync_every_days");
    f.lastSyncedAt = optionalDateTime(json, r, "last_synced_at");
    f.catalogVersion = r.optionalTruncatedInteger("catalog_version");
    f.contentSyncInProgress = r.boolOr("content_sync_in_progress", false);
    f.liveSyncInProgress = r.boolOr("live_sync_in_progress", false);
    f.tmdbSyncInProgress = r.boolOr("tmdb_sync_in_progress", false);
    f.tmdbInitialMatchDone = r.boolOr("tmdb_initial_match_done", false);
    // Has no default, so an object that does not say whether the source is active is refused.
    f.isActive = requiredBool(json, r, "is_active");
    f.createdAt = r.requiredDateTime("created_at");
    f.xtreamHost = r.optionalString("xtream_host");
    f.xtreamUsername = r.optionalString("xtream_username");
    f.xtreamPassword = r.optionalString("xtream_password");
    // Only absence means "m3u"; an empty text is kept.
    f.sourceType = r.optionalString("source_type").value_or(QStringLiteral("m3u"));
    f.catchupUrlMode = r.optionalString("catchup_url_mode");
    f.epgUrl = r.optionalString("epg_url");
    // An absent count becomes 0, while the sync counters below pass absence on, so unknown
    // progress stays distinct from 0.
    f.profileCount = r.optionalTruncatedInteger("profile_count").value_or(0);
    f.syncPhase = r.optionalString("sync_phase");
    f.syncCurrent = r.optionalTruncatedInteger("sync_current");
    f.syncTotal = r.optionalTruncatedInteger("sync_total");
    f.syncUpdatedAt = optionalDateTime(json, r, "sync_updated_at");
    f.syncErrorCode = r.optionalString("sync_error_code");
    f.syncErrorMessage = r.optionalString("sync_error_message");
    f.syncFailedAt = optionalDateTime(json, r, "sync_failed_at");
    return Source(std::move(f));
}

// Defaults filled in by fromJson() are written as real values: an object read without
// "source_type" comes out with "m3u", and one without "profile_count" with 0.
QJsonObject Source::toJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("id"), m_f.id);
    o.insert(QStringLiteral("user_id"), m_f.userId);
    o.insert(QStringLiteral("name"), m_f.name);
    o.insert(QStringLiteral("url"), m_f.url);
    o.insert(QStringLiteral("auto_sync_every_days"), orNull(m_f.autoSyncEveryDays));
    o.insert(QStringLiteral("last_synced_at"), orNull(m_f.lastSyncedAt));
    o.insert(QStringLiteral("catalog_version"), orNull(m_f.catalogVersion));
    o.insert(QStringLiteral("content_sync_in_progress"), m_f.contentSyncInProgress);
    o.insert(QStringLiteral("live_sync_in_progress"), m_f.liveSyncInProgress);
    o.insert(QStringLiteral("tmdb_sync_in_progress"), m_f.tmdbSyncInProgress);
    o.insert(QStringLiteral("tmdb_initial_match_done"), m_f.tmdbInitialMatchDone);
    o.insert(QStringLiteral("is_active"), m_f.isActive);
    // Written without orNull() because fromJson() requires this time, unlike the other times in
    // the record.
    o.insert(QStringLiteral("created_at"), toIsoDateTime(m_f.createdAt));
    o.insert(QStringLiteral("xtream_host"), orNull(m_f.xtreamHost));
    o.insert(QStringLiteral("xtream_username"), orNull(m_f.xtreamUsername));
    o.insert(QStringLiteral("xtream_password"), orNull(m_f.xtreamPassword));
    o.insert(QStringLiteral("source_type"), m_f.sourceType);
    o.insert(QStringLiteral("catchup_url_mode"), orNull(m_f.catchupUrlMode));
    o.insert(QStringLiteral("epg_url"), orNull(m_f.epgUrl));
    o.insert(QStringLiteral("profile_count"), m_f.profileCount);
    o.insert(QStringLiteral("sync_phase"), orNull(m_f.syncPhase));
    o.insert(QStringLiteral("sync_current"), orNull(m_f.syncCurrent));
    o.insert(QStringLiteral("sync_total"), orNull(m_f.syncTotal));
    o.insert(QStringLiteral("sync_updated_at"), orNull(m_f.syncUpdatedAt));
    o.insert(QStringLiteral("sync_error_code"), orNull(m_f.syncErrorCode));
    o.insert(QStringLiteral("sync_error_message"), orNull(m_f.syncErrorMessage));
    o.insert(QStringLiteral("sync_failed_at"), orNull(m_f.syncFailedAt));
    return o;
}

// Without an update time nothing counts as fresh. The three sync questions share this single time,
// so an update keeps every set flag counting, whichever sync it came from.
bool Source::hasFreshSyncProgress(const QDateTime& now) const {
    if (!m_f.syncUpdatedAt) {
        return false;
    }
    // msecsTo() compares instants, so differing time zones do not matter. An update 5 seconds
    // before `now` gives 5000; one stamped after it gives a negative number and counts as fresh. A
    // gap equal to the limit is already stale.
    return m_f.syncUpdatedAt->msecsTo(now) < kFreshProgressMs;
}

// The caller passes the current time, so asking several questions with the same `now` gives
// answers that agree with each other.
bool Source::isContentSyncingNow(const QDateTime& now) const {
    return m_f.contentSyncInProgress && hasFreshSyncProgress(now);
}

bool Source::isLiveSyncingNow(const QDateTime& now) const {
    return m_f.liveSyncInProgress && hasFreshSyncProgress(now);
}

bool Source::isTmdbSyncingNow(const QDateTime& now) const {
    return m_f.tmdbSyncInProgress && hasFreshSyncProgress(now);
}

}  // namespace tavix
