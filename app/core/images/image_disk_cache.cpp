#include "core/images/image_disk_cache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "base/storage/private_files.h"

namespace tavix {

namespace {

// QNetworkDiskCache keeps its entries as "*.d" files under its directory.
QDirIterator cacheFiles(const QString& directory) {
    return QDirIterator(directory, {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
}

}  // namespace

TavixImageDiskCache::TavixImageDiskCache(const QString& directory, QObject* parent, int maxFiles)
    : QNetworkDiskCache(parent), m_maxFiles(qMax(1, maxFiles)) {
    // Made before QNetworkDiskCache lays out its own folders inside it, which
    // follow the umask.
    private_files::ensureSubFolder(directory);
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

void TavixImageDiskCache::clear() {
    QNetworkDiskCache::clear();
    // Its folders may have gone with the files (ImageCacheStore::clear); new
    // pictures need them back.
    private_files::ensureSubFolder(cacheDirectory());
    setCacheDirectory(cacheDirectory());
    m_files = -1;
}

void TavixImageDiskCache::insert(QIODevice* device) {
    QNetworkDiskCache::insert(device);
    // The base class trims only by size; the file limit is checked here.
    if (m_files < 0)
        m_files = countFiles();
    else
        ++m_files;
    if (m_files > m_maxFiles)
        expire();
}

int TavixImageDiskCache::countFiles() const {
    int count = 0;
    for (QDirIterator it = cacheFiles(cacheDirectory()); it.hasNext(); it.next())
        ++count;
    return count;
}

qint64 TavixImageDiskCache::expire() {
    qint64 size = QNetworkDiskCache::expire();
    struct Entry {
        QString path;
        QDateTime used;
    };
    std::vector<Entry> files;
    for (QDirIterator it = cacheFiles(cacheDirectory()); it.hasNext();) {
        const QString path = it.next();
        files.push_back({path, QFileInfo(path).lastModified()});
    }
    m_files = static_cast<int>(files.size());
    if (files.size() <= static_cast<size_t>(m_maxFiles))
        return size;
    // Trimmed a tenth below the limit, so the next inserts don't each walk
    // the whole folder again.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    const size_t excess = files.size() - static_cast<size_t>(m_maxFiles - m_maxFiles / 10);
    for (size_t i = 0; i < excess; ++i) {
        const QFileInfo info(files[i].path);
        size -= info.size();
        if (QFile::remove(files[i].path))
            --m_files;
    }
    return size;
}

}  // namespace tavix
