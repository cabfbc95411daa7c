#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tavix {

class TavixImageDiskCache;

// The picture cache of the run: one folder on disk, shared by the disk caches
// of every network manager that loads pictures (the QML engine makes one per
// loader thread). Pictures belong to the account that saw them: sign-out
// empties the cache.
class ImageCacheStore : public QObject {
    Q_OBJECT
public:
    explicit ImageCacheStore(QString directory, QObject* parent = nullptr);

    // The process's store: "<cache folder>/tavixImageCache" (TAVIX_CACHE_DIR,
    // else the app's cache location). Pictures kept by earlier versions in the
    // data folder are removed the first time it is used.
    static ImageCacheStore& shared();

    const QString& directory() const { return m_directory; }

    // A disk cache on the store's folder, owned by `parent`; any thread.
    TavixImageDiskCache* createDiskCache(QObject* parent);

    // Removes every stored picture and tells each disk cache to forget its
    // entries (on its own thread); `cleared` then asks holders of decoded
    // pictures to drop them. Any thread.
    void clear();

Q_SIGNALS:
    void cleared();

private:
    QString m_directory;
    QMutex m_mutex;
    QList<QPointer<TavixImageDiskCache>> m_caches;
};

}  // namespace tavix
