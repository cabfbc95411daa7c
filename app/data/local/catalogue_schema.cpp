#include "data/local/catalogue_schema.h"

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "data/local/channel_fts.h"
#include "data/local/repositories/channel_query_support.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

namespace {

const QString kChannels = QStringLiteral("local_channels");

const char* const kFtsStorageTables[] = {
    "local_channels_fts_data",   "local_channels_fts_idx",     "local_channels_fts_docsize",
    "local_channels_fts_config", "local_channels_fts_content",
};

struct NamedIndex {
    const char* name;
    const char* sql;
};

const NamedIndex kQueryIndexes[] = {
    // Category pages start from the links of one category.
    {"idx_channel_categories_category",
     "CREATE INDEX IF NOT EXISTS idx_channel_categories_category ON local_channel_categories(category_id, "
     "channel_id)"},
    // The LIKE stage of the name search reads only rows without a search key.
    {"idx_channels_no_search_key",
     "CREATE INDEX IF NOT EXISTS idx_channels_no_search_key ON local_channels(source_id, type) WHERE "
     "search_name IS NULL"},
    // The grouped browse measures every title from these two alone (each
    // row is in exactly one of them), in group order.
    {"idx_channels_type_tmdb_browse",
     "CREATE INDEX IF NOT EXISTS idx_channels_type_tmdb_browse ON local_channels(type, tmdb_id, quality, "
     "added_at, source_id) WHERE tmdb_id IS NOT NULL"},
    {"idx_channels_type_name_browse",
     "CREATE INDEX IF NOT EXISTS idx_channels_type_name_browse ON local_channels(type, cleaned_name, year, "
     "quality, added_at, source_id, tmdb_id) WHERE tmdb_id IS NULL"},
};

const TableInfo& tableNamed(const QString& name) {
    for (const TableInfo* table : catalogueTables()) {
        if (table->name == name)
            return *table;
    }
    throw DbError(QStringLiteral("Unknown catalogue table %1").arg(name));
}

}  // namespace

void CatalogueSchema::run(const QString& sql) {
    m_connection.execute(sql);
}

int CatalogueSchema::storedVersion() {
    const SqlRows rows = m_connection.select(QStringLiteral("PRAGMA user_version"));
    return rows.empty() ? 0 : static_cast<int>(rows.front().at(0).toLongLong());
}

void CatalogueSchema::open() {
    // Checked before any setting is applied, so a newer app's file is left
    // exactly as it was.
    const int stored = storedVersion();
    if (stored > kSchemaVersion) {
        throw DbError(QStringLiteral("The catalogue database was written by a newer version of the app "
                                     "(schema version %1; this version knows %2). It was left unchanged.")
                          .arg(stored)
                          .arg(kSchemaVersion));
    }
    applyPragmas();
    // The reader opens after this: its name searches rank with it.
    channel_queries::registerSearchTermRank();
    if (stored == 0)
        create();
    else if (stored < kSchemaVersion)
        upgrade(stored, kSchemaVersion);
    createQueryIndexes(stored != 0);
    beforeOpen();
    if (stored != kSchemaVersion)
        run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

void CatalogueSchema::prepareReader(SqliteConnection& connection) {
    // Reads go through a bounded page cache, not a map of the file: walking
    // a week of guide over thousands of channels touched 128 MB of mapped
    // pages, all counted in the process's memory. The hottest pages stay in
    // this cache and the system's file cache holds the rest, so the reads
    // the screens make per key measure the same.
    connection.execute(QStringLiteral("PRAGMA cache_size = -16000"));
    connection.execute(QStringLiteral("PRAGMA mmap_size = 0"));
    connection.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

void CatalogueSchema::applyPragmas() {
    run(QStringLiteral("PRAGMA journal_mode = WAL"));
    run(QStringLiteral("PRAGMA synchronous = NORMAL"));
    run(QStringLiteral("PRAGMA cache_size = -32000"));
    // The writer reads through its page cache only: a bulk write that reads
    // back a whole source or guide would otherwise keep every page it
    // touched mapped, counted in the process's memory.
    run(QStringLiteral("PRAGMA mmap_size = 0"));
    run(QStringLiteral("PRAGMA temp_store = MEMORY"));
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
    run(QStringLiteral("PRAGMA recursive_triggers = ON"));
}

void CatalogueSchema::createTables() {
    for (const TableInfo* table : catalogueTables())
        run(table->createSql());
}

void CatalogueSchema::create() {
    // Before any table exists, so the new file uses incremental auto-vacuum.
    run(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
    // Switching to write-ahead logging has already written the file header,
    // and SQLite then takes a new auto-vacuum mode only through VACUUM (on a
    // file without tables, at no cost).
    const SqlRows mode = m_connection.select(QStringLiteral("PRAGMA auto_vacuum"));
    if (mode.empty() || mode.front().at(0).toInt() != 2)
        run(QStringLiteral("VACUUM"));
    createTables();
    createV10Indexes();
    createV12Indexes();
    createV15Indexes();
    createFts5();
    createV22LinkOrder();
    createQueryIndexes(false);
    run(QStringLiteral("ANALYZE"));
}

void CatalogueSchema::upgrade(int from, int to) {
    Q_UNUSED(to);
    if (from < 10) {
        wipeLegacyTables();
        createTables();
        createV10Indexes();
        createV12Indexes();
        createV15Indexes();
        createFts5();
        createV22LinkOrder();
        run(QStringLiteral("ANALYZE"));
        return;
    }
    // Every test below uses the columns as they were before this upgrade.
    const QSet<QString> channelColumns = columnNames(kChannels);
    if (from < 11) {
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tv_archive"));
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tv_archive_duration"));
    }
    if (from < 12)
        createV12Indexes();
    if (from < 13)
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("container_extension"));
    if (from < 14)
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("search_name"));
    if (from < 15) {
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("live_group_key"));
        createV15Indexes();
    }
    if (from < 18) {
        const QString syncStates = QStringLiteral("local_source_sync_states");
        addColumnIfMissing(columnNames(syncStates), syncStates, QStringLiteral("supports_hls"));
    }
    if (from < 19) {
        dropFts5();
        rebuildChannels();
        createV10ChannelIndexes();
        createV12Indexes();
        createV15Indexes();
    }
    if (from == 19)
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tmdb_validated_at"));
    if (from == 19 || from == 20) {
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tmdb_certification_age"));
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tmdb_is_kids_safe"));
        addColumnIfMissing(channelColumns, kChannels, QStringLiteral("tmdb_genres"));
    }
    if (from < 22) {
        createV22LinkOrder();
        run(QStringLiteral("ANALYZE local_channel_categories"));
    }
    // The full-text index gained the channel's type key: made again from the
    // channels (the files before 17 have none yet).
    if (from < 23) {
        dropFts5();
        createFts5();
    }
}

void CatalogueSchema::beforeOpen() {
    try {
        const SqlRows rows = m_connection.select(QStringLiteral("PRAGMA journal_mode"));
        const QString mode =
            rows.empty() ? QString() : rows.front().value(QStringLiteral("journal_mode")).toString();
        if (!mode.isEmpty() && mode.toLower() != QLatin1String("wal"))
            diag("db") << "WAL not applied, journal_mode=" + mode + " (VFS unsupported?)";
    } catch (const std::exception& error) {
        diag("db") << "journal_mode read failed: " + redactSecrets(QString::fromUtf8(error.what()));
    }
    run(QStringLiteral("PRAGMA foreign_keys = ON"));
}

QSet<QString> CatalogueSchema::columnNames(const QString& table) {
    // PRAGMA arguments cannot be bound; the name is one of our own tables.
    const TableInfo& known = tableNamed(table);
    QSet<QString> names;
    for (const SqlRow& row : m_connection.select(QStringLiteral("PRAGMA table_info(%1)").arg(known.name)))
        names.insert(row.value(QStringLiteral("name")).toString());
    return names;
}

void CatalogueSchema::addColumnIfMissing(const QSet<QString>& existing, const QString& table,
                                         const QString& column) {
    if (existing.contains(column))
        return;
    const TableInfo& info = tableNamed(table);
    const ColumnInfo* definition = info.column(column);
    if (!definition)
        throw DbError(QStringLiteral("Unknown column %1 of %2").arg(column, table));
    run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(info.name, definition->definition()));
}

void CatalogueSchema::wipeLegacyTables() {
    run(QStringLiteral("DROP TABLE IF EXISTS local_channels_fts"));
    for (const char* table : kFtsStorageTables)
        run(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(table));
    for (const char* table : {"local_tmdb_metadata_cache", "local_tmdb_metadata_cache_v5",
                              "local_source_migration_states", "local_channel_categories", "local_categories",
                              "local_epg_programs", "local_channels", "local_account_state"})
        run(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(table));
    for (const char* trigger : {"local_channels_ai", "local_channels_ad", "local_channels_au",
                                "local_tmdb_cache_aiu", "local_tmdb_cache_au", "local_tmdb_cache_ad"})
        run(QStringLiteral("DROP TRIGGER IF EXISTS ") + QString::fromLatin1(trigger));
}

void CatalogueSchema::createV10ChannelIndexes() {
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_channels_source_type_order ON "
                       "local_channels(source_id, type, source_order)"));
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_channels_type_tmdb ON local_channels(type, tmdb_id) "
                       "WHERE tmdb_id IS NOT NULL"));
    run(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_channels_added_at ON local_channels(added_at DESC)"));
    run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_channels_tvg_id ON local_channels(tvg_id) WHERE tvg_id IS NOT NULL"));
}

void CatalogueSchema::createV10Indexes() {
    createV10ChannelIndexes();
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_categories_source_order ON "
                       "local_categories(source_id, type, display_order)"));
    run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_channel_categories_channel ON local_channel_categories(channel_id)"));
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_epg_source_tvg_start ON local_epg_programs(source_id, "
                       "tvg_id, start_time)"));
}

void CatalogueSchema::createV12Indexes() {
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_channels_type_cleaned_year ON local_channels(type, "
                       "cleaned_name, year)"));
}

void CatalogueSchema::createV15Indexes() {
    run(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_channels_live_group ON local_channels(source_id, "
                       "live_group_key) WHERE type = 'live'"));
}

void CatalogueSchema::createFts5() {
    run(channel_fts::createTableSql());
    run(channel_fts::fillSql());
    for (const QString& sql : channel_fts::triggerSqls())
        run(sql);
}

void CatalogueSchema::createV22LinkOrder() {
    const QString links = QStringLiteral("local_channel_categories");
    if (!columnNames(links).contains(QStringLiteral("source_order")))
        run(QStringLiteral("ALTER TABLE local_channel_categories ADD COLUMN source_order INTEGER"));
    // Every writer of links or channels keeps it right, whatever order they
    // come in: a link takes its channel's position, a channel hands a new
    // position to its links.
    run(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS local_channel_categories_order_ai AFTER INSERT ON "
        "local_channel_categories WHEN new.source_order IS NULL BEGIN UPDATE local_channel_categories SET "
        "source_order = (SELECT "
        "source_order FROM local_channels WHERE id = new.channel_id) WHERE rowid = new.rowid; END"));
    run(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS local_channels_link_order_ai AFTER INSERT ON local_channels BEGIN "
        "UPDATE local_channel_categories SET source_order = new.source_order WHERE channel_id = new.id AND "
        "source_order IS NOT new.source_order; END"));
    run(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS local_channels_link_order_au AFTER UPDATE OF id, source_order ON "
        "local_channels WHEN new.source_order IS NOT old.source_order OR new.id IS NOT old.id BEGIN UPDATE "
        "local_channel_categories SET source_order = new.source_order WHERE channel_id = new.id; END"));
    run(QStringLiteral(
        "UPDATE local_channel_categories SET source_order = (SELECT source_order FROM local_channels WHERE "
        "id = local_channel_categories.channel_id)"));
    run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idx_channel_categories_order ON local_channel_categories(category_id, "
        "source_order, channel_id)"));
}

void CatalogueSchema::createQueryIndexes(bool analyze) {
    for (const NamedIndex& index : kQueryIndexes) {
        const QString name = QString::fromLatin1(index.name);
        const SqlRows found = m_connection.select(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {name});
        if (!found.empty())
            continue;
        run(QString::fromLatin1(index.sql));
        // Without statistics the planner may pass the new index by.
        if (analyze)
            run(QStringLiteral("ANALYZE ") + name);
    }
}

void CatalogueSchema::dropFts5() {
    for (const QString& sql : channel_fts::dropSqls())
        run(sql);
    for (const char* table : kFtsStorageTables)
        run(QStringLiteral("DROP TABLE IF EXISTS ") + QString::fromLatin1(table));
}

void CatalogueSchema::rebuildChannels() {
    const TableInfo& table = localChannelsTable();
    const QString temporary = QStringLiteral("tmp_for_copy_local_channels");
    const QSet<QString> cleared{QStringLiteral("tmdb_validated_at"), QStringLiteral("tmdb_certification_age"),
                                QStringLiteral("tmdb_is_kids_safe"), QStringLiteral("tmdb_genres")};

    // Foreign-key enforcement cannot change inside a transaction.
    const SqlRows fk = m_connection.select(QStringLiteral("PRAGMA foreign_keys"));
    const bool foreignKeysWereOn = !fk.empty() && fk.front().at(0).toLongLong() != 0;
    if (foreignKeysWereOn)
        run(QStringLiteral("PRAGMA foreign_keys = OFF"));
    run(QStringLiteral("BEGIN"));
    try {
        const SqlRows dependents = m_connection.select(
            QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger', "
                "'view') AND sql IS NOT NULL"),
            {table.name});
        run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(temporary));
        run(table.createSqlNamed(temporary));
        const QSet<QString> old = columnNames(table.name);
        QStringList copied;
        for (const ColumnInfo& column : table.columns) {
            // A column the old table lacks keeps its default in the copy.
            if (!cleared.contains(column.name) && old.contains(column.name))
                copied.append(quoteIdentifier(column.name));
        }
        const QString list = copied.join(QStringLiteral(", "));
        run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                .arg(quoteIdentifier(temporary), list, table.name));
        run(QStringLiteral("DROP TABLE %1").arg(table.name));
        run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(temporary), table.name));
        for (const SqlRow& dependent : dependents)
            run(dependent.at(0).toString());
        run(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            run(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // The transaction may already have ended with the failure.
        }
        if (foreignKeysWereOn)
            run(QStringLiteral("PRAGMA foreign_keys = ON"));
        throw;
    }
    if (foreignKeysWereOn)
        run(QStringLiteral("PRAGMA foreign_keys = ON"));
}

}  // namespace tavix
