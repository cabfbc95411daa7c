#include "tavix_image_cache_manager.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <algorithm>
#include <vector>

#include "core/config/app_config.h"

namespace tavix {

TavixImageDiskCache::TavixImageDiskCache(const QString& directory, QObject* parent)
    : QNetworkDiskCache(parent) {
    setCacheDirectory(directory);
    // The file count is the binding limit; the size cap only guards against huge images.
    setMaximumCacheSize(qint64(400) * 1024 * 1024);
}

QIODevice* TavixImageDiskCache::prepare(const QNetworkCacheMetaData& metaData) {
    // Images do not change under their address: keep them for the stale period
    // even when the server asks for less (or for no caching at all).
    QNetworkCacheMetaData kept = metaData;
    kept.setSaveToDisk(true);
    kept.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(kStalePeriodSeconds));
    QNetworkCacheMetaData::AttributesMap attributes = kept.attributes();
    attributes.insert(QNetworkRequest::HttpStatusCodeAttribute, 200);
    kept.setAttributes(attributes);
    return QNetworkDiskCache::prepare(kept);
}

qint64 TavixImageDiskCache::expire() {
    qint64 size = QNetworkDiskCache::expire();
    struct Entry {
        QString path;
        QDateTime used;
    };
    std::vector<Entry> files;
    QDirIterator it(cacheDirectory(), {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.push_back({path, QFileInfo(path).lastModified()});
    }
    if (files.size() <= static_cast<size_t>(kMaxFiles))
        return size;
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    const size_t excess = files.size() - kMaxFiles;
    for (size_t i = 0; i < excess; ++i) {
        const QFileInfo info(files[i].path);
        size -= info.size();
        QFile::remove(files[i].path);
    }
    return size;
}

TavixImageCacheManager::TavixImageCacheManager(QString directory) : m_directory(std::move(directory)) {}

QNetworkAccessManager* TavixImageCacheManager::create(QObject* parent) {
    auto* manager = new QNetworkAccessManager(parent);
    manager->setCache(new TavixImageDiskCache(m_directory, manager));
    return manager;
}

QString TavixImageCacheManager::defaultDirectory() {
    return QDir(AppConfig::load().dataDir).filePath(QString::fromLatin1(TavixImageDiskCache::kCacheKey));
}

void TavixImageCacheManager::installOn(QQmlEngine* engine) {
    if (!engine || engine->networkAccessManagerFactory())
        return;
    static TavixImageCacheManager shared(defaultDirectory());
    engine->setNetworkAccessManagerFactory(&shared);
}

}  // namespace tavix
