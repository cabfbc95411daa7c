/*
 * Turns favourites that are stored without a usable channel object into channels, using local
 * rows, cached details and the backend. synthesizeVirtualFavorites sorts the favourites into three
 * groups and works through them in turn, appending to one result. TMDB favourites go through
 * resolveTmdbFavorite in small batches, while live ones pass through a single LiveGroupFolder
 * whose set of seen groups spans both later loops. Programmes are added last, when the list is
 * complete. Apart from that last step, a failure costs at most the favourite concerned.
 */
#include "core/favorites/favorite_synthesis.h"

#include <exception>
#include <vector>

#include "core/epg/live_epg_hydration.h"
#include "data/local/channel_from_local.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

Channel withPosition(const Channel& channel, qint64 position) {
    return channel.copyWith({.favoritePosition = position});
}

// Tries the sources from cheapest to dearest and returns nothing when the favourite should not
// appear. `favorite` is copied into the coroutine, but `inputs` is a reference and must outlive
// the task.
QCoro::Task<std::optional<Channel>> resolveTmdbFavorite(const FavoriteSynthesisInputs& inputs,
                                                        VirtualFavorite favorite) {
    try {
        auto finding =
            inputs.channels->findByTmdbId(favorite.tmdbId(), favorite.contentType(), inputs.scope.sourceIds);
        const std::vector<LocalChannel> rows = co_await finding;
        for (const LocalChannel& row : rows) {
            // The first visible row wins, so the order the repository returns decides between
            // several copies of a title.
            if (visibleInUserStateScope(row, inputs.scope))
                co_return withPosition(channelFromLocal(row), favorite.position());
        }
        // A kids profile gets no placeholder for a title its rule rejects.
        if (!rows.empty())
            co_return std::nullopt;
        auto cached = inputs.detailCache->getJson(favorite.tmdbId(), favorite.contentType());
        const std::optional<QJsonObject> detail = co_await cached;
        if (detail)
            co_return withPosition(channelFromDetailJson(favorite, *detail), favorite.position());
    } catch (...) {
        // A failure in the local stage leaves the favourite out; fetchDetail is not tried after
        // it.
        co_return std::nullopt;
    }
    try {
        auto fetching = inputs.fetchDetail(favorite.tmdbId(), favorite.contentType());
        const QJsonObject detail = co_await fetching;
        auto storing = inputs.detailCache->putJson(favorite.tmdbId(), favorite.contentType(), detail);
        co_await storing;
        co_return withPosition(channelFromDetailJson(favorite, detail), favorite.position());
    } catch (...) {
        // Here a failure still yields an entry: the bare placeholder keeps its position in the
        // list, only without texts or pictures from a detail.
        co_return withPosition(Channel::fromVirtualFavorite(favorite), favorite.position());
    }
}

// Folds live favourites into one entry per live group.
class LiveGroupFolder {
public:
    explicit LiveGroupFolder(const FavoriteSynthesisInputs& inputs) : m_inputs(inputs) {}

    // Appends at most one entry for the row's live group; a second favourite of the same group
    // returns without a query. The first favourite to arrive therefore sets the entry's position
    // and virtual favourite id.
    QCoro::Task<void> add(QList<Channel>& result, LocalChannel row, qint64 position,
                          std::optional<QString> virtualFavoriteId) {
        const Channel channel = channelFromLocal(row);
        const QString groupKey = channel.effectiveLiveGroupKey();
        // With merging on, group "news" of sources s1 and s2 shares the key "news" and gives one
        // entry. With merging off the keys are "s1|news" and "s2|news", so each source keeps its
        // own.
        const QString seen =
            m_inputs.liveAutoMerge ? groupKey : channel.sourceId() + QLatin1Char('|') + groupKey;
        if (m_seen.contains(seen))
            co_return;
        m_seen.insert(seen);
        std::vector<LocalChannel> copies;
        if (m_inputs.liveAutoMerge) {
            auto finding =
                m_inputs.channels->liveQualityVariantsAcrossSources(groupKey, m_inputs.liveSourceIds);
            copies = co_await finding;
        } else {
            auto finding = m_inputs.channels->liveQualityVariantsByGroup(groupKey, channel.sourceId());
            copies = co_await finding;
        }
        // Filtering comes before the count and the choice of representative, so a hidden or
        // out-of-scope copy affects neither. The order of the remaining copies is kept.
        std::erase_if(copies, [&](const LocalChannel& copy) {
            return m_inputs.hiddenChannelIds.contains(copy.id) ||
                   !visibleInUserStateScope(copy, m_inputs.scope);
        });
        Channel::Changes changes{.favoritePosition = position, .virtualFavoriteId = virtualFavoriteId};
        // With no copy left the favourite's own row stands in, without a variant count. Its scope
        // was checked by the caller before add.
        if (copies.empty()) {
            result.append(channel.copyWith(changes));
            co_return;
        }
        // If three copies remain, the entry shows the first of them and carries a count of 3; the
        // favourite's own row need not be the one shown.
        changes.qualityVariantCount = static_cast<qint64>(copies.size());
        result.append(channelFromLocal(copies.front()).copyWith(changes));
    }

private:
    // Held by reference, so the folder must not outlive the inputs it was built with.
    const FavoriteSynthesisInputs& m_inputs;
    QSet<QString> m_seen;
};

}  // namespace

Channel channelFromDetailJson(const VirtualFavorite& favorite, const QJsonObject& detail) {
    const JsonReader reader(detail);
    Channel::FavoriteMetadata metadata;
    metadata.title = reader.optionalString("title");
    metadata.titleFr = reader.optionalString("title_fr");
    metadata.posterUrl = reader.optionalString("poster_url");
    metadata.posterUrlFr = reader.optionalString("poster_url_fr");
    metadata.backdropUrl = reader.optionalString("backdrop_url");
    metadata.backdropUrlFr = reader.optionalString("backdrop_url_fr");
    metadata.overview = reader.optionalString("overview");
    metadata.overviewFr = reader.optionalString("overview_fr");
    return Channel::fromVirtualFavorite(favorite, metadata);
}

// Both parameters are taken by value so that they live in the coroutine frame across the awaits;
// the batch tasks and the folder refer to that copy of `inputs`.
QCoro::Task<FavoriteSynthesis> synthesizeVirtualFavorites(FavoritesList list,
                                                          FavoriteSynthesisInputs inputs) {
    FavoriteSynthesis result;
    QList<VirtualFavorite> tmdbFavorites;
    QList<VirtualFavorite> refFavorites;
    for (const VirtualFavorite& favorite : list.virtualFavorites) {
        // TMDB identity takes precedence: a favourite that has both identities is resolved only by
        // TMDB, and one with neither is dropped.
        if (favorite.hasTmdbIdentity())
            tmdbFavorites.append(favorite);
        else if (favorite.hasSourceRefIdentity())
            refFavorites.append(favorite);
    }
    QList<Channel> legacyLive;
    for (const Channel& channel : list.channels) {
        // A source id is required because the lookup further down searches for a reference within
        // one source.
        if (channel.isLive() && !channel.sourceId().isEmpty())
            legacyLive.append(channel);
    }
    if (list.virtualFavorites.isEmpty() && legacyLive.isEmpty())
        co_return result;

    // Four at a time; each result keeps its favourite's slot.
    std::vector<std::optional<Channel>> resolvedSlots(static_cast<std::size_t>(tmdbFavorites.size()));
    for (qsizetype start = 0; start < tmdbFavorites.size(); start += kFavoriteResolveChunk) {
        std::vector<QCoro::Task<std::optional<Channel>>> chunk;
        // The last batch may be short: ten favourites run as 0 to 3, 4 to 7 and 8 to 9.
        const qsizetype end = std::min(start + kFavoriteResolveChunk, tmdbFavorites.size());
        // QCoro tasks start running when they are created, so filling the whole batch before
        // awaiting lets its lookups overlap. Awaiting inside this loop would run them one by one.
        for (qsizetype i = start; i < end; ++i)
            chunk.push_back(resolveTmdbFavorite(inputs, tmdbFavorites.at(i)));
        // Slots count over all favourites, the batch from its own start: with start 4, favourite 5
        // is chunk entry 1 and fills slot 5.
        for (qsizetype i = start; i < end; ++i)
            resolvedSlots[static_cast<std::size_t>(i)] = co_await chunk[static_cast<std::size_t>(i - start)];
    }
    for (const std::optional<Channel>& slot : resolvedSlots) {
        if (slot)
            result.channels.append(*slot);
    }

    LiveGroupFolder folder(inputs);
    for (const VirtualFavorite& favorite : refFavorites) {
        std::optional<LocalChannel> row;
        try {
            // Both optionals are dereferenced on the strength of the hasSourceRefIdentity test
            // that filled refFavorites.
            auto finding = inputs.channels->findByLocalRef(*favorite.sourceId(), *favorite.sourceLocalRef(),
                                                           favorite.contentType());
            row = co_await finding;
        } catch (...) {
            continue;
        }
        if (!row || !visibleInUserStateScope(*row, inputs.scope))
            continue;
        // The stored row's type decides about folding, not the content type recorded in the
        // favourite.
        if (row->type == QLatin1String("live")) {
            try {
                auto adding = folder.add(result.channels, *row, favorite.position(), favorite.id());
                co_await adding;
            } catch (...) {
                continue;
            }
        } else {
            result.channels.append(withPosition(channelFromLocal(*row), favorite.position()));
        }
    }

    for (const Channel& channel : legacyLive) {
        std::optional<LocalChannel> row;
        try {
            // It is not known which reference the row was stored under, so the candidates are
            // tried in order until one finds a row.
            for (const QString& candidate : channelRefCandidates(channel)) {
                auto finding = inputs.channels->findByLocalRef(channel.sourceId(), candidate, channel.type());
                row = co_await finding;
                if (row)
                    break;
            }
        } catch (...) {
            continue;
        }
        if (!row || !visibleInUserStateScope(*row, inputs.scope))
            continue;
        try {
            // A missing position counts as 0, and no virtual favourite id is passed because this
            // favourite is stored under a channel id.
            auto adding =
                folder.add(result.channels, *row, channel.favoritePosition().value_or(0), std::nullopt);
            co_await adding;
            // Recorded only after add has finished, so a throw from it leaves this id out of the
            // covered set.
            result.coveredLegacyLiveIds.insert(channel.id());
        } catch (...) {
            continue;
        }
    }

    // Runs once over the finished list, so entries from all three groups are handled by the same
    // call.
    auto programmes = hydrateLiveEpg(result.channels, *inputs.epg, *inputs.clock);
    result.channels = co_await programmes;
    co_return result;
}

}  // namespace tavix
