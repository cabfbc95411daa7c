#include "core/images/image_cache_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/config/app_config.h"
#include "core/images/image_disk_cache.h"

namespace tavix {

ImageCacheStore::ImageCacheStore(QString directory, QObject* parent)
    : QObject(parent), m_directory(std::move(directory)) {}

ImageCacheStore& ImageCacheStore::shared() {
    static ImageCacheStore* store = [] {
        const QString key = QString::fromLatin1(TavixImageDiskCache::kCacheKey);
        // Only pictures, fetched again when needed: the data folder holds the
        // account's lasting files, not a cache.
        QDir(QDir(AppConfig::dataFolder()).filePath(key)).removeRecursively();
        return new ImageCacheStore(QDir(AppConfig::cacheFolder()).filePath(key));
    }();
    return *store;
}

TavixImageDiskCache* ImageCacheStore::createDiskCache(QObject* parent) {
    auto* cache = new TavixImageDiskCache(m_directory, parent);
    const QMutexLocker lock(&m_mutex);
    m_caches.removeAll(nullptr);
    m_caches.append(cache);
    return cache;
}

void ImageCacheStore::clear() {
    const QMutexLocker lock(&m_mutex);
    QDir folder(m_directory);
    for (const QString& entry : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = folder.filePath(entry);
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    // Then each cache forgets its entries and lays its folders out again; it
    // counts its files in memory, so this runs where the cache lives.
    m_caches.removeAll(nullptr);
    for (const QPointer<TavixImageDiskCache>& cache : std::as_const(m_caches))
        QMetaObject::invokeMethod(cache.data(), &QNetworkDiskCache::clear, Qt::QueuedConnection);
    Q_EMIT cleared();
}

}  // namespace tavix
