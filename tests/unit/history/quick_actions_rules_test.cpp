/*
 * Checks the rules that turn a title and its user state into quick action tiles, a watched flag,
 * percent texts and the live favourites to remove. The helpers build channels, progress records
 * and seasons, which each test puts into a QuickActionsInputs and passes to deriveQuickActions or
 * quickActionsIsWatched. Inputs a case leaves out keep their defaults, so a case names only what
 * should decide its result. The text checks depend on the language last given to
 * installTranslations, so they install one before they compare.
 */
#include <gtest/gtest.h>
#include <QJsonObject>

#include "core/favorites/quick_actions_rules.h"
#include "core/favorites/quick_actions_texts.h"
#include "l10n/translations.h"

namespace tavix {
namespace {

// Builds a channel through the JSON reader. The creation time is always overwritten, while source
// and name are filled in only when the caller gave none.
Channel ruleTitleOf(QJsonObject fields, std::optional<qint64> qualityVariants = std::nullopt) {
    fields.insert("created_at", "2026-01-01T00:00:00Z");
    // The default source "A" matters to the live group test: its channel with xtream_id 11 becomes
    // the ref {"11", "A"} without saying so.
    if (!fields.contains("source_id"))
        fields.insert("source_id", "A");
    if (!fields.contains("name"))
        fields.insert("name", "Title");
    Channel channel = Channel::fromJson(fields);
    // Without a count the channel stays as fromJson made it; a count goes in through copyWith.
    if (qualityVariants) {
        Channel::Changes changes;
        changes.qualityVariantCount = qualityVariants;
        channel = channel.copyWith(changes);
    }
    return channel;
}

// The manual flag is separate from the seconds, so (0, 0, true) describes a title marked as
// watched but not played.
ChannelProgress ruleProgressOf(qint64 position, qint64 duration, bool manual = false) {
    return ChannelProgress(ChannelProgress::Fields{
        .progressSeconds = position, .durationSeconds = duration, .manuallyWatched = manual});
}

// Keeps the tile order, so comparing the result checks the order on screen as well as which
// actions are present.
QList<QuickAction> shownActions(const QuickActionsInputs& in) {
    QList<QuickAction> actions;
    for (const QuickActionTile& tile : deriveQuickActions(in).actions)
        actions.append(tile.action);
    return actions;
}

// Makes one season per count, numbered from 1. Episode numbers restart in each season but ids run
// on: {4, 6} gives ep1 to ep4 in season 1 and ep5 to ep10 in season 2. The batch progress map is
// keyed by these ids.
QList<EpisodeSeason> ruleSeasonsOf(const QList<int>& counts) {
    QList<EpisodeSeason> seasons;
    int id = 0;
    for (int s = 0; s < counts.size(); ++s) {
        EpisodeSeason season;
        season.seasonNumber = s + 1;
        for (int e = 0; e < counts[s]; ++e) {
            EpisodeDetail episode;
            episode.id = QStringLiteral("ep%1").arg(++id);
            episode.episodeNumber = e + 1;
            episode.seasonNumber = s + 1;
            season.episodes.append(episode);
        }
        seasons.append(season);
    }
    return seasons;
}

using A = QuickAction;

// Each row lists the complete set of tiles in order, so an extra tile fails as surely as a lacking
// one. The titles with a tmdb_id are the ones that expect Dismiss.
TEST(QuickActionsRules, ActionsOfEachKindOfTitle) {
    struct Case {
        const char* what;
        QuickActionsInputs in;
        QList<QuickAction> actions;
    };
    const Channel film = ruleTitleOf({{"id", "film"}, {"type", "movie"}, {"tmdb_id", 603}});
    // The three rows about copies show that ChangeQuality needs both conditions: a count of 2
    // without the callback hides it, and so does a count of 1 with the callback.
    const QList<Case> cases{
        {"film without history", {.channel = film}, {A::Favorite, A::MarkWatched, A::MyLists, A::Dismiss}},
        {"film with history",
         {.channel = film, .progress = ruleProgressOf(60, 6000)},
         {A::Favorite, A::MarkWatched, A::MyLists, A::RemoveFromHistory, A::Dismiss}},
        {"series: no Mark watched",
         {.channel = ruleTitleOf({{"id", "s"}, {"type", "series"}, {"tmdb_id", 1399}}),
          .progress = ruleProgressOf(60, 600)},
         {A::Favorite, A::MyLists, A::RemoveFromHistory, A::Dismiss}},
        {"coming soon: no Mark watched",
         {.channel = ruleTitleOf({{"id", "coming_soon_7"}, {"type", "movie"}, {"tmdb_id", 7}})},
         {A::Favorite, A::MyLists, A::Dismiss}},
        {"live with an archive: Replay, neither Mark watched nor Remove from history",
         {.channel =
              ruleTitleOf({{"id", "l"}, {"type", "live"}, {"tv_archive", true}, {"tv_archive_duration", 0}}),
          .progress = ruleProgressOf(60, 600)},
         {A::Favorite, A::Replay, A::MyLists}},
        {"live without an archive",
         {.channel = ruleTitleOf({{"id", "l"}, {"type", "live"}})},
         {A::Favorite, A::MyLists}},
        {"two copies without a quality callback",
         {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}}, 2)},
         {A::Favorite, A::MarkWatched, A::MyLists}},
        {"two copies with a quality callback",
         {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}}, 2), .changeQualityGiven = true},
         {A::Favorite, A::ChangeQuality, A::MarkWatched, A::MyLists}},
        {"one copy with a quality callback",
         {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}}, 1), .changeQualityGiven = true},
         {A::Favorite, A::MarkWatched, A::MyLists}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shownActions(c.in), c.actions) << c.what;
}

// Switches on every state at once, so one pass over the tiles shows which of them can be selected
// and which are locked while data loads.
TEST(QuickActionsRules, SelectedAndDisabledTiles) {
    const Channel film = ruleTitleOf({{"id", "film"}, {"type", "movie"}, {"tmdb_id", 603}});
    FavoritesList favorites;
    // This favourite has neither a source nor a stream id, so it can match the film only by TMDB
    // id 603 and type.
    favorites.virtualFavorites.append(VirtualFavorite("v1", 603, "movie", std::nullopt, std::nullopt, -1));
    const QuickActionsState state = deriveQuickActions({.channel = film,
                                                        .favorites = favorites,
                                                        .favoritesLoading = true,
                                                        .progress = ruleProgressOf(0, 0, true),
                                                        .progressLoading = true,
                                                        .listsContaining = {"l1"},
                                                        .dismissed = true});
    // Five tiles include RemoveFromHistory, so a manual mark counts as history even at 0 of 0
    // seconds. The assertion also stops the loop below from passing on an empty list.
    ASSERT_EQ(state.actions.size(), 5);
    for (const QuickActionTile& tile : state.actions) {
        // RemoveFromHistory is exempt here because it is a plain action; the four other tiles must
        // show as selected.
        EXPECT_TRUE(tile.selected || tile.action == A::RemoveFromHistory) << int(tile.action);
        // favoritesLoading locks Favorite and progressLoading locks MarkWatched. The remaining
        // tiles stay usable during both loads.
        EXPECT_EQ(tile.disabled, tile.action == A::Favorite || tile.action == A::MarkWatched)
            << int(tile.action);
    }
    // Without history the film's order is Favorite, MarkWatched, MyLists, Dismiss, so index 2 is
    // MyLists. The film is in no list here, which leaves the open panel as the only reason for
    // selection.
    EXPECT_FALSE(deriveQuickActions({.channel = film, .listsPanelOpen = false}).actions.at(2).selected);
    EXPECT_TRUE(deriveQuickActions({.channel = film, .listsPanelOpen = true}).actions.at(2).selected);
}

// 0.125 is exact in binary, so 12.5 is a true half: rounding to even would give 12, and rounding
// away from zero gives 13.
TEST(QuickActionsRules, PercentRoundsHalvesAwayFromZero) {
    EXPECT_EQ(watchedPercent(0.125), 13);
    EXPECT_EQ(watchedPercent(0.124), 12);
    EXPECT_EQ(watchedPercent(1.5), 150) << "not clamped";
    installTranslations("en");
    EXPECT_EQ(quick_actions_texts::percentWatched(0.125), "13% watched");
    // Turkish puts the percent sign before the number, so the whole phrase has to be translated,
    // not just a word after the figure.
    installTranslations("tr");
    EXPECT_EQ(quick_actions_texts::percentWatched(0.125), "%13 izlendi");
    // Puts English back so that later tests in the same process don't inherit Turkish.
    installTranslations("en");
}

// An archive flag with a duration of 0 still yields a replay text that states the zero, instead of
// an empty label.
TEST(QuickActionsRules, ReplayOfALiveChannelWithoutArchiveDaysSaysZero) {
    installTranslations("en");
    const Channel live =
        ruleTitleOf({{"id", "l"}, {"type", "live"}, {"tv_archive", true}, {"tv_archive_duration", 0}});
    const QuickActionsState state = deriveQuickActions({.channel = live});
    EXPECT_EQ(quick_actions_texts::sublabel(A::Replay, live, state, 0), "0 days of replay");
    // The last argument drives the MyLists text: 0 gives the invitation to add, 2 gives the count.
    EXPECT_EQ(quick_actions_texts::sublabel(A::MyLists, live, state, 0), "Add to list");
    EXPECT_EQ(quick_actions_texts::sublabel(A::MyLists, live, state, 2), "2 items");
}

// A film goes by its progress, an Xtream series by its watched keys, and another series by its
// batch map. Both series rules fall back to the progress when their own data is empty.
TEST(QuickActionsRules, WatchedByTheFourRules) {
    const Channel xtreamSeries = ruleTitleOf({{"id", "s"}, {"type", "series"}, {"xtream_id", 5}});
    const Channel plainSeries = ruleTitleOf({{"id", "p"}, {"type", "series"}});
    // The keys run from 1:1 to 1:10, although season 1 of {4, 6} ends at episode 4. The series
    // still counts as watched, so the rule compares the number of keys with the number of
    // episodes, 10 with 10.
    QSet<QString> ten;
    for (int i = 1; i <= 10; ++i)
        ten.insert(QStringLiteral("1:%1").arg(i));
    QSet<QString> nine = ten;
    nine.remove("1:10");
    // An entry at 95 of 100 seconds already counts as completed, so an episode needn't be played
    // to its very end.
    QHash<QString, BatchProgressEntry> allDone;
    for (int i = 1; i <= 3; ++i)
        allDone.insert(QStringLiteral("ep%1").arg(i), BatchProgressEntry(95, 100));
    QHash<QString, BatchProgressEntry> oneMissing = allDone;
    oneMissing.remove("ep3");
    struct Case {
        const char* what;
        QuickActionsInputs in;
        bool watched;
    };
    // Where two rules could answer, the progress says the opposite of the expected result. Ten
    // keys meet a progress of 1 of 100, and nine keys meet a manual mark, so the outcome shows
    // which rule decided.
    const QList<Case> cases{
        {"film by its progress",
         {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}}), .progress = ruleProgressOf(95, 100)},
         true},
        {"film without progress", {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}})}, false},
        {"Xtream series: 10 keys over 10 episodes beats the progress",
         {.channel = xtreamSeries,
          .progress = ruleProgressOf(1, 100),
          .episodes = ruleSeasonsOf({4, 6}),
          .watchedEpisodeKeys = ten},
         true},
        {"Xtream series: 9 keys over 10 episodes",
         {.channel = xtreamSeries,
          .progress = ruleProgressOf(0, 0, true),
          .episodes = ruleSeasonsOf({4, 6}),
          .watchedEpisodeKeys = nine},
         false},
        {"Xtream series without episodes falls back to the progress",
         {.channel = xtreamSeries, .progress = ruleProgressOf(0, 0, true), .watchedEpisodeKeys = ten},
         true},
        {"series by its batch map",
         {.channel = plainSeries, .episodes = ruleSeasonsOf({3}), .batchProgress = allDone},
         true},
        {"a missing batch entry is not completed",
         {.channel = plainSeries,
          .progress = ruleProgressOf(0, 0, true),
          .episodes = ruleSeasonsOf({3}),
          .batchProgress = oneMissing},
         false},
        {"empty batch map falls back to the progress",
         {.channel = plainSeries, .progress = ruleProgressOf(0, 0, true), .episodes = ruleSeasonsOf({3})},
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quickActionsIsWatched(c.in), c.watched) << c.what;
}

// Position 0 in a known duration is not history, yet the ratio exists and is 0.0. The fallback of
// -1 tells that apart from a ratio that is absent.
TEST(QuickActionsRules, NoProgressMeansNoPercentNoHistory) {
    const QuickActionsState state = deriveQuickActions(
        {.channel = ruleTitleOf({{"id", "f"}, {"type", "movie"}}), .progress = ruleProgressOf(0, 6000)});
    EXPECT_FALSE(state.hasHistory);
    EXPECT_EQ(state.progressRatio.value_or(-1), 0.0);
}

// The channel itself is not in the favourites. Only other copies from its group are, one by
// reference and one by id, and either kind has to be found.
TEST(QuickActionsRules, ALiveChannelWhoseGroupHoldsAFavoriteIsOneAndRemovesEveryRef) {
    const Channel live = ruleTitleOf({{"id", "news-a"}, {"type", "live"}, {"xtream_id", 11}});
    FavoritesList favorites;
    // A copy of the group in source B, favourited by reference…
    favorites.virtualFavorites.append(VirtualFavorite("v1", 0, "live", QString("B"), QString("22"), -1));
    // …and a legacy favourite of another copy, by id.
    favorites.channels.append(
        ruleTitleOf({{"id", "news-c"}, {"type", "live"}, {"xtream_id", 33}, {"source_id", "C"}}));
    // An unrelated live favourite stays.
    favorites.channels.append(ruleTitleOf({{"id", "sport"}, {"type", "live"}, {"xtream_id", 99}}));
    const QList<LiveSourceRef> group{{"11", "A"}, {"22", "B"}, {"33", "C"}};
    QuickActionsInputs in{.channel = live, .favorites = favorites, .liveGroupRefs = group};
    const QuickActionsState state = deriveQuickActions(in);
    EXPECT_TRUE(state.isFavorite);
    // Removal comes in two parts, and a caller has to apply both. The virtual favourite is
    // returned as a source ref, the stored channel as an id, so 33 in source C appears only as
    // news-c.
    EXPECT_EQ(state.liveRemoval.refs, (QList<LiveSourceRef>{{"22", "B"}}));
    EXPECT_EQ(state.liveRemoval.ids, QStringList{"news-c"});

    in.liveGroupRefs = {};
    in.favorites->virtualFavorites.clear();
    // news-c was appended first, so this leaves just the unrelated sport channel, which must not
    // make the title a favourite.
    in.favorites->channels.removeFirst();
    EXPECT_FALSE(deriveQuickActions(in).isFavorite) << "no copy of its group is a favourite";
}

}  // namespace
}  // namespace tavix
