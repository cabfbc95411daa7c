/*
 * Builds the values of one continue-watching card from a history item. The visible subtitle and
 * the spoken label are put together from the same parts, each leaving out what is empty. The map
 * carries its own copy of the channel, so it does not depend on the item afterwards.
 */
#include "core/home/continue_watching_card.h"

#include <algorithm>
#include <memory>

#include "core/home/home_tab_rules.h"
#include "core/l10n/app_localizations.h"
#include "core/widgets/channel_value.h"

namespace tavix {

QVariantMap continueWatchingCard(const WatchHistoryItem& item, const AppLocalizations& texts,
                                 const std::optional<QString>& sourceName) {
    const Channel& channel = item.channel();
    const QString language = texts.localeName();
    const QString title = channel.localizedTitle(language);
    const QString tag = item.episodeTag().value_or(QString());
    const QString remaining = item.remainingTimeLabel(texts);
    QString subtitle = tag;
    // The separator appears only between two parts; with just a tag or just a remaining time the
    // subtitle is that part alone.
    if (!remaining.isEmpty())
        subtitle += (tag.isEmpty() ? QString() : QStringLiteral("  ·  ")) + remaining;
    // A duration below 1 gives 0 and avoids dividing by zero. 1800 of 7200 seconds gives 0.25, and
    // a position past the end, such as 7300 of 7200, is held at 1.
    const double progress =
        item.durationSeconds() < 1
            ? 0.0
            : std::clamp(double(item.progressSeconds()) / double(item.durationSeconds()), 0.0, 1.0);
    // The label reads as section, colon, title, then tag and remaining time after commas, instead
    // of the subtitle's dot.
    QString label = homeSectionLabel(HomeSection::continueWatching, texts) + QStringLiteral(": ") + title;
    if (!tag.isEmpty())
        label += QStringLiteral(", ") + tag;
    if (!remaining.isEmpty())
        label += QStringLiteral(", ") + remaining;
    return QVariantMap{
        {QStringLiteral("channel"),
         QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)})},
        {QStringLiteral("type"), channel.type()},
        {QStringLiteral("title"), title},
        {QStringLiteral("posterUrl"), channel.localizedPosterImage(language).value_or(QString())},
        {QStringLiteral("progress"), progress},
        {QStringLiteral("episodeTag"), tag},
        {QStringLiteral("remaining"), remaining},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("sourceName"), sourceName.value_or(QString())},
        {QStringLiteral("accessibleLabel"), label},
    };
}

}  // namespace tavix
