/*
 * Defines the catalogue's tables as TableInfo objects, from which the CREATE TABLE text, the
 * checks on writes and the column names in statements are derived. Small helpers build each
 * column, and wrappers such as withDefault add to a finished one, so they can be nested. Each
 * accessor builds its table on the first call and returns the same object from then on, which lets
 * catalogueTables() hand out plain pointers. Columns are NOT NULL unless kNull is passed.
 */
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

namespace {

ColumnInfo text(const char* name, const char* field, bool nullable = false) {
    // The values are positional and follow the field order of ColumnInfo, ending with default,
    // expression flag and check. Reordering that struct means changing these helpers too.
    return {QString::fromLatin1(name),
            QString::fromLatin1(field),
            QStringLiteral("TEXT"),
            nullable,
            {},
            false,
            {}};
}
ColumnInfo integer(const char* name, const char* field, bool nullable = false) {
    return {QString::fromLatin1(name),
            QString::fromLatin1(field),
            QStringLiteral("INTEGER"),
            nullable,
            {},
            false,
            {}};
}
ColumnInfo real(const char* name, const char* field, bool nullable = false) {
    return {QString::fromLatin1(name),
            QString::fromLatin1(field),
            QStringLiteral("REAL"),
            nullable,
            {},
            false,
            {}};
}
// Booleans are INTEGER 0 or 1, held to that by a column check.
ColumnInfo boolean(const char* name, const char* field, bool nullable = false) {
    ColumnInfo column = integer(name, field, nullable);
    // SQL lets a check pass when its result is NULL, so a nullable boolean can still hold NULL
    // besides 0 and 1.
    column.check = QStringLiteral("CHECK (%1 IN (0, 1))").arg(quoteIdentifier(column.name));
    return column;
}
ColumnInfo withDefault(ColumnInfo column, const char* literal) {
    // The literal goes into the SQL unchanged, so a text default must bring its own quotes: '' for
    // an empty string, 0 for a number.
    column.defaultValue = QString::fromLatin1(literal);
    return column;
}
// Insertion time as whole Unix seconds.
ColumnInfo withNowDefault(ColumnInfo column) {
    // strftime returns text, hence the cast to INTEGER. SQLite accepts an expression as a default
    // only in parentheses, which definition() adds because of the flag set below.
    column.defaultValue = QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)");
    column.defaultIsExpression = true;
    return column;
}

constexpr bool kNull = true;

}  // namespace

// Rows are keyed by id, while the UNIQUE constraint also allows a single row per source_id, type
// and source_local_ref, so those three columns can serve as an upsert target. An insert may omit
// quality, tv_archive, tv_archive_duration and both timestamps, as they have defaults. The
// timestamp defaults act on insertion only; an update has to assign updated_at itself to change it
// through this definition.
const TableInfo& localChannelsTable() {
    static const TableInfo table{
        QStringLiteral("local_channels"),
        {
            text("id", "id"),
            text("source_id", "sourceId"),
            text("source_local_ref", "sourceLocalRef"),
            integer("xtream_id", "xtreamId", kNull),
            text("type", "type"),
            text("raw_name", "rawName"),
            text("cleaned_name", "cleanedName"),
            text("search_name", "searchName", kNull),
            text("live_group_key", "liveGroupKey", kNull),
            integer("year", "year", kNull),
            withDefault(text("quality", "quality"), "''"),
            text("source_poster_url", "sourcePosterUrl", kNull),
            real("source_rating", "sourceRating", kNull),
            integer("tmdb_id", "tmdbId", kNull),
            integer("tmdb_validated_at", "tmdbValidatedAt", kNull),
            integer("source_order", "sourceOrder"),
            text("tvg_id", "tvgId", kNull),
            text("stream_url", "streamUrl", kNull),
            text("container_extension", "containerExtension", kNull),
            withDefault(boolean("tv_archive", "tvArchive"), "0"),
            withDefault(integer("tv_archive_duration", "tvArchiveDuration"), "0"),
            integer("added_at", "addedAt", kNull),
            integer("tmdb_certification_age", "tmdbCertificationAge", kNull),
            boolean("tmdb_is_kids_safe", "tmdbIsKidsSafe", kNull),
            text("tmdb_genres", "tmdbGenres", kNull),
            withNowDefault(integer("created_at", "createdAt")),
            withNowDefault(integer("updated_at", "updatedAt")),
        },
        {QStringLiteral("id")},
        {QStringLiteral("UNIQUE (source_id, type, source_local_ref)")},
    };
    return table;
}

// The key is id alone: nothing in this definition stops two categories of one source from sharing
// a name and type. display_order falls back to 0 when left out.
const TableInfo& localCategoriesTable() {
    static const TableInfo table{
        QStringLiteral("local_categories"),
        {
            text("id", "id"),
            text("source_id", "sourceId"),
            text("name", "name"),
            text("type", "type"),
            withDefault(integer("display_order", "displayOrder"), "0"),
        },
        {QStringLiteral("id")},
        {},
    };
    return table;
}

// Both columns form the key, so a channel can be in several categories but each pairing is stored
// once. Inserting an existing pair fails unless the insert mode or an upsert handles the conflict.
const TableInfo& localChannelCategoriesTable() {
    static const TableInfo table{
        QStringLiteral("local_channel_categories"),
        {text("channel_id", "channelId"), text("category_id", "categoryId")},
        {QStringLiteral("channel_id"), QStringLiteral("category_id")},
        {},
    };
    return table;
}

// Only id is unique, so two programmes with the same source_id, tvg_id and start_time are both
// kept when their ids differ. Just the description may be null.
const TableInfo& localEpgProgramsTable() {
    static const TableInfo table{
        QStringLiteral("local_epg_programs"),
        {
            text("id", "id"),
            text("source_id", "sourceId"),
            text("tvg_id", "tvgId"),
            text("title", "title"),
            text("description", "description", kNull),
            integer("start_time", "startTime"),
            integer("end_time", "endTime"),
        },
        {QStringLiteral("id")},
        {},
    };
    return table;
}

// The type is part of the key, so the same tmdb_id under two types keeps two payloads. An upsert
// with an empty target conflicts only when both columns match.
const TableInfo& localDetailCacheTable() {
    static const TableInfo table{
        QStringLiteral("local_detail_cache"),
        {
            integer("tmdb_id", "tmdbId"),
            text("type", "type"),
            text("payload_json", "payloadJson"),
            integer("fetched_at", "fetchedAt"),
        },
        {QStringLiteral("tmdb_id"), QStringLiteral("type")},
        {},
    };
    return table;
}

// One row per source. Everything but source_id may be null, so a row can be created before any
// sync result is known; supports_hls uses null as a third state beside 0 and 1.
const TableInfo& localSourceSyncStatesTable() {
    static const TableInfo table{
        QStringLiteral("local_source_sync_states"),
        {
            text("source_id", "sourceId"),
            integer("last_sync_at", "lastSyncAt", kNull),
            integer("last_sync_error_at", "lastSyncErrorAt", kNull),
            text("last_sync_error_msg", "lastSyncErrorMsg", kNull),
            integer("last_sync_duration_ms", "lastSyncDurationMs", kNull),
            integer("last_sync_items_count", "lastSyncItemsCount", kNull),
            boolean("supports_hls", "supportsHls", kNull),
        },
        {QStringLiteral("source_id")},
        {},
    };
    return table;
}

// The primary key and the check on id together limit the table to a single row. The default on id
// lets validateInsert accept an insert that leaves it out.
const TableInfo& localAccountStateTable() {
    static const TableInfo table{
        QStringLiteral("local_account_state"),
        {
            withDefault(integer("id", "id"), "1"),
            text("user_id", "userId", kNull),
            text("account_email", "accountEmail", kNull),
            integer("first_login_at", "firstLoginAt", kNull),
            integer("last_login_at", "lastLoginAt", kNull),
            integer("last_vacuum_at", "lastVacuumAt", kNull),
        },
        {QStringLiteral("id")},
        {QStringLiteral("CHECK (id = 1)")},
    };
    return table;
}

// The pointers refer to the static objects above and stay valid for as long as those do. A new
// table has to be added here by hand to be included in the list.
const std::vector<const TableInfo*>& catalogueTables() {
    static const std::vector<const TableInfo*> tables{
        &localChannelsTable(),     &localCategoriesTable(),  &localChannelCategoriesTable(),
        &localEpgProgramsTable(),  &localDetailCacheTable(), &localSourceSyncStatesTable(),
        &localAccountStateTable(),
    };
    return tables;
}

}  // namespace tavix
