/*
 * Builds favourites pages from small JSON channels and checks what they show, how they sort and
 * where a tap leads. Navigation goes through two callbacks that write into an Opened record, so a
 * test taps a card and then reads which address was pushed or which live channel was opened with
 * which zapping list. Sorting and the right-key rule are also checked directly as free functions,
 * without a page.
 */
#include <gtest/gtest.h>
#include <QJsonObject>

#include "core/favorites/favorites_page_model.h"
#include "core/widgets/channel_value.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

// The id doubles as the name. A missing rating or year leaves its key out of the JSON altogether,
// which keeps "no value" apart from an explicit 0.
Channel pageTitleOf(const QString& id, const QString& type, std::optional<double> rating = std::nullopt,
                    std::optional<qint64> year = std::nullopt) {
    QJsonObject json{
        {"id", id}, {"source_id", "A"}, {"name", id}, {"type", type}, {"created_at", "2026-01-01T00:00:00Z"}};
    if (rating)
        json.insert("tmdb_rating", *rating);
    if (year)
        json.insert("tmdb_year", *year);
    return Channel::fromJson(json);
}

QStringList pageIdsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids << channel.id();
    return ids;
}

struct Opened {
    QStringList pushed;
    QList<std::pair<QString, QStringList>> live;
};

// The callbacks hold a reference to the Opened record, so it must outlive the page. The tests
// declare it before the page for that reason.
std::unique_ptr<FavoritesPageModel> pageOf(QList<Channel> channels, Opened& opened) {
    FavoritesPageModel::Dependencies deps;
    deps.push = [&opened](QString address) { opened.pushed << address; };
    deps.openLive = [&opened](Channel channel, QList<Channel> zapping, QString) {
        opened.live.append({channel.id(), pageIdsOf(zapping)});
    };
    return std::make_unique<FavoritesPageModel>(std::move(deps), "Favorite Movies", std::move(channels),
                                                "en");
}

TEST(FavoritesPage, BodyByWhatTheListHolds) {
    installTranslations("en");
    Opened opened;
    EXPECT_EQ(pageOf({}, opened)->body(), "empty");
    const auto live = pageOf({pageTitleOf("a", "live"), pageTitleOf("b", "live")}, opened);
    EXPECT_EQ(live->body(), "live");
    EXPECT_EQ(live->countText(), "2 channels");
    const auto mixed = pageOf({pageTitleOf("a", "live"), pageTitleOf("f", "movie")}, opened);
    EXPECT_EQ(mixed->body(), "grid") << "one film turns the whole page into the grid";
    EXPECT_EQ(mixed->countText(), "2 items");
}

TEST(FavoritesPage, SortsWithMissingValuesCountingAsZeroAndNameRestoresTheGivenOrder) {
    const QList<Channel> given{pageTitleOf("none", "movie"), pageTitleOf("low", "movie", 4.0, 1999),
                               pageTitleOf("high", "series", 8.5), pageTitleOf("zero", "movie", 0.0, 2024)};
    // Only the first two ids are compared, because the rest tie: "none" has no rating and "zero"
    // has 0.0, and both count as zero. By year the tie is between "none" and "high".
    EXPECT_EQ(pageIdsOf(sortFavorites(given, FavoritesSortMode::Rating)).mid(0, 2),
              (QStringList{"high", "low"}));
    EXPECT_EQ(pageIdsOf(sortFavorites(given, FavoritesSortMode::Year)).mid(0, 2),
              (QStringList{"zero", "low"}));
    // Name mode hands back the input order and does not sort alphabetically, which would give
    // high, low, none, zero.
    EXPECT_EQ(pageIdsOf(sortFavorites(given, FavoritesSortMode::Name)), pageIdsOf(given));

    Opened opened;
    const auto page = pageOf(given, opened);
    page->shown();
    page->setSortMode(int(FavoritesSortMode::Rating));
    page->shown();
    page->shown();
    // Three calls of shown() with one mode change between them make two sorts: the second call
    // under Rating reuses the first one's result.
    EXPECT_EQ(page->sortCount(), 2) << "sorted once per mode change";
    page->setSortMode(int(FavoritesSortMode::Name));
    EXPECT_EQ(pageIdsOf(page->shown()), pageIdsOf(given));
}

TEST(FavoritesPage, RowEndsKeepRight) {
    struct Case {
        int index, count, columns;
        bool keeps;
    };
    // Seven cards in three columns fill the rows 0-2, 3-5 and 6. Cards 2 and 5 end full rows, and
    // 6 ends a short one because it is the last card. With one column, card 0 is already a row
    // end.
    for (const Case& c : QList<Case>{{0, 7, 3, false},
                                     {2, 7, 3, true},
                                     {5, 7, 3, true},
                                     {6, 7, 3, true},
                                     {4, 7, 3, false},
                                     {0, 1, 3, true},
                                     {0, 4, 1, true}})
        EXPECT_EQ(favoritesGridKeepsRight(c.index, c.count, c.columns), c.keeps)
            << c.index << " of " << c.count << " in " << c.columns;
}

TEST(FavoritesPage, TapsOpenDetailsOrZapAmongTheGridsLiveChannelsInShownOrder) {
    QJsonObject soon{{"id", "coming_soon_9"}, {"source_id", ""}, {"name", "Soon"},
                     {"type", "movie"},       {"tmdb_id", 9},    {"created_at", "2026-01-01T00:00:00Z"}};
    Opened opened;
    const auto page = pageOf({pageTitleOf("news", "live", 1.0), pageTitleOf("film", "movie", 9.0),
                              pageTitleOf("sport", "live", 5.0), Channel::fromJson(soon)},
                             opened);
    page->setSortMode(int(FavoritesSortMode::Rating));
    // The taps below use positions in this sorted list, not in the given one, so the order has to
    // hold before they mean anything. The unrated card sorts last.
    ASSERT_EQ(pageIdsOf(page->shown()), (QStringList{"film", "sport", "news", "coming_soon_9"}));
    page->tap(2);
    page->tap(0);
    page->tap(3);
    ASSERT_EQ(opened.live.size(), 1);
    EXPECT_EQ(opened.live[0].first, "news");
    // The zapping list drops the film and the coming-soon card and keeps the rating order, 5.0
    // before 1.0; the given order would have been news, sport.
    EXPECT_EQ(opened.live[0].second, (QStringList{"sport", "news"}));
    EXPECT_EQ(opened.pushed, QStringList{"/channel/film"}) << "a coming-soon card does nothing";
}

}  // namespace
}  // namespace tavix
