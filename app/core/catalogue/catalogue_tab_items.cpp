/*
 * Decides what a film or series tab lists and how its filter changes. The list is built in one
 * pass: categories without channels are dropped first, and if none are left the result comes back
 * empty before any other row is considered. Otherwise the header rows with content come first,
 * then the category rows, the optional sentinel and the manage button. The two filter functions
 * turn the cached filter, or a default one, into a new filter and store nothing themselves.
 */
#include "core/catalogue/catalogue_tab_items.h"

namespace tavix {

CatalogueTabList catalogueTabList(const CatalogueTabInputs& inputs) {
    CatalogueTabList list;
    // Rows refer to categories by their position in this kept list, not in the input. With inputs
    // A (no channels), B and C, the category rows carry index 0 for B and 1 for C.
    for (const CategoryWithChannels& category : inputs.categories) {
        if (!category.channels.isEmpty())
            list.categories.append(category);
    }
    list.empty = list.categories.isEmpty();
    if (list.empty)
        return list;
    // Filtered before the row is decided, so a history holding only other types adds no
    // continue-watching row.
    for (const WatchHistoryItem& item : inputs.continueWatching) {
        if (item.channel().type() == inputs.type)
            list.continueWatching.append(item);
    }
    if (!inputs.popular.isEmpty())
        list.items.append({CatalogueTabItemKind::popular});
    if (!inputs.favorites.isEmpty())
        list.items.append({CatalogueTabItemKind::favorites});
    if (!list.continueWatching.isEmpty())
        list.items.append({CatalogueTabItemKind::continueWatching});
    if (!inputs.recommendations.isEmpty())
        list.items.append({CatalogueTabItemKind::recommendations});
    for (int i = 0; i < list.categories.size(); ++i)
        list.items.append({CatalogueTabItemKind::category, i});
    if (list.categories.size() >= inputs.batchLimit)
        list.items.append({CatalogueTabItemKind::sentinel});
    list.items.append({CatalogueTabItemKind::manage});
    return list;
}

BrowseFilter filterWithGenre(const std::optional<BrowseFilter>& current, const QString& type,
                             const std::optional<QString>& genre) {
    // The country is set only along with a provider, so both are cleared together, whether a genre
    // is chosen or removed.
    BrowseFilter::Changes changes{.clearProviderID = true, .clearCountry = true};
    if (genre)
        changes.genre = genre;
    else
        changes.clearGenre = true;
    return current.value_or(BrowseFilter()).copyWith(type, changes);
}

BrowseFilter filterWithProvider(const std::optional<BrowseFilter>& current, const QString& type,
                                std::optional<qint64> providerId, const QString& languageCode) {
    BrowseFilter::Changes changes;
    if (providerId) {
        changes.providerID = providerId;
        changes.country = languageCode == QLatin1String("fr") ? QStringLiteral("FR") : QStringLiteral("US");
        changes.clearGenre = true;
    } else {
        // Deselecting the provider leaves the genre untouched; only choosing one clears it.
        changes.clearProviderID = true;
        changes.clearCountry = true;
    }
    return current.value_or(BrowseFilter()).copyWith(type, changes);
}

bool catalogueBrowseMode(const std::optional<BrowseFilter>& cached) {
    return cached && cached->isServerFiltered();
}

}  // namespace tavix
