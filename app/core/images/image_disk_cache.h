#pragma once

#include <QNetworkDiskCache>

namespace tavix {

// The one disk cache of network images (posters, backdrops, logos, photos).
// Every file is kept fresh for 14 days whatever the server says, and at most
// 1500 files stay (past that, the least recently written go first, down to
// 1350); it persists across runs.
class TavixImageDiskCache : public QNetworkDiskCache {
    Q_OBJECT
public:
    static constexpr auto kCacheKey = "tavixImageCache";
    static constexpr qint64 kStalePeriodSeconds = 1209600;
    static constexpr int kMaxFiles = 1500;

    explicit TavixImageDiskCache(const QString& directory, QObject* parent = nullptr,
                                 int maxFiles = kMaxFiles);

    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override;
    void insert(QIODevice* device) override;

public Q_SLOTS:
    void clear() override;

protected:
    qint64 expire() override;

private:
    int countFiles() const;

    int m_maxFiles;

    // Files on disk as last counted plus those inserted since; -1 until the
    // first insert counts them.
    int m_files = -1;
};

}  // namespace tavix
