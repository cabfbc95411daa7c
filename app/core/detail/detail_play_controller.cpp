/*
 * Works out what a detail page's play button, version box and series button show, and carries out
 * their presses. refresh() reads the inputs into members, derives the resume position, version
 * items and series choice from them and then emits changed(); the getters answer from those
 * members. The active copy decides which address and episodes play, while a series' progress and
 * watched episodes stay under the page channel's id. Steps that wait hold a QPointer and check the
 * page again before touching it. Choices are remembered per TMDB id and type.
 */
#include "core/detail/detail_play_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "base/async/spawn.h"
#include "core/auth/token_storage.h"
#include "core/detail/detail_play_texts.h"
#include "core/detail/episode_list_decisions.h"
#include "core/playback/play_launcher.h"

namespace tavix {

namespace {

namespace texts = detail_play_texts;

// A value that is present while its read is loading or has failed does not count as settled, so
// nothing is sent out on the strength of it.
template <typename T>
bool settledRead(const AsyncValue<T>& value) {
    return !value.isLoading() && !value.hasError() && value.hasValue();
}

bool isPanelSeries(const Channel& channel) {
    return channel.type() == QLatin1String("series") && channel.xtreamId().has_value();
}

// Sent on the next turn of the event loop, owned by nobody: a page that
// closes meanwhile still lets its pointer out, and a failure frees the
// signature for a later rebuild.
void sendResumePointerLater(std::function<QCoro::Task<void>(ResumePointer)> send,
                            std::shared_ptr<ResumePointerMemory> memory, QString profileId,
                            ResumePointerSend due) {
    // The application object is the context, not the controller, so the queued call still runs
    // after the controller is gone.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [send = std::move(send), memory = std::move(memory), profileId = std::move(profileId),
         due = std::move(due)]() {
            // The coroutine gets its values as parameters, which are copied into its own frame.
            // Captures would live in the lambda object, which is gone while the coroutine still
            // waits for the send.
            spawn(
                [](auto send, auto memory, QString profileId, ResumePointerSend due) -> QCoro::Task<void> {
                    try {
                        co_await send(due.pointer);
                    } catch (...) {
                        // The signature was claimed before the send was queued, so without this
                        // release the same pointer would stay marked as sent. The exception goes
                        // on to spawn().
                        memory->release(profileId, due.pointer.seriesChannelId, due.signature);
                        throw;
                    }
                }(send, memory, profileId, due),
                QStringLiteral("[channel_detail] resume pointer"));
        },
        Qt::QueuedConnection);
}

// Looks for an episode in the other copies of the title, best copies
// first; the maps carry the page channel id, under which the page reads
// progress back.
//
// The page channel's own copy is among the candidates while another copy is
// active: the copy list never holds it, and leaving it out would miss the
// episode exactly when the user switched to a copy that lacks it.
QCoro::Task<std::optional<QVariantMap>> findEpisodeInOtherCopies(DetailPlayServices services,
                                                                 QString activeId, QString pageId,
                                                                 QualityVariant ownCopy, qint64 season,
                                                                 qint64 episode) {
    // A failed load of the copy list ends like a list without copies: no map, and the caller shows
    // its notice. The services come by value, so the search can go on when the controller is
    // destroyed meanwhile.
    ChannelQualityVariants copies;
    try {
        copies = co_await services.loadCopies();
    } catch (...) {
        co_return std::nullopt;
    }
    if (copies.variants.isEmpty())
        co_return std::nullopt;
    QList<QualityVariant> candidates = copies.variants;
    if (activeId != pageId) {
        // The caller builds ownCopy without category names; they arrive only with the copy list.
        ownCopy.categoryNames = copies.ownCategoryNames;
        candidates.append(ownCopy);
    }
    const std::optional<QString> preferred = co_await services.tokens->getPreferredQuality();
    for (const QualityVariant& copy : copiesForEpisodeLookup(candidates, preferred)) {
        // The active copy is the one that lacked the episode, so asking it again would only cost a
        // load.
        if (copy.channelId == activeId)
            continue;
        QList<EpisodeSeason> seasons;
        try {
            seasons = co_await services.loadEpisodes(copy.channelId);
        } catch (...) {
            // One copy whose episodes cannot be loaded must not end the search; the next one is
            // tried.
            continue;
        }
        // The first match wins and later copies are not loaded. Season and episode number are
        // compared, not the episode id, because the ids belong to each source.
        if (auto map = episodeLaunchMapByNumber(seasons, season, episode, pageId))
            co_return map;
    }
    co_return std::nullopt;
}

}  // namespace

// Nothing is read here; the owner has to call refresh() before the getters reflect the inputs.
DetailPlayController::DetailPlayController(Page page, DetailPlayInputs inputs, DetailPlayServices services,
                                           QString language, bool fromQuality,
                                           std::function<bool()> pageShown, QObject* parent)
    : QObject(parent),
      m_page(std::move(page)),
      m_inputs(std::move(inputs)),
      m_services(std::move(services)),
      m_language(std::move(language)),
      m_fromQuality(fromQuality),
      m_pageShown(std::move(pageShown)) {}

DetailPlayController::~DetailPlayController() = default;

QString DetailPlayController::episodeDownloadId(const QString& sourceId, const QString& episodeId) {
    return sourceId + QLatin1Char(':') + episodeId;
}

// An unchanged value emits nothing. The flag is also handed to the player through playPage().
void DetailPlayController::setTvLayout(bool tv) {
    if (m_tvLayout == tv)
        return;
    m_tvLayout = tv;
    Q_EMIT changed();
}

// Only stores the page. Values derived from it, such as the version items, keep their old state
// until the next refresh().
void DetailPlayController::setPage(Page page) {
    m_page = std::move(page);
}

QString DetailPlayController::activeChannelId() const {
    return m_activeVariant ? m_activeVariant->channelId : m_page.pageChannel.id();
}

QString DetailPlayController::activeSourceId() const {
    return m_activeVariant ? m_activeVariant->sourceId : m_page.pageChannel.sourceId();
}

// Until the copies have loaded, the own copy is built with empty category names and an empty raw
// name.
OwnCopy DetailPlayController::pageOwnCopy() const {
    const ChannelQualityVariants copies = m_copies.valueOrNull().value_or(ChannelQualityVariants{});
    return ownCopyOf(m_page.pageChannel, copies.ownCategoryNames, copies.ownRawName);
}

// Without a raw name from the copy list the page channel's name stands in, not the display
// channel's, which may carry the detail's text.
OwnCopy DetailPlayController::displayOwnCopy() const {
    const ChannelQualityVariants copies = m_copies.valueOrNull().value_or(ChannelQualityVariants{});
    return ownCopyOf(m_page.displayChannel, copies.ownCategoryNames,
                     copies.ownRawName.isEmpty() ? m_page.pageChannel.name() : copies.ownRawName);
}

PlayPage DetailPlayController::playPage() const {
    // A list still loading or failed offers no other copy.
    QList<QualityVariant> copies;
    if (m_copies.hasValue() && !m_copies.hasError() && !m_copies.isLoading())
        copies = m_copies.value().variants;
    return PlayPage{m_page.pageChannel, m_activeVariant, copies, m_tvLayout};
}

// The copies are read first because the version items and the automatic choice depend on them. The
// progress reader must be set, and for a panel series also those for episodes and watched
// episodes, as they are called unchecked; copies, sourceNames and historyChannelIds may be left
// empty.
void DetailPlayController::refresh() {
    m_copies = m_inputs.copies ? m_inputs.copies() : AsyncValue<ChannelQualityVariants>::loading();

    // The film button reads the record of the copy it plays.
    const auto activeProgress = m_inputs.progress(activeChannelId());
    // A failed read offers no resume, even when an earlier value is still held.
    m_resumeSeconds =
        activeProgress.hasError() ? std::nullopt : offeredResumeSeconds(activeProgress.valueOrNull());

    // Cleared first, so that a missing or empty copy list leaves no version box behind.
    m_qualityItems.clear();
    if (m_copies.hasValue() && !m_copies.value().variants.isEmpty())
        m_qualityItems = buildQualitySelectorItems(QualitySelectorInput{
            displayOwnCopy(), m_page.displayChannel.sourceId(), m_copies.value().variants,
            m_inputs.sourceNames ? m_inputs.sourceNames() : QHash<QString, QString>{}});

    recomputeSeries();
    recomputeEpisodes();

    // The watched mark and the download state belong to the page's own channel, whichever copy is
    // active. With another copy chosen, the resume position above can therefore come from a
    // different record than the mark.
    const QString pageId = m_page.pageChannel.id();
    const bool panelSeries = isPanelSeries(m_page.pageChannel);
    const auto pageProgress = m_inputs.progress(pageId);
    std::optional<QList<EpisodeSeason>> ownSeasons;
    std::optional<QSet<QString>> ownWatched;
    if (panelSeries) {
        ownSeasons = m_inputs.episodes(pageId).valueOrNull();
        ownWatched = m_inputs.watchedEpisodes(pageId).valueOrNull();
    }
    m_titleWatched = isTitleWatched(panelSeries, pageProgress.valueOrNull(), ownSeasons, ownWatched);
    m_download =
        m_services.downloads ? downloadStateOf(m_services.downloads->items(), pageId) : DownloadState{};

    // Emitted once everything is recomputed, so a bound view never reads new copies next to an old
    // series choice.
    Q_EMIT changed();

    if (!m_redirectDone && !m_fromQuality && m_copies.hasValue() && !m_copies.value().variants.isEmpty()) {
        // Set before the call is queued, since a second refresh() may come before it runs. While
        // the copies are missing or empty the flag stays false, so a later refresh() can still
        // start the choice.
        m_redirectDone = true;
        // After the frame that first knows the copies, as the page would.
        QMetaObject::invokeMethod(
            this,
            [this] { spawn(redirectToWatchedQuality(), QStringLiteral("[channel_detail] copy choice")); },
            Qt::QueuedConnection);
    }
}

void DetailPlayController::recomputeSeries() {
    // Dropped first, so that a choice from the previous copy does not outlive it when the new
    // seasons have no value yet.
    m_seriesChoice.reset();
    if (!isPanelSeries(m_page.pageChannel)) {
        // An empty list instead of a loading state: seriesButtonState() then answers "empty" and
        // the button is not shown, rather than spinning without end.
        m_seasons = AsyncValue<QList<EpisodeSeason>>::data({});
        return;
    }
    const QString pageId = m_page.pageChannel.id();
    // Seasons come from the active copy, progress and watched episodes from the page channel.
    // Switching versions so changes what can be played but keeps how far the user has watched.
    m_seasons = m_inputs.episodes(activeChannelId());
    const auto progress = m_inputs.progress(pageId);
    const auto watched = m_inputs.watchedEpisodes(pageId);
    m_progress = progress.valueOrNull();
    m_watchedKeys = watched.valueOrNull().value_or(QSet<QString>{});
    m_seriesInputsSettled = settledRead(progress) && settledRead(watched);
    m_recordOrWatchedLoading = progress.isLoading() || watched.isLoading();
    if (m_seasons.hasValue())
        m_seriesChoice = chooseSeriesEpisode(m_seasons.value(), m_watchedKeys, m_progress);
    // The choice above may be made before the progress has arrived. A pointer built from it could
    // name an episode the record would change, so the send waits for both reads.
    if (m_seriesInputsSettled && m_seriesChoice)
        maybeSyncResumePointer();
}

// Needs m_seriesChoice and a value in m_seasons, both used unchecked; recomputeSeries() calls it
// only when they are there.
void DetailPlayController::maybeSyncResumePointer() {
    if (!m_services.setResumePointer || !m_services.resumePointers)
        return;
    const QString pageId = m_page.pageChannel.id();
    const qint64 total = flatEpisodes(m_seasons.value()).size();
    auto due = resumePointerDue(*m_seriesChoice, m_progress, m_watchedKeys, total, pageId);
    if (!due)
        return;
    const QString profileId = m_services.profileId ? m_services.profileId() : QString();
    // Every refresh() of a series can come this far, so the claim is what keeps the same pointer
    // from being sent again. It is taken before the send is queued, as another refresh() may run
    // in between.
    if (!m_services.resumePointers->claim(profileId, pageId, due->signature))
        return;
    sendResumePointerLater(m_services.setResumePointer, m_services.resumePointers, profileId,
                           std::move(*due));
}

QString DetailPlayController::playLabel() const {
    if (m_resumeSeconds)
        return formatResumeTime(*m_resumeSeconds);
    return texts::play(texts::localizationsFor(m_language));
}

QVariantList DetailPlayController::qualityItems() const {
    QVariantList items;
    for (const QualitySelectorItem& item : m_qualityItems)
        items.append(
            QVariantMap{{QStringLiteral("label"), item.label},
                        {QStringLiteral("value"), item.channelId ? QVariant(*item.channelId) : QVariant()}});
    return items;
}

QVariant DetailPlayController::selectedQualityValue() const {
    return m_activeVariant ? QVariant(m_activeVariant->channelId) : QVariant();
}

QString DetailPlayController::seriesButtonState() const {
    if (!m_seasons.hasValue())
        return QStringLiteral("loading");
    return m_seriesChoice ? QStringLiteral("ready") : QStringLiteral("empty");
}

QString DetailPlayController::seriesLabel() const {
    return m_seriesChoice ? m_seriesChoice->label() : QString();
}

// Address, channel id and resume position all come from the active copy, so a version switch
// changes the three together.
void DetailPlayController::play() {
    PlayRequest request;
    request.streamUrl = m_activeVariant ? m_activeVariant->streamUrl : m_page.pageChannel.streamUrl();
    request.title = m_page.title;
    request.channelId = activeChannelId();
    request.resumeSeconds = m_resumeSeconds;
    play(request);
}

// The page state is taken once and used both for the player's map and for finding the launched
// copy. A request without a stream address is still launched, but no copy is remembered for it.
void DetailPlayController::play(const PlayRequest& request) {
    const PlayPage page = playPage();
    const QVariantMap map = buildPlayerExtra(request, page);
    // The copy the user chose, before any swap.
    if (!request.streamUrl.isEmpty())
        persistChoice(launchedCopy(page, pageOwnCopy(), request.streamUrl, request.channelId));
    if (m_services.launchWithExtra)
        spawn(m_services.launchWithExtra(m_page.pageChannel, map), QStringLiteral("[channel_detail] play"));
}

// The choice is stored per TMDB id and type, so a title without a TMDB id remembers nothing.
// Nobody waits for the writes.
void DetailPlayController::persistChoice(const std::optional<RememberedCopy>& choice) {
    const auto& tmdbId = m_page.pageChannel.tmdbId();
    if (!choice || !tmdbId || !m_services.tokens)
        return;
    const QString type = m_page.pageChannel.type();
    spawn(m_services.tokens->saveLastWatchedVariantForTmdb(*tmdbId, type, choice->channelId),
          QStringLiteral("[channel_detail] remember copy"));
    // An empty label is not written, which leaves an earlier stored quality of the title in place.
    if (!choice->label.isEmpty())
        spawn(m_services.tokens->saveLastWatchedQualityForTmdb(*tmdbId, type, choice->label),
              QStringLiteral("[channel_detail] remember quality"));
}

void DetailPlayController::chooseQuality(const QVariant& value) {
    // Null, invalid and empty values all mean the page's own copy, whose item carries a null
    // value.
    if (value.isNull() || !value.isValid() || value.toString().isEmpty()) {
        selectQualityVariant(std::nullopt, true);
        return;
    }
    if (!m_copies.hasValue())
        return;
    const QString id = value.toString();
    for (const QualityVariant& copy : m_copies.value().variants)
        if (copy.channelId == id) {
            // The refresh() inside replaces m_copies, the list this loop walks, so the loop has to
            // end right after it. An id that matches no copy changes nothing.
            selectQualityVariant(copy, true);
            return;
        }
}

void DetailPlayController::selectQualityVariant(const std::optional<QualityVariant>& copy, bool persist) {
    if (!shown())
        return;
    // The active copy is set before refresh(), which reads seasons and progress by
    // activeChannelId().
    m_activeVariant = copy;
    refresh();
    if (persist)
        persistChoice(chosenCopy(m_page.pageChannel, pageOwnCopy(), copy));
}

void DetailPlayController::persistActiveSeriesVariant() {
    persistChoice(chosenCopy(m_page.pageChannel, pageOwnCopy(), m_activeVariant));
}

QCoro::Task<void> DetailPlayController::redirectToWatchedQuality() {
    if (!shown() || !m_copies.hasValue() || m_copies.value().variants.isEmpty() || !m_services.tokens)
        co_return;
    QPointer<DetailPlayController> self(this);
    // Everything the storage reads need is copied before the first wait, because the controller
    // may be destroyed during any of them.
    const auto tokens = m_services.tokens;
    const auto tmdbId = m_page.pageChannel.tmdbId();
    const QString type = m_page.pageChannel.type();
    std::optional<QString> lastQuality;
    std::optional<QString> lastVariant;
    // Without a TMDB id there is no stored choice for the title; the preferred quality and the
    // watch history still take part.
    if (tmdbId) {
        lastQuality = co_await tokens->getLastWatchedQualityForTmdb(*tmdbId, type);
        lastVariant = co_await tokens->getLastWatchedVariantForTmdb(*tmdbId, type);
    }
    const std::optional<QString> preferred = co_await tokens->getPreferredQuality();
    // self is tested first, since shown() reads a member of the controller.
    if (!self || !shown())
        co_return;
    const auto choice = automaticVariantChoice(AutomaticChoiceInput{
        m_page.pageChannel, pageOwnCopy(), m_copies.value().variants, lastQuality, lastVariant, preferred,
        m_inputs.historyChannelIds ? m_inputs.historyChannelIds() : QSet<QString>{}});
    // Not persisted: an automatic pick must not overwrite the copy the user last chose for the
    // title.
    if (choice)
        selectQualityVariant(*choice, false);
}

void DetailPlayController::pressSeriesButton() {
    spawn(pressSeries(), QStringLiteral("[channel_detail] series play"));
}

// Plays the chosen episode from the active copy, or, when the choice has a lookup pending, from
// the first other copy that holds it. It does nothing while no episode is chosen.
QCoro::Task<void> DetailPlayController::pressSeries() {
    if (!m_seriesChoice || !m_seasons.hasValue())
        co_return;
    QPointer<DetailPlayController> self(this);
    persistActiveSeriesVariant();
    // Copied because a refresh() during the lookup may replace or drop m_seriesChoice.
    const SeriesPlayChoice choice = *m_seriesChoice;
    const QString pageId = m_page.pageChannel.id();
    std::optional<QVariantMap> map = seriesLaunchMap(m_seasons.value(), choice, pageId);
    if (choice.lookupPending) {
        const Channel& own = m_page.pageChannel;
        QualityVariant ownCopy;
        ownCopy.channelId = own.id();
        ownCopy.quality = own.quality().value_or(QString());
        ownCopy.name = own.name();
        ownCopy.sourceId = own.sourceId();
        // The result replaces the map made above even when it is none, so a failed search ends in
        // the notice and not in the wrong episode.
        map = co_await findEpisodeInOtherCopies(m_services, activeChannelId(), pageId, ownCopy, choice.season,
                                                choice.episodeNumber);
        // The position must lie above the threshold; one equal to it is not passed on.
        if (map && choice.resuming && choice.resumeSeconds > kResumePositionAboveSeconds)
            map->insert(QStringLiteral("resumeSeconds"), choice.resumeSeconds);
    }
    // The lookup may have taken a while, and a player must not open over a page the user has left.
    if (!self || !shown())
        co_return;
    if (!map) {
        // No copy holds the remembered episode: playing the first episode's
        // stream under its numbers would save progress to the wrong episode.
        if (m_services.showSnackBar)
            m_services.showSnackBar(PlayLauncher::unavailableNotice());
        co_return;
    }
    if (m_services.push)
        m_services.push(QString::fromLatin1(PlayLauncher::kPlayerRoute), *map);
}

}  // namespace tavix
