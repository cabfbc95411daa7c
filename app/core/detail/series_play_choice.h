#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "core/detail/series_episodes.h"
#include "core/history/channel_progress.h"
#include "core/history/history_writes.h"
#include "core/router/episode_chain.h"
#include "models/quality_variant.h"

namespace tavix {

// Every episode of every season, season after season.
QList<EpisodeDetail> flatEpisodes(const QList<EpisodeSeason>& seasons);

// Progress ratios from this on count an episode as finished.
inline constexpr double kFinishedRatio = 0.9;

// The next episode to watch: the first one after the last watched (or just
// finished) episode that is not watched itself, wrapping round to the start;
// none when every episode is watched.
std::optional<EpisodeDetail> findFirstUnwatched(const QList<EpisodeSeason>& seasons,
                                                const QSet<QString>& watchedKeys,
                                                const std::optional<ChannelProgress>& progress);

// What the series play button offers.
struct SeriesPlayChoice {
    QString streamUrl;
    QString title;
    qint64 season = 0;
    qint64 episodeNumber = 0;
    // None when the episode to resume is not in the copy on screen.
    std::optional<QString> episodeId;
    bool resuming = false;
    qint64 resumeSeconds = 0;
    // The episode to resume is to be looked for in the other copies.
    bool lookupPending = false;
    bool allWatched = false;

    // Playable as it stands, or worth a look in the other copies.
    bool enabled() const { return !streamUrl.isEmpty() || lookupPending; }
    // "S02E05", followed by the resume time when resuming ("S02E05 12min 05s").
    QString label() const;

    bool operator==(const SeriesPlayChoice&) const = default;
};

// None for an empty season list. A missing record or watched set counts as
// none / empty.
std::optional<SeriesPlayChoice> chooseSeriesEpisode(const QList<EpisodeSeason>& seasons,
                                                    const QSet<QString>& watchedKeys,
                                                    const std::optional<ChannelProgress>& progress);

// "S01E03": season and episode padded to two digits.
QString episodeCode(qint64 season, qint64 episode);

// The series as one shared chain under `channelId` (the channel the player
// saves progress under: always the page's own, whichever copy plays, since
// that is where the page reads progress back).
std::shared_ptr<const EpisodeChain> episodeChainOf(const QList<EpisodeSeason>& seasons,
                                                   const QString& channelId);

// The chained launch map of the first episode whose id is `episodeId`; none
// when the chain has no such episode.
std::optional<QVariantMap> chainedLaunchMap(const std::shared_ptr<const EpisodeChain>& chain,
                                            const QString& episodeId);

// The launch map of the button's choice: by episode id, else by season and
// number, with "resumeSeconds" when resuming above 5 s. None when the copy on
// screen does not hold the episode (the press then looks in the other
// copies; it never plays another episode under the remembered numbers).
std::optional<QVariantMap> seriesLaunchMap(const QList<EpisodeSeason>& seasons,
                                           const SeriesPlayChoice& choice, const QString& channelId);

// The other copies in the order they are searched for a missing episode:
// by quality rank, those outside the preferred quality's family after all
// inside it; equal ranks keep their order.
QList<QualityVariant> copiesForEpisodeLookup(const QList<QualityVariant>& copies,
                                             const std::optional<QString>& preferredQuality);

// The first episode of `seasons` with that season and number, as a chained
// launch map over those seasons under `channelId`; none when absent.
std::optional<QVariantMap> episodeLaunchMapByNumber(const QList<EpisodeSeason>& seasons, qint64 season,
                                                    qint64 episode, const QString& channelId);

// A resume pointer the button wants the backend to hold, and the signature
// that tells it apart ("complete:24" or "2:5:0:24").
struct ResumePointerSend {
    QString signature;
    ResumePointer pointer;
};

// What the backend's pointer of the series should become for the button's
// offer, or none when it already says so. `total` is the copy's episode
// count.
std::optional<ResumePointerSend> resumePointerDue(const SeriesPlayChoice& choice,
                                                  const std::optional<ChannelProgress>& progress,
                                                  const QSet<QString>& watchedKeys, qint64 total,
                                                  const QString& pageChannelId);

// The pointers sent this run, by profile and series: one send per signature
// (claimed before the send starts, released when it fails). Emptied at
// sign-out.
class ResumePointerMemory {
public:
    // True when `signature` is new for the series (and now recorded).
    bool claim(const QString& profileId, const QString& seriesId, const QString& signature);
    // Forgets the series' entry when it still holds `signature`.
    void release(const QString& profileId, const QString& seriesId, const QString& signature);
    void clear() { m_sent.clear(); }

private:
    QHash<QString, QString> m_sent;
};

}  // namespace tavix
