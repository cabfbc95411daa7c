/*
 * Builds the SQL texts that create, fill, maintain and drop the full-text index; the caller runs
 * them. An entry shares its channel's rowid, which is how the triggers find the one to replace or
 * delete. The table has to exist before the fill or a firing trigger, and it must be empty for the
 * fill, whose plain INSERT fails on a rowid already present.
 */
#include "data/local/channel_fts.h"

namespace tavix::channel_fts {

QString createTableSql() {
    return QStringLiteral(
        "CREATE VIRTUAL TABLE IF NOT EXISTS local_channels_fts USING fts5(  channel_id UNINDEXED,  "
        "search_name,  kind,  tokenize='unicode61',  prefix='2 3 4')");
}

// A type "movie" gives "m", an empty type an empty key. This has to cut the same letter as
// typeKeySql, or search keys and stored keys would not meet.
QString typeKey(const QString& type) {
    return type.left(1);
}

namespace {

// typeKey in SQL, of the type column `column`.
QString typeKeySql(const QString& column) {
    return QStringLiteral("substr(%1, 1, 1)").arg(column);
}

// The entry of the channel row `row` ("new"), written over any entry of its rowid.
QString insertEntrySql(const QString& row) {
    return QStringLiteral(
               "INSERT OR REPLACE INTO local_channels_fts(rowid, channel_id, search_name, kind) VALUES "
               "(%1.rowid, %1.id, %1.search_name, %2);")
        .arg(row, typeKeySql(row + QStringLiteral(".type")));
}

}  // namespace

QString fillSql() {
    return QStringLiteral(
               "INSERT INTO local_channels_fts(rowid, channel_id, search_name, kind) SELECT rowid, id, "
               "search_name, %1 FROM local_channels WHERE search_name IS NOT NULL")
        .arg(typeKeySql(QStringLiteral("type")));
}

// The update trigger deletes by the old rowid first: an update can change the rowid, and INSERT OR
// REPLACE alone would then leave the former entry behind.
QStringList triggerSqls() {
    const QString insertNew = insertEntrySql(QStringLiteral("new"));
    return {
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS local_channels_fts_ai AFTER INSERT ON local_channels "
                       "BEGIN %1 END")
            .arg(insertNew),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS local_channels_fts_ad AFTER DELETE ON local_channels "
                       "BEGIN DELETE FROM local_channels_fts WHERE rowid = old.rowid; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS local_channels_fts_au AFTER UPDATE ON local_channels "
                       "BEGIN DELETE FROM local_channels_fts WHERE rowid = old.rowid; %1 END")
            .arg(insertNew),
    };
}

QStringList dropTriggerSqls() {
    return {
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_ai"),
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_ad"),
        QStringLiteral("DROP TRIGGER IF EXISTS local_channels_fts_au"),
    };
}

// The triggers go first; left without their table, they would make the next channel write fail.
QStringList dropSqls() {
    return dropTriggerSqls() << QStringLiteral("DROP TABLE IF EXISTS local_channels_fts");
}

}  // namespace tavix::channel_fts
