#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace tavix {

enum class DownloadStatus { pending, downloading, completed, failed };

// One download of the manager, by the id it was started with.
struct DownloadItem {
    QString channelId;
    DownloadStatus status = DownloadStatus::pending;
    // Below 1 until the size is known.
    qint64 totalBytes = 0;
    qint64 downloadedBytes = 0;

    bool operator==(const DownloadItem&) const = default;
};

// What the detail page asks of the offline download manager.
class DownloadNotifier {
public:
    virtual ~DownloadNotifier() = default;

    struct Request {
        QString channelId;
        QString posterUrl;
        QString streamUrl;
        QString title;
        QString type;
    };

    // Ends when the download ends. An empty address shows a failure message
    // and starts nothing; an id already downloaded or downloading starts
    // nothing. Callers do not await it.
    virtual QCoro::Task<void> startDownload(Request request) = 0;
    // Cancels the running download of that id; nothing when none runs.
    virtual void cancelDownload(const QString& channelId) = 0;
    // Every download the manager knows.
    virtual QList<DownloadItem> items() const = 0;
};

// What an entry of the page shows for one id: downloaded, downloading (with
// its progress, 0 until the size is known), or neither.
struct DownloadState {
    enum class Kind { none, downloading, downloaded };
    Kind kind = Kind::none;
    double progress = 0;

    bool operator==(const DownloadState&) const = default;
};

DownloadState downloadStateOf(const QList<DownloadItem>& items, const QString& channelId);

}  // namespace tavix
