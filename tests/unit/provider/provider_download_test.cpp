/*
 * Takes provider downloads end to end: a fake Xtream panel serves a generated catalogue from a
 * local server, the provider client fetches it, and the worker parsers turn the bytes into rows.
 * Expected values for the Xtream listings are computed from the panel's own JSON, so the parser is
 * checked against what was generated and not against fixed samples. Each test builds its own
 * DownloadHarness, and replies must be injected or files hosted before the request that reads
 * them. The playlist test fetches one M3U text from three addresses and compares bytes first, then
 * rows.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include "core/api/api_clients.h"
#include "core/api/interceptors/app_version.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/category_identity.h"
#include "core/xtream/xtream_client.h"
#include "core/xtream/xtream_payload_parser.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/sync_failure.h"
#include "wait_for.h"

namespace tavix {
namespace {

// The account holds characters that break an address when left raw: "&" would start a new query
// parameter, "#" would cut the query off, and "/" would split a path segment. The encoded path in
// the playlist test is spelled out from these two values, so they change together.
const QString kDownloadUser = QString::fromUtf8("zoë&co #2");
const QString kDownloadPass = QString::fromUtf8("pa/ss+wörd");
// Part of the hashed text of each category id; the "Films 0" check spells it out as src-1.
const QString kSource = QStringLiteral("src-1");

// A panel with a generated catalogue on a real local server and the provider
// client that downloads from it, the way a sync does.
struct DownloadHarness {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The tests repeat these sizes as literals: 240 films, 180 live channels and 30 series. The 12
    // playlist categories come from 6 groups for films and 6 for live.
    fakes::FakeXtreamPanel panel{kDownloadUser, kDownloadPass,
                                 fakes::XtreamCatalogueSpec{11, 240, 180, 30, 6}};
    // Declared last, so the harness drops its client before the panel is destroyed.
    std::shared_ptr<HttpClient> http;

    DownloadHarness() {
        // An ASSERT returns from its function and cannot be used in a constructor, so a failed
        // start is recorded and the test runs on.
        EXPECT_TRUE(panel.start());
        // The version lookup yields an empty optional, so the client is built without a package
        // version.
        http = makeProviderClient(
            clock, std::make_shared<AppVersion>([] { return std::optional<AppVersion::PackageVersion>(); }));
    }

    // A status other than 200 is recorded as a failure, but the body is still returned; a parse
    // failure after it may only be a consequence.
    QByteArray get(const QString& url) {
        const HttpResponse response = test::waitFor(http->get(url));
        EXPECT_EQ(response.status, 200) << url.toStdString();
        return response.body;
    }
    // Only the account is encoded, each part by itself, so that the separators "&" and "=" stay
    // intact. The action name is appended raw and must be plain query-safe text.
    QByteArray action(const char* name) {
        return get(panel.host() + QStringLiteral("/player_api.php?username=") +
                   XtreamClient::encodeComponent(kDownloadUser) + QStringLiteral("&password=") +
                   XtreamClient::encodeComponent(kDownloadPass) + QStringLiteral("&action=") +
                   QLatin1String(name));
    }
};

// What one pass must produce, read straight from the generated replies.
struct PassExpectation {
    // Counts each row, so a repeated reference would raise this but not the size of categoryOfRef.
    int rows = 0;
    QSet<QString> categoryNames;            // of categories that hold rows
    QHash<QString, QString> categoryOfRef;  // source reference → category name
};

// Works in two steps: it maps category ids to names, then files each row under the name its
// category_id points to. The id key is a parameter because series use series_id where films and
// live use stream_id.
PassExpectation expect(const QJsonArray& categories, const QJsonArray& rows, const char* idKey) {
    QHash<QString, QString> names;
    for (const QJsonValue& c : categories) {
        names.insert(c.toObject().value("category_id").toString(),
                     c.toObject().value("category_name").toString());
    }
    PassExpectation e;
    for (const QJsonValue& v : rows) {
        const QJsonObject row = v.toObject();
        // Going through QVariant turns a numeric id such as 17 into "17"; toString() on a JSON
        // number would give an empty string.
        const QString ref = row.value(QLatin1String(idKey)).toVariant().toString();
        // An id that is not in the category list gives an empty name, which then counts as a
        // category of its own.
        const QString category = names.value(row.value("category_id").toString());
        e.categoryOfRef.insert(ref, category);
        e.categoryNames.insert(category);
        ++e.rows;
    }
    return e;
}

// Checks one type within a result that holds several, so it is called once per type. An ASSERT in
// here leaves only this function; the calling test goes on.
void checkPass(const XtreamV3ParseResult& result, const QString& type, const PassExpectation& expected) {
    SCOPED_TRACE(type.toStdString());
    QHash<QString, QString> categoryNameOfId;
    int categories = 0;
    for (const auto& c : result.categories) {
        if (c.type.value() == type) {
            ++categories;
            categoryNameOfId.insert(c.id.value(), c.name.value());
            // The id is recomputed from name, source and type. For example "Films 0" as a movie
            // category of src-1 hashes the text tavix:category:src-1:movie:films 0, with the name
            // in lower case.
            EXPECT_EQ(c.id.value(), canonicalCategoryId(c.name.value(), kSource, type));
        }
    }
    // Compared with the names that hold rows, so a category the panel lists without rows must not
    // appear in the result.
    EXPECT_EQ(categories, expected.categoryNames.size());
    QHash<QString, QString> categoryOfChannel;
    for (const auto& link : result.links) {
        // A second link for the same channel would replace the first here; the equal link and
        // channel counts asserted by the caller guard against that.
        categoryOfChannel.insert(link.channelId.value(), link.categoryId.value());
    }
    int rows = 0;
    for (const auto& channel : result.channels) {
        if (channel.type.value() != type) {
            continue;
        }
        ++rows;
        const QString ref = channel.sourceLocalRef.value();
        // Stops before the lookup below, where an unknown reference and an unlinked channel would
        // both read as empty and so match.
        ASSERT_TRUE(expected.categoryOfRef.contains(ref)) << ref.toStdString();
        // Linked to the category the panel filed it under.
        EXPECT_EQ(categoryNameOfId.value(categoryOfChannel.value(channel.id.value())),
                  expected.categoryOfRef.value(ref));
        // Rows without a panel id skip this check. An id that is present but holds no value reads
        // as -1 and is still compared.
        if (channel.xtreamId.isPresent()) {
            EXPECT_EQ(QString::number(channel.xtreamId.value().value_or(-1)), ref);
        }
    }
    EXPECT_EQ(rows, expected.rows);
}

TEST(ProviderDownload, XtreamListingsOverHttpBecomeRows) {
    DownloadHarness h;
    // The six replies are passed by position and share one type, so the compiler would not notice
    // a swap: categories come before rows, for films, series and live in turn.
    const XtreamPayload payload{h.action("get_vod_categories"),    h.action("get_vod_streams"),
                                h.action("get_series_categories"), h.action("get_series"),
                                h.action("get_live_categories"),   h.action("get_live_streams")};
    const XtreamV3ParseResult result =
        test::waitFor(XtreamPayloadParser::parseV3OnWorker(payload, kSource, 2026));

    // 240 + 30 + 180 = 450 rows. It must be an ASSERT, because front() and back() below are
    // undefined on an empty list.
    ASSERT_EQ(result.channels.size(), size_t(240 + 30 + 180));
    EXPECT_EQ(result.links.size(), result.channels.size());
    checkPass(result, QStringLiteral("movie"),
              expect(h.panel.vodCategories(), h.panel.vodStreams(), "stream_id"));
    checkPass(result, QStringLiteral("series"),
              expect(h.panel.seriesCategories(), h.panel.seriesList(), "series_id"));
    checkPass(result, QStringLiteral("live"),
              expect(h.panel.liveCategories(), h.panel.liveStreams(), "stream_id"));
    // Films first, then series, then live, with source orders running across.
    EXPECT_EQ(result.channels.front().type.value(), QStringLiteral("movie"));
    EXPECT_EQ(result.channels.back().type.value(), QStringLiteral("live"));
    // Numbering starts at 0 and does not restart per type, so the last of 450 rows has order 449.
    EXPECT_EQ(result.channels.back().sourceOrder.value(), qint64(result.channels.size() - 1));
    // A known identity: the name-based id of one generated category.
    EXPECT_EQ(canonicalCategoryId(QStringLiteral("Films 0"), kSource, QStringLiteral("movie")),
              QUuid::createUuidV5(QUuid(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8")),
                                  QByteArray("tavix:category:src-1:movie:films 0"))
                  .toString(QUuid::WithoutBraces));
}

TEST(ProviderDownload, AnErrorObjectInsteadOfAListWritesNothing) {
    DownloadHarness h;
    // Must be set before the action is requested. get() still expects status 200 for this reply,
    // so it is left to the parser to notice that an object came where a list belongs.
    h.panel.injectAction(QStringLiteral("get_live_streams"),
                         {fakes::FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"auth", 0}}}})});
    const XtreamPayload payload{h.action("get_vod_categories"),    h.action("get_vod_streams"),
                                h.action("get_series_categories"), h.action("get_series"),
                                h.action("get_live_categories"),   h.action("get_live_streams")};
    // One bad reply out of six fails the whole parse; no partial result is returned for the five
    // good ones.
    EXPECT_THROW(test::waitFor(XtreamPayloadParser::parseV3OnWorker(payload, kSource, 2026)), SyncFailure);
}

TEST(ProviderDownload, HostedPlaylistPlainAndGzipEncodedGiveTheSameRows) {
    DownloadHarness h;
    const QByteArray playlist = h.panel.m3uPlaylist();
    h.panel.hostFile(QStringLiteral("/lists/all.m3u"), playlist);
    h.panel.hostGzipEncodedFile(QStringLiteral("/lists/all-gz.m3u"), playlist);

    const QByteArray plain = h.get(h.panel.fileUrl(QStringLiteral("/lists/all.m3u")));
    // The client must hand over the decoded text, since this body is compared byte for byte with
    // the original playlist.
    const QByteArray decoded = h.get(h.panel.fileUrl(QStringLiteral("/lists/all-gz.m3u")));
    const QByteArray panelList = h.get(h.panel.playlistUrl());
    EXPECT_EQ(plain, playlist);
    EXPECT_EQ(decoded, playlist);
    EXPECT_EQ(panelList, playlist);

    const XtreamV3ParseResult fromPlain =
        test::waitFor(M3uV3Parser::parsePlaylistOnWorker(plain, kSource, 2026));
    const XtreamV3ParseResult fromGzip =
        test::waitFor(M3uV3Parser::parsePlaylistOnWorker(decoded, kSource, 2026));
    // Live rows are keyed by their guide id, films (no guide id) by address:
    // every generated live channel and film is one row.
    ASSERT_EQ(fromPlain.channels.size(), size_t(180 + 240));
    // The loop below indexes both lists by the same position, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(fromGzip.channels.size(), fromPlain.channels.size());
    // Comparing by position also requires both parses to give the same order.
    for (size_t i = 0; i < fromPlain.channels.size(); ++i) {
        EXPECT_EQ(fromGzip.channels[i].sourceLocalRef.value(), fromPlain.channels[i].sourceLocalRef.value());
        EXPECT_EQ(fromGzip.channels[i].cleanedName.value(), fromPlain.channels[i].cleanedName.value());
    }
    int live = 0;
    for (const auto& c : fromPlain.channels) {
        if (c.type.value() == QLatin1String("live")) {
            ++live;
            EXPECT_TRUE(c.sourceLocalRef.value().endsWith(QLatin1String(".fr")));
        } else {
            // Whatever is not live must be a film, so a series row would fail here.
            EXPECT_EQ(c.type.value(), QStringLiteral("movie"));
            // The address carries the account encoded, as one path segment each.
            EXPECT_TRUE(c.streamUrl.value()->contains(
                QStringLiteral("/movie/zo%C3%AB%26co%20%232/pa%2Fss%2Bw%C3%B6rd/")))
                << c.streamUrl.value()->toStdString();
        }
    }
    // With 420 rows in total, 180 live rows leave 240 films.
    EXPECT_EQ(live, 180);
    EXPECT_EQ(fromPlain.categories.size(), size_t(12));  // six live groups, six film groups
}

}  // namespace
}  // namespace tavix
