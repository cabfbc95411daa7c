#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

class QQmlEngine;

namespace tavix {

// Gives every network access manager of the QML engine (image loaders
// included) the shared disk cache and a limit of ten downloads at once.
class TavixImageCacheManager : public QQmlNetworkAccessManagerFactory {
public:
    static constexpr int kParallelDownloads = 10;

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
