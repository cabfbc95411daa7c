/*
 * Keeps each stored answer as one compact JSON file. set() writes the full key into the file and
 * get() compares it, so the hashed file name alone is not relied on. Reading problems come back as
 * a miss and writing problems as false; only open() throws. There is no index in memory, so the
 * folder itself is the whole state.
 */
#include "core/api/cache/response_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <stdexcept>

#include "base/logging/console_log.h"
#include "base/storage/private_files.h"

namespace tavix {

ResponseStore::ResponseStore(QString folder) : m_folder(std::move(folder)) {}

void ResponseStore::open() {
    if (!private_files::ensureSubFolder(m_folder))
        throw std::runtime_error("cannot create the cache folder");
    private_files::restrictFilesIn(m_folder);
    // An existing folder may still refuse writes, so a small file is created and removed to find
    // out at start-up.
    QFile probe(QDir(m_folder).filePath(QStringLiteral(".probe")));
    if (!probe.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write in the cache folder");
    probe.close();
    probe.remove();
    get(QStringLiteral("__init_probe__"));
}

QString ResponseStore::fileFor(const QString& key) const {
    // The name is 64 hex digits plus the suffix, whatever the length or characters of the key.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash) + QLatin1String(kDataSuffix));
}

std::optional<StoredResponse> ResponseStore::get(const QString& key) const {
    QFile file(fileFor(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject json = document.object();
    // A hash collision or a damaged file reads as a miss.
    if (json.value(QLatin1String("key")).toString() != key)
        return std::nullopt;
    StoredResponse entry;
    entry.status = json.value(QLatin1String("status")).toInt();
    // JSON numbers are doubles, exact up to 2^53, far above present-day millisecond times of about
    // 1.8e12.
    entry.storedAtMs = static_cast<qint64>(json.value(QLatin1String("storedAt")).toDouble());
    for (const QJsonValue& header : json.value(QLatin1String("headers")).toArray()) {
        const QJsonArray pair = header.toArray();
        entry.headers.append({pair.at(0).toString().toUtf8(), pair.at(1).toString().toUtf8()});
    }
    // The body is kept as Base64 because a JSON string cannot hold arbitrary bytes.
    entry.body = QByteArray::fromBase64(json.value(QLatin1String("body")).toString().toLatin1());
    return entry;
}

bool ResponseStore::set(const QString& key, const StoredResponse& entry, const QString& displayPath) {
    // Counts the raw body and headers. The file grows larger, since Base64 turns 3 bytes into 4;
    // an entry of exactly 5242880 bytes is still stored.
    qint64 size = entry.body.size();
    for (const auto& [name, value] : entry.headers)
        size += name.size() + value.size();
    if (size > kMaxEntryBytes) {
        diag("CacheService") << "Skipping cache for" << displayPath + QLatin1Char(':') << size
                             << "bytes exceeds limit";
        return false;
    }
    QJsonArray headers;
    for (const auto& [name, value] : entry.headers)
        headers.append(QJsonArray{QString::fromUtf8(name), QString::fromUtf8(value)});
    const QJsonObject json{{QStringLiteral("key"), key},
                           {QStringLiteral("status"), entry.status},
                           {QStringLiteral("storedAt"), static_cast<double>(entry.storedAtMs)},
                           {QStringLiteral("headers"), headers},
                           {QStringLiteral("body"), QString::fromLatin1(entry.body.toBase64())}};
    // QSaveFile writes to a temporary file and renames it in commit(), so a reader finds the old
    // entry or the new one, not half of one. A failed write makes commit() return false and leaves
    // the old entry.
    QSaveFile file(fileFor(key));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before the reply is in it: a new file would follow the umask.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(QJsonDocument(json).toJson(QJsonDocument::Compact));
    return file.commit();
}

void ResponseStore::remove(const QString& key) {
    QFile::remove(fileFor(key));
}

// Only files with the data suffix go; the folder stays, so set() works on without another open().
void ResponseStore::clean() {
    QDir dir(m_folder);
    const auto files =
        dir.entryList({QStringLiteral("*") + QLatin1String(kDataSuffix)}, QDir::Files | QDir::Hidden);
    for (const QString& name : files)
        dir.remove(name);
}

}  // namespace tavix
