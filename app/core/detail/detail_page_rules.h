#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/favorites/favorites_list.h"
#include "models/channel.h"

namespace tavix {

// Which kind of title a detail page shows; it decides the page's actions and
// sections.
enum class DetailPageKind { Film, XtreamSeries, OtherSeries, Live, TmdbOnly };

// `tmdbOnly`: the page was opened by TMDB identity and no catalogue row holds
// the title.
DetailPageKind detailPageKind(const Channel& display, bool tmdbOnly);
QString detailPageKindName(DetailPageKind kind);

// The action before favourite in the action row.
enum class DetailPrimaryAction { None, Play, SeriesPlay };
DetailPrimaryAction detailPrimaryAction(DetailPageKind kind);
// A TMDB-only title offers only favourite and add-to-list.
bool detailShowsMoreButton(DetailPageKind kind);

// Entries of the further-actions sheet, in order.
namespace detail_action {
inline constexpr auto kMarkWatched = "markWatched";
inline constexpr auto kAddToList = "addToList";
inline constexpr auto kDownload = "download";
inline constexpr auto kShare = "share";
inline constexpr auto kNotInterested = "notInterested";
}  // namespace detail_action

// The sheet for the display channel; `shareLink` is the title's share link
// (none without a public web address, which drops the share entry).
QStringList detailMoreActionEntries(const Channel& display, const std::optional<QString>& shareLink);

// A film or series with a TMDB id of at least 1.
bool canShareContent(const Channel& channel);
// The public web address, "/detail/", the type, "/" and the TMDB id; none
// without a web address or a TMDB id.
std::optional<QString> shareContentUrl(const QString& webBaseUrl, const Channel& channel);
// The title a share names: the TMDB title when present, else the name.
QString shareTitle(const Channel& channel);
// The share text in the interface language.
QString shareText(const QString& title, const QString& link);

// The not-interested tile shows only for a film or series with a TMDB id.
bool notInterestedApplies(const Channel& channel);

// Films and series with a TMDB id go by TMDB identity; everything else by
// the channel itself.
bool togglesFavoriteByTmdb(const Channel& channel);
// Whether the favourites list holds the title: by TMDB identity (virtual
// favourite or listed channel), by channel id, or by source reference.
bool isFavoriteTitle(const FavoritesList& list, const Channel& channel);

// The sticky title bar shows once the page has scrolled past half the window
// height less the collapsed bar and a margin (56 + 24).
bool stickyTitleBarVisible(double scrollOffset, double windowHeight);

// The width the hero's backdrop is decoded at: enough to cover the box at
// the screen's density, also when a 16:9 picture is cropped to a tall box,
// never above 1920.
int heroDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio);

// "m:ss" below one hour, "h:mm:ss" from one hour on.
QString formatResumePosition(qint64 seconds);
// The TMDB rating with one decimal, else the record's rating text when not
// empty, else nothing.
QString detailRatingText(const Channel& channel);

}  // namespace tavix
