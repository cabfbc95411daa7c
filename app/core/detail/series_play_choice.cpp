/*
 * Picks the episode a series play button offers, turns that pick into a launch map for the player,
 * and works out the resume pointer to send to the backend. chooseSeriesEpisode reads the seasons,
 * watched keys and progress record into a SeriesPlayChoice, which seriesLaunchMap and
 * resumePointerDue then take as input. Episodes are matched to progress by season and number, and
 * to launch entries by id first. Only ResumePointerMemory holds state between calls: a signature
 * is claimed before a send and released with the same text when the send fails.
 */
#include "core/detail/series_play_choice.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/detail/play_decisions.h"
#include "core/quality/quality_matcher.h"

namespace tavix {

namespace {

// False means there is a position worth resuming, and it also guarantees that `progress` holds a
// record: chooseSeriesEpisode dereferences it without another test.
bool takesFirstUnwatchedPath(const std::optional<ChannelProgress>& progress,
                             const QSet<QString>& watchedKeys) {
    if (!progress || !progress->lastEpisodeId() || progress->progressSeconds() <= kResumeOfferAboveSeconds)
        return true;
    // A watched mark beats a saved position, so an episode marked as watched halfway through is
    // not offered for resuming. Without both numbers no key can be built and this test is passed
    // over.
    if (progress->lastSeason() && progress->lastEpisode() &&
        watchedKeys.contains(watchedEpisodeKey(*progress->lastSeason(), *progress->lastEpisode())))
        return true;
    return progress->progressPercent() >= kFinishedRatio;
}

// Replaces only what identifies the episode. The resume fields and flags stay as the caller set
// them, so chooseSeriesEpisode can mark the choice as resuming before it finds the episode.
void takeEpisode(SeriesPlayChoice& choice, const EpisodeDetail& episode) {
    choice.streamUrl = episode.streamUrl;
    choice.title = episode.title;
    choice.season = episode.seasonNumber;
    choice.episodeNumber = episode.episodeNumber;
    choice.episodeId = episode.id;
}

// The watched keys as numbers, so an episode is looked up without building
// its key text.
class WatchedEpisodeSet {
public:
    explicit WatchedEpisodeSet(const QSet<QString>& keys) {
        for (const QString& key : keys) {
            const qsizetype colon = key.indexOf(QLatin1Char(':'));
            bool seasonOk = false;
            bool episodeOk = false;
            const qint64 season = key.left(colon).toLongLong(&seasonOk);
            const qint64 episode = key.mid(colon + 1).toLongLong(&episodeOk);
            // Without a colon, left(-1) and mid(0) both return the whole text, so "25" would pass
            // as season 25, episode 25; the colon test keeps it out. "2:5" is stored as the pair 2
            // and 5.
            if (colon > 0 && seasonOk && episodeOk)
                m_pairs.insert({season, episode});
        }
    }
    bool contains(qint64 season, qint64 episode) const { return m_pairs.contains({season, episode}); }

private:
    QSet<std::pair<qint64, qint64>> m_pairs;
};

// The NUL between the ids keeps pairs apart that would join to the same text, such as "a" with
// "bc" and "ab" with "c".
QString memoryKey(const QString& profileId, const QString& seriesId) {
    return profileId + QChar(u'\0') + seriesId;
}

}  // namespace

QList<EpisodeDetail> flatEpisodes(const QList<EpisodeSeason>& seasons) {
    QList<EpisodeDetail> flat;
    for (const EpisodeSeason& season : seasons)
        flat.append(season.episodes);
    return flat;
}

// Marks each episode as skipped or not, then searches from the last skipped one. With episodes 1
// to 5 and 1 and 3 watched, the result is 4; with 1, 3 and 5 watched nothing follows, and the
// search wraps round to 2. Empty seasons also give none.
std::optional<EpisodeDetail> findFirstUnwatched(const QList<EpisodeSeason>& seasons,
                                                const QSet<QString>& watchedKeys,
                                                const std::optional<ChannelProgress>& progress) {
    std::optional<QString> finishedId;
    // The episode just played counts as done before its watched key arrives: 2700 of 3000 seconds
    // is 0.9 and is enough. The duration test also prevents a division by zero.
    if (progress && progress->durationSeconds() > 0 &&
        double(progress->progressSeconds()) / double(progress->durationSeconds()) >= kFinishedRatio)
        finishedId = progress->lastEpisodeId();

    // Decided once per episode: the page recomputes this on every rebuild of
    // series that can run to a thousand episodes.
    const WatchedEpisodeSet watched(watchedKeys);
    // Pointers into `seasons`, which outlives them here; just the episode returned is copied.
    std::vector<const EpisodeDetail*> flat;
    std::vector<bool> skipped;
    for (const EpisodeSeason& season : seasons)
        for (const EpisodeDetail& e : season.episodes) {
            flat.push_back(&e);
            skipped.push_back(watched.contains(e.seasonNumber, e.episodeNumber) ||
                              (finishedId && e.id == *finishedId));
        }
    // Stays -1 when nothing is skipped, so the search below starts at the first episode and the
    // wrapped one has nothing to do.
    qsizetype anchor = -1;
    for (qsizetype i = 0; i < qsizetype(flat.size()); ++i)
        if (skipped[size_t(i)])
            anchor = i;
    for (qsizetype i = anchor + 1; i < qsizetype(flat.size()); ++i)
        if (!skipped[size_t(i)])
            return *flat[size_t(i)];
    for (qsizetype i = 0; i < anchor; ++i)
        if (!skipped[size_t(i)])
            return *flat[size_t(i)];
    return std::nullopt;
}

// Two digits is a minimum width, not a limit: season 1, episode 120 gives "S01E120".
QString episodeCode(qint64 season, qint64 episode) {
    return QStringLiteral("S%1E%2")
        .arg(season, 2, 10, QLatin1Char('0'))
        .arg(episode, 2, 10, QLatin1Char('0'));
}

QString SeriesPlayChoice::label() const {
    QString text = episodeCode(season, episodeNumber);
    if (resuming)
        text += QLatin1Char(' ') + formatResumeTime(resumeSeconds);
    return text;
}

// Starts from the first episode and replaces it when a better one is found. If all are watched,
// the first stays as the offer, with `allWatched` set, so the button still has something to play.
std::optional<SeriesPlayChoice> chooseSeriesEpisode(const QList<EpisodeSeason>& seasons,
                                                    const QSet<QString>& watchedKeys,
                                                    const std::optional<ChannelProgress>& progress) {
    if (seasons.isEmpty() || seasons.first().episodes.isEmpty())
        return std::nullopt;
    const EpisodeDetail& first = seasons.first().episodes.first();
    SeriesPlayChoice choice;
    takeEpisode(choice, first);

    if (takesFirstUnwatchedPath(progress, watchedKeys)) {
        if (const auto next = findFirstUnwatched(seasons, watchedKeys, progress))
            takeEpisode(choice, *next);
        else
            choice.allWatched = true;
        return choice;
    }

    // A record may name an episode id but lack its season or number; the first episode's value
    // then fills the gap.
    const qint64 season = progress->lastSeason().value_or(first.seasonNumber);
    const qint64 number = progress->lastEpisode().value_or(first.episodeNumber);
    choice.resuming = true;
    choice.resumeSeconds = progress->progressSeconds();
    for (const EpisodeSeason& s : seasons)
        for (const EpisodeDetail& e : s.episodes)
            if (e.seasonNumber == season && e.episodeNumber == number) {
                takeEpisode(choice, e);
                return choice;
            }
    // `streamUrl` and `title` still belong to the first episode here. Clearing the id stops
    // seriesLaunchMap from launching that episode at the remembered position; its search by number
    // then finds nothing, and the caller can look in other copies.
    choice.lookupPending = true;
    choice.season = season;
    choice.episodeNumber = number;
    choice.episodeId.reset();
    return choice;
}

// Entries keep season order and the order within each season, so a position in the chain is also
// the playing order across seasons.
std::shared_ptr<const EpisodeChain> episodeChainOf(const QList<EpisodeSeason>& seasons,
                                                   const QString& channelId) {
    QList<EpisodeChainEntry> entries;
    qsizetype count = 0;
    for (const EpisodeSeason& season : seasons)
        count += season.episodes.size();
    entries.reserve(count);
    for (const EpisodeSeason& season : seasons)
        for (const EpisodeDetail& e : season.episodes)
            entries.append(EpisodeChainEntry{e.id, e.title, e.streamUrl, e.seasonNumber, e.episodeNumber,
                                             e.durationSeconds});
    return std::make_shared<const EpisodeChain>(channelId, std::move(entries));
}

// `chain` must not be null, as it is read at once. The entry's index is what launchMap needs to
// place the player within the whole series.
std::optional<QVariantMap> chainedLaunchMap(const std::shared_ptr<const EpisodeChain>& chain,
                                            const QString& episodeId) {
    const auto& entries = chain->entries();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].id == episodeId)
            return EpisodeChain::launchMap(chain, i);
    return std::nullopt;
}

std::optional<QVariantMap> episodeLaunchMapByNumber(const QList<EpisodeSeason>& seasons, qint64 season,
                                                    qint64 episode, const QString& channelId) {
    for (const EpisodeSeason& s : seasons)
        for (const EpisodeDetail& e : s.episodes)
            if (e.seasonNumber == season && e.episodeNumber == episode)
                return chainedLaunchMap(episodeChainOf(seasons, channelId), e.id);
    return std::nullopt;
}

std::optional<QVariantMap> seriesLaunchMap(const QList<EpisodeSeason>& seasons,
                                           const SeriesPlayChoice& choice, const QString& channelId) {
    std::optional<QVariantMap> map;
    // The `!map` test makes the first match win and keeps the chain from being built again while
    // the loops run out.
    if (choice.episodeId)
        for (const EpisodeSeason& s : seasons)
            for (const EpisodeDetail& e : s.episodes)
                if (!map && e.id == *choice.episodeId)
                    map = chainedLaunchMap(episodeChainOf(seasons, channelId), e.id);
    // Reached when the choice has no id or these seasons do not contain it, as when another copy
    // numbers its ids differently.
    if (!map)
        map = episodeLaunchMapByNumber(seasons, choice.season, choice.episodeNumber, channelId);
    if (map && choice.resuming && choice.resumeSeconds > kResumePositionAboveSeconds)
        map->insert(QStringLiteral("resumeSeconds"), choice.resumeSeconds);
    return map;
}

QList<QualityVariant> copiesForEpisodeLookup(const QList<QualityVariant>& copies,
                                             const std::optional<QString>& preferredQuality) {
    QList<std::pair<int, QualityVariant>> ranked;
    ranked.reserve(copies.size());
    for (const QualityVariant& copy : copies) {
        const QString label = resolveQuality(copy.quality, copy.name, QString(), copy.categoryNames);
        // The 1000 puts copies outside the preferred family last: rank 2 outside becomes 1002 and
        // follows rank 3 inside. This needs the ranks themselves to differ by less than 1000.
        const int rank = qualityRank(label) + (matchesQualityFamily(preferredQuality, label) ? 0 : 1000);
        ranked.append({rank, copy});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QualityVariant> sorted;
    sorted.reserve(ranked.size());
    for (auto& entry : ranked)
        sorted.append(std::move(entry.second));
    return sorted;
}

// Compares the offer with the backend's record and returns a pointer only when they disagree on
// episode, position or episode count.
std::optional<ResumePointerSend> resumePointerDue(const SeriesPlayChoice& choice,
                                                  const std::optional<ChannelProgress>& progress,
                                                  const QSet<QString>& watchedKeys, qint64 total,
                                                  const QString& pageChannelId) {
    if (!progress)
        return std::nullopt;
    const ChannelProgress& record = *progress;
    if (record.progressSeconds() <= kResumeOfferAboveSeconds && record.watchedEpisodeCount() <= 0 &&
        watchedKeys.isEmpty())
        return std::nullopt;

    ResumePointer pointer;
    pointer.seriesChannelId = pageChannelId;
    pointer.totalEpisodeCount = total;
    if (choice.allWatched) {
        // A series marked complete at 22 episodes is sent again once the copy has 24, under the
        // signature "complete:24".
        if (record.manuallyWatched() && record.totalEpisodeCount() >= total)
            return std::nullopt;
        pointer.season = record.lastSeason().value_or(choice.season);
        pointer.episode = record.lastEpisode().value_or(choice.episodeNumber);
        pointer.progressSeconds = record.progressSeconds();
        pointer.durationSeconds = record.durationSeconds();
        pointer.markComplete = true;
        return ResumePointerSend{QStringLiteral("complete:%1").arg(total), pointer};
    }

    const qint64 offset = choice.resuming ? choice.resumeSeconds : 0;
    // An absent season or number in the record differs from any value, so it counts as another
    // episode.
    const bool elsewhere = record.lastSeason() != std::optional<qint64>(choice.season) ||
                           record.lastEpisode() != std::optional<qint64>(choice.episodeNumber);
    // When resuming, a gap of up to 5 seconds counts as the same position. Otherwise the offer
    // starts at 0, and a record still holding a resumable position is out of date.
    const bool moved = choice.resuming ? std::llabs(record.progressSeconds() - offset) > 5
                                       : record.progressSeconds() > kResumeOfferAboveSeconds;
    const bool totalGrew = total > 0 && record.totalEpisodeCount() < total;
    if (!elsewhere && !moved && !totalGrew)
        return std::nullopt;
    pointer.season = choice.season;
    pointer.episode = choice.episodeNumber;
    pointer.progressSeconds = offset;
    // The recorded duration belongs to the recorded episode, so it goes along only when that
    // episode is resumed.
    pointer.durationSeconds = choice.resuming ? record.durationSeconds() : 0;
    pointer.episodeId = choice.episodeId;
    // Without the episode at hand the title on the choice is the first
    // episode's: no title beats a wrong one.
    if (!choice.lookupPending)
        pointer.episodeTitle = choice.title;
    return ResumePointerSend{
        QStringLiteral("%1:%2:%3:%4").arg(choice.season).arg(choice.episodeNumber).arg(offset).arg(total),
        pointer};
}

// Only the latest signature is kept per series, so claiming A, then B, then A again succeeds all
// three times, while A twice in a row succeeds once.
bool ResumePointerMemory::claim(const QString& profileId, const QString& seriesId, const QString& signature) {
    QString& sent = m_sent[memoryKey(profileId, seriesId)];
    if (sent == signature)
        return false;
    sent = signature;
    return true;
}

void ResumePointerMemory::release(const QString& profileId, const QString& seriesId,
                                  const QString& signature) {
    const QString key = memoryKey(profileId, seriesId);
    // The comparison protects a newer claim: if A fails after B was claimed, B stays. Removing a
    // matching entry lets the same signature be claimed again for a retry.
    if (m_sent.value(key) == signature)
        m_sent.remove(key);
}

}  // namespace tavix
