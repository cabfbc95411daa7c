#pragma once

#include <QNetworkDiskCache>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

namespace tavix {

// The one disk cache of network images (posters, backdrops, logos, photos).
// Every file is kept fresh for 14 days whatever the server says, and at most
// 1500 files stay; it lives under the app's data folder and persists across
// runs.
class TavixImageDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    static constexpr auto kCacheKey = "tavixImageCache";
    static constexpr qint64 kStalePeriodSeconds = 1209600;
    static constexpr int kMaxFiles = 1500;

    explicit TavixImageDiskCache(const QString& directory, QObject* parent = nullptr);

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;

protected:
    qint64 expire() override;
};

// Gives every network access manager of the QML engine (image loaders
// included) the shared disk cache.
class TavixImageCacheManager : public QQmlNetworkAccessManagerFactory {
public:
    explicit TavixImageCacheManager(QString directory);

    QNetworkAccessManager* create(QObject* parent) override;
    const QString& directory() const { return m_directory; }

    // The folder of the cache: "<data dir>/tavixImageCache".
    static QString defaultDirectory();
    // Installs the shared instance on `engine` unless it has a factory already.
    static void installOn(QQmlEngine* engine);

private:
    QString m_directory;
};

}  // namespace tavix
