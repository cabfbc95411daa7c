/*
 * Reduces the download list to the one state shown for an id, by searching it once per status of
 * interest.
 */
#include "core/downloads/download_manager.h"

#include <algorithm>

namespace tavix {

DownloadState downloadStateOf(const QList<DownloadItem>& items, const QString& channelId) {
    const auto has = [&](DownloadStatus status) {
        return std::find_if(items.begin(), items.end(), [&](const DownloadItem& item) {
            return item.channelId == channelId && item.status == status;
        });
    };
    // Completed is looked for first, so it wins when the id also has a running entry. Pending and
    // failed entries count as neither.
    if (has(DownloadStatus::completed) != items.end())
        return DownloadState{DownloadState::Kind::downloaded, 0};
    const auto running = has(DownloadStatus::downloading);
    if (running == items.end())
        return {};
    // 50 of 200 bytes gives 0.25; an unknown size gives 0 instead of a division by zero.
    const double progress =
        running->totalBytes < 1 ? 0.0 : double(running->downloadedBytes) / double(running->totalBytes);
    return DownloadState{DownloadState::Kind::downloading, progress};
}

}  // namespace tavix
