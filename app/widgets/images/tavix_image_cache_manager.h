#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

namespace tavix {

class ImageCacheStore;

// Gives every network access manager of the QML engine (image loaders
// included) a disk cache on the store's folder and a limit of ten downloads
// at once.
class TavixImageCacheManager : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr int kParallelDownloads = 10;

    explicit TavixImageCacheManager(ImageCacheStore& store);

    QNetworkAccessManager* create(QObject* parent) override;

    // Installs the instance over ImageCacheStore::shared() on `engine` unless
    // it has a factory already.
    static void installOn(QQmlEngine* engine);

private:
    ImageCacheStore& m_store;
};

}  // namespace tavix
