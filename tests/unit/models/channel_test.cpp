#include <gtest/gtest.h>

#include "models/channel.h"
#include "models/virtual_favorite.h"

namespace tavix {
namespace {

const QDateTime kCreated(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

Channel channel(const QString& id, const QString& type, Channel::Details details = {}) {
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name"), QString(), type, kCreated,
                   std::move(details));
}

TEST(ChannelIdentity, TmdbOnlyAndDetailRoute) {
    struct Case {
        const char* id;
        const char* type;
        std::optional<qint64> tmdbId;
        bool isRemote;
        bool tmdbOnly;
        const char* route;
    };
    const Case cases[] = {
        {"row-1", "movie", 550, false, false, "/channel/row-1"},
        {"row-1", "movie", 550, true, true, "/detail/movie/550"},
        {"tmdb:1399", "series", 1399, false, true, "/detail/series/1399"},
        {"coming_soon_550", "movie", 550, false, true, "/detail/movie/550"},
        {"", "movie", 550, false, true, "/detail/movie/550"},
        {"tmdb:7", "live", 7, false, true, "/channel/tmdb:7"},
        {"tmdb:0", "movie", 0, false, true, "/channel/tmdb:0"},
        {"tmdb:x", "movie", std::nullopt, false, true, "/channel/tmdb:x"},
        {"row-tmdb:1", "movie", 1, false, false, "/channel/row-tmdb:1"},
    };
    for (const Case& c : cases) {
        Channel::Details d;
        d.tmdbId = c.tmdbId;
        d.isRemote = c.isRemote;
        const Channel ch = channel(QString::fromLatin1(c.id), QString::fromLatin1(c.type), d);
        EXPECT_EQ(ch.isTmdbOnly(), c.tmdbOnly) << c.id;
        EXPECT_EQ(ch.detailRoute(), QString::fromLatin1(c.route)) << c.id;
    }
    EXPECT_TRUE(channel(QStringLiteral("coming_soon_1"), QStringLiteral("movie")).isComingSoon());
    EXPECT_FALSE(channel(QStringLiteral("tmdb:1"), QStringLiteral("movie")).isComingSoon());
    EXPECT_TRUE(channel(QStringLiteral("a"), QStringLiteral("live")).isLive());
    EXPECT_FALSE(channel(QStringLiteral("a"), QStringLiteral("movie")).isLive());
}

TEST(ChannelIdentity, EffectiveLiveGroupKey) {
    Channel::Details d;
    EXPECT_EQ(channel(QStringLiteral("row"), QStringLiteral("live"), d).effectiveLiveGroupKey(),
              QStringLiteral("row"));
    d.liveGroupKey = QString();
    EXPECT_EQ(channel(QStringLiteral("row"), QStringLiteral("live"), d).effectiveLiveGroupKey(),
              QStringLiteral("row"));
    d.liveGroupKey = QStringLiteral("cnn");
    EXPECT_EQ(channel(QStringLiteral("row"), QStringLiteral("live"), d).effectiveLiveGroupKey(),
              QStringLiteral("cnn"));
}

TEST(ChannelLanguage, TitleFallsBackForEmptyVariantsAndOtherLanguages) {
    Channel::Details d;
    d.tmdbTitle = QStringLiteral("Title");
    d.tmdbTitleFr = QStringLiteral("Titre");
    d.tmdbTitleEs = QString();
    d.tmdbTitleTr = QStringLiteral("Başlık");
    const Channel c = channel(QStringLiteral("x"), QStringLiteral("movie"), d);
    EXPECT_EQ(c.localizedTitle(QStringLiteral("fr")), QStringLiteral("Titre"));
    EXPECT_EQ(c.localizedTitle(QStringLiteral("tr")), QStringLiteral("Başlık"));
    EXPECT_EQ(c.localizedTitle(QStringLiteral("es")), QStringLiteral("Title"));  // empty variant
    EXPECT_EQ(c.localizedTitle(QStringLiteral("de")), QStringLiteral("Title"));  // unknown language
    EXPECT_EQ(c.localizedTitle(QStringLiteral("FR")), QStringLiteral("Title"));  // codes are exact
    EXPECT_EQ(c.localizedTitle(QStringLiteral("en")), QStringLiteral("Title"));

    Channel::Details noTitle;
    noTitle.tmdbTitleFr = QString();
    EXPECT_EQ(
        channel(QStringLiteral("x"), QStringLiteral("movie"), noTitle).localizedTitle(QStringLiteral("fr")),
        QStringLiteral("Name"));
    noTitle.tmdbTitle = QString();
    // The fallback chain tests for absence only: an empty default title is returned.
    EXPECT_EQ(
        channel(QStringLiteral("x"), QStringLiteral("movie"), noTitle).localizedTitle(QStringLiteral("fr")),
        QString());
}

TEST(ChannelLanguage, DescriptionAndImageChains) {
    Channel::Details d;
    d.plot = QStringLiteral("plot");
    d.coverUrl = QStringLiteral("cover");
    d.logoUrl = QStringLiteral("logo");
    d.tmdbOverviewEs = QStringLiteral("resumen");
    d.tmdbPosterUrlTr = QString();
    d.tmdbBackdropUrlFr = QStringLiteral("fond");
    Channel c = channel(QStringLiteral("x"), QStringLiteral("movie"), d);

    EXPECT_EQ(c.localizedDescription(QStringLiteral("es")), QStringLiteral("resumen"));
    EXPECT_EQ(c.localizedDescription(QStringLiteral("fr")), QStringLiteral("plot"));
    EXPECT_EQ(c.localizedPosterImage(QStringLiteral("tr")), QStringLiteral("cover"));
    EXPECT_EQ(c.localizedBackdropImage(QStringLiteral("fr")), QStringLiteral("fond"));
    EXPECT_EQ(c.localizedBackdropImage(QStringLiteral("en")), QStringLiteral("cover"));
    EXPECT_FALSE(c.localizedLogoImage(QStringLiteral("en")).has_value());

    Channel::Details bare;
    const Channel empty = channel(QStringLiteral("x"), QStringLiteral("movie"), bare);
    EXPECT_FALSE(empty.localizedDescription(QStringLiteral("en")).has_value());
    EXPECT_FALSE(empty.localizedPosterImage(QStringLiteral("en")).has_value());
    EXPECT_FALSE(empty.localizedBackdropImage(QStringLiteral("en")).has_value());

    Channel::Details chain;
    chain.tmdbPosterUrl = QString();  // present but empty: still wins over the cover
    chain.coverUrl = QStringLiteral("cover");
    chain.tmdbLogoUrl = QString();
    chain.tmdbLogoUrlEs = QStringLiteral("logo-es");
    const Channel emptyPoster = channel(QStringLiteral("x"), QStringLiteral("movie"), chain);
    EXPECT_EQ(emptyPoster.localizedPosterImage(QStringLiteral("en")), QString());
    EXPECT_EQ(emptyPoster.localizedBackdropImage(QStringLiteral("en")), QString());
    EXPECT_FALSE(emptyPoster.localizedLogoImage(QStringLiteral("fr")).has_value());
    EXPECT_EQ(emptyPoster.localizedLogoImage(QStringLiteral("es")), QStringLiteral("logo-es"));
    chain.tmdbLogoUrl = QStringLiteral("logo");
    EXPECT_EQ(
        channel(QStringLiteral("x"), QStringLiteral("movie"), chain).localizedLogoImage(QStringLiteral("tr")),
        QStringLiteral("logo"));
}

TEST(ChannelLanguage, GenreNames) {
    Channel::Details d;
    d.tmdbGenres = QList<qint64>{35, 1, 10765, 80};
    const Channel c = channel(QStringLiteral("x"), QStringLiteral("series"), d);
    EXPECT_EQ(
        c.localizedGenreNames(QStringLiteral("en")),
        (QStringList{QStringLiteral("Comedy"), QStringLiteral("Sci-Fi & Fantasy"), QStringLiteral("Crime")}));
    EXPECT_EQ(c.localizedGenreNames(QStringLiteral("de")), c.localizedGenreNames(QStringLiteral("en")));
    EXPECT_EQ(c.localizedGenreNames(QStringLiteral("fr")),
              (QStringList{QStringLiteral("Comédie"), QStringLiteral("SF & Fantastique"),
                           QStringLiteral("Crime")}));
    EXPECT_EQ(c.localizedGenreNames(QStringLiteral("es")),
              (QStringList{QStringLiteral("Comedia"), QStringLiteral("Ciencia ficción y fantasía"),
                           QStringLiteral("Crimen")}));
    EXPECT_EQ(c.localizedGenreNames(QStringLiteral("tr")),
              (QStringList{QStringLiteral("Komedi"), QStringLiteral("Bilim kurgu ve Fantastik"),
                           QStringLiteral("Suç")}));
    EXPECT_TRUE(channel(QStringLiteral("x"), QStringLiteral("movie"))
                    .localizedGenreNames(QStringLiteral("en"))
                    .isEmpty());
}

TEST(ChannelText, RuntimeText) {
    struct Case {
        std::optional<qint64> minutes;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {59, QStringLiteral("59min")},
        {60, QStringLiteral("1h")},
        {61, QStringLiteral("1h 1min")},
        {45, QStringLiteral("45min")},
        {120, QStringLiteral("2h")},
        {95, QStringLiteral("1h 35min")},
        {0, std::nullopt},
        {-5, std::nullopt},
        {std::nullopt, std::nullopt},
        {1, QStringLiteral("1min")},
        {600, QStringLiteral("10h")},
    };
    for (const Case& c : cases) {
        Channel::Details d;
        d.tmdbRuntime = c.minutes;
        EXPECT_EQ(channel(QStringLiteral("x"), QStringLiteral("movie"), d).formattedRuntime(), c.expected)
            << c.minutes.value_or(-999);
    }
}

TEST(ChannelText, CurrentProgrammeTitleAndProgress) {
    const QDateTime start(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC);
    const auto withCurrent = [&](const QString& title, const QDateTime& end) {
        Channel::Details d;
        d.epg = ChannelEpg(
            EpgProgram({.title = title, .startTime = start, .endTime = end, .createdAt = start}), {});
        return channel(QStringLiteral("x"), QStringLiteral("live"), d);
    };
    const Channel hour = withCurrent(QStringLiteral("News"), start.addSecs(3600));
    EXPECT_EQ(hour.currentProgramTitle(), QStringLiteral("News"));
    EXPECT_DOUBLE_EQ(*hour.currentProgramProgress(start.addSecs(900)), 0.25);
    EXPECT_DOUBLE_EQ(*hour.currentProgramProgress(start.addSecs(-60)), 0.0);
    EXPECT_DOUBLE_EQ(*hour.currentProgramProgress(start.addSecs(7200)), 1.0);
    EXPECT_FALSE(withCurrent(QStringLiteral("News"), start).currentProgramProgress(start).has_value());
    EXPECT_FALSE(
        withCurrent(QStringLiteral("News"), start.addSecs(-1)).currentProgramProgress(start).has_value());
    EXPECT_FALSE(withCurrent(QStringLiteral("   "), start.addSecs(60)).currentProgramTitle().has_value());

    // Only the programme on air counts, not the upcoming ones.
    Channel::Details onlyFuture;
    onlyFuture.epg = ChannelEpg(std::nullopt, {EpgProgram({.title = QStringLiteral("Later"),
                                                           .startTime = start,
                                                           .endTime = start.addSecs(60),
                                                           .createdAt = start})});
    const Channel future = channel(QStringLiteral("x"), QStringLiteral("live"), onlyFuture);
    EXPECT_FALSE(future.currentProgramTitle().has_value());
    EXPECT_FALSE(future.currentProgramProgress(start).has_value());
    EXPECT_FALSE(channel(QStringLiteral("x"), QStringLiteral("live")).currentProgramTitle().has_value());
}

TEST(ChannelText, PlayerMediaInfo) {
    struct Case {
        const char* name;
        std::optional<QString> group;
        std::optional<QString> quality;
        std::optional<QString> extension;
        QStringList expected;
    };
    const Case cases[] = {
        {"Dune 4K HEVC DDP 5.1",
         std::nullopt,
         QStringLiteral("4K"),
         QStringLiteral("mkv"),
         {"MKV", "4K", "H.265", "5.1", "E-AC3"}},
        {"Channel", std::nullopt, std::nullopt, QStringLiteral(" M3U8 "), {"HLS"}},
        {"Channel", std::nullopt, std::nullopt, QStringLiteral("mpd"), {"DASH"}},
        {"Channel", std::nullopt, QStringLiteral(" TS "), QStringLiteral("ts"), {"TS"}},
        {"Plain", std::nullopt, QStringLiteral("  "), QStringLiteral(""), {}},
        {"x264 ATMOS 7.1 TrueHD 48 khz",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"H.264", "Atmos", "TrueHD", "48kHz"}},
        {"Film",
         QStringLiteral("VOD | AV1 Stereo AAC"),
         QStringLiteral("1080p"),
         std::nullopt,
         {"1080p", "AV1", "Stereo", "AAC"}},
        {"Film DTS-HD MA 96KHZ", std::nullopt, std::nullopt, std::nullopt, {"DTS-HD", "96kHz"}},
        {"Film AC-3 mono", std::nullopt, std::nullopt, std::nullopt, {"Mono", "AC-3"}},
        {"Film E-AC3", std::nullopt, std::nullopt, std::nullopt, {"E-AC3"}},
        {"Film opus vp9", std::nullopt, std::nullopt, QStringLiteral("webm"), {"WEBM", "VP9", "Opus"}},
        {"Film 1khz", std::nullopt, std::nullopt, std::nullopt, {}},
        {"Film LPCM FLAC", std::nullopt, std::nullopt, std::nullopt, {"FLAC"}},
        {"Hevc H264", std::nullopt, std::nullopt, std::nullopt, {"H.265"}},
    };
    for (const Case& c : cases) {
        Channel::Details d;
        d.groupTitle = c.group;
        d.quality = c.quality;
        d.containerExtension = c.extension;
        const Channel ch(QStringLiteral("x"), QStringLiteral("s"), QString::fromLatin1(c.name), QString(),
                         QStringLiteral("movie"), kCreated, d);
        EXPECT_EQ(ch.playerMediaInfo(), c.expected) << c.name;
    }
}

TEST(ChannelCopy, CopyWithReplacesGivenFieldsOnly) {
    Channel::Details d;
    d.tmdbTitle = QStringLiteral("Old title");
    d.tmdbRating = 6.5;
    d.isRemote = true;
    d.liveGroupKey = QStringLiteral("group");
    d.tmdbGenres = QList<qint64>{18};
    const Channel original = channel(QStringLiteral("id-1"), QStringLiteral("movie"), d);

    const Channel same = original.copyWith({});
    EXPECT_EQ(same.id(), original.id());
    EXPECT_EQ(same.name(), original.name());
    EXPECT_EQ(same.tmdbTitle(), original.tmdbTitle());
    EXPECT_EQ(same.tmdbRating(), original.tmdbRating());
    EXPECT_EQ(same.isRemote(), original.isRemote());
    EXPECT_EQ(same.liveGroupKey(), original.liveGroupKey());
    EXPECT_EQ(same.tmdbGenres(), original.tmdbGenres());
    EXPECT_EQ(same.qualityVariantCount(), 1);

    const ChannelEpg epg(std::nullopt, {});
    const Channel changed = original.copyWith({
        .epg = epg,
        .favoritePosition = 4,
        .name = QStringLiteral("New name"),
        .qualityVariantCount = 3,
        .tmdbBackdropUrl = QStringLiteral("b"),
        .tmdbBackdropUrlFr = QStringLiteral("b-fr"),
        .tmdbCertification = QStringLiteral("PG"),
        .tmdbOverview = QStringLiteral("o"),
        .tmdbOverviewFr = QStringLiteral("o-fr"),
        .tmdbPosterUrl = QStringLiteral("p"),
        .tmdbPosterUrlFr = QStringLiteral("p-fr"),
        .tmdbRating = 8.0,
        .tmdbRuntime = 100,
        .tmdbTitle = QStringLiteral("New title"),
        .tmdbTitleFr = QStringLiteral("Nouveau"),
        .tmdbYear = 2001,
        .virtualFavoriteId = QStringLiteral("fav-9"),
    });
    EXPECT_TRUE(changed.epg().has_value());
    EXPECT_EQ(changed.favoritePosition(), 4);
    EXPECT_EQ(changed.name(), QStringLiteral("New name"));
    EXPECT_EQ(changed.qualityVariantCount(), 3);
    EXPECT_EQ(changed.tmdbBackdropUrl(), QStringLiteral("b"));
    EXPECT_EQ(changed.tmdbBackdropUrlFr(), QStringLiteral("b-fr"));
    EXPECT_EQ(changed.tmdbCertification(), QStringLiteral("PG"));
    EXPECT_EQ(changed.tmdbOverview(), QStringLiteral("o"));
    EXPECT_EQ(changed.tmdbOverviewFr(), QStringLiteral("o-fr"));
    EXPECT_EQ(changed.tmdbPosterUrl(), QStringLiteral("p"));
    EXPECT_EQ(changed.tmdbPosterUrlFr(), QStringLiteral("p-fr"));
    EXPECT_EQ(changed.tmdbRating(), 8.0);
    EXPECT_EQ(changed.tmdbRuntime(), 100);
    EXPECT_EQ(changed.tmdbTitle(), QStringLiteral("New title"));
    EXPECT_EQ(changed.tmdbTitleFr(), QStringLiteral("Nouveau"));
    EXPECT_EQ(changed.tmdbYear(), 2001);
    EXPECT_EQ(changed.virtualFavoriteId(), QStringLiteral("fav-9"));
    // Carried over, including the remote flag.
    EXPECT_EQ(changed.id(), QStringLiteral("id-1"));
    EXPECT_TRUE(changed.isRemote());
    EXPECT_EQ(changed.liveGroupKey(), QStringLiteral("group"));
    // The source record is untouched.
    EXPECT_EQ(original.name(), QStringLiteral("Name"));
    EXPECT_EQ(original.tmdbTitle(), QStringLiteral("Old title"));
    EXPECT_FALSE(original.epg().has_value());
}

TEST(ChannelFromFavorite, PlaceholderFields) {
    const VirtualFavorite favorite(QStringLiteral("fav-1"), 550, QStringLiteral("movie"), std::nullopt,
                                   std::nullopt, 2);

    const Channel bare = Channel::fromVirtualFavorite(favorite);
    EXPECT_EQ(bare.id(), QStringLiteral("coming_soon_550"));
    EXPECT_EQ(bare.name(), QStringLiteral("TMDB 550"));
    EXPECT_EQ(bare.sourceId(), QString());
    EXPECT_EQ(bare.streamUrl(), QString());
    EXPECT_EQ(bare.type(), QStringLiteral("movie"));
    EXPECT_EQ(bare.tmdbId(), 550);
    EXPECT_FALSE(bare.tmdbTitle().has_value());
    EXPECT_EQ(bare.createdAt().toMSecsSinceEpoch(), 0);
    EXPECT_FALSE(bare.tvArchive());
    EXPECT_EQ(bare.tvArchiveDuration(), 0);
    EXPECT_EQ(bare.qualityVariantCount(), 1);
    EXPECT_FALSE(bare.isRemote());
    EXPECT_FALSE(bare.favoritePosition().has_value());
    EXPECT_FALSE(bare.virtualFavoriteId().has_value());
    EXPECT_TRUE(bare.isTmdbOnly());
    EXPECT_TRUE(bare.isComingSoon());
    EXPECT_EQ(bare.detailRoute(), QStringLiteral("/detail/movie/550"));

    const Channel frenchOnly = Channel::fromVirtualFavorite(favorite, {.titleFr = QStringLiteral("Le Club")});
    EXPECT_EQ(frenchOnly.name(), QStringLiteral("Le Club"));
    EXPECT_FALSE(frenchOnly.tmdbTitle().has_value());
    EXPECT_EQ(frenchOnly.tmdbTitleFr(), QStringLiteral("Le Club"));

    const Channel full = Channel::fromVirtualFavorite(favorite, {
                                                                    .title = QStringLiteral("Fight Club"),
                                                                    .titleFr = QStringLiteral("Le Club"),
                                                                    .posterUrl = QStringLiteral("p"),
                                                                    .posterUrlFr = QStringLiteral("p-fr"),
                                                                    .backdropUrl = QStringLiteral("b"),
                                                                    .backdropUrlFr = QStringLiteral("b-fr"),
                                                                    .overview = QStringLiteral("o"),
                                                                    .overviewFr = QStringLiteral("o-fr"),
                                                                });
    EXPECT_EQ(full.name(), QStringLiteral("Fight Club"));
    EXPECT_EQ(full.tmdbTitle(), QStringLiteral("Fight Club"));
    EXPECT_EQ(full.tmdbPosterUrl(), QStringLiteral("p"));
    EXPECT_EQ(full.tmdbPosterUrlFr(), QStringLiteral("p-fr"));
    EXPECT_EQ(full.tmdbBackdropUrl(), QStringLiteral("b"));
    EXPECT_EQ(full.tmdbBackdropUrlFr(), QStringLiteral("b-fr"));
    EXPECT_EQ(full.tmdbOverview(), QStringLiteral("o"));
    EXPECT_EQ(full.tmdbOverviewFr(), QStringLiteral("o-fr"));
    EXPECT_EQ(full.localizedTitle(QStringLiteral("fr")), QStringLiteral("Le Club"));

    const Channel withPosition = bare.copyWith({.favoritePosition = 2, .virtualFavoriteId = favorite.id()});
    EXPECT_EQ(withPosition.favoritePosition(), 2);
    EXPECT_EQ(withPosition.virtualFavoriteId(), QStringLiteral("fav-1"));
}

}  // namespace
}  // namespace tavix
