#include "data/local/sql/database_connection.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <mutex>

#include "base/storage/private_files.h"
#include "data/local/sql/db_error.h"

namespace tavix {

namespace {
// SQLite's temporary files go to the platform's temporary folder; set once per
// process, before any connection opens.
void setTemporaryDirectoryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QByteArray folder = QDir::tempPath().toUtf8();
        sqlite3_temp_directory = sqlite3_mprintf("%s", folder.constData());
    });
}
}  // namespace

DatabaseConnection::DatabaseConnection(QString path, Prepare prepareWriter, Prepare prepareReader)
    : m_path(std::move(path)),
      m_prepareWriter(std::move(prepareWriter)),
      m_prepareReader(std::move(prepareReader)),
      m_writerOpenedFuture(m_writerOpened.get_future().share()) {
    for (auto& reader : m_readers)
        reader = std::make_unique<DatabaseReader>([this](SqliteConnection& opening) { openReader(opening); });
}

DatabaseConnection::~DatabaseConnection() = default;

SqliteConnection& DatabaseConnection::writer() {
    return m_writer.get([this](SqliteConnection& opening) {
        try {
            setTemporaryDirectoryOnce();
            const QString folder = QFileInfo(m_path).absolutePath();
            if (!private_files::ensureFolder(folder, private_files::Existing::Keep))
                throw DbError(QStringLiteral("Cannot create the folder of the catalogue database"));
            opening.open(m_path);
            // SQLite gives its journal, WAL and shared-memory files the mode
            // of the database file, which it creates as the umask says. Files
            // of an earlier run are tightened too.
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                private_files::restrictFile(m_path + QLatin1String(suffix));
            m_prepareWriter(opening);
            m_writerOpened.set_value();
        } catch (...) {
            m_writerOpened.set_exception(std::current_exception());
            throw;
        }
    });
}

void DatabaseConnection::openReader(SqliteConnection& reader) {
    // The file must exist and be migrated before a reader may look at it.
    // When the writer is already open nothing is queued, so a running
    // transaction never delays the reader.
    if (m_writerOpenedFuture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        m_writerThread.post([this] {
            try {
                writer();
            } catch (...) {
                // The reader below receives the same failure.
            }
        });
    }
    m_writerOpenedFuture.get();
    reader.open(m_path, true);
    m_prepareReader(reader);
}

DatabaseReader& DatabaseConnection::leastBusyReader() {
    DatabaseReader* chosen = m_readers.front().get();
    for (const auto& reader : m_readers) {
        if (reader->pendingReads() < chosen->pendingReads())
            chosen = reader.get();
    }
    return *chosen;
}

QFuture<void> DatabaseConnection::closeWriter() {
    return m_writerThread.submit<void>([this] {
        // A reader waiting for the first open must not wait forever.
        if (!m_writer.tried())
            m_writerOpened.set_exception(std::make_exception_ptr(LazyConnection::closedError()));
        m_writer.close();
    });
}

QFuture<void> DatabaseConnection::closeReader() {
    QList<QFuture<void>> closing;
    for (const auto& reader : m_readers)
        closing.append(reader->close());
    return QtFuture::whenAll(closing.begin(), closing.end()).then([](const QList<QFuture<void>>&) {});
}

}  // namespace tavix
