/*
 * Answers the poster cards from copies of five holders' values. The constructor listens to the
 * holders and then loads once; a change in one of them reads all five again and emits changed().
 * Between reloads, fill() works from the members alone and does not touch the container.
 */
#include "providers/channel_card_inputs.h"

#include "core/history/history_lists.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

CardHistoryEntry cardEntryOf(const WatchHistoryItem& item) {
    return CardHistoryEntry{double(item.progressSeconds()), double(item.durationSeconds()),
                            item.isCompleted()};
}

}  // namespace

HolderChannelCardInputs::HolderChannelCardInputs(ProviderContainer& container, QObject* parent)
    : ChannelCardInputsSource(parent), m_container(&container) {
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &watchHistoryMapProvider, &watchHistoryTmdbMapProvider, &hasMultipleSourcesProvider,
             &sourceNameMapProvider, &favoritesListProvider})
        m_subscriptions.push_back(container.listen(*holder, [this] { reload(); }));
    reload();
}

void HolderChannelCardInputs::reload() {
    m_historyById = m_container->read(watchHistoryMapProvider);
    m_historyByTitle = m_container->read(watchHistoryTmdbMapProvider);
    m_hasMultipleSources = m_container->read(hasMultipleSourcesProvider);
    m_sourceNames = m_container->read(sourceNameMapProvider);
    m_favorites = m_container->notifier(favoritesListProvider).current();
    Q_EMIT changed();
}

// Sets its fields on both the found and the not found path, so an inputs object reused for another
// card keeps nothing of the previous channel.
void HolderChannelCardInputs::fill(const Channel& channel, ChannelCardInputs& inputs) const {
    const auto byId = m_historyById.constFind(channel.id());
    inputs.historyById =
        byId == m_historyById.constEnd() ? std::nullopt : std::optional<CardHistoryEntry>(cardEntryOf(*byId));
    inputs.historyByTmdb.reset();
    if (const std::optional<QString> key = historyTitleKey(channel)) {
        const auto byTitle = m_historyByTitle.constFind(*key);
        if (byTitle != m_historyByTitle.constEnd())
            inputs.historyByTmdb = cardEntryOf(*byTitle);
    }
    inputs.hasMultipleSources = m_hasMultipleSources;
    // value() gives an empty string for an unknown source id, so an unknown source and one without
    // a name both end as no name.
    const QString name = m_sourceNames.value(channel.sourceId());
    inputs.sourceName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    // A title marked by its TMDB id and type counts for any channel that carries them; a channel
    // without a TMDB id can only match through the second test.
    inputs.isFavorite =
        (channel.tmdbId() && isTmdbFavorite(m_favorites, *channel.tmdbId(), channel.type())) ||
        isChannelFavorite(m_favorites, channel);
}

}  // namespace tavix
