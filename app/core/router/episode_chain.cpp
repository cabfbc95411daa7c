/*
 * Turns a place in a shared episode chain into the map that starts the player. Neighbours are
 * stored as links holding the chain and an index, so each map stays small and keeps the whole
 * chain alive.
 */
#include "core/router/episode_chain.h"

namespace tavix {

QVariantMap EpisodeChain::launchMap(const std::shared_ptr<const EpisodeChain>& chain, qsizetype index) {
    const EpisodeChainEntry& entry = chain->m_entries.at(index);
    QVariantMap map{{QStringLiteral("streamUrl"), entry.streamUrl},
                    {QStringLiteral("title"), entry.title},
                    {QStringLiteral("channelId"), chain->m_channelId},
                    {QStringLiteral("episodeId"), entry.id},
                    {QStringLiteral("episodeSeason"), entry.season},
                    {QStringLiteral("episodeNumber"), entry.number},
                    {QStringLiteral("seriesTotalEpisodeCount"), qint64(chain->size())}};
    if (entry.durationSeconds)
        map.insert(QStringLiteral("expectedDurationSeconds"), *entry.durationSeconds);
    // In a chain of three, index 0 gets only a next link (1), index 1 gets both, and index 2 gets
    // only a previous link (1).
    if (index > 0)
        map.insert(QStringLiteral("previousEpisode"),
                   QVariant::fromValue(EpisodeChainLink{chain, index - 1}));
    if (index + 1 < chain->size())
        map.insert(QStringLiteral("nextEpisode"), QVariant::fromValue(EpisodeChainLink{chain, index + 1}));
    return map;
}

QVariantMap EpisodeChainLink::map() const {
    if (!isValid())
        return {};
    return EpisodeChain::launchMap(chain, index);
}

std::optional<QVariantMap> linkedEpisodeMap(const QVariant& value) {
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    // The exact type is checked first, since value() would otherwise yield a default link for an
    // unrelated type.
    if (value.metaType() == QMetaType::fromType<EpisodeChainLink>()) {
        const auto link = value.value<EpisodeChainLink>();
        if (link.isValid())
            return link.map();
    }
    return std::nullopt;
}

}  // namespace tavix
