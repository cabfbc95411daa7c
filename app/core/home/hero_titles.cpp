/*
 * Turns the popular and recommended channel lists into the hero's slides. The lists are merged
 * into one walk, which is cut down to titles with a picture, and each picked channel can then be
 * flattened into a map for the view. The functions keep no state, so the same input gives the same
 * slides.
 */
#include "core/home/hero_titles.h"

#include <QSet>
#include <memory>

#include "core/widgets/channel_value.h"

namespace tavix {

QList<Channel> chooseHeroTitles(const QList<Channel>& popularMovies, const QList<Channel>& popularSeries,
                                const QList<Channel>& recommendations, const QString& languageCode) {
    QList<Channel> walk;
    const qsizetype longer = std::max(popularMovies.size(), popularSeries.size());
    // Films [A, B, C] and series [X] give A, X, B, C: when the shorter list runs out, the longer
    // one goes on alone.
    for (qsizetype i = 0; i < longer; ++i) {
        if (i < popularMovies.size())
            walk.append(popularMovies.at(i));
        if (i < popularSeries.size())
            walk.append(popularSeries.at(i));
    }
    walk.append(recommendations);

    QList<Channel> picked;
    QSet<QString> seen;
    for (const Channel& channel : std::as_const(walk)) {
        if (picked.size() >= kHeroMaxTitles)
            break;
        if (seen.contains(channel.id()))
            continue;
        // A title without a picture is skipped before its id is remembered, so a later copy with
        // the same id and a picture can still be picked.
        const std::optional<QString> backdrop = channel.localizedBackdropImage(languageCode);
        if (!backdrop || backdrop->isEmpty())
            continue;
        seen.insert(channel.id());
        picked.append(channel);
    }
    return picked;
}

// A loaded but empty film list that is loading again counts like a first load.
bool heroShowsPlaceholder(const QList<Channel>& picked, const AsyncValue<QList<Channel>>& popularMovies) {
    return picked.isEmpty() && popularMovies.isLoading() &&
           (!popularMovies.hasValue() || popularMovies.value().isEmpty());
}

QVariantMap heroSlide(const Channel& channel, const QString& languageCode) {
    return QVariantMap{
        {QStringLiteral("channel"),
         QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)})},
        {QStringLiteral("id"), channel.id()},
        {QStringLiteral("type"), channel.type()},
        {QStringLiteral("title"), channel.localizedTitle(languageCode)},
        {QStringLiteral("backdropUrl"), channel.localizedBackdropImage(languageCode).value_or(QString())},
        {QStringLiteral("logoUrl"), channel.localizedLogoImage(languageCode).value_or(QString())},
        {QStringLiteral("description"), channel.localizedDescription(languageCode).value_or(QString())},
        {QStringLiteral("genres"), QStringList(channel.localizedGenreNames(languageCode).mid(0, 3))},
        {QStringLiteral("detailRoute"), channel.detailRoute()},
    };
}

}  // namespace tavix
