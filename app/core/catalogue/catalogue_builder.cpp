/*
 * Builds the category rows of one type from the local repositories. Each source is read by its own
 * task, the results are joined in source order, hidden or empty categories are dropped, live rows
 * may get guide data, and the custom order is applied last. The readers are plain pointers that
 * are used after suspension points, so the repositories and the clock must outlive the returned
 * task.
 */
#include "core/catalogue/catalogue_builder.h"

#include <algorithm>
#include <vector>

#include "core/catalogue/category_order_entry.h"
#include "core/epg/live_epg_hydration.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"

namespace tavix {

namespace {

struct SourceCategoryRows {
    std::vector<LocalCategory> categories;
    QMap<QString, std::vector<LocalChannel>> rows;
};

// A QCoro task starts running when it is created, so both queries are under way before the first
// co_await. The parameters are taken by value because the coroutine outlives the loop step that
// calls it.
QCoro::Task<SourceCategoryRows> readSourceCategoryRows(CatalogueReaders readers, QString sourceId,
                                                       QString type, int limit, QSet<QString> hidden,
                                                       std::optional<qint64> kidsAge) {
    auto listing = readers.categories->listBySource(sourceId, type, limit, hidden);
    auto grouping = readers.channels->findGroupedByCategory(
        limit, QStringList(hidden.cbegin(), hidden.cend()), kidsAge, sourceId, type);
    SourceCategoryRows result;
    result.categories = co_await listing;
    result.rows = co_await grouping;
    co_return result;
}

}  // namespace

QCoro::Task<QList<CategoryWithChannels>> catalogueForType(CatalogueReaders readers, CatalogueScope scope,
                                                          QString type, int limit, bool hydrateEpg) {
    QList<CategoryWithChannels> walk;
    if (scope.sourceIds.isEmpty())
        co_return walk;

    // Every source's two queries are in flight together; the results are
    // combined in source order whatever order they finish in.
    std::vector<QCoro::Task<SourceCategoryRows>> reads;
    reads.reserve(scope.sourceIds.size());
    for (const QString& sourceId : scope.sourceIds)
        reads.push_back(readSourceCategoryRows(readers, sourceId, type, limit, scope.hiddenCategoryLocalIds,
                                               scope.kidsAge));
    std::vector<SourceCategoryRows> perSource;
    perSource.reserve(reads.size());
    // Awaiting in list order keeps the result independent of which source answers first: if the
    // second source finishes early, its rows still come after those of the first.
    for (auto& read : reads)
        perSource.push_back(co_await read);

    for (const SourceCategoryRows& source : perSource) {
        for (const LocalCategory& category : source.categories) {
            if (scope.hiddenCategoryLocalIds.contains(category.id))
                continue;
            const auto rows = source.rows.constFind(category.id);
            // A category without rows gets no entry, so the list never shows an empty row.
            if (rows == source.rows.cend() || rows->empty())
                continue;
            QList<Channel> channels;
            for (const LocalChannel& row : *rows) {
                if (!scope.hiddenChannelIds.contains(row.id))
                    channels.append(channelFromLocal(row));
            }
            // Hiding channels can empty a category that had rows, which is why emptiness is tested
            // a second time.
            if (channels.isEmpty())
                continue;
            CategoryWithChannels entry;
            entry.id = category.id;
            entry.name = category.name;
            entry.type = category.type;
            entry.displayOrder = category.displayOrder;
            // This counts the visible channels that were read, not all channels of the category,
            // and must be taken before the list is moved away.
            entry.channelCount = channels.size();
            entry.channels = std::move(channels);
            walk.append(std::move(entry));
        }
    }

    // The clock is dereferenced whenever a guide reader is given, so a caller that sets epg must
    // set clock too.
    if (type == QLatin1String("live") && hydrateEpg && readers.epg) {
        auto hydrating = hydrateCatalogueEpg(std::move(walk), *readers.epg, *readers.clock);
        walk = co_await hydrating;
    }
    co_return orderCatalogue(std::move(walk), scope.orderByName);
}

// Sorts small keys and then copies the entries in key order. For example, with A (no position,
// display order 1), B (position 5), C (position 2) and D (no position, display order 0), the
// result is C, B, D, A.
QList<CategoryWithChannels> orderCatalogue(QList<CategoryWithChannels> walk,
                                           const QHash<QString, qint64>& orderByName) {
    if (orderByName.isEmpty())
        return walk;
    struct Keyed {
        std::optional<qint64> position;
        qint64 displayOrder;
        int walkIndex;
    };
    std::vector<Keyed> keys;
    keys.reserve(walk.size());
    for (int i = 0; i < walk.size(); ++i) {
        const auto found = orderByName.constFind(categoryOrderKey(walk.at(i).name, walk.at(i).type));
        keys.push_back(Keyed{found == orderByName.cend() ? std::nullopt : std::optional<qint64>(*found),
                             walk.at(i).displayOrder, i});
    }
    // Two entries with the same custom position compare as equal, and the stable sort then leaves
    // them in walk order.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.position && b.position)
            return *a.position < *b.position;
        // Exactly one of the two has a position here, and that one goes first.
        if (a.position || b.position)
            return a.position.has_value();
        if (a.displayOrder != b.displayOrder)
            return a.displayOrder < b.displayOrder;
        return a.walkIndex < b.walkIndex;
    });
    QList<CategoryWithChannels> ordered;
    ordered.reserve(walk.size());
    for (const Keyed& key : keys)
        ordered.append(walk.at(key.walkIndex));
    return ordered;
}

// Flattens the channels of all entries into one list, hydrates it and cuts it up again by length.
// With entries of 3 and 2 channels, the slices are mid(0, 3) and mid(3, 2). This works only as
// long as the hydrated list has the same length and order as the gathered one.
QCoro::Task<QList<CategoryWithChannels>> hydrateCatalogueEpg(QList<CategoryWithChannels> entries,
                                                             const LocalEpgRepository& epg,
                                                             const Clock& clock) {
    QList<Channel> gathered;
    for (const CategoryWithChannels& entry : entries)
        gathered.append(entry.channels);
    if (gathered.isEmpty())
        co_return entries;
    auto hydrating = hydrateLiveEpg(gathered, epg, clock);
    const QList<Channel> hydrated = co_await hydrating;
    qsizetype offset = 0;
    for (CategoryWithChannels& entry : entries) {
        // The length is read before the entry's channels are replaced, so the offset advances by
        // the size that was gathered.
        const qsizetype length = entry.channels.size();
        entry.channels = hydrated.mid(offset, length);
        offset += length;
    }
    co_return entries;
}

}  // namespace tavix
