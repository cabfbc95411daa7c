/*
 * Checks the dev panel from the outside, through the requests the app and a player would make:
 * account and catalogue calls, playlists with their segments, film files, the XMLTV guide and
 * catch-up. Answers are compared with the environment's own objects (its options, generated rows
 * and media bytes), so the tests follow the generated catalogue instead of fixed copies. Each test
 * starts its own harness, and most wrap it in a small helper that holds an Xtream client and
 * builds the addresses. Time comes from the harness's manual clock, which decides what is on air
 * and what is past.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>
#include <QUrl>

#include "core/epg/xmltv_parser.h"
#include "core/xtream/xtream_client.h"
#include "dev_harness.h"
#include "fakes/guide/xmltv_generator.h"
#include "fakes/http/fake_http_server.h"

namespace tavix {
namespace {

using test::DevHarness;

// Keeps a reference to the harness, so the harness has to be declared first and outlive it. The
// client inside uses the harness's provider client and clock.
struct Panel {
    explicit Panel(DevHarness& h)
        : client(h.environment->panelUrl(), h.environment->panelUsername(), h.environment->panelPassword(),
                 h.providerClient, h.clock),
          harness(h) {}

    // Builds the address by hand instead of using the client, so the raw JSON can be checked.
    // `extra` is appended unchanged and therefore has to begin with "&" and be encoded already.
    QJsonValue action(const QString& name, const QString& extra = {}) {
        const auto& env = *harness.environment;
        const QString url = env.panelUrl() +
                            "/player_api.php?username=" + XtreamClient::encodeComponent(env.panelUsername()) +
                            "&password=" + XtreamClient::encodeComponent(env.panelPassword()) +
                            "&action=" + name + extra;
        return harness.fetch(url).json;
    }
    // An empty password means the account's real one; passing another gives an address with the
    // right user and a wrong password. Only the credentials are encoded, so `name` may contain
    // slashes, as in "60/1767600000/987654.ts".
    QString streamUrl(const char* kind, const QString& name, const QString& password = {}) const {
        const auto& env = *harness.environment;
        return env.panelUrl() + '/' + QLatin1String(kind) + '/' +
               XtreamClient::encodeComponent(env.panelUsername()) + '/' +
               XtreamClient::encodeComponent(password.isEmpty() ? env.panelPassword() : password) + '/' +
               name;
    }
    // Going through QVariant gives text for a number as well as a string, whereas
    // QJsonValue::toString() gives an empty string for a number. The array must not be empty, as
    // first() has no fallback.
    QString firstId(const QJsonArray& rows) const {
        return rows.first().toObject().value("stream_id").toVariant().toString();
    }

    XtreamClient client;
    DevHarness& harness;
};

TEST(DevPanelTest, AnswersPlayerApiWithTheGeneratedCatalogue) {
    DevHarness h;
    Panel panel(h);
    const QJsonObject signIn = test::waitFor(panel.client.authenticate());
    const QJsonObject userInfo = signIn.value("user_info").toObject();
    EXPECT_EQ(userInfo.value("auth").toInt(), 1);
    // HLS allowed, so the app's live addresses end in .m3u8.
    EXPECT_TRUE(userInfo.value("allowed_output_formats").toArray().contains(QStringLiteral("m3u8")));

    // The expected sizes come from the environment's options, so the checks still hold when the
    // small defaults change.
    const auto& spec = h.environment->options().catalogue;
    EXPECT_EQ(panel.action("get_live_streams").toArray().size(), spec.liveChannels);
    EXPECT_EQ(panel.action("get_vod_streams").toArray().size(), spec.films);
    EXPECT_EQ(panel.action("get_series").toArray().size(), spec.series);
    EXPECT_EQ(panel.action("get_live_categories").toArray().size(), spec.categoriesPerKind);

    const QString seriesId =
        h.environment->panel().seriesList().first().toObject().value("series_id").toVariant().toString();
    const QJsonObject info = panel.action("get_series_info", "&series_id=" + seriesId).toObject();
    const QJsonObject episodes = info.value("episodes").toObject();
    // Episodes are an object keyed by season number, so its size is the number of seasons: 2 with
    // the small options.
    ASSERT_EQ(episodes.size(), spec.seasonsPerSeries);
    QSet<QString> ids;
    for (const QString& season : episodes.keys()) {
        const QJsonArray list = episodes.value(season).toArray();
        ASSERT_EQ(list.size(), spec.episodesPerSeason);
        for (const QJsonValue& episode : list) {
            EXPECT_EQ(episode.toObject().value("season").toInt(), season.toInt());
            ids.insert(episode.toObject().value("id").toString());
        }
    }
    // The set drops repeats, so 2 seasons of 3 episodes give 6 only if no id is used twice, even
    // across seasons.
    EXPECT_EQ(ids.size(), spec.seasonsPerSeries * spec.episodesPerSeason);
    // An unknown series is answered with no episodes rather than an error.
    EXPECT_TRUE(panel.action("get_series_info", "&series_id=999999")
                    .toObject()
                    .value("episodes")
                    .toObject()
                    .isEmpty());
}

TEST(DevPanelTest, LivePlaylistSegmentsAndFilesAreServed) {
    DevHarness h;
    Panel panel(h);
    const auto& media = h.environment->media();
    const QString liveId = panel.firstId(h.environment->panel().liveStreams());
    const QString filmId = panel.firstId(h.environment->panel().vodStreams());

    const HttpResponse playlist = h.fetch(panel.streamUrl("live", liveId + ".m3u8"));
    ASSERT_EQ(playlist.status, 200);
    EXPECT_EQ(playlist.header("content-type"), QByteArray("application/vnd.apple.mpegurl"));
    const QByteArray text = playlist.body;
    EXPECT_TRUE(text.startsWith("#EXTM3U"));
    int segments = 0;
    // In an HLS playlist, lines starting with '#' are tags or comments; the remaining non-empty
    // lines are segment addresses.
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++segments;
        // Segment addresses resolve against the playlist's, as a player resolves them.
        const QUrl segment =
            QUrl(panel.streamUrl("live", liveId + ".m3u8")).resolved(QUrl(QString::fromUtf8(line)));
        const HttpResponse answer = h.fetch(segment.toString());
        EXPECT_EQ(answer.status, 200) << line.toStdString();
        EXPECT_EQ(answer.header("content-type"), QByteArray("video/mp2t"));
        // Takes the file name after the last slash. Without a slash lastIndexOf() gives -1, so
        // mid(0) keeps the whole line.
        EXPECT_EQ(answer.body, media.segment(QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1))));
    }
    // Also guards the loop above, which would check nothing on a playlist without segments.
    EXPECT_EQ(segments, 3);

    const HttpResponse ts = h.fetch(panel.streamUrl("live", liveId + ".ts"));
    EXPECT_EQ(ts.status, 200);
    EXPECT_EQ(ts.body, media.liveTs());

    // A plain HEAD, as players and the playlist check send it.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> head(
        network.head(QNetworkRequest(QUrl(panel.streamUrl("movie", filmId + ".mkv")))));
    // qWaitFor() keeps the event loop running, which the reply needs in order to finish, and gives
    // up after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return head->isFinished(); }, 10000));
    EXPECT_EQ(head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // A HEAD answer announces the length of the whole file while its body stays empty, as checked
    // below.
    EXPECT_EQ(head->header(QNetworkRequest::ContentLengthHeader).toLongLong(), media.film().size());
    // The address ends in .mkv, yet the type is that of the MP4 file behind it: the extension does
    // not choose the content.
    EXPECT_EQ(head->rawHeader("Content-Type"), QByteArray("video/mp4"));
    EXPECT_TRUE(head->readAll().isEmpty());

    RequestOptions ranged;
    ranged.headers.append({QByteArray("Range"), QByteArray("bytes=10-19")});
    const HttpResponse part = h.fetch(panel.streamUrl("movie", filmId + ".mp4"), ranged);
    EXPECT_EQ(part.status, 206);
    // Both ends of a byte range are inclusive, so 10-19 is ten bytes starting at offset 10.
    EXPECT_EQ(part.body, media.film().mid(10, 10));

    const QString seriesId =
        h.environment->panel().seriesList().first().toObject().value("series_id").toVariant().toString();
    const QJsonObject info = panel.action("get_series_info", "&series_id=" + seriesId).toObject();
    const QString episodeId =
        info.value("episodes").toObject().value("1").toArray().first().toObject().value("id").toString();
    // Episodes are served from the same media file as films.
    EXPECT_EQ(h.fetch(panel.streamUrl("series", episodeId + ".mp4")).body, media.film());
}

TEST(DevPanelTest, StreamAddressesRefuseWrongAccountsAndUnknownIds) {
    DevHarness h;
    Panel panel(h);
    const QString liveId = panel.firstId(h.environment->panel().liveStreams());
    const QString filmId = panel.firstId(h.environment->panel().vodStreams());
    struct Case {
        const char* name;
        QString url;
        int status;
    };
    // The password cases use ids that exist, so the 403 can come only from the account. The
    // unknown ids are sent with the right account and have to end in 404.
    const Case cases[] = {
        {"live with a wrong password", panel.streamUrl("live", liveId + ".m3u8", "nope"), 403},
        {"film with a wrong password", panel.streamUrl("movie", filmId + ".mp4", "nope"), 403},
        {"unknown live id", panel.streamUrl("live", "987654.m3u8"), 404},
        {"unknown film id", panel.streamUrl("movie", "987654.mp4"), 404},
        {"unknown segment", h.environment->panelUrl() + "/hls/seg99.ts", 404},
        {"segment name climbing out", h.environment->panelUrl() + "/hls/..%2Fmedia.stamp", 404},
        {"timeshift of an unknown id", panel.streamUrl("timeshift", "60/1767600000/987654.ts"), 404},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, which would otherwise point at the same line
        // for all cases.
        SCOPED_TRACE(c.name);
        // fetch() returns refused answers instead of throwing, so one comparison covers both 403
        // and 404.
        EXPECT_EQ(h.fetch(c.url).status, c.status);
    }
}

TEST(DevPanelTest, GuideCoversNowForEveryLiveChannel) {
    DevHarness h;
    auto& panel = h.environment->panel();
    const HttpResponse guide = h.fetch(panel.guideUrl());
    ASSERT_EQ(guide.status, 200);
    const XmltvParsedEpg parsed = XmltvParser::parse(guide.body, QStringLiteral("dev"));
    const auto& options = h.environment->options();
    EXPECT_EQ(parsed.channelCount, options.catalogue.liveChannels);
    // The parsed count is checked against the generator's own figure and then against a
    // calculation: 24 channels * (1 + 1) days * 24 programmes a day = 1152.
    EXPECT_EQ(parsed.programmeCount, h.environment->guideProgrammes());
    EXPECT_EQ(parsed.programmeCount,
              qint64(options.catalogue.liveChannels) * (options.guideDaysBack + options.guideDaysAhead) * 24);

    // Every live row's guide id has a programme on air now.
    const QDateTime now = h.clock->now();
    QSet<QString> onAir;
    for (const auto& programme : parsed.programs) {
        // The start is inclusive and the end exclusive, so at a change of programme only the one
        // that begins counts as on air.
        if (programme.startTime.value() <= now && now < programme.endTime.value())
            onAir.insert(programme.tvgId.value());
    }
    for (const QJsonValue& row : panel.liveStreams())
        EXPECT_TRUE(onAir.contains(row.toObject().value("epg_channel_id").toString()));

    // Another account gets nothing.
    EXPECT_EQ(h.fetch(h.environment->panelUrl() + "/xmltv.php?username=x&password=y").status, 401);
}

TEST(DevPanelTest, ArchivedChannelsHavePastListingsAndTheirCatchUpPlays) {
    DevHarness h;
    Panel panel(h);
    // The loop overwrites these, so they end up as the last channel with an archive and the last
    // without. The ASSERTs after it make sure that both kinds exist.
    QString archived;
    QString plain;
    for (const QJsonValue& row : h.environment->panel().liveStreams()) {
        const QString id = row.toObject().value("stream_id").toVariant().toString();
        (row.toObject().value("tv_archive").toInt() == 1 ? archived : plain) = id;
    }
    ASSERT_FALSE(archived.isEmpty());
    ASSERT_FALSE(plain.isEmpty());

    // A channel without an archive has no listings at all, not merely none marked as archived.
    EXPECT_TRUE(test::waitFor(panel.client.getSimpleDataTable(plain)).isEmpty());
    const QJsonArray listing = test::waitFor(panel.client.getSimpleDataTable(archived));
    ASSERT_FALSE(listing.isEmpty());
    const qint64 now = h.clock->nowSeconds();
    int past = 0;
    for (const QJsonValue& entry : listing) {
        const QJsonObject o = entry.toObject();
        const qint64 stop = o.value("stop_timestamp").toString().toLongLong();
        EXPECT_LT(o.value("start_timestamp").toString().toLongLong(), stop);
        // has_archive must be set exactly when a programme has ended by the clock's time; one
        // still running or yet to come has 0. The timestamps arrive as strings, hence the
        // conversion.
        EXPECT_EQ(o.value("has_archive").toInt(), stop <= now ? 1 : 0);
        past += stop <= now ? 1 : 0;
        // Titles are sent Base64-encoded, so the decoded text is what must not be empty.
        EXPECT_FALSE(QByteArray::fromBase64(o.value("title").toString().toLatin1()).isEmpty());
    }
    // Without an ended programme the loop would never have tested the archived side.
    EXPECT_GT(past, 0);

    // Forgets the requests made so far, so that those examined below come from the detection
    // alone.
    h.environment->panel().server().clearRequests();
    EXPECT_EQ(test::waitFor(panel.client.detectCatchupURLMode(archived, listing)),
              QStringLiteral("xtream_path"));
    // The detected mode by itself would not show how it was reached; the recorded paths prove that
    // a timeshift address was really requested.
    bool probedTimeshift = false;
    for (const auto& request : h.environment->panel().server().requests())
        probedTimeshift = probedTimeshift || request.path.startsWith(QStringLiteral("/timeshift/"));
    EXPECT_TRUE(probedTimeshift);

    // The second form of catch-up address, with everything in the query. The start lies 2 hours 20
    // minutes before the harness's clock, which stands at 12:20 on the same day.
    const QString php =
        h.environment->panelUrl() +
        "/streaming/timeshift.php?username=" + XtreamClient::encodeComponent(h.environment->panelUsername()) +
        "&password=" + XtreamClient::encodeComponent(h.environment->panelPassword()) + "&stream=" + archived +
        "&start=2026-01-05:10-00&duration=60";
    EXPECT_EQ(h.fetch(php).body, h.environment->media().liveTs());
}

}  // namespace
}  // namespace tavix
