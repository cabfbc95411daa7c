/*
 * Joins live categories that differ only in the decoration of their names into one entry.
 * Categories are first grouped by key; a group of one passes through unchanged, while a larger one
 * gets its channels and total from queries across all its members. The unkeyed categories join at
 * the end, and then the whole list gets its programme data and its final order.
 */
#include "core/catalogue/live_category_merge.h"

#include <algorithm>

#include "base/text/search_fold.h"
#include "core/catalogue/catalogue_builder.h"
#include "core/sync/name_rules.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

struct LiveMergeGroup {
    QString key;
    QList<CategoryWithChannels> members;
};

}  // namespace

QString liveMergeKey(const QString& categoryName) {
    return searchFold(NameRules::cleanCategoryName(categoryName));
}

QString mergedDisplayName(const QList<CategoryWithChannels>& members) {
    QString best;
    for (const CategoryWithChannels& member : members) {
        const QString cleaned = NameRules::cleanCategoryName(member.name);
        if (cleaned.isEmpty())
            continue;
        if (best.isEmpty() || cleaned.size() < best.size())
            best = cleaned;
    }
    if (best.isEmpty() && !members.isEmpty())
        return members.first().name;
    return best;
}

// The lists are taken by value so they survive each suspension; the repositories and the clock are
// references and must outlive the task.
QCoro::Task<QList<CategoryWithChannels>> mergeLiveCatalogue(
    QList<CategoryWithChannels> live, QSet<QString> hiddenChannelIds, QStringList sourceIds,
    const LocalChannelRepository& channels, const LocalEpgRepository& epg, const Clock& clock) {
    QList<LiveMergeGroup> groups;
    QList<CategoryWithChannels> unkeyed;
    for (const CategoryWithChannels& category : live) {
        const QString key = liveMergeKey(category.name);
        // Without this, all categories whose names clean to nothing would share the empty key and
        // merge.
        if (key.isEmpty()) {
            unkeyed.append(category);
            continue;
        }
        // New groups go to the end, so groups stay in the order of their first member, which
        // decides ties in the final sort.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const LiveMergeGroup& g) { return g.key == key; });
        if (group == groups.end())
            groups.append(LiveMergeGroup{key, {category}});
        else
            group->members.append(category);
    }

    QList<CategoryWithChannels> entries;
    for (const LiveMergeGroup& group : groups) {
        if (group.members.size() == 1) {
            entries.append(group.members.first());
            continue;
        }
        QStringList ids;
        qint64 displayOrder = group.members.first().displayOrder;
        for (const CategoryWithChannels& member : group.members) {
            ids.append(member.id);
            // The merged entry takes the place of its foremost member: orders 7 and 3 give 3.
            displayOrder = std::min(displayOrder, member.displayOrder);
        }
        auto finding = channels.findLiveGroupedAcrossCategories(ids, kMergedRowGroups, 0, sourceIds);
        const std::vector<LiveCategoryGroup> rows = co_await finding;
        QList<Channel> shown;
        for (const LiveCategoryGroup& row : rows) {
            // Filtering comes after the limit and nothing is fetched to fill up, so 15 rows with 2
            // hidden ones show 13.
            if (hiddenChannelIds.contains(row.channel.id))
                continue;
            shown.append(channelFromLocal(row.channel).copyWith({.qualityVariantCount = row.variantCount}));
        }
        // The hidden ids are not part of this count, so it can exceed the number of channels shown
        // even below the limit.
        auto counting = channels.countLiveGroupsAcrossCategories(ids, sourceIds);
        const qint64 total = co_await counting;

        CategoryWithChannels merged;
        // Built from the key and not from the members, so the id stays the same when a source adds
        // or drops a matching category.
        merged.id = QStringLiteral("merged:") + group.key;
        merged.name = mergedDisplayName(group.members);
        merged.type = QStringLiteral("live");
        merged.displayOrder = displayOrder;
        merged.channels = std::move(shown);
        merged.channelCount = total;
        merged.memberCategoryIds = ids;
        entries.append(std::move(merged));
    }
    entries.append(unkeyed);

    auto hydrating = hydrateCatalogueEpg(std::move(entries), epg, clock);
    QList<CategoryWithChannels> hydrated = co_await hydrating;
    // Stability matters for equal orders: groups stay before unkeyed categories, each in their
    // incoming order.
    std::stable_sort(hydrated.begin(), hydrated.end(),
                     [](const CategoryWithChannels& a, const CategoryWithChannels& b) {
                         return a.displayOrder < b.displayOrder;
                     });
    co_return hydrated;
}

}  // namespace tavix
