#include <QAnyStringView>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QUtf8StringView>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>

#include "base/logging/console_log.h"
#include "data/local/channel_fts.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/sql/bulk_index_pause.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/multi_row_statement.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

namespace {

using channel_queries::kIdChunk;
using channel_queries::placeholders;

constexpr int kUpsertChunk = 40;
constexpr int kFtsBulkThreshold = 500;
constexpr qint64 kRevalidateAfterSeconds = 604800;

// The 24 columns the sync writes, then the three TMDB classification columns
// that are carried over from the stored row (so a re-sync never drops the
// kids filter's input). 40 rows x 27 = 1080 values, well under the 32766
// bound values of the SQLite we link (3.32 and later).
//
// A known key updates its row in place rather than replacing it: a replace
// is a delete plus an insert, which rewrites every index entry and the row's
// full-text entry, and gives the row a new rowid. Every column is assigned
// from the incoming row, so the stored values equal those a replace would
// leave. The key columns are equal by definition of the conflict.
const QString kUpsertHead = QStringLiteral(
    "INSERT INTO local_channels (id, source_id, source_local_ref, xtream_id, type, raw_name, "
    "cleaned_name, search_name, live_group_key, year, quality, source_poster_url, source_rating, tmdb_id, "
    "tmdb_validated_at, source_order, tvg_id, stream_url, container_extension, tv_archive, "
    "tv_archive_duration, "
    "added_at, created_at, updated_at, tmdb_certification_age, tmdb_is_kids_safe, tmdb_genres) VALUES ");
const QString kUpsertTail = QStringLiteral(
    " ON CONFLICT (source_id, type, source_local_ref) DO UPDATE SET id = excluded.id, "
    "xtream_id = excluded.xtream_id, raw_name = excluded.raw_name, cleaned_name = excluded.cleaned_name, "
    "search_name = excluded.search_name, live_group_key = excluded.live_group_key, year = excluded.year, "
    "quality = excluded.quality, source_poster_url = excluded.source_poster_url, "
    "source_rating = excluded.source_rating, tmdb_id = excluded.tmdb_id, "
    "tmdb_validated_at = excluded.tmdb_validated_at, source_order = excluded.source_order, "
    "tvg_id = excluded.tvg_id, stream_url = excluded.stream_url, "
    "container_extension = excluded.container_extension, tv_archive = excluded.tv_archive, "
    "tv_archive_duration = excluded.tv_archive_duration, added_at = excluded.added_at, "
    "created_at = excluded.created_at, updated_at = excluded.updated_at, "
    "tmdb_certification_age = excluded.tmdb_certification_age, "
    "tmdb_is_kids_safe = excluded.tmdb_is_kids_safe, tmdb_genres = excluded.tmdb_genres");
constexpr int kUpsertColumns = 27;

// For rows whose stored values of every indexed column (and of the columns
// the full-text index copies) equal the incoming ones: only the other columns
// are assigned, so SQLite leaves every index entry of the row alone, and the
// row ends up exactly as the full upsert above would leave it.
const QString kLightUpsertTail = QStringLiteral(
    " ON CONFLICT (source_id, type, source_local_ref) DO UPDATE SET xtream_id = excluded.xtream_id, "
    "raw_name = excluded.raw_name, source_poster_url = excluded.source_poster_url, "
    "source_rating = excluded.source_rating, tmdb_validated_at = excluded.tmdb_validated_at, "
    "stream_url = excluded.stream_url, container_extension = excluded.container_extension, "
    "tv_archive = excluded.tv_archive, tv_archive_duration = excluded.tv_archive_duration, "
    "created_at = excluded.created_at, updated_at = excluded.updated_at, "
    "tmdb_certification_age = excluded.tmdb_certification_age, "
    "tmdb_is_kids_safe = excluded.tmdb_is_kids_safe, tmdb_genres = excluded.tmdb_genres "
    // A row that would come out equal but for its write stamps is left
    // alone: a re-sync of an unchanged catalogue then writes no page at all.
    "WHERE xtream_id IS NOT excluded.xtream_id OR raw_name IS NOT excluded.raw_name OR "
    "source_poster_url IS NOT excluded.source_poster_url OR source_rating IS NOT excluded.source_rating OR "
    "tmdb_validated_at IS NOT excluded.tmdb_validated_at OR stream_url IS NOT excluded.stream_url OR "
    "container_extension IS NOT excluded.container_extension OR tv_archive IS NOT excluded.tv_archive OR "
    "tv_archive_duration IS NOT excluded.tv_archive_duration OR "
    "tmdb_certification_age IS NOT excluded.tmdb_certification_age OR "
    "tmdb_is_kids_safe IS NOT excluded.tmdb_is_kids_safe OR tmdb_genres IS NOT excluded.tmdb_genres");

template <typename T>
std::optional<T> optionalOf(const FieldValue<std::optional<T>>& field) {
    return field.isPresent() ? field.value() : std::nullopt;
}

std::optional<qint64> secondsOf(const FieldValue<std::optional<QDateTime>>& field) {
    if (!field.isPresent() || !field.value().has_value())
        return std::nullopt;
    return field.value()->toSecsSinceEpoch();
}

// The values of a row that the sync decides on rather than copies from the
// incoming row: its id, the TMDB columns (kept from the stored row where the
// incoming one has none) and the columns an index or the full-text table
// reads.
struct DecidedValues {
    QString id;
    std::optional<qint64> certificationAge;
    std::optional<qint64> isKidsSafe;
    std::optional<QString> genres;
    struct Indexed {
        std::optional<qint64> tmdbId;
        std::optional<QString> cleanedName;
        std::optional<QString> searchName;
        std::optional<QString> liveGroupKey;
        std::optional<qint64> year;
        QString quality;
        qint64 sourceOrder = 0;
        std::optional<QString> tvgId;
        std::optional<qint64> addedAt;
        bool operator==(const Indexed&) const = default;
    } indexed;
};

// What the stored row of a key keeps across a re-sync.
struct StoredRow : DecidedValues {
    // Whether the one incoming row of this key leaves every other column
    // (those the light upsert assigns, but the write stamps) as stored.
    bool otherColumnsSame = false;
};

// The 27 values one row binds, in the column order of kUpsertHead: the
// decided ones and the rest from the incoming row.
struct RowValues : DecidedValues {
    const LocalChannelsCompanion* row = nullptr;
};

RowValues valuesOf(const LocalChannelsCompanion& row, const StoredRow* stored) {
    RowValues values;
    values.row = &row;
    values.id = row.id.isPresent() ? row.id.value() : QString();
    DecidedValues::Indexed& indexed = values.indexed;
    indexed.tmdbId = optionalOf(row.tmdbId);
    if (stored) {
        values.id = stored->id;
        if (!indexed.tmdbId)
            indexed.tmdbId = stored->indexed.tmdbId;
        // The classification belongs to the stored id; a new id starts
        // unclassified until the validation stamps it.
        if (stored->indexed.tmdbId && indexed.tmdbId == stored->indexed.tmdbId) {
            values.certificationAge = stored->certificationAge;
            values.isKidsSafe = stored->isKidsSafe;
            values.genres = stored->genres;
        }
    }
    if (row.cleanedName.isPresent())
        indexed.cleanedName = row.cleanedName.value();
    indexed.searchName = optionalOf(row.searchName);
    indexed.liveGroupKey = optionalOf(row.liveGroupKey);
    indexed.year = optionalOf(row.year);
    indexed.quality = row.quality.isPresent() ? row.quality.value() : QString(QLatin1String(""));
    indexed.sourceOrder = row.sourceOrder.isPresent() ? row.sourceOrder.value() : 0;
    indexed.tvgId = optionalOf(row.tvgId);
    indexed.addedAt = secondsOf(row.addedAt);
    return values;
}

void bindRow(SqlBinder& bind, const RowValues& values, qint64 stamp) {
    const LocalChannelsCompanion& row = *values.row;
    const auto text = [&bind](const FieldValue<QString>& field) {
        field.isPresent() ? bind.text(field.value()) : bind.null();
    };
    bind.text(values.id);
    text(row.sourceId);
    text(row.sourceLocalRef);
    bind.integer(optionalOf(row.xtreamId));
    text(row.type);
    text(row.rawName);
    bind.text(values.indexed.cleanedName);
    bind.text(values.indexed.searchName);
    bind.text(values.indexed.liveGroupKey);
    bind.integer(values.indexed.year);
    bind.text(values.indexed.quality);
    bind.text(optionalOf(row.sourcePosterUrl));
    bind.real(optionalOf(row.sourceRating));
    bind.integer(values.indexed.tmdbId);
    bind.integer(secondsOf(row.tmdbValidatedAt));
    bind.integer(values.indexed.sourceOrder);
    bind.text(values.indexed.tvgId);
    bind.text(optionalOf(row.streamUrl));
    bind.text(optionalOf(row.containerExtension));
    bind.integer(qint64(row.tvArchive.isPresent() && row.tvArchive.value() ? 1 : 0));
    bind.integer(row.tvArchiveDuration.isPresent() ? row.tvArchiveDuration.value() : qint64(0));
    bind.integer(values.indexed.addedAt);
    bind.integer(stamp);
    bind.integer(row.updatedAt.isPresent() ? row.updatedAt.value().toSecsSinceEpoch() : stamp);
    bind.integer(values.certificationAge);
    bind.integer(values.isKidsSafe);
    bind.text(values.genres);
}

// The write and read half of an apply, done in one pass on the database
// thread; the deletes follow through the typed layer.
struct UpsertOutcome {
    int inserted = 0;
    int updated = 0;
    QHash<QString, QString> idRemap;
    // Each written or kept row's listing position by its table id; of a key
    // given twice, the later row's, as the later write leaves it.
    QHash<QString, qint64> sourceOrders;
    QStringList wipeGuarded;
    std::vector<std::pair<QString, QStringList>> deletePlan;
    // The ids of the rows the plan deletes, whose category links go with them.
    QStringList deletedIds;
    qsizetype storedCount = 0;
    qint64 selectMs = 0;
    qint64 upsertMs = 0;
    // Rows written by the full upsert (new, changed in an indexed column, or
    // given more than once) and by the light one.
    int fullRows = 0;
    int lightRows = 0;
    int unchangedRows = 0;
    bool indexesRebuilt = false;
};

// Writes rows of one kind (full or light upsert) 40 to a statement, as they
// come, so no more than a statement's rows wait in memory.
class UpsertWriter {
public:
    UpsertWriter(SqliteConnection& connection, const QString& tail, qint64 stamp)
        : m_connection(connection), m_statement(kUpsertHead, kUpsertColumns, tail), m_stamp(stamp) {
        m_pending.reserve(kUpsertChunk);
    }

    void add(RowValues values) {
        m_pending.push_back(std::move(values));
        if (m_pending.size() == size_t(kUpsertChunk))
            flush();
    }
    void flush() {
        m_statement.write(
            m_connection, qsizetype(m_pending.size()), kUpsertChunk,
            [this](SqlBinder& bind, qsizetype row) { bindRow(bind, m_pending[size_t(row)], m_stamp); });
        m_pending.clear();
    }

private:
    SqliteConnection& m_connection;
    MultiRowStatement m_statement;
    qint64 m_stamp;
    std::vector<RowValues> m_pending;
};

// A row's key as the catalogue orders it: type and reference as UTF-8 bytes
// (SQLite's binary order), joined by a NUL that no type contains. Short keys
// fit the string itself, so most cost no allocation.
std::string keyBytes(std::string_view type, std::string_view ref) {
    std::string key;
    key.reserve(type.size() + 1 + ref.size());
    key.append(type);
    key.push_back('\0');
    key.append(ref);
    return key;
}

std::string keyBytes(const QString& type, const QString& ref) {
    const QByteArray t = type.toUtf8();
    const QByteArray r = ref.toUtf8();
    return keyBytes(std::string_view(t.constData(), size_t(t.size())),
                    std::string_view(r.constData(), size_t(r.size())));
}

// Stored rows are read in key order and matched against the incoming rows
// sorted the same way: one pass over both, no table of all keys.
const QString kStoredSelect = QStringLiteral(
    "SELECT type, source_local_ref, id, tmdb_id, tmdb_certification_age, tmdb_is_kids_safe, tmdb_genres, "
    "cleaned_name, search_name, live_group_key, year, quality, source_order, tvg_id, added_at, "
    "xtream_id, raw_name, source_poster_url, source_rating, tmdb_validated_at, stream_url, "
    "container_extension, "
    "tv_archive, tv_archive_duration "
    "FROM local_channels WHERE source_id = ? ORDER BY type, source_local_ref");

// Whether a text the row would bind (none: NULL) equals the stored one,
// compared without copying the stored bytes.
bool sameText(const std::optional<QString>& incoming, const SqlCursor& row, int column) {
    if (!incoming || row.isNull(column))
        return !incoming && row.isNull(column);
    const std::string_view stored = row.utf8(column);
    return QAnyStringView::equal(*incoming, QUtf8StringView(stored.data(), qsizetype(stored.size())));
}

// The stored row of one kStoredSelect result.
StoredRow storedRowOf(const SqlCursor& row) {
    StoredRow stored;
    stored.id = row.text(2);
    stored.certificationAge = row.optionalInteger(4);
    stored.isKidsSafe = row.optionalInteger(5);
    stored.genres = row.optionalText(6);
    DecidedValues::Indexed& indexed = stored.indexed;
    indexed.tmdbId = row.optionalInteger(3);
    indexed.cleanedName = row.text(7);
    indexed.searchName = row.optionalText(8);
    indexed.liveGroupKey = row.optionalText(9);
    indexed.year = row.optionalInteger(10);
    indexed.quality = row.text(11);
    indexed.sourceOrder = row.integer(12);
    indexed.tvgId = row.optionalText(13);
    indexed.addedAt = row.optionalInteger(14);
    return stored;
}

// Whether the columns of kLightUpsertTail (but the write stamps and the TMDB
// classification, compared later) would come out as stored: then the row
// need not be sent at all. Compared without copying the stored values.
bool sameOtherColumns(const LocalChannelsCompanion& incoming, const SqlCursor& row) {
    const auto sameInteger = [&row](const std::optional<qint64>& value, int column) {
        return value == row.optionalInteger(column);
    };
    const std::optional<double> rating = optionalOf(incoming.sourceRating);
    const bool sameRating = rating ? !row.isNull(18) && row.real(18) == *rating : row.isNull(18);
    return sameInteger(optionalOf(incoming.xtreamId), 15) &&
           sameText(
               incoming.rawName.isPresent() ? std::optional<QString>(incoming.rawName.value()) : std::nullopt,
               row, 16) &&
           sameText(optionalOf(incoming.sourcePosterUrl), row, 17) && sameRating &&
           sameInteger(secondsOf(incoming.tmdbValidatedAt), 19) &&
           sameText(optionalOf(incoming.streamUrl), row, 20) &&
           sameText(optionalOf(incoming.containerExtension), row, 21) &&
           sameInteger(qint64(incoming.tvArchive.isPresent() && incoming.tvArchive.value() ? 1 : 0), 22) &&
           sameInteger(
               incoming.tvArchiveDuration.isPresent() ? incoming.tvArchiveDuration.value() : qint64(0), 23);
}

UpsertOutcome readAndUpsert(SqliteConnection& connection, const std::vector<LocalChannelsCompanion>& rows,
                            const QString& sourceId, bool skipDeletes, bool bulk, qint64 stamp) {
    UpsertOutcome outcome;
    if (bulk) {
        for (const QString& sql : channel_fts::dropTriggerSqls())
            connection.execute(sql);
    }

    // The incoming rows that have a key, in key order (list order among
    // equal keys); a key given more than once is marked repeated.
    std::vector<std::string> keys(rows.size());
    std::vector<uint32_t> sorted;
    sorted.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const LocalChannelsCompanion& row = rows[i];
        if (row.type.isPresent() && row.sourceLocalRef.isPresent()) {
            keys[i] = keyBytes(row.type.value(), row.sourceLocalRef.value());
            sorted.push_back(uint32_t(i));
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    std::vector<bool> repeated(rows.size(), false);
    qsizetype distinctKeys = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const bool sameAsPrevious = i > 0 && keys[sorted[i]] == keys[sorted[i - 1]];
        const bool sameAsNext = i + 1 < sorted.size() && keys[sorted[i]] == keys[sorted[i + 1]];
        repeated[sorted[i]] = sameAsPrevious || sameAsNext;
        if (!sameAsPrevious)
            ++distinctKeys;
    }

    QElapsedTimer watch;
    watch.start();
    std::vector<StoredRow> stored;
    stored.reserve(sorted.size());
    std::vector<int32_t> matches(rows.size(), -1);  // index into `stored`
    // Stored rows no incoming row names: (type, reference, id).
    std::vector<std::tuple<QString, QString, QString>> unmatched;
    qsizetype matchedKeys = 0;
    size_t next = 0;  // position in `sorted`
    connection.forEachRow(kStoredSelect, {sourceId}, [&](const SqlCursor& row) {
        if (row.isNull(0) || row.isNull(1))
            throw DbError(QStringLiteral("local_channels row without type or source_local_ref"));
        ++outcome.storedCount;
        const std::string key = keyBytes(row.utf8(0), row.utf8(1));
        while (next < sorted.size() && keys[sorted[next]] < key)
            ++next;
        if (next == sorted.size() || keys[sorted[next]] != key) {
            unmatched.emplace_back(row.text(0), row.text(1), row.text(2));
            return;
        }
        stored.push_back(storedRowOf(row));
        const bool single = next + 1 == sorted.size() || keys[sorted[next + 1]] != key;
        stored.back().otherColumnsSame = single && sameOtherColumns(rows[sorted[next]], row);
        ++matchedKeys;
        for (; next < sorted.size() && keys[sorted[next]] == key; ++next)
            matches[sorted[next]] = int32_t(stored.size() - 1);
    });
    outcome.selectMs = watch.elapsed();
    outcome.inserted = int(distinctKeys - matchedKeys);
    outcome.updated = static_cast<int>(rows.size()) - outcome.inserted;

    outcome.idRemap.reserve(static_cast<qsizetype>(rows.size()));
    outcome.sourceOrders.reserve(static_cast<qsizetype>(sorted.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const LocalChannelsCompanion& row = rows[i];
        if (row.id.isPresent() && row.type.isPresent() && row.sourceLocalRef.isPresent())
            outcome.idRemap.insert(row.id.value(),
                                   matches[i] >= 0 ? stored[size_t(matches[i])].id : row.id.value());
    }

    watch.restart();
    BulkIndexPause indexes(connection, QStringLiteral("local_channels"), bulk ? outcome.inserted : 0);

    UpsertWriter full(connection, kUpsertTail, stamp);
    UpsertWriter light(connection, kLightUpsertTail, stamp);
    for (size_t i = 0; i < rows.size(); ++i) {
        const StoredRow* match = matches[i] >= 0 ? &stored[size_t(matches[i])] : nullptr;
        RowValues values = valuesOf(rows[i], match);
        if (!keys[i].empty())
            outcome.sourceOrders.insert(values.id, values.indexed.sourceOrder);
        // A row that leaves every indexed or searched column as stored goes
        // through the light upsert. A key given twice is written in order by
        // the full upsert: the later row must see the earlier one's values,
        // not the stored ones.
        if (match && !repeated[i] && values.indexed == match->indexed) {
            // A row that comes out exactly as stored (but for its write
            // stamps) is not sent at all.
            if (match->otherColumnsSame && values.certificationAge == match->certificationAge &&
                values.isKidsSafe == match->isKidsSafe && values.genres == match->genres) {
                ++outcome.unchangedRows;
                continue;
            }
            light.add(std::move(values));
            ++outcome.lightRows;
        } else {
            full.add(std::move(values));
            ++outcome.fullRows;
        }
    }
    full.flush();
    light.flush();
    outcome.indexesRebuilt = indexes.isActive();
    indexes.restore();
    outcome.upsertMs = watch.elapsed();

    if (!skipDeletes) {
        QHash<QString, int> incomingPerType;
        for (const LocalChannelsCompanion& row : rows) {
            if (row.type.isPresent())
                ++incomingPerType[row.type.value()];
        }
        QHash<QString, size_t> planIndex;
        for (const auto& [type, ref, id] : unmatched) {
            if (incomingPerType.value(type) == 0) {
                if (!outcome.wipeGuarded.contains(type))
                    outcome.wipeGuarded << type;
                continue;
            }
            auto it = planIndex.find(type);
            if (it == planIndex.end()) {
                it = planIndex.insert(type, outcome.deletePlan.size());
                outcome.deletePlan.emplace_back(type, QStringList());
            }
            outcome.deletePlan[*it].second << ref;
            outcome.deletedIds << id;
        }
    }
    return outcome;
}

QString rateText(qsizetype rows, qint64 ms) {
    if (ms < 1)
        return QStringLiteral("∞");
    return QString::number(std::llround(static_cast<double>(rows) * 1000.0 / static_cast<double>(ms)));
}

LocalChannelsCompanion tmdbAssignment(const TmdbResolveHit& hit, const QDateTime& now, bool withId) {
    LocalChannelsCompanion values;
    if (withId)
        values.tmdbId = std::optional<qint64>(hit.tmdbId);
    values.tmdbValidatedAt = std::optional<QDateTime>(now);
    values.tmdbCertificationAge = hit.certificationAge;
    values.tmdbIsKidsSafe = hit.isKidsSafe;
    values.tmdbGenres = hit.genres;
    values.updatedAt = now;
    return values;
}

// References grouped by TMDB id in order of first appearance, each group
// with the first hit of its id.
std::vector<std::pair<TmdbResolveHit, QStringList>> groupByTmdbId(const TmdbHits& hits) {
    std::vector<std::pair<TmdbResolveHit, QStringList>> groups;
    QHash<qint64, size_t> index;
    for (const auto& [ref, hit] : hits) {
        auto it = index.find(hit.tmdbId);
        if (it == index.end()) {
            it = index.insert(hit.tmdbId, groups.size());
            groups.emplace_back(hit, QStringList());
        }
        groups[*it].second << ref;
    }
    return groups;
}

// Writes each group's hit to its references, 500 per statement; result: the
// summed affected-row counts.
QCoro::Task<qint64> writeTmdbGroups(const DbExecutor& db, const LocalChannelsTable& table, QString sourceId,
                                    QString type, std::vector<std::pair<TmdbResolveHit, QStringList>> groups,
                                    QDateTime now, bool withId, bool onlyWithoutId) {
    qint64 total = 0;
    for (const auto& [hit, refs] : groups) {
        const LocalChannelsCompanion values = tmdbAssignment(hit, now, withId);
        for (qsizetype start = 0; start < refs.size(); start += kIdChunk) {
            const QStringList chunk = refs.mid(start, kIdChunk);
            QString where = QStringLiteral("source_id = ? AND type = ? ");
            if (onlyWithoutId)
                where += QStringLiteral("AND tmdb_id IS NULL ");
            where += QStringLiteral("AND source_local_ref IN (%1)").arg(placeholders(chunk.size()));
            SqlArgs args{sourceId, type};
            for (const QString& ref : chunk)
                args << ref;
            auto task = db.update(table, values, where, args);
            total += co_await task;
        }
    }
    co_return total;
}

}  // namespace

QCoro::Task<DiffStats> LocalChannelRepository::diffApply(std::vector<LocalChannelsCompanion> rows,
                                                         QString sourceId, bool skipDeletes,
                                                         const DbExecutor* executor) const {
    auto incoming = std::make_shared<const std::vector<LocalChannelsCompanion>>(std::move(rows));
    const bool bulk = incoming->size() > static_cast<size_t>(kFtsBulkThreshold);
    const qint64 stamp = m_clock->nowMs() / 1000;
    AppDatabase* database = m_database.get();

    std::function<QCoro::Task<DiffStats>(const DbExecutor&)> body =
        [incoming, sourceId, skipDeletes, bulk, stamp,
         database](const DbExecutor& db) -> QCoro::Task<DiffStats> {
        std::function<UpsertOutcome(SqliteConnection&)> work = [incoming, sourceId, skipDeletes, bulk,
                                                                stamp](SqliteConnection& connection) {
            return readAndUpsert(connection, *incoming, sourceId, skipDeletes, bulk, stamp);
        };
        auto upsertTask = db.runOnWriter<UpsertOutcome>(work);
        UpsertOutcome outcome = co_await upsertTask;
        diag("diffApply") << QStringLiteral("%1: SELECT existing %2 rows in %3ms")
                                 .arg(sourceId)
                                 .arg(outcome.storedCount)
                                 .arg(outcome.selectMs);
        diag("diffApply") << QStringLiteral("%1: upsert %2 rows in %3ms (%4 rows/s)")
                                 .arg(sourceId)
                                 .arg(incoming->size())
                                 .arg(outcome.upsertMs)
                                 .arg(rateText(static_cast<qsizetype>(incoming->size()), outcome.upsertMs));
        diag("diffApply") << QStringLiteral(
                                 "%1: %2 rows written in full, %3 with their indexed columns kept, %4 "
                                 "unchanged%5")
                                 .arg(sourceId)
                                 .arg(outcome.fullRows)
                                 .arg(outcome.lightRows)
                                 .arg(outcome.unchangedRows)
                                 .arg(outcome.indexesRebuilt ? QStringLiteral(", indexes rebuilt")
                                                             : QString());

        QElapsedTimer watch;
        watch.start();
        qint64 deleted = 0;
        for (const auto& [type, refs] : outcome.deletePlan) {
            for (qsizetype start = 0; start < refs.size(); start += kIdChunk) {
                const QStringList chunk = refs.mid(start, kIdChunk);
                SqlArgs args{sourceId, type};
                for (const QString& ref : chunk)
                    args << ref;
                auto task =
                    db.deleteWhere(database->localChannels(),
                                   QStringLiteral("source_id = ? AND type = ? AND source_local_ref IN (%1)")
                                       .arg(placeholders(chunk.size())),
                                   args);
                deleted += co_await task;
            }
        }
        // A deleted channel's category links go with it, or they would point
        // at nothing and outlive every later sync of the source.
        for (qsizetype start = 0; start < outcome.deletedIds.size(); start += kIdChunk) {
            const QStringList chunk = outcome.deletedIds.mid(start, kIdChunk);
            SqlArgs args;
            for (const QString& id : chunk)
                args << id;
            auto task =
                db.deleteWhere(database->localChannelCategories(),
                               QStringLiteral("channel_id IN (%1)").arg(placeholders(chunk.size())), args);
            co_await task;
        }
        diag("diffApply")
            << QStringLiteral("%1: delete %2 rows in %3ms").arg(sourceId).arg(deleted).arg(watch.elapsed());

        if (bulk) {
            watch.restart();
            // Rows that kept their id and search key (the light upserts) left
            // the full-text index right; anything else rebuilds it.
            const bool rebuildIndex = outcome.fullRows > 0 || deleted > 0;
            std::function<void(SqliteConnection&)> rebuild = [rebuildIndex](SqliteConnection& connection) {
                if (rebuildIndex) {
                    connection.execute(QStringLiteral("DELETE FROM local_channels_fts"));
                    connection.execute(channel_fts::fillSql());
                }
                for (const QString& sql : channel_fts::triggerSqls())
                    connection.execute(sql);
            };
            auto rebuildTask = db.runOnWriter<void>(rebuild);
            co_await rebuildTask;
            diag("diffApply") << QStringLiteral("%1: FTS5 %2 in %3ms")
                                     .arg(sourceId,
                                          rebuildIndex ? QStringLiteral("rebuild") : QStringLiteral("kept"))
                                     .arg(watch.elapsed());
        }
        co_return DiffStats(outcome.inserted, outcome.updated, static_cast<int>(deleted),
                            std::move(outcome.wipeGuarded), std::move(outcome.idRemap),
                            std::move(outcome.sourceOrders));
    };
    if (executor) {
        auto inside = body(*executor);
        co_return co_await inside;
    }
    std::function<QCoro::Task<DiffStats>(DbExecutor&)> own = [body](DbExecutor& db) { return body(db); };
    auto task = m_database->transaction<DiffStats>(own);
    co_return co_await task;
}

QCoro::Task<std::vector<NullTmdbChannelRow>> LocalChannelRepository::nullTmdbChannels(
    QString sourceId) const {
    auto task = m_database->select(
        QStringLiteral(
            "SELECT source_local_ref, cleaned_name, type, year FROM local_channels WHERE source_id = ? "
            "AND tmdb_id IS NULL AND type IN ('movie', 'series')"),
        {sourceId});
    const SqlRows rows = co_await task;
    std::vector<NullTmdbChannelRow> result;
    result.reserve(rows.size());
    for (const SqlRow& row : rows) {
        result.push_back(NullTmdbChannelRow{
            row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
            row.at(3).isNull() ? std::nullopt : std::optional<qint64>(row.at(3).toLongLong())});
    }
    co_return result;
}

QCoro::Task<std::vector<ValidatableTmdbChannelRow>> LocalChannelRepository::staleValidatedTmdbChannels(
    QString sourceId) const {
    const qint64 cutoff = m_clock->nowSeconds() - kRevalidateAfterSeconds;
    auto task = m_database->select(
        QStringLiteral("SELECT source_local_ref, cleaned_name, type, year, tmdb_id FROM local_channels WHERE "
                       "source_id = ? AND tmdb_id IS NOT NULL AND type IN ('movie', 'series') AND "
                       "(tmdb_validated_at IS NULL OR tmdb_validated_at < ?)"),
        {sourceId, cutoff});
    const SqlRows rows = co_await task;
    std::vector<ValidatableTmdbChannelRow> result;
    result.reserve(rows.size());
    for (const SqlRow& row : rows) {
        result.push_back(ValidatableTmdbChannelRow{
            row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
            row.at(3).isNull() ? std::nullopt : std::optional<qint64>(row.at(3).toLongLong()),
            row.at(4).toLongLong()});
    }
    co_return result;
}

QCoro::Task<int> LocalChannelRepository::applyTmdbMatches(QString sourceId, TmdbHits hits,
                                                          QString type) const {
    if (hits.empty())
        co_return 0;
    auto groups = groupByTmdbId(hits);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    AppDatabase* database = m_database.get();
    std::function<QCoro::Task<qint64>(DbExecutor&)> body = [=](DbExecutor& db) -> QCoro::Task<qint64> {
        auto task = writeTmdbGroups(db, database->localChannels(), sourceId, type, groups, now, true, true);
        co_return co_await task;
    };
    auto task = m_database->transaction<qint64>(body);
    const qint64 changed = co_await task;
    co_return static_cast<int>(changed);
}

QCoro::Task<int> LocalChannelRepository::applyTmdbCorrections(QString sourceId, TmdbHits confirmations,
                                                              TmdbHits corrections, QString type) const {
    if (confirmations.empty() && corrections.empty())
        co_return 0;
    auto correctionGroups = groupByTmdbId(corrections);
    auto confirmationGroups = groupByTmdbId(confirmations);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    AppDatabase* database = m_database.get();
    std::function<QCoro::Task<qint64>(DbExecutor&)> body = [=](DbExecutor& db) -> QCoro::Task<qint64> {
        auto correct = writeTmdbGroups(db, database->localChannels(), sourceId, type, correctionGroups, now,
                                       true, false);
        const qint64 corrected = co_await correct;
        auto confirm = writeTmdbGroups(db, database->localChannels(), sourceId, type, confirmationGroups, now,
                                       false, false);
        co_await confirm;
        co_return corrected;
    };
    auto task = m_database->transaction<qint64>(body);
    const qint64 corrected = co_await task;
    co_return static_cast<int>(corrected);
}

QCoro::Task<std::optional<qint64>> LocalChannelRepository::resolveTmdbForContent(LocalChannel row) const {
    if (row.tmdbId.has_value())
        co_return row.tmdbId;
    QString sql = QStringLiteral(
        "SELECT tmdb_id FROM local_channels WHERE type = ? AND cleaned_name = ? AND tmdb_id IS NOT NULL "
        "AND ");
    SqlArgs args{row.type, row.cleanedName};
    if (row.year.has_value()) {
        sql += QStringLiteral("year = ?");
        args << *row.year;
    } else {
        sql += QStringLiteral("year IS NULL");
    }
    sql += QStringLiteral(" LIMIT 1");
    auto task = m_database->select(sql, args);
    const SqlRows rows = co_await task;
    if (rows.empty() || rows.front().at(0).isNull())
        co_return std::nullopt;
    co_return rows.front().at(0).toLongLong();
}

}  // namespace tavix
