#pragma once

#include <QSet>
#include <QString>

namespace tavix {

class SqliteConnection;

// The catalogue's own schema work on the writer connection: per-connection
// settings, creation, the upgrade matrix up to version 23, the full-text index
// and its triggers. Runs on the database thread; each statement completes
// before the next; failures throw DbError.
class CatalogueSchema {
public:
    static constexpr int kSchemaVersion = 23;

    explicit CatalogueSchema(SqliteConnection& connection) : m_connection(connection) {}

    // The whole opening sequence of the writer: refuse a newer app's file,
    // settings, creation or upgrade, the before-open step, the version stamp.
    void open();
    // Settings of the read-only connection.
    static void prepareReader(SqliteConnection& connection);

    int storedVersion();
    void applyPragmas();
    void create();
    void upgrade(int from, int to);
    void beforeOpen();

    QSet<QString> columnNames(const QString& table);
    void wipeLegacyTables();
    void createTables();
    void createV10Indexes();
    void createV10ChannelIndexes();
    void createV12Indexes();
    void createV15Indexes();
    // The full-text index filled from the channels, with its triggers.
    void createFts5();
    // Each link carries its channel's listing position, kept by triggers, so
    // the first rows of a category are read from an index without ranking
    // all of them.
    void createV22LinkOrder();
    // The indexes the catalogue queries need beyond those of the versioned
    // schema. Created at every open when missing, so a file of any version
    // gets them without a version change; `analyze` measures the ones it
    // creates (a new file is measured as a whole).
    void createQueryIndexes(bool analyze);
    void dropFts5();
    // Rebuilds local_channels to its current definition, keeping every row
    // but the four TMDB classification columns.
    void rebuildChannels();

private:
    void run(const QString& sql);
    void addColumnIfMissing(const QSet<QString>& existing, const QString& table, const QString& column);

    SqliteConnection& m_connection;
};

}  // namespace tavix
