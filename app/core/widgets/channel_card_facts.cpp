/*
 * Works out what a poster card shows from a channel and its inputs in one pass, keeping no state
 * between calls. Progress and the watched flag are settled first, because the bar, the "new" mark
 * and the spoken label depend on them. Live channels take their progress from the programme on
 * air, others from the watch history.
 */
#include "core/widgets/channel_card_facts.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/signin/web_link.h"

namespace tavix {

QString formatCardRating(double rating, const QString& language) {
    // QString::number writes a point whatever the locale, so the comma has to be put in by hand.
    QString text = QString::number(rating, 'f', 1);
    if (language == QLatin1String("fr"))
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool cardNeedsClockTimer(const Channel& channel) {
    if (channel.type() != QLatin1String("live") || !channel.epg())
        return false;
    return channel.epg()->currentProgram().has_value() || !channel.epg()->futurePrograms().isEmpty();
}

ChannelCardFacts ChannelCardFacts::of(const Channel& channel, const ChannelCardInputs& inputs) {
    ChannelCardFacts f;
    f.title = channel.localizedTitle(inputs.language);
    // Outside addresses other than http and https (a "file:" icon of a panel)
    // would make the image loader read local files.
    if (const auto poster = channel.localizedPosterImage(inputs.language); poster && webAddress(*poster))
        f.posterUrl = poster;
    f.isLive = channel.isLive();
    f.comingSoon = channel.isComingSoon();

    if (!f.isLive) {
        // The entry under the channel's id wins. The other is used just when that is missing and
        // the channel has a TMDB id.
        std::optional<CardHistoryEntry> entry = inputs.historyById;
        if (!entry && channel.tmdbId())
            entry = inputs.historyByTmdb;
        if (entry) {
            // A duration below one second counts as no progress, which also avoids dividing by
            // zero. 600 of 2400 seconds gives 0.25. Without an entry, progress stays unset.
            f.progress = entry->durationSeconds >= 1 ? entry->progressSeconds / entry->durationSeconds : 0.0;
            f.watched = entry->isCompleted;
        }
    } else {
        f.progress = channel.currentProgramProgress(inputs.now);
    }
    f.showProgressBar = f.progress && *f.progress > 0 && !f.watched;
    // Progress past the end, such as 3000 of 2400 seconds, is 1.25 and draws as a full bar.
    f.progressValue = f.progress ? std::clamp(*f.progress, 0.0, 1.0) : 0.0;

    // The limit is 48 hours and is strict: an item created exactly that long ago is no longer new.
    f.showNew = !f.watched && channel.createdAt().isValid() &&
                channel.createdAt() > inputs.now.addSecs(-kNewWithinSeconds);
    f.showHeart = f.comingSoon && channel.tmdbId().has_value();
    f.favorite = inputs.isFavorite;

    const std::optional<double> rating = channel.tmdbRating();
    if (!f.isLive && rating && *rating > 0)
        f.ratingText = formatCardRating(*rating, inputs.language);
    if (f.isLive)
        f.programTitle = channel.currentProgramTitle();

    // With a single source the label would tell nothing apart, so a name alone does not show it.
    if (inputs.hasMultipleSources && inputs.sourceName && !inputs.sourceName->isEmpty()) {
        f.showSourceLabel = true;
        f.sourceLabel = *inputs.sourceName;
    }

    if (inputs.download && inputs.download->state == QLatin1String("downloading")) {
        f.showDownload = true;
        const CardDownload& d = *inputs.download;
        // The cast keeps the division from being an integer one: 50 of 200 bytes gives 0.25 and
        // the text "25%".
        f.downloadShare =
            d.totalBytes < 1 ? 0.0 : std::clamp(double(d.downloadedBytes) / d.totalBytes, 0.0, 1.0);
        if (f.downloadShare > 0)
            f.downloadPercentText = QStringLiteral("%1%").arg(std::lround(f.downloadShare * 100));
    }

    // The announced label is English whatever the language.
    QStringList parts{f.title, channel.type()};
    if (f.programTitle)
        parts << *f.programTitle;
    if (rating)
        parts << QStringLiteral("Rating ") + QString::number(*rating, 'f', 1);
    if (f.watched)
        parts << QStringLiteral("Watched");
    if (f.showProgressBar)
        parts << QStringLiteral("%1% watched").arg(std::lround(f.progressValue * 100));
    // An empty title or type would otherwise leave a stray comma in the joined label.
    parts.removeAll(QString());
    f.accessibleLabel = parts.join(QStringLiteral(", "));
    return f;
}

}  // namespace tavix
