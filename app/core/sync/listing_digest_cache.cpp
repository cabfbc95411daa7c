#include "core/sync/listing_digest_cache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

#include "data/local/app_database.h"

namespace tavix {

namespace {

constexpr char kMagic[] = "TAVIXLD1";
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr auto kHash = ListingDigestCache::kHash;
// Files above this are not ours to read.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

void addSized(QCryptographicHash& hash, QByteArrayView bytes) {
    const quint64 size = quint64(bytes.size());
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(bytes);
}

// The listings are hashed on threads of their own. The digest is taken on a
// thread of the global pool, and the syncs of several sources take theirs at
// once: hashing on that pool too, with every one of its threads waiting for
// its hashes, nothing would be left to hash them (two cores, two syncs).
QThreadPool& hashingPool() {
    static QThreadPool pool;
    return pool;
}

// The program that wrote a record: a newer build may parse the same listing
// into other rows, so its records are not this build's.
QString buildTag() {
    static const QString tag = [] {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        return QStringLiteral(TAVIX_VERSION) + QLatin1Char('/') + QString::number(program.size()) +
               QLatin1Char('/') + QString::number(program.lastModified().toMSecsSinceEpoch());
    }();
    return tag;
}

// What besides the downloads shapes the rows.
void addContext(QCryptographicHash& hash, const QSet<QString>& hiddenCategoryIds, const QString& sourceId,
                int currentYear) {
    QStringList hidden(hiddenCategoryIds.cbegin(), hiddenCategoryIds.cend());
    std::sort(hidden.begin(), hidden.end());
    addSized(hash, QByteArray::number(hidden.size()));
    for (const QString& id : hidden)
        addSized(hash, id.toUtf8());
    addSized(hash, sourceId.toUtf8());
    addSized(hash, QByteArray::number(currentYear));
}

}  // namespace

QByteArray ListingDigestCache::listingDigest(const XtreamPayload& payload,
                                             const QSet<QString>& hiddenCategoryIds, const QString& sourceId,
                                             int currentYear) {
    // The listings are hashed side by side (three of them carry nearly all
    // the bytes); the digest covers each one's own digest and size.
    const QList<QByteArray> bodies{payload.vodCategories, payload.vodStreams,     payload.seriesCategories,
                                   payload.seriesList,    payload.liveCategories, payload.liveStreams};
    const QList<QByteArray> digests =
        QtConcurrent::blockingMapped(&hashingPool(), bodies, [](const QByteArray& body) {
            QCryptographicHash hash(kHash);
            addSized(hash, body);
            return hash.result();
        });
    QCryptographicHash hash(kHash);
    for (const QByteArray& digest : digests)
        addSized(hash, digest);
    addContext(hash, hiddenCategoryIds, sourceId, currentYear);
    return hash.result();
}

QByteArray ListingDigestCache::playlistDigest(const QByteArray& bytesDigest,
                                              const QSet<QString>& hiddenCategoryIds, const QString& sourceId,
                                              int currentYear) {
    QCryptographicHash hash(kHash);
    // Not six listings: a playlist's digest never equals a panel's.
    addSized(hash, QByteArrayLiteral("playlist"));
    addSized(hash, bytesDigest);
    addContext(hash, hiddenCategoryIds, sourceId, currentYear);
    return hash.result();
}

QString ListingDigestCache::pathOf(const QString& sourceId) const {
    const QByteArray name = QCryptographicHash::hash(sourceId.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(name.left(40)) + QStringLiteral(".digest"));
}

std::optional<ListingDigestRecord> ListingDigestCache::load(const QString& sourceId) const {
    QFile file(pathOf(sourceId));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const qsizetype hashSize = QCryptographicHash::hashLength(kHash);
    if (bytes.size() < kMagicSize + hashSize || !bytes.startsWith(QByteArrayView(kMagic, kMagicSize)))
        return std::nullopt;
    const QByteArrayView content(bytes.constData(), bytes.size() - hashSize);
    if (QCryptographicHash::hash(content, kHash) != bytes.right(hashSize))
        return std::nullopt;

    QDataStream in(content.sliced(kMagicSize).toByteArray());
    in.setVersion(QDataStream::Qt_6_4);
    quint32 format = 0;
    qint32 schema = 0;
    QString build;
    ListingDigestRecord record;
    bool hasProbe = false;
    QString probe;
    QByteArray push;
    in >> format >> schema >> build;
    if (in.status() != QDataStream::Ok || format != kFormat || schema != AppDatabase::kSchemaVersion ||
        build != buildTag())
        return std::nullopt;
    in >> record.sourceId >> record.listings >> record.catalogue >> record.items >> hasProbe >> probe >> push;
    if (in.status() != QDataStream::Ok || !in.atEnd() || record.sourceId != sourceId ||
        record.listings.size() != QCryptographicHash::hashLength(kHash) ||
        (!record.catalogue.isEmpty() && record.catalogue.size() != QCryptographicHash::hashLength(kHash)))
        return std::nullopt;
    if (hasProbe)
        record.catchupProbeStreamId = probe;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(push, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    record.pushItems = document.array();
    return record;
}

bool ListingDigestCache::store(const ListingDigestRecord& record) const {
    if (!QDir().mkpath(m_folder))
        return false;
    QByteArray content(kMagic, kMagicSize);
    {
        QDataStream out(&content, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_4);
        out << kFormat << qint32(AppDatabase::kSchemaVersion) << buildTag() << record.sourceId
            << record.listings << record.catalogue << record.items << record.catchupProbeStreamId.has_value()
            << record.catchupProbeStreamId.value_or(QString())
            << QJsonDocument(record.pushItems).toJson(QJsonDocument::Compact);
        if (out.status() != QDataStream::Ok)
            return false;
    }
    const QByteArray check = QCryptographicHash::hash(content, kHash);
    QSaveFile file(pathOf(record.sourceId));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    file.write(check);
    return file.commit();
}

void ListingDigestCache::remove(const QString& sourceId) const {
    QFile::remove(pathOf(sourceId));
}

}  // namespace tavix
