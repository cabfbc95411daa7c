/*
 * Supplies the network access managers a QML engine asks for: each gets the parallel download
 * limit and a disk cache made by the one ImageCacheStore.
 */
#include "tavix_image_cache_manager.h"

#include <QQmlEngine>

#include "core/images/image_cache_store.h"
#include "core/images/image_disk_cache.h"
#include "core/images/limited_network_access_manager.h"

namespace tavix {

TavixImageCacheManager::TavixImageCacheManager(ImageCacheStore& store) : m_store(store) {}

QNetworkAccessManager* TavixImageCacheManager::create(QObject* parent) {
    auto* manager = new LimitedNetworkAccessManager(kParallelDownloads, parent);
    manager->setCache(m_store.createDiskCache(manager));
    return manager;
}

void TavixImageCacheManager::installOn(QQmlEngine* engine) {
    if (!engine || engine->networkAccessManagerFactory())
        return;
    // The engine does not own its factory, so a static keeps it alive for every engine it is set
    // on.
    static TavixImageCacheManager shared(ImageCacheStore::shared());
    engine->setNetworkAccessManagerFactory(&shared);
}

}  // namespace tavix
