/*
 * Loads one page of channels, either for a single category or for several live categories shown as
 * one. Both paths read the profile's sources, let the repository cut the page by offset, and only
 * then drop hidden channels. Live groups then pass through hydrateLiveEpg(), which is why they
 * become Channel objects first. `hasMore` is worked out from the rows the repository returned, not
 * from those left after hiding. The merged path keeps its total in a number shared with the
 * caller, so page 1 has to be fetched before the later pages.
 */
#include "core/catalogue/category_page_fetch.h"

#include <algorithm>

#include "core/epg/live_epg_hydration.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

QCoro::Task<QSet<QString>> guardedHiddenChannels(const CategoryPageReaders& readers) {
    try {
        // The call sits inside the try along with the await, so a reader that throws before it
        // hands back a task also counts as nothing hidden.
        auto reading = readers.hiddenChannelIds();
        co_return co_await reading;
    } catch (...) {
        co_return QSet<QString>();
    }
}

// A group is hidden by the id of its own `group.channel`; the group's variant count is carried
// over, since the local row alone does not give it.
QList<Channel> pageGroupsToChannels(const std::vector<LiveCategoryGroup>& groups,
                                    const QSet<QString>& hidden) {
    QList<Channel> channels;
    for (const LiveCategoryGroup& group : groups) {
        if (!hidden.contains(group.channel.id))
            channels.append(
                channelFromLocal(group.channel).copyWith({.qualityVariantCount = group.variantCount}));
    }
    return channels;
}

}  // namespace

QCoro::Task<CategoryPage> fetchCategoryPage(CategoryPageReaders readers, QString categoryId,
                                            std::optional<QString> type, int page) {
    // The reads that do not depend on one another start together, so that
    // each waits on the database, not on the one before it.
    auto sourcing = readers.sourceIds();
    auto looking = readers.categories->getById(categoryId);
    auto readingHidden = readers.hiddenCategoryLocalIds();
    auto readingChannels = guardedHiddenChannels(readers);
    const QStringList sourceIds = co_await sourcing;
    const std::optional<LocalCategory> row = co_await looking;
    const QSet<QString> hiddenCategories = co_await readingHidden;
    const QSet<QString> hidden = co_await readingChannels;

    CategoryPage result;
    // A category of a source the profile does not have shows nothing of it,
    // not even its name.
    if (row && !sourceIds.contains(row->sourceId))
        co_return result;
    // A missing row does not end the fetch: the name stays empty and the channels are still read.
    // The name is set before the hidden check, so a hidden category returns its name with no
    // channels, total 0 and `hasMore` false.
    result.name = row ? row->name : QString();
    if (hiddenCategories.contains(categoryId))
        co_return result;

    // Pages count from 1: page 1 starts at row 0, page 3 at (3 - 1) * 60 = 120.
    const int offset = (page - 1) * kCategoryPageSize;
    qsizetype returned = 0;
    // An unset type compares unequal to "live", so a page of every type takes the ungrouped branch
    // below.
    if (type == QLatin1String("live")) {
        auto finding = readers.channels->findLiveCategoryGrouped(categoryId, offset, sourceIds);
        auto counting = readers.channels->countLiveCategoryGroups(categoryId, sourceIds);
        const std::vector<LiveCategoryGroup> groups = co_await finding;
        result.total = co_await counting;
        // Taken before hidden groups are dropped, because the offset of the next page counts them
        // too.
        returned = qsizetype(groups.size());
        auto hydrating = hydrateLiveEpg(pageGroupsToChannels(groups, hidden), *readers.epg, *readers.clock);
        result.channels = co_await hydrating;
    } else {
        auto finding = readers.channels->findByCategory(categoryId, readers.kidsAge, offset, type, sourceIds);
        // The count gets the same age, type and source filters as the page query; with different
        // ones `hasMore` would compare unlike numbers.
        auto counting = readers.channels->countByCategory(categoryId, readers.kidsAge, type, sourceIds);
        const std::vector<LocalChannel> rows = co_await finding;
        result.total = co_await counting;
        returned = qsizetype(rows.size());
        for (const LocalChannel& channel : rows) {
            if (!hidden.contains(channel.id))
                result.channels.append(channelFromLocal(channel));
        }
    }
    // With a total of 130, page 2 gives 60 + 60 = 120 < 130, so more follows; page 3 returns 10
    // rows and 130 < 130 ends the list. If 5 rows of page 2 were hidden, the sum would still be
    // 120.
    result.hasMore = offset + returned < result.total;
    co_return result;
}

QCoro::Task<CategoryPage> fetchMergedLiveCategoryPage(CategoryPageReaders readers, QStringList categoryIds,
                                                      int page, std::shared_ptr<qint64> total) {
    auto sourcing = readers.sourceIds();
    const QStringList sourceIds = co_await sourcing;
    auto readingChannels = guardedHiddenChannels(readers);
    const QSet<QString> hidden = co_await readingChannels;

    const int offset = (page - 1) * kCategoryPageSize;
    auto finding =
        readers.channels->findLiveGroupedAcrossCategories(categoryIds, kCategoryPageSize, offset, sourceIds);
    const std::vector<LiveCategoryGroup> groups = co_await finding;
    // Later pages skip the count and read what page 1 stored in `*total`.
    if (page == 1) {
        auto counting = readers.channels->countLiveGroupsAcrossCategories(categoryIds, sourceIds);
        *total = co_await counting;
    }
    CategoryPage result;
    result.total = *total;
    auto hydrating = hydrateLiveEpg(pageGroupsToChannels(groups, hidden), *readers.epg, *readers.clock);
    result.channels = co_await hydrating;
    result.hasMore = offset + qsizetype(groups.size()) < result.total;
    co_return result;
}

QString mergedLivePageKey(QStringList categoryIds) {
    // Sorting the by-value copy gives the same members one key in whatever order they come: "b",
    // "a" and "a", "b" both become "a,b".
    std::sort(categoryIds.begin(), categoryIds.end());
    return categoryIds.join(QLatin1Char(','));
}

QStringList mergedLivePageIds(const QString& key) {
    return key.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

}  // namespace tavix
