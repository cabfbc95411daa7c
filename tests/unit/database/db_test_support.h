#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "data/local/sql/sql_row.h"
#include "data/local/sql/sqlite_connection.h"
#include "wait_for.h"

namespace tavix::test {

// Direct access to a database file beside the code under test, for building
// fixtures and inspecting what the code wrote.
class RawFile {
public:
    explicit RawFile(const QString& path) { m_connection.open(path); }

    SqlRows select(const QString& sql, const SqlArgs& args = {}) { return m_connection.select(sql, args); }
    QVariant scalar(const QString& sql, const SqlArgs& args = {}) {
        const SqlRows rows = select(sql, args);
        return rows.empty() ? QVariant() : rows.front().at(0);
    }
    void run(const QStringList& statements) {
        for (const QString& sql : statements)
            m_connection.execute(sql);
    }
    void run(const QString& sql, const SqlArgs& args) { m_connection.execute(sql, args); }

private:
    SqliteConnection m_connection;
};

inline QString databasePath(const QTemporaryDir& folder) {
    return folder.filePath(QStringLiteral("tavix_local.sqlite"));
}

// Opens (and on first use creates and migrates) the database file now.
inline void openNow(AppDatabase& db) {
    test::waitFor(db.execute(QStringLiteral("SELECT 1")));
}

}  // namespace tavix::test
