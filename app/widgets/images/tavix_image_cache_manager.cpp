#include "tavix_image_cache_manager.h"

#include <QDir>
#include <QQmlEngine>

#include "base/config/app_config.h"
#include "core/images/image_disk_cache.h"
#include "core/images/limited_network_access_manager.h"

namespace tavix {

TavixImageCacheManager::TavixImageCacheManager(QString directory) : m_directory(std::move(directory)) {}

QNetworkAccessManager* TavixImageCacheManager::create(QObject* parent) {
    auto* manager = new LimitedNetworkAccessManager(kParallelDownloads, parent);
    manager->setCache(new TavixImageDiskCache(m_directory, manager));
    return manager;
}

QString TavixImageCacheManager::defaultDirectory() {
    return QDir(AppConfig::dataFolder()).filePath(QString::fromLatin1(TavixImageDiskCache::kCacheKey));
}

void TavixImageCacheManager::installOn(QQmlEngine* engine) {
    if (!engine || engine->networkAccessManagerFactory())
        return;
    static TavixImageCacheManager shared(defaultDirectory());
    engine->setNetworkAccessManagerFactory(&shared);
}

}  // namespace tavix
