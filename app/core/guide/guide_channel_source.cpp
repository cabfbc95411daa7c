/*
 * Decides which category feeds the guide's rows and builds the rows for the live favourites. The
 * selected id is first resolved against the loaded categories; the resolved id then gives a source
 * description, which is either the favourites, a single category or a merged one.
 */
#include "core/guide/guide_channel_source.h"

#include <algorithm>

#include "core/catalogue/category_page_fetch.h"
#include "core/favorites/live_favorites.h"

namespace tavix {

namespace {

// The result points into `categories`, so it is valid only while that list lives unchanged.
const CategoryWithChannels* findGuideCategory(const QList<CategoryWithChannels>& categories,
                                              const QString& id) {
    for (const CategoryWithChannels& category : categories) {
        if (category.id == id)
            return &category;
    }
    return nullptr;
}

}  // namespace

QString resolveGuideCategory(const QList<CategoryWithChannels>& categories, const QString& selectedId) {
    if (selectedId == QLatin1String(kLiveFavoritesId))
        return selectedId;
    if (!selectedId.isEmpty() && findGuideCategory(categories, selectedId))
        return selectedId;
    return categories.isEmpty() ? QString() : categories.first().id;
}

GuideChannelSource guideChannelSourceOf(const QList<CategoryWithChannels>& categories,
                                        const QString& selectedId) {
    GuideChannelSource source;
    if (selectedId == QLatin1String(kLiveFavoritesId)) {
        source.favorites = true;
        return source;
    }
    const CategoryWithChannels* category = findGuideCategory(categories, selectedId);
    if (!category && !categories.isEmpty())
        category = &categories.first();
    if (!category)
        return source;
    source.category = *category;
    const QStringList members = category->effectiveCategoryIds();
    // A single member is limited by its category id, while two or more share one page key; the two
    // fields are never set together.
    source.merged = members.size() > 1;
    if (source.merged)
        source.mergeKey = mergedLivePageKey(members);
    else
        source.liveCategoryId = selectedId;
    return source;
}

QList<Channel> buildLiveFavorites(const QList<Channel>& favorites, const QList<Channel>& virtualFavorites,
                                  const QSet<QString>& shadowedIds) {
    QList<Channel> list = displayedLiveFavorites(favorites, virtualFavorites, shadowedIds);
    // Two channels without a position compare as equal, so the stable sort keeps their order.
    // Positions none, 2, none, 1 for A, B, C, D give D, B, A, C.
    std::stable_sort(list.begin(), list.end(), [](const Channel& a, const Channel& b) {
        const auto& left = a.favoritePosition();
        const auto& right = b.favoritePosition();
        if (left && right)
            return *left < *right;
        return left.has_value() && !right.has_value();
    });
    return list;
}

}  // namespace tavix
