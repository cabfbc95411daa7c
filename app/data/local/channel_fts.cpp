#include "data/local/channel_fts.h"

namespace tavix::channel_fts {

QString createTableSql() {
    return QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS local_channels_fts USING fts5(  channel_id UNINDEXED,  "
        "search_name,  kind,  tokenize='unicode61',  prefix='2 3 4')");
}

QString typeKey(const QString& type) {
    return type.left(1);
}

QString fillSql() {
    return QStringLiteral(
        "INSERT INTO local_channels_fts(rowid, channel_id, search_name, kind) SELECT rowid, id, "
        "search_name, substr(type, 1, 1) FROM local_channels WHERE search_name IS NOT NULL");
}

QStringList triggerSqls() {
    return {
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS local_channels_fts_ai AFTER INSERT ON local_channels BEGIN "
            "INSERT OR REPLACE INTO local_channels_fts(rowid, channel_id, search_name, kind) VALUES "
            "(new.rowid, new.id, new.search_name, substr(new.type, 1, 1)); END"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS local_channels_fts_ad AFTER DELETE ON local_channels BEGIN "
            "DELETE FROM local_channels_fts WHERE rowid = old.rowid; END"),
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS local_channels_fts_au AFTER UPDATE ON local_channels BEGIN "
            "DELETE FROM local_channels_fts WHERE rowid = old.rowid; INSERT OR REPLACE INTO "
            "local_channels_fts(rowid, channel_id, search_name, kind) VALUES (new.rowid, new.id, "
            "new.search_name, substr(new.type, 1, 1)); END"),
    };
}

QStringList dropTriggerSqls() {
    return {
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_ai"),
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_ad"),
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_au"),
    };
}

QStringList dropSqls() {
    return dropTriggerSqls() << QStringLiteral("DROP TABLE IF EXISTS local_channels_fts");
}

}  // namespace tavix::channel_fts
