#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/api/http_request.h"

namespace tavix {

// One stored answer.
struct StoredResponse {
    int status = 0;
    HeaderList headers;
    QByteArray body;
    qint64 storedAtMs = 0;
};

// The response cache's files: one data file per request address in one
// folder, named by the SHA-256 of the address (so no address ever becomes a
// path). Entries larger than kMaxEntryBytes are not stored.
class ResponseStore {
public:
    static constexpr auto kDataSuffix = ".rcache";
    static constexpr qint64 kMaxEntryBytes = 5242880;

    explicit ResponseStore(QString folder);

    // Throws std::runtime_error when the folder cannot be created or used.
    void open();
    std::optional<StoredResponse> get(const QString& key) const;
    // False when the entry was too large or could not be written.
    bool set(const QString& key, const StoredResponse& entry, const QString& displayPath);
    void remove(const QString& key);
    // Removes every entry.
    void clean();

    const QString& folder() const { return m_folder; }

private:
    QString fileFor(const QString& key) const;

    QString m_folder;
};

}  // namespace tavix
