/*
 * Reads history rows into items and answers, from the stored numbers, how far a title is watched.
 * fromJson is the strict reader for ordinary rows and fromVirtualRow the lenient one; both fill
 * Fields and hand it to the constructor, after which nothing here changes it. The questions build
 * on one another: the ratio feeds isCompleted, which in turn decides the series state and the
 * continue-watching choice, while the remaining seconds feed the label. For a series, the manual
 * mark and episode counts come before the position.
 */
#include "core/history/watch_history_item.h"

#include <algorithm>

#include "core/l10n/app_localizations.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"
#include "models/watch_progress_rules.h"

namespace tavix {

namespace {

QJsonObject requiredObject(const JsonReader& reader, const QJsonObject& json, const char* key) {
    // A missing key gives an undefined value, which is no object either, so absence and a wrong
    // type are reported alike.
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isObject())
        reader.throwTypeError(key, QStringLiteral("an object"));
    return value.toObject();
}

// Not kept, but a row whose episode texts are of another type is malformed.
void checkEpisodeTexts(const JsonReader& reader) {
    reader.optionalString("last_episode_id");
    reader.optionalString("last_episode_title");
    reader.optionalString("last_episode_stream_url");
}

QString padded(qint64 number) {
    // The width is a minimum: 3 gives "03", while 112 stays "112".
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

}  // namespace

WatchHistoryItem WatchHistoryItem::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    Fields f{Channel::fromJson(requiredObject(r, json, "channel"), r.pathOf("channel"))};
    f.progressSeconds = r.requiredInteger("progress_seconds");
    f.durationSeconds = r.requiredInteger("duration_seconds");
    f.watchedAt = r.requiredDateTime("watched_at");
    f.lastSeason = r.optionalInteger("last_season");
    f.lastEpisode = r.optionalInteger("last_episode");
    f.watchedEpisodeCount = r.optionalInteger("watched_episode_count").value_or(0);
    // A missing total becomes 0, which isCompleted() takes as "total not known".
    f.totalEpisodeCount = r.optionalInteger("total_episode_count").value_or(0);
    f.manuallyWatched = r.boolOr("manually_watched", false);
    checkEpisodeTexts(r);
    return WatchHistoryItem(std::move(f));
}

WatchHistoryItem WatchHistoryItem::fromVirtualRow(Channel channel, const QJsonObject& row,
                                                  const QString& path) {
    const JsonReader r(row, path);
    Fields f{std::move(channel)};
    f.progressSeconds = r.optionalTruncatedInteger("progress_seconds").value_or(0);
    f.durationSeconds = r.optionalTruncatedInteger("duration_seconds").value_or(0);
    // Even the lenient reader has no fallback for the watch time, because the history list is
    // ordered by it.
    f.watchedAt = r.requiredDateTime("watched_at");
    f.lastSeason = r.optionalTruncatedInteger("last_season");
    f.lastEpisode = r.optionalTruncatedInteger("last_episode");
    f.watchedEpisodeCount = r.optionalTruncatedInteger("watched_episode_count").value_or(0);
    f.totalEpisodeCount = r.optionalTruncatedInteger("total_episode_count").value_or(0);
    f.manuallyWatched = r.boolOr("manually_watched", false);
    return WatchHistoryItem(std::move(f));
}

double WatchHistoryItem::progressRatio() const {
    if (m_f.durationSeconds < 1)
        return 0.0;
    // Not capped: a position of 120 s in a duration of 100 s gives 1.2.
    return static_cast<double>(m_f.progressSeconds) / static_cast<double>(m_f.durationSeconds);
}

bool WatchHistoryItem::isCompleted() const {
    if (m_f.channel.type() != QLatin1String("series"))
        return watchProgress::isCompleted(progressRatio());
    if (m_f.manuallyWatched)
        return true;
    // A known total settles it by count alone: with 9 of 10 episodes watched the series is open,
    // even if the stored position is at the very end.
    if (m_f.totalEpisodeCount >= 1)
        return m_f.watchedEpisodeCount >= m_f.totalEpisodeCount;
    // Some episodes are watched but the total is unknown, so the position of one episode must not
    // pass for the end of the series.
    if (m_f.watchedEpisodeCount != 0)
        return false;
    return watchProgress::isCompleted(progressRatio());
}

bool WatchHistoryItem::isSeriesInProgress() const {
    // Either sign of a start is enough: a series with 3 watched episodes is in progress even at
    // position 0, unless it is completed.
    return m_f.channel.type() == QLatin1String("series") && !isCompleted() &&
           (m_f.watchedEpisodeCount > 0 ||
            watchProgress::isStarted(static_cast<double>(m_f.progressSeconds)));
}

bool WatchHistoryItem::shouldAppearInContinueWatching() const {
    if (m_f.channel.type() == QLatin1String("series"))
        return isSeriesInProgress();
    return watchProgress::isStarted(static_cast<double>(m_f.progressSeconds)) && !isCompleted();
}

qint64 WatchHistoryItem::remainingSeconds() const {
    // Clamped by hand: std::clamp is undefined for a negative duration.
    const qint64 remaining = m_f.durationSeconds - m_f.progressSeconds;
    // With a duration of 100, position 30 leaves 70, position 130 gives -30 and is raised to 0,
    // and position -5 gives 105 and is cut to 100. The outer max comes last, so a negative
    // duration also ends at 0.
    return std::max<qint64>(0, std::min(remaining, m_f.durationSeconds));
}

std::optional<QString> WatchHistoryItem::episodeTag() const {
    // Season and episode fall back to the channel separately, so a tag can join the row's season
    // with the channel's episode.
    const std::optional<qint64> season = m_f.lastSeason ? m_f.lastSeason : m_f.channel.seasonNumber();
    const std::optional<qint64> episode = m_f.lastEpisode ? m_f.lastEpisode : m_f.channel.episodeNumber();
    if (!episode)
        return std::nullopt;
    // Tests presence, not value: season 0 with episode 3 gives "S00E03".
    if (season)
        return QLatin1Char('S') + padded(*season) + QLatin1Char('E') + padded(*episode);
    return QLatin1Char('E') + padded(*episode);
}

QString WatchHistoryItem::remainingTimeLabel(const AppLocalizations& texts) const {
    const qint64 remaining = remainingSeconds();
    // Nothing is left when the position has reached the duration or no duration is known. A count
    // of watched episodes is shown only if the current position is not started; otherwise the
    // label is empty.
    if (remaining < 1) {
        if (m_f.watchedEpisodeCount >= 1 &&
            !watchProgress::isStarted(static_cast<double>(m_f.progressSeconds)))
            return texts.text("history_episodes_watched").arg(m_f.watchedEpisodeCount);
        return QString();
    }
    // Seconds are cut off, not rounded: 5400 gives 1 h 30 min, 3659 gives 1 h and no minutes, so
    // hours alone are shown, and 45 gives neither and takes the under-a-minute text.
    const qint64 hours = remaining / 3600;
    const qint64 minutes = (remaining % 3600) / 60;
    if (hours > 0 && minutes > 0)
        return texts.text("history_left_hours_minutes").arg(hours).arg(minutes);
    if (hours > 0)
        return texts.text("history_left_hours").arg(hours);
    if (minutes == 0)
        return texts.text("history_left_under_minute");
    return texts.text("history_left_minutes").arg(minutes);
}

}  // namespace tavix
