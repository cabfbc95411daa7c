/*
 * Starts what a continue-watching card stands for. activate sends live channels and series away
 * through callbacks and leaves the rest to launchVod, which reads the copies and the remembered
 * choices. planContinueWatchingLaunch then turns these into a launch without any reading or
 * writing of its own; launchVod stores the choice and calls the launcher. The page is checked
 * again after the reads, since it may close during them.
 */
#include "core/home/continue_watching_launch.h"

namespace tavix {

namespace {

// The id goes into the candidate and into its payload, so it is copied where the other texts are
// moved.
QualityCandidate continueWatchingCandidate(QString quality, QString name, QString groupTitle, QString rawName,
                                           QString id, QString streamUrl) {
    QualityCandidate candidate;
    candidate.quality = std::move(quality);
    candidate.name = std::move(name);
    candidate.groupTitle = std::move(groupTitle);
    candidate.rawName = std::move(rawName);
    candidate.id = id;
    candidate.payload = QVariant::fromValue(
        QVariantMap{{QStringLiteral("streamUrl"), streamUrl}, {QStringLiteral("channelId"), id}});
    return candidate;
}

// Reads back the two keys that continueWatchingCandidate wrote. The names must match in both
// places, as a key that is not found reads as empty text.
ContinueWatchingTarget targetOf(const QualityCandidate& candidate) {
    const QVariantMap map = candidate.payload.toMap();
    return {map.value(QStringLiteral("streamUrl")).toString(),
            map.value(QStringLiteral("channelId")).toString()};
}

}  // namespace

// The history channel must stay first, because the plan falls back to the first candidate when the
// matcher picks none. It has no raw name here, so that field is empty. Copies are not compared
// with it: if its own row is among them, it appears twice.
QList<QualityCandidate> continueWatchingCandidates(const Channel& historyChannel,
                                                   const std::vector<QualityVariantRow>& copies) {
    QList<QualityCandidate> candidates;
    candidates.append(continueWatchingCandidate(historyChannel.quality().value_or(QString()),
                                                historyChannel.name(),
                                                historyChannel.groupTitle().value_or(QString()), QString(),
                                                historyChannel.id(), historyChannel.streamUrl()));
    for (const QualityVariantRow& copy : copies) {
        candidates.append(continueWatchingCandidate(copy.quality, copy.name, copy.groupTitle, copy.rawName,
                                                    copy.id, copy.streamUrl));
    }
    return candidates;
}

ContinueWatchingVodLaunch planContinueWatchingLaunch(const WatchHistoryItem& item,
                                                     const std::vector<QualityVariantRow>& copies,
                                                     const std::optional<QString>& preferredQuality,
                                                     const std::optional<QString>& lastLabel,
                                                     const std::optional<QString>& lastVariantId,
                                                     const QString& title) {
    const Channel& history = item.channel();
    const QList<QualityCandidate> candidates = continueWatchingCandidates(history, copies);
    // The history channel is always a candidate, so a copy is always chosen.
    const QualityCandidate chosen =
        pickPreferredVariant(candidates, preferredQuality, lastLabel, lastVariantId)
            .value_or(candidates.first());
    const ContinueWatchingTarget target = targetOf(chosen);

    // Begins with the history channel as the one to play and the chosen id as the one to remember;
    // the label stays unset until the copy proves to have one.
    ContinueWatchingVodLaunch launch{history, {}, target.channelId, std::nullopt};
    // The plain label decides whether there is anything to remember, but the enriched one is
    // stored.
    if (!chosen.label().isEmpty())
        launch.labelToRemember = chosen.enrichedLabel();
    // Another id means that another copy was chosen, so the history record no longer fits. The new
    // record takes its id and address from the copy and its source, name, type and creation time
    // from the history channel.
    if (target.channelId != history.id()) {
        Channel::Details details;
        // Without an address the launcher looks the row up by id and builds
        // the provider's address from it.
        if (target.streamUrl.isEmpty())
            details.xtreamId = 0;
        details.qualityVariantCount = 1;
        launch.channel = Channel(target.channelId, history.sourceId(), history.name(), target.streamUrl,
                                 history.type(), history.createdAt(), details);
    }
    // The resume position comes from the history item whichever copy was chosen: a film left at
    // 1800 seconds in one copy resumes at 1800 in another.
    launch.extra = QVariantMap{{QStringLiteral("streamUrl"), target.streamUrl},
                               {QStringLiteral("title"), title},
                               {QStringLiteral("channelId"), target.channelId},
                               {QStringLiteral("resumeSeconds"), item.progressSeconds()}};
    return launch;
}

ContinueWatchingLauncher::ContinueWatchingLauncher(Dependencies deps, QString language)
    : m_deps(std::move(deps)), m_language(std::move(language)) {}

QCoro::Task<void> ContinueWatchingLauncher::activate(QPointer<QObject> page, WatchHistoryItem item) {
    // This refers into the item, so it must not be used after the item is moved away at the end.
    const Channel& channel = item.channel();
    if (!page)
        co_return;
    if (channel.type() == QLatin1String("live")) {
        if (m_deps.openLive)
            m_deps.openLive(channel, channel.localizedTitle(m_language));
        co_return;
    }
    if (channel.type() == QLatin1String("series")) {
        if (m_deps.pushRoute)
            m_deps.pushRoute(channel.detailRoute());
        co_return;
    }
    // Every type other than live and series is started as a film.
    co_await launchVod(page, std::move(item));
}

QCoro::Task<void> ContinueWatchingLauncher::launchVod(QPointer<QObject> page, WatchHistoryItem item) {
    const Channel history = item.channel();
    const QString title = history.localizedTitle(m_language);
    // The remembered label and variant are looked up by TMDB id and type. Without an id the
    // history channel starts directly, with only its resume position.
    if (!history.tmdbId()) {
        // Built before the co_await: g++ 12 cannot keep a string literal's
        // array inside an awaited expression.
        QVariantMap callerMap;
        callerMap.insert(QStringLiteral("resumeSeconds"), item.progressSeconds());
        co_await m_deps.launch(page, history, callerMap, title);
        co_return;
    }
    const qint64 tmdbId = *history.tmdbId();
    const QString type = history.type();
    // The four reads start together and are awaited together.
    auto copiesTask = m_deps.qualityVariants(history.id());
    auto labelTask = m_deps.lastWatchedLabel(tmdbId, type);
    auto variantTask = m_deps.lastWatchedVariant(tmdbId, type);
    auto preferredTask = m_deps.preferredQuality();
    // A read that fails leaves its value out: the film still starts, with
    // the history channel as the copy of last resort.
    std::vector<QualityVariantRow> copies;
    std::optional<QString> lastLabel;
    std::optional<QString> lastVariant;
    std::optional<QString> preferred;
    // Each read has its own try, so one failure does not lose the results of the other three.
    try {
        copies = co_await copiesTask;
    } catch (const std::exception&) {
    }
    try {
        lastLabel = co_await labelTask;
    } catch (const std::exception&) {
    }
    try {
        lastVariant = co_await variantTask;
    } catch (const std::exception&) {
    }
    try {
        preferred = co_await preferredTask;
    } catch (const std::exception&) {
    }
    // Checked before anything is remembered, so a start abandoned during the reads leaves the
    // stored choices as they were.
    if (!page)
        co_return;

    ContinueWatchingVodLaunch launch =
        planContinueWatchingLaunch(item, copies, preferred, lastLabel, lastVariant, title);
    // Remembered before the launch is awaited, so that storing the choice does not wait for the
    // launcher to finish. The variant is passed on each time; without a label the rememberLabel
    // call is left out.
    if (m_deps.rememberVariant)
        m_deps.rememberVariant(tmdbId, type, launch.variantToRemember);
    if (launch.labelToRemember && m_deps.rememberLabel)
        m_deps.rememberLabel(tmdbId, type, *launch.labelToRemember);
    // The callbacks above run code from elsewhere, which may have closed the page.
    if (!page)
        co_return;
    co_await m_deps.launchWithExtra(page, launch.channel, launch.extra);
}

}  // namespace tavix
