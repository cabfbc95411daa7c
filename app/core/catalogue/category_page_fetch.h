#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/catalogue/category_with_channels.h"

namespace tavix {

class Clock;
class LocalCategoryRepository;
class LocalChannelRepository;
class LocalEpgRepository;

// What a category page reads at each fetch.
struct CategoryPageReaders {
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<LocalCategoryRepository> categories;
    std::shared_ptr<LocalEpgRepository> epg;
    std::shared_ptr<Clock> clock;
    std::function<QCoro::Task<QSet<QString>>()> hiddenCategoryLocalIds;
    // Its failure counts as nothing hidden.
    std::function<QCoro::Task<QSet<QString>>()> hiddenChannelIds;
    // The current profile's sources: only their rows are paged.
    std::function<QCoro::Task<QStringList>()> sourceIds;
    std::optional<qint64> kidsAge;
};

inline constexpr int kCategoryPageSize = 60;

// Page `page` (from 1) of one local category: 60 rows by source order (live:
// 60 live groups with their guide data), hidden channels dropped after the
// page was cut, `hasMore` while offset + rows returned < total. A hidden
// category, or one outside the profile's sources, is an empty last page.
QCoro::Task<CategoryPage> fetchCategoryPage(CategoryPageReaders readers, QString categoryId,
                                            std::optional<QString> type, int page);

// Page `page` of a merged live category. The total is counted on page 1 into
// `total` and reused for the later pages. The name stays empty.
QCoro::Task<CategoryPage> fetchMergedLiveCategoryPage(CategoryPageReaders readers, QStringList categoryIds,
                                                      int page, std::shared_ptr<qint64> total);

// The holder key of a merged page: the member ids sorted and joined with ",".
QString mergedLivePageKey(QStringList categoryIds);
// The member ids of such a key (empty parts dropped).
QStringList mergedLivePageIds(const QString& key);

}  // namespace tavix
