/*
 * Checks how an address and its extra data become a page. The route table has to find the right
 * pattern, and the page builder then turns path, query and extra into a kind, a screen, a
 * transition and named arguments. Bad input does not fail loudly: it yields an invalid-link or a
 * not-found page, and the tests fix which of the two. The player's launch data is read from the
 * same kind of loosely typed map, so its defaults and type checks are covered here as well.
 */
#include <gtest/gtest.h>
#include <QDateTime>
#include <QRegularExpression>

#include "core/router/player_launch.h"
#include "core/router/route_page.h"
#include "core/router/route_table.h"
#include "core/widgets/channel_value.h"

namespace tavix {
namespace {

using Kind = RoutePage::Kind;

// Name and address are derived from the id and the time is fixed, so equal ids give equal channels
// on every run.
Channel channel(const QString& id) {
    return Channel(id, QStringLiteral("src"), QStringLiteral("Name ") + id, QStringLiteral("http://h/") + id,
                   QStringLiteral("live"), QDateTime::fromSecsSinceEpoch(1700000000));
}

// Order in the table matters because the first match wins. If a pattern with a parameter stood
// before a fixed one of the same shape, the fixed one's own sample would come back with the wrong
// pattern.
TEST(RouteTable, EveryPatternMatchesItselfFirstAndOnlyWholeSegments) {
    // Adding or removing a route has to be matched here. The count makes sure that such a change
    // is noticed.
    EXPECT_EQ(routeTable().size(), 24u);
    for (const RouteDefinition& route : routeTable()) {
        QString sample = route.pattern;
        // Fills each parameter with a plain segment, so "/a/:id" is tried as "/a/x1". A pattern
        // without parameters is its own sample.
        sample.replace(QRegularExpression(QStringLiteral(":[A-Za-z]+")), QStringLiteral("x1"));
        const auto match = matchRoute(sample);
        // Stops the test here, since the next line reads through the result.
        ASSERT_TRUE(match) << sample.toStdString();
        EXPECT_EQ(match->route->pattern, route.pattern);
    }
    // Covers a missing leading slash, a trailing slash, a longer word, a missing or empty
    // parameter and a surplus segment. A parameter has to take exactly one non-empty segment.
    for (const char* path : {"/", "", "home", "/home/", "/homes", "/channel", "/channel/", "/channel/1/2",
                             "/settings/add-source/x", "/detail/movie"})
        EXPECT_FALSE(matchRoute(QString::fromLatin1(path))) << path;
}

TEST(RoutePage, DetailLinksCheckTypeAndTmdbId) {
    struct Case {
        const char* address;
        Kind kind;
        qint64 tmdbId;
    };
    // The type has to be "movie" or "series" in lower case, and the whole id has to be a number.
    // "%20603" decodes to a leading blank before 603 and is refused, though many number parsers
    // would skip it. The twenty-digit id is beyond the largest qint64, 9223372036854775807, and
    // must not wrap or be cut.
    const std::vector<Case> cases = {
        {"/detail/movie/603", Kind::Screen, 603},
        {"/detail/series/1399", Kind::Screen, 1399},
        {"/detail/tv/603", Kind::InvalidLink, 0},
        {"/detail/Movie/603", Kind::InvalidLink, 0},
        {"/detail/movie/abc", Kind::InvalidLink, 0},
        {"/detail/movie/6.5", Kind::InvalidLink, 0},
        {"/detail/movie/603x", Kind::InvalidLink, 0},
        {"/detail/movie/%20603", Kind::InvalidLink, 0},
        {"/detail/movie/99999999999999999999", Kind::InvalidLink, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const RoutePage page = RoutePage::build(QString::fromLatin1(c.address), QVariant(), 1);
        EXPECT_EQ(page.kind, c.kind);
        // The invalid-link page slides in like the detail page it stands for.
        EXPECT_EQ(page.transition, PageTransition::Slide);
        // Only a real screen has a name and an id to compare. For a refused link the screen name
        // has to be empty, so the zero in the row is not checked.
        if (c.kind == Kind::Screen) {
            EXPECT_EQ(page.screen, QStringLiteral("ChannelDetailScreen"));
            EXPECT_EQ(page.arguments.value(QStringLiteral("tmdbId")).toLongLong(), c.tmdbId);
        } else {
            EXPECT_TRUE(page.screen.isEmpty());
        }
    }
}

TEST(RoutePage, ArgumentsFromPathQueryAndExtra) {
    // Returns just the arguments, so the checks below do not look at the page kind. Leaving out
    // the extra passes an invalid QVariant, as a plain link without data would.
    const auto args = [](const char* address, const QVariant& extra = QVariant()) {
        return RoutePage::build(QString::fromLatin1(address), extra, 1).arguments;
    };
    // fromQuality counts by presence, whatever its value.
    EXPECT_TRUE(args("/channel/42?fromQuality=0").value(QStringLiteral("fromQuality")).toBool());
    // This holds whether the key is missing or stored as false, since an invalid QVariant also
    // converts to false.
    EXPECT_FALSE(args("/channel/42").value(QStringLiteral("fromQuality")).toBool());
    EXPECT_TRUE(args("/detail/movie/1?fromQuality").value(QStringLiteral("fromQuality")).toBool());
    // Path parameters and query values reach the screen decoded, so a screen must not decode them
    // a second time.
    EXPECT_EQ(args("/channel/a%20b").value(QStringLiteral("channelId")), QStringLiteral("a b"));
    EXPECT_EQ(args("/link-device?code=XY%2012").value(QStringLiteral("code")), QStringLiteral("XY 12"));
    // Tests isValid and not for an empty text: a link without a code has to stay distinct from one
    // with an empty code.
    EXPECT_FALSE(args("/link-device").value(QStringLiteral("code")).isValid());
    EXPECT_EQ(args("/onboarding/profile?source=s1").value(QStringLiteral("source")), QStringLiteral("s1"));
    EXPECT_EQ(args("/actor/287").value(QStringLiteral("personId")).toLongLong(), 287);
    EXPECT_EQ(args("/l/tok").value(QStringLiteral("token")), QStringLiteral("tok"));

    // Category: a map of texts; absent means empty.
    auto category = args("/category/c9");
    EXPECT_EQ(category.value(QStringLiteral("categoryId")), QStringLiteral("c9"));
    // Without a name in the extra, the page falls back to a fixed title, so opening the bare
    // address still works.
    EXPECT_EQ(category.value(QStringLiteral("name")), QStringLiteral("Category"));
    // Unlike the name, the type has no fallback and stays invalid when it was not given.
    EXPECT_FALSE(category.value(QStringLiteral("type")).isValid());
    category = args("/category/c9", QVariantMap{{QStringLiteral("name"), QStringLiteral("Drama")},
                                                {QStringLiteral("type"), QStringLiteral("movie")}});
    EXPECT_EQ(category.value(QStringLiteral("name")), QStringLiteral("Drama"));
    EXPECT_EQ(category.value(QStringLiteral("type")), QStringLiteral("movie"));
    EXPECT_EQ(category.value(QStringLiteral("memberIds")), QString());
    category =
        args("/category/merged%3Asports", QVariantMap{{QStringLiteral("memberIds"), QStringLiteral("a,b")}});
    // "%3A" decodes to a colon, so the merged id arrives as "merged:sports". Its members travel in
    // the extra as one comma-separated text, not in the address.
    EXPECT_EQ(category.value(QStringLiteral("categoryId")), QStringLiteral("merged:sports"));
    EXPECT_EQ(category.value(QStringLiteral("memberIds")), QStringLiteral("a,b"));

    EXPECT_EQ(args("/lists/7").value(QStringLiteral("name")), QStringLiteral("List"));
    // Here the extra is a plain text and not a map, and it is used as the title itself.
    EXPECT_EQ(args("/lists/7", QStringLiteral("Weekend")).value(QStringLiteral("name")),
              QStringLiteral("Weekend"));
    // Same form of extra as for a list, but the argument is called "title" here and "name" there.
    EXPECT_EQ(args("/subscriptions/9").value(QStringLiteral("title")), QStringLiteral("List"));
    EXPECT_EQ(args("/subscriptions/9", QStringLiteral("Picks")).value(QStringLiteral("title")),
              QStringLiteral("Picks"));
}

TEST(RoutePage, KindsAndTransitions) {
    struct Case {
        const char* address;
        Kind kind;
        PageTransition transition;
    };
    // The stream address is the one key the player cannot do without, so this is the smallest
    // extra that opens it.
    const QVariant launch = QVariantMap{{QStringLiteral("streamUrl"), QStringLiteral("http://s/1.ts")}};
    // The same address can give different kinds: "/player" is a screen with launch data and not
    // found without it. A bad id in "/actor/abc" gives an invalid link instead, because there the
    // address itself is wrong and not the data passed along.
    const std::vector<std::pair<Case, QVariant>> cases = {
        {{"/home", Kind::Screen, PageTransition::Default}, {}},
        {{"/channel/1", Kind::Screen, PageTransition::Slide}, {}},
        {{"/search", Kind::Screen, PageTransition::Fade}, {}},
        {{"/player", Kind::Screen, PageTransition::Fade}, launch},
        // Pages whose arguments cannot be built are not found.
        {{"/player", Kind::NotFound, PageTransition::Default}, {}},
        {{"/favorites", Kind::NotFound, PageTransition::Default}, QVariantMap()},
        {{"/actor/abc", Kind::InvalidLink, PageTransition::Slide}, {}},
        {{"/nowhere", Kind::NotFound, PageTransition::Default}, {}},
        {{"/settings/add-source", Kind::Screen, PageTransition::Default}, {}},
        {{"/subscriptions/3", Kind::Screen, PageTransition::Slide}, {}},
    };
    for (const auto& [c, extra] : cases) {
        SCOPED_TRACE(c.address);
        const RoutePage page = RoutePage::build(QString::fromLatin1(c.address), extra, 5);
        EXPECT_EQ(page.kind, c.kind);
        // A not-found page carries the requested address so that it can be shown. Its transition
        // is not compared, so the third column has no effect in those rows.
        if (c.kind == Kind::NotFound) {
            EXPECT_EQ(page.arguments.value(QStringLiteral("address")), QString::fromLatin1(c.address));
        } else {
            EXPECT_EQ(page.transition, c.transition);
        }
    }
}

TEST(RoutePage, FavouritesTakeTitleAndChannels) {
    // The outer braces build the struct and the inner ones its list of channels.
    const RouteChannels list{{channel(QStringLiteral("a")), channel(QStringLiteral("b"))}};
    const QVariantMap extra{{QStringLiteral("title"), QStringLiteral("Mine")},
                            {QStringLiteral("channels"), QVariant::fromValue(list)}};
    const RoutePage page = RoutePage::build(QStringLiteral("/favorites"), extra, 1);
    ASSERT_EQ(page.kind, Kind::Screen);
    EXPECT_EQ(page.arguments.value(QStringLiteral("title")), QStringLiteral("Mine"));
    const auto channels = page.arguments.value(QStringLiteral("channels")).value<RouteChannels>().channels;
    // value<RouteChannels>() gives an empty list when the variant holds some other type, so the
    // size check catches a wrong type before the indexing below.
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[1].id(), QStringLiteral("b"));
}

// The second accepted form of the channels: a generic list whose items each wrap a shared channel.
// The builder turns it into RouteChannels, so the screen reads one type whichever form was passed.
TEST(RoutePage, FavouritesTakeTheRowsListOfChannelValues) {
    const auto value = [](const QString& id) {
        return QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel(id))});
    };
    const QVariantMap extra{{QStringLiteral("title"), QStringLiteral("Favorite Movies")},
                            {QStringLiteral("channels"), QVariantList{value("a"), value("b")}}};
    const RoutePage page = RoutePage::build(QStringLiteral("/favorites"), extra, 1);
    ASSERT_EQ(page.kind, Kind::Screen);
    const auto channels = page.arguments.value(QStringLiteral("channels")).value<RouteChannels>().channels;
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0].id(), QStringLiteral("a"));

    // One item of the wrong type refuses the whole list. Dropping just that item would open a page
    // that silently lacks a channel.
    const QVariantMap broken{{QStringLiteral("title"), QStringLiteral("Favorite Movies")},
                             {QStringLiteral("channels"), QVariantList{value("a"), QStringLiteral("b")}}};
    EXPECT_EQ(RoutePage::build(QStringLiteral("/favorites"), broken, 1).kind, Kind::NotFound);
}

TEST(PlayerLaunch, ReadsEveryKeyWithItsDefault) {
    const RouteChannels zapping{{channel(QStringLiteral("c1")), channel(QStringLiteral("c2"))}};
    // Numbers come as int, qint64, double and unsigned on purpose. Any of these is taken if its
    // value is whole, so 2700.0 is read as 2700. The last key is unknown and must do no harm.
    const QVariantMap full{
        {QStringLiteral("streamUrl"), QStringLiteral("http://s/e.mkv")},
        {QStringLiteral("title"), QStringLiteral("Pilot")},
        {QStringLiteral("channelId"), QStringLiteral("ch")},
        {QStringLiteral("episodeId"), QStringLiteral("ep")},
        {QStringLiteral("episodeSeason"), 2},
        {QStringLiteral("episodeNumber"), qint64(5)},
        {QStringLiteral("expectedDurationSeconds"), 2700.0},
        {QStringLiteral("seriesTotalEpisodeCount"), 10u},
        {QStringLiteral("isLive"), true},
        {QStringLiteral("nextEpisode"), QVariantMap{{QStringLiteral("id"), QStringLiteral("ep2")}}},
        {QStringLiteral("previousEpisode"), QVariantMap{{QStringLiteral("id"), QStringLiteral("ep0")}}},
        {QStringLiteral("skipResumeRestore"), true},
        {QStringLiteral("resumeSeconds"), 61},
        {QStringLiteral("liveChannels"), QVariant::fromValue(zapping)},
        {QStringLiteral("liveInitialIndex"), 1},
        {QStringLiteral("somethingElse"), 3},
    };
    const auto launch = PlayerLaunch::fromExtra(full);
    // Everything below reads through this optional, so the test has to stop if the launch was
    // refused.
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->streamUrl, QStringLiteral("http://s/e.mkv"));
    EXPECT_EQ(launch->title, QStringLiteral("Pilot"));
    EXPECT_EQ(launch->channelId, QStringLiteral("ch"));
    EXPECT_EQ(launch->episodeId, QStringLiteral("ep"));
    EXPECT_EQ(launch->episodeSeason, 2);
    EXPECT_EQ(launch->episodeNumber, 5);
    EXPECT_EQ(launch->expectedDurationSeconds, 2700);
    EXPECT_EQ(launch->seriesTotalEpisodeCount, 10);
    EXPECT_TRUE(launch->isLive);
    ASSERT_TRUE(launch->nextEpisode);
    // The next episode stays a map of its own; its keys are handed on and not unpacked into launch
    // fields.
    EXPECT_EQ(launch->nextEpisode->value(QStringLiteral("id")), QStringLiteral("ep2"));
    EXPECT_TRUE(launch->skipResumeRestore);
    EXPECT_EQ(launch->resumeSeconds, 61);
    ASSERT_TRUE(launch->liveChannels);
    EXPECT_EQ(launch->liveChannels->channels.size(), 2);
    EXPECT_EQ(launch->liveInitialIndex, 1);
    // Writing the launch back gives only what it keeps. The previous episode and the unknown key
    // were accepted on input but are not carried further.
    const QVariantMap shown = launch->toMap();
    EXPECT_FALSE(shown.contains(QStringLiteral("previousEpisode")));
    EXPECT_FALSE(shown.contains(QStringLiteral("somethingElse")));

    // With the stream address alone, the title becomes an empty text and the flags become false.
    // The other values checked here stay without a value, so "not given" can be told from zero.
    const auto minimal =
        PlayerLaunch::fromExtra(QVariantMap{{QStringLiteral("streamUrl"), QStringLiteral("u")}});
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->title, QString(""));
    EXPECT_FALSE(minimal->isLive);
    EXPECT_FALSE(minimal->skipResumeRestore);
    EXPECT_FALSE(minimal->channelId);
    EXPECT_FALSE(minimal->resumeSeconds);
    EXPECT_FALSE(minimal->liveChannels);

    // Values of the wrong type count as absent; a fraction is no integer.
    const auto odd = PlayerLaunch::fromExtra(QVariantMap{{QStringLiteral("streamUrl"), QStringLiteral("u")},
                                                         {QStringLiteral("resumeSeconds"), 12.5},
                                                         {QStringLiteral("isLive"), QStringLiteral("true")},
                                                         {QStringLiteral("channelId"), 7}});
    // The launch still succeeds: a wrong type in an optional key costs only that key. The text
    // "true" is not converted to a flag, nor the number 7 to a text, although QVariant could do
    // both.
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->resumeSeconds);
    EXPECT_FALSE(odd->isLive);
    EXPECT_FALSE(odd->channelId);

    // The three ways to be refused: no map at all, a map without the stream address, and a stream
    // address that is not a text. Here a wrong type is fatal, since the key has no default to fall
    // back on.
    EXPECT_FALSE(PlayerLaunch::fromExtra(QVariant()));
    EXPECT_FALSE(PlayerLaunch::fromExtra(QVariantMap{{QStringLiteral("title"), QStringLiteral("t")}}));
    EXPECT_FALSE(PlayerLaunch::fromExtra(QVariantMap{{QStringLiteral("streamUrl"), 5}}));
}

}  // namespace
}  // namespace tavix
