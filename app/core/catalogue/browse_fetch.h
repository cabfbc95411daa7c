#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/catalogue/browse_filter.h"

namespace tavix {

class Clock;
class HttpClient;
class LocalChannelRepository;
class LocalEpgRepository;

// The name of the streaming platform `id` in the loaded platform list of
// (type, country), without waiting for that list; none while it is not
// loaded or lacks the id.
using PlatformNameLookup =
    std::function<std::optional<QString>(const QString& type, const QString& country, qint64 id)>;

// What a browse page reads at each fetch.
struct BrowseReaders {
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<LocalEpgRepository> epg;
    std::shared_ptr<Clock> clock;
    // The current profile's id, read at the time of each request.
    std::function<QCoro::Task<QString>()> profileId;
    // Its failure counts as nothing hidden.
    std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
    // The current profile's sources: only their rows are shown.
    std::function<QCoro::Task<QStringList>()> sourceIds;
    std::optional<qint64> kidsAge;
    PlatformNameLookup platformName;
};

// The server cursor and total of one browse run; the holder keeps them
// between pages.
struct BrowseServerPaging {
    QString cursor;
    qint64 total = -1;
};

// The query of a server-filtered page, in the order it is sent.
QList<std::pair<QString, QString>> browseServerQuery(const BrowseFilter& filter, const QString& type,
                                                     int page, const QString& cursor,
                                                     const PlatformNameLookup& platformName);

// Page `page` (from 1) of the browse grid of `holderType` under `filter`,
// appended to `previous`: live rows by source order for "live", the
// backend's filtered list resolved to the profile's catalogue when a genre or
// platform is chosen, else the local catalogue grouped by title. A failed
// backend request ends paging with what was loaded (no error); a database
// failure or a reply of another shape fails the task.
QCoro::Task<BrowseResult> fetchBrowsePage(BrowseReaders readers, BrowseFilter filter, QString holderType,
                                          int page, QList<Channel> previous,
                                          std::shared_ptr<BrowseServerPaging> paging);

// The genre names of the chip bar of `type` in `lang`; "movie" and "series"
// only (others: empty without a request). Never fails: any failure gives the
// empty list.
QCoro::Task<QStringList> fetchBrowseGenres(std::shared_ptr<HttpClient> client, QString profileId,
                                           QString type, QString lang);

}  // namespace tavix
