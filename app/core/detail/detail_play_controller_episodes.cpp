// The episode list, mark-watched and download decisions of
// DetailPlayController.
#include <QPointer>
#include <stdexcept>

#include "base/async/spawn.h"
#include "core/detail/detail_play_controller.h"
#include "core/detail/detail_play_texts.h"
#include "core/detail/episode_list_decisions.h"
#include "core/history/history_writes.h"
#include "core/playback/play_launcher.h"

namespace tavix {

namespace {

namespace texts = detail_play_texts;

// Both parts matter: a series channel without an Xtream id has no episode list to work on here, so
// markWatched() treats it as a plain title and recomputeEpisodes() picks no season for it.
bool isPanelSeriesChannel(const Channel& channel) {
    return channel.type() == QLatin1String("series") && channel.xtreamId().has_value();
}

}  // namespace

// Picks the opening season once per active channel id. Once it is picked, later history updates
// leave the index alone, so the list does not jump while the viewer is browsing. While the inputs
// are still loading nothing is recorded, and the next call tries again.
void DetailPlayController::recomputeEpisodes() {
    const QString active = activeChannelId();
    if (m_seasonDecidedFor != active) {
        // Another copy: its seasons are decided anew.
        m_seasonDecidedFor = active;
        m_seasonChosen = false;
        m_seasonIndex.reset();
    }
    // The record and the watched set must have settled first. With both still empty,
    // initialSeasonIndex() would take the first season that has episodes, and that early answer
    // would then stick.
    if (!m_seasonChosen && m_seasons.hasValue() && !m_recordOrWatchedLoading &&
        isPanelSeriesChannel(m_page.pageChannel)) {
        // Set even when no index comes back. A fully watched series keeps an empty m_seasonIndex,
        // which seasonIndex() reads as 0.
        m_seasonChosen = true;
        m_seasonIndex = initialSeasonIndex(m_seasons.value(), m_progress, m_watchedKeys);
    }
}

QString DetailPlayController::episodesState() const {
    // A value wins over an error, so seasons that are at hand stay on screen even if an error is
    // present as well.
    if (m_seasons.hasValue())
        return m_seasons.value().isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    return m_seasons.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

QString DetailPlayController::episodesErrorText() const {
    // The same precedence as in episodesState(): there is a text only when the state is "error".
    if (m_seasons.hasValue() || !m_seasons.hasError())
        return {};
    return texts::episodesFailed(texts::localizationsFor(m_language), m_seasons.errorText());
}

QVariantList DetailPlayController::seasonNumbers() const {
    QVariantList numbers;
    if (m_seasons.hasValue())
        for (const EpisodeSeason& season : m_seasons.value())
            numbers.append(season.seasonNumber);
    return numbers;
}

// The stored index can outlast the list it was chosen for, so it is clamped on each read: a stored
// 5 with three seasons reads as 2. The empty list has to return first, because std::clamp with an
// upper bound of -1 is undefined.
int DetailPlayController::seasonIndex() const {
    if (!m_seasons.hasValue() || m_seasons.value().isEmpty())
        return 0;
    return std::clamp(m_seasonIndex.value_or(0), 0, int(m_seasons.value().size()) - 1);
}

qint64 DetailPlayController::seasonNumber() const {
    if (!m_seasons.hasValue() || m_seasons.value().isEmpty())
        return 0;
    return m_seasons.value().at(seasonIndex()).seasonNumber;
}

// Counts the selected season only, not the whole series.
QString DetailPlayController::episodeCountText() const {
    if (!m_seasons.hasValue() || m_seasons.value().isEmpty())
        return {};
    return texts::episodeCount(texts::localizationsFor(m_language),
                               m_seasons.value().at(seasonIndex()).episodes.size());
}

// Builds the rows of the selected season afresh on each call, so marks follow the current record
// and watched set. Missing optional values become an empty text or 0. "playable" uses the same
// stream address test that makes playEpisode() return early.
QVariantList DetailPlayController::episodes() const {
    QVariantList rows;
    if (!m_seasons.hasValue() || m_seasons.value().isEmpty())
        return rows;
    for (const EpisodeDetail& e : m_seasons.value().at(seasonIndex()).episodes) {
        const EpisodeMarks marks = episodeMarksOf(e, m_progress, m_watchedKeys);
        rows.append(QVariantMap{{QStringLiteral("id"), e.id},
                                {QStringLiteral("title"), e.title},
                                {QStringLiteral("tag"), episodeTag(e.seasonNumber, e.episodeNumber)},
                                {QStringLiteral("watched"), marks.watched},
                                {QStringLiteral("inProgress"), marks.inProgress},
                                {QStringLiteral("progress"), marks.progress},
                                {QStringLiteral("thumbnail"), episodeThumbnail(e, m_page.fallbackImage)},
                                {QStringLiteral("durationLabel"), e.durationLabel.value_or(QString())},
                                {QStringLiteral("rating"), e.rating.value_or(0.0)},
                                {QStringLiteral("playable"), !e.streamUrl.isEmpty()}});
    }
    return rows;
}

int DetailPlayController::targetEpisodeIndex() const {
    if (!m_seasons.hasValue() || m_seasons.value().isEmpty())
        return 0;
    // The namespace is spelled out because this member hides the free function of the same name.
    return tavix::targetEpisodeIndex(m_seasons.value().at(seasonIndex()).episodes, m_progress, m_watchedKeys);
}

// Leaves the season choice alone: the active id stays the same, so recomputeEpisodes() keeps an
// index already picked when the new list arrives.
void DetailPlayController::retryEpisodes() {
    if (m_services.invalidateEpisodes)
        m_services.invalidateEpisodes(activeChannelId());
}

// Takes a season number, not a position, since the numbers may have gaps: with seasons 1, 2 and 4,
// number 4 selects index 2. An unknown number changes nothing and emits no signal.
void DetailPlayController::chooseSeason(qint64 number) {
    if (!m_seasons.hasValue())
        return;
    const auto& seasons = m_seasons.value();
    for (int i = 0; i < seasons.size(); ++i)
        if (seasons[i].seasonNumber == number) {
            m_seasonIndex = i;
            Q_EMIT changed();
            return;
        }
}

// Searches all seasons, not just the selected one, and the first match wins. The pointer reaches
// into the list held by m_seasons, so it must not be kept beyond a change of that list.
const EpisodeDetail* DetailPlayController::episodeById(const QString& episodeId) const {
    if (!m_seasons.hasValue())
        return nullptr;
    for (const EpisodeSeason& season : m_seasons.value())
        for (const EpisodeDetail& e : season.episodes)
            if (e.id == episodeId)
                return &e;
    return nullptr;
}

void DetailPlayController::playEpisode(const QString& episodeId) {
    const EpisodeDetail* episode = episodeById(episodeId);
    // A found episode also proves that m_seasons holds a value, which the code below relies on.
    if (!episode || episode->streamUrl.isEmpty())
        return;
    // Saved under the page channel id, where the page reads progress back.
    const auto chain = episodeChainOf(m_seasons.value(), m_page.pageChannel.id());
    // When the chain has no map for this episode, the launch starts at its first entry. The
    // argument of value_or() is evaluated in either case, so launchMap(chain, 0) runs on each
    // play.
    QVariantMap map = chainedLaunchMap(chain, episode->id).value_or(EpisodeChain::launchMap(chain, 0));
    // inProgress is true only when there is a record, so m_progress can be dereferenced here.
    // Other episodes get no resume position from this step.
    if (episodeMarksOf(*episode, m_progress, m_watchedKeys).inProgress)
        map.insert(QStringLiteral("resumeSeconds"), m_progress->progressSeconds());
    persistActiveSeriesVariant();
    if (m_services.push)
        m_services.push(QString::fromLatin1(PlayLauncher::kPlayerRoute), map);
}

// An unknown id gives an empty map. The watched label names what a press will do, so it is the
// opposite of the current state.
QVariantMap DetailPlayController::episodeActions(const QString& episodeId) const {
    const EpisodeDetail* episode = episodeById(episodeId);
    if (!episode)
        return {};
    const AppLocalizations t = texts::localizationsFor(m_language);
    const bool watched = episodeMarksOf(*episode, m_progress, m_watchedKeys).watched;
    return QVariantMap{
        {QStringLiteral("heading"), texts::episodeHeading(t, episode->episodeNumber, episode->title)},
        {QStringLiteral("watched"), watched},
        {QStringLiteral("watchedLabel"), watched ? texts::markAsUnwatched(t) : texts::markAsWatched(t)},
        {QStringLiteral("downloadOffered"), m_services.downloads != nullptr && !episode->streamUrl.isEmpty()},
        {QStringLiteral("downloadLabel"), texts::download(t)}};
}

// Toggles at once when there is nothing to ask; otherwise it parks the episode and its earlier
// ones, asks, and leaves the write to answerMarkPrevious().
void DetailPlayController::toggleEpisodeWatched(const QString& episodeId) {
    const EpisodeDetail* found = episodeById(episodeId);
    if (!found || !m_services.toggleEpisode)
        return;
    // Copied because the pointer reaches into m_seasons, while the lambda and the pending question
    // need an episode of their own.
    const EpisodeDetail episode = *found;
    const auto toggleAlone = [this, episode] {
        spawn(m_services.toggleEpisode(episode.id, episode.seasonNumber, episode.episodeNumber),
              QStringLiteral("[channel_detail] episode watched toggle"));
    };
    const bool watched =
        m_watchedKeys.contains(watchedEpisodeKey(episode.seasonNumber, episode.episodeNumber));
    // Unmarking affects one episode only, so it needs no question. S01E01 skips it too, even if
    // the list holds a season 0, whose episodes would otherwise count as earlier.
    if (watched || (episode.seasonNumber == 1 && episode.episodeNumber == 1)) {
        toggleAlone();
        return;
    }
    QJsonArray earlier = earlierUnwatchedEpisodes(m_seasons.value(), episode, m_watchedKeys);
    // With the page not shown nobody could answer, so only the pressed episode is toggled.
    if (earlier.isEmpty() || !shown()) {
        toggleAlone();
        return;
    }
    // Stored before the signal goes out, because a directly connected slot may call
    // answerMarkPrevious() before the emit returns.
    m_pendingToggle = episode;
    m_pendingEarlier = std::move(earlier);
    const AppLocalizations t = texts::localizationsFor(m_language);
    Q_EMIT markPreviousAsked(texts::markPreviousTitle(t),
                             texts::markPreviousQuestion(t, episode.seasonNumber, episode.episodeNumber),
                             texts::onlyThisEpisode(t), texts::markAllWatched(t));
}

// A negative answer drops the request, 0 toggles only the pressed episode, and a positive one
// marks the earlier episodes together with it.
void DetailPlayController::answerMarkPrevious(int answer) {
    if (!m_pendingToggle)
        return;
    const EpisodeDetail episode = *m_pendingToggle;
    QJsonArray batch = m_pendingEarlier;
    // Cleared before acting, so a second answer to the same question finds nothing pending and
    // returns.
    m_pendingToggle.reset();
    m_pendingEarlier = {};
    if (answer < 0)
        return;
    if (answer > 0) {
        if (!m_services.markEpisodesBatch)
            return;
        // The pending list holds only the earlier episodes, so the pressed one is added last,
        // under the same keys as the others. Pressing S02E03 with S02E01 and S02E02 unwatched
        // sends those two and then S02E03.
        batch.append(QJsonObject{{QStringLiteral("episode_id"), episode.id},
                                 {QStringLiteral("season"), episode.seasonNumber},
                                 {QStringLiteral("episode_num"), episode.episodeNumber}});
        spawn(m_services.markEpisodesBatch(batch), QStringLiteral("[channel_detail] mark earlier episodes"));
        return;
    }
    spawn(m_services.toggleEpisode(episode.id, episode.seasonNumber, episode.episodeNumber),
          QStringLiteral("[channel_detail] episode watched toggle"));
}

void DetailPlayController::downloadEpisode(const QString& episodeId) {
    const EpisodeDetail* episode = episodeById(episodeId);
    if (!episode || episode->streamUrl.isEmpty() || !m_services.downloads)
        return;
    spawn(m_services.downloads->startDownload(
              DownloadNotifier::Request{episodeDownloadId(activeSourceId(), episode->id),
                                        episodeThumbnail(*episode, m_page.fallbackImage), episode->streamUrl,
                                        episode->title, QStringLiteral("series")}),
          QStringLiteral("[channel_detail] episode download"));
}

void DetailPlayController::pressMarkWatched() {
    spawn(markWatched(), QStringLiteral("[channel_detail] mark watched"));
}

// Everything needed across a co_await is copied into locals first, because the controller may be
// destroyed while the write runs. Its members are read again only after the check on `self`.
QCoro::Task<void> DetailPlayController::markWatched() {
    QPointer<DetailPlayController> self(this);
    const DetailPlayServices services = m_services;
    const QString pageId = m_page.pageChannel.id();
    // Kept from before the write, since m_titleWatched may change as a result of it and the
    // message has to name the action that was taken.
    const bool wasWatched = m_titleWatched;
    const bool panelSeries = isPanelSeriesChannel(m_page.pageChannel);
    // Empty for other titles as well as for a series whose data is not there yet; only the series
    // branch below looks at it.
    const auto seasons = panelSeries ? m_inputs.episodes(pageId).valueOrNull() : std::nullopt;
    const auto watched = panelSeries ? m_inputs.watchedEpisodes(pageId).valueOrNull() : std::nullopt;
    bool succeeded = true;
    try {
        if (wasWatched) {
            co_await services.deleteHistory(pageId);
        } else if (!panelSeries) {
            co_await services.toggleMarkAsWatched(pageId);
        } else {
            // Thrown into the catch below, so a press that comes too early ends in the failure
            // message instead of a partial batch.
            if (!seasons || !watched)
                throw std::runtime_error("Episodes are still loading");
            const QJsonArray missing = unwatchedEpisodes(*seasons, *watched);
            // With nothing missing there is no write, and the press still counts as a success.
            if (!missing.isEmpty())
                co_await services.markEpisodesBatch(missing);
        }
    } catch (...) {
        succeeded = false;
    }
    // `self` is tested first because shown() reads the controller. Leaving the page drops only the
    // message; the write has already ended.
    if (!self || !shown() || !services.showSnackBar)
        co_return;
    SnackBarMessage message;
    message.text = texts::markResult(texts::localizationsFor(m_language), wasWatched, succeeded);
    // A failure keeps the default duration of SnackBarMessage.
    if (succeeded)
        message.duration = std::chrono::milliseconds(2000);
    services.showSnackBar(std::move(message));
}

// Series are left out because their episodes are downloaded one at a time through
// downloadEpisode().
bool DetailPlayController::downloadOffered() const {
    const QString& type = m_page.pageChannel.type();
    return m_services.downloads && type != QLatin1String("live") && type != QLatin1String("series");
}

QString DetailPlayController::downloadState() const {
    switch (m_download.kind) {
        case DownloadState::Kind::downloaded:
            return QStringLiteral("downloaded");
        case DownloadState::Kind::downloading:
            return QStringLiteral("downloading");
        case DownloadState::Kind::none:
            break;
    }
    return QStringLiteral("none");
}

void DetailPlayController::pressDownload() {
    spawn(startOrCancelDownload(), QStringLiteral("[channel_detail] download"));
}

// One button with three outcomes: it does nothing for a finished download, cancels a running one
// and otherwise starts one.
QCoro::Task<void> DetailPlayController::startOrCancelDownload() {
    if (!downloadOffered() || m_download.kind == DownloadState::Kind::downloaded)
        co_return;
    const auto downloads = m_services.downloads;
    const Channel channel = m_page.displayChannel;
    const QString poster = m_page.posterUrl;
    const QString title = m_page.title;
    if (m_download.kind == DownloadState::Kind::downloading) {
        // The id has to be the one handed to startDownload() below, or the cancel would not find
        // its download.
        downloads->cancelDownload(channel.id());
        co_return;
    }
    QPointer<DetailPlayController> self(this);
    const DetailPlayServices services = m_services;
    QString address = channel.streamUrl();
    // Looked up only when the channel carries no address; a lookup without a result becomes an
    // empty one and ends in the notice.
    if (address.isEmpty() && services.resolveUrl)
        address = (co_await services.resolveUrl(channel)).value_or(QString());
    if (!address.isEmpty()) {
        // Uses locals only and does not ask for `self`, so the download starts even if the page
        // was left during the lookup.
        spawn(downloads->startDownload(
                  DownloadNotifier::Request{channel.id(), poster, address, title, channel.type()}),
              QStringLiteral("[channel_detail] download"));
        co_return;
    }
    if (self && shown() && services.showSnackBar)
        services.showSnackBar(PlayLauncher::unavailableNotice());
}

}  // namespace tavix
