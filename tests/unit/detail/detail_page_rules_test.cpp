/*
 * Checks the plain functions that decide what a detail page shows: values laid over a record,
 * genres and logo per language, page kind and actions, favourites, layout thresholds, and display
 * and share texts. Each test builds a Channel with rulesTitle(), passes it or plain values to a
 * function and compares the result, with no waiting involved. The installed translation is the one
 * piece of state shared between tests, and it is put back to English after each of them.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/detail/detail_overlay.h"
#include "core/detail/detail_page_rules.h"
#include "l10n/translations.h"

namespace tavix::test {
namespace {

// Only type, details and id vary. The fixed "Catalogue Name" lets a test tell the catalogue name
// from a TMDB title.
Channel rulesTitle(const QString& type, Channel::Details d = {}, const QString& id = QStringLiteral("c1")) {
    return Channel(id, QStringLiteral("src"), QStringLiteral("Catalogue Name"),
                   QStringLiteral("http://s/1.ts"), type, QDateTime::fromSecsSinceEpoch(0), d);
}

class DetailPageRulesTest : public ::testing::Test {
protected:
    // Runs even after failed expectations, so a test that switches the language cannot pass it on
    // to the next one.
    void TearDown() override { installTranslations(QStringLiteral("en")); }
};

// A detail value replaces the record's only if it has the right type and, for text, is not empty.
// The record's values all differ from the detail's, so each expectation shows which side won.
TEST_F(DetailPageRulesTest, OverlayTakesOnlyUsableValuesOfEachKey) {
    Channel::Details d;
    d.tmdbTitle = QStringLiteral("Record");
    d.tmdbTitleEs = QStringLiteral("Registro");
    d.tmdbYear = 1990;
    d.tmdbRating = 5.5;
    d.tmdbCertification = QStringLiteral("12");
    d.tmdbOverview = QStringLiteral("Record overview");
    const Channel record = rulesTitle(QStringLiteral("movie"), d);

    const Channel overlaid =
        overlayDetailOnto(record, QJsonObject{{"title", ""},                // empty text keeps the record's
                                              {"title_fr", "Titre"},        // French variant taken
                                              {"title_es", "Título JSON"},  // not an overlay key
                                              {"year", "2001"},             // wrong type keeps 1990
                                              {"rating", 7},                // number taken as a real
                                              {"runtime", 135.9},           // truncated
                                              {"certification", QJsonValue()},  // null keeps the record's
                                              {"overview", 42},                 // wrong type
                                              {"overview_fr", "Résumé"},
                                              {"poster_url", "http://img/p.jpg"},
                                              {"poster_url_fr", "http://img/p-fr.jpg"},
                                              {"backdrop_url", "http://img/b.jpg"},
                                              {"backdrop_url_fr", ""}});
    EXPECT_EQ(overlaid.tmdbTitle(), "Record");
    EXPECT_EQ(overlaid.tmdbTitleFr(), "Titre");
    // The record's Spanish title survives although the detail has one, because that key is not
    // read.
    EXPECT_EQ(overlaid.tmdbTitleEs(), "Registro");
    EXPECT_EQ(overlaid.tmdbYear(), 1990);
    EXPECT_EQ(overlaid.tmdbRating(), 7.0);
    EXPECT_EQ(overlaid.tmdbRuntime(), 135);
    EXPECT_EQ(overlaid.tmdbCertification(), "12");
    EXPECT_EQ(overlaid.tmdbOverview(), "Record overview");
    EXPECT_EQ(overlaid.tmdbOverviewFr(), "Résumé");
    EXPECT_EQ(overlaid.tmdbPosterUrl(), "http://img/p.jpg");
    EXPECT_EQ(overlaid.tmdbPosterUrlFr(), "http://img/p-fr.jpg");
    EXPECT_EQ(overlaid.tmdbBackdropUrl(), "http://img/b.jpg");
    // The empty text is not stored as an empty value: the record had no French backdrop, so the
    // field stays unset and can still fall back.
    EXPECT_FALSE(overlaid.tmdbBackdropUrlFr().has_value());
    // 135 minutes is 2 * 60 + 15, taken from the truncated 135.9.
    EXPECT_EQ(overlaid.formattedRuntime(), "2h 15min");

    // French reads the French title; Spanish without a record title of its own
    // falls back to the detail's title.
    const Channel titled = overlayDetailOnto(rulesTitle(QStringLiteral("movie")),
                                             QJsonObject{{"title", "Heat"}, {"title_fr", "Heat FR"}});
    EXPECT_EQ(titled.localizedTitle(QStringLiteral("fr")), "Heat FR");
    EXPECT_EQ(titled.localizedTitle(QStringLiteral("es")), "Heat");
}

// A language's own value is used only if it is a non-empty list for genres or non-empty text for
// the logo. Otherwise the key without a language suffix applies.
TEST_F(DetailPageRulesTest, GenresAndLogoFollowTheLanguage) {
    // The number among the genres must be skipped without discarding the rest of the list.
    const QJsonObject detail{{"genres", QJsonArray{"Crime", 3, "Drama"}},
                             {"genres_fr", QJsonArray{"Policier"}},
                             {"genres_es", QJsonArray{}},
                             {"genres_tr", "Suç"},
                             {"logo_url", "http://img/logo.png"},
                             {"logo_url_fr", "http://img/logo-fr.png"},
                             {"logo_url_es", ""}};
    struct Case {
        const char* language;
        QStringList genres;
        const char* logo;
    };
    const Case cases[] = {
        {"en", {"Crime", "Drama"}, "http://img/logo.png"},
        {"fr", {"Policier"}, "http://img/logo-fr.png"},
        {"es", {"Crime", "Drama"}, "http://img/logo.png"},  // empty list and empty logo fall back
        {"tr", {"Crime", "Drama"}, "http://img/logo.png"},  // not a list
    };
    for (const Case& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        // The localised list replaces the general one and is not merged with it: French gives only
        // "Policier".
        EXPECT_EQ(genresFromDetail(detail, language), c.genres) << c.language;
        EXPECT_EQ(logoFromDetail(detail, language), QString::fromLatin1(c.logo)) << c.language;
    }
    // Nothing is left to fall back to when the general key itself has the wrong type: genres
    // become an empty list and the logo is unset.
    EXPECT_TRUE(genresFromDetail(QJsonObject{{"genres", "Crime"}}, "en").isEmpty());
    EXPECT_FALSE(logoFromDetail(QJsonObject{{"logo_url", 5}}, "en").has_value());
}

// The page kind decides the main button and the "more" button, while the sheet entries depend only
// on the channel and the link.
TEST_F(DetailPageRulesTest, EachKindHasItsActionsAndSheet) {
    const std::optional<QString> link = QStringLiteral("https://tavix.example/detail/movie/5");
    // The name appears in failure messages. tmdbOnly is passed in by the caller as a fact of its
    // own and is not derived from the id.
    struct Case {
        const char* name;
        Channel channel;
        bool tmdbOnly;
        DetailPageKind kind;
        DetailPrimaryAction primary;
        bool more;
        QStringList sheet;
    };
    Channel::Details film;
    film.tmdbId = 5;
    // An id of 0 is present but makes no share link, so the share entry is missing even though a
    // link is passed. It still counts as an id for the not-interested rule checked at the end.
    Channel::Details filmZero;
    filmZero.tmdbId = 0;
    // The xtreamId is all that separates the two series rows: with it the page has a series play
    // button, without it no main button.
    Channel::Details xtream;
    xtream.xtreamId = 77;
    // The order of the sheet entries is part of the expectation. Download appears for movies only,
    // and share needs both a link and a TMDB id other than 0. The TMDB-only title gets the same
    // sheet as the film, although it has neither a main button nor a "more" button.
    const Case cases[] = {
        {"film",
         rulesTitle("movie", film),
         false,
         DetailPageKind::Film,
         DetailPrimaryAction::Play,
         true,
         {"markWatched", "addToList", "download", "share", "notInterested"}},
        {"film with TMDB id 0",
         rulesTitle("movie", filmZero),
         false,
         DetailPageKind::Film,
         DetailPrimaryAction::Play,
         true,
         {"markWatched", "addToList", "download", "notInterested"}},
        {"xtream series",
         rulesTitle("series", xtream),
         false,
         DetailPageKind::XtreamSeries,
         DetailPrimaryAction::SeriesPlay,
         true,
         {"markWatched", "addToList", "notInterested"}},
        {"other series",
         rulesTitle("series"),
         false,
         DetailPageKind::OtherSeries,
         DetailPrimaryAction::None,
         true,
         {"markWatched", "addToList", "notInterested"}},
        {"live",
         rulesTitle("live"),
         false,
         DetailPageKind::Live,
         DetailPrimaryAction::Play,
         true,
         {"markWatched", "addToList", "notInterested"}},
        {"TMDB only",
         rulesTitle("movie", film, "tmdb:5"),
         true,
         DetailPageKind::TmdbOnly,
         DetailPrimaryAction::None,
         false,
         {"markWatched", "addToList", "download", "share", "notInterested"}},
    };
    for (const Case& c : cases) {
        const DetailPageKind kind = detailPageKind(c.channel, c.tmdbOnly);
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(detailPrimaryAction(kind), c.primary) << c.name;
        EXPECT_EQ(detailShowsMoreButton(kind), c.more) << c.name;
        // Every case receives the same link, so a missing share entry is due to the channel and
        // not to the link.
        EXPECT_EQ(detailMoreActionEntries(c.channel, link), c.sheet) << c.name;
    }
    // Without a public web address there is no link and so no share entry.
    EXPECT_EQ(detailMoreActionEntries(rulesTitle("movie", film), std::nullopt),
              (QStringList{"markWatched", "addToList", "download", "notInterested"}));
    // The not-interested tile stays empty for live channels and titles without TMDB id.
    EXPECT_FALSE(notInterestedApplies(rulesTitle("live", film)));
    // The series has no id at all, while the movie after it has id 0: the rule asks whether an id
    // is present, not whether it is positive.
    EXPECT_FALSE(notInterestedApplies(rulesTitle("series")));
    EXPECT_TRUE(notInterestedApplies(rulesTitle("movie", filmZero)));
}

// Films and series with an id are matched by TMDB id together with type. Live channels are looked
// up in the channel list, even when they carry an id.
TEST_F(DetailPageRulesTest, FavouritesGoByTmdbIdentityOnlyForFilmsAndSeriesWithAnId) {
    Channel::Details zero;
    // An id of 0 is still an id here, unlike a missing one.
    zero.tmdbId = 0;
    Channel::Details withId;
    withId.tmdbId = 8;
    EXPECT_FALSE(togglesFavoriteByTmdb(rulesTitle("movie")));
    EXPECT_TRUE(togglesFavoriteByTmdb(rulesTitle("movie", zero)));
    EXPECT_FALSE(togglesFavoriteByTmdb(rulesTitle("live", withId)));

    const Channel film = rulesTitle("movie", withId, "f1");
    FavoritesList list;
    EXPECT_FALSE(isFavoriteTitle(list, film));
    // The virtual favourite's own id "v1" has nothing in common with the film's "f1", so the match
    // can only come from TMDB id 8 and the type.
    list.virtualFavorites = {VirtualFavorite("v1", 8, "movie", std::nullopt, std::nullopt, 0)};
    EXPECT_TRUE(isFavoriteTitle(list, film)) << "a virtual TMDB favourite counts without a listed channel";
    list.virtualFavorites = {VirtualFavorite("v1", 8, "series", std::nullopt, std::nullopt, 0)};
    EXPECT_FALSE(isFavoriteTitle(list, film)) << "same id, other type";

    // A live channel is found because it is itself in the channel list, with no virtual favourite
    // involved.
    const Channel live = rulesTitle("live", {}, "live-1");
    FavoritesList channels;
    channels.channels = {live};
    EXPECT_TRUE(isFavoriteTitle(channels, live));
}

TEST_F(DetailPageRulesTest, StickyBarShowsOnePixelPastTheRule) {
    // 320 is exactly the limit, and the bar needs more than that.
    EXPECT_FALSE(stickyTitleBarVisible(320, 800));  // 800 / 2 - 80
    EXPECT_TRUE(stickyTitleBarVisible(321, 800));
    EXPECT_FALSE(stickyTitleBarVisible(0, 700));
    // The limit for 700 is 700 / 2 - 80 = 270, so half a pixel past it is enough and the offset
    // must not be rounded down to a whole number first.
    EXPECT_TRUE(stickyTitleBarVisible(270.5, 700));
}

TEST_F(DetailPageRulesTest, HeroPictureIsDecodedToCoverItsBoxUpTo1920) {
    // 800 * 16 / 9 is about 1422.2 and is rounded up, because 1422 would fall just short of the
    // height. It exceeds the box width of 1280, so it wins.
    EXPECT_EQ(heroDecodeWidth(1280, 800, 1), 1423);  // a tall box: the 16:9 height rule wins
    // The height rule gives only about 623 here, so the width of 1000 decides.
    EXPECT_EQ(heroDecodeWidth(1000, 350, 1), 1000);  // a wide box: its width
    // The third argument scales the box: 1000 * 2 = 2000, which is cut to 1920.
    EXPECT_EQ(heroDecodeWidth(1000, 350, 2), 1920);  // capped
    // An empty box still gives a width of 1, never 0.
    EXPECT_EQ(heroDecodeWidth(0, 0, 1), 1);
}

TEST_F(DetailPageRulesTest, ResumeAndRatingTexts) {
    // Hours appear from 3600 seconds on, and only then are the minutes padded: 65 is "1:05", while
    // 3725 = 3600 + 2 * 60 + 5 is "1:02:05". Hours themselves are not padded or capped at one
    // digit.
    const std::pair<qint64, const char*> positions[] = {
        {11, "0:11"},      {65, "1:05"},      {599, "9:59"},      {3599, "59:59"},
        {3600, "1:00:00"}, {3725, "1:02:05"}, {36061, "10:01:01"}};
    for (const auto& [seconds, text] : positions)
        EXPECT_EQ(formatResumePosition(seconds), QString::fromLatin1(text)) << seconds;

    // Both ratings are set to show precedence: the TMDB number wins over the text and is written
    // with one decimal, so 7 becomes "7.0".
    Channel::Details rated;
    rated.tmdbRating = 7;
    rated.ratingValue = QStringLiteral("6.2");
    Channel::Details textOnly;
    textOnly.ratingValue = QStringLiteral("8.1");
    Channel::Details emptyText;
    // The field is set but holds no text, which must read the same as having no rating at all.
    emptyText.ratingValue = QString();
    EXPECT_EQ(detailRatingText(rulesTitle("movie", rated)), "7.0");
    EXPECT_EQ(detailRatingText(rulesTitle("movie", textOnly)), "8.1");
    EXPECT_EQ(detailRatingText(rulesTitle("movie", emptyText)), "");
    EXPECT_EQ(detailRatingText(rulesTitle("movie")), "");
}

TEST_F(DetailPageRulesTest, ShareLinkAndTextInEveryLanguage) {
    Channel::Details d;
    d.tmdbId = 949;
    const Channel film = rulesTitle("movie", d);
    // Without a base address there is no link at all, rather than a relative one.
    EXPECT_FALSE(shareContentUrl(QString(), film).has_value());
    // The base ends in a slash, and the link must not contain it twice.
    EXPECT_EQ(shareContentUrl("https://tavix.example/", film), "https://tavix.example/detail/movie/949");
    EXPECT_EQ(shareTitle(film), "Catalogue Name") << "no TMDB title: the catalogue name, not a localised one";
    d.tmdbTitle = QStringLiteral("Heat");
    d.tmdbTitleFr = QStringLiteral("Heat FR");
    // The French title is ignored: the shared title does not depend on the language.
    EXPECT_EQ(shareTitle(rulesTitle("movie", d)), "Heat");

    const QString link = QStringLiteral("https://tavix.example/detail/movie/949");
    // Turkish puts the app name before the title, so a translation must be free to place its parts
    // in its own order.
    const std::pair<const char*, const char*> texts[] = {
        {"en", "Check out Heat on Tavix:\nhttps://tavix.example/detail/movie/949"},
        {"es", "Descubre Heat en Tavix:\nhttps://tavix.example/detail/movie/949"},
        {"fr", "Découvrez Heat sur Tavix :\nhttps://tavix.example/detail/movie/949"},
        {"tr", "Tavix'de Heat'i keşfet:\nhttps://tavix.example/detail/movie/949"},
    };
    for (const auto& [language, text] : texts) {
        // shareText() takes no language argument and uses the installed translation, so this has
        // to come before the call.
        installTranslations(QString::fromLatin1(language));
        EXPECT_EQ(shareText(QStringLiteral("Heat"), link), QString::fromUtf8(text)) << language;
    }
    // A title that looks like a placeholder stays as it is.
    installTranslations(QStringLiteral("en"));
    // Title and link must be inserted in one pass. Filling in the title first and the link
    // afterwards would replace the "%2" inside the title with the link.
    EXPECT_EQ(shareText(QStringLiteral("%2 Days"), link),
              "Check out %2 Days on Tavix:\nhttps://tavix.example/detail/movie/949");
}

}  // namespace
}  // namespace tavix::test
