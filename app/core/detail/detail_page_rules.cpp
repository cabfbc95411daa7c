/*
 * Turns a title's type, TMDB id and the web address into the choices a detail page needs: its
 * kind, its actions, its share link and a few display values. The functions keep no state of their
 * own and work from their arguments. detailPageKind() comes first, since the primary action and
 * the further-actions button are decided from the kind it returns, while sheet entries, sharing
 * and favourites are decided from the channel itself.
 */
#include "core/detail/detail_page_rules.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "core/layout/responsive.h"

namespace tavix {

namespace {

bool isFilmOrSeriesType(const QString& type) {
    return type == QLatin1String("movie") || type == QLatin1String("series");
}

}  // namespace

// The order of the tests matters: tmdbOnly wins over the type, so a series known only from TMDB is
// TmdbOnly. A type that is neither live nor series, an empty one included, ends as Film.
DetailPageKind detailPageKind(const Channel& display, bool tmdbOnly) {
    if (tmdbOnly)
        return DetailPageKind::TmdbOnly;
    if (display.type() == QLatin1String("live"))
        return DetailPageKind::Live;
    if (display.type() == QLatin1String("series"))
        return display.xtreamId() ? DetailPageKind::XtreamSeries : DetailPageKind::OtherSeries;
    return DetailPageKind::Film;
}

QString detailPageKindName(DetailPageKind kind) {
    switch (kind) {
        case DetailPageKind::Film:
            return QStringLiteral("film");
        case DetailPageKind::XtreamSeries:
            return QStringLiteral("xtreamSeries");
        case DetailPageKind::OtherSeries:
            return QStringLiteral("otherSeries");
        case DetailPageKind::Live:
            return QStringLiteral("live");
        case DetailPageKind::TmdbOnly:
            return QStringLiteral("tmdbOnly");
    }
    return QString();
}

DetailPrimaryAction detailPrimaryAction(DetailPageKind kind) {
    switch (kind) {
        case DetailPageKind::Film:
        case DetailPageKind::Live:
            return DetailPrimaryAction::Play;
        case DetailPageKind::XtreamSeries:
            return DetailPrimaryAction::SeriesPlay;
        case DetailPageKind::OtherSeries:
        case DetailPageKind::TmdbOnly:
            return DetailPrimaryAction::None;
    }
    return DetailPrimaryAction::None;
}

bool detailShowsMoreButton(DetailPageKind kind) {
    return kind != DetailPageKind::TmdbOnly;
}

QStringList detailMoreActionEntries(const Channel& display, const std::optional<QString>& shareLink) {
    QStringList entries{QLatin1String(detail_action::kMarkWatched), QLatin1String(detail_action::kAddToList)};
    if (display.type() != QLatin1String("live") && display.type() != QLatin1String("series"))
        entries.append(QLatin1String(detail_action::kDownload));
    // The link alone is not enough: shareContentUrl() builds one for any type with a TMDB id, so
    // canShareContent() has to rule out live channels and ids below 1.
    if (canShareContent(display) && shareLink)
        entries.append(QLatin1String(detail_action::kShare));
    // Always placed; the tile itself stays empty for what it does not apply to.
    entries.append(QLatin1String(detail_action::kNotInterested));
    return entries;
}

bool canShareContent(const Channel& channel) {
    return channel.tmdbId() && *channel.tmdbId() >= 1 && isFilmOrSeriesType(channel.type());
}

std::optional<QString> shareContentUrl(const QString& webBaseUrl, const Channel& channel) {
    QString base = webBaseUrl.trimmed();
    if (base.isEmpty() || !channel.tmdbId())
        return std::nullopt;
    // Trailing slashes go so that the path joins with exactly one: a base ending in "//" with type
    // movie and id 603 ends in "/detail/movie/603".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/detail/") + channel.type() + QLatin1Char('/') +
           QString::number(*channel.tmdbId());
}

QString shareTitle(const Channel& channel) {
    return channel.tmdbTitle() ? *channel.tmdbTitle() : channel.name();
}

// Both values go in through one arg() call, so a "%2" inside the title stays as text and is not
// replaced by the link.
QString shareText(const QString& title, const QString& link) {
    //: %1 the title, %2 the link
    return qtTrId("detail_share_text").arg(title, link);
}

bool notInterestedApplies(const Channel& channel) {
    return channel.tmdbId().has_value() && isFilmOrSeriesType(channel.type());
}

bool togglesFavoriteByTmdb(const Channel& channel) {
    return channel.tmdbId().has_value() && isFilmOrSeriesType(channel.type());
}

bool isFavoriteTitle(const FavoritesList& list, const Channel& channel) {
    return isChannelFavorite(list, channel);
}

// At a window height of 1000 the threshold is 420: an offset of 420 keeps the bar hidden, 421
// shows it.
bool stickyTitleBarVisible(double scrollOffset, double windowHeight) {
    return scrollOffset > windowHeight / 2.0 - 80.0;
}

int heroDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio) {
    return backdropDecodeWidth(boxWidth, boxHeight, devicePixelRatio, 1920);
}

// Negative input counts as 0 and gives "0:00"; 65 gives "1:05" and 3725 gives "1:02:05".
QString formatResumePosition(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString detailRatingText(const Channel& channel) {
    // A rating that is present wins even at 0, which shows as "0.0"; 7.86 shows as "7.9".
    if (channel.tmdbRating())
        return QString::number(*channel.tmdbRating(), 'f', 1);
    if (channel.ratingValue() && !channel.ratingValue()->isEmpty())
        return *channel.ratingValue();
    return QString();
}

}  // namespace tavix
